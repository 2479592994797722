// Who waits for which millisecond of the media clock. A device thread sleeps on the futex word
// of the slot of the millisecond it is due at; the clock, after writing the counter, wakes each
// slot that has come due with one broadcast, and between ticks sleeps until the earliest
// millisecond anyone waits for. Ticks that nobody is due at cost no wake-up at all.
#pragma once

#include <QtCore/QtGlobal>

#include <array>
#include <atomic>

class MediaClockWaiters
{
public:
    static constexpr quint64 slotCount = 256;
    static constexpr quint64 none = ~quint64(0);

    // One device thread's waits, so that another thread can cut the current one short.
    struct Sleeper {
        std::atomic<quint64> slot{none}; // the millisecond its last wait slept on
        std::atomic<bool> woken{false}; // set by wake(), taken by the wait it ends
    };

    explicit MediaClockWaiters(std::atomic<quint64> &counter);

    // Device side: blocks until the counter has reached `due`, or `timeoutMs` has passed (a clock
    // that is stopped or not yet started must not hold a device thread for ever), or `sleeper` is
    // woken. True when due.
    bool waitUntil(quint64 due, unsigned timeoutMs, Sleeper *sleeper = nullptr);
    // Any thread: ends the sleeper's current wait at once, or its next one if it is awake.
    void wake(Sleeper &sleeper);

    // Clock side, after each store of the counter: wakes every slot due up to `now`.
    void release(quint64 now);
    // Clock side, before it sleeps: `planned` is the latest it will wake. The returned token goes
    // to sleepUntil, so a waiter that comes due earlier in between is not missed.
    quint32 beginPlan(quint64 planned);
    // The first millisecond in (now, limit] a device waits for, or `none`.
    quint64 earliestDue(quint64 now, quint64 limit) const;
    // Lowers the planned wake-up (a waiter due earlier than it wakes the clock).
    void lowerPlan(quint64 wake);
    // Sleeps until the wall-clock time `absUsecs` (microseconds since the epoch); false when
    // woken before it because the plan changed or interrupt() was called.
    bool sleepUntil(quint32 token, qint64 absUsecs);
    // Ends the clock's current sleep at once.
    void interrupt();

private:
    struct alignas(64) Slot {
        std::atomic<quint32> seq{0};
        std::atomic<quint32> waiters{0};
    };
    Slot &slotOf(quint64 ms)
    {
        return m_slots[size_t(ms % slotCount)];
    }

    std::atomic<quint64> &m_counter;
    std::array<Slot, slotCount> m_slots;
    quint64 m_released = 0; // clock thread only
    alignas(64) std::atomic<quint32> m_planSeq{0};
    std::atomic<quint64> m_plannedWake{0};
};
