/*
 * Reads and writes the event that ends a click-to-call. Both directions use the same three
 * elements, so a field added to one must be added to the other.
 */
#include "C2CFinishedEventMsg.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kInvalid[] = "parsed an invalid c2c finished msg";
const char kParsedOk[] = "c2c finished msg parsed ok";

} // namespace

C2CFinishedEventMsg::~C2CFinishedEventMsg() = default;

C2CFinishedEventMsg C2CFinishedEventMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    C2CFinishedEventMsg message;
    message.uid = text(xml, ZXML::Call::Uid());
    message.exten = text(xml, ZXML::Login::Exten());
    message.c2cChannel = text(xml, ZXML::C2C::C2cChannel());
    // Only the uid is required; an empty extension or channel is let through. Rejecting returns a
    // fresh invalid message, not the partly filled one.
    if (message.uid.isEmpty()) {
        qDebug() << kInvalid;
        return invalidMessage<C2CFinishedEventMsg>();
    }
    qDebug() << kParsedOk;
    message.parseHeader(xml);
    return message;
}

QString C2CFinishedEventMsg::getXmlBody() const
{
    return XmlBodyWriter::textElements(
        ZXML::Msg::C2cFinished(),
        {{ZXML::Call::Uid(), uid}, {ZXML::Login::Exten(), exten}, {ZXML::C2C::C2cChannel(), c2cChannel}});
}
