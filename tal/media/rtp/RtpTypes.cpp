/*
 * Reads the system clock and converts its seconds and microseconds to the 64-bit NTP form and its
 * middle 32 bits for RTCP, and maps the session's error codes to English text.
 */
#include "RtpTypes.h"

#include <sys/time.h>

namespace talrtp
{

namespace
{
constexpr uint32_t ntpEpochOffset = 2208988800u; // seconds from 1900 to 1970
}

RTPTime RTPTime::CurrentTime()
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return RTPTime{uint32_t(tv.tv_sec), uint32_t(tv.tv_usec)};
}

void RTPTime::ntp(uint32_t &msw, uint32_t &lsw) const
{
    // The sum is taken modulo 2^32, so it wraps in 2036 as the NTP seconds field itself does.
    msw = seconds + ntpEpochOffset;
    // Turns microseconds into a 32-bit binary fraction; without the 64-bit widening the shift
    // would lose the value. 500000 gives 0x80000000, half a second.
    lsw = uint32_t((uint64_t(microseconds) << 32) / 1000000u);
}

uint32_t RTPTime::ntpMiddle32() const
{
    uint32_t msw, lsw;
    ntp(msw, lsw);
    // Low 16 bits of the seconds above the high 16 of the fraction, so the value wraps every 65536
    // s, about 18 hours.
    return (msw << 16) | (lsw >> 16);
}

std::string RTPGetErrorString(int error)
{
    switch (error) {
    case ERR_RTP_OK:
        return "No error";
    case ERR_RTP_SESSION_ALREADYCREATED:
        return "The session is already created";
    case ERR_RTP_SESSION_NOTCREATED:
        return "The session has not been created";
    case ERR_RTP_CANTCREATESOCKET:
        return "Cannot create a UDP socket";
    case ERR_RTP_CANTBINDSOCKET:
        return "Cannot bind the UDP socket to the requested port";
    case ERR_RTP_NOFREEPORTINRANGE:
        return "No free RTP/RTCP port pair in the port range";
    case ERR_RTP_INVALIDPORTRANGE:
        return "The port range is invalid";
    case ERR_RTP_NODESTINATION:
        return "No destination has been added";
    case ERR_RTP_DESTINATIONEXISTS:
        return "The destination was already added";
    case ERR_RTP_INVALIDADDRESS:
        return "The address is invalid";
    case ERR_RTP_PACKETTOOLARGE:
        return "The packet is larger than the maximum packet size";
    case ERR_RTP_NODEFAULTPAYLOADTYPE:
        return "No default payload type has been set";
    case ERR_RTP_SENDFAILED:
        return "Sending the packet failed";
    case ERR_RTP_INVALIDPAYLOADTYPE:
        return "The payload type is outside 0 to 127 or clashes with RTCP";
    default:
        return "Unknown error code";
    }
}

} // namespace talrtp
