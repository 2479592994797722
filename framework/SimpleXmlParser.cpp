#include "SimpleXmlParser.h"
#include "SimpleXmlParserTexts.h"

#include <QtCore/QDebug>
#include <QtCore/QMutexLocker>
#include <QtCore/QVarLengthArray>

#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

using namespace SimpleXmlParserTexts;

namespace
{

QString stripAngleBrackets(const QString &tag)
{
    if (!tag.contains(QLatin1Char('<')) && !tag.contains(QLatin1Char('>')))
        return tag;
    QString name = tag;
    name.remove(QLatin1Char('<'));
    name.remove(QLatin1Char('>'));
    return name;
}

// Attribute names: word characters, optionally continued by "-word" groups.
inline bool isWordChar(QChar c)
{
    return c.isLetter() || c.isDigit() || c == QLatin1Char('_');
}

inline int hexDigitValue(ushort c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

constexpr uint NoCodePoint = 0xFFFFFFFFu;

// The first `c` in text[from..], or -1. The framer's hot loop: memchr on the
// character's low byte runs several times faster than the 16-bit search, and
// each byte hit is checked as a whole character. Text dense in false hits
// goes on with the 16-bit search, so no input makes it slower than that.
int findChar(QStringView text, int from, QChar c)
{
    const int size = int(text.size());
    if (from < 0)
        from = 0;
    if (from >= size)
        return -1;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    const ushort u = c.unicode();
    const char *const base = reinterpret_cast<const char *>(text.data());
    const char *p = base + 2 * from;
    const char *const end = base + 2 * size;
    for (int misses = 0; misses < 8; ++misses) {
        const char *hit = static_cast<const char *>(memchr(p, u & 0xff, size_t(end - p)));
        if (!hit)
            return -1;
        const ptrdiff_t offset = hit - base;
        if ((offset & 1) == 0 && text[int(offset / 2)].unicode() == u)
            return int(offset / 2);
        p = hit + 1;
        from = int((offset + 1) / 2);
    }
#endif
    return int(text.indexOf(c, from));
}

// Copies n characters to dst and returns the position of the first `c`
// among them, or -1. A long message's reads come from memory: searching
// each one and then copying it waits on memory for the search alone, where
// one pass lets the stores run while the next characters load.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) int copyFindingCharAvx2(QChar *dst, const QChar *src, int n, QChar c)
{
    const __m256i key = _mm256_set1_epi16(short(c.unicode()));
    int i = 0;
    for (; i + 64 <= n; i += 64) {
        const __m256i *in = reinterpret_cast<const __m256i *>(src + i);
        __m256i *out = reinterpret_cast<__m256i *>(dst + i);
        const __m256i a = _mm256_loadu_si256(in);
        const __m256i b = _mm256_loadu_si256(in + 1);
        const __m256i d = _mm256_loadu_si256(in + 2);
        const __m256i e = _mm256_loadu_si256(in + 3);
        _mm256_storeu_si256(out, a);
        _mm256_storeu_si256(out + 1, b);
        _mm256_storeu_si256(out + 2, d);
        _mm256_storeu_si256(out + 3, e);
        const __m256i hits = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi16(a, key), _mm256_cmpeq_epi16(b, key)),
                                             _mm256_or_si256(_mm256_cmpeq_epi16(d, key), _mm256_cmpeq_epi16(e, key)));
        if (!_mm256_testz_si256(hits, hits)) {
            std::memcpy(dst + i + 64, src + i + 64, size_t(n - i - 64) * sizeof(QChar));
            return findChar(QStringView(src, n), i, c);
        }
    }
    std::memcpy(dst + i, src + i, size_t(n - i) * sizeof(QChar));
    return findChar(QStringView(src, n), i, c);
}
#endif

int copyFindingChar(QChar *dst, const QChar *src, int n, QChar c)
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        return copyFindingCharAvx2(dst, src, n, c);
#endif
    const int found = findChar(QStringView(src, n), 0, c);
    std::memcpy(dst, src, size_t(n) * sizeof(QChar));
    return found;
}

// A long message's room is often fresh memory (the last one's went back to
// the system), and faulting it in 4 KiB pages costs more than writing it:
// its 2 MiB-aligned part asks for huge pages before anything is written.
void adviseHugePages(const QString &room)
{
#if defined(MADV_HUGEPAGE)
    constexpr quintptr huge = 2 * 1024 * 1024;
    const quintptr begin = (quintptr(room.constData()) + huge - 1) & ~(huge - 1);
    const quintptr end = quintptr(room.constData() + room.capacity()) & ~(huge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), size_t(end - begin), MADV_HUGEPAGE);
#else
    Q_UNUSED(room)
#endif
}

// Reads "&#digits;" or "&#xhex;" at p. Returns its length (0 when it is not one)
// and its value in `value` (NoCodePoint when out of range).
int parseNumericReference(const QChar *p, int avail, uint &value)
{
    if (avail < 4 || p[0] != QLatin1Char('&') || p[1] != QLatin1Char('#'))
        return 0;
    const bool hex = p[2] == QLatin1Char('x');
    const int base = hex ? 16 : 10;
    int i = hex ? 3 : 2;
    const int firstDigit = i;
    uint v = 0;
    bool overflow = false;
    for (; i < avail; ++i) {
        const ushort c = p[i].unicode();
        const int d = hex ? hexDigitValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (d < 0)
            break;
        if (!overflow) {
            v = v * base + uint(d);
            if (v > 0x10FFFF)
                overflow = true;
        }
    }
    if (i == firstDigit || i >= avail || p[i] != QLatin1Char(';'))
        return 0;
    value = overflow ? NoCodePoint : v;
    return i + 1;
}

