/*
 * Converts the finished-call event to and from XML. Parsing collects the raw fields, refuses an
 * event without a uid, and only then applies the shared call rules that settle the SIP account and
 * treat anonymous callers. The writer sends the fields as stored, so a parsed event is written
 * with the settled values, not the received ones.
 */
#include "FinishedCallEventMsg.h"

#include "CallEventRules.h"
#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static FinishedCallEventMsg FinishedCallEventMsg::parseMessage(const QString &)";
const char kParsedOk[] = "finishedcall msg parsed ok";
const char kInvalid[] = "parsed an invalid finishedcall msg";

} // namespace

FinishedCallEventMsg::FinishedCallEventMsg(const FinishedCallEvent &value)
    : event(value)
{
}

FinishedCallEventMsg::~FinishedCallEventMsg() = default;

QString FinishedCallEventMsg::getXmlBody() const
{
    using namespace ZXML::Call;
    // localHangup travels as "1" or "0"; on reading, only a number equal to 1 counts as true.
    return XmlBodyWriter::textElements(ZXML::Msg::FinishedCall(),
                                       {{Uid(), event.uid},
                                        {SipAccount(), event.sipAccount},
                                        {LocalChannel(), event.localChannel},
                                        {Remote(), event.remote},
                                        {RemoteName(), event.remoteName},
                                        {CalledNum(), event.calledNum},
                                        {Reason(), event.reason},
                                        {LocalHangup(), InboundParsing::flagText(event.localHangup)}});
}

FinishedCallEventMsg FinishedCallEventMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace ZXML::Call;
    // Read first because the account rule below depends on the server's version; the call also
    // logs it.
    const QString api = loggedApi(xml, kSignature);
    FinishedCallEvent event;
    event.uid = text(xml, Uid());
    // Kept apart from the event because the account sent is only one input to the final one,
    // beside the channel and the API version.
    const QString sentAccount = text(xml, SipAccount());
    event.localChannel = text(xml, LocalChannel());
    event.remote = text(xml, Remote());
    event.remoteName = text(xml, RemoteName());
    event.calledNum = text(xml, CalledNum());
    event.reason = text(xml, Reason());
    event.localHangup = toFlag(text(xml, LocalHangup()));
    // Only the uid is required; other fields may be empty without making the event invalid.
    if (event.uid.isEmpty())
        return rejectedEvent<FinishedCallEventMsg>(kInvalid);

    event.sipAccount = CallEventRules::sipAccount(sentAccount, event.localChannel, api);
    // Has to run before the event is handed over below, or the message would carry the caller's
    // details as received.
    CallEventRules::hideAnonymous(event.remote, event.remoteName);
    return acceptedEvent<FinishedCallEventMsg>(xml, event, kParsedOk);
}
