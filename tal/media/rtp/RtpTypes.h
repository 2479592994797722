// Small value types of the RTP/RTCP session: times, IPv4 endpoints, error codes.
#pragma once

#include <cstdint>
#include <string>

namespace talrtp
{

// Wall-clock time as seconds and microseconds (receive stamps, NTP fields of RTCP).
struct RTPTime {
    uint32_t seconds = 0;
    uint32_t microseconds = 0;

    static RTPTime CurrentTime();
    double GetDouble() const
    {
        return double(seconds) + double(microseconds) / 1e6;
    }
    // The middle 32 bits of the NTP form of this time (RFC 3550 LSR/DLSR units, 1/65536 s).
    uint32_t ntpMiddle32() const;
    void ntp(uint32_t &msw, uint32_t &lsw) const;
};

class RTPIPv4Address
{
public:
    RTPIPv4Address(uint32_t ip = 0, uint16_t port = 0)
        : m_ip(ip)
        , m_port(port)
    {
    }
    uint32_t GetIP() const
    {
        return m_ip;
    }
    uint16_t GetPort() const
    {
        return m_port;
    }
    bool operator==(const RTPIPv4Address &o) const
    {
        return m_ip == o.m_ip && m_port == o.m_port;
    }
    bool operator!=(const RTPIPv4Address &o) const
    {
        return !(*this == o);
    }

private:
    uint32_t m_ip; // host order
    uint16_t m_port;
};

enum RTPError : int {
    ERR_RTP_OK = 0,
    ERR_RTP_SESSION_ALREADYCREATED = -1,
    ERR_RTP_SESSION_NOTCREATED = -2,
    ERR_RTP_CANTCREATESOCKET = -3,
    ERR_RTP_CANTBINDSOCKET = -4,
    ERR_RTP_NOFREEPORTINRANGE = -5,
    ERR_RTP_INVALIDPORTRANGE = -6,
    ERR_RTP_NODESTINATION = -7,
    ERR_RTP_DESTINATIONEXISTS = -8,
    ERR_RTP_INVALIDADDRESS = -9,
    ERR_RTP_PACKETTOOLARGE = -10,
    ERR_RTP_NODEFAULTPAYLOADTYPE = -11,
    ERR_RTP_SENDFAILED = -12,
    ERR_RTP_INVALIDPAYLOADTYPE = -13,
};

std::string RTPGetErrorString(int error);

} // namespace talrtp
