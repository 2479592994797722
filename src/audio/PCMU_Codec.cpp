/*
 * Converts between linear samples and mu-law bytes one for one, keeping no state between calls.
 */
#include "PCMU_Codec.h"

#include "G711Inline.h"

PCMU_Codec::PCMU_Codec(const MediaCodecInfo &info, Logger *logger)
    : G711_Codec(info, logger)
{
}

long PCMU_Codec::encode(short *pcm, char *out, EncodingParams *p)
{
    const long n = samplesIn(p);
    auto *code = reinterpret_cast<unsigned char *>(out);
    for (long i = 0; i < n; ++i)
        code[i] = G711Inline::linearToUlaw(pcm[i]);
    // One code byte per sample, so the sample count is also the byte count.
    return n;
}

long PCMU_Codec::decode(short *pcmOut, char *in, int inLen, EncodingParams *)
{
    const auto *code = reinterpret_cast<const unsigned char *>(in);
    for (int i = 0; i < inLen; ++i)
        pcmOut[i] = G711Inline::ulawToLinear(code[i]);
    // Counts PCM bytes, not samples: 160 codes at 2 bytes per sample return 320.
    return long(inLen) * info.bytesPerSample;
}
