/*
 * Writes the keep-alive request as one empty element without any fields.
 */
#include "KeepAliveReqMsg.h"

#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

KeepAliveReqMsg::~KeepAliveReqMsg() = default;

QString KeepAliveReqMsg::getXmlBody() const
{
    return XmlBodyWriter::emptyElement(ZXML::Req::KeepAlive());
}
