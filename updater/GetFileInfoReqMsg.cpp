/*
 * Writes the GetFileInfo element that goes inside the request frame, from public fields the caller
 * sets before toXml runs.
 */
#include "GetFileInfoReqMsg.h"

#include "MufwXmlTags.h"

namespace MUFW::XMLMSG
{

QString GetFileInfoReqMsg::serializeBody()
{
    QString body = element(QLatin1String(XMLTAGS::AppUniqueId), appUniqueId)
        + element(QLatin1String(XMLTAGS::FileInfoType), QString::number(fileInfoType))
        + element(QLatin1String(XMLTAGS::Platform), QString::number(platform))
        + element(QLatin1String(XMLTAGS::ProductBranch), QString::number(productBranch));
    // With no version set, the AppVersion element is left out rather than sent empty.
    if (!appVersion.isEmpty())
        body += element(QLatin1String(XMLTAGS::AppVersion), appVersion);
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(XMLTAGS::GetFileInfo), body);
}

} // namespace MUFW::XMLMSG
