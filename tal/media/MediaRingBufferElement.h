// A ring element with the trait that describes its media (owned).
#pragma once

#include "MediaTrait.h"
#include "RingBufferElement.h"

class MediaRingBufferElement : public RingBufferElement
{
public:
    ~MediaRingBufferElement() override
    {
        delete trait;
        trait = nullptr;
    }

    MediaTrait *trait = nullptr;
    quint32 traitSize = 0;
};
