#include "ZXmlRequestMessage.h"

#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

ZXmlRequestMessage::~ZXmlRequestMessage() = default;

QString ZXmlRequestMessage::getXmlHeader() const
{
    using namespace ZXML::Envelope;
    QString header = ZXmlMessage::getXmlHeader() + xmlStartTag(Request());
    if (!token.isEmpty()) {
        const QString tag = ZXML::AuthToken::Token();
        header += xmlStartTag(tag) + XmlBodyWriter::escaped(token) + xmlEndTag(tag);
    }
    return header;
}

QString ZXmlRequestMessage::getXmlFooter() const
{
    return xmlEndTag(ZXML::Envelope::Request()) + ZXmlMessage::getXmlFooter();
}
