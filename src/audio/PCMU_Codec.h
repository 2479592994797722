// G.711 mu-law, payload type 0.
#pragma once

#include "G711_Codec.h"

// Supplies the mu-law conversion in both directions; the remaining codec behaviour is inherited
// from G711_Codec.
class PCMU_Codec : public G711_Codec
{
    Q_OBJECT
public:
    PCMU_Codec(const MediaCodecInfo &info, Logger *logger);

    long encode(short *pcm, char *out, EncodingParams *p) override;
    long decode(short *pcmOut, char *in, int inLen, EncodingParams *p) override;
};
