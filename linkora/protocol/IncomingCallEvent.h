// A call rings on one of the user's lines.
#pragma once

#include "CallAttribute.h"

#include <QtCore/QMetaType>
#include <QtCore/QString>

struct IncomingCallEvent {
    IncomingCallEvent() = default;
    IncomingCallEvent(const QString &uid,
                      const QString &sipAccount,
                      const QString &localChannel,
                      const QString &remoteChannel,
                      const QString &remote,
                      const QString &remoteName,
                      const QString &calledNum,
                      LINKORA::CallAttributeFlags callAttributes,
                      const QString &callType,
                      const QString &queue,
                      const QString &queueName,
                      const QString &group,
                      const QString &groupName)
        : uid(uid)
        , sipAccount(sipAccount)
        , localChannel(localChannel)
        , remoteChannel(remoteChannel)
        , remote(remote)
        , remoteName(remoteName)
        , calledNum(calledNum)
        , callAttributes(callAttributes)
        , callType(callType)
        , queue(queue)
        , queueName(queueName)
        , group(group)
        , groupName(groupName)
    {
    }

    QString uid;
    QString sipAccount;
    QString localChannel;
    QString remoteChannel;
    QString remote; // "anonymous" when withheld
    QString remoteName; // "Anonymous" when withheld
    QString calledNum;
    LINKORA::CallAttributeFlags callAttributes; // origin, queue/group, c2c, transfer return
    QString callType; // the server's, passed on unchanged
    QString queue; // empty when the call did not come through one
    QString queueName;
    QString group; // call group; empty when none
    QString groupName;
};

Q_DECLARE_METATYPE(IncomingCallEvent)