// Reads the reference at p (p[0] is '&'). Returns its length, 0 when the text
// is no reference we decode (it then stays as it is); the characters it
// stands for go to out[0..count).
int parseReference(const QChar *p, int avail, QChar out[2], int &count)
{
    struct Named {
        const char *text;
        int length;
        char ch;
    };
    static const Named named[] = {
        {refLt, sizeof(refLt) - 1, '<'},
        {refGt, sizeof(refGt) - 1, '>'},
        {refAmp, sizeof(refAmp) - 1, '&'},
        {refQuot, sizeof(refQuot) - 1, '"'},
        {refApos, sizeof(refApos) - 1, '\''},
    };
    if (avail >= 4 && p[1] != QLatin1Char('#')) {
        for (const Named &n : named) {
            if (avail >= n.length && QStringView(p, n.length) == QLatin1String(n.text, n.length)) {
                out[0] = QLatin1Char(n.ch);
                count = 1;
                return n.length;
            }
        }
        return 0;
    }

    uint cp = 0;
    const int len = parseNumericReference(p, avail, cp);
    if (len == 0 || cp == NoCodePoint || cp == 0)
        return 0;
    if (QChar::isLowSurrogate(cp))
        return 0;
    if (QChar::isHighSurrogate(cp)) {
        // A pair of surrogate references (what encodeEntities writes for a
        // character beyond U+FFFF) stands for that one character.
        uint low = 0;
        const int lowLen = parseNumericReference(p + len, avail - len, low);
        if (lowLen == 0 || low == NoCodePoint || !QChar::isLowSurrogate(low))
            return 0;
        out[0] = QChar(ushort(cp));
        out[1] = QChar(ushort(low));
        count = 2;
        return len + lowLen;
    }
    if (QChar::requiresSurrogates(cp)) {
        out[0] = QChar(QChar::highSurrogate(cp));
        out[1] = QChar(QChar::lowSurrogate(cp));
        count = 2;
    } else {
        out[0] = QChar(ushort(cp));
        count = 1;
    }
    return len;
}

} // namespace

// Finds start and closing tags of one element name in one text. Lookups from
// increasing positions reuse earlier answers, so a pass over every element of
// a name stays linear in the text.
class SimpleXmlParser::TagScanner
{
    Q_DISABLE_COPY(TagScanner) // the tag views point into the scanner

public:
    TagScanner(const QString &xml, const QString &tag)
        : xml(xml)
    {
        // Built in place: every field of every inbound message is looked up here.
        const QString name = stripAngleBrackets(tag);
        closeBuffer.reserve(name.size() + 3);
        closeBuffer.append(QLatin1Char('<'));
        closeBuffer.append(QLatin1Char('/'));
        closeBuffer.append(name.constData(), name.size());
        closeBuffer.append(QLatin1Char('>'));
        closeText = QStringView(closeBuffer.constData(), closeBuffer.size());
        openBuffer.reserve(name.size() + 1);
        openBuffer.append(QLatin1Char('<'));
        openBuffer.append(name.constData(), name.size());
        openText = QStringView(openBuffer.constData(), openBuffer.size());
    }

    // The first start tag at or after `from`: "<name" then '>' or white space.
    // start is -1 when there is none, end -1 when the tag has no '>'. Returns
    // true for a self-closed element, end then being the position of its '/'.
    bool findStartTag(int from, int &start, int &end)
    {
        start = -1;
        end = -1;
        const QStringView text(xml);
        const int openLength = openText.size();
        for (int p = qMax(from, 0);;) {
            const int found = indexOfTag(text, p, openText);
            if (found < 0)
                return false;
            const int after = found + openLength;
            if (after < text.size() && (text[after] == QLatin1Char('>') || text[after].isSpace())) {
                start = found;
                break;
            }
            p = found + 1;
        }
        const int gt = cachedFind(gtCache, start + openLength, [this](int pos) {
            return int(QStringView(xml).indexOf(QLatin1Char('>'), pos));
        });
        if (gt < 0)
            return false;
        if (xml[gt - 1] == QLatin1Char('/')) {
            end = gt - 1;
            return true;
        }
        end = gt;
        return false;
    }

    // The first closing tag at or after `from`, or -1.
    int findClosingTag(int from)
    {
        return cachedFind(closeCache, from, [this](int pos) {
            return indexOfTag(xml, pos, closeText);
        });
    }

    // Raw value of the element whose start tag was found; `found` false when
    // it is not closed.
    QString valueAt(int end, bool selfClosed, bool &found)
    {
        found = true;
        if (selfClosed)
            return QStringLiteral("");
        const int close = findClosingTag(end + 1);
        if (close < 0) {
            found = false;
            return QString();
        }
        return xml.mid(end + 1, close - end - 1);
    }

    int nameEnd(int start) const
    {
        return start + openText.size();
    }

    const QString &xml;
    QStringView openText;
    QStringView closeText;

private:
    struct Cache {
        int from = -1;
        int at = -1;
    };

