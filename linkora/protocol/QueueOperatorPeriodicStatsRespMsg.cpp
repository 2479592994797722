#include "QueueOperatorPeriodicStatsRespMsg.h"

#include "InboundFields.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace {

const char kSignature[] = "static QueueOperatorPeriodicStatsRespMsg "
                          "QueueOperatorPeriodicStatsRespMsg::parseMessage(const QString &)";
const char kRequestFailed[] = "QueueOperatorPeriodicStats request failed: ";
const char kInvalid[] = "parsed an invalid QueueOperatorPeriodicStats msg";
const char kParsedOk[] = "QueueOperatorPeriodicStats msg parsed ok";

} // namespace

QueueOperatorPeriodicStatsRespMsg::QueueOperatorPeriodicStatsRespMsg(
    const QueueOperatorPeriodicStats &stats)
    : queueOperatorPeriodicStats(stats)
{
}

QueueOperatorPeriodicStatsRespMsg::~QueueOperatorPeriodicStatsRespMsg() = default;

QueueOperatorPeriodicStats QueueOperatorPeriodicStatsRespMsg::readCommonFields(const QString &text)
{
    using namespace InboundFields;
    namespace T = ZXML::OperatorPeriodic;
    QueueOperatorPeriodicStats stats;
    stats.queueId = decoded(text, T::QueueId());
    stats.operatorNum = decoded(text, T::Operator());
    stats.period = LINKORA::periodTypeFromString(decoded(text, T::Period()));
    stats.startDate = toDate(decoded(text, T::StartDate()), ZXML::DATE_FORMAT());
    stats.endDate = toDate(decoded(text, T::EndDate()), ZXML::DATE_FORMAT());
    stats.servedCalls = toInt(decoded(text, T::ServedCalls()));
    return stats;
}

void QueueOperatorPeriodicStatsRespMsg::writeStats(QXmlStreamWriter &xml,
                                                   const QueueOperatorPeriodicStats &stats)
{
    namespace T = ZXML::OperatorPeriodic;
    xml.writeStartElement(T::OperatorPeriodicStats());
    xml.writeTextElement(T::QueueId(), stats.queueId);
    xml.writeTextElement(T::Operator(), stats.operatorNum);
    xml.writeTextElement(T::Period(),
                         LINKORA::periodTypeToString(LINKORA::PeriodType(stats.period)));
    xml.writeTextElement(T::StartDate(), stats.startDate.toString(ZXML::DATE_FORMAT()));
    xml.writeTextElement(T::EndDate(), stats.endDate.toString(ZXML::DATE_FORMAT()));
    xml.writeTextElement(T::ServedCalls(), QString::number(stats.servedCalls));
    xml.writeTextElement(T::ConversationTime(), QString::number(stats.conversationTime));
    xml.writeTextElement(T::LastServedCall(), stats.lastServedCall.toString(ZXML::DATE_FORMAT()));
    xml.writeEndElement();
}

QueueOperatorPeriodicStatsRespMsg QueueOperatorPeriodicStatsRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundFields;
    namespace T = ZXML::OperatorPeriodic;
    QueueOperatorPeriodicStatsRespMsg failed;
    if (takeRequestFailure(xml, kSignature, kRequestFailed, failed))
        return failed;
    QueueOperatorPeriodicStats stats = readCommonFields(xml);
    // Whole units only: a decimal text is not a number here.
    stats.conversationTime = toInt(decoded(xml, T::ConversationTime()));
    stats.lastServedCall = toDate(decoded(xml, T::LastServedCall()), ZXML::DATE_FORMAT());
    if (stats.queueId.isEmpty()) {
        qDebug() << kSignature << kInvalid;
        return invalidMessage<QueueOperatorPeriodicStatsRespMsg>();
    }
    qDebug() << kSignature << kParsedOk;
    QueueOperatorPeriodicStatsRespMsg message(stats);
    message.parseHeader(xml);
    return message;
}

QString QueueOperatorPeriodicStatsRespMsg::getXmlBody() const
{
    XmlBodyWriter body;
    writeStats(body.xml(), queueOperatorPeriodicStats);
    return body.text();
}
