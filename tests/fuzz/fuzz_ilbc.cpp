// libFuzzer target: payloads of every length into the iLBC decoder, and the same bytes as PCM into the encoder.
#include "IlbcDecoder.h"
#include "IlbcEncoder.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const int ms = (data[0] & 1) ? 30 : 20;
    const bool enhancer = (data[0] & 2) != 0;
    ilbc::IlbcDecoder dec(ms, enhancer);
    std::vector<int16_t> pcm(size_t(dec.frameSamples()));
    // Each chunk: one length byte, then that many payload bytes; length 255 stands for a lost frame.
    size_t pos = 1;
    while (pos < size) {
        const size_t length = data[pos++];
        if (length == 255) {
            dec.conceal(pcm.data());
            continue;
        }
        const size_t take = std::min(length, size - pos);
        std::vector<uint8_t> payload(data + pos, data + pos + take);
        dec.decode(payload.empty() ? nullptr : payload.data(), payload.size(), pcm.data());
        pos += take;
    }

    ilbc::IlbcEncoder enc(ms);
    std::vector<int16_t> in(size_t(enc.frameSamples()), 0);
    std::vector<uint8_t> out(size_t(enc.frameBytes()));
    std::memcpy(in.data(), data, std::min(size, in.size() * sizeof(int16_t)));
    enc.encode(in.data(), out.data());
    // What the encoder makes, the decoder must take.
    return dec.decode(out.data(), out.size(), pcm.data()) ? 0 : (__builtin_trap(), 0);
}
