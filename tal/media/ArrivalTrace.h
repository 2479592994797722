// Diagnostic trace of the receive path's latency, off unless a ring is asked for it: the reader
// notes, per packet appended to the ring, the absolute sample index that ends it and the time the
// packet was taken from the socket; the first output device whose read passes that index counts the
// elapsed time in a histogram. Fixed storage and atomics only: no allocation, lock or log once on.
#pragma once

#include <QtCore/QtGlobal>

#include <atomic>

class ArrivalTrace
{
public:
    static constexpr int Slots = 256; // five seconds of 20 ms packets
    static constexpr int Bins = 4000;
    static constexpr quint64 BinUsecs = 500; // 0 to 2 s, later ones in the last bin

    // The time base of the packets' receive stamps, in microseconds.
    static quint64 nowUsecs();

    // Writer side: the packet whose samples end at `endSample` (absolute write index) arrived at `arrivalUsecs`.
    void noteWritten(quint64 endSample, quint64 arrivalUsecs);
    // Reader side: a read handed out every sample before `readEndSample` (absolute) at `nowUsecs`.
    void noteRead(quint64 readEndSample, quint64 nowUsecs);
    // Forgets the packets and the histogram (the ring's indexes restart).
    void clear();
    // Starts the histogram again; the packets in flight keep their stamps.
    void resetHistogram();

    quint64 count() const;
    // The latency below which `fraction` of the counted packets fell, in milliseconds; -1 without any.
    double percentileMs(double fraction) const;

private:
    struct Slot {
        std::atomic<quint64> end{0};
        std::atomic<quint64> arrival{0};
    };
    Slot m_slots[Slots];
    std::atomic<unsigned> m_next{0};
    std::atomic<quint64> m_reported{0};
    std::atomic<quint32> m_bins[Bins] = {};
};
