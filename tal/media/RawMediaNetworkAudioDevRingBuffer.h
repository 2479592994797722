// De-jitter ring of the network reader: refills to the current minimum after an
// underrun, skips down to it while it holds more, and keeps the ring aligned with
// RTP time by appending with a displacement (a gap before the data, or an overlap).
#pragma once

#include "RawMediaNetworkDevRingBuffer.h"

class RawMediaNetworkAudioDevRingBuffer : public RawMediaNetworkDevRingBuffer
{
public:
    using RawMediaNetworkDevRingBuffer::RawMediaNetworkDevRingBuffer;

    void manageRing(bool manageBufferState) override;
    void manageRingWithPLC(bool manageBufferState, quint64 &concealedUsecs);
    int append_with_displacement(const char *data, quint64 usecs, quint64 *outWriteIndex, qint64 displacementUsecs);
    void do_PLC_IfNeeded(bool flag, quint64 &concealedUsecs);
};