    // First-occurrence searches from non-decreasing positions: an answer found
    // from `from` still holds for any later start that does not pass it.
    template<typename Search>
    static int cachedFind(Cache &cache, int from, Search search)
    {
        if (cache.from >= 0 && cache.from <= from && (cache.at < 0 || cache.at >= from))
            return cache.at;
        cache.from = from;
        cache.at = search(from);
        return cache.at;
    }

    Cache gtCache;
    Cache closeCache;
    QVarLengthArray<QChar, 64> openBuffer;
    QVarLengthArray<QChar, 64> closeBuffer;
};

SimpleXmlParser::SimpleXmlParser(QObject *parent)
    : QObject(parent)
{
    static const int registered =
        qRegisterMetaType<SimpleXmlParser::ParseErrorEnumType>("SimpleXmlParser::ParseErrorEnumType");
    Q_UNUSED(registered)
    openTag = QLatin1String(emptyOpenTag);
    closeTag = QLatin1String(emptyCloseTag);
}

SimpleXmlParser::~SimpleXmlParser() = default;

// ---------------------------------------------------------------- framer

// The limit is tested before the new text is added: whatever one call
// completes is framed in full, even when that call took the buffer over the
// limit. A message still open past the limit is dropped, and so is the text
// after it up to the next opening root tag, where framing starts clean.
void SimpleXmlParser::addData(const QString &data)
{
    if (maxBufferSize > 0 && unframedSize() > maxBufferSize)
        dropUnframed();
    if (!skipping) {
        frameChunk(data);
        return;
    }
    const QString rest = skipToStart(data);
    if (!skipping)
        frameChunk(rest);
}

// While a message is open, the chunk goes into the buffer only up to the
// end of the next root tag: the message that tag completes then takes the
// buffer's storage, and the rest of the chunk is framed where it lies. Each
// character is copied once, into the message that holds it.
void SimpleXmlParser::frameChunk(const QString &data)
{
    static constexpr int keptRoom = 64 * 1024;
    if (!pendingChunk.isNull()) {
        // Called from a slot: the rest of the chunk being framed comes first.
        buffer.append(pendingChunk.constData() + pendingFrom, pendingChunk.size() - pendingFrom);
        pendingChunk = QString();
    }
    if (unframedSize() == 0 && !data.isEmpty()) {
        framePiece(data, 0);
        return;
    }
    syncRootTag();
    pendingChunk = data;
    for (int pos = 0;;) {
        // When the scan had reached the end of the buffer, it goes on at the
        // tag found (no tag ends in the text added before it), or where one
        // could still begin.
        const bool scanned = scanFrom >= logicalSize() - openTag.size() + 2;
        const bool longRead = pos == 0 && scanned && !data.isEmpty() && unframedSize() >= LongMessage;
        int end;
        if (longRead && pieces.empty() && buffer.isDetached() && buffer.capacity() >= buffer.size() + data.size()) {
            // Copied into the room as it is searched; the copy counts only
            // when no tag ends in it.
            const int key =
                copyFindingChar(buffer.data() + buffer.size(), data.constData(), data.size(), openTag.at(1));
            end = nextTagEnd(data, 0, key < 0 ? int(data.size()) : key);
            if (end < 0) {
                buffer.resize(buffer.size() + data.size());
                scanFrom = qMax(scanFrom, logicalSize() - openTag.size() + 2);
                pendingChunk = QString();
                return;
            }
        } else {
            end = nextTagEnd(data, pos, pos);
        }
        const int to = end < 0 ? int(data.size()) : end;
        if (longRead && end < 0) {
            if (pieces.empty() && roomFor(int(data.size())))
                buffer.append(data);
            else
                keepPiece(data);
            scanFrom = qMax(scanFrom, logicalSize() - openTag.size() + 2);
            pendingChunk = QString();
            return;
        }
        if (!pieces.empty())
            joinPieces(to - pos);
        buffer.append(data.constData() + pos, to - pos);
        pos = pendingFrom = to;
        if (scanned)
            scanFrom = qMax(scanFrom, int(buffer.size()) - openTag.size() + (end < 0 ? 2 : 1));
        if (end < 0)
            pendingChunk = QString();
        frameBuffer();
        // A slot that added data or emptied the buffer took the rest.
        if (pendingChunk.isNull())
            break;
        if (bufferStart >= buffer.size()) {
            pendingChunk = QString();
            framePiece(data, pos);
            return;
        }
    }
    if (!pieces.empty())
        return; // a slot stored the start of a long message
    buffer.remove(0, bufferStart);
    rebase(bufferStart);
    // The room a long message took is given back once it is framed; a long
    // message still open keeps the room it was given.
    if (unframedSize() < LongMessage && buffer.capacity() > 4 * qMax(buffer.size(), int(keptRoom)))
        buffer.squeeze();
}

// Nothing is unframed: data[from..] is framed where it lies (shared, not
// copied), and only its unframed rest is copied into the buffer.
void SimpleXmlParser::framePiece(const QString &data, int from)
{
    QString storage;
    storage.swap(buffer);
    buffer = data;
    bufferStart = from;
    restartScan(from);
    frameBuffer();
    const int rest = buffer.size() - bufferStart;
    if (rest > 0) {
        // Room for the chunk that will end this message, in one allocation:
        // the old storage is kept only when it is ours and has that room.
        const int room = rest + int(data.size());
        if (storage.isDetached() && storage.capacity() >= room) {
            storage.resize(0);
        } else {
            storage = QString();
            storage.reserve(room);
        }
        storage.append(buffer.constData() + bufferStart, rest);
    } else {
        storage = QString();
    }
    buffer.swap(storage);
    rebase(bufferStart);
}

