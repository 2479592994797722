/*
 * Collects last, minimum, maximum and average figures for four device metrics and returns them as
 * text. update() feeds a metric's record, and get() lays its figures out as an array from which
 * format() picks one.
 */
#include "DeviceProfilingStats.h"

#include "MediaCoreTexts.h"

#include <QtCore/QDebug>

DeviceProfilingStats::DeviceProfilingStats()
    : m_created(QDateTime::currentDateTime())
{
}

void DeviceProfilingStats::update(TAL::ProfilingStatNameType metric, const QVariant &value)
{
    // Set before the range check, so even an unhandled metric marks the statistics as updated.
    m_updated = true;
    if (metric < 0 || metric > 3) {
        qDebug() << MediaCoreTexts::profilingStatsUpdate << MediaCoreTexts::unhandledProfilingStat << int(metric);
        return;
    }
    // A value that does not convert to a number enters the record as 0.
    m_metrics[metric].add(value.toDouble());
}

QString DeviceProfilingStats::get(TAL::ProfilingStatNameType metric, TAL::CallStatValueType valueType) const
{
    // Passing no figures makes format() return its "Unknown" text, and m_metrics is never indexed
    // out of range.
    if (metric < 0 || metric > 3)
        return format(metric, valueType, nullptr);
    const StatRecord<double> &r = m_metrics[metric];
    // The order must match the numeric values of VAL_LAST, VAL_MIN, VAL_MAX and VAL_AVG, because
    // format() uses the value type as the index.
    const double figures[4] = {r.last, r.minimum, r.maximum, r.average};
    return format(metric, valueType, figures);
}

QString DeviceProfilingStats::format(TAL::ProfilingStatNameType metric,
                                     TAL::CallStatValueType valueType,
                                     const double figures[4])
{
    if (metric < 0 || metric > 3 || !figures)
        return QStringLiteral("Unknown VD Profiling STAT ") + QString::number(int(metric));
    switch (valueType) {
    case TAL::VAL_LAST:
    case TAL::VAL_MIN:
    case TAL::VAL_MAX:
    case TAL::VAL_AVG:
        // Six significant digits: 12.3456789 becomes "12.3457" and 1234567 becomes "1.23457e+06".
        return QString::number(figures[valueType], 'g', 6);
    default:
        return QStringLiteral("ALL_VALUES not implemented for metric %1").arg(int(metric));
    }
}
