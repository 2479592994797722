/*
 * Binds the shared codec logic to the G.729A function table.
 */
#include "Ipp_G729A_Codec.h"

Ipp_G729A_Codec::Ipp_G729A_Codec(const MediaCodecInfo &info, Logger *logger)
    : IPP_Codec(info, logger, &USC_G729A_Fxns)
{
}

Ipp_G729A_Codec::~Ipp_G729A_Codec() = default;
