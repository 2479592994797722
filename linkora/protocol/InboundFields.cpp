#include "InboundFields.h"

#include "ProtocolConstants.h"
#include "SimpleXmlParser.h"

#include <cmath>
#include <limits>

namespace InboundFields {

QString decoded(const QString &text, const QString &tag)
{
    return SimpleXmlParser::getDecodedTagValue(text, tag, 0, QString());
}

QString raw(const QString &text, const QString &tag)
{
    return SimpleXmlParser::getTagValue(text, tag, 0, QString());
}

int toInt(const QString &text)
{
    return text.toInt(nullptr, 10);
}

bool toFlag(const QString &text)
{
    return toInt(text) == 1;
}

int toTruncatedInt(const QString &text)
{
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
    if (__builtin_sub_overflow(QDateTime::currentMSecsSinceEpoch(), msecs, &at))
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(at);
}

QueueMember readQueueMemberEvent(const QString &xml, const char *signature)
{
    qDebug() << signature << "API version" << decoded(xml, ZXML::Envelope::API());
    QueueMember member;
    member.queueId = decoded(xml, ZXML::QueueMember::Queue());
    member.operatorNum = decoded(xml, ZXML::QueueMember::Operator());
    return member;
}

QString requestFailure(const QString &xml)
{
    return SimpleXmlParser::decodeEntities(raw(xml, ZXML::Envelope::RequestFailed()));
}

} // namespace InboundFields
