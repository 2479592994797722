// Field readers shared by the inbound parsers. Every lookup searches the
// whole given text from its start and gives the empty text for an element
// that is absent; conversions never fail, they fall back to 0, false or a
// null date.
#pragma once

#include "QueueMember.h"
#include "SimpleXmlParser.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QString>

namespace InboundFields {

// Inner text of the first `tag` element, entity-decoded.
QString decoded(const QString &text, const QString &tag);
// Inner text of the first `tag` element, entities left as they stand.
QString raw(const QString &text, const QString &tag);

// Base-10 integer; 0 when the text is not a number.
int toInt(const QString &text);
// True only for a text whose integer value is 1.
bool toFlag(const QString &text);
// A decimal text cut toward zero; 0 for a text that is not a number and for
// NaN, the limits of int beyond them.
int toTruncatedInt(const QString &text);
// Local date-time in the fixed `format`; null when the text does not match.
QDateTime toDate(const QString &text, const QString &format);
// The current local time less `msecs`; null when that lies outside what a
// 64-bit millisecond count can hold.
QDateTime msecsBeforeNow(qint64 msecs);

// Opening of the queue-member events: logs the server's API version after
// `signature` and reads queueId and operatorNum.
QueueMember readQueueMemberEvent(const QString &xml, const char *signature);

// The decoded RequestFailed text; empty when the request did not fail.
QString requestFailure(const QString &xml);

// Request-failure step of the list replies: when the reply carries a
// failure, logs it and turns `message` into a failed one.
template<typename Message>
bool takeRequestFailure(const QString &xml, const char *signature, const char *literal,
                        Message &message)
{
    const QString failure = requestFailure(xml);
    if (failure.isEmpty())
        return false;
    qDebug() << signature << literal << failure;
    message = Message();
    message.valid = false;
    message.errorString = failure;
    return true;
}

// Entries of a list reply: reads each `tag` element's text with `read`,
// appends the entries `keep` accepts and logs the invalid-entry line for
// each of the others.
template<typename List, typename Read, typename Keep>
void readEntries(const QString &xml, const QString &tag, Read read, Keep keep,
                 const char *signature, const char *invalidEntry, List &list)
{
    for (const QString &text : SimpleXmlParser::getTagsValues(xml, tag)) {
        const auto entry = read(text);
        if (keep(entry))
            list.append(entry);
        else
            qDebug() << signature << invalidEntry;
    }
}

// A message built without data: own fields at their defaults, envelope
// fields untouched, not valid.
template<typename Message>
Message invalidMessage()
{
    Message message;
    message.valid = false;
    return message;
}

} // namespace InboundFields
