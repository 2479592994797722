/*
 * Turns a ringing-call event into its XML body and reads one back from a received text. Parsing
 * indexes the text once, looks up the fields, rejects an event without a uid, then derives the
 * account and the attribute flags from the sent values before it builds the message. Writing
 * carries only some flags as elements of their own: external or internal, click-to-call and
 * transfer return. Queue and group flags are not written, since parsing derives them again from
 * the queue and group texts.
 */
#include "IncomingCallEventMsg.h"

#include "CallEventRules.h"
#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static IncomingCallEventMsg IncomingCallEventMsg::parseMessage(const QString &)";
const char kParsedOk[] = "incomingcall msg parsed ok";
const char kInvalid[] = "parsed an invalid incomingcall msg";
// Old servers mark click-to-call and transfer-return calls in the name only.
const char kClickToCallPrefix[] = "c2c: ";
// Last API version at which marks in the name still count. An absent version is the oldest for
// apiAtMost, so such an event is read this way too.
const char kNameMarksApi[] = "4.5";
const char kRemoteTypeInternal[] = "internal";

// "R:<exten>:<name>", the extension not empty.
bool isTransferReturnName(const QString &name)
{
    // The search for the second colon starts just after "R:", so a result above 2 means at least
    // one character in between. "R:12:Bob" finds it at 4 and passes; "R::Bob" finds it at 2 and
    // "R:12" gives -1, so both fail.
    return name.startsWith(QLatin1String("R:")) && name.indexOf(QLatin1Char(':'), 2) > 2;
}

} // namespace

IncomingCallEventMsg::IncomingCallEventMsg(const IncomingCallEvent &value)
    : event(value)
{
}

IncomingCallEventMsg::~IncomingCallEventMsg() = default;

QString IncomingCallEventMsg::getXmlBody() const
{
    using namespace ZXML::Call;
    using InboundParsing::flagText;
    const LINKORA::CallAttributeFlags attributes = event.callAttributes;
    return XmlBodyWriter::textElements(
        ZXML::Msg::IncomingCall(),
        {{Uid(), event.uid},
         {SipAccount(), event.sipAccount},
         {LocalChannel(), event.localChannel},
         {Remote(), event.remote},
         {RemoteName(), event.remoteName},
         {RemoteChannel(), event.remoteChannel},
         {RemoteType(),
          attributes.testFlag(LINKORA::FROM_IBL) ? ZCONST::REMOTE_TYPE_EXTERNAL()
                                                 : QString::fromLatin1(kRemoteTypeInternal)},
         {CalledNum(), event.calledNum},
         {IsC2c(), flagText(attributes.testFlag(LINKORA::CLICK_TO_CALL))},
         {IsXferReturn(), flagText(attributes.testFlag(LINKORA::XFER_RETURN))},
         {CallType(), event.callType},
         {Queue(), event.queue},
         {QueueName(), event.queueName},
         {Group(), event.group},
         {GroupName(), event.groupName}});
}

IncomingCallEventMsg IncomingCallEventMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace ZXML::Call;
    const FieldIndex fields(xml);
    const QString api = loggedApi(fields, kSignature);
    const QString uid = fields.text(Uid());
    const QString sentAccount = fields.text(SipAccount());
    const QString localChannel = fields.text(LocalChannel());
    QString remote = fields.text(Remote());
    QString remoteName = fields.text(RemoteName());
    const QString remoteChannel = fields.text(RemoteChannel());
    const QString remoteType = fields.text(RemoteType());
    const QString calledNum = fields.text(CalledNum());
    const QString callType = fields.text(CallType());
    const QString isC2c = fields.text(IsC2c());
    const QString isXferReturn = fields.text(IsXferReturn());
    const QString queue = fields.text(Queue());
    const QString queueName = fields.text(QueueName());
    const QString group = fields.text(Group());
    const QString groupName = fields.text(GroupName());
    // Uid is the one required field; any other absent element just leaves its text empty.
    if (uid.isEmpty())
        return rejectedEvent<IncomingCallEventMsg>(kInvalid);

    const QString account = CallEventRules::sipAccount(sentAccount, localChannel, api);
    LINKORA::CallAttributeFlags attributes;
    // Runs before the name tests below, which see remoteName as this step leaves it.
    const bool anonymous = CallEventRules::hideAnonymous(remote, remoteName);
    if (anonymous)
        attributes |= LINKORA::ANONYMOUS_CALLER;
    // A withheld caller counts as external whatever RemoteType says. An empty or unknown type
    // falls to the else branch, so exactly one of the two origin flags is set.
    if (anonymous || remoteType.toLower() == ZCONST::REMOTE_TYPE_EXTERNAL())
        attributes |= LINKORA::FROM_IBL;
    else
        attributes |= LINKORA::FROM_LOCAL_EXTEN;
    const bool nameMarks = apiAtMost(api, kNameMarksApi);
    // A sent element wins over the name: with IsC2c "0", the name "c2c: Bob" sets nothing even at
    // API 4.5. With IsC2c empty or absent, the same name sets the flag at 4.5 and not at 4.6.
    if (toFlag(isC2c) || (nameMarks && isC2c.isEmpty() && remoteName.startsWith(QLatin1String(kClickToCallPrefix))))
        attributes |= LINKORA::CLICK_TO_CALL;
    if (toFlag(isXferReturn) || (nameMarks && isXferReturn.isEmpty() && isTransferReturnName(remoteName)))
        attributes |= LINKORA::XFER_RETURN;
    if (!queue.isEmpty())
        attributes |= LINKORA::TO_QUEUE;
    if (!group.isEmpty())
        attributes |= LINKORA::TO_CALLG;

    const IncomingCallEvent event(uid,
                                  account,
                                  localChannel,
                                  remoteChannel,
                                  remote,
                                  remoteName,
                                  calledNum,
                                  attributes,
                                  callType,
                                  queue,
                                  queueName,
                                  group,
                                  groupName);
    return acceptedEvent<IncomingCallEventMsg>(fields, api, event, kParsedOk);
}
