/*
 * Reads and writes the event for an operator leaving a queue. It needs nothing beyond what
 * readQueueMemberEvent supplies, so parseMessage only checks that result, stores it and then reads
 * the header.
 */
#include "QueueMemberRemovedEventMsg.h"

#include "InboundFields.h"
#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static QueueMemberRemovedEventMsg QueueMemberRemovedEventMsg::parseMessage(const QString &)";
const char kInvalid[] = "parsed an invalid queuememberremoved msg";
const char kParsedOk[] = "queuememberremoved msg parsed ok";

} // namespace

QueueMemberRemovedEventMsg::~QueueMemberRemovedEventMsg() = default;

QueueMemberRemovedEventMsg QueueMemberRemovedEventMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    const QueueMember member = readQueueMemberEvent(xml, kSignature);
    // Both values are needed to tell which membership ended, so an event lacking either one is
    // replaced by the invalid message.
    if (member.queueId.isEmpty() || member.operatorNum.isEmpty()) {
        qDebug() << kInvalid;
        return invalidMessage<QueueMemberRemovedEventMsg>();
    }
    qDebug() << kParsedOk;
    QueueMemberRemovedEventMsg message;
    message.queueMember = member;
    message.parseHeader(xml);
    return message;
}

QString QueueMemberRemovedEventMsg::getXmlBody() const
{
    namespace T = ZXML::QueueMember;
    return XmlBodyWriter::textElements(ZXML::Msg::QueueMemberRemoved(),
                                       {{T::Queue(), queueMember.queueId}, {T::Operator(), queueMember.operatorNum}});
}
