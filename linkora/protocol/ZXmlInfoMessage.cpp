#include "ZXmlInfoMessage.h"

#include "ProtocolConstants.h"

ZXmlInfoMessage::~ZXmlInfoMessage() = default;

// Appended in place: the base header keeps room for the rest of a small
// message, and every acknowledgement is one.
QString ZXmlInfoMessage::getXmlHeader() const
{
    QString out = ZXmlMessage::getXmlHeader();
    out += xmlStartTag(ZXML::Envelope::Info());
    return out;
}

QString ZXmlInfoMessage::getXmlFooter() const
{
    return xmlEndTag(ZXML::Envelope::Info()) + ZXmlMessage::getXmlFooter();
}
