// One call record of the call history.
#pragma once

#include "CallAttribute.h"
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

struct CdrEntry {
    QString entryUid;
    QString caller;
    QString called;
    QString callerName;
    QString calledName;
    QString callId;
    QString inOut;
    QString statusText;
    QString directionText;
    QString date;
    int duration = 0;
    LINKORA::CallAttributeFlags callAttributes;
    int direction = 0;
    int status = 0;
    QString callType;
};

using CdrEntryList = QList<CdrEntry>;
using Cdr = QList<CdrEntry>;

Q_DECLARE_METATYPE(CdrEntry)
Q_DECLARE_METATYPE(Cdr)
