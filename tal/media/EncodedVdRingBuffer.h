// Element ring of encoded packets, whose payloads sit in a byte ring.
#pragma once

#include "MediaVdRingBuffer.h"

class EncodedVdRingBuffer : public MediaVdRingBuffer
{
public:
    EncodedVdRingBuffer(const QString &name, Logger *logger, double rate);
    ~EncodedVdRingBuffer() override;

    bool writeMediaData(MediaVdRingBufferElement *element) override;
    bool readMediaData(MediaVdRingBufferElement *element, const QString &reader) override;
    MediaVdRingBufferElement *createElement(quint32 durationUsecs) override;

    // Takes ownership of the payload store.
    void setPayloadRing(RingBuffer *ring);

private:
    RingBuffer *payloadRing = nullptr;
};
