/*
 * Runs both directions through the shared frame coder with one nibble order, so packing and
 * unpacking always match each other.
 */
#include "G726_32_Codec.h"

G726_32_Codec::G726_32_Codec(const MediaCodecInfo &info, Logger *logger)
    : G726_Codec(info, logger)
{
}

long G726_32_Codec::encode(short *pcm, char *out, EncodingParams *p)
{
    return encodeFrames(pcm, out, p, NibbleOrder::EarlierLow);
}

long G726_32_Codec::decode(short *pcmOut, char *in, int inLen, EncodingParams *p)
{
    return decodeFrames(pcmOut, in, inLen, p, NibbleOrder::EarlierLow);
}
