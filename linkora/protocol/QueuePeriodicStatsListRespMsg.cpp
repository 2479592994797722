/*
 * Reads and writes a reply with the statistics of several queues and one period for the whole
 * list. parseMessage handles a failed request, takes the list's period, collects the entries
 * through QueuePeriodicStatsRespMsg::readStats and then reads the header. getXmlBody writes the
 * period first and the entries after it, an order the reader relies on.
 */
#include "QueuePeriodicStatsListRespMsg.h"

#include "InboundFields.h"
#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "QueuePeriodicStatsRespMsg.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] =
    "static QueuePeriodicStatsListRespMsg "
    "QueuePeriodicStatsListRespMsg::parseMessage(const QString &)";
const char kRequestFailed[] = "QueuePeriodicStatsList request failed: ";
const char kInvalidEntry[] = "parsed an invalid QueuePeriodicStats msg";
const char kEmptyList[] = "parsed an empty QueuePeriodicStatsList msg";
const char kParsedOk[] = "QueuePeriodicStatsList msg parsed ok";

} // namespace

QueuePeriodicStatsListRespMsg::~QueuePeriodicStatsListRespMsg() = default;

QueuePeriodicStatsListRespMsg QueuePeriodicStatsListRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    namespace T = ZXML::QueuePeriodic;
    QueuePeriodicStatsListRespMsg message;
    // A failed request ends here, with the list empty and its period still PERIOD_INVALID.
    if (takeRequestFailure(xml, kSignature, kRequestFailed, message))
        return message;

    QueuePeriodicStatsList &list = message.queuePeriodicStatsList;
    // The list's own Period stands ahead of its entries; without it the
    // first entry's period is the first in the text.
    list.period = LINKORA::periodTypeFromString(text(xml, T::Period()));
    readEntries(
        xml,
        T::QueuePeriodicStats(),
        QueuePeriodicStatsRespMsg::readStats,
        [](const QueuePeriodicStats &stats) {
            // Entries need a queue id to count. Their own period is not compared with the period
            // of the list.
            return !stats.queueId.isEmpty();
        },
        kSignature,
        kInvalidEntry,
        list);
    // An empty list is only logged; the reply still gets its header and is returned as a normal
    // one.
    if (list.isEmpty())
        qDebug() << kSignature << kEmptyList;
    qDebug() << kSignature << kParsedOk;
    message.parseHeader(xml);
    return message;
}

QString QueuePeriodicStatsListRespMsg::getXmlBody() const
{
    namespace T = ZXML::QueuePeriodic;
    const QueuePeriodicStatsList &list = queuePeriodicStatsList;
    XmlBodyWriter body;
    QXmlStreamWriter &xml = body.xml();
    xml.writeStartElement(T::QueuePeriodicStatsList());
    // The period must come before the entries, since parseMessage takes the first Period in the
    // text. With no entries it is left out, and the list element stays empty.
    if (!list.isEmpty())
        xml.writeTextElement(T::Period(), LINKORA::periodTypeToString(LINKORA::PeriodType(list.period)));
    for (const QueuePeriodicStats &stats : list)
        QueuePeriodicStatsRespMsg::writeStats(xml, stats);
    xml.writeEndElement();
    return body.text();
}
