// The chat's reconnection delays: 3 s doubling up to 5 minutes, each with a
// random spread, back to the start after a connection that stayed up a minute.
#pragma once

#include <QtCore/QtGlobal>

#include <functional>

class ChatReconnectBackoff
{
public:
    static constexpr int firstDelayMs = 3000;
    static constexpr int maxDelayMs = 300000;
    static constexpr qint64 stableUpMs = 60000;
    static constexpr double spread = 0.2;

    // random() gives a number in [0, 1); the default draws from the system's generator.
    explicit ChatReconnectBackoff(std::function<double()> random = {});

    // The delay before the next attempt; every call doubles the one after it.
    int nextDelayMs();
    // No attempt since the last stable connection (or since the start).
    bool atStart() const
    {
        return m_failures == 0;
    }
    // Counts an attempt that is made at once, without a delay.
    void countImmediate()
    {
        ++m_failures;
    }
    void reset()
    {
        m_failures = 0;
        m_nominalMs = firstDelayMs;
    }
    // A connection that lasted upMs; a stable one starts the delays again.
    void connectionEnded(qint64 upMs)
    {
        if (upMs >= stableUpMs)
            reset();
    }

private:
    std::function<double()> m_random;
    int m_failures = 0;
    int m_nominalMs = firstDelayMs;
};
