/*
 * Turns RTCP datagrams into visitor callbacks and builds outgoing compounds, converting between
 * host values and big-endian wire fields. Reading takes two passes over the datagram: validPacket
 * bounds the packets first, and the reporting pass then reads fields at fixed offsets without
 * further length checks. Building works out the sizes first, so nothing is written when the result
 * would not fit. Neither direction keeps state between calls.
 */
#include "RTCPCompound.h"

#include <cstring>

namespace talrtp
{

namespace
{
constexpr uint8_t ptSR = 200, ptRR = 201, ptSDES = 202, ptBYE = 203, ptAPP = 204;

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

// The loss count is 24 bits wide, so bit 23 is copied into the upper byte: wire ff ff fe becomes
// 0xfffffffe, which is -2.
RTCPReportBlock readBlock(const uint8_t *p)
{
    RTCPReportBlock b;
    b.ssrc = be32(p);
    b.fractionLost = p[4];
    uint32_t lost = (uint32_t(p[5]) << 16) | (uint32_t(p[6]) << 8) | p[7];
    if (lost & 0x800000)
        lost |= 0xff000000u;
    b.cumulativeLost = int32_t(lost);
    b.extendedHighestSeq = be32(p + 8);
    b.jitter = be32(p + 12);
    b.lsr = be32(p + 16);
    b.dlsr = be32(p + 20);
    return b;
}

// Clamps the loss count to the signed 24-bit range first, because plain masking would turn
// 0x800000 lost packets into a negative count.
void writeBlock(uint8_t *p, const RTCPReportBlock &b)
{
    put32(p, b.ssrc);
    p[4] = b.fractionLost;
    int32_t lost = b.cumulativeLost;
    if (lost > 0x7fffff)
        lost = 0x7fffff;
    if (lost < -0x800000)
        lost = -0x800000;
    const uint32_t wire = uint32_t(lost) & 0xffffff;
    p[5] = uint8_t(wire >> 16);
    p[6] = uint8_t(wire >> 8);
    p[7] = uint8_t(wire);
    put32(p + 8, b.extendedHighestSeq);
    put32(p + 12, b.jitter);
    put32(p + 16, b.lsr);
    put32(p + 20, b.dlsr);
}

// Checks one packet's header and length; the payload-specific minimum sizes too.
bool validPacket(const uint8_t *p, size_t length, size_t &packetLength)
{
    if (length < 4 || (p[0] >> 6) != 2)
        return false;
    // The length field counts 32-bit words minus one, so 6 means 28 bytes. The result is at least
    // 4, which keeps the walks in parse moving forward.
    packetLength = (size_t(p[2] << 8 | p[3]) + 1) * 4;
    if (packetLength > length)
        return false;
    const uint8_t count = p[0] & 0x1f;
    switch (p[1]) {
    case ptSR:
        // A sender report needs 28 bytes before its 24-byte blocks: a count of 2 asks for at least
        // 76. Longer packets pass, and the surplus is ignored.
        return packetLength >= 28 + size_t(count) * 24;
    case ptRR:
        return packetLength >= 8 + size_t(count) * 24;
    case ptBYE:
        return packetLength >= 4 + size_t(count) * 4;
    default:
        return true;
    }
}
} // namespace

bool RTCPCompound::parse(const uint8_t *data, size_t length, RTCPCompoundVisitor &visitor)
{
    // A.2: the first packet is an SR or RR without padding, every packet is version 2 and
    // the lengths add up to the datagram; only the last may carry padding.
    if (length < 8 || length % 4 != 0)
        return false;
    if ((data[0] & 0x20) || (data[1] != ptSR && data[1] != ptRR))
        return false;
    size_t offset = 0;
    while (offset < length) {
        size_t packetLength = 0;
        if (!validPacket(data + offset, length - offset, packetLength))
            return false;
        if ((data[offset] & 0x20) && offset + packetLength != length)
            return false;
        offset += packetLength;
    }

    // The bounds were proved above, so the lengths and counts can be used here as they stand.
    offset = 0;
    while (offset < length) {
        const uint8_t *p = data + offset;
        const size_t packetLength = (size_t(p[2] << 8 | p[3]) + 1) * 4;
        const uint8_t count = p[0] & 0x1f;
        switch (p[1]) {
        case ptSR: {
            const uint32_t ssrc = be32(p + 4);
            RTCPSenderInfo info;
            info.ntpMsw = be32(p + 8);
            info.ntpLsw = be32(p + 12);
            info.rtpTimestamp = be32(p + 16);
            info.packetCount = be32(p + 20);
            info.octetCount = be32(p + 24);
            // The report callback comes before its blocks: RTPSession creates the source in it and
            // merely looks it up in onReportBlock.
            visitor.onSenderReport(ssrc, info);
            for (int i = 0; i < count; ++i)
                visitor.onReportBlock(ssrc, readBlock(p + 28 + i * 24));
            break;
        }
        case ptRR: {
            const uint32_t ssrc = be32(p + 4);
            visitor.onReceiverReport(ssrc);
            for (int i = 0; i < count; ++i)
                visitor.onReportBlock(ssrc, readBlock(p + 8 + i * 24));
            break;
        }
        case ptBYE:
            for (int i = 0; i < count; ++i)
                visitor.onBye(be32(p + 4 + i * 4));
            break;
        // These packets had their header and length checked but produce no callback.
        case ptSDES:
        case ptAPP:
        default:
            break;
        }
        offset += packetLength;
    }
    return true;
}

size_t RTCPCompound::build(uint8_t *out,
                           size_t capacity,
                           uint32_t ssrc,
                           const RTCPSenderInfo *senderInfo,
                           const std::vector<RTCPReportBlock> &blocks,
                           const std::string &cname,
                           bool bye)
{
    // The count field has five bits and the CNAME length one byte, so surplus blocks and text are
    // cut off instead of spilling into neighbouring fields.
    const size_t count = blocks.size() > 31 ? 31 : blocks.size();
    const size_t cnameLength = cname.size() > 255 ? 255 : cname.size();
    const size_t reportLength = (senderInfo ? 28 : 8) + count * 24;
    // SDES: header, SSRC, CNAME item (type, length, text), a null item, padded to 32 bits.
    const size_t sdesLength = (8 + 2 + cnameLength + 1 + 3) / 4 * 4;
    const size_t byeLength = bye ? 8 : 0;
    const size_t total = reportLength + sdesLength + byeLength;
    if (total > capacity)
        return 0;

    uint8_t *p = out;
    p[0] = uint8_t(0x80 | count);
    p[1] = senderInfo ? ptSR : ptRR;
    // An SR with one block is 52 bytes long, which gives a length field of 12.
    put16(p + 2, uint16_t(reportLength / 4 - 1));
    put32(p + 4, ssrc);
    size_t offset = 8;
    if (senderInfo) {
        put32(p + 8, senderInfo->ntpMsw);
        put32(p + 12, senderInfo->ntpLsw);
        put32(p + 16, senderInfo->rtpTimestamp);
        put32(p + 20, senderInfo->packetCount);
        put32(p + 24, senderInfo->octetCount);
        // Blocks follow the sender info in an SR; in an RR they start right after the SSRC, at 8.
        offset = 28;
    }
    for (size_t i = 0; i < count; ++i, offset += 24)
        writeBlock(p + offset, blocks[i]);

    p = out + reportLength;
    // The zero fill supplies the null item and the padding. A CNAME of 8 characters uses 19 bytes
    // and is rounded up to 20.
    std::memset(p, 0, sdesLength);
    p[0] = 0x81;
    p[1] = ptSDES;
    put16(p + 2, uint16_t(sdesLength / 4 - 1));
    put32(p + 4, ssrc);
    p[8] = 1; // CNAME
    p[9] = uint8_t(cnameLength);
    std::memcpy(p + 10, cname.data(), cnameLength);

    if (bye) {
        p = out + reportLength + sdesLength;
        p[0] = 0x81;
        p[1] = ptBYE;
        // A length field of 1 stands for two words: the header and one SSRC.
        put16(p + 2, 1);
        put32(p + 4, ssrc);
    }
    return total;
}

} // namespace talrtp
