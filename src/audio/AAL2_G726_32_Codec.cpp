/*
 * Runs the base class's G.726 frame routines with the high nibble first; both directions must name
 * the same order, or neighbouring samples swap.
 */
#include "AAL2_G726_32_Codec.h"

AAL2_G726_32_Codec::AAL2_G726_32_Codec(const MediaCodecInfo &info, Logger *logger)
    : G726_Codec(info, logger)
{
}

long AAL2_G726_32_Codec::encode(short *pcm, char *out, EncodingParams *p)
{
    return encodeFrames(pcm, out, p, NibbleOrder::EarlierHigh);
}

long AAL2_G726_32_Codec::decode(short *pcmOut, char *in, int inLen, EncodingParams *p)
{
    return decodeFrames(pcmOut, in, inLen, p, NibbleOrder::EarlierHigh);
}
