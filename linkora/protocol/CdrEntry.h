// One call record of the user's call history.
#pragma once

#include "CallAttribute.h"
#include "linkora_global.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

class LINKORA_EXPORT CdrEntry
{
public:
    // directionText and statusText from direction and status.
    void setTextFields();
    // setTextFields, then inOut and, where the direction and status give
    // one, callType, as seen from the user's extension `ownExten`.
    void setCallType(const QString &ownExten);

    QString entryUid;
    QString caller;
    QString called;
    QString callerName;
    QString calledName;
    QString callId; // local store only; never sent by the server
    QString inOut; // "in", "out" or empty
    QString statusText;
    QString directionText;
    QString date; // as the server sent it
    int duration = 0; // seconds
    LINKORA::CallAttributeFlags callAttributes;
    int direction = 0; // 1 inbound, 2 outbound, 4 local
    int status = 0; // 1 failed ... 8 answered
    QString callType;
};

typedef QList<CdrEntry> CdrEntryList;

Q_DECLARE_METATYPE(CdrEntry)
