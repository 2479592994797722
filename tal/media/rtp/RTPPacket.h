// One RTP packet (RFC 3550 section 5.1) held in a fixed buffer, parsed from a
// datagram or built for sending. Received packets come from the session's pool.
#pragma once

#include "RtpTypes.h"

#include <cstddef>
#include <cstdint>

namespace talrtp
{

class RTPPacket
{
public:
    static constexpr size_t maxPacketSize = 2048;

    // Takes a copy of the datagram; false (and nothing valid kept) when it is not
    // a well-formed RTP version 2 packet or is larger than the buffer.
    bool parse(const uint8_t *data, size_t length);

    // Writes header and payload into `out`; returns the packet length, 0 when it does not fit.
    static size_t build(uint8_t *out,
                        size_t capacity,
                        uint8_t payloadType,
                        bool marker,
                        uint16_t sequenceNumber,
                        uint32_t timestamp,
                        uint32_t ssrc,
                        const void *payload,
                        size_t payloadLength);

    uint8_t GetPayloadType() const
    {
        return m_payloadType;
    }
    bool HasMarker() const
    {
        return m_marker;
    }
    uint16_t GetSequenceNumber() const
    {
        return uint16_t(m_extendedSequenceNumber & 0xffff);
    }
    // 16-bit number plus the source's wrap count (RFC 3550 A.1).
    uint32_t GetExtendedSequenceNumber() const
    {
        return m_extendedSequenceNumber;
    }
    void SetExtendedSequenceNumber(uint32_t number)
    {
        m_extendedSequenceNumber = number;
    }
    uint32_t GetTimestamp() const
    {
        return m_timestamp;
    }
    uint32_t GetSSRC() const
    {
        return m_ssrc;
    }
    int GetCSRCCount() const
    {
        return m_csrcCount;
    }
    size_t GetPacketLength() const
    {
        return m_length;
    }
    uint8_t *GetPayloadData()
    {
        return m_buffer + m_payloadOffset;
    }
    const uint8_t *GetPayloadData() const
    {
        return m_buffer + m_payloadOffset;
    }
    size_t GetPayloadLength() const
    {
        return m_payloadLength;
    }
    RTPTime GetReceiveTime() const
    {
        return m_receiveTime;
    }
    void SetReceiveTime(const RTPTime &t)
    {
        m_receiveTime = t;
    }

private:
    uint8_t m_buffer[maxPacketSize];
    size_t m_length = 0;
    size_t m_payloadOffset = 0;
    size_t m_payloadLength = 0;
    uint32_t m_extendedSequenceNumber = 0;
    uint32_t m_timestamp = 0;
    uint32_t m_ssrc = 0;
    RTPTime m_receiveTime;
    uint8_t m_payloadType = 0;
    uint8_t m_csrcCount = 0;
    bool m_marker = false;
};

} // namespace talrtp
