/*
 * Writes the event as one empty element, because its arrival is the whole message.
 */
#include "RebrandingPackChangedEventMsg.h"

#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

RebrandingPackChangedEventMsg::~RebrandingPackChangedEventMsg() = default;

QString RebrandingPackChangedEventMsg::getXmlBody() const
{
    return XmlBodyWriter::emptyElement(ZXML::Msg::RebrandingPackChanged());
}
