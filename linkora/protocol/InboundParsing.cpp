#include "InboundParsing.h"

#include "LinkoraHelpers.h"
#include "ProtocolConstants.h"
#include "SimpleXmlParser.h"
#include "ZXmlMessage.h"

#include <algorithm>
#include <cstring>

namespace InboundParsing
{

QString text(const QString &xml, const QString &tag)
{
    return SimpleXmlParser::getDecodedTagValue(xml, tag, 0, QString());
}

// A tag is '<', a name holding none of '<', '>' and white space, then '>' or
// white space. Closing tags count only in the exact form "</name>", the one
// that ends a value.
FieldIndex::FieldIndex(const QString &xml)
    : m_xml(xml)
{
    const QStringView view(xml);
    const QChar *data = xml.constData();
    const int size = xml.size();
    for (int at = int(view.indexOf(QLatin1Char('<'))); at >= 0;) {
        int end = at + 1;
        while (end < size && data[end] != QLatin1Char('<') && data[end] != QLatin1Char('>') && !data[end].isSpace())
            ++end;
        if (end >= size)
            break;
        const bool closing = data[at + 1] == QLatin1Char('/');
        if (end > at + 1 && data[end] != QLatin1Char('<') && (!closing || data[end] == QLatin1Char('>')))
            m_entries.append(Entry{QStringView(data + at + 1, end - at - 1), at});
        at = data[end] == QLatin1Char('<') ? end : int(view.indexOf(QLatin1Char('<'), end + 1));
    }
}

// As SimpleXmlParser::getDecodedTagValue: the first start tag of the name,
// "" when it closes itself, else the decoded text up to the first "</name>"
// after it; null when there is none of these.
QString FieldIndex::text(const QString &tag) const
{
    const QStringView name(tag);
    const bool plainName =
        !name.isEmpty() && !name.startsWith(QLatin1Char('/')) && std::none_of(name.begin(), name.end(), [](QChar c) {
            return c == QLatin1Char('<') || c == QLatin1Char('>') || c.isSpace();
        });
    if (!plainName)
        return InboundParsing::text(m_xml, tag);
    const Entry *open = std::find_if(m_entries.cbegin(), m_entries.cend(), [name](const Entry &entry) {
        return entry.name == name;
    });
    if (open == m_entries.cend())
        return QString();
    const int nameEnd = open->at + 1 + int(name.size());
    const int gt = m_xml.at(nameEnd) == QLatin1Char('>') ? nameEnd : m_xml.indexOf(QLatin1Char('>'), nameEnd);
    if (gt < 0)
        return QString();
    if (m_xml.at(gt - 1) == QLatin1Char('/'))
        return QStringLiteral("");
    const Entry *close = std::find_if(open + 1, m_entries.cend(), [name, gt](const Entry &entry) {
        return entry.at > gt && entry.name.size() == name.size() + 1 && entry.name.at(0) == QLatin1Char('/')
            && entry.name.mid(1) == name;
    });
    if (close == m_entries.cend())
        return QString();
    return SimpleXmlParser::decodeEntities(m_xml.mid(gt + 1, close->at - gt - 1));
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

namespace
{

QString logged(const QString &api, const char *signature)
{
    debugQuoted(signature, "API version", api);
    return api;
}

} // namespace

QString loggedApi(const QString &xml, const char *signature)
{
    return logged(text(xml, ZXML::Envelope::API()), signature);
}

QString loggedApi(const FieldIndex &fields, const char *signature)
{
    return logged(fields.text(ZXML::Envelope::API()), signature);
}

void readEnvelope(const FieldIndex &fields, const QString &api, ZXmlMessage &message)
{
    using namespace ZXML::Envelope;
    message.setHeader(fields.text(UUID()), fields.text(Timestamp()), api);
}

namespace
{

// Hands a finished line to the message handler as qDebug() does, without a
// stream or a format parser. The context is the one qDebug() gives in a
// build without log contexts (file, line and function unset).
void writeDebug(const QString &line)
{
#ifndef QT_NO_DEBUG_OUTPUT
    static const QMessageLogContext context(nullptr, 0, nullptr, "default");
    qt_message_output(QtDebugMsg, context, line);
#else
    Q_UNUSED(line)
#endif
}

} // namespace

void debugQuoted(const char *first, const char *second, const QString &value)
{
    // Printable ASCII but the quote and the backslash: QDebug's quoting
    // leaves these as they are.
    const bool asItStands = std::all_of(value.begin(), value.end(), [](QChar c) {
        const ushort u = c.unicode();
        return u >= 0x20 && u < 0x7f && u != '"' && u != '\\';
    });
    if (!asItStands) {
        if (second)
            qDebug() << first << second << value;
        else
            qDebug() << first << value;
        return;
    }
    QString line;
    line.reserve(int(strlen(first)) + (second ? int(strlen(second)) + 1 : 0) + value.size() + 3);
    line.append(QString::fromUtf8(first));
    if (second) {
        line.append(QLatin1Char(' '));
        line.append(QString::fromUtf8(second));
    }
    line.append(QLatin1String(" \""));
    line.append(value);
    line.append(QLatin1Char('"'));
    writeDebug(line);
}

void debugLine(const char *line)
{
    // QDebug drops one trailing blank, which it takes for its own separator.
    const size_t length = strlen(line);
    if (length > 0 && line[length - 1] == ' ')
        qDebug() << line;
    else
        writeDebug(QString::fromUtf8(line, int(length)));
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
