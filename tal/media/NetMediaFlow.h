// One media flow of a call line. Only what the network devices hand to it is
// here yet: the flow number and the copy of the reader's statistics.
#pragma once

#include "NetMediaFlowStats.h"

#include <QtCore/QMutex>

class NetMediaFlow
{
public:
    explicit NetMediaFlow(int flowNumber = 0)
        : m_flowNumber(flowNumber)
    {
    }
    int getFlowNumber() const
    {
        return m_flowNumber;
    }
    void updateNetStats(const NetMediaFlowStats &stats)
    {
        QMutexLocker lock(&m_mutex);
        m_netStats = stats;
    }
    NetMediaFlowStats getNetStats() const
    {
        QMutexLocker lock(&m_mutex);
        return m_netStats;
    }

private:
    int m_flowNumber;
    mutable QMutex m_mutex;
    NetMediaFlowStats m_netStats;
};
