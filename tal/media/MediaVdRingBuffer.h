// Element ring: payloads in a store of the subclass, with a trait image and a
// metadata record per element in two byte rings; readers address elements by number.
#pragma once

#include "VdRingBuffer.h"

#include <QtCore/QString>

class Logger;
class MediaVdRingBufferElement;
class RingBuffer;

class MediaVdRingBuffer : public VdRingBuffer
{
public:
    MediaVdRingBuffer(RingType type, const QString &name, Logger *logger, double rate);
    virtual ~MediaVdRingBuffer();
    MediaVdRingBuffer(const MediaVdRingBuffer &) = delete;
    MediaVdRingBuffer &operator=(const MediaVdRingBuffer &) = delete;

    virtual bool writeMediaData(MediaVdRingBufferElement *element) = 0;
    virtual bool readMediaData(MediaVdRingBufferElement *element, const QString &reader) = 0;
    virtual MediaVdRingBufferElement *createElement(quint32 durationUsecs) = 0;

    bool allocateRings(quint32 traitBytes);
    RingBuffer *getMetadataRing() const
    {
        return metadataRing;
    }
    RingBuffer *getTraitRing() const
    {
        return traitRing;
    }
    quint32 getCapacity() const
    {
        return capacity;
    }
    quint32 getUsecsPerElement() const
    {
        return usecsPerElement;
    }

protected:
    // Fills the fields every element of this ring shares.
    void initElement(MediaVdRingBufferElement *element, quint32 durationUsecs) const;
    // Destroys the metadata and trait rings; subclasses call it after freeing their payload store.
    void deleteRings();

    QString name;
    Logger *logger;
    RingBuffer *metadataRing = nullptr;
    RingBuffer *traitRing = nullptr;
    double rate;
    quint32 ringUsecs = 2000000;
    quint32 capacity;
    quint32 usecsPerElement;
};
