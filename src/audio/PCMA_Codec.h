// G.711 A-law, payload type 8.
#pragma once

#include "G711_Codec.h"

// Supplies the A-law conversion in both directions; the remaining codec behaviour is inherited
// from G711_Codec.
class PCMA_Codec : public G711_Codec
{
    Q_OBJECT
public:
    PCMA_Codec(const MediaCodecInfo &info, Logger *logger);

    long encode(short *pcm, char *out, EncodingParams *p) override;
    long decode(short *pcmOut, char *in, int inLen, EncodingParams *p) override;
};
