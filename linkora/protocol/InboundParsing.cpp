#include "InboundParsing.h"

#include "LinkoraHelpers.h"
#include "ProtocolConstants.h"
#include "SimpleXmlParser.h"
#include "ZXmlMessage.h"

#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace InboundParsing
{

QString text(const QString &xml, const QString &tag)
{
    return SimpleXmlParser::getDecodedTagValue(xml, tag, 0, QString());
}

// Values between tags are short: a library search costs more in its set-up
// than it saves. Eight characters are compared at a time where the value is
// that long (UUIDs, times, channels), the rest one by one.
int nextOpen(const QChar *data, int from, int size)
{
    int i = from;
#ifdef __SSE2__
    const __m128i open = _mm_set1_epi16('<');
    for (; i + 8 <= size; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const int hits = _mm_movemask_epi8(_mm_cmpeq_epi16(chars, open));
        if (hits)
            return i + qCountTrailingZeroBits(quint32(hits)) / 2;
    }
#endif
    for (; i < size; ++i) {
        if (data[i].unicode() == '<')
            return i;
    }
    return -1;
}

namespace
{

// Whether the name of a tag ends before this character: '<', '>' or white
// space, looked up in a table for ASCII.
Q_ALWAYS_INLINE bool endsTagName(QChar c)
{
    static constexpr struct Table {
        bool ends[128] = {};
        constexpr Table()
        {
            for (int i = 0; i < 128; ++i)
                ends[i] = i == '<' || i == '>' || i == ' ' || (i >= '\t' && i <= '\r');
        }
    } table;
    const ushort u = c.unicode();
    return u < 128 ? table.ends[u] : c.isSpace();
}

// Whether a value holds a reference or a replacement character, the only
// characters decoding changes; eight at a time while the value lasts.
bool needsDecoding(QStringView value)
{
    const ushort *chars = reinterpret_cast<const ushort *>(value.data());
    const qsizetype size = value.size();
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i amp = _mm_set1_epi16('&');
    const __m128i replacement = _mm_set1_epi16(short(0xFFFD));
    for (; i + 8 <= size; i += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i));
        const __m128i hits = _mm_or_si128(_mm_cmpeq_epi16(eight, amp), _mm_cmpeq_epi16(eight, replacement));
        if (_mm_movemask_epi8(hits))
            return true;
    }
#endif
    for (; i < size; ++i) {
        if (chars[i] == '&' || chars[i] == 0xFFFD)
            return true;
    }
    return false;
}

// The end of the tag name that starts at `from`: the first character at or
// after it that ends a name, or `size`. Eight characters are tested at a
// time for '<', '>', ' ', '\t' to '\r', or any non-ASCII one (which the
// one-by-one test then decides).
int tagNameEnd(const QChar *data, int from, int size)
{
    int i = from;
#ifdef __SSE2__
    const __m128i lt = _mm_set1_epi16('<');
    const __m128i gt = _mm_set1_epi16('>');
    const __m128i space = _mm_set1_epi16(' ');
    const __m128i tab = _mm_set1_epi16('\t');
    const __m128i controls = _mm_set1_epi16('\r' - '\t');
    const __m128i ascii = _mm_set1_epi16(short(0xff80));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= size; i += 8) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        // c - '\t' at most '\r' - '\t', unsigned: a tab up to a carriage return.
        const __m128i control = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(c, tab), controls), zero);
        const __m128i nonAscii = _mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(c, ascii), zero), _mm_set1_epi16(-1));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(c, lt), _mm_cmpeq_epi16(c, gt)),
                                          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(c, space), control), nonAscii));
        const int mask = _mm_movemask_epi8(hits);
        if (mask) {
            i += qCountTrailingZeroBits(quint32(mask)) / 2;
            break;
        }
    }
#endif
    while (i < size && !endsTagName(data[i]))
        ++i;
    return i;
}

bool sameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && (a.isEmpty() || a.front() == b.front())
        && memcmp(a.data(), b.data(), size_t(a.size()) * sizeof(QChar)) == 0;
}

} // namespace

quint64 FieldIndex::keyOf(QStringView name)
{
    return quint64(name.size()) | (quint64(name.front().unicode()) << 32) | (quint64(name.back().unicode()) << 48);
}

// A tag is '<', a name holding none of '<', '>' and white space, then '>' or
// white space. Closing tags count only in the exact form "</name>", the one
// that ends a value.
FieldIndex::FieldIndex(const QString &xml)
    : m_xml(xml)
{
    const QChar *data = xml.constData();
    const int size = xml.size();
    m_slotFirst.fill(-1);
    std::array<int, 64> slotLast; // read only where m_slotFirst is set
    for (int at = nextOpen(data, 0, size); at >= 0;) {
        const int end = tagNameEnd(data, at + 1, size);
        if (end >= size)
            break;
        const bool closing = data[at + 1] == QLatin1Char('/');
        if (end > at + 1 && data[end] != QLatin1Char('<')) {
            if (!closing) {
                const QStringView name(data + at + 1, end - at - 1);
                const quint64 key = keyOf(name);
                const int slot = slotOf(key);
                const int index = int(m_opens.size());
                m_opens.append(Entry{name, at, int(m_closes.size()), key});
                m_nextInSlot.append(-1);
                if (m_slotFirst[slot] < 0)
                    m_slotFirst[slot] = index;
                else
                    m_nextInSlot[slotLast[slot]] = index;
                slotLast[slot] = index;
            } else if (data[end] == QLatin1Char('>') && end > at + 2) {
                const QStringView name(data + at + 2, end - at - 2);
                m_closes.append(Entry{name, at, 0, keyOf(name)});
            }
        }
        at = data[end] == QLatin1Char('<') ? end : nextOpen(data, end + 1, size);
    }
}

