// A device's element rings, one per ring type; owns them. Takes no lock: the
// input device's ring mutex serialises readers.
#pragma once

#include "VdRingBuffer.h"

#include <QtCore/QHash>
#include <QtCore/QString>

class MediaVdRingBuffer;
class MediaVdRingBufferElement;

class VdRingManager
{
public:
    using ElementMap = QHash<VdRingBuffer::RingType, MediaVdRingBufferElement *>;

    VdRingManager() = default;
    ~VdRingManager();
    VdRingManager(const VdRingManager &) = delete;
    VdRingManager &operator=(const VdRingManager &) = delete;

    bool addRing(MediaVdRingBuffer *ring);
    bool deleteRing(VdRingBuffer::RingType type);
    void clear();
    MediaVdRingBuffer *getRing(VdRingBuffer::RingType type) const;

    bool writeElement(MediaVdRingBufferElement *element, VdRingBuffer::RingType type);
    bool writeElementMap(ElementMap *elements);
    bool
    readElement(MediaVdRingBufferElement *element, quint64 number, VdRingBuffer::RingType type, const QString &reader);
    bool readElementData(MediaVdRingBufferElement *element, const QString &reader);
    bool getAvailableElementsMetadata(quint64 number,
                                      ElementMap *elements,
                                      const QString &reader,
                                      bool *flag1 = nullptr,
                                      bool *flag2 = nullptr);

private:
    // Record `number` of the ring into the element's trait and payload position.
    static bool readMetadata(MediaVdRingBuffer *ring, MediaVdRingBufferElement *element, quint64 number);

    QHash<VdRingBuffer::RingType, MediaVdRingBuffer *> rings;
};
