// Ring of the file reader: released at the minimum buffer, never skips.
#pragma once

#include "RawMediaRingBuffer.h"

class RawMediaFileDevRingBuffer : public RawMediaRingBuffer
{
public:
    RawMediaFileDevRingBuffer(const QString &name,
                              double frequency,
                              quint64 channelWidth,
                              quint64 channels,
                              quint64 ringLengthMs,
                              Logger *logger);

    void manageRing(bool manageBufferState) override;
};
