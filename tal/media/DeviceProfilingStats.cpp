#include "DeviceProfilingStats.h"

#include <QtCore/QDebug>

DeviceProfilingStats::DeviceProfilingStats()
    : m_created(QDateTime::currentDateTime())
{
}

void DeviceProfilingStats::update(TAL::ProfilingStatNameType metric, const QVariant &value)
{
    m_updated = true;
    if (metric < 0 || metric > 3) {
        qDebug() << "void DeviceProfilingStats::update(TAL::ProfilingStatNameType, QVariant)"
                 << "Unhandled update of VD Profile stat: " << int(metric);
        return;
    }
    m_metrics[metric].add(value.toDouble());
}

QString DeviceProfilingStats::get(TAL::ProfilingStatNameType metric, TAL::CallStatValueType valueType) const
{
    if (metric < 0 || metric > 3)
        return QStringLiteral("Unknown VD Profiling STAT ") + QString::number(int(metric));
    const StatRecord<double> &r = m_metrics[metric];
    switch (valueType) {
    case TAL::VAL_LAST:
        return QString::number(r.last, 'g', 6);
    case TAL::VAL_MIN:
        return QString::number(r.minimum, 'g', 6);
    case TAL::VAL_MAX:
        return QString::number(r.maximum, 'g', 6);
    case TAL::VAL_AVG:
        return QString::number(r.average, 'g', 6);
    default:
        return QStringLiteral("ALL_VALUES not implemented for metric %1").arg(int(metric));
    }
}
