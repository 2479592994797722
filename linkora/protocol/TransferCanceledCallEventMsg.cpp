/*
 * Converts the event of a cancelled attended transfer between its struct and XML. Parsing fills a
 * local event first and then hands it to one of two shared helpers, depending on whether it names
 * a call.
 */
#include "TransferCanceledCallEventMsg.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kParsedOk[] = "TransferCanceled msg parsed ok";
const char kInvalid[] = "parsed an invalid TransferCanceled msg";

} // namespace

TransferCanceledCallEventMsg::TransferCanceledCallEventMsg(const TransferCanceledCallEvent &value)
    : event(value)
{
}

TransferCanceledCallEventMsg::~TransferCanceledCallEventMsg() = default;

QString TransferCanceledCallEventMsg::getXmlBody() const
{
    return XmlBodyWriter::textElements(ZXML::Msg::TransferCanceled(),
                                       {{ZXML::Call::Uid(), event.uid}, {ZXML::Call::Reason(), event.reason}});
}

// The top element's name is not checked here; the fields are looked up by their own tags.
TransferCanceledCallEventMsg TransferCanceledCallEventMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    TransferCanceledCallEvent event;
    event.uid = text(xml, ZXML::Call::Uid());
    event.reason = text(xml, ZXML::Call::Reason());
    // Only the uid decides; an event with an empty reason is still accepted.
    if (event.uid.isEmpty())
        return rejectedEvent<TransferCanceledCallEventMsg>(kInvalid);
    return acceptedEvent<TransferCanceledCallEventMsg>(xml, event, kParsedOk);
}
