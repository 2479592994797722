/*
 * Measures how long received packets wait before a reader takes their samples. The writer puts end
 * index and arrival time into a circular slot table, and a reader turns the slots it has passed
 * into histogram counts, from which percentiles are read. The threads share atomics only, and the
 * release and acquire on a slot's end index make its arrival time visible along with it.
 */
#include "ArrivalTrace.h"

#include "RtpTypes.h"

quint64 ArrivalTrace::nowUsecs()
{
    const talrtp::RTPTime t = talrtp::RTPTime::CurrentTime();
    return quint64(t.seconds) * 1000000u + t.microseconds;
}

void ArrivalTrace::noteWritten(quint64 endSample, quint64 arrivalUsecs)
{
    // The table wraps, so after 256 further packets a slot is overwritten whether or not a reader
    // has counted it.
    Slot &slot = m_slots[m_next.fetch_add(1, std::memory_order_relaxed) % Slots];
    slot.arrival.store(arrivalUsecs, std::memory_order_relaxed);
    // Stored last with release order, so a reader that sees this end index also sees the arrival
    // time stored before it.
    slot.end.store(endSample, std::memory_order_release);
}

void ArrivalTrace::noteRead(quint64 readEndSample, quint64 now)
{
    // A reader that loses the exchange returns without counting; whatever lies beyond the winner's
    // range is left for a later read.
    quint64 from = m_reported.load(std::memory_order_relaxed);
    // Each range of samples is reported once, by the first reader that passes it.
    if (readEndSample <= from || !m_reported.compare_exchange_strong(from, readEndSample))
        return;
    for (Slot &slot : m_slots) {
        const quint64 end = slot.end.load(std::memory_order_acquire);
        // With 160 already reported and a read up to 480, the slots ending at 320 and 480 count
        // and the one at 160 does not. An end of 0 marks an empty slot and can never pass this
        // test.
        if (end <= from || end > readEndSample)
            continue;
        const quint64 arrival = slot.arrival.load(std::memory_order_relaxed);
        // An arrival stamp later than now counts as no delay, since the unsigned subtraction would
        // wrap to a huge value. A delay of 20300 microseconds falls into bin 40.
        const quint64 bin = now > arrival ? (now - arrival) / BinUsecs : 0;
        m_bins[bin < quint64(Bins) ? bin : Bins - 1].fetch_add(1, std::memory_order_relaxed);
    }
}

void ArrivalTrace::clear()
{
    // The slots are emptied before the reported index returns to 0; in the other order a reader
    // could count old packets again.
    for (Slot &slot : m_slots)
        slot.end.store(0, std::memory_order_relaxed);
    resetHistogram();
    m_reported.store(0, std::memory_order_release);
}

void ArrivalTrace::resetHistogram()
{
    for (auto &bin : m_bins)
        bin.store(0, std::memory_order_relaxed);
}

quint64 ArrivalTrace::count() const
{
    quint64 n = 0;
    for (const auto &bin : m_bins)
        n += bin.load(std::memory_order_relaxed);
    return n;
}

double ArrivalTrace::percentileMs(double fraction) const
{
    const quint64 total = count();
    if (total == 0)
        return -1;
    const double wanted = fraction * double(total);
    quint64 seen = 0;
    for (int i = 0; i < Bins; ++i) {
        seen += m_bins[i].load(std::memory_order_relaxed);
        // The answer is the upper edge of the bin where the running sum reaches the wanted share,
        // so bin 40 reads as 20.5 ms.
        if (double(seen) >= wanted)
            return double(quint64(i + 1) * BinUsecs) / 1000.0;
    }
    // Reached when the sum never gets to the wanted count, as with a fraction above 1; the result
    // is then the histogram's end, 2000 ms.
    return double(quint64(Bins) * BinUsecs) / 1000.0;
}
