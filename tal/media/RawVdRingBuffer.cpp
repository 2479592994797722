/*
 * Joins ring elements to a time-based media ring that holds their payload. Writing appends the
 * element's data and records in the element where it went; reading hands that position back to the
 * media ring to find the data. Until setMediaRing has supplied a ring, both return false.
 */
#include "RawVdRingBuffer.h"

#include "MediaVdRingBufferElement.h"
#include "RawAudioMediaTrait.h"
#include "RawMediaRingBuffer.h"

RawVdRingBuffer::RawVdRingBuffer(RingType type, const QString &name, Logger *logger, double rate)
    : MediaVdRingBuffer(type, name, logger, rate)
{
}

RawVdRingBuffer::~RawVdRingBuffer()
{
    delete mediaRing;
    mediaRing = nullptr;
    deleteRings();
}

void RawVdRingBuffer::setMediaRing(RawMediaRingBuffer *ring)
{
    // Setting the same ring again must do nothing: the delete below would otherwise free the ring
    // about to be kept.
    if (ring == mediaRing)
        return;
    delete mediaRing;
    mediaRing = ring;
}

bool RawVdRingBuffer::writeMediaData(MediaVdRingBufferElement *element)
{
    if (!element || !mediaRing)
        return false;
    quint64 writeIndex = 0;
    // The position is stored in the element only after a successful append, so a failed write
    // leaves the old one.
    if (mediaRing->append(element->data, element->durationUsecs, &writeIndex) != 0)
        return false;
    element->payloadPosition = writeIndex;
    return true;
}

bool RawVdRingBuffer::readMediaData(MediaVdRingBufferElement *element, const QString &reader)
{
    if (!element || !mediaRing)
        return false;
    // The media ring gets a local copy as its read index, so a failed read cannot change the
    // element's position.
    quint64 position = element->payloadPosition;
    if (!mediaRing->get(element->data, element->durationUsecs, &position, reader))
        return false;
    element->payloadPosition = position;
    return true;
}

MediaVdRingBufferElement *RawVdRingBuffer::createElement(quint32 durationUsecs)
{
    // Each element gets a trait object of its own, set before initElement runs.
    auto *element = new MediaVdRingBufferElement;
    element->trait = new RawAudioMediaTrait;
    element->traitSize = RawAudioMediaTrait::traitSize;
    initElement(element, durationUsecs);
    return element;
}
