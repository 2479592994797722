// De-jitter ring of the network reader: refills to the current minimum after an
// underrun (one of up to maxBridgedPackets packet times that a lost packet caused is passed
// over on the playout's schedule instead), skips down to it while it holds more, and keeps the ring aligned with
// RTP time by appending with a displacement (a gap before the data, or an overlap).
#pragma once

#include "RawMediaNetworkDevRingBuffer.h"
#include "TalEnums.h"

#include <atomic>
#include <memory>
#include <vector>

class AudioPLC;

class RawMediaNetworkAudioDevRingBuffer : public RawMediaNetworkDevRingBuffer
{
public:
    RawMediaNetworkAudioDevRingBuffer(const QString &name,
                                      double frequency,
                                      quint64 channelWidth,
                                      quint64 channels,
                                      quint64 ringLengthMs,
                                      TALNetworkEngine *networkEngine,
                                      Logger *logger);
    ~RawMediaNetworkAudioDevRingBuffer() override;

    static constexpr quint64 maxBridgedPackets = 3;

    void manageRing(bool manageBufferState) override;
    void manageRingWithPLC(bool manageBufferState, quint64 &concealedUsecs);
    int append_with_displacement(const char *data, quint64 usecs, quint64 *outWriteIndex, qint64 displacementUsecs);
    void do_PLC_IfNeeded(bool flag, quint64 &concealedUsecs);

    // Concealment of the gaps that a positive displacement leaves; may be set while the reader runs.
    void enablePlc(bool enabled)
    {
        plcEnabled.store(enabled);
    }
    bool isPlcEnabled() const
    {
        return plcEnabled.load();
    }
    void setPlcType(TAL::PLCType type);
    TAL::PLCType getPlcType() const;
    void setPlcWindowUsecs(quint32 usecs);
    // The window as the concealment engine holds it: in samples.
    quint32 getPlcWindowUsecs() const;

private:
    void appendConcealment(quint64 gapSamples, const char *next, quint64 nextSamples);
    void dropLastingExcess(quint64 available);
    bool bridgeUnderrun();

    // The least fill seen since the window began at write index floorWindowStart: what stayed
    // above the maximum all through a window is a lasting excess, not jitter.
    quint64 floorUsecs = ~quint64(0);
    quint64 floorWindowStart = 0;

    std::atomic<bool> plcEnabled{false};
    std::unique_ptr<AudioPLC> audioPlc;
    std::vector<char> plcHistory; // reused: concealment runs on the reader's packet path
};
