#include "TimeTicker.h"

#include "MediaClockWaiters.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

#include <sys/time.h>

TimeTicker::TimeTicker(const TimeTickerConfig &config)
    : m_period(config.idlePeriod)
    , m_idlePeriod(config.idlePeriod)
    , m_workingPeriod(config.workingPeriod)
    , m_counter(config.elapsedMsecs)
    , m_waiters(config.waiters)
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
    if (m_waiters)
        m_waiters->interrupt();
}

quint64 TimeTicker::getCycles() const
{
    const quint64 cycles = m_cycles.load(std::memory_order_relaxed);
    if (!m_started.load())
        return cycles;
    const quint64 last = m_lastTickMs.load(std::memory_order_relaxed);
    const quint64 now = readMsecs();
    return now > last ? cycles + (now - last) / m_lastTickPeriod.load(std::memory_order_relaxed) : cycles;
}

void TimeTicker::changePeriod(unsigned int ms)
{
    m_period.store(ms, std::memory_order_relaxed);
    // A sleep planned on the old period ends, so the new one applies from the next tick.
    if (m_waiters)
        m_waiters->interrupt();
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

quint64 TimeTicker::readMsecs() const
{
    timeval now;
    gettimeofday(&now, nullptr);
    return elapsedMsecs(m_originSecs, m_originUsecs, now.tv_sec, now.tv_usec);
}

qint64 TimeTicker::wallUsecs(quint64 ms) const
{
    return m_originSecs * 1000000 + m_originUsecs + qint64(ms) * 1000;
}

void TimeTicker::tick()
{
    const quint64 now = readMsecs();
    m_counter.store(now);
    if (m_waiters)
        m_waiters->release(now);

    if (!m_started) {
        m_started = true;
        m_scheduledMs = now;
        m_cycles.store(0, std::memory_order_relaxed);
    } else {
        m_cycles.fetch_add(1 + m_skippedTicks, std::memory_order_relaxed);
    }
    m_skippedTicks = 0;

    const quint32 period = std::max<quint32>(m_period.load(std::memory_order_relaxed), 1);
    m_lastTickPeriod.store(period, std::memory_order_relaxed);
    m_lastTickMs.store(now, std::memory_order_relaxed);
    const qint32 lateness = qint32(qint64(now) - qint64(m_scheduledMs));
    const quint64 next = now + sleepMsecs(period, lateness);
    m_scheduledMs = sleepToDueTick(now, next, period);
}

quint64 TimeTicker::sleepToDueTick(quint64 now, quint64 next, quint32 period)
{
    if (!m_waiters) {
        sleepUntilMsecs(next);
        return next;
    }
    // The counter is renewed at least every idle period while devices are connected, whoever
    // waits; without connections nothing reads it but the devices it wakes.
    constexpr quint64 unconnectedRefreshMs = 1000;
    const quint64 refresh = period >= m_idlePeriod ? std::max<quint64>(unconnectedRefreshMs, period)
                                                   : std::max<quint64>(m_idlePeriod, period);
    // The latest wake-up falls on the refresh grid that devices align their waits to, so a device
    // waiting for the next 10 ms does not have to wake the clock earlier than planned.
    const quint64 aligned = (now / refresh + 1) * refresh;
    const quint64 latest = aligned > next ? next + (aligned - next) / period * period : next;
    for (;;) {
        const quint32 token = m_waiters->beginPlan(latest);
        const quint64 due = m_waiters->earliestDue(now, latest);
        quint64 wake = latest;
        if (due <= next)
            wake = next;
        else if (due < latest)
            wake = next + (due - next + period - 1) / period * period;
        m_waiters->lowerPlan(wake);
        if (m_waiters->sleepUntil(token, wallUsecs(wake)) || m_stopRequested.load()) {
            m_skippedTicks = (wake - next) / period;
            return wake;
        }
        // Woken early: a device came due sooner or the period changed.
        if (m_period.load(std::memory_order_relaxed) != period) {
            m_skippedTicks = 0;
            return readMsecs();
        }
    }
}

void TimeTicker::sleepUntilMsecs(quint64 ms) const
{
    const qint64 usecs = wallUsecs(ms);
    timespec at;
    at.tv_sec = time_t(usecs / 1000000);
    at.tv_nsec = long(usecs % 1000000) * 1000L;
    while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &at, nullptr) == EINTR) { }
}
