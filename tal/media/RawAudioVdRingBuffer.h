// Raw element ring of audio.
#pragma once

#include "RawVdRingBuffer.h"

class RawAudioVdRingBuffer : public RawVdRingBuffer
{
public:
    // The ring type stands last here, unlike in the base, because a defaulted parameter must
    // trail.
    RawAudioVdRingBuffer(const QString &name, Logger *logger, double rate, RingType type = RawMediaRingType)
        : RawVdRingBuffer(type, name, logger, rate)
    {
    }
};
