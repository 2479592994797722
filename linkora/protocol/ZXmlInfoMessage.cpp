#include "ZXmlInfoMessage.h"

#include "ProtocolConstants.h"

ZXmlInfoMessage::~ZXmlInfoMessage() = default;

QString ZXmlInfoMessage::getXmlHeader() const
{
    return ZXmlMessage::getXmlHeader() + xmlStartTag(ZXML::Envelope::Info());
}

QString ZXmlInfoMessage::getXmlFooter() const
{
    return xmlEndTag(ZXML::Envelope::Info()) + ZXmlMessage::getXmlFooter();
}
