/*
 * Picks the caller or called fields for the other party by call direction.
 */
#include "CallInfo.h"

QString CallInfo::getPeerNum() const
{
    switch (direction) {
    case 1:
        return callerNumber;
    case 0:
        return calledNumber;
    default:
        return QString();
    }
}

void CallInfo::setPeer(const QString &number, const QString &name, const QString &channel)
{
    peerChannel = channel;
    // Testing against 0 rather than for 1 sends direction -1 to the caller fields.
    if (direction != 0) {
        callerNumber = number;
        callerName = name;
    } else {
        calledNumber = number;
        calledName = name;
    }
}

void CallInfo::setLocalInfo(const QString &info)
{
    localInfo = info;
}
