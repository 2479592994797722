/*
 * Turns a missed-call notice into a MissedCallEvent and back into XML. Parsing reads the raw tags
 * first, rejects the message when Uid is empty, and only then settles the SIP account and applies
 * the rule for anonymous callers. Writing emits the event's fields as they stand.
 */
#include "MissedCallEventMsg.h"

#include "CallEventRules.h"
#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static MissedCallEventMsg MissedCallEventMsg::parseMessage(const QString &)";
const char kParsedOk[] = "missedcall msg parsed ok";
const char kInvalid[] = "parsed an invalid missedcall msg";

} // namespace

MissedCallEventMsg::MissedCallEventMsg(const MissedCallEvent &value)
    : event(value)
{
}

MissedCallEventMsg::~MissedCallEventMsg() = default;

QString MissedCallEventMsg::getXmlBody() const
{
    using namespace ZXML::Call;
    return XmlBodyWriter::textElements(ZXML::Msg::MissedCall(),
                                       {{Uid(), event.uid},
                                        {SipAccount(), event.sipAccount},
                                        {LocalChannel(), event.localChannel},
                                        {Remote(), event.remote},
                                        {RemoteName(), event.remoteName}});
}

MissedCallEventMsg MissedCallEventMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace ZXML::Call;
    const QString api = loggedApi(xml, kSignature);
    MissedCallEvent event;
    event.uid = text(xml, Uid());
    // Kept out of the event: the account stored is what CallEventRules::sipAccount returns for
    // this text, the local channel and the API version.
    const QString sentAccount = text(xml, SipAccount());
    event.localChannel = text(xml, LocalChannel());
    event.remote = text(xml, Remote());
    event.remoteName = text(xml, RemoteName());
    if (event.uid.isEmpty())
        return rejectedEvent<MissedCallEventMsg>(kInvalid);

    event.sipAccount = CallEventRules::sipAccount(sentAccount, event.localChannel, api);
    // Must come before acceptedEvent, so that the event handed on carries the result of this rule.
    CallEventRules::hideAnonymous(event.remote, event.remoteName);
    return acceptedEvent<MissedCallEventMsg>(xml, event, kParsedOk);
}
