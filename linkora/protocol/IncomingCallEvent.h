// A call ringing on one of the user's SIP accounts.
#pragma once

#include "CallAttribute.h"
#include <QtCore/QString>
#include <QtCore/QMetaType>

struct IncomingCallEvent {
    QString uid;
    QString sipAccount;
    QString localChannel;
    QString remoteChannel;
    QString remote;
    QString remoteName;
    QString calledNum;
    LINKORA::CallAttributeFlags callAttributes;
    QString callType;
    QString queue;
    QString queueName;
    QString group;
    QString groupName;
};

Q_DECLARE_METATYPE(IncomingCallEvent)
