#include "ZXmlInfoMessage.h"

#include "ProtocolConstants.h"

ZXmlInfoMessage::~ZXmlInfoMessage() = default;

// Appended in place: the base header keeps room for the rest of a small
// message, and every acknowledgement is one.
QString ZXmlInfoMessage::getXmlHeader() const
{
    static const QString open = xmlStartTag(ZXML::Envelope::Info());
    QString out = ZXmlMessage::getXmlHeader();
    out += open;
    return out;
}

QString ZXmlInfoMessage::getXmlFooter() const
{
    static const QString footer = xmlEndTag(ZXML::Envelope::Info()) + ZXmlMessage::getXmlFooter();
    return footer;
}
