/*
 * Checks and copies a received RTP datagram into the packet's own buffer, or writes a fixed
 * 12-byte header and payload into the caller's. Parsing moves an offset past the optional header
 * parts and an end back over the padding; what lies between is the payload. Fields are stored once
 * the checks have passed.
 */
#include "RTPPacket.h"

#include <cstring>

namespace talrtp
{

namespace
{
uint16_t be16(const uint8_t *p)
{
    return uint16_t((p[0] << 8) | p[1]);
}
uint32_t be32(const uint8_t *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
void put16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}
void put32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}
} // namespace

bool RTPPacket::parse(const uint8_t *data, size_t length)
{
    // Cleared first, so a refused datagram leaves a packet length of 0 even when the pooled object
    // held a packet before.
    m_length = 0;
    if (length < 12 || length > maxPacketSize)
        return false;
    if ((data[0] >> 6) != 2)
        return false;
    const bool padding = data[0] & 0x20;
    const bool extension = data[0] & 0x10;
    const uint8_t csrcCount = data[0] & 0x0f;
    const uint8_t payloadType = data[1] & 0x7f;
    // 72 to 76 would be RTCP SR/RR/SDES/BYE/APP with the marker bit (RFC 5761 section 4).
    if (payloadType >= 72 && payloadType <= 76)
        return false;
    // Two CSRC entries put the offset at 20.
    size_t offset = 12 + size_t(csrcCount) * 4;
    if (offset > length)
        return false;
    if (extension) {
        if (offset + 4 > length)
            return false;
        // The extension length counts words after its own 4-byte header: at offset 12, a length of
        // 3 moves the offset to 28.
        offset += 4 + size_t(be16(data + offset + 2)) * 4;
        if (offset > length)
            return false;
    }
    size_t end = length;
    if (padding) {
        // The last byte counts the padding, itself included. With 172 bytes, offset 12 and a pad
        // of 4, the payload is 156 bytes.
        const uint8_t pad = data[length - 1];
        if (pad == 0 || pad > end - offset)
            return false;
        end -= pad;
    }
    std::memcpy(m_buffer, data, length);
    m_length = length;
    m_payloadOffset = offset;
    m_payloadLength = end - offset;
    m_marker = data[1] & 0x80;
    m_payloadType = payloadType;
    m_csrcCount = csrcCount;
    // Starts without a wrap count; SetExtendedSequenceNumber can replace it later.
    m_extendedSequenceNumber = be16(data + 2);
    m_timestamp = be32(data + 4);
    m_ssrc = be32(data + 8);
    return true;
}

size_t RTPPacket::build(uint8_t *out,
                        size_t capacity,
                        uint8_t payloadType,
                        bool marker,
                        uint16_t sequenceNumber,
                        uint32_t timestamp,
                        uint32_t ssrc,
                        const void *payload,
                        size_t payloadLength)
{
    const size_t length = 12 + payloadLength;
    if (length > capacity)
        return 0;
    // Version 2 with no padding, extension or CSRC entries, so the payload starts at 12.
    out[0] = 0x80;
    out[1] = uint8_t((marker ? 0x80 : 0) | (payloadType & 0x7f));
    put16(out + 2, sequenceNumber);
    put32(out + 4, timestamp);
    put32(out + 8, ssrc);
    if (payloadLength)
        std::memcpy(out + 12, payload, payloadLength);
    return length;
}

} // namespace talrtp
