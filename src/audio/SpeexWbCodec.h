// Speex wideband (16 kHz): the int is the quality.
#pragma once

#include "Speex_Codec.h"

class SpeexWbCodec : public Speex_Codec
{
    Q_OBJECT
public:
    SpeexWbCodec(const MediaCodecInfo &info, Logger *logger, int quality);
};
