/*
 * Reads and writes a reply holding operator statistics for several entries. parseMessage first
 * deals with a failed request, then has readEntries turn the entry elements into stats through
 * entryFrom, and finally reads the header. The field layout is shared with
 * QueueOperatorPeriodicStatsRespMsg, whose readCommonFields and writeStats are used for each
 * entry.
 */
#include "QueueOperatorPeriodicStatsListRespMsg.h"

#include "InboundFields.h"
#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "QueueOperatorPeriodicStatsRespMsg.h"
#include "Utils.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] =
    "static QueueOperatorPeriodicStatsListRespMsg "
    "QueueOperatorPeriodicStatsListRespMsg::parseMessage(const QString &)";
const char kRequestFailed[] = "QueueOperatorPeriodicStatsList request failed: ";
const char kInvalidEntry[] = "parsed an invalid QueueOperatorPeriodicStats msg";
const char kEmptyList[] = "parsed an empty QueueOperatorPeriodicStatsList msg";
const char kParsedOk[] = "QueueOperatorPeriodicStatsList msg parsed ok";

// Unlike the single reply, an entry's conversation time may be decimal and
// its last call is read as an ISO date.
QueueOperatorPeriodicStats entryFrom(const QString &entryXml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    namespace T = ZXML::OperatorPeriodic;
    // The common reader leaves the next two fields at their defaults, so they must be filled in
    // here.
    QueueOperatorPeriodicStats stats = QueueOperatorPeriodicStatsRespMsg::readCommonFields(entryXml);
    stats.conversationTime = toTruncatedInt(text(entryXml, T::ConversationTime()));
    stats.lastServedCall = Utils::parseIsoDateTime(text(entryXml, T::LastServedCall()));
    return stats;
}

} // namespace

QueueOperatorPeriodicStatsListRespMsg::~QueueOperatorPeriodicStatsListRespMsg() = default;

QueueOperatorPeriodicStatsListRespMsg QueueOperatorPeriodicStatsListRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    namespace T = ZXML::OperatorPeriodic;
    QueueOperatorPeriodicStatsListRespMsg message;
    // On a failed request the message has been passed in to receive the failure, and it is
    // returned at once with its list still empty.
    if (takeRequestFailure(xml, kSignature, kRequestFailed, message))
        return message;

    // A reference into the message, so the entries land in the reply itself and need no copy
    // afterwards.
    QueueOperatorPeriodicStatsList &list = message.queueOperatorPeriodicStatsList;
    readEntries(
        xml,
        T::OperatorPeriodicStats(),
        entryFrom,
        [](const QueueOperatorPeriodicStats &stats) {
            // A queue id is the only thing an entry must have; operator, period and dates are not
            // checked.
            return !stats.queueId.isEmpty();
        },
        kSignature,
        kInvalidEntry,
        list);
    // An empty list is logged but is not an error: the header is still read and the reply is
    // returned as a normal one.
    if (list.isEmpty())
        qDebug() << kSignature << kEmptyList;
    qDebug() << kSignature << kParsedOk;
    message.parseHeader(xml);
    return message;
}

QString QueueOperatorPeriodicStatsListRespMsg::getXmlBody() const
{
    XmlBodyWriter body;
    QXmlStreamWriter &xml = body.xml();
    xml.writeStartElement(ZXML::OperatorPeriodic::QueueOperatorPeriodicStatsList());
    for (const QueueOperatorPeriodicStats &stats : queueOperatorPeriodicStatsList)
        QueueOperatorPeriodicStatsRespMsg::writeStats(xml, stats);
    xml.writeEndElement();
    return body.text();
}
