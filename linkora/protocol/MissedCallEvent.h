// An incoming call was not answered.
#pragma once

#include <QtCore/QString>
#include <QtCore/QMetaType>

struct MissedCallEvent {
    QString uid;
    QString sipAccount;
    QString localChannel;
    QString remote;
    QString remoteName;
};

Q_DECLARE_METATYPE(MissedCallEvent)
