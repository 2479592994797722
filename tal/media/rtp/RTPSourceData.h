// What a session knows of one remote source (one SSRC): RFC 3550 A.1 sequence
// state, A.3 loss, A.8 interarrival jitter, the round-trip time from its
// reports, and the queue of its packets waiting to be read.
#pragma once

#include "RtpTypes.h"

#include <cstddef>
#include <cstdint>

namespace talrtp
{

class RTPPacket;
struct RTCPReportBlock;

class RTPSourceData
{
public:
    static constexpr size_t maxQueuedPackets = 256;

    RTPSourceData(uint32_t ssrc, const RTPIPv4Address &address);

    uint32_t GetSSRC() const
    {
        return m_ssrc;
    }
    RTPIPv4Address GetAddress() const
    {
        return m_address;
    }
    bool HasData() const
    {
        return m_queueCount > 0;
    }

    // Interarrival jitter in timestamp units (RFC 3550 A.8).
    uint32_t INF_GetJitter() const
    {
        return uint32_t(m_jitter);
    }
    // Round-trip time from this source's last report on us; zero before any.
    RTPTime INF_GetRoundtripTime() const
    {
        return m_roundTrip;
    }
    uint32_t INF_GetNumPacketsReceived() const
    {
        return m_received;
    }
    int32_t INF_GetCumulativeLost() const;
    RTPTime INF_GetLastHeardTime() const
    {
        return m_lastHeard;
    }
    // Arrival of its latest RTP packet (reports do not count).
    RTPTime INF_GetLastRtpArrival() const
    {
        return m_lastRtpArrival;
    }
    // Its packet time: the timestamp step between its last packets in sequence, in seconds
    // (`unit`: seconds per timestamp unit); `fallback` before two such packets.
    double packetSeconds(double unit, double fallback) const
    {
        return m_timestampStep ? m_timestampStep * unit : fallback;
    }

    // Files a parsed packet: false when the sequence check refuses it (a large
    // jump not yet confirmed, A.1) or the queue is full; the caller keeps the packet then.
    bool acceptPacket(RTPPacket *packet, double clockRate);
    // RFC 3550 A.1 probation: true once minSequential packets came in sequence.
    bool checkProbation(uint16_t seq);
    static constexpr int minSequential = 2;
    RTPPacket *takePacket();

    void onSenderReport(uint32_t ntpMiddle32, const RTPTime &received);
    void onReportOnUs(const RTCPReportBlock &block, const RTPTime &now);
    // The report block about this source for the next RTCP packet; advances the interval counters.
    bool makeReportBlock(RTCPReportBlock &block, const RTPTime &now);
    void heard(const RTPTime &now)
    {
        m_lastHeard = now;
    }

    bool byeReceived = false;

private:
    void initSequence(uint16_t seq);

    uint32_t m_ssrc;
    RTPIPv4Address m_address;
    bool m_seqInitialised = false;
    int m_probation = minSequential;
    bool m_probationStarted = false;
    uint16_t m_probationSeq = 0;
    uint16_t m_maxSeq = 0;
    uint32_t m_cycles = 0;
    uint32_t m_baseSeq = 0;
    uint32_t m_badSeq = 0;
    uint32_t m_received = 0;
    uint32_t m_expectedPrior = 0;
    uint32_t m_receivedPrior = 0;
    bool m_haveTransit = false;
    int64_t m_transit = 0;
    double m_jitter = 0;
    bool m_receivedSinceReport = false;
    uint32_t m_lastSrMiddle = 0;
    RTPTime m_lastSrReceived;
    RTPTime m_roundTrip;
    RTPTime m_lastHeard;
    RTPTime m_lastRtpArrival;
    bool m_haveLastPacket = false;
    uint32_t m_lastExtendedSeq = 0;
    uint32_t m_lastTimestamp = 0;
    uint32_t m_timestampStep = 0;
    RTPPacket *m_queue[maxQueuedPackets] = {};
    size_t m_queueHead = 0;
    size_t m_queueCount = 0;
};

} // namespace talrtp
