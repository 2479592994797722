// Readers the history, service and queue parsers use beside InboundParsing:
// raw texts, dates in a fixed format, ages, decimal counts, and the entry
// loop of the list replies.
#pragma once

#include "InboundParsing.h"
#include "QueueMember.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace InboundFields
{

// The shared steps, under this namespace too for the parsers that read
// through it.
using InboundParsing::invalidMessage;
using InboundParsing::requestFailure;
using InboundParsing::takeRequestFailure;
using InboundParsing::toFlag;
using InboundParsing::toInt;

// Inner text of the first `tag` element, entity-decoded.
inline QString decoded(const QString &text, const QString &tag)
{
    return InboundParsing::text(text, tag);
}

// Inner text of the first `tag` element, entities left as they stand.
QString raw(const QString &text, const QString &tag);

// A decimal text cut toward zero; 0 for a text that is not a number and for
// NaN, the limits of int beyond them.
int toTruncatedInt(const QString &text);
// Local date-time in the fixed `format`; null when the text does not match.
QDateTime toDate(const QString &text, const QString &format);
// The current local time less `msecs`; null when that lies outside what a
// 64-bit millisecond count can hold.
QDateTime msecsBeforeNow(qint64 msecs);

// The entity-decoded texts of the `tag` entries of `text`, in document order.
QStringList decodedEntries(const QString &text, const QString &tag);

// Opening of the queue-member events: logs the server's API version after
// `signature` and reads queueId and operatorNum.
QueueMember readQueueMemberEvent(const QString &xml, const char *signature);

// Entries of a list reply: reads each `tag` entry's text with `read`,
// appends the entries `keep` accepts and logs the invalid-entry line for
// each of the others. Entries never overlap (InboundParsing::entryTexts).
template<typename List, typename Read, typename Keep>
void readEntries(const QString &xml,
                 const QString &tag,
                 Read read,
                 Keep keep,
                 const char *signature,
                 const char *invalidEntry,
                 List &list)
{
    for (const QString &entryXml : InboundParsing::entryTexts(xml, tag)) {
        const auto entry = read(entryXml);
        if (keep(entry))
            list.append(entry);
        else
            qDebug() << signature << invalidEntry;
    }
}

} // namespace InboundFields
