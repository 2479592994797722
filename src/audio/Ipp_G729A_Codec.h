// ITU-T G.729 Annex A (payload type 18) through the speech-codec layer.
#pragma once

#include "IPP_Codec.h"

class Ipp_G729A_Codec : public IPP_Codec
{
    Q_OBJECT
public:
    Ipp_G729A_Codec(const MediaCodecInfo &info, Logger *logger);
    ~Ipp_G729A_Codec() override;
};
