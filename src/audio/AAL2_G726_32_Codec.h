// G.726-32 in the AAL2 packing (ITU-T I.366.2): the earlier sample in the high nibble.
#pragma once

#include "G726_Codec.h"

class AAL2_G726_32_Codec : public G726_Codec
{
    Q_OBJECT
public:
    AAL2_G726_32_Codec(const MediaCodecInfo &info, Logger *logger);

    long encode(short *pcm, char *out, EncodingParams *p) override;
    long decode(short *pcmOut, char *in, int inLen, EncodingParams *p) override;
};
