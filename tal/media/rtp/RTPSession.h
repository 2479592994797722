// RTP/RTCP session over UDP/IPv4 with a poll-and-read model: the owner calls
// Poll() to take in datagrams and send RTCP when due, then reads packets per
// source under the data lock; sending is safe from another thread.
#pragma once

#include "RTCPCompound.h"
#include "RtpTypes.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace talrtp
{

class RTPPacket;
class RTPSourceData;

struct RTPSessionParams {
    double ownTimestampUnit = 1.0 / 8000.0; // seconds per RTP timestamp unit
    double minimumRTCPTransmissionInterval = 5.0; // seconds
    bool usePollThread = false; // this session never runs a thread of its own
    // Accept RTP only from the destinations; when set, the first source after a
    // destination is added is latched instead (a peer behind NAT).
    bool latchFirstSource = false;
    std::string cname;
};

struct RTPUDPv4TransmissionParams {
    uint32_t bindIP = 0; // host order, 0 for any
    uint16_t portbase = 5000;
    uint8_t multicastTTL = 1;
    int RTPSendBuffer = 32768; // -1 keeps the system's size
    int RTPReceiveBuffer = 32768;
    int RTCPSendBuffer = 32768;
    int RTCPReceiveBuffer = 32768;
    bool usePortRange = false;
    uint16_t portRangeLow = 5000;
    uint16_t portRangeHigh = 65534;
};

class RTPSession : public RTCPCompoundVisitor
{
public:
    RTPSession();
    virtual ~RTPSession();
    RTPSession(const RTPSession &) = delete;
    RTPSession &operator=(const RTPSession &) = delete;

    int Create(const RTPSessionParams &sessionParams, RTPUDPv4TransmissionParams &transmissionParams);
    void Destroy();
    bool IsActive() const
    {
        return m_active.load();
    }
    uint16_t GetLocalPort() const
    {
        return m_rtpPort;
    }
    int GetRTPSocket() const
    {
        return m_rtpSocket;
    }
    uint32_t GetLocalSSRC() const
    {
        return m_ssrc.load();
    }
    // Cycles and sequence number of the last packet sent, 0 before any.
    uint64_t GetLastSentExtendedSequenceNumber() const
    {
        return m_lastSentExtendedSequence.load();
    }
    const RTPSessionParams &GetSessionParams() const
    {
        return m_params;
    }

    int AddDestination(const RTPIPv4Address &address);
    void ClearDestinations();
    std::vector<RTPIPv4Address> GetDestinations() const;

    int SetDefaultPayloadType(uint8_t payloadType);
    int SetDefaultMark(bool mark);
    int SetDefaultTimestampIncrement(uint32_t increment);
    int SetMaximumPacketSize(size_t size);
    int IncrementTimestampDefault();
    void SetTimestampUnit(double secondsPerUnit);

    int SendPacket(const void *data, size_t length);
    int SendPacket(const void *data, size_t length, uint8_t payloadType, bool mark, uint32_t timestampIncrement);

    // Takes in every waiting datagram and sends RTCP when it is due.
    int Poll();

    void BeginDataAccess()
    {
        m_dataMutex.lock();
    }
    void EndDataAccess()
    {
        m_dataMutex.unlock();
    }
    bool GotoFirstSource();
    bool GotoNextSource();
    bool GotoFirstSourceWithData();
    RTPSourceData *GetCurrentSourceInfo();
    RTPSourceData *GetSourceInfo(uint32_t ssrc);
    int GetSourceCount() const;
    RTPPacket *GetNextPacket();
    void DeletePacket(RTPPacket *packet);

    // Counters of datagrams refused, for tests and statistics.
    uint64_t droppedForeignPackets() const
    {
        return m_droppedForeign.load();
    }
    uint64_t rtcpPacketsSent() const
    {
        return m_rtcpSent.load();
    }
    // Packets of another SSRC while the locked source is live.
    uint64_t droppedOtherSourcePackets() const
    {
        return m_droppedOtherSource.load();
    }
    // How many of its packet times the locked source must be silent before another SSRC, once
    // through its probation, takes the stream over; the packet time before one is known.
    static constexpr int ssrcLockQuietPackets = 3;
    static constexpr double defaultPacketSeconds = 0.020;

protected:
    virtual void OnRTPPacket(RTPPacket *, const RTPTime &, const RTPIPv4Address *)
    {
    }
    virtual void OnSSRCCollision(RTPSourceData *, const RTPIPv4Address *, bool)
    {
    }
    virtual void OnRTCPReceiverReport(RTPSourceData *)
    {
    }

private:
    void onSenderReport(uint32_t ssrc, const RTCPSenderInfo &info) override;
    void onReceiverReport(uint32_t ssrc) override;
    void onReportBlock(uint32_t reporterSsrc, const RTCPReportBlock &block) override;
    void onBye(uint32_t ssrc) override;

    void closeSockets();
    void receiveRtp();
    void receiveRtcp();
    void handleRtp(const uint8_t *data,
                   size_t length,
                   const RTPIPv4Address &from,
                   const RTPTime &now,
                   const RTPTime &arrival);
    bool acceptsRtpFrom(const RTPIPv4Address &from);
    bool acceptsRtcpFrom(const RTPIPv4Address &from);
    bool admitsSource(RTPPacket *packet, const RTPIPv4Address &from, const RTPTime &now);
    bool isOwnTrafficLooped(const RTPIPv4Address &from, const RTPTime &now);
    RTPSourceData *sourceFor(uint32_t ssrc, const RTPIPv4Address &from);
    void removeStaleSources(const RTPTime &now);
    void sendRtcp(const RTPTime &now, bool bye);
    void scheduleRtcp(const RTPTime &now, double factor);
    RTPPacket *allocatePacket();

    RTPSessionParams m_params;
    std::atomic<bool> m_active{false};
    int m_rtpSocket = -1;
    int m_rtcpSocket = -1;
    uint16_t m_rtpPort = 0;

    // The data lock: sources, their packets, the pool and the receive side.
    std::recursive_mutex m_dataMutex;
    std::vector<std::unique_ptr<RTPSourceData>> m_sources;
    size_t m_currentSource = 0;
    std::vector<std::unique_ptr<RTPPacket>> m_packetStore;
    std::vector<RTPPacket *> m_freePackets;
    RTPTime m_rtcpReceiveTime;
    RTPIPv4Address m_rtcpFrom;
    double m_nextRtcp = 0;
    bool m_latchedRtp = false;
    bool m_latchedRtcp = false;
    RTPIPv4Address m_latchedRtpAddress;
    RTPIPv4Address m_latchedRtcpAddress;
    // The stream is locked to one SSRC once it passed probation; a new destination releases it.
    bool m_ssrcLocked = false;
    uint32_t m_lockedSsrc = 0;
    std::atomic<bool> m_releaseSsrcLock{false};
    // Where our own SSRC came from (RFC 3550 8.2): more of it from there is our traffic looped
    // back, not a new collision. Forgotten after ten RTCP intervals of quiet.
    struct ConflictingAddress {
        RTPIPv4Address address;
        double lastSeen = -1;
    };
    std::array<ConflictingAddress, 4> m_conflictingAddresses{};
    static constexpr double conflictingAddressSeconds = 50.0;

    // The send side, also read by RTCP.
    mutable std::mutex m_sendMutex;
    std::vector<RTPIPv4Address> m_destinations;
    std::atomic<uint32_t> m_ssrc{0};
    uint16_t m_sequence = 0;
    uint32_t m_sequenceCycles = 0;
    std::atomic<uint64_t> m_lastSentExtendedSequence{0};
    uint32_t m_timestamp = 0;
    uint32_t m_lastPacketTimestamp = 0;
    RTPTime m_lastPacketTime;
    bool m_sentSinceReport = false;
    uint32_t m_packetCount = 0;
    uint32_t m_octetCount = 0;
    bool m_hasDefaultPayloadType = false;
    uint8_t m_defaultPayloadType = 0;
    bool m_defaultMark = false;
    uint32_t m_defaultIncrement = 0;
    size_t m_maximumPacketSize = 1400;
    double m_timestampUnit = 1.0 / 8000.0;

    std::atomic<uint64_t> m_droppedForeign{0};
    std::atomic<uint64_t> m_droppedInvalid{0};
    std::atomic<uint64_t> m_rtcpSent{0};
    std::atomic<uint64_t> m_droppedOtherSource{0};
};

} // namespace talrtp
