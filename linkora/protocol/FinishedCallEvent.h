// A call of the user ended.
#pragma once

#include <QtCore/QString>
#include <QtCore/QMetaType>

struct FinishedCallEvent {
    QString uid;
    QString sipAccount;
    QString localChannel;
    QString remote;
    QString remoteName;
    QString calledNum;
    QString reason;
    bool localHangup = false;
};

Q_DECLARE_METATYPE(FinishedCallEvent)
