// The media clock: a thread that writes the milliseconds since its creation into
// the shared counter and wakes the devices due at that tick. Ticks of its period that no
// device is due at are passed over asleep; while devices are connected the counter is renewed at
// least every idle period, while none is, once a second (a change of period wakes the clock at
// once). The cycle count still counts the ticks slept through.
#pragma once

#include "TimeTickerConfig.h"

#include <QtCore/QThread>

#include <atomic>

class TimeTicker : public QThread
{
    Q_OBJECT
public:
    explicit TimeTicker(const TimeTickerConfig &config);

    void stop();
    void changePeriod(unsigned int ms);
    unsigned int getPeriod() const
    {
        return m_period.load(std::memory_order_relaxed);
    }
    unsigned int getIdlePeriod() const
    {
        return m_idlePeriod;
    }
    unsigned int getWorkingPeriod() const
    {
        return m_workingPeriod;
    }
    // Ticks of the period since the cycle start, the ones slept through included.
    quint64 getCycles() const;

    // Milliseconds between two wall-clock readings, the microsecond part truncated toward zero.
    static quint64 elapsedMsecs(qint64 originSecs, qint64 originUsecs, qint64 nowSecs, qint64 nowUsecs);
    // How long to sleep after a tick that came `lateness` ms after its schedule.
    static quint32 sleepMsecs(quint32 period, qint32 lateness);

protected:
    void run() override;

private:
    void tick();
    quint64 readMsecs() const;
    // Sleeps from `now` to the tick at `next` or a later one of the period's grid that a device
    // is due at; returns the tick it woke for.
    quint64 sleepToDueTick(quint64 now, quint64 next, quint32 period);
    void sleepUntilMsecs(quint64 ms) const;
    // The wall-clock time, in microseconds since the epoch, at which the counter reaches `ms`.
    qint64 wallUsecs(quint64 ms) const;

    std::atomic<quint32> m_period;
    quint64 m_scheduledMs = 0; // when the current tick was due
    quint64 m_skippedTicks = 0; // ticks of the grid passed over since the last one
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_started{false};
    std::atomic<quint64> m_lastTickMs{0};
    std::atomic<quint32> m_lastTickPeriod{1};
    std::atomic<quint64> m_cycles{0};
    quint32 m_idlePeriod;
    quint32 m_workingPeriod;
    std::atomic<quint64> &m_counter;
    MediaClockWaiters *m_waiters;
    qint64 m_originSecs = 0;
    qint64 m_originUsecs = 0;
};
