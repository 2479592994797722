/*
 * Builds the request body as one element around a LastMd5 child holding the digest given at
 * construction.
 */
#include "RebrandingPackReqMsg.h"

#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

RebrandingPackReqMsg::RebrandingPackReqMsg(const QString &digest)
    : lastMd5(digest)
{
}

RebrandingPackReqMsg::~RebrandingPackReqMsg() = default;

QString RebrandingPackReqMsg::getXmlBody() const
{
    return XmlBodyWriter::textElements(ZXML::Req::GetRebrandingPack(), {{ZXML::Rebranding::LastMd5(), lastMd5}});
}
