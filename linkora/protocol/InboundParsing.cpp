#include "InboundParsing.h"

#include "LinkoraHelpers.h"
#include "ProtocolConstants.h"
#include "SimpleXmlParser.h"

namespace InboundParsing
{

QString text(const QString &xml, const QString &tag)
{
    return SimpleXmlParser::getDecodedTagValue(xml, tag, 0, QString());
}

QStringList entryTexts(const QString &xml, const QString &tag)
{
    const QStringView text(xml);
    const QString open = QLatin1Char('<') + tag;
    const QString close = QLatin1String("</") + tag + QLatin1Char('>');
    QStringList entries;
    // Once a search finds nothing, no later one can: they are not repeated.
    bool noMoreGt = false;
    bool noMoreClose = false;
    for (int from = 0;;) {
        const int found = int(text.indexOf(open, from));
        if (found < 0)
            break;
        const int after = found + open.size();
        if (after >= text.size() || (text[after] != QLatin1Char('>') && !text[after].isSpace())) {
            from = found + 1; // a longer name, such as "<Users"
            continue;
        }
        const int gt = noMoreGt ? -1 : int(text.indexOf(QLatin1Char('>'), after));
        if (gt < 0) {
            noMoreGt = true;
            entries.append(QString());
            from = after;
            continue;
        }
        if (text[gt - 1] == QLatin1Char('/')) {
            entries.append(QStringLiteral(""));
            from = gt + 1;
            continue;
        }
        const int end = noMoreClose ? -1 : int(text.indexOf(close, gt + 1));
        if (end < 0) {
            noMoreClose = true;
            entries.append(QString());
            from = gt + 1;
            continue;
        }
        entries.append(xml.mid(gt + 1, end - gt - 1));
        from = end + close.size();
    }
    return entries;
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
