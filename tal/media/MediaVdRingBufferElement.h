// An element made by an element ring: its ring type, duration and place in the payload store.
#pragma once

#include "MediaRingBufferElement.h"
#include "VdRingBuffer.h"

class MediaVdRingBufferElement : public MediaRingBufferElement
{
public:
    VdRingBuffer::RingType ringType = VdRingBuffer::EncodedRingType;
    quint32 durationUsecs = 0;
    quint64 payloadPosition = 0;
};
