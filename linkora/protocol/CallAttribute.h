// Attributes of a call, as flags, and their comma-list text form.
#pragma once

#include "linkora_global.h"

#include <QtCore/QFlags>
#include <QtCore/QMetaType>
#include <QtCore/QString>

namespace LINKORA
{

enum CallAttribute : int {
    FROM_LOCAL_EXTEN = 0x1,
    FROM_IBL = 0x2,
    FROM_REMOTE_EXTEN = 0x4,
    TO_REMOTE_EXTEN = 0x8,
    TO_LOCAL_EXTEN = 0x10,
    TO_OBL = 0x20,
    TO_QUEUE = 0x40,
    TO_CALLG = 0x80,
    TO_SERVICE = 0x100,
    // The next three have no text: the call events set them, the list
    // converters neither read nor write them.
    XFER_RETURN = 0x200,
    CLICK_TO_CALL = 0x400,
    ANONYMOUS_CALLER = 0x800,
    FROM_CONFERENCE = 0x1000,
    TO_APP = 0x2000,
    TO_MOBILE_EXTEN = 0x4000,
    TO_FAX = 0x8000,
    TO_IVR = 0x10000,
    TO_EXTERNAL_NUMBER = 0x20000,
    TO_LCR = 0x40000,
    FROM_APP = 0x80000,
    FROM_MOBILE_EXTEN = 0x100000,
    FROM_FAX = 0x200000
};
Q_DECLARE_FLAGS(CallAttributeFlags, CallAttribute)

// Sets the flag of every part of the comma list that names one exactly.
LINKORA_EXPORT QFlags<CallAttribute> getCallAttributeValue(const QString &list);
// The names of the set flags, in their fixed order, comma-separated.
LINKORA_EXPORT QString getCallAttributeString(const QFlags<CallAttribute> &flags);

} // namespace LINKORA

Q_DECLARE_OPERATORS_FOR_FLAGS(LINKORA::CallAttributeFlags)
Q_DECLARE_METATYPE(LINKORA::CallAttributeFlags)