// The end in data of the first root tag that ends past data[from], or -1.
// The text before data[from] is the end of the buffer, so a tag may begin
// there. data[from..keyFrom) holds no first character of the root name.
int SimpleXmlParser::nextTagEnd(const QString &data, int from, int keyFrom) const
{
    const int openLength = openTag.size();
    const QChar key = openTag.at(1);
    const int size = data.size();
    const int tail = logicalSize() - from; // data[i] for i < from is the unframed text's [tail + i]
    const auto at = [&](int i) {
        if (i >= from)
            return data.at(i);
        return tail + i >= bufferStart ? unframedAt(tail + i) : QChar();
    };
    const auto tagEnd = [&](int hit) {
        const int end = hit - 1 + openLength;
        if (end <= from || end > size)
            return -1;
        for (int j = 1; j < openLength; ++j) {
            if (at(hit - 1 + j) != openTag.at(j))
                return -1;
        }
        const QChar before = at(hit - 1);
        if (before == QLatin1Char('<') || (before == QLatin1Char('/') && at(hit - 2) == QLatin1Char('<')))
            return end;
        return -1;
    };
    for (int hit = qMax(from - openLength + 2, from - tail + bufferStart + 1); hit < from; ++hit) {
        const int end = tagEnd(hit);
        if (end >= 0)
            return end;
    }
    const QStringView text(data);
    for (int hit = keyFrom;; ++hit) {
        hit = findChar(text, hit, key);
        if (hit < 0 || hit - 1 + openLength > size)
            return -1;
        const int end = tagEnd(hit);
        if (end >= 0)
            return end;
    }
}

void SimpleXmlParser::dropUnframed()
{
    lastDroppedHead = buffer.mid(bufferStart, DroppedHeadSize);
    for (auto piece = pieces.cbegin(); lastDroppedHead.size() < DroppedHeadSize && piece != pieces.cend(); ++piece)
        lastDroppedHead += piece->left(DroppedHeadSize - lastDroppedHead.size());
    // Fresh storage: the dropped text's room is given back as well.
    clearPieces();
    buffer = QString();
    bufferStart = 0;
    restartScan(0);
    skipping = true;
    emit parseErrorFound(MaxBufferSizeExceeded);
}

// The text from the next opening root tag on, which ends the skipping; with
// none, an empty text, and the buffer keeps only the end that may begin one.
QString SimpleXmlParser::skipToStart(const QString &data)
{
    syncRootTag();
    const QString text = buffer + data;
    const int pos = indexOfTag(text, 0, openTag);
    buffer = QString();
    bufferStart = 0;
    restartScan(0);
    if (pos < 0) {
        buffer = text.right(openTag.size() - 1);
        return QString();
    }
    skipping = false;
    return text.mid(pos);
}

// Cuts every complete message out of the unframed text. One scan finds both
// tags: it looks for the first character of the root name, which is where
// the opening and the closing tag both differ from other text, and reads the
// one or two characters before it. Only members are read after a signal, so
// a slot may drain the queue, empty the buffer or even add data while this
// runs.
void SimpleXmlParser::frameBuffer()
{
    while (bufferStart < buffer.size()) {
        syncRootTag();
        if (closePos >= 0) {
            if (openPos < lastOpen) {
                // Root elements do not nest: each later opening tag before the
                // closing one cut the message before it short.
                const int next = indexOfTag(buffer, openPos + 1, openTag);
                openPos = next;
                discardBefore(next);
                continue;
            }
            const int end = closePos + closeTag.size();
            const QString msg = takeMessage(openPos, end);
            deliver(msg);
            continue;
        }
        if (!scanTag())
            return;
    }
}

// Moves the scan to the next root tag and records it. False when the text
// holds no further whole tag.
bool SimpleXmlParser::scanTag()
{
    const QChar *text = buffer.constData();
    const int size = buffer.size();
    const int openLength = openTag.size();
    const QChar key = openTag.at(1);
    const QChar *rest = openTag.constData() + 1; // the key onwards, ">" included
    const size_t restBytes = size_t(openLength - 1) * sizeof(QChar);
    for (int hit = scanFrom;; ++hit) {
        hit = findChar(QStringView(text, size), hit, key);
        if (hit < 0) {
            scanFrom = size;
            return false;
        }
        if (hit - 1 + openLength > size) {
            // The tag may go on in the next chunk.
            scanFrom = hit;
            return false;
        }
        if (hit - 1 < bufferStart || memcmp(text + hit, rest, restBytes) != 0)
            continue;
        if (text[hit - 1] == QLatin1Char('<')) {
            scanFrom = hit - 1 + openLength;
            foundOpen(hit - 1);
            return true;
        }
        if (hit - 2 >= bufferStart && text[hit - 1] == QLatin1Char('/') && text[hit - 2] == QLatin1Char('<')) {
            scanFrom = hit - 1 + openLength;
            if (openPos < 0)
                strayClose = true; // dropped when an opening tag arrives
            else
                closePos = hit - 2;
            return true;
        }
    }
}

void SimpleXmlParser::foundOpen(int pos)
{
    if (openPos >= 0) {
        lastOpen = pos;
        return;
    }
    openPos = lastOpen = pos;
    if (strayClose) {
        // A closing tag with no opening tag ahead of it.
        strayClose = false;
        discardBefore(pos);
    }
}

