/*
 * Converts and compares call-record times by fixed character positions, using integer arithmetic
 * where it can. toLocal() reads day, time and zone offset, forms seconds since the epoch, adds the
 * local offset and writes the result digit by digit. dayOf() and isBefore() take the same quick
 * route and fall back to Qt's parser for other shapes. The helpers report a mismatch by -1 or
 * false, and toLocal() then returns its input.
 */
#include "CdrDateText.h"

namespace
{
const QString dateFormat = QStringLiteral("yyyy-MM-dd");
const QString dateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// The number written by the ASCII digits at [from, from + count), or -1.
int digits(const QString &text, int from, int count)
{
    // The caller must have checked that the range lies inside the text. Non-ASCII digits are
    // refused too.
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const ushort c = text.at(i).unicode();
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "yyyy-MM-dd" at the start of the text; false when the shape differs.
bool readDay(const QString &text, QDate *day)
{
    if (text.size() < 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return false;
    // Only the shape is tested: "2024-13-40" returns true with an invalid QDate, so callers that
    // need a real day must check isValid().
    const int y = digits(text, 0, 4);
    const int m = digits(text, 5, 2);
    const int d = digits(text, 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return false;
    *day = QDate(y, m, d);
    return true;
}
// "hh:mm:ss" at `from`; false when the shape or the time is wrong.
bool readTime(const QString &text, int from, int *seconds)
{
    if (text.size() < from + 8 || text.at(from + 2) != QLatin1Char(':') || text.at(from + 5) != QLatin1Char(':'))
        return false;
    const int h = digits(text, from, 2);
    const int m = digits(text, from + 3, 2);
    const int s = digits(text, from + 6, 2);
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return false;
    *seconds = h * 3600 + m * 60 + s;
    return true;
}

// The zone designator at `from` (none, "Z", "+hh:mm", "+hhmm", "+hh") as
// seconds east of UTC; false when it is something else.
bool readOffset(const QString &text, int from, int *offset)
{
    const int left = text.size() - from;
    if (left == 0 || (left == 1 && text.at(from) == QLatin1Char('Z'))) {
        *offset = 0;
        return true;
    }
    const QChar sign = text.at(from);
    if (sign != QLatin1Char('+') && sign != QLatin1Char('-'))
        return false;
    int h = -1, m = 0;
    if (left == 3) {
        h = digits(text, from + 1, 2);
    } else if (left == 5) {
        h = digits(text, from + 1, 2);
        m = digits(text, from + 3, 2);
    } else if (left == 6 && text.at(from + 3) == QLatin1Char(':')) {
        h = digits(text, from + 1, 2);
        m = digits(text, from + 4, 2);
    }
    // A length that matched no form left h at -1 and ends here too. "-0330" passes and gives -(3 *
    // 3600 + 30 * 60) = -12600.
    if (h < 0 || h > 14 || m < 0 || m > 59)
        return false;
    *offset = (sign == QLatin1Char('-') ? -1 : 1) * (h * 3600 + m * 60);
    return true;
}

// Seconds east of UTC of local time at `utc` (seconds since the epoch).
// Offsets change only at whole quarter hours, so one look-up serves each
// quarter hour, and a history's records come in time order.
int localOffsetAt(qint64 utc)
{
    // Kept per thread, so concurrent callers need no lock.
    thread_local qint64 cachedSlot = -1;
    thread_local int cachedOffset = 0;
    // Rounds down for times before 1970 as well: -1 gives slot -1, where plain division would give
    // 0.
    const qint64 slot = utc >= 0 ? utc / 900 : (utc - 899) / 900;
    if (slot != cachedSlot) {
        cachedOffset = QDateTime::fromSecsSinceEpoch(slot * 900, Qt::UTC).toLocalTime().offsetFromUtc();
        cachedSlot = slot;
    }
    return cachedOffset;
}

void appendNumber(QString &out, int value, int width)
{
    // Four places is the largest width allowed. Digits are filled from the right, so 7 with width
    // 2 becomes "07".
    QChar buffer[4];
    for (int i = width - 1; i >= 0; --i) {
        buffer[i] = QLatin1Char(char('0' + value % 10));
        value /= 10;
    }
    out.append(buffer, width);
}
} // namespace

namespace CdrDateText
{
QString toLocal(const QString &text)
{
    QDate day;
    int seconds = 0;
    // 19 is the length up to the seconds; readTime() starts after the "T" at 10.
    if (text.size() < 19 || text.at(10) != QLatin1Char('T') || !readDay(text, &day) || !day.isValid()
        || !readTime(text, 11, &seconds))
        return text;
    int next = 19;
    if (next < text.size() && text.at(next) == QLatin1Char('.')) {
        // Fractions of a second are dropped, not rounded.
        ++next;
        while (next < text.size() && text.at(next).isDigit())
            ++next;
    }
    int offset = 0;
    if (!readOffset(text, next, &offset))
        return text;
    // "2024-01-01T00:30:00+01:00" is day 19723 with 1800 seconds; subtracting the offset of 3600
    // gives 23:30 UTC on the previous day. A zone one hour east adds 3600 back and shows 00:30 on
    // January 1.
    const qint64 utc = (day.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * 86400 + seconds - offset;
    const qint64 local = utc + localOffsetAt(utc);
    // Rounds down so the seconds left over stay within 0 to 86399: local second -1 is day -1 at
    // 23:59:59.
    const qint64 localDay = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    const int localSeconds = int(local - localDay * 86400);
    int y = 0, mo = 0, d = 0;
    QDate::fromJulianDay(QDate(1970, 1, 1).toJulianDay() + localDay).getDate(&y, &mo, &d);
    // The output has room for a four-digit year only.
    if (y < 0 || y > 9999)
        return text;
    QString out;
    out.reserve(19);
    appendNumber(out, y, 4);
    out.append(QLatin1Char('-'));
    appendNumber(out, mo, 2);
    out.append(QLatin1Char('-'));
    appendNumber(out, d, 2);
    out.append(QLatin1Char(' '));
    appendNumber(out, localSeconds / 3600, 2);
    out.append(QLatin1Char(':'));
    appendNumber(out, localSeconds / 60 % 60, 2);
    out.append(QLatin1Char(':'));
    appendNumber(out, localSeconds % 60, 2);
    return out;
}

QDate dayOf(const QString &text)
{
    QDate day;
    if (readDay(text, &day))
        return day;
    return QDate::fromString(text.left(10), dateFormat);
}

bool isBefore(const QString &text, const QDateTime &limit)
{
    QDate day;
    if (text.size() == 19 && readDay(text, &day) && text.at(10) == QLatin1Char(' ') && text.at(13) == QLatin1Char(':')
        && text.at(16) == QLatin1Char(':')) {
        // The time's colons were checked above, but a non-digit still sends the text to the
        // general parser below.
        const int h = digits(text, 11, 2);
        const int m = digits(text, 14, 2);
        const int s = digits(text, 17, 2);
        if (h >= 0 && m >= 0 && s >= 0) {
            const QTime time(h, m, s);
            if (!day.isValid() || !time.isValid())
                return false;
            // Comparing day and then time avoids building a local QDateTime for each record. A
            // record exactly at the limit is not before it.
            const QDate limitDay = limit.date();
            return day < limitDay || (day == limitDay && time < limit.time());
        }
    }
    const QDateTime when = QDateTime::fromString(text, dateTimeFormat);
    return when.isValid() && when < limit;
}
} // namespace CdrDateText
