#include "InboundParsing.h"

#include "LinkoraHelpers.h"
#include "ProtocolConstants.h"
#include "SimpleXmlParser.h"

namespace InboundParsing {

QString text(const QString &xml, const QString &tag)
{
    return SimpleXmlParser::getDecodedTagValue(xml, tag, 0, QString());
}

int toInt(const QString &value)
{
    return value.toInt(nullptr, 10);
}

quint16 toUShort(const QString &value)
{
    return value.toUShort(nullptr, 10);
}

bool toFlag(const QString &value)
{
    return toInt(value) == 1;
}

QStringList toCommaList(const QString &value)
{
    return value.split(QLatin1Char(','), Qt::KeepEmptyParts, Qt::CaseSensitive);
}

bool apiAtMost(const QString &api, const char *version)
{
    return LINKORA::compareVersions(api, QLatin1String(version)) <= 0;
}

QString loggedApi(const QString &xml, const char *signature)
{
    const QString api = text(xml, ZXML::Envelope::API());
    qDebug() << signature << "API version" << api;
    return api;
}

QString flagText(bool flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

QString requestFailure(const QString &xml)
{
    return text(xml, ZXML::Envelope::RequestFailed());
}

} // namespace InboundParsing