// The message buffer[from..end); the framed text is consumed. A long
// message that ends the buffer takes the buffer's own storage rather than a
// copy, and the room it took goes with it. A short one is copied out: the
// copy is cheaper than new storage for the rest of the chunk and the
// shrinking of the room the message would take with it.
QString SimpleXmlParser::takeMessage(int from, int end)
{
    const int length = end - from;
    if (length >= LongMessage)
        lastLongSize = length;
    if (length < LongMessage || end < buffer.size() || !buffer.isDetached()) {
        const QString msg = buffer.mid(from, length);
        consumeTo(end);
        return msg;
    }
    QString msg;
    msg.swap(buffer);
    if (from > 0)
        msg.remove(0, from);
    // A long message keeps no room: shrinking it in place costs no copy.
    if (msg.capacity() > (length < 64 * 1024 ? length + length / 2 + 64 : length + 64))
        msg.squeeze();
    bufferStart = 0;
    restartScan(0);
    return msg;
}

void SimpleXmlParser::discardBefore(int pos)
{
    lastDroppedHead = buffer.mid(bufferStart, qMin(int(DroppedHeadSize), pos - bufferStart));
    consumeTo(pos);
    emit parseErrorFound(DiscardedData);
}

// The first `tag` at or after `from`. The search runs on the first character
// of the element's name, which is rare in a message, with the vectorised
// character search, and compares the whole tag only there: the generic
// substring search is several times slower on these short tags.
int SimpleXmlParser::indexOfTag(QStringView text, int from, QStringView tag)
{
    const int length = int(tag.size());
    if (length == 0)
        return -1;
    const int anchor = qMin(tag.startsWith(QLatin1String(closingTagStart)) ? 2 : 1, length - 1);
    const QChar key = tag[anchor];
    const int last = int(text.size()) - length; // the last position a whole tag can start at
    for (int p = qMax(from, 0); p <= last;) {
        const int hit = findChar(text, p + anchor, key);
        if (hit < 0 || hit - anchor > last)
            return -1;
        const int start = hit - anchor;
        if (memcmp(text.data() + start, tag.data(), size_t(length) * sizeof(QChar)) == 0)
            return start;
        p = start + 1;
    }
    return -1;
}

void SimpleXmlParser::syncRootTag()
{
    if (matchedRootTag.isSharedWith(rootTag) || matchedRootTag == rootTag)
        return;
    matchedRootTag = rootTag;
    openTag = QLatin1Char('<') + rootTag + QLatin1Char('>');
    closeTag = QLatin1String(closingTagStart) + rootTag + QLatin1Char('>');
    restartScan(bufferStart);
}

// Forgets every tag found: the scan starts again at `from`.
void SimpleXmlParser::restartScan(int from)
{
    openPos = lastOpen = closePos = -1;
    strayClose = false;
    scanFrom = from;
}

// Drops the unframed text before `pos`; what was found there no longer
// counts. The scan itself never goes back.
void SimpleXmlParser::consumeTo(int pos)
{
    bufferStart = pos;
    if (openPos < pos)
        openPos = -1;
    if (lastOpen < pos)
        lastOpen = -1;
    if (closePos < pos)
        closePos = -1;
    scanFrom = qMax(scanFrom, pos);
}

// The text before `cut` was removed from the buffer: positions follow it.
// The buffer keeps its room for the next messages.
void SimpleXmlParser::rebase(int cut)
{
    const auto shift = [cut](int &pos) {
        pos = pos >= cut ? pos - cut : -1;
    };
    shift(openPos);
    shift(lastOpen);
    shift(closePos);
    scanFrom = qMax(0, scanFrom - cut);
    bufferStart = 0;
}

// Whether the buffer holds `extra` more characters of a long open message
// without growing. The next long message is likely the same reply again
// (the phonebook of the next login), so the buffer takes the last one's
// size at once: the allocator hands back the block that message freed, and
// each chunk is copied while the scan has just brought it into the cache,
// where joining the kept chunks at the end reads them all again from memory.
bool SimpleXmlParser::roomFor(int extra)
{
    const int needed = int(buffer.size()) + extra;
    if (buffer.isDetached() && buffer.capacity() >= needed)
        return true;
    const int room = bufferStart + lastLongSize;
    if (buffer.capacity() >= room || room < needed)
        return false;
    buffer.reserve(room);
    adviseHugePages(buffer);
    return true;
}

// A long open message keeps the chunks that add to it as they came, shared
// with the caller, and joins them once, into storage of the exact size, when
// a tag ends in a chunk: no growth by doubling, no copy per doubling, and a
// message that fits below the allocator's mapping bound reuses its memory.
void SimpleXmlParser::keepPiece(const QString &data)
{
    // A short or roomy chunk is copied into a block of our own: a shared
    // chunk must not cost more than it holds.
    const int size = int(data.size());
    if (size >= SharedPieceMin && data.capacity() <= size + size / 4 + 64) {
        pieces.push_back(data);
    } else {
        if (pieces.empty() || pieces.back().size() + size > PieceBlock || !pieces.back().isDetached()
            || pieces.back().capacity() < PieceBlock) {
            pieces.emplace_back();
            pieces.back().reserve(qMax(size, int(PieceBlock)));
        }
        pieces.back().append(data);
    }
    piecesSize += size;
}

