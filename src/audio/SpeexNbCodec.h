// Speex narrowband (8 kHz): the int 1 to 8 picks a quality of 0, 2, 3, 5, 7, 9, 10, 1.
#pragma once

#include "Speex_Codec.h"

class SpeexNbCodec : public Speex_Codec
{
    Q_OBJECT
public:
    SpeexNbCodec(const MediaCodecInfo &info, Logger *logger, int mode);

    static int qualityForMode(int mode);
};
