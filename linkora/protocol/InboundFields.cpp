/*
 * Small converters on top of the XML parser and InboundParsing. Bad input gives a neutral result,
 * such as 0 or a null date, instead of an error, so callers that must notice it have to test for
 * that.
 */
#include "InboundFields.h"

#include "ProtocolConstants.h"
#include "SimpleXmlParser.h"

#include <cmath>
#include <limits>

namespace InboundFields
{

QString raw(const QString &text, const QString &tag)
{
    return SimpleXmlParser::getTagValue(text, tag, 0, QString());
}

int toTruncatedInt(const QString &text)
{
    // Unreadable text gives 0.0 here. "3.9" ends as 3, "-3.9" as -3, and "1e10" as the largest
    // int.
    const double value = text.toDouble();
    if (std::isnan(value))
        return 0;
    // Converting a double outside int's range is undefined: clamp first.
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

QDateTime toDate(const QString &text, const QString &format)
{
    return QDateTime::fromString(text, format);
}

QDateTime msecsBeforeNow(qint64 msecs)
{
    qint64 at = 0;
    // The builtin reports overflow instead of wrapping, which a hugely negative age would cause.
    if (__builtin_sub_overflow(QDateTime::currentMSecsSinceEpoch(), msecs, &at))
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(at);
}

QStringList decodedEntries(const QString &text, const QString &tag)
{
    // Cut first, decode after: an escaped "&lt;" inside an entry must not be taken for a tag.
    QStringList entries = InboundParsing::entryTexts(text, tag);
    for (QString &entry : entries)
        entry = SimpleXmlParser::decodeEntities(entry);
    return entries;
}

QueueMember readQueueMemberEvent(const QString &xml, const char *signature)
{
    // Called for its log line alone; the version is not needed here.
    InboundParsing::loggedApi(xml, signature);
    QueueMember member;
    member.queueId = InboundParsing::text(xml, ZXML::QueueMember::Queue());
    member.operatorNum = InboundParsing::text(xml, ZXML::QueueMember::Operator());
    return member;
}

} // namespace InboundFields