// The unframed text becomes one string with room for `extra` more. The
// buffer is copied only for pieces at least as long as it, and grows by
// doubling otherwise: a message that stays open past many tags costs linear
// time.
void SimpleXmlParser::joinPieces(int extra)
{
    const int held = buffer.size() - bufferStart;
    const int needed = unframedSize() + extra;
    if (buffer.isDetached() && buffer.capacity() >= bufferStart + needed) {
        for (const QString &piece : pieces)
            buffer.append(piece);
        clearPieces();
        return;
    }
    QString joined;
    joined.reserve(piecesSize >= held ? needed : qMax(needed, 2 * held));
    adviseHugePages(joined);
    joined.append(buffer.constData() + bufferStart, buffer.size() - bufferStart);
    for (const QString &piece : pieces)
        joined.append(piece);
    clearPieces();
    buffer.swap(joined);
    joined = QString();
    rebase(bufferStart);
}

// The pieces of a long message are many heap blocks that the allocator
// would keep once freed: their pages go back to the system.
void SimpleXmlParser::clearPieces()
{
    const bool many = piecesSize >= TrimFrom;
    std::vector<QString>().swap(pieces);
    piecesSize = 0;
#if defined(__GLIBC__)
    if (many)
        malloc_trim(0);
#else
    Q_UNUSED(many)
#endif
}

// The character at position `pos` of the unframed text, pieces included;
// read only a few characters back from its end.
QChar SimpleXmlParser::unframedAt(int pos) const
{
    if (pos < buffer.size())
        return buffer.at(pos);
    int back = logicalSize() - pos;
    for (auto piece = pieces.crbegin(); piece != pieces.crend(); ++piece) {
        if (back <= piece->size())
            return piece->at(piece->size() - back);
        back -= piece->size();
    }
    return QChar();
}

void SimpleXmlParser::deliver(const QString &msg)
{
    const int mode = notifyMode;
    if (mode != 2) {
        QMutexLocker locker(&queueMutex);
        pendingMessages.append(msg);
    }
    switch (mode) {
    case 0:
        emit messageCompleted();
        break;
    case 1:
    case 2:
        emit parsedMessage(msg);
        break;
    case 3:
        emit messageCompleted();
        emit parsedMessage(msg);
        break;
    default:
        break;
    }
}

bool SimpleXmlParser::hasPendingMessages()
{
    QMutexLocker locker(&queueMutex);
    return !pendingMessages.isEmpty();
}

QString SimpleXmlParser::getNextMessage()
{
    QMutexLocker locker(&queueMutex);
    if (pendingMessages.isEmpty())
        return QString();
    return pendingMessages.takeFirst();
}

QString SimpleXmlParser::getCurrentBuffer() const
{
    QString text = buffer.mid(bufferStart);
    for (const QString &piece : pieces)
        text += piece;
    return text;
}

void SimpleXmlParser::emptyBuffer()
{
    buffer.clear();
    clearPieces();
    pendingChunk = QString();
    skipping = false;
    bufferStart = 0;
    restartScan(0);
}

void SimpleXmlParser::setMaxBufferSize(int size)
{
    if (size >= 0)
        maxBufferSize = size;
}

// ---------------------------------------------------------------- extractors

bool SimpleXmlParser::findStartTagDelimiters(const QString &xml, const QString &tag, int startPos, int &start, int &end)
{
    TagScanner scanner(xml, tag);
    return scanner.findStartTag(startPos, start, end);
}

QString SimpleXmlParser::getTagValue(const QString &xml, const QString &tag, int startPos, const QString &defaultValue)
{
    TagScanner scanner(xml, tag);
    int start, end;
    const bool selfClosed = scanner.findStartTag(startPos, start, end);
    if (end < 0)
        return defaultValue;
    bool found;
    const QString value = scanner.valueAt(end, selfClosed, found);
    return found ? value : defaultValue;
}

// Decodes while it looks for the closing tag: the value is read once.
QString
SimpleXmlParser::getDecodedTagValue(const QString &xml, const QString &tag, int startPos, const QString &defaultValue)
{
    TagScanner scanner(xml, tag);
    int start, end;
    const bool selfClosed = scanner.findStartTag(startPos, start, end);
    if (end < 0)
        return decodeEntities(defaultValue);
    if (selfClosed)
        return QStringLiteral("");
    QString decoded;
    bool changed = false;
    const int length = decodeRange(QStringView(xml).mid(end + 1), scanner.closeText, decoded, changed);
    if (length < 0)
        return decodeEntities(defaultValue);
    return changed ? decoded : xml.mid(end + 1, length);
}

QStringList SimpleXmlParser::getTagsValues(const QString &xml, const QString &tag)
{
    TagScanner scanner(xml, tag);
    QStringList values;
    int start, end;
    for (int pos = 0;; pos = start + 1) {
        const bool selfClosed = scanner.findStartTag(pos, start, end);
        if (start < 0)
            break;
        bool found = false;
        QString value;
        if (end >= 0)
            value = scanner.valueAt(end, selfClosed, found);
        values.append(found ? value : QString());
    }
    return values;
}

QStringList SimpleXmlParser::getDecodedTagsValues(const QString &xml, const QString &tag)
{
    QStringList values = getTagsValues(xml, tag);
    for (QString &value : values)
        value = decodeEntities(value);
    return values;
}

