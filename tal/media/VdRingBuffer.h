// Base of the element rings: only the ring's type.
#pragma once

#include <QtCore/QtGlobal>

class VdRingBuffer
{
public:
    enum RingType : qint32 { EncodedRingType = 1, RawMediaRingType = 2, AdaptedAudioRingType = 3 };

    explicit VdRingBuffer(RingType type)
        : type(type)
    {
    }
    RingType getType() const
    {
        return type;
    }

protected:
    RingType type;
};
