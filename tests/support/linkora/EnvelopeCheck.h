// Test helper: whole-text comparison of serialised messages.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>

// The UUID and the time stamp change at every serialisation. This checks
// their form (a braced lower-case UUID, a UTC time stamp close to now) and
// replaces them by "{UUID}" and "TIME"; anything malformed is left in place
// so the whole-text comparison that follows shows it.
inline QString withFixedEnvelope(const QString &xml)
{
    static const QRegularExpression uuid(
        QStringLiteral("<UUID>\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}</UUID>"));
    static const QRegularExpression stamp(
        QStringLiteral("<Timestamp>(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3})</Timestamp>"));
    QString result = xml;
    result.replace(uuid, QStringLiteral("<UUID>{UUID}</UUID>"));
    const QRegularExpressionMatch match = stamp.match(result);
    if (match.hasMatch()) {
        const QString text = match.captured(1);
        const QDateTime when(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")),
                             QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss.zzz")),
                             Qt::UTC);
        if (qAbs(when.secsTo(QDateTime::currentDateTimeUtc())) <= 60)
            result.replace(match.capturedStart(1), match.capturedLength(1), QStringLiteral("TIME"));
    }
    return result;
}

inline QString envelopeStart(const QString &api)
{
    return QStringLiteral("<ZCTI><API>%1</API><UUID>{UUID}</UUID><Timestamp>TIME</Timestamp>").arg(api);
}
