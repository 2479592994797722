// Speex ultra-wideband (32 kHz): the int is the quality.
#pragma once

#include "Speex_Codec.h"

class SpeexUbCodec : public Speex_Codec
{
    Q_OBJECT
public:
    SpeexUbCodec(const MediaCodecInfo &info, Logger *logger, int quality);
};
