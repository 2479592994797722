/*
 * Reads and writes the statistics of one operator in one queue, and supplies the element reader
 * and writer that the list reply also uses. parseMessage handles a failed request first, then
 * combines readCommonFields with its own conversion of the conversation time and last call, and
 * reads the header only after the queue id has been checked. getXmlBody is writeStats on a fresh
 * body.
 */
#include "QueueOperatorPeriodicStatsRespMsg.h"

#include "InboundFields.h"
#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] =
    "static QueueOperatorPeriodicStatsRespMsg "
    "QueueOperatorPeriodicStatsRespMsg::parseMessage(const QString &)";
const char kRequestFailed[] = "QueueOperatorPeriodicStats request failed: ";
const char kInvalid[] = "parsed an invalid QueueOperatorPeriodicStats msg";
const char kParsedOk[] = "QueueOperatorPeriodicStats msg parsed ok";

} // namespace

QueueOperatorPeriodicStatsRespMsg::QueueOperatorPeriodicStatsRespMsg(const QueueOperatorPeriodicStats &stats)
    : queueOperatorPeriodicStats(stats)
{
}

QueueOperatorPeriodicStatsRespMsg::~QueueOperatorPeriodicStatsRespMsg() = default;

// Takes either one list entry or the text of a whole single reply. It does no validation, so
// callers must test queueId themselves, and they must fill conversationTime and lastServedCall,
// which are still 0 and null on return.
QueueOperatorPeriodicStats QueueOperatorPeriodicStatsRespMsg::readCommonFields(const QString &entryXml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    namespace T = ZXML::OperatorPeriodic;
    QueueOperatorPeriodicStats stats;
    stats.queueId = text(entryXml, T::QueueId());
    stats.operatorNum = text(entryXml, T::Operator());
    stats.period = LINKORA::periodTypeFromString(text(entryXml, T::Period()));
    stats.startDate = toDate(text(entryXml, T::StartDate()), ZXML::DATE_FORMAT());
    stats.endDate = toDate(text(entryXml, T::EndDate()), ZXML::DATE_FORMAT());
    stats.servedCalls = toInt(text(entryXml, T::ServedCalls()));
    return stats;
}

// Appends one complete element to a writer that the caller owns, so it can stand alone or inside
// the list element. Elements are written even when a value is unset; a null date gives empty text.
void QueueOperatorPeriodicStatsRespMsg::writeStats(QXmlStreamWriter &xml, const QueueOperatorPeriodicStats &stats)
{
    namespace T = ZXML::OperatorPeriodic;
    xml.writeStartElement(T::OperatorPeriodicStats());
    xml.writeTextElement(T::QueueId(), stats.queueId);
    xml.writeTextElement(T::Operator(), stats.operatorNum);
    // The period is stored as a plain int and has to be cast back to the enum for its text.
    xml.writeTextElement(T::Period(), LINKORA::periodTypeToString(LINKORA::PeriodType(stats.period)));
    xml.writeTextElement(T::StartDate(), stats.startDate.toString(ZXML::DATE_FORMAT()));
    xml.writeTextElement(T::EndDate(), stats.endDate.toString(ZXML::DATE_FORMAT()));
    xml.writeTextElement(T::ServedCalls(), QString::number(stats.servedCalls));
    xml.writeTextElement(T::ConversationTime(), QString::number(stats.conversationTime));
    xml.writeTextElement(T::LastServedCall(), stats.lastServedCall.toString(ZXML::DATE_FORMAT()));
    xml.writeEndElement();
}

QueueOperatorPeriodicStatsRespMsg QueueOperatorPeriodicStatsRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    namespace T = ZXML::OperatorPeriodic;
    // Used only to carry a failure back. A successful reply is built from the finished stats
    // further down.
    QueueOperatorPeriodicStatsRespMsg failed;
    if (takeRequestFailure(xml, kSignature, kRequestFailed, failed))
        return failed;
    QueueOperatorPeriodicStats stats = readCommonFields(xml);
    // Whole units only: a decimal text is not a number here.
    stats.conversationTime = toInt(text(xml, T::ConversationTime()));
    stats.lastServedCall = toDate(text(xml, T::LastServedCall()), ZXML::DATE_FORMAT());
    // An empty queue id is the sole ground for rejection; absent counts or dates do not invalidate
    // the reply.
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
