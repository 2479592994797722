/*
 * Converts between linear samples and A-law, one byte per sample, in a single pass without state
 * between calls.
 */
#include "PCMA_Codec.h"

#include "G711Inline.h"

PCMA_Codec::PCMA_Codec(const MediaCodecInfo &info, Logger *logger)
    : G711_Codec(info, logger)
{
}

long PCMA_Codec::encode(short *pcm, char *out, EncodingParams *p)
{
    const long n = samplesIn(p);
    auto *code = reinterpret_cast<unsigned char *>(out);
    for (long i = 0; i < n; ++i)
        code[i] = G711Inline::linearToAlaw(pcm[i]);
    // One byte per sample, so the sample count is also the coded size.
    return n;
}

long PCMA_Codec::decode(short *pcmOut, char *in, int inLen, EncodingParams *)
{
    const auto *code = reinterpret_cast<const unsigned char *>(in);
    for (int i = 0; i < inLen; ++i)
        pcmOut[i] = G711Inline::alawToLinear(code[i]);
    // Counts linear bytes: 160 coded bytes give 320 at 2 bytes per sample.
    return long(inLen) * info.bytesPerSample;
}
