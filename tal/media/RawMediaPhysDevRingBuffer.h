// Ring of sound-card and application-fed capture, filter devices and the media
// dumper: released at the minimum buffer, skips old audio above the maximum.
#pragma once

#include "RawMediaRingBuffer.h"

class RawMediaPhysDevRingBuffer : public RawMediaRingBuffer
{
public:
    RawMediaPhysDevRingBuffer(const QString &name,
                              double frequency,
                              quint64 channelWidth,
                              quint64 channels,
                              quint64 ringLengthMs,
                              Logger *logger);

    void manageRing(bool manageBufferState) override;
};
