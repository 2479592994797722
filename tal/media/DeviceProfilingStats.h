// Four timing metrics of one media device, each as last, minimum, maximum and average.
#pragma once

#include "NetMediaFlowStats.h"

class DeviceProfilingStats
{
public:
    DeviceProfilingStats();

    void update(TAL::ProfilingStatNameType metric, const QVariant &value);
    QString get(TAL::ProfilingStatNameType metric, TAL::CallStatValueType valueType) const;
    const StatRecord<double> &record(int metric) const
    {
        return m_metrics[metric];
    }
    // The text of one value of a metric, from its last, minimum, maximum and average.
    static QString format(TAL::ProfilingStatNameType metric, TAL::CallStatValueType valueType, const double figures[4]);
    static constexpr int metricCount = 4;
    bool isUpdated() const
    {
        return m_updated;
    }

private:
    QDateTime m_created;
    bool m_updated = false;
    StatRecord<double> m_metrics[4];
};

Q_DECLARE_METATYPE(DeviceProfilingStats)
