/*
 * Reads and writes the statistics of one queue over one period, and supplies the element reader
 * and writer shared with the list reply. parseMessage handles a failed request first, then fills
 * the stats through readStats, checks the queue id and reads the header. getXmlBody passes the
 * stored stats to writeStats.
 */
#include "QueuePeriodicStatsRespMsg.h"

#include "InboundFields.h"
#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static QueuePeriodicStatsRespMsg QueuePeriodicStatsRespMsg::parseMessage(const QString &)";
const char kRequestFailed[] = "QueuePeriodicStats request failed: ";
const char kInvalid[] = "parsed an invalid QueuePeriodicStats msg";
const char kParsedOk[] = "QueuePeriodicStats msg parsed ok";

QString decimal(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

QueuePeriodicStatsRespMsg::~QueuePeriodicStatsRespMsg() = default;

// Works on one list entry or on the text of a whole single reply. Nothing is validated here: both
// callers decide by queueId whether the result is usable.
QueuePeriodicStats QueuePeriodicStatsRespMsg::readStats(const QString &entryXml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    namespace T = ZXML::QueuePeriodic;
    QueuePeriodicStats stats;
    stats.queueId = text(entryXml, T::QueueId());
    stats.period = LINKORA::periodTypeFromString(text(entryXml, T::Period()));
    stats.startDate = toDate(text(entryXml, T::StartDate()), ZXML::DATE_FORMAT());
    stats.endDate = toDate(text(entryXml, T::EndDate()), ZXML::DATE_FORMAT());
    stats.servedCalls = toInt(text(entryXml, T::ServedCalls()));
    stats.servedAverageWaitingTime = text(entryXml, T::ServedAverageWaitingTime()).toDouble();
    stats.servedAverageConversationTime = text(entryXml, T::ServedAverageConversationTime()).toDouble();
    stats.missedCalls = toInt(text(entryXml, T::MissedCalls()));
    stats.missedAverageWaitingTime = text(entryXml, T::MissedAverageWaitingTime()).toDouble();
    return stats;
}

// Writes one complete element into the caller's writer, with all fields present even when unset. A
// new field has to be added here and in readStats together, or it will not survive a round trip.
void QueuePeriodicStatsRespMsg::writeStats(QXmlStreamWriter &xml, const QueuePeriodicStats &stats)
{
    namespace T = ZXML::QueuePeriodic;
    xml.writeStartElement(T::QueuePeriodicStats());
    xml.writeTextElement(T::QueueId(), stats.queueId);
    xml.writeTextElement(T::Period(), LINKORA::periodTypeToString(LINKORA::PeriodType(stats.period)));
    xml.writeTextElement(T::StartDate(), stats.startDate.toString(ZXML::DATE_FORMAT()));
    xml.writeTextElement(T::EndDate(), stats.endDate.toString(ZXML::DATE_FORMAT()));
    xml.writeTextElement(T::ServedCalls(), QString::number(stats.servedCalls));
    xml.writeTextElement(T::ServedAverageWaitingTime(), decimal(stats.servedAverageWaitingTime));
    xml.writeTextElement(T::ServedAverageConversationTime(), decimal(stats.servedAverageConversationTime));
    xml.writeTextElement(T::MissedCalls(), QString::number(stats.missedCalls));
    xml.writeTextElement(T::MissedAverageWaitingTime(), decimal(stats.missedAverageWaitingTime));
    xml.writeEndElement();
}

QueuePeriodicStatsRespMsg QueuePeriodicStatsRespMsg::parseMessage(const QString &xml)
{
    // The same object serves both outcomes: it receives the failure if the request failed, and
    // otherwise the stats and header below.
    QueuePeriodicStatsRespMsg message;
    if (InboundParsing::takeRequestFailure(xml, kSignature, kRequestFailed, message))
        return message;
    const QueuePeriodicStats stats = readStats(xml);
    // Tested before the header is read, so a reply without a queue id is replaced by the invalid
    // message and its stats are dropped.
    if (stats.queueId.isEmpty()) {
        qDebug() << kSignature << kInvalid;
        return InboundParsing::invalidMessage<QueuePeriodicStatsRespMsg>();
    }
    qDebug() << kSignature << kParsedOk;
    message.queuePeriodicStats = stats;
    message.parseHeader(xml);
    return message;
}

QString QueuePeriodicStatsRespMsg::getXmlBody() const
{
    XmlBodyWriter body;
    writeStats(body.xml(), queuePeriodicStats);
    return body.text();
}
