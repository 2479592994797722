/*
 * Converts the event of a completed attended transfer between its struct and XML. Both directions
 * use the same three tags, so a field added to the struct has to be added to the writer and the
 * parser alike.
 */
#include "TransferCompletedCallEventMsg.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kParsedOk[] = "TransferCompleted msg parsed ok";
const char kInvalid[] = "parsed an invalid TransferCompleted msg";

} // namespace

TransferCompletedCallEventMsg::TransferCompletedCallEventMsg(const TransferCompletedCallEvent &value)
    : event(value)
{
}

TransferCompletedCallEventMsg::~TransferCompletedCallEventMsg() = default;

QString TransferCompletedCallEventMsg::getXmlBody() const
{
    // The children's order is fixed by this list and differs from the struct's, where sipAccount
    // comes before localChannel.
    return XmlBodyWriter::textElements(ZXML::Msg::InlineAtxferCompleted(),
                                       {{ZXML::Call::Uid(), event.uid},
                                        {ZXML::Call::LocalChannel(), event.localChannel},
                                        {ZXML::Call::SipAccount(), event.sipAccount}});
}

TransferCompletedCallEventMsg TransferCompletedCallEventMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    TransferCompletedCallEvent event;
    event.uid = text(xml, ZXML::Call::Uid());
    event.localChannel = text(xml, ZXML::Call::LocalChannel());
    event.sipAccount = text(xml, ZXML::Call::SipAccount());
    // Tested after all fields are read; a missing channel or account does not reject the event,
    // and both then reach the receiver empty.
    if (event.uid.isEmpty())
        return rejectedEvent<TransferCompletedCallEventMsg>(kInvalid);
    return acceptedEvent<TransferCompletedCallEventMsg>(xml, event, kParsedOk);
}
