/*
 * Converts the replacement of a call's local channel between its event struct and XML. Parsing
 * collects four texts in a local event and then chooses between acceptedEvent and rejectedEvent by
 * the Uid. Writing uses the same four element names, so a field added on one side has to be added
 * on the other to survive a round trip.
 */
#include "CallLocalInfoUpdateEventMsg.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kParsedOk[] = "CallLocalInfo update msg parsed ok";
const char kInvalid[] = "parsed an invalid CallLocalInfo update msg";

} // namespace

CallLocalInfoUpdateEventMsg::CallLocalInfoUpdateEventMsg(const CallLocalInfoUpdateEvent &value)
    : event(value)
{
}

CallLocalInfoUpdateEventMsg::~CallLocalInfoUpdateEventMsg() = default;

QString CallLocalInfoUpdateEventMsg::getXmlBody() const
{
    return XmlBodyWriter::textElements(ZXML::Msg::CallLocalInfoUpdate(),
                                       {{ZXML::Call::Uid(), event.uid},
                                        {ZXML::Call::SipAccount(), event.sipAccount},
                                        {ZXML::LocalInfo::OldLocalChannel(), event.oldLocalChannel},
                                        {ZXML::LocalInfo::NewLocalChannel(), event.newLocalChannel}});
}

CallLocalInfoUpdateEventMsg CallLocalInfoUpdateEventMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    CallLocalInfoUpdateEvent event;
    event.uid = text(xml, ZXML::Call::Uid());
    event.sipAccount = text(xml, ZXML::Call::SipAccount());
    event.oldLocalChannel = text(xml, ZXML::LocalInfo::OldLocalChannel());
    event.newLocalChannel = text(xml, ZXML::LocalInfo::NewLocalChannel());
    // Only the Uid decides; an event with empty channels or account is still accepted.
    if (event.uid.isEmpty())
        return rejectedEvent<CallLocalInfoUpdateEventMsg>(kInvalid);
    return acceptedEvent<CallLocalInfoUpdateEventMsg>(xml, event, kParsedOk);
}
