#include "TimeTicker.h"

#include <QtCore/QMutex>
#include <QtCore/QWaitCondition>

#include <sys/time.h>

TimeTicker::TimeTicker(const TimeTickerConfig &config)
    : m_period(config.idlePeriod)
    , m_idlePeriod(config.idlePeriod)
    , m_workingPeriod(config.workingPeriod)
    , m_counter(config.elapsedMsecs)
    , m_tickCondition(config.tickCondition)
    , m_tickMutex(config.tickMutex)
    , m_tickCount(config.tickCount)
{
    timeval now;
    gettimeofday(&now, nullptr);
    m_originSecs = now.tv_sec;
    m_originUsecs = now.tv_usec;
}

void TimeTicker::stop()
{
    if (!m_stopRequested.load())
        m_stopRequested.store(true);
}

void TimeTicker::changePeriod(unsigned int ms)
{
    m_period.store(ms, std::memory_order_relaxed);
}

quint64 TimeTicker::elapsedMsecs(qint64 originSecs, qint64 originUsecs, qint64 nowSecs, qint64 nowUsecs)
{
    const qint32 usecs = qint32(nowUsecs - originUsecs);
    return quint64((nowSecs - originSecs) * 1000 + usecs / 1000);
}

quint32 TimeTicker::sleepMsecs(quint32 period, qint32 lateness)
{
    if (lateness == qint32(period))
        return 0;
    // An early tick (negative lateness) reads as a huge unsigned value: one whole period.
    if (period < quint32(lateness))
        return period;
    return period - quint32(lateness);
}

void TimeTicker::run()
{
    // The stop flag is cleared when the loop ends, not when it begins, so a
    // stop() that comes before the thread body has started still ends it.
    do {
        tick();
    } while (!m_stopRequested.load());
    m_stopRequested.store(false);
    m_started = false;
}

void TimeTicker::tick()
{
    timeval now;
    gettimeofday(&now, nullptr);
    m_counter.store(elapsedMsecs(m_originSecs, m_originUsecs, now.tv_sec, now.tv_usec), std::memory_order_relaxed);
    if (m_tickCondition) {
        if (m_tickMutex)
            m_tickMutex->lock();
        if (m_tickCount)
            ++*m_tickCount;
        m_tickCondition->wakeAll();
        if (m_tickMutex)
            m_tickMutex->unlock();
    }

    if (!m_started) {
        m_started = true;
        m_cycleStart = QTime::currentTime();
        m_lastTick = m_cycleStart;
        m_cycles.store(0, std::memory_order_relaxed);
    } else {
        m_cycles.fetch_add(1, std::memory_order_relaxed);
        m_lastTick = QTime::currentTime();
    }

    const quint32 period = m_period.load(std::memory_order_relaxed);
    const QTime expected = m_cycleStart.addMSecs(int(quint32(m_cycles.load(std::memory_order_relaxed)) * period));
    const qint32 lateness = expected.msecsTo(m_lastTick);
    const quint32 sleep = sleepMsecs(period, lateness);
    if (sleep > 0)
        QThread::msleep(sleep);
}
