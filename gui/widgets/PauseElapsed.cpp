#include "PauseElapsed.h"

QString PauseElapsed::text(const QDateTime &since, const QDateTime &now)
{
    return text(epochMs(since), now.toMSecsSinceEpoch());
}

QString PauseElapsed::text(qint64 sinceMs, qint64 nowMs)
{
    if (sinceMs < 0)
        return QStringLiteral("-");
    const qint64 s = qMax<qint64>(0, (nowMs - sinceMs) / 1000);
    const qint64 days = s / 86400;
    const QString clock = QStringLiteral("%1:%2:%3")
                              .arg((s / 3600) % 24)
                              .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
                              .arg(s % 60, 2, 10, QLatin1Char('0'));
    return days > 0 ? QStringLiteral("%1g %2").arg(days).arg(clock) : clock;
}
