/*
 * Fixes the frame at 160 samples and looks up the quality: mode 4 gives 5, mode 9 gives 8.
 */
#include "SpeexNbCodec.h"

int SpeexNbCodec::qualityForMode(int mode)
{
    static const int qualities[8] = {0, 2, 3, 5, 7, 9, 10, 1};
    return (mode >= 1 && mode <= 8) ? qualities[mode - 1] : 8;
}

SpeexNbCodec::SpeexNbCodec(const MediaCodecInfo &info, Logger *logger, int mode)
    : Speex_Codec(info, logger, 160, qualityForMode(mode))
{
}
