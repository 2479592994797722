// Element ring of raw media, whose payloads sit in a time-based media ring.
#pragma once

#include "MediaVdRingBuffer.h"

class RawMediaRingBuffer;

class RawVdRingBuffer : public MediaVdRingBuffer
{
public:
    RawVdRingBuffer(RingType type, const QString &name, Logger *logger, double rate);
    ~RawVdRingBuffer() override;

    bool writeMediaData(MediaVdRingBufferElement *element) override;
    bool readMediaData(MediaVdRingBufferElement *element, const QString &reader) override;
    MediaVdRingBufferElement *createElement(quint32 durationUsecs) override;

    // Takes ownership of the media ring.
    void setMediaRing(RawMediaRingBuffer *ring);

private:
    RawMediaRingBuffer *mediaRing = nullptr;
};
