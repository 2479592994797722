#include "QueuePeriodicStatsRespMsg.h"

#include "InboundFields.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace {

const char kSignature[] =
    "static QueuePeriodicStatsRespMsg QueuePeriodicStatsRespMsg::parseMessage(const QString &)";
const char kRequestFailed[] = "QueuePeriodicStats request failed: ";
const char kInvalid[] = "parsed an invalid QueuePeriodicStats msg";
const char kParsedOk[] = "QueuePeriodicStats msg parsed ok";

QString decimal(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

QueuePeriodicStatsRespMsg::~QueuePeriodicStatsRespMsg() = default;

QueuePeriodicStats QueuePeriodicStatsRespMsg::readStats(const QString &text)
{
    using namespace InboundFields;
    namespace T = ZXML::QueuePeriodic;
    QueuePeriodicStats stats;
    stats.queueId = decoded(text, T::QueueId());
    stats.period = LINKORA::periodTypeFromString(decoded(text, T::Period()));
    stats.startDate = toDate(decoded(text, T::StartDate()), ZXML::DATE_FORMAT());
    stats.endDate = toDate(decoded(text, T::EndDate()), ZXML::DATE_FORMAT());
    stats.servedCalls = toInt(decoded(text, T::ServedCalls()));
    stats.servedAverageWaitingTime = decoded(text, T::ServedAverageWaitingTime()).toDouble();
    stats.servedAverageConversationTime =
        decoded(text, T::ServedAverageConversationTime()).toDouble();
    stats.missedCalls = toInt(decoded(text, T::MissedCalls()));
    stats.missedAverageWaitingTime = decoded(text, T::MissedAverageWaitingTime()).toDouble();
    return stats;
}

void QueuePeriodicStatsRespMsg::writeStats(QXmlStreamWriter &xml, const QueuePeriodicStats &stats)
{
    namespace T = ZXML::QueuePeriodic;
    xml.writeStartElement(T::QueuePeriodicStats());
    xml.writeTextElement(T::QueueId(), stats.queueId);
    xml.writeTextElement(T::Period(),
                         LINKORA::periodTypeToString(LINKORA::PeriodType(stats.period)));
    xml.writeTextElement(T::StartDate(), stats.startDate.toString(ZXML::DATE_FORMAT()));
    xml.writeTextElement(T::EndDate(), stats.endDate.toString(ZXML::DATE_FORMAT()));
    xml.writeTextElement(T::ServedCalls(), QString::number(stats.servedCalls));
    xml.writeTextElement(T::ServedAverageWaitingTime(), decimal(stats.servedAverageWaitingTime));
    xml.writeTextElement(T::ServedAverageConversationTime(),
                         decimal(stats.servedAverageConversationTime));
    xml.writeTextElement(T::MissedCalls(), QString::number(stats.missedCalls));
    xml.writeTextElement(T::MissedAverageWaitingTime(), decimal(stats.missedAverageWaitingTime));
    xml.writeEndElement();
}

QueuePeriodicStatsRespMsg QueuePeriodicStatsRespMsg::parseMessage(const QString &xml)
{
    QueuePeriodicStatsRespMsg message;
    if (InboundFields::takeRequestFailure(xml, kSignature, kRequestFailed, message))
        return message;
    const QueuePeriodicStats stats = readStats(xml);
    if (stats.queueId.isEmpty()) {
        qDebug() << kSignature << kInvalid;
        return InboundFields::invalidMessage<QueuePeriodicStatsRespMsg>();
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
