/*
 * Reads and writes the event for a click-to-call that has started. parseMessage() fills the fields
 * straight from their elements, then checks the uid and reads the header last; getXmlBody() writes
 * the same five elements back.
 */
#include "C2COriginateEventMsg.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kInvalid[] = "parsed an invalid c2c originate msg";
const char kParsedOk[] = "c2c originate msg parsed ok";

} // namespace

C2COriginateEventMsg::~C2COriginateEventMsg() = default;

C2COriginateEventMsg C2COriginateEventMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    C2COriginateEventMsg message;
    message.uid = text(xml, ZXML::Call::Uid());
    message.exten = text(xml, ZXML::Login::Exten());
    message.c2cChannel = text(xml, ZXML::C2C::C2cChannel());
    message.toNumber = text(xml, ZXML::C2C::ToNumber());
    message.type = text(xml, ZXML::C2C::Type());
    // The other four fields may be empty in a valid message, so code using toNumber or c2cChannel
    // has to allow for that. The partly filled message is dropped here.
    if (message.uid.isEmpty()) {
        qDebug() << kInvalid;
        return invalidMessage<C2COriginateEventMsg>();
    }
    qDebug() << kParsedOk;
    message.parseHeader(xml);
    return message;
}

QString C2COriginateEventMsg::getXmlBody() const
{
    return XmlBodyWriter::textElements(ZXML::Msg::C2cOriginate(),
                                       {{ZXML::Call::Uid(), uid},
                                        {ZXML::Login::Exten(), exten},
                                        {ZXML::C2C::C2cChannel(), c2cChannel},
                                        {ZXML::C2C::ToNumber(), toNumber},
                                        {ZXML::C2C::Type(), type}});
}
