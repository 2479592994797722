// Raw audio element ring in the engine's internal format: the one input devices register.
#pragma once

#include "RawAudioVdRingBuffer.h"

class AdaptedAudioVdRingBuffer : public RawAudioVdRingBuffer
{
public:
    AdaptedAudioVdRingBuffer(const QString &name, Logger *logger, double rate)
        : RawAudioVdRingBuffer(name, logger, rate, AdaptedAudioRingType)
    {
    }
};
