/*
 * Nests the Request element in the base frame: opened after the base header and closed before the
 * base footer, so the tags stay balanced.
 */
#include "MUFWXmlRequestMessage.h"

#include "MufwXmlTags.h"

namespace MUFW::XMLMSG
{

QString MUFWXmlRequestMessage::serializeHeader()
{
    return MUFWXmlMessage::serializeHeader() + QStringLiteral("<%1>").arg(QLatin1String(XMLTAGS::Request));
}

QString MUFWXmlRequestMessage::serializeFooter()
{
    return QStringLiteral("</%1>").arg(QLatin1String(XMLTAGS::Request)) + MUFWXmlMessage::serializeFooter();
}

} // namespace MUFW::XMLMSG
