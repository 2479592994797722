/*
 * Masks the end of a phone number or of an address's user part before the text reaches a log. The
 * address routine finds each user part with one pattern and passes it to the number routine, so
 * both follow the same length rule.
 */
#include "TalLogMask.h"

#include <QtCore/QRegularExpression>

namespace
{
const char mask[] = "XXX";
const int maskedLength = 3;
} // namespace

QString TalLogMask::number(const QString &number)
{
    // Short values, the empty one included, become the bare mask, so "123" gives "XXX" while
    // "12345" gives "12XXX".
    if (number.size() <= maskedLength)
        return QLatin1String(mask);
    return number.left(number.size() - maskedLength) + QLatin1String(mask);
}

QString TalLogMask::address(const QString &text)
{
    // Scheme, then the user part up to '@' (or, for tel:, up to a parameter or the end).
    static const QRegularExpression user(QStringLiteral("(sips?:)([^@\\s<>;\"]+)(?=@)|(tel:)([^\\s<>;\"]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out;
    int from = 0;
    bool found = false;
    QRegularExpressionMatchIterator it = user.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Just one alternative of the pattern matches at a time: groups 1 and 2 hold a sip scheme
        // and user, groups 3 and 4 the tel ones.
        const int group = m.capturedLength(1) ? 1 : 3;
        // The '@' is only looked ahead at and stays outside the match, so the next copy of plain
        // text brings it along: "sip:12345@host" becomes "sip:12XXX@host".
        out += text.mid(from, m.capturedStart() - from) + m.captured(group) + number(m.captured(group + 1));
        from = m.capturedEnd();
        found = true;
    }
    // An empty text stays empty here, whereas number() would turn it into the mask.
    if (!found)
        return text.isEmpty() ? text : number(text);
    return out + text.mid(from);
}
