// Time-addressed sample ring through which an input device hands its audio to
// the output devices reading it; also the device's jitter buffer. One writer,
// several readers, each with its own read index. Durations in microseconds.
#pragma once

#include "ArrivalTrace.h"
#include "BinaryFrame.h"

#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <atomic>
#include <memory>

class Logger;

class RawMediaRingBuffer
{
public:
    RawMediaRingBuffer(const QString &name,
                       float frequency,
                       quint64 channelWidth,
                       quint64 channels,
                       quint64 ringLengthMs,
                       Logger *logger);
    virtual ~RawMediaRingBuffer();
    RawMediaRingBuffer(const RawMediaRingBuffer &) = delete;
    RawMediaRingBuffer &operator=(const RawMediaRingBuffer &) = delete;

    virtual void manageRing(bool manageBufferState) = 0;
    virtual bool get(char *dst, quint64 usecs, quint64 *out_device_read_index, const QString &reader);
    virtual bool getSamples(char *dst, quint64 samples_to_read, quint64 *out_device_read_index, const QString &reader);
    virtual bool getLastUsecsInBuffer(char *dst, quint64 &usecs);
    virtual bool getLastSamplesInBuffer(char *dst, quint64 &samples);
    virtual void setMinBufferUsecs(quint64 usecs);

    int append(const char *data, quint64 usecs, quint64 *outWriteIndex = nullptr);
    int appendSamples(const char *data, quint64 samples, quint64 *outWriteIndex = nullptr);
    void skipUsecs(quint64 usecs);
    void reset();
    void setBufferEmpty();
    void setBufferFull();

    quint64 getAvailableUsecs(quint64 readIndex) const;
    quint64 getAvailableUsecs() const;
    quint32 getFreeSamples() const;
    quint64 getFreeUsecs() const;
    quint64 getCurrentElement_R() const
    {
        return m_R.load(std::memory_order_acquire);
    }
    quint64 getCurrentElement_W() const
    {
        return m_W.load(std::memory_order_acquire);
    }
    quint64 getCurrentSkippedSamples() const
    {
        return m_S.load(std::memory_order_acquire);
    }
    quint64 getCurrentUsecsToSkip() const
    {
        return currentUsecsToSkip.load(std::memory_order_relaxed);
    }
    bool bufferUnderrunOccurred() const
    {
        return bufferEmpty.load() || underrunOccurred.load();
    }
    bool isBufferEmpty() const
    {
        return bufferEmpty.load();
    }
    bool isWaitingForMinBuffer() const
    {
        return waitingForMinBuffer.load();
    }
    bool isDynamicRingManagementEnabled() const
    {
        return dynamicRingManagementEnabled;
    }

    void setCurrentMinBufferUsecs(quint64 usecs);
    void setMaxBufferUsecs(quint64 usecs);
    void setUsecsSkipQuantum(quint64 usecs);
    void setMaxMsTolerance(quint64 ms);
    void setMaxMsRingUsageTolerance(quint64 ms);
    void setDynamicRingManagementeEnabled(bool enabled);
    // Microseconds of silence the device left out of the ring.
    void addSilenceSkippedUsecs(quint64 usecs)
    {
        silenceSkippedUsecs += usecs;
    }
    void disableSkipping(bool disabled)
    {
        skippingDisabled = disabled;
    }

    quint64 getMinBufferUsecs() const
    {
        return minBufferUsecs;
    }
    quint64 getCurrentMinBufferUsecs() const
    {
        return currentMinBufferUsecs;
    }
    quint64 getMaxBufferUsecs() const
    {
        return maxBufferUsecs;
    }
    quint64 getUsecsSkipQuantum() const
    {
        return usecsSkipQuantum;
    }
    quint64 getRingSamples() const
    {
        return ringSamples;
    }
    quint64 getRingUsecs() const
    {
        return m_ring_usecs;
    }
    quint64 getMaxMsTolerance() const
    {
        return m_max_ms_tolerance;
    }
    quint32 getMaxMsRingUsageTolerance() const
    {
        return m_max_ring_usage_ms;
    }
    quint64 getFrameBytes() const
    {
        return channels * channelWidth;
    }
    float getFrequency() const
    {
        return frequency;
    }
    QString getName() const
    {
        return name;
    }

    // Diagnostics: once enabled, the trace of packet arrival to read (see ArrivalTrace); null while off.
    ArrivalTrace *enableArrivalTrace();
    ArrivalTrace *arrivalTrace() const
    {
        return m_trace.load(std::memory_order_acquire);
    }

    // Binary frame queue for frame-based media.
    bool binaryFrameAppend(const char *data, quint32 length, quint64 frameNumber, bool keyFrame);
    int binaryFrameGet(char *dst, quint32 &length, quint64 &frameNumber, bool &keyFrame);
    bool secondToLastBinaryFrameWasRead();
    quint32 getNumberOfBinaryUnreadFramesDelta();
    quint64 getMostRecentKeyFrameId();

    // Conversions with the ring's rate: rounded for appends and reads, truncated elsewhere.
    quint64 roundedSamples(quint64 usecs) const;
    quint64 truncatedSamples(quint64 usecs) const;
    quint64 usecsFromSamples(quint64 samples) const;
    quint64 samplesFromMs(quint64 ms) const;

protected:
    void copyIn(quint64 slot, const char *src, quint64 samples);
    void copyOut(char *dst, quint64 slot, quint64 samples) const;
    void cleanBinaryFrameQueue();

    char *storage = nullptr;
    Logger *logger;
    quint64 skipPhaseUsecs = 0;
    bool skipPhaseActive = false;
    quint64 skipCallCount = 0;
    std::atomic<quint64> currentUsecsToSkip{0};
    std::atomic<bool> waitingForMinBuffer{true};
    quint64 minBufferUsecs;
    quint64 maxBufferUsecs;
    quint64 usecsSkipQuantum = 150;
    quint64 usecsPerSample;
    quint64 currentMinBufferUsecs;
    bool dynamicRingManagementEnabled = false;
    QString name;
    std::atomic<bool> bufferEmpty{false};
    std::atomic<bool> underrunOccurred{false};
    // What the fastest reader was refused since the writer last looked, from which read position.
    std::atomic<quint64> missedSamples{0};
    std::atomic<quint64> missedFrom{0};
    // Positions count samples since the last reset and never wrap: a slot is a position modulo
    // ringSamples, and what is left to read is a plain difference.
    // Samples passed over unread. Reader positions leave them out, so one skip moves every
    // reader at once: a reader at p reads the sample at p + m_S.
    std::atomic<quint64> m_S{0};
    quint64 silenceSkippedUsecs = 0;
    // Where the next sample goes.
    std::atomic<quint64> m_W{0};
    // Set while a late packet is written over slots behind m_W: that write must not move m_W.
    std::atomic<quint64> displacedWriteIndex{0};
    // The fastest reader's position: underruns and the ring's usage are judged by it alone.
    std::atomic<quint64> m_R{0};
    quint64 ringSamples = 1;
    quint64 m_ring_usecs = 0;
    quint64 channelWidth;
    quint64 channels;
    quint64 m_max_ms_tolerance = 40;
    quint32 m_max_ring_usage_ms = 0;
    float frequency;
    bool skippingDisabled = true;

    std::unique_ptr<ArrivalTrace> m_traceStorage;
    std::atomic<ArrivalTrace *> m_trace{nullptr};
    QMap<quint64, BinaryFrame> binaryFrames;
    quint64 mostRecentKeyFrame = 0;
    QMutex binaryMutex;
};
