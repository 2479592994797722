/*
 * Strings a message together as header, body and footer. The header opens the MVUPFW root and
 * writes the API version, the footer closes that root, so overrides must keep the two balanced.
 */
#include "MUFWXmlMessage.h"

#include "MufwXmlTags.h"
#include "SimpleXmlParser.h"

namespace MUFW::XMLMSG
{

namespace
{
QString startTag(const char *tag)
{
    return QStringLiteral("<%1>").arg(QLatin1String(tag));
}
QString endTag(const char *tag)
{
    return QStringLiteral("</%1>").arg(QLatin1String(tag));
}
} // namespace

QString MUFWXmlMessage::serializeHeader()
{
    return startTag(XMLTAGS::MVUPFW) + element(QLatin1String(XMLTAGS::API), QLatin1String(XMLTAGS::apiVersion));
}

QString MUFWXmlMessage::serializeFooter()
{
    return endTag(XMLTAGS::MVUPFW);
}

QString MUFWXmlMessage::toXml()
{
    return serializeHeader() + serializeBody() + serializeFooter();
}

QString MUFWXmlMessage::element(const QString &tag, const QString &text)
{
    // One arg call fills both places, so a "%1" inside the text stays as it is. The tag itself is
    // not escaped.
    return QStringLiteral("<%1>%2</%1>").arg(tag, SimpleXmlParser::encodeEntities(text, true));
}

} // namespace MUFW::XMLMSG
