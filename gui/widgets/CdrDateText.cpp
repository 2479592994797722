#include "CdrDateText.h"

namespace
{
const QString dateFormat = QStringLiteral("yyyy-MM-dd");
const QString dateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// The number written by the ASCII digits at [from, from + count), or -1.
int digits(const QString &text, int from, int count)
{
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
    const int y = digits(text, 0, 4);
    const int m = digits(text, 5, 2);
    const int d = digits(text, 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return false;
    *day = QDate(y, m, d);
    return true;
}
} // namespace

namespace CdrDateText
{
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
        const int h = digits(text, 11, 2);
        const int m = digits(text, 14, 2);
        const int s = digits(text, 17, 2);
        if (h >= 0 && m >= 0 && s >= 0) {
            const QTime time(h, m, s);
            if (!day.isValid() || !time.isValid())
                return false;
            const QDate limitDay = limit.date();
            return day < limitDay || (day == limitDay && time < limit.time());
        }
    }
    const QDateTime when = QDateTime::fromString(text, dateTimeFormat);
    return when.isValid() && when < limit;
}
} // namespace CdrDateText
