/*
 * Converts the event of a started attended transfer between its struct and XML. It works like the
 * completed event but also carries the called number, and the writer and the parser must keep
 * using the same tags for a value to survive both.
 */
#include "TransferStartedCallEventMsg.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kParsedOk[] = "TransferStarted msg parsed ok";
const char kInvalid[] = "parsed an invalid TransferStarted msg";

} // namespace

TransferStartedCallEventMsg::TransferStartedCallEventMsg(const TransferStartedCallEvent &value)
    : event(value)
{
}

TransferStartedCallEventMsg::~TransferStartedCallEventMsg() = default;

QString TransferStartedCallEventMsg::getXmlBody() const
{
    // The writer escapes the texts, so the event holds plain values and must not be given text
    // that is already escaped.
    return XmlBodyWriter::textElements(ZXML::Msg::InlineAtxferStarted(),
                                       {{ZXML::Call::Uid(), event.uid},
                                        {ZXML::Call::LocalChannel(), event.localChannel},
                                        {ZXML::Call::SipAccount(), event.sipAccount},
                                        {ZXML::Call::CalledNum(), event.calledNum}});
}

TransferStartedCallEventMsg TransferStartedCallEventMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    TransferStartedCallEvent event;
    event.uid = text(xml, ZXML::Call::Uid());
    event.localChannel = text(xml, ZXML::Call::LocalChannel());
    event.sipAccount = text(xml, ZXML::Call::SipAccount());
    event.calledNum = text(xml, ZXML::Call::CalledNum());
    // An event without a uid is dropped whole, even if the channel, account and number were read;
    // with a uid, any of those three may be empty.
    if (event.uid.isEmpty())
        return rejectedEvent<TransferStartedCallEventMsg>(kInvalid);
    return acceptedEvent<TransferStartedCallEventMsg>(xml, event, kParsedOk);
}
