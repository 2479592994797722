// The user's line started an outgoing call.
#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

struct OriginateCallEvent {
    QString uid;
    QString sipAccount;
    QString localChannel;
    QString calledNum;
};

Q_DECLARE_METATYPE(OriginateCallEvent)
