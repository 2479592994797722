// Monitor of the network side of one media flow: byte totals and rates, missing
// media (media-clock milliseconds since the last RTP packet) and the largest packet inter-arrival
// gap over a window, which the de-jitter ring sizes itself by.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QMutex>
#include <QtCore/QObject>

class Logger;

class TALNetworkEngine : public QObject
{
    Q_OBJECT
public:
    explicit TALNetworkEngine(QObject *owner = nullptr, const QString &name = QString(), Logger *logger = nullptr);

    void reset();
    void addIncomingBytes(quint64 count);
    void addOutgoingBytes(quint64 count);
    void UpdateStats();
    double getCurrentIncomingBytesPerSec();
    double getCurrentOutgoingBytesPerSec();

    // Reader ticks without and with a packet, at the media clock's time in milliseconds; the
    // silence runs from the last packet (or the first empty tick after a reset).
    void increaseTimeSinceLastMediaSeen(quint64 nowMs);
    void resetTimeSinceLastMediaSeen(quint64 nowMs);
    // Milliseconds without media before the warning; 0 turns it off.
    void setMissingMediaThreshold(quint32 ms)
    {
        m_missingMediaThreshold = ms;
    }

    void CalculateMaxDeltaTime(double receiveTimeSeconds);
    void SetMaxDeltaTimeRange(unsigned long packets);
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
    // The owning device keeps this in step with its packet duration.
    void setDeviceUsecsPerPkt(unsigned long usecs)
    {
        m_deviceUsecsPerPkt = usecs;
    }

    // For tests: the rates' interval is measured from this time.
    void setLastStatsTime(const QDateTime &time)
    {
        QMutexLocker lock(&m_statsMutex);
        m_lastStatsMs = time.toMSecsSinceEpoch();
    }

Q_SIGNALS:
    void timeoutForMissingMediaElapsed();
    void missingMediaRestarted();

private:
    Logger *logger;
    QString m_name;
    QObject *m_owner;
    QMutex m_statsMutex;
    quint64 m_incomingBytes = 0;
    quint64 m_outgoingBytes = 0;
    quint64 m_lastIncomingBytes = 0;
    quint64 m_lastOutgoingBytes = 0;
    qint64 m_lastStatsMs; // the last update's time; milliseconds need no time-zone look-up per tick
    double m_incomingBytesPerSec = 0;
    double m_outgoingBytesPerSec = 0;
    quint64 m_lastMediaMs = 0;
    bool m_mediaClockKnown = false;
    quint32 m_missingMediaThreshold = 4000;
    bool m_missingMediaSignalled = false;
    double m_maxPktArrivalTimeDelta = 0;
    double m_lastPktArrivalTime = 0;
    quint64 m_maxDeltaTimeRange = 0;
    quint64 m_ownerRingMinBufferUsecs = 0;
    int m_packetsLeftInWindow = 0;
    unsigned long m_deviceUsecsPerPkt = 20000;
};
