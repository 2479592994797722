/*
 * Converts between the answered-call XML and an AnsweredCallEvent. parseMessage() first reads the
 * raw fields, rejects a message without a uid, and then applies the rules that depend on several
 * fields or on the server's API version. getXmlBody() writes an event back out as elements.
 */
#include "AnsweredCallEventMsg.h"

#include "CallEventRules.h"
#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static AnsweredCallEventMsg AnsweredCallEventMsg::parseMessage(const QString &)";
const char kParsedOk[] = "answeredcall msg parsed ok";
const char kInvalid[] = "parsed an invalid answeredcall msg";
// Servers up to this version mark a call to a service by equal channels.
const char kSameChannelServiceApi[] = "4.9";

} // namespace

AnsweredCallEventMsg::AnsweredCallEventMsg(const AnsweredCallEvent &value)
    : event(value)
{
}

AnsweredCallEventMsg::~AnsweredCallEventMsg() = default;

// The direction and the anonymous-caller flag are not written, so they do not survive a trip
// through XML.
QString AnsweredCallEventMsg::getXmlBody() const
{
    using namespace ZXML::Call;
    using InboundParsing::flagText;
    return XmlBodyWriter::textElements(
        ZXML::Msg::AnsweredCall(),
        {{Uid(), event.uid},
         {SipAccount(), event.sipAccount},
         {LocalChannel(), event.localChannel},
         {RemoteChannel(), event.remoteChannel},
         {Remote(), event.remote},
         {RemoteName(), event.remoteName},
         {CalledNum(), event.calledNum},
         {IsCallToService(), flagText(event.callAttributes.testFlag(LINKORA::TO_SERVICE))},
         {LocalAnswer(), flagText(event.localAnswer)}});
}

AnsweredCallEventMsg AnsweredCallEventMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace ZXML::Call;
    const QString api = loggedApi(xml, kSignature);
    AnsweredCallEvent event;
    event.uid = text(xml, Uid());
    const QString sentAccount = text(xml, SipAccount());
    event.localChannel = text(xml, LocalChannel());
    event.remoteChannel = text(xml, RemoteChannel());
    event.remote = text(xml, Remote());
    event.remoteName = text(xml, RemoteName());
    event.calledNum = text(xml, CalledNum());
    // Kept as text because the service rule below must tell a missing value from an explicit no.
    const QString isCallToService = text(xml, IsCallToService());
    event.localAnswer = toFlag(text(xml, LocalAnswer()));
    if (event.uid.isEmpty())
        return rejectedEvent<AnsweredCallEventMsg>(kInvalid);

    // The account is worked out from the sent value, the local channel and the API version, so
    // those must be read before this.
    event.sipAccount = CallEventRules::sipAccount(sentAccount, event.localChannel, api);
    if (CallEventRules::hideAnonymous(event.remote, event.remoteName))
        event.callAttributes |= LINKORA::ANONYMOUS_CALLER;
    // An explicit yes is enough. Otherwise, with API 4.9, an empty flag and SIP/100-1 as both
    // channels, the call also counts as one to a service; a non-empty no rules that out.
    if (toFlag(isCallToService)
        || (apiAtMost(api, kSameChannelServiceApi) && isCallToService.isEmpty()
            && event.localChannel == event.remoteChannel)) {
        // Cleared only after the comparison above, which needs both channels.
        event.remoteChannel.clear();
        event.callAttributes |= LINKORA::TO_SERVICE;
    }
    return acceptedEvent<AnsweredCallEventMsg>(xml, event, kParsedOk);
}
