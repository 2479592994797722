// G.726-32 as RFC 3551 packs it: the earlier sample in the low nibble.
#pragma once

#include "G726_Codec.h"

class G726_32_Codec : public G726_Codec
{
    Q_OBJECT
public:
    G726_32_Codec(const MediaCodecInfo &info, Logger *logger);

    long encode(short *pcm, char *out, EncodingParams *p) override;
    long decode(short *pcmOut, char *in, int inLen, EncodingParams *p) override;
};
