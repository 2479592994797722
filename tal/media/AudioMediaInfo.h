// Linear PCM audio format.
#pragma once

#include "MediaInfo.h"

class AudioMediaInfo : public MediaInfo
{
public:
    AudioMediaInfo() = default;
    AudioMediaInfo(double sampleRate, unsigned char bytesPerSample, unsigned char channels)
        : sampleRate(sampleRate)
        , bytesPerSample(bytesPerSample)
        , channels(channels)
    {
    }

    // One frame takes bytesPerSample times channels bytes, 4 for 16-bit stereo; a default-made
    // format has zeros throughout, so check before dividing by it.
    double sampleRate = 0;
    unsigned char bytesPerSample = 0;
    unsigned char channels = 0;
};