const FieldIndex::Entry *FieldIndex::find(const Entry *from, const Entry *end, QStringView name, quint64 key) const
{
    for (; from != end; ++from) {
        if (from->key == key && sameText(from->name, name))
            return from;
    }
    return end;
}

const FieldIndex::Entry *FieldIndex::findOpen(QStringView name, quint64 key) const
{
    for (int i = m_slotFirst[slotOf(key)]; i >= 0; i = m_nextInSlot[i]) {
        const Entry &entry = m_opens[i];
        if (entry.key == key && sameText(entry.name, name))
            return &entry;
    }
    return nullptr;
}

// As SimpleXmlParser::getDecodedTagValue: the first start tag of the name,
// "" when it closes itself, else the decoded text up to the first "</name>"
// after it; null when there is none of these.
QString FieldIndex::text(const QString &tag) const
{
    QString decoded;
    const QStringView value = textView(tag, decoded);
    if (value.data() == decoded.constData())
        return decoded;
    return value.isNull() ? QString() : value.toString();
}

QStringView FieldIndex::textView(const QString &tag, QString &decoded) const
{
    const QStringView name(tag);
    // A name holding '<', '>' or white space is searched for as it is.
    const bool plainName =
        !name.isEmpty() && !name.startsWith(QLatin1Char('/')) && std::none_of(name.begin(), name.end(), endsTagName);
    if (!plainName) {
        decoded = InboundParsing::text(m_xml, tag);
        return decoded;
    }
    const quint64 key = keyOf(name);
    const Entry *open = findOpen(name, key);
    if (!open)
        return QStringView();
    const int nameEnd = open->at + 1 + int(name.size());
    const int gt = m_xml.at(nameEnd) == QLatin1Char('>') ? nameEnd : m_xml.indexOf(QLatin1Char('>'), nameEnd);
    if (gt < 0)
        return QStringView();
    if (m_xml.at(gt - 1) == QLatin1Char('/')) {
        decoded = QStringLiteral("");
        return decoded;
    }
    // The first closing tag after the start tag's end: those recorded before
    // the start tag are all earlier; one inside its attributes is passed.
    const Entry *after = std::find_if(m_closes.cbegin() + open->closesFrom, m_closes.cend(), [gt](const Entry &entry) {
        return entry.at > gt;
    });
    const Entry *close = find(after, m_closes.cend(), name, key);
    if (close == m_closes.cend())
        return QStringView();
    // Not null, even when empty: found.
    const QStringView value(m_xml.constData() + gt + 1, close->at - gt - 1);
    // Only a reference or a replacement character changes a value: the
    // usual one is taken as it is.
    if (!needsDecoding(value))
        return value;
    decoded = SimpleXmlParser::decodeEntities(value.toString());
    return decoded;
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
    // Every message of a connection names the same version: the last one
    // read is shared instead of copied out of each message again.
    thread_local QString last;
    QString decoded;
    const QStringView api = fields.textView(ZXML::Envelope::API(), decoded);
    if (api.isEmpty())
        return logged(fields.text(ZXML::Envelope::API()), signature);
    if (api != QStringView(last))
        last = api.toString();
    return logged(last, signature);
}

void readEnvelope(const FieldIndex &fields, const QString &api, ZXmlMessage &message)
{
    using namespace ZXML::Envelope;
    // The time stamp is only read: taken from the text where it needs no decoding.
    QString decodedStamp;
    message.setHeader(fields.text(UUID()), fields.textView(Timestamp(), decodedStamp), api);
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

// The texts are the library's own literals, nearly always ASCII, which
// goes in as Latin-1 without a decoder.
void appendUtf8Text(QString &out, const char *text, int length)
{
    const bool ascii = std::all_of(text, text + length, [](char c) {
        return uchar(c) < 0x80;
    });
    if (ascii)
        out.append(QLatin1String(text, length));
    else
        out.append(QString::fromUtf8(text, length));
}

} // namespace

// The debug lines every inbound message and call event writes (its API
// version, its acceptance, the caller's number) go out only while the
// category "zcti.linkora.inbound" has debug output enabled (off by default;
// QT_LOGGING_RULES="zcti.linkora.inbound.debug=true"), so that they cost
// nothing otherwise. Enabled, they are written as they always were.
Q_LOGGING_CATEGORY(inboundCategory, "zcti.linkora.inbound", QtInfoMsg)

bool debugLinesEnabled()
{
    return inboundCategory().isDebugEnabled();
}

void debugQuoted(const char *first, const char *second, const QString &value)
{
    if (!debugLinesEnabled())
        return;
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
    const int firstLength = int(strlen(first));
    const int secondLength = second ? int(strlen(second)) : 0;
    QString line;
    line.reserve(firstLength + (second ? secondLength + 1 : 0) + value.size() + 3);
    appendUtf8Text(line, first, firstLength);
    if (second) {
        line.append(QLatin1Char(' '));
        appendUtf8Text(line, second, secondLength);
    }
    line.append(QLatin1String(" \""));
    line.append(value);
    line.append(QLatin1Char('"'));
    writeDebug(line);
}

void debugLine(const char *line)
{
    if (!inboundCategory().isDebugEnabled())
        return;
    // QDebug drops one trailing blank, which it takes for its own separator.
    const size_t length = strlen(line);
    if (length > 0 && line[length - 1] == ' ') {
        qDebug() << line;
        return;
    }
    QString text;
    appendUtf8Text(text, line, int(length));
    writeDebug(text);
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
