#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

// Time since a pause change as the queue boxes and operator cards show it:
// "h:mm:ss", or "Ng h:mm:ss" from one day on; "-" without a valid time.
class PauseElapsed
{
public:
    static QString text(const QDateTime &since, const QDateTime &now = QDateTime::currentDateTime());
    // The same from milliseconds since the epoch (no time-zone look-up on
    // the way: a panel with hundreds of cards asks every second); a
    // negative `sinceMs` stands for no valid time.
    static QString text(qint64 sinceMs, qint64 nowMs);
    static qint64 epochMs(const QDateTime &time)
    {
        return time.isValid() ? time.toMSecsSinceEpoch() : -1;
    }
    // Whether two times were written the same way, so stand for the same
    // moment. Unlike operator==, it asks the time zone nothing (a local time
    // compared to another costs two look-ups, and the cards compare theirs at
    // every reply).
    static bool sameAsWritten(const QDateTime &a, const QDateTime &b)
    {
        if (a.isValid() != b.isValid() || a.timeSpec() != b.timeSpec())
            return false;
        if (!a.isValid())
            return true;
        if (a.timeSpec() == Qt::OffsetFromUTC && a.offsetFromUtc() != b.offsetFromUtc())
            return false;
        if (a.timeSpec() == Qt::TimeZone && a.timeZone() != b.timeZone())
            return false;
        return a.date() == b.date() && a.time() == b.time();
    }
};