namespace
{

// Collects name="value" (or name='value') pairs of one quote kind, left to
// right, each scan continuing after the previous match.
void collectQuotedAttributes(const QString &text, QChar quote, QMap<QString, QString> &map)
{
    const int n = text.size();
    int p = 0;
    while (p < n) {
        if (!isWordChar(text[p])) {
            ++p;
            continue;
        }
        int e = p;
        for (;;) {
            while (e < n && isWordChar(text[e]))
                ++e;
            if (e + 1 < n && text[e] == QLatin1Char('-') && isWordChar(text[e + 1])) {
                ++e;
                continue;
            }
            break;
        }
        if (e + 1 < n && text[e] == QLatin1Char('=') && text[e + 1] == quote) {
            const int close = text.indexOf(quote, e + 2);
            if (close < 0)
                return; // no later pair of this quote can be complete
            map.insert(text.mid(p, e - p), SimpleXmlParser::unquoteString(text.mid(e + 1, close - e)));
            p = close + 1;
            continue;
        }
        // Any start inside this name ends at the same place, so it fails too.
        p = e;
    }
}

QMap<QString, QString> attributesOf(const QString &xml, int from, int to)
{
    // "name  =  value" becomes "name=value" before the scan.
    QString text;
    text.reserve(to - from);
    for (int i = from; i < to; ++i) {
        const QChar c = xml[i];
        if (c == QLatin1Char('=')) {
            while (!text.isEmpty() && text.back().isSpace())
                text.chop(1);
            text.append(c);
            while (i + 1 < to && xml[i + 1].isSpace())
                ++i;
        } else {
            text.append(c);
        }
    }
    QMap<QString, QString> map;
    collectQuotedAttributes(text, QLatin1Char('"'), map);
    collectQuotedAttributes(text, QLatin1Char('\''), map);
    return map;
}

} // namespace

QMap<QString, QString> SimpleXmlParser::getTagProperties(const QString &xml, const QString &tag, int startPos)
{
    TagScanner scanner(xml, tag);
    int start, end;
    scanner.findStartTag(startPos, start, end);
    if (end < 0)
        return {};
    return attributesOf(xml, scanner.nameEnd(start), end);
}

QList<QMap<QString, QString>> SimpleXmlParser::getTagsProperties(const QString &xml, const QString &tag)
{
    TagScanner scanner(xml, tag);
    QList<QMap<QString, QString>> list;
    int start, end;
    for (int pos = 0;; pos = start + 1) {
        scanner.findStartTag(pos, start, end);
        if (start < 0)
            break;
        list.append(end < 0 ? QMap<QString, QString>() : attributesOf(xml, scanner.nameEnd(start), end));
    }
    return list;
}

QString SimpleXmlParser::unquoteString(const QString &text)
{
    if (text.size() >= 2 && text.front() == text.back()
        && (text.front() == QLatin1Char('"') || text.front() == QLatin1Char('\'')))
        return text.mid(1, text.size() - 2);
    return text;
}

// ---------------------------------------------------------------- entities

// One left-to-right pass over `text`: references are replaced as they are met
// and what they produce is never read again. Stops at `stop` when it starts at
// a '<' (the closing tag of a value) and returns its position, or -1 when
// `stop` is given but absent; with no `stop`, decodes everything. `out` gets
// the decoded text only when something was replaced (`changed`).
int SimpleXmlParser::decodeRange(QStringView text, QStringView stop, QString &out, bool &changed)
{
    const QChar *p = text.data();
    const int n = int(text.size());
    const int stopLength = int(stop.size());
    int run = 0;
    changed = false;
    const auto flush = [&](int i) {
        if (!changed) {
            changed = true;
            // A whole text is decoded into at most its own length; a value
            // ends at an unknown place, so it grows as it goes.
            if (stop.isEmpty())
                out.reserve(n);
        }
        out.append(p + run, i - run);
    };
    for (int i = 0; i < n;) {
        const ushort c = p[i].unicode();
        if (c == '&') {
            QChar ch[2];
            int count = 0;
            const int len = parseReference(p + i, n - i, ch, count);
            if (len > 0) {
                flush(i);
                out.append(ch, count);
                i += len;
                run = i;
                continue;
            }
        } else if (c == 0xFFFD) {
            flush(i);
            out.append(QLatin1Char(' '));
            run = ++i;
            continue;
        } else if (c == '<' && stopLength > 0 && stopLength <= n - i
                   && memcmp(p + i, stop.data(), size_t(stopLength) * sizeof(QChar)) == 0) {
            if (changed)
                flush(i);
            return i;
        }
        ++i;
    }
    if (changed)
        flush(n);
    return stop.isEmpty() ? n : -1;
}

QString SimpleXmlParser::decodeEntities(const QString &text)
{
    QString out;
    bool changed = false;
    decodeRange(QStringView(text), QStringView(), out, changed);
    return changed ? out : text;
}

