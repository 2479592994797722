// The user's channel of a call was replaced.
#pragma once

#include <QtCore/QString>
#include <QtCore/QMetaType>

struct CallLocalInfoUpdateEvent {
    QString uid;
    QString sipAccount;
    QString oldLocalChannel;
    QString newLocalChannel;
};

Q_DECLARE_METATYPE(CallLocalInfoUpdateEvent)
