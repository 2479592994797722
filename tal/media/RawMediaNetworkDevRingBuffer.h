// Base of the network reader's ring: keeps the flow's network monitor in step with its minimum buffer.
#pragma once

#include "RawMediaRingBuffer.h"

class TALNetworkEngine;

class RawMediaNetworkDevRingBuffer : public RawMediaRingBuffer
{
public:
    RawMediaNetworkDevRingBuffer(const QString &name,
                                 double frequency,
                                 quint64 channelWidth,
                                 quint64 channels,
                                 quint64 ringLengthMs,
                                 TALNetworkEngine *networkEngine,
                                 Logger *logger);

    void setMinBufferUsecs(quint64 usecs) override;

protected:
    TALNetworkEngine *networkEngine;
};
