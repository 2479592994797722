// Four timing metrics of one media device, each as last, minimum, maximum and average.
#pragma once

#include "NetMediaFlowStats.h"

class DeviceProfilingStats
{
public:
    DeviceProfilingStats();

    void update(TAL::ProfilingStatNameType metric, const QVariant &value);
    QString get(TAL::ProfilingStatNameType metric, TAL::CallStatValueType valueType) const;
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
