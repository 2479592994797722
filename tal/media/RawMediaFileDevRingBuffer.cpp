/*
 * Opens a ring to its readers once the minimum is buffered; a later underrun does not close it
 * again, so reading goes on as soon as data is there.
 */
#include "RawMediaFileDevRingBuffer.h"

RawMediaFileDevRingBuffer::RawMediaFileDevRingBuffer(const QString &name,
                                                     double frequency,
                                                     quint64 channelWidth,
                                                     quint64 channels,
                                                     quint64 ringLengthMs,
                                                     Logger *logger)
    : RawMediaRingBuffer(name, float(frequency), channelWidth, channels, ringLengthMs, logger)
{
}

void RawMediaFileDevRingBuffer::manageRing(bool manageBufferState)
{
    // A reset or a raised minimum starts the wait again.
    if (waitingForMinBuffer.load() && manageBufferState && getAvailableUsecs() >= minBufferUsecs) {
        underrunOccurred.store(false);
        waitingForMinBuffer.store(false);
        setBufferFull();
    }
}