QString SimpleXmlParser::encodeEntities(const QString &text, bool escapeNonAscii)
{
    const QChar *p = text.constData();
    const int n = text.size();
    QString out;
    int run = 0;
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        const ushort c = p[i].unicode();
        QLatin1String replacement;
        switch (c) {
        case '&':
            replacement = QLatin1String(refAmp);
            break;
        case '>':
            replacement = QLatin1String(refGt);
            break;
        case '<':
            replacement = QLatin1String(refLt);
            break;
        case '"':
            replacement = QLatin1String(refQuot);
            break;
        case '\'':
            replacement = QLatin1String(refApos);
            break;
        default:
            if (!escapeNonAscii || c < 0x81)
                continue;
        }
        if (!changed) {
            changed = true;
            out.reserve(n + n / 8 + 16);
        }
        out.append(p + run, i - run);
        run = i + 1;
        if (replacement.size() > 0) {
            out.append(replacement);
        } else {
            static const char digits[] = "0123456789abcdef";
            char ref[8];
            int len = 0;
            for (int shift = 12; shift >= 0; shift -= 4) {
                const int d = (c >> shift) & 0xF;
                if (d != 0 || len > 0 || shift == 0)
                    ref[len++] = digits[d];
            }
            out.append(QLatin1String(refHexStart));
            out.append(QLatin1String(ref, len));
            out.append(QLatin1Char(';'));
        }
    }
    if (!changed)
        return text;
    out.append(p + run, n - run);
    return out;
}

// ---------------------------------------------------------------- self-checks

namespace
{

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString describe(const QMap<QString, QString> &map)
{
    QStringList parts;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        parts << it.key() + QLatin1Char('=') + quoted(it.value());
    return QLatin1Char('{') + parts.join(QLatin1String(checkPropertySeparator)) + QLatin1Char('}');
}

} // namespace

void SimpleXmlParser::test_getTag()
{
    struct Sample {
        const char *xml;
        const char *tag;
    };
    static const Sample samples[] = {
        {"<a>x</a>", "a"},
        {"<a>x</a>", "<a>"},
        {"<ab>x</ab>", "a"},
        {"<a   />", "a"},
        {"<a/>", "a"},
        {"<a  >x</a>", "a"},
        {"<a p='v' >x</a>", "a"},
    };
    const QString def = QStringLiteral("default");
    for (const Sample &s : samples) {
        const QString xml = QString::fromUtf8(s.xml);
        qDebug().noquote() << checkGetTagValue << xml << s.tag << checkResult
                           << quoted(getTagValue(xml, QString::fromUtf8(s.tag), 0, def));
    }
    const QString list = QStringLiteral("<l><a>1</a>\n  <a>2</a></l>");
    qDebug().noquote() << checkGetTagsValues << list << checkTagResult
                       << getTagsValues(list, QStringLiteral("a")).join(QLatin1String(checkValueSeparator));
    const QString encoded = QString::fromUtf8("<a>x &lt; y &amp; '3 &gt; 1' &#233;&#xe9;</a>");
    qDebug().noquote() << checkGetDecodedTagValue << encoded << checkTagResult
                       << quoted(getDecodedTagValue(encoded, QStringLiteral("a")));
    const QString plain = QStringLiteral("a<b & 'c'");
    qDebug().noquote() << checkEncodeEntities << plain << checkResult << encodeEntities(plain) << checkEscaped
                       << encodeEntities(QString::fromUtf8("é"), true);
}

void SimpleXmlParser::test_getProperty()
{
    static const char *const samples[] = {
        "<a p1  =  'v  w' >",
        "<a p1=\"v 'w' \" p2='u'>x</a>",
        "<b p1=\"v\">",
        "<a p1=\"&amp;\"/>",
    };
    for (const char *s : samples) {
        const QString xml = QString::fromUtf8(s);
        qDebug().noquote() << checkGetTagProperties << xml << checkTagResult
                           << describe(getTagProperties(xml, QStringLiteral("a")));
    }
    const QString two = QStringLiteral("<a p1=\"1\" p2=\"2\"/><a p1=\"3\" p3=\"4\"/>");
    QStringList maps;
    for (const auto &map : getTagsProperties(two, QStringLiteral("a")))
        maps << describe(map);
    qDebug().noquote() << checkGetTagsProperties << two << checkTagResult
                       << maps.join(QLatin1String(checkMapSeparator));
}

void SimpleXmlParser::test_addData()
{
    SimpleXmlParser parser;
    parser.rootTag = QStringLiteral("ZCTI");
    QObject::connect(&parser, &SimpleXmlParser::messageCompleted, [&parser]() {
        qDebug().noquote() << checkMessage << parser.getNextMessage();
    });
    QObject::connect(&parser, &SimpleXmlParser::parseErrorFound, [](ParseErrorEnumType error) {
        qDebug().noquote() << checkParseError << int(error);
    });
    static const char *const chunks[] = {
        "<ZCTI><A>1</A>",
        "</ZCTI>", // split over two calls
        "<ZCTI>2</ZCTI><ZCTI>3</ZCTI>", // two in one call
        "\n<ZCTI>4</ZCTI>", // text before the root
        "</ZCTI><ZCTI>5</ZCTI>", // stray closing tag
        "<ZCTI a=\"1\">6</ZCTI>",
        "<ZCTI>7</ZCTI>", // root with attributes
    };
    for (const char *chunk : chunks) {
        qDebug().noquote() << checkAddData << quoted(QString::fromUtf8(chunk));
        parser.addData(QString::fromUtf8(chunk));
    }
    parser.setMaxBufferSize(10);
    parser.addData(QStringLiteral("<ZCTI>123456")); // 12 buffered over a limit of 10
    parser.addData(QStringLiteral("7")); // the open message is dropped
    qDebug().noquote() << checkBuffer << quoted(parser.getCurrentBuffer());
}
