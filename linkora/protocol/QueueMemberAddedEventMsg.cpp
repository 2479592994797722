/*
 * Reads and writes the event for an operator joining a queue. parseMessage lets
 * readQueueMemberEvent build the member, adds the membership and penalty that this event carries
 * on top, and checks the result before reading the header. getXmlBody writes the same four values
 * back.
 */
#include "QueueMemberAddedEventMsg.h"

#include "InboundFields.h"
#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static QueueMemberAddedEventMsg QueueMemberAddedEventMsg::parseMessage(const QString &)";
const char kInvalid[] = "parsed an invalid queuememberadded msg";
const char kParsedOk[] = "queuememberadded msg parsed ok";

} // namespace

QueueMemberAddedEventMsg::~QueueMemberAddedEventMsg() = default;

QueueMemberAddedEventMsg QueueMemberAddedEventMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    namespace T = ZXML::QueueMember;
    QueueMember member = readQueueMemberEvent(xml, kSignature);
    member.membership = LINKORA::queueOperatorMembershipFromString(text(xml, T::Membership()));
    member.penalty = toInt(text(xml, T::Penalty()));
    // A membership that resolves to MEMBERSHIP_NONE discards the event just as a missing queue or
    // operator does. The penalty is not checked.
    if (member.queueId.isEmpty() || member.membership == LINKORA::MEMBERSHIP_NONE || member.operatorNum.isEmpty()) {
        qDebug() << kInvalid;
        return invalidMessage<QueueMemberAddedEventMsg>();
    }
    qDebug() << kParsedOk;
    QueueMemberAddedEventMsg message;
    message.queueMember = member;
    message.parseHeader(xml);
    return message;
}

QString QueueMemberAddedEventMsg::getXmlBody() const
{
    namespace T = ZXML::QueueMember;
    const QueueMember &m = queueMember;
    // QueueMember keeps the membership as an int, hence the cast. operatorName is not part of the
    // message.
    return XmlBodyWriter::textElements(
        ZXML::Msg::QueueMemberAdded(),
        {{T::Queue(), m.queueId},
         {T::Operator(), m.operatorNum},
         {T::Membership(), LINKORA::queueOperatorMembershipToString(LINKORA::QueueOperatorMembership(m.membership))},
         {T::Penalty(), QString::number(m.penalty)}});
}
