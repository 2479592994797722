#include "MediaClockWaiters.h"

#include <cerrno>
#include <climits>
#include <ctime>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
long futex(std::atomic<quint32> *word, int op, quint32 value, const timespec *timeout, quint32 mask = 0)
{
    return syscall(SYS_futex, reinterpret_cast<quint32 *>(word), op, value, timeout, nullptr, mask);
}

void wakeAll(std::atomic<quint32> &word)
{
    futex(&word, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr);
}

timespec relative(unsigned ms)
{
    timespec t;
    t.tv_sec = time_t(ms / 1000);
    t.tv_nsec = long(ms % 1000) * 1000000L;
    return t;
}

qint64 monotonicMsecs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}
} // namespace

MediaClockWaiters::MediaClockWaiters(std::atomic<quint64> &counter)
    : m_counter(counter)
{
}

bool MediaClockWaiters::waitUntil(quint64 due, unsigned timeoutMs, Sleeper *sleeper)
{
    const qint64 deadline = monotonicMsecs() + qint64(timeoutMs);
    for (;;) {
        const quint64 now = m_counter.load();
        if (now >= due)
            return true;
        // A wait further ahead than the slots reach is taken in steps.
        const quint64 target = due - now < slotCount ? due : now + slotCount - 1;
        Slot &slot = slotOf(target);
        // The order (count the waiter, read the slot, read the counter) pairs with the clock's
        // (write the counter, read the count, bump the slot): one of the two sees the other.
        // Likewise (publish the slot, read the slot, read the flag) with wake()'s (set the flag,
        // read the published slot, bump it).
        if (sleeper)
            sleeper->slot.store(target);
        slot.waiters.fetch_add(1);
        const quint32 seq = slot.seq.load();
        const qint64 left = deadline - monotonicMsecs();
        const bool woken = sleeper && sleeper->woken.load();
        if (m_counter.load() < target && left > 0 && !woken) {
            quint64 planned = m_plannedWake.load();
            while (target < planned) {
                if (m_plannedWake.compare_exchange_weak(planned, target)) {
                    interrupt();
                    break;
                }
            }
            const timespec timeout = relative(unsigned(left));
            futex(&slot.seq, FUTEX_WAIT_PRIVATE, seq, &timeout);
        }
        slot.waiters.fetch_sub(1);
        if (sleeper && sleeper->woken.load()) {
            // Only this thread clears it, and the flags it was woken for were set before it.
            sleeper->woken.store(false);
            return m_counter.load() >= due;
        }
        if (monotonicMsecs() >= deadline)
            return m_counter.load() >= due;
    }
}

void MediaClockWaiters::wake(Sleeper &sleeper)
{
    sleeper.woken.store(true);
    const quint64 ms = sleeper.slot.load();
    if (ms == none)
        return;
    // The other waiters of the slot wake too, find their time not come and wait again.
    Slot &slot = slotOf(ms);
    slot.seq.fetch_add(1);
    wakeAll(slot.seq);
}

void MediaClockWaiters::release(quint64 now)
{
    if (now <= m_released)
        return;
    const quint64 from = now - m_released > slotCount ? now - slotCount + 1 : m_released + 1;
    for (quint64 ms = from; ms <= now; ++ms) {
        Slot &slot = slotOf(ms);
        if (slot.waiters.load() == 0)
            continue;
        slot.seq.fetch_add(1);
        wakeAll(slot.seq);
    }
    m_released = now;
}

quint32 MediaClockWaiters::beginPlan(quint64 planned)
{
    const quint32 token = m_planSeq.load();
    m_plannedWake.store(planned);
    return token;
}

quint64 MediaClockWaiters::earliestDue(quint64 now, quint64 limit) const
{
    const quint64 last = limit - now < slotCount ? limit : now + slotCount - 1;
    for (quint64 ms = now + 1; ms <= last; ++ms) {
        if (m_slots[size_t(ms % slotCount)].waiters.load() != 0)
            return ms;
    }
    return none;
}

void MediaClockWaiters::lowerPlan(quint64 wake)
{
    quint64 planned = m_plannedWake.load();
    while (wake < planned && !m_plannedWake.compare_exchange_weak(planned, wake)) { }
}

bool MediaClockWaiters::sleepUntil(quint32 token, qint64 absUsecs)
{
    timespec at;
    at.tv_sec = time_t(absUsecs / 1000000);
    at.tv_nsec = long(absUsecs % 1000000) * 1000L;
    for (;;) {
        const long rc =
            futex(&m_planSeq, FUTEX_WAIT_BITSET_PRIVATE | FUTEX_CLOCK_REALTIME, token, &at, FUTEX_BITSET_MATCH_ANY);
        if (rc == 0 || (rc < 0 && errno == EAGAIN))
            return false;
        if (rc < 0 && errno == ETIMEDOUT)
            return true;
        // EINTR: sleep on.
    }
}

void MediaClockWaiters::interrupt()
{
    m_planSeq.fetch_add(1);
    wakeAll(m_planSeq);
}
