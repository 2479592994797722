/*
 * Stores media elements across the parts of a ring and reads them back by number. A write hands
 * the payload to the ring, puts the trait image in its trait ring and, last, adds a fixed-size
 * record with both positions to its metadata ring. A read by number starts from that record, then
 * fetches the trait and the payload. Rings are looked up by type.
 */
#include "VdRingManager.h"

#include "MediaVdRingBuffer.h"
#include "MediaVdRingBufferElement.h"
#include "RingBuffer.h"
#include "RingElementMetadata.h"

#include <vector>

VdRingManager::~VdRingManager()
{
    clear();
}

// Ownership passes only on true: a null ring, or a second one of a type already held, is refused
// and stays with the caller.
bool VdRingManager::addRing(MediaVdRingBuffer *ring)
{
    if (!ring || rings.value(ring->getType()))
        return false;
    rings.insert(ring->getType(), ring);
    return true;
}

bool VdRingManager::deleteRing(VdRingBuffer::RingType type)
{
    // take() yields null for a type that has no ring; the delete then does nothing and the result
    // is false.
    MediaVdRingBuffer *ring = rings.take(type);
    delete ring;
    return ring != nullptr;
}

void VdRingManager::clear()
{
    qDeleteAll(rings);
    rings.clear();
}

MediaVdRingBuffer *VdRingManager::getRing(VdRingBuffer::RingType type) const
{
    return rings.value(type);
}

bool VdRingManager::writeElement(MediaVdRingBufferElement *element, VdRingBuffer::RingType type)
{
    MediaVdRingBuffer *ring = element ? getRing(type) : nullptr;
    if (!ring || !ring->writeMediaData(element))
        return false;
    // Zero-filled, so an element without a trait still puts traitSize bytes in the trait ring and
    // is read back the same way.
    std::vector<char> image(element->traitSize);
    if (element->trait)
        element->trait->writeImage(image.data(), element->traitSize);
    RingElementMetadata record;
    if (ring->getTraitRing()->lockedWrite(image.data(), element->traitSize, 1, &record.traitPosition)
        < element->traitSize)
        return false;
    // The record goes in last, so a failed payload or trait write leaves no record pointing at
    // incomplete data.
    record.payloadPosition = element->payloadPosition;
    return ring->getMetadataRing()->lockedWrite(reinterpret_cast<const char *>(&record), sizeof record, 1)
        == sizeof record;
}

bool VdRingManager::writeElementMap(ElementMap *elements)
{
    if (!elements)
        return false;
    for (auto it = elements->cbegin(); it != elements->cend(); ++it) {
        // Types without a ring are skipped, but a null element for a type that has one fails.
        // Elements written before a failure stay written.
        if (getRing(it.key()) && !writeElement(it.value(), it.key()))
            return false;
    }
    return true;
}

bool VdRingManager::readMetadata(MediaVdRingBuffer *ring, MediaVdRingBufferElement *element, quint64 number)
{
    RingElementMetadata record;
    // Records share one size, so the number gives the byte offset: record 3 starts at 3 * sizeof
    // record.
    if (ring->getMetadataRing()->readAt(reinterpret_cast<char *>(&record), sizeof record, number * sizeof record)
        != sizeof record)
        return false;
    std::vector<char> image(element->traitSize);
    if (ring->getTraitRing()->readAt(image.data(), element->traitSize, record.traitPosition) != element->traitSize)
        return false;
    if (element->trait)
        element->trait->readImage(image.data(), element->traitSize);
    element->payloadPosition = record.payloadPosition;
    return true;
}

bool VdRingManager::readElement(MediaVdRingBufferElement *element,
                                quint64 number,
                                VdRingBuffer::RingType type,
                                const QString &reader)
{
    MediaVdRingBuffer *ring = element ? getRing(type) : nullptr;
    // The metadata comes first so that the element carries its payload position when readMediaData
    // gets it.
    return ring && readMetadata(ring, element, number) && ring->readMediaData(element, reader);
}

bool VdRingManager::readElementData(MediaVdRingBufferElement *element, const QString &reader)
{
    MediaVdRingBuffer *ring = element ? getRing(element->ringType) : nullptr;
    return ring && ring->readMediaData(element, reader);
}

bool VdRingManager::getAvailableElementsMetadata(quint64 number,
                                                 ElementMap *elements,
                                                 const QString &,
                                                 bool *flag1,
                                                 bool *flag2)
{
    if (!elements)
        return false;
    if (flag1)
        *flag1 = false;
    if (flag2)
        *flag2 = false;
    bool any = false;
    for (auto it = rings.cbegin(); it != rings.cend(); ++it) {
        MediaVdRingBufferElement *element = elements->value(it.key());
        // Elements whose record can't be read keep their old contents; one success is enough for
        // true.
        if (element && readMetadata(it.value(), element, number))
            any = true;
    }
    return any;
}
