#include "MessageRedactor.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QVector>

namespace
{

struct Range {
    int from;
    int to;
};

// Where an unfinished tag begins at the end of text, or -1.
int unfinishedTagStart(const QString &text, int notBefore)
{
    const QLatin1String escapedOpen("&lt;");
    // Only an escaped tag after the last "<" can be later than it: the rest
    // of a read, nearly always just its closing tag, is searched for one.
    const int lastOpen = text.lastIndexOf(QLatin1Char('<'));
    const int escapedFrom = lastOpen + 1;
    const int lastEscaped = int(QStringView(text).mid(escapedFrom).lastIndexOf(escapedOpen));
    int at = qMax(lastOpen, lastEscaped < 0 ? -1 : escapedFrom + lastEscaped);
    const QStringRef rest = text.midRef(qMax(at, 0));
    if (at < notBefore || rest.contains(QLatin1Char('>')) || rest.contains(QLatin1String("&gt;"))) {
        // No tag open at the end; the text may still end in the first
        // characters of an escaped one.
        at = -1;
        for (int n = escapedOpen.size() - 1; n > 0 && at < 0; --n) {
            if (text.endsWith(escapedOpen.left(n)))
                at = text.size() - n;
        }
    }
    if (at < notBefore)
        return -1;
    return text.size() - at <= MessageRedactor::maxCarriedChars ? at : -1;
}

// Whether `word` occurs in `text`, found through its character at `anchor`,
// one that is rare in messages: the vectorised character search then does
// nearly all the work, which is several times cheaper than a substring search
// on a whole read.
bool containsWord(QStringView text, QLatin1String word, int anchor)
{
    const QChar key = QLatin1Char(word[anchor]);
    const qsizetype length = word.size();
    for (qsizetype p = anchor; p < text.size();) {
        const qsizetype hit = text.indexOf(key, p);
        if (hit < 0 || hit - anchor + length > text.size())
            return false;
        if (text.mid(hit - anchor, length) == word)
            return true;
        p = hit + 1;
    }
    return false;
}

// Every secret element's name holds "PWD", "Token" or "SmsText"; a text without
// them has nothing to mask (the scan's expression costs far more than this test).
bool mayHoldSecret(const QString &text)
{
    return containsWord(text, QLatin1String("PWD"), 1) || containsWord(text, QLatin1String("Token"), 2)
        || containsWord(text, QLatin1String("SmsText"), 5);
}

} // namespace

QString MessageRedactor::redact(const QString &text)
{
    if (!mayHoldSecret(text))
        return text;
    State state;
    return scan(text, 0, state, true, nullptr);
}

QString MessageRedactor::redactNext(const QString &piece)
{
    const QString work = m_carry.isEmpty() ? piece : m_carry + piece;
    // Outside a secret, a text that names none shows as it is; only the
    // carry is looked for.
    if (!m_state.inSecret && !mayHoldSecret(work)) {
        const int carryFrom = unfinishedTagStart(work, 0);
        m_carry = carryFrom >= 0 ? work.mid(carryFrom) : QString();
        return piece;
    }
    int carryFrom = -1;
    const QString out = scan(work, m_carry.size(), m_state, false, &carryFrom);
    m_carry = carryFrom >= 0 ? work.mid(carryFrom) : QString();
    return out;
}

void MessageRedactor::reset()
{
    m_state = State();
    m_carry.clear();
}

QString MessageRedactor::scan(const QString &work, int visibleFrom, State &state, bool unknownStart, int *carryFrom)
{
    // Also escaped: an error report quotes the refused request as text. An
    // element closes only in the form it was opened in.
    static const QRegularExpression secretTag(
        QStringLiteral("(<|&lt;)(/?)(PWD|OldPWD|NewPWD|Token|SmsText)(\\s[^<>&]*)?(?:>|&gt;)"));

    QVector<Range> masked;
    int secretFrom = state.inSecret ? 0 : -1; // start of an open secret's content
    bool firstTag = unknownStart;
    int lastMatchEnd = 0;
    QRegularExpressionMatchIterator it = secretTag.globalMatch(work);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        lastMatchEnd = match.capturedEnd();
        const bool escaped = match.capturedRef(1) != QLatin1String("<");
        const bool closing = !match.capturedRef(2).isEmpty();
        const QStringRef tag = match.capturedRef(0);
        const bool selfClosed = tag.endsWith(QLatin1String("/>")) || tag.endsWith(QLatin1String("/&gt;"));
        if (selfClosed) {
            firstTag = false;
            continue;
        }
        if (!closing) {
            if (secretFrom < 0) {
                secretFrom = match.capturedEnd();
                state.name = match.captured(3);
                state.escaped = escaped;
            }
        } else if (secretFrom >= 0) {
            if (match.capturedRef(3) == state.name && escaped == state.escaped) {
                masked.append({secretFrom, match.capturedStart()});
                secretFrom = -1;
            }
        } else if (firstTag) {
            // The text begins inside a secret.
            masked.append({0, match.capturedStart()});
        }
        firstTag = false;
    }
    state.inSecret = secretFrom >= 0;
    if (state.inSecret) // the text ends inside a secret
        masked.append({secretFrom, int(work.size())});
    if (carryFrom)
        *carryFrom = unfinishedTagStart(work, lastMatchEnd);

    const QString maskText = QLatin1String(mask);
    QString out;
    int copied = visibleFrom;
    for (const Range &range : qAsConst(masked)) {
        // An empty secret shows as masked only where it lies wholly in view.
        if (range.from < visibleFrom && range.to <= visibleFrom)
            continue;
        const int from = qMax(range.from, visibleFrom);
        out += work.midRef(copied, from - copied) + maskText;
        copied = range.to;
    }
    out += work.midRef(copied);
    return out;
}
