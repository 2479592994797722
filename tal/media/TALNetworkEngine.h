// Monitor of the network side of one media flow. Only what the de-jitter ring
// reads and writes is here yet: the largest packet inter-arrival gap, the ring's
// minimum buffer and the owning device's packet duration.
#pragma once

#include <QtCore/QObject>

class TALNetworkEngine : public QObject
{
    Q_OBJECT
public:
    explicit TALNetworkEngine(QObject *owner = nullptr)
        : QObject(owner)
    {
    }

    void setMaxPktArrivalTimeDelta(double seconds)
    {
        m_maxPktArrivalTimeDelta = seconds;
    }
    double getMaxPktArrivalTimeDelta() const
    {
        return m_maxPktArrivalTimeDelta;
    }
    void setOwnerRingMinBufferUsecs(unsigned long usecs)
    {
        m_ownerRingMinBufferUsecs = usecs;
    }
    quint64 getOwnerRingMinBufferUsecs() const
    {
        return m_ownerRingMinBufferUsecs;
    }
    unsigned long getDeviceUsecsPerPkt() const
    {
        return m_deviceUsecsPerPkt;
    }
    void setDeviceUsecsPerPkt(unsigned long usecs)
    {
        m_deviceUsecsPerPkt = usecs;
    }

private:
    double m_maxPktArrivalTimeDelta = 0;
    quint64 m_ownerRingMinBufferUsecs = 0;
    unsigned long m_deviceUsecsPerPkt = 20000;
};
