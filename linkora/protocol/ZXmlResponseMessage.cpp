/*
 * Wraps a reply body in the Response element inside the base envelope. When valid is false, the
 * header also writes the escaped errorString ahead of the body, in the RequestFailed element.
 */
#include "ZXmlResponseMessage.h"

#include "ProtocolConstants.h"
#include "SimpleXmlParser.h"

ZXmlResponseMessage::~ZXmlResponseMessage() = default;

QString ZXmlResponseMessage::getXmlHeader() const
{
    using namespace ZXML::Envelope;
    QString header = ZXmlMessage::getXmlHeader() + xmlStartTag(Response());
    if (!valid) {
        header +=
            xmlStartTag(RequestFailed()) + SimpleXmlParser::encodeEntities(errorString) + xmlEndTag(RequestFailed());
    }
    return header;
}

QString ZXmlResponseMessage::getXmlFooter() const
{
    return xmlEndTag(ZXML::Envelope::Response()) + ZXmlMessage::getXmlFooter();
}
