// The phys-dev ring as audio devices name it.
#pragma once

#include "RawMediaPhysDevRingBuffer.h"

class RawMediaPhysAudioDevRingBuffer : public RawMediaPhysDevRingBuffer
{
public:
    using RawMediaPhysDevRingBuffer::RawMediaPhysDevRingBuffer;
};
