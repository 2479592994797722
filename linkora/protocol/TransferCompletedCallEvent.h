// An attended transfer completed.
#pragma once

#include <QtCore/QString>
#include <QtCore/QMetaType>

// TransferCompletedCallEventMsg::parseMessage insists only on uid; the other two texts may be
// empty.
struct TransferCompletedCallEvent {
    QString uid;
    QString sipAccount;
    QString localChannel;
};

Q_DECLARE_METATYPE(TransferCompletedCallEvent)
