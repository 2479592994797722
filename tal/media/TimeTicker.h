// The media clock: a thread that writes the milliseconds since its creation into
// the shared counter and wakes every device waiting for the next tick.
#pragma once

#include "TimeTickerConfig.h"

#include <QtCore/QThread>
#include <QtCore/QTime>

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
    quint64 getCycles() const
    {
        return m_cycles.load(std::memory_order_relaxed);
    }

    // Milliseconds between two wall-clock readings, the microsecond part truncated toward zero.
    static quint64 elapsedMsecs(qint64 originSecs, qint64 originUsecs, qint64 nowSecs, qint64 nowUsecs);
    // How long to sleep after a tick that came `lateness` ms after its schedule.
    static quint32 sleepMsecs(quint32 period, qint32 lateness);

protected:
    void run() override;

private:
    void tick();

    std::atomic<quint32> m_period;
    QTime m_cycleStart;
    QTime m_lastTick;
    std::atomic<bool> m_stopRequested{false};
    bool m_started = false;
    std::atomic<quint64> m_cycles{0};
    quint32 m_idlePeriod;
    quint32 m_workingPeriod;
    std::atomic<quint64> &m_counter;
    QWaitCondition *m_tickCondition;
    QMutex *m_tickMutex;
    quint64 *m_tickCount;
    qint64 m_originSecs = 0;
    qint64 m_originUsecs = 0;
};
