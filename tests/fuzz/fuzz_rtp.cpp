// Random datagrams into the RTP and RTCP parsers and a source's sequence state.
#include "RTCPCompound.h"
#include "RTPPacket.h"
#include "RTPSourceData.h"

#include <cstddef>
#include <cstdint>

namespace
{
struct CountingVisitor : talrtp::RTCPCompoundVisitor {
    void onSenderReport(uint32_t ssrc, const talrtp::RTCPSenderInfo &info) override
    {
        sum += ssrc + info.packetCount;
    }
    void onReceiverReport(uint32_t ssrc) override
    {
        sum += ssrc;
    }
    void onReportBlock(uint32_t, const talrtp::RTCPReportBlock &block) override
    {
        sum += uint32_t(block.cumulativeLost) + block.jitter;
    }
    void onBye(uint32_t ssrc) override
    {
        sum += ssrc;
    }
    uint64_t sum = 0;
};
} // namespace

// The whole input is first read as one RTCP compound, then again from its start as length-prefixed
// datagrams.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CountingVisitor visitor;
    talrtp::RTCPCompound::parse(data, size, visitor);

    // The input also as a run of RTP datagrams, each prefixed by one length byte.
    static talrtp::RTPPacket packets[4];
    // Built anew for each input, so no sequence state carries over between runs, unlike the static
    // packets.
    talrtp::RTPSourceData source(1, talrtp::RTPIPv4Address(0x7f000001, 4000));
    size_t offset = 0;
    int slot = 0;
    while (offset < size) {
        const size_t length = data[offset++];
        // A length beyond the end is cut to what remains: 200 with 50 bytes left takes 50. Even a
        // length of 0 consumes its own byte, so the loop ends.
        const size_t take = length < size - offset ? length : size - offset;
        talrtp::RTPPacket &packet = packets[slot];
        if (packet.parse(data + offset, take)) {
            // The volatile target keeps the compiler from dropping these reads.
            volatile size_t sink = packet.GetPayloadLength() + packet.GetCSRCCount();
            (void)sink;
            if (source.acceptPacket(&packet, 8000.0))
                source.takePacket();
            // Moves on only after a successful parse, so a packet's slot is reused once three more
            // have parsed.
            slot = (slot + 1) % 4;
        }
        offset += take;
    }
    talrtp::RTCPReportBlock block;
    source.makeReportBlock(block, talrtp::RTPTime{1000, 0});
    uint8_t out[1500];
    talrtp::RTCPCompound::build(out, sizeof out, 1, nullptr, {block}, "fuzz@localhost", true);
    talrtp::RTCPCompound::parse(out, sizeof out, visitor);
    return 0;
}
