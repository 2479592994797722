/*
 * Fixes the frame at 320 samples, 20 ms at 16 kHz.
 */
#include "SpeexWbCodec.h"

SpeexWbCodec::SpeexWbCodec(const MediaCodecInfo &info, Logger *logger, int quality)
    : Speex_Codec(info, logger, 320, quality)
{
}
