// The longest gap between the ticks of a short timer in the thread that
// starts it: the longest the thread's event loop was held meanwhile.
#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

#include <algorithm>

class GuiWatchdog
{
public:
    explicit GuiWatchdog(int intervalMs = 5, Qt::TimerType type = Qt::CoarseTimer)
    {
        m_timer.setInterval(intervalMs);
        m_timer.setTimerType(type);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceTick.restart() - m_excluded);
            m_excluded = 0;
        });
    }
    void start()
    {
        m_longest = 0;
        m_excluded = 0;
        m_sinceTick.start();
        m_timer.start();
    }
    void stop()
    {
        m_timer.stop();
    }
    // Time the benchmark itself spent in the GUI thread (a measurement of
    // its own), left out of the gap it falls in.
    void exclude(qint64 ms)
    {
        m_excluded += ms;
    }
    qint64 longestMs() const
    {
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
    qint64 m_excluded = 0;
};
