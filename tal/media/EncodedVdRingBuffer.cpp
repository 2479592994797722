/*
 * Keeps the bytes of encoded packets in a separate byte ring, while each element remembers the
 * position where its bytes start. Writing stores that position and reading fetches by it, so both
 * fail without a payload ring.
 */
#include "EncodedVdRingBuffer.h"

#include "EncodedMediaTrait.h"
#include "MediaVdRingBufferElement.h"
#include "RingBuffer.h"

EncodedVdRingBuffer::EncodedVdRingBuffer(const QString &name, Logger *logger, double rate)
    : MediaVdRingBuffer(EncodedRingType, name, logger, rate)
{
}

EncodedVdRingBuffer::~EncodedVdRingBuffer()
{
    delete payloadRing;
    payloadRing = nullptr;
    deleteRings();
}

void EncodedVdRingBuffer::setPayloadRing(RingBuffer *ring)
{
    // Setting the same ring again must not reach the delete, which would free the ring being kept.
    if (ring == payloadRing)
        return;
    delete payloadRing;
    payloadRing = ring;
}

bool EncodedVdRingBuffer::writeMediaData(MediaVdRingBufferElement *element)
{
    if (!element || !payloadRing)
        return false;
    quint64 start = 0;
    // A short write counts as a failure and leaves the element's old position unchanged.
    if (payloadRing->lockedWrite(element->data, element->size, 1, &start) != element->size)
        return false;
    element->payloadPosition = start;
    return true;
}

bool EncodedVdRingBuffer::readMediaData(MediaVdRingBufferElement *element, const QString &)
{
    if (!element || !payloadRing)
        return false;
    return payloadRing->readAt(element->data, element->size, element->payloadPosition) == element->size;
}

MediaVdRingBufferElement *EncodedVdRingBuffer::createElement(quint32 durationUsecs)
{
    auto *element = new MediaVdRingBufferElement;
    element->trait = new EncodedMediaTrait;
    element->traitSize = EncodedMediaTrait::traitSize;
    initElement(element, durationUsecs);
    return element;
}
