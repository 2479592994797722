/*
 * Translates between a comma list of attribute names and a set of call flags, with one table
 * serving both directions. Reading splits the list and looks each part up in the table; writing
 * walks the table instead, so the output order does not depend on the order in which the names
 * once arrived.
 */
#include "CallAttribute.h"

#include <QtCore/QStringList>

namespace LINKORA
{

namespace
{

struct AttributeText {
    CallAttribute flag;
    const char *text;
};

// The order in which the list is written.
const AttributeText kAttributes[] = {
    {FROM_LOCAL_EXTEN, "from_local_exten"},
    {TO_LOCAL_EXTEN, "to_local_exten"},
    {FROM_IBL, "from_ibl"},
    {TO_OBL, "to_obl"},
    {TO_CALLG, "to_callg"},
    {TO_QUEUE, "to_queue"},
    {FROM_CONFERENCE, "from_conference"},
    {TO_SERVICE, "to_service"},
    {FROM_REMOTE_EXTEN, "from_remote_exten"},
    {TO_REMOTE_EXTEN, "to_remote_exten"},
    {FROM_APP, "from_app"},
    {FROM_MOBILE_EXTEN, "from_mobile_exten"},
    {FROM_FAX, "from_fax"},
    {TO_APP, "to_app"},
    {TO_MOBILE_EXTEN, "to_mobile_exten"},
    {TO_FAX, "to_fax"},
    {TO_IVR, "to_ivr"},
    {TO_EXTERNAL_NUMBER, "to_external_number"},
    {TO_LCR, "to_lcr"},
};

} // namespace

QFlags<CallAttribute> getCallAttributeValue(const QString &list)
{
    QFlags<CallAttribute> flags;
    if (list.isEmpty())
        return flags;
    const QStringList parts = list.split(QLatin1Char(','));
    for (const QString &part : parts) {
        for (const AttributeText &attribute : kAttributes) {
            // The comparison is case-sensitive and trims nothing: "to_ivr,from_fax" gives 0x10000
            // | 0x200000 = 0x210000, while "to_ivr, from_fax" gives only 0x10000 because of the
            // blank.
            if (part == QLatin1String(attribute.text)) {
                flags |= attribute.flag;
                break;
            }
        }
    }
    return flags;
}

QString getCallAttributeString(const QFlags<CallAttribute> &flags)
{
    QStringList names;
    for (const AttributeText &attribute : kAttributes) {
        if (flags.testFlag(attribute.flag))
            names << QLatin1String(attribute.text);
    }
    return names.join(QLatin1Char(','));
}

} // namespace LINKORA
