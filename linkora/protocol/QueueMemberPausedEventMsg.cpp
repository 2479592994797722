/*
 * Reads and writes the event for an operator being paused or resumed in a queue. Queue and
 * operator come from readQueueMemberEvent, while the pause state is read separately and kept on
 * the message, because QueueMember has no field for it. The header is read only once the event has
 * been accepted.
 */
#include "QueueMemberPausedEventMsg.h"

#include "InboundFields.h"
#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static QueueMemberPausedEventMsg QueueMemberPausedEventMsg::parseMessage(const QString &)";
const char kInvalid[] = "parsed an invalid queuememberpaused msg";
const char kParsedOk[] = "queuememberpaused msg parsed ok";

} // namespace

QueueMemberPausedEventMsg::~QueueMemberPausedEventMsg() = default;

QueueMemberPausedEventMsg QueueMemberPausedEventMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    namespace T = ZXML::QueueMember;
    QueueMember member = readQueueMemberEvent(xml, kSignature);
    const bool paused = toFlag(text(xml, T::Paused()));
    // The pause flag takes no part in this check, so an event is accepted whatever its Paused text
    // says.
    if (member.queueId.isEmpty() || member.operatorNum.isEmpty()) {
        qDebug() << kInvalid;
        return invalidMessage<QueueMemberPausedEventMsg>();
    }
    qDebug() << kParsedOk;
    QueueMemberPausedEventMsg message;
    message.queueMember = member;
    message.paused = paused;
    message.parseHeader(xml);
    return message;
}

QString QueueMemberPausedEventMsg::getXmlBody() const
{
    namespace T = ZXML::QueueMember;
    // Only these three values go out; membership and penalty keep their defaults in a parsed
    // event.
    return XmlBodyWriter::textElements(ZXML::Msg::QueueMemberPause(),
                                       {{T::Queue(), queueMember.queueId},
                                        {T::Operator(), queueMember.operatorNum},
                                        {T::Paused(), InboundParsing::flagText(paused)}});
}
