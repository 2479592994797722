#pragma once

#include <QDateTime>
#include <QString>

// Time since a pause change as the queue boxes and operator cards show it:
// "h:mm:ss", or "Ng h:mm:ss" from one day on; "-" without a valid time.
class PauseElapsed
{
public:
    static QString text(const QDateTime &since, const QDateTime &now = QDateTime::currentDateTime());
};
