/*
 * Sizes, allocates and frees the two byte rings that run beside a subclass's payload store.
 * Capacity is fixed at construction; allocateRings makes each ring on its first call and only
 * resizes it on later ones.
 */
#include "MediaVdRingBuffer.h"

#include "MediaVdRingBufferElement.h"
#include "RingBuffer.h"
#include "RingElementMetadata.h"

#include <cmath>

// Capacity covers 2000 ms, rounded up: 31.25 elements per second give 62.5, so 63 elements of
// 32000 microseconds. A rate of 0 gives 0 for both instead of a division by zero.
MediaVdRingBuffer::MediaVdRingBuffer(RingType type, const QString &name, Logger *logger, double rate)
    : VdRingBuffer(type)
    , name(name)
    , logger(logger)
    , rate(rate)
    , capacity(quint32(std::ceil(rate / 1000.0 * 2000.0)))
    , usecsPerElement(rate > 0 ? quint32(1000000.0 / rate) : 0)
{
}

MediaVdRingBuffer::~MediaVdRingBuffer()
{
    // Harmless after a subclass has already called it, because the pointers are null by then.
    deleteRings();
}

void MediaVdRingBuffer::deleteRings()
{
    delete traitRing;
    traitRing = nullptr;
    delete metadataRing;
    metadataRing = nullptr;
}

bool MediaVdRingBuffer::allocateRings(quint32 traitBytes)
{
    if (!metadataRing)
        metadataRing = new RingBuffer(name, logger);
    if (!metadataRing->resize(quint64(capacity) * sizeof(RingElementMetadata)))
        return false;
    if (!traitRing)
        traitRing = new RingBuffer(name, logger);
    // The cast widens the product to 64 bits; two quint32 factors would wrap.
    return traitRing->resize(quint64(capacity) * traitBytes);
}

void MediaVdRingBuffer::initElement(MediaVdRingBufferElement *element, quint32 durationUsecs) const
{
    element->ringType = type;
    element->durationUsecs = durationUsecs;
    element->payloadPosition = 0;
}
