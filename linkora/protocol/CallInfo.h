// One call tracked by the library on one channel.
#pragma once

#include "linkora_global.h"

#include <QtCore/QString>

class LINKORA_EXPORT CallInfo
{
public:
    // The other party's number: the caller's for an incoming call, the
    // called one's for an outgoing call, empty while the direction is unset.
    QString getPeerNum() const;
    // Records the other party; a call of unset direction counts as incoming.
    void setPeer(const QString &number, const QString &name, const QString &channel);
    void setLocalInfo(const QString &localInfo);

    QString callId;
    QString callerNumber;
    QString callerName;
    QString calledNumber;
    QString calledName;
    QString account;
    int direction = -1; // 1 incoming, 0 outgoing, -1 not yet set
    bool answered = false;
    bool clickToCall = false;
    QString localInfo;
    QString peerChannel;
};
