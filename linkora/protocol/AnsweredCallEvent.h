// A call on the user's line was answered, here or at the other end.
#pragma once

#include "CallAttribute.h"

#include <QtCore/QMetaType>
#include <QtCore/QString>

struct AnsweredCallEvent {
    QString uid;
    QString sipAccount;
    QString localChannel;
    QString remoteChannel; // empty for a call to a PBX service
    QString remote;
    QString remoteName;
    QString calledNum;
    LINKORA::CallAttributeFlags callAttributes; // service call, anonymous caller
    // Unknown (-1) when parsed; the session puts in the tracked call's:
    // 1 incoming, 0 outgoing.
    int direction = -1;
    bool localAnswer = false; // answered on the user's side
};

Q_DECLARE_METATYPE(AnsweredCallEvent)
