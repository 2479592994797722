// An attended transfer started.
#pragma once

#include <QtCore/QString>
#include <QtCore/QMetaType>

// TransferStartedCallEventMsg::parseMessage insists only on uid; the other three texts may be
// empty.
struct TransferStartedCallEvent {
    QString uid;
    QString sipAccount;
    QString localChannel;
    QString calledNum;
};

Q_DECLARE_METATYPE(TransferStartedCallEvent)
