// The call moved from one local channel to another.
#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

struct CallLocalInfoUpdateEvent {
    QString uid;
    QString sipAccount;
    QString oldLocalChannel;
    QString newLocalChannel;
};

Q_DECLARE_METATYPE(CallLocalInfoUpdateEvent)
