/*
 * Keeps the receive state of one RTP source: a ring of raw packet pointers, sequence and loss
 * counters, jitter, and round-trip time. An accepted packet gets its extended sequence number,
 * updates the statistics and waits in the ring until it is taken out in arrival order. Sender
 * reports and report blocks feed the timing fields, and building a report block turns the counters
 * into RTCP values. Probation is tracked apart from acceptance, so a caller has to check it
 * itself. Nothing here locks; callers must serialise access.
 */
#include "RTPSourceData.h"

#include "RTCPCompound.h"
#include "RTPPacket.h"

#include <cmath>

namespace talrtp
{

namespace
{
constexpr uint32_t maxDropout = 3000;
constexpr uint32_t maxMisorder = 100;
constexpr uint32_t seqMod = 1u << 16;

double seconds(const RTPTime &t)
{
    return t.GetDouble();
}
} // namespace

RTPSourceData::RTPSourceData(uint32_t ssrc, const RTPIPv4Address &address)
    : m_ssrc(ssrc)
    , m_address(address)
{
}

void RTPSourceData::initSequence(uint16_t seq)
{
    m_baseSeq = seq;
    m_maxSeq = seq;
    // One past the 16-bit range plus one, so no real sequence number can match until a jump sets
    // it.
    m_badSeq = seqMod + 1;
    m_cycles = 0;
    m_received = 0;
    m_receivedPrior = 0;
    m_expectedPrior = 0;
    m_seqInitialised = true;
}

int32_t RTPSourceData::INF_GetCumulativeLost() const
{
    if (!m_seqInitialised)
        return 0;
    // Base 100, highest 109 and 8 received give 10 - 8 = 2 lost. Duplicates count as received, so
    // the result can be negative.
    const int64_t expected = int64_t(m_cycles) + m_maxSeq - m_baseSeq + 1;
    return int32_t(expected - int64_t(m_received));
}

bool RTPSourceData::checkProbation(uint16_t seq)
{
    if (m_probation == 0)
        return true;
    // A gap restarts the run, and the packet that broke it counts as the first of the new one.
    if (m_probationStarted && seq == uint16_t(m_probationSeq + 1))
        --m_probation;
    else
        m_probation = minSequential - 1;
    m_probationStarted = true;
    m_probationSeq = seq;
    return m_probation == 0;
}

bool RTPSourceData::acceptPacket(RTPPacket *packet, double clockRate)
{
    // Tested before any state changes, so a refused packet is not counted as received and later
    // shows up as loss.
    if (m_queueCount == maxQueuedPackets)
        return false;
    const uint16_t seq = packet->GetSequenceNumber();
    uint32_t extended;
    if (!m_seqInitialised) {
        initSequence(seq);
        extended = seq;
    } else {
        // Modulo 65536 distance ahead of the highest number. With highest 65535, seq 2 gives 3;
        // being smaller, it adds a cycle and extends to 65538.
        const uint16_t udelta = uint16_t(seq - m_maxSeq);
        if (udelta < maxDropout) {
            if (seq < m_maxSeq)
                m_cycles += seqMod;
            m_maxSeq = seq;
            extended = m_cycles + seq;
        } else if (udelta <= seqMod - maxMisorder) {
            // A large jump: accepted only when the next packet confirms it (the sender restarted).
            if (seq != m_badSeq) {
                m_badSeq = (seq + 1u) & (seqMod - 1);
                return false;
            }
            initSequence(seq);
            extended = seq;
        } else {
            // Late or duplicate: its number belongs to the current or the previous cycle.
            extended = (seq > m_maxSeq && m_cycles >= seqMod) ? m_cycles - seqMod + seq : m_cycles + seq;
        }
    }
    ++m_received;
    m_receivedSinceReport = true;
    packet->SetExtendedSequenceNumber(extended);

    if (clockRate > 0) {
        const RTPTime t = packet->GetReceiveTime();
        const int64_t arrival = int64_t(std::llround(seconds(t) * clockRate));
        // Unsigned 32-bit subtraction keeps the difference meaningful when the RTP timestamp
        // wraps; the unknown clock offset cancels between two transits.
        const int64_t transit = int64_t(uint32_t(arrival) - packet->GetTimestamp());
        if (m_haveTransit) {
            int32_t d = int32_t(uint32_t(transit - m_transit));
            m_jitter += (std::fabs(double(d)) - m_jitter) / 16.0;
        }
        m_transit = transit;
        m_haveTransit = true;
    }

    // The packet time, from consecutive packets; a step over 200 ms is a jump, not a packet.
    const uint32_t timestamp = packet->GetTimestamp();
    if (m_haveLastPacket && extended == m_lastExtendedSeq + 1) {
        const uint32_t step = timestamp - m_lastTimestamp;
        if (step != 0 && (clockRate <= 0 || step <= clockRate / 5))
            m_timestampStep = step;
    }
    // Late packets must not become the reference for the next step, but a fall of more than
    // maxMisorder means the numbering restarted.
    if (!m_haveLastPacket || extended > m_lastExtendedSeq || extended + maxMisorder < m_lastExtendedSeq) {
        m_lastExtendedSeq = extended;
        m_lastTimestamp = timestamp;
        m_haveLastPacket = true;
    }

    m_queue[(m_queueHead + m_queueCount) % maxQueuedPackets] = packet;
    ++m_queueCount;
    m_lastHeard = packet->GetReceiveTime();
    m_lastRtpArrival = m_lastHeard;
    return true;
}

RTPPacket *RTPSourceData::takePacket()
{
    if (!m_queueCount)
        return nullptr;
    RTPPacket *packet = m_queue[m_queueHead];
    m_queueHead = (m_queueHead + 1) % maxQueuedPackets;
    --m_queueCount;
    return packet;
}

void RTPSourceData::onSenderReport(uint32_t ntpMiddle32, const RTPTime &received)
{
    m_lastSrMiddle = ntpMiddle32;
    m_lastSrReceived = received;
    m_lastHeard = received;
}

void RTPSourceData::onReportOnUs(const RTCPReportBlock &block, const RTPTime &now)
{
    m_lastHeard = now;
    if (block.lsr == 0)
        return;
    // RFC 3550 6.4.1: RTT = A - LSR - DLSR, in 1/65536 s.
    const uint32_t rtt = now.ntpMiddle32() - block.lsr - block.dlsr;
    if (rtt & 0x80000000u)
        return; // the peer's delay exceeds our clock's view: a bogus report
    // Widened to 64 bits before multiplying; an rtt of 32768 becomes 500000 microseconds.
    const uint64_t usecs = (uint64_t(rtt) * 1000000u) >> 16;
    m_roundTrip = RTPTime{uint32_t(usecs / 1000000u), uint32_t(usecs % 1000000u)};
}

bool RTPSourceData::makeReportBlock(RTCPReportBlock &block, const RTPTime &now)
{
    // Each successful call closes the interval, so a second call fails until another packet is
    // accepted.
    if (!m_seqInitialised || !m_receivedSinceReport)
        return false;
    m_receivedSinceReport = false;
    const uint32_t extendedMax = m_cycles + m_maxSeq;
    const uint32_t expected = extendedMax - m_baseSeq + 1;
    const uint32_t expectedInterval = expected - m_expectedPrior;
    const uint32_t receivedInterval = m_received - m_receivedPrior;
    m_expectedPrior = expected;
    m_receivedPrior = m_received;
    const int64_t lostInterval = int64_t(expectedInterval) - int64_t(receivedInterval);

    block.ssrc = m_ssrc;
    // Loss in 1/256 units: 10 lost of 100 expected gives 2560 / 100 = 25. Duplicates can make the
    // loss negative, which is reported as 0.
    block.fractionLost =
        (expectedInterval == 0 || lostInterval <= 0) ? 0 : uint8_t((uint64_t(lostInterval) << 8) / expectedInterval);
    block.cumulativeLost = INF_GetCumulativeLost();
    block.extendedHighestSeq = extendedMax;
    block.jitter = uint32_t(m_jitter);
    block.lsr = m_lastSrMiddle;
    if (m_lastSrMiddle) {
        const double delay = seconds(now) - seconds(m_lastSrReceived);
        // Delay since the last sender report in 1/65536 s, so half a second is 32768; a clock that
        // stepped back yields 0.
        block.dlsr = delay > 0 ? uint32_t(delay * 65536.0) : 0;
    } else {
        block.dlsr = 0;
    }
    return true;
}

} // namespace talrtp
