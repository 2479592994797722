/*
 * Wraps a request body in the Request element inside the base envelope. The header opens it after
 * the base header and adds the escaped token only when set; the footer closes it before the base
 * footer.
 */
#include "ZXmlRequestMessage.h"

#include "ProtocolConstants.h"
#include "SimpleXmlParser.h"

ZXmlRequestMessage::~ZXmlRequestMessage() = default;

QString ZXmlRequestMessage::getXmlHeader() const
{
    using namespace ZXML::Envelope;
    QString header = ZXmlMessage::getXmlHeader() + xmlStartTag(Request());
    // Escaped like the version: the token comes from the server.
    if (!token.isEmpty()) {
        const QString tag = ZXML::AuthToken::Token();
        header += xmlStartTag(tag) + SimpleXmlParser::encodeEntities(token) + xmlEndTag(tag);
    }
    return header;
}

QString ZXmlRequestMessage::getXmlFooter() const
{
    return xmlEndTag(ZXML::Envelope::Request()) + ZXmlMessage::getXmlFooter();
}
