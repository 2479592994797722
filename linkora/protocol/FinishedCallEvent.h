// A call ended.
#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

struct FinishedCallEvent {
    QString uid;
    QString sipAccount;
    QString localChannel;
    QString remote;
    QString remoteName;
    QString calledNum;
    QString reason; // the server's text
    bool localHangup = false; // the user's side hung up
};

Q_DECLARE_METATYPE(FinishedCallEvent)
