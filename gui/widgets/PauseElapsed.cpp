#include "PauseElapsed.h"

QString PauseElapsed::text(const QDateTime &since, const QDateTime &now)
{
    if (!since.isValid())
        return QStringLiteral("-");
    const qint64 s = qMax<qint64>(0, since.secsTo(now));
    const qint64 days = s / 86400;
    const QString clock = QStringLiteral("%1:%2:%3")
                              .arg((s / 3600) % 24)
                              .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
                              .arg(s % 60, 2, 10, QLatin1Char('0'));
    return days > 0 ? QStringLiteral("%1g %2").arg(days).arg(clock) : clock;
}
