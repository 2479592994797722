/*
 * Turns a queue report into a list of queues with their operators, and writes such a list back as
 * XML. parseMessage() first lets takeRequestFailure() claim a failure reply, then has
 * readEntries() apply queueFrom() to the queue elements; queueFrom() does the same with
 * operatorFrom() for the operators nested in its queue. The reader accepts old and new element
 * names whatever the API version, while the writer chooses between them by apiVersion, so that has
 * to be set before getXmlBody() is called.
 */
#include "QueueStatsListRespMsg.h"

#include "InboundFields.h"
#include "InboundParsing.h"
#include "LinkoraHelpers.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static QueueStatsListRespMsg QueueStatsListRespMsg::parseMessage(const QString &)";
const char kRequestFailed[] = "Queue stats request failed: ";
const char kInvalidEntry[] = "parsed an invalid QueueStats msg";
const char kInvalidOperator[] = "parsed an invalid QueueOperatorStats msg";
const char kEmptyList[] = "parsed an empty QueueStatsList msg";
const char kParsedOk[] = "QueueStatsList msg parsed ok";

// Without an AM/PM marker Qt takes hh as the 24-hour clock, so 15:30:00 keeps its hour in both
// directions.
const char kShortDate[] = "yyyy-MM-dd hh:mm:ss";
// Servers before these versions send LastCall and StatusAge.
const char kLastServedCallSince[] = "5.0";
const char kLastPauseChangeSince[] = "4.7";

QDateTime shortDate(const QString &value)
{
    // An empty value gives a null date without a parsing attempt.
    return value.isEmpty() ? QDateTime() : InboundFields::toDate(value, QLatin1String(kShortDate));
}

QueueOperatorStats operatorFrom(const QString &entryXml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    namespace T = ZXML::QueueStats;
    QueueOperatorStats op;
    op.operatorNum = text(entryXml, T::Member());
    // Only the number 1 means dynamic; another number gives static membership.
    op.membership =
        toInt(text(entryXml, T::DynamicMember())) == 1 ? LINKORA::MEMBERSHIP_DYNAMIC : LINKORA::MEMBERSHIP_STATIC;
    op.penalty = toInt(text(entryXml, T::Penalty()));
    QString lastCall = text(entryXml, T::LastServedCall());
    // The newer element wins when a reply has both; LastCall is looked at only if LastServedCall
    // gave nothing.
    if (lastCall.isEmpty())
        lastCall = text(entryXml, T::LastCall());
    op.lastServedCall = shortDate(lastCall);
    const QString pauseChange = text(entryXml, T::LastPauseChange());
    const QString age = text(entryXml, T::StatusAge());
    // A point in time is preferred to an age. StatusAge is in milliseconds, so 60000 puts the
    // change one minute before now; with neither element the field keeps its default.
    if (!pauseChange.isEmpty())
        op.lastPauseChange = shortDate(pauseChange);
    else if (!age.isEmpty())
        op.lastPauseChange = msecsBeforeNow(age.toLongLong(nullptr, 10));
    op.paused = toFlag(text(entryXml, T::Paused()));
    return op;
}

// The operators of a queue without its ID are not read.
QueueStats queueFrom(const QString &entryXml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    namespace T = ZXML::QueueStats;
    QueueStats queue;
    queue.id = text(entryXml, T::ID());
    queue.name = text(entryXml, T::Name());
    queue.currentCalls = toInt(text(entryXml, T::CurrentCalls()));
    const QString holdTime = text(entryXml, T::LongestHoldTime());
    // The hold time uses the general protocol date format, not the short one of the operator
    // dates.
    if (!holdTime.isEmpty())
        queue.longestHoldTime = toDate(holdTime, ZXML::DATE_FORMAT());
    // parseMessage() refuses a queue without an ID, so its operators would be read for nothing.
    if (!queue.id.isEmpty()) {
        readEntries(
            entryXml,
            T::Operator(),
            operatorFrom,
            [](const QueueOperatorStats &op) {
                return !op.operatorNum.isEmpty();
            },
            kSignature,
            kInvalidOperator,
            queue.operatorList);
    }
    return queue;
}

} // namespace

QueueStatsListRespMsg::~QueueStatsListRespMsg() = default;

QueueStatsListRespMsg QueueStatsListRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    QueueStatsListRespMsg message;
    // This has to come before the entries are read: a failure reply holding no queues would
    // otherwise end as an empty list and lose its reason.
    if (takeRequestFailure(xml, kSignature, kRequestFailed, message))
        return message;

    readEntries(
        xml,
        ZXML::QueueStats::QueueStatus(),
        queueFrom,
        [](const QueueStats &queue) {
            return !queue.id.isEmpty();
        },
        kSignature,
        kInvalidEntry,
        message.queueStatsList);
    // The list is also empty when the reply had queues but none of them passed the ID check.
    if (message.queueStatsList.isEmpty()) {
        qDebug() << kSignature << kEmptyList;
        return invalidMessage<QueueStatsListRespMsg>();
    }
    qDebug() << kSignature << kParsedOk;
    message.parseHeader(xml);
    return message;
}

QString QueueStatsListRespMsg::getXmlBody() const
{
    using InboundParsing::flagText;
    namespace T = ZXML::QueueStats;
    // The two limits are independent. Version 4.6 gets LastCall and StatusAge, 4.8 gets LastCall
    // with LastPauseChange, and 5.0 gets both newer elements.
    const bool lastCall = LINKORA::compareVersions(apiVersion, QLatin1String(kLastServedCallSince)) < 0;
    const bool statusAge = LINKORA::compareVersions(apiVersion, QLatin1String(kLastPauseChangeSince)) < 0;
    const QString shortFormat = QLatin1String(kShortDate);
    XmlBodyWriter body;
    QXmlStreamWriter &xml = body.xml();
    xml.writeStartElement(T::QueuesStatsList());
    for (const QueueStats &queue : queueStatsList) {
        xml.writeStartElement(T::QueueStatus());
        xml.writeTextElement(T::ID(), queue.id);
        xml.writeTextElement(T::Name(), queue.name);
        xml.writeTextElement(T::CurrentCalls(), QString::number(queue.currentCalls));
        xml.writeTextElement(T::LongestHoldTime(), queue.longestHoldTime.toString(ZXML::DATE_FORMAT()));
        xml.writeStartElement(T::OperatorList());
        for (const QueueOperatorStats &op : queue.operatorList) {
            xml.writeStartElement(T::Operator());
            xml.writeTextElement(T::Member(), op.operatorNum);
            xml.writeTextElement(T::DynamicMember(), flagText(op.membership == LINKORA::MEMBERSHIP_DYNAMIC));
            xml.writeTextElement(T::Penalty(), QString::number(op.penalty));
            xml.writeTextElement(lastCall ? T::LastCall() : T::LastServedCall(),
                                 op.lastServedCall.toString(shortFormat));
            if (statusAge) {
                // The age is counted up to the moment of writing, so a change 90 seconds ago gives
                // 90000 and the same list written later gives a larger number.
                const qint64 age = op.lastPauseChange.msecsTo(QDateTime::currentDateTime());
                xml.writeTextElement(T::StatusAge(), QString::number(age));
            } else {
                xml.writeTextElement(T::LastPauseChange(), op.lastPauseChange.toString(shortFormat));
            }
            xml.writeTextElement(T::Paused(), flagText(op.paused));
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    return body.text();
}
