/*
 * Keeps traffic and timing figures for one media flow. Byte counts are added as packets pass, and
 * UpdateStats() turns them into rates under m_statsMutex. The missing-media and packet-gap methods
 * take no lock and work from times the caller passes in.
 */
#include "TALNetworkEngine.h"

#include "MediaLog.h"
#include "NetworkMediaTexts.h"

#include <QtCore/QDebug>

TALNetworkEngine::TALNetworkEngine(QObject *owner, const QString &name, Logger *logger)
    : QObject(owner)
    , logger(logger)
    , m_name(name)
    , m_owner(owner)
    , m_lastStatsMs(QDateTime::currentMSecsSinceEpoch())
{
}

void TALNetworkEngine::reset()
{
    QMutexLocker lock(&m_statsMutex);
    m_incomingBytes = m_outgoingBytes = 0;
    m_lastIncomingBytes = m_lastOutgoingBytes = 0;
    m_incomingBytesPerSec = m_outgoingBytesPerSec = 0;
    m_mediaClockKnown = false;
    m_missingMediaSignalled = false;
    m_lastStatsMs = QDateTime::currentMSecsSinceEpoch();
}

void TALNetworkEngine::addIncomingBytes(quint64 count)
{
    QMutexLocker lock(&m_statsMutex);
    m_incomingBytes += count;
}

void TALNetworkEngine::addOutgoingBytes(quint64 count)
{
    QMutexLocker lock(&m_statsMutex);
    m_outgoingBytes += count;
}

void TALNetworkEngine::UpdateStats()
{
    QMutexLocker lock(&m_statsMutex);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint32 d = qint32(now - m_lastStatsMs);
    // Under a second the old rates and the old baseline both stay, so the interval keeps growing
    // until it is long enough. With 16000 new bytes after 2000 ms the rate is 16000 * 1000 / 2000
    // = 8000 bytes per second.
    if (d < 1000)
        return;
    m_incomingBytesPerSec = double(m_incomingBytes - m_lastIncomingBytes) * 1000.0 / d;
    m_outgoingBytesPerSec = double(m_outgoingBytes - m_lastOutgoingBytes) * 1000.0 / d;
    m_lastIncomingBytes = m_incomingBytes;
    m_lastOutgoingBytes = m_outgoingBytes;
    m_lastStatsMs = now;
}

double TALNetworkEngine::getCurrentIncomingBytesPerSec()
{
    // Called before locking because QMutex is not recursive by default: UpdateStats() takes the
    // same mutex and would deadlock.
    UpdateStats();
    QMutexLocker lock(&m_statsMutex);
    return m_incomingBytesPerSec;
}

double TALNetworkEngine::getCurrentOutgoingBytesPerSec()
{
    UpdateStats();
    QMutexLocker lock(&m_statsMutex);
    return m_outgoingBytesPerSec;
}

void TALNetworkEngine::increaseTimeSinceLastMediaSeen(quint64 nowMs)
{
    // Counted in clock time: the reader's empty ticks come once per packet time, not per millisecond.
    if (!m_mediaClockKnown) {
        m_lastMediaMs = nowMs;
        m_mediaClockKnown = true;
    }
    // The nowMs < m_lastMediaMs test keeps the unsigned subtraction from wrapping when the clock
    // steps back. With a threshold of 4000 and the last packet at 10000, the tick at 14000 is the
    // first to warn; later ones stay quiet until media returns.
    if (m_missingMediaThreshold == 0 || m_missingMediaSignalled || nowMs < m_lastMediaMs
        || nowMs - m_lastMediaMs < m_missingMediaThreshold)
        return;
    MediaLog::text(logger,
                   TRWL::PRIO_WARNING,
                   QString(QLatin1String(NetworkMediaTexts::mediaMissing)).arg(m_missingMediaThreshold));
    m_missingMediaSignalled = true;
    Q_EMIT timeoutForMissingMediaElapsed();
}

void TALNetworkEngine::resetTimeSinceLastMediaSeen(quint64 nowMs)
{
    m_lastMediaMs = nowMs;
    m_mediaClockKnown = true;
    // The restart signal goes out only after a timeout was signalled, so listeners get the two in
    // pairs.
    if (m_missingMediaSignalled) {
        MediaLog::text(logger, TRWL::PRIO_INFO, QLatin1String(NetworkMediaTexts::mediaBack));
        m_missingMediaSignalled = false;
        Q_EMIT missingMediaRestarted();
    }
}

void TALNetworkEngine::CalculateMaxDeltaTime(double t)
{
    const double cap = double(m_ownerRingMinBufferUsecs) / 1000000.0;
    double gap = 0;
    // A stored arrival time of 0 means no packet yet: the gap counts as 0 and the countdown is
    // loaded.
    if (m_lastPktArrivalTime != 0)
        gap = t - m_lastPktArrivalTime;
    else
        m_packetsLeftInWindow = int(m_maxDeltaTimeRange);
    m_lastPktArrivalTime = t;

    // The window ran out without a new maximum, so the value may shrink, but only while it is at
    // least 0.01 s above the cap. With a cap of 0.06 s, a maximum of 0.10 s drops to 0.09 s.
    if (m_packetsLeftInWindow <= 0) {
        m_packetsLeftInWindow = int(m_maxDeltaTimeRange);
        if (gap > cap)
            m_maxPktArrivalTimeDelta = cap;
        else if (m_maxPktArrivalTimeDelta >= cap + 0.01)
            m_maxPktArrivalTimeDelta -= 0.01;
    } else if (gap > m_maxPktArrivalTimeDelta) {
        // A larger gap raises the maximum at once, limited to the cap, and restarts the window.
        m_maxPktArrivalTimeDelta = qMin(cap, gap);
        m_packetsLeftInWindow = int(m_maxDeltaTimeRange);
        qDebug(NetworkMediaTexts::maxPacketDelta, qPrintable(m_name), m_maxPktArrivalTimeDelta * 1000.0);
    } else {
        --m_packetsLeftInWindow;
    }
}

void TALNetworkEngine::SetMaxDeltaTimeRange(unsigned long packets)
{
    MediaLog::printf(logger,
                     TRWL::PRIO_INFO,
                     "Setting packet range for maximum inte-packet time calculation to %lu packets",
                     packets);
    // A countdown already running keeps its old length; the new range applies from the next
    // reload.
    m_maxDeltaTimeRange = packets;
}
