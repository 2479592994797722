#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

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
};
