// RTCP compound packets (RFC 3550 section 6): the SR, RR, SDES and BYE packets a
// session reads and writes. Parsing validates the whole compound first
// (section A.2) and only then reports its parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace talrtp
{

struct RTCPReportBlock {
    uint32_t ssrc = 0; // the source this block reports on
    uint8_t fractionLost = 0;
    int32_t cumulativeLost = 0; // 24-bit signed on the wire
    uint32_t extendedHighestSeq = 0;
    uint32_t jitter = 0; // timestamp units
    uint32_t lsr = 0;
    uint32_t dlsr = 0; // 1/65536 s
};

struct RTCPSenderInfo {
    uint32_t ntpMsw = 0;
    uint32_t ntpLsw = 0;
    uint32_t rtpTimestamp = 0;
    uint32_t packetCount = 0;
    uint32_t octetCount = 0;
};

class RTCPCompoundVisitor
{
public:
    virtual ~RTCPCompoundVisitor() = default;
    virtual void onSenderReport(uint32_t ssrc, const RTCPSenderInfo &info) = 0;
    virtual void onReceiverReport(uint32_t ssrc) = 0;
    virtual void onReportBlock(uint32_t reporterSsrc, const RTCPReportBlock &block) = 0;
    virtual void onBye(uint32_t ssrc) = 0;
};

class RTCPCompound
{
public:
    // False, with nothing reported, when the datagram is not a valid compound packet.
    static bool parse(const uint8_t *data, size_t length, RTCPCompoundVisitor &visitor);
    // One SR (with sender info) or RR, its report blocks (at most 31), an SDES with
    // the CNAME and, when `bye` is set, a BYE. Returns the length, 0 when it does not fit.
    static size_t build(uint8_t *out,
                        size_t capacity,
                        uint32_t ssrc,
                        const RTCPSenderInfo *senderInfo,
                        const std::vector<RTCPReportBlock> &blocks,
                        const std::string &cname,
                        bool bye);
};

} // namespace talrtp
