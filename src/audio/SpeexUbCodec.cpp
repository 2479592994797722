/*
 * Fixes the frame at 640 samples, 20 ms at 32 kHz.
 */
#include "SpeexUbCodec.h"

SpeexUbCodec::SpeexUbCodec(const MediaCodecInfo &info, Logger *logger, int quality)
    : Speex_Codec(info, logger, 640, quality)
{
}
