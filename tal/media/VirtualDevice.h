// Base of every media device: a thread woken by the media clock that runs one
// cycle of work per tick while its stream is open; binds a codec and allocates
// the packet buffers for it, and can keep a cache of its newest media.
#pragma once

#include "DeviceInfo.h"
#include "DeviceProfilingStats.h"
#include "MediaBuffers.h"
#include "MediaClockWaiters.h"

#include "EncodingParams.h"

#include <QtCore/QMutex>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QThread>

#include <array>
#include <atomic>
#include <memory>

class Logger;
class MediaCodec;
class MediaInfo;
class TALMediaDumper;
class VirtualDeviceGlobalConfig;
struct CodecParams;

class VirtualDevice : public QThread
{
    Q_OBJECT
public:
    VirtualDevice(const QString &name, VirtualDeviceGlobalConfig *registry);
    ~VirtualDevice() override;

    unsigned int getDeviceId() const
    {
        return m_deviceId;
    }
    QString getName() const
    {
        return m_name;
    }
    VirtualDeviceGlobalConfig *getRegistry() const
    {
        return m_registry;
    }
    Logger *getLogger() const
    {
        return m_logger;
    }
    Logger *getStatsLogger() const
    {
        return m_statsLogger;
    }
    // One timing figure of the device's thread, as text; callable from any thread.
    QString getProfilingStats(TAL::ProfilingStatNameType metric, TAL::CallStatValueType value) const;

    virtual int startStream();
    virtual int stopStream();
    bool stopThreadWithNoConnectedDevices();
    void pause(bool paused);
    bool isPaused() const
    {
        return m_deviceInfo->paused.load(std::memory_order_relaxed);
    }
    void setDebugLevel(int level);
    void setCDOpPending(bool pending)
    {
        m_cdOpPending.store(pending, std::memory_order_relaxed);
    }
    void setValid(bool valid)
    {
        m_valid.store(valid, std::memory_order_relaxed);
    }
    // Waits until the media clock reaches the time this device next has work at.
    void mimesleep();

    virtual int openDevice()
    {
        return 0;
    }
    virtual int closeDevice()
    {
        return 0;
    }
    // -21 without a codec, -62 when the codec does not allow the packet duration.
    virtual int bindCodec(QSharedPointer<MediaCodec> codec, CodecParams *params, unsigned long usecs);
    bool isCodecBound() const
    {
        return m_codecBound.load(std::memory_order_relaxed);
    }
    QSharedPointer<MediaCodec> getCodec() const
    {
        return m_deviceInfo->codec;
    }
    // The codec a device binds by itself when its thread starts.
    void setCodec(QSharedPointer<MediaCodec> codec)
    {
        m_deviceInfo->codec = codec;
    }

    // Applied at once, from any thread: 0, or -4 while the device thread runs.
    Q_INVOKABLE int enableDeviceMediaCaching(quint32 msecs);
    int dumpCachedMediaDataOnFile(const QString &path);
    bool isMediaDumpingEnabled() const
    {
        return m_mediaDumpingEnabled.load(std::memory_order_acquire);
    }
    TALMediaDumper *getMediaDumper() const
    {
        return m_dumper;
    }
    DeviceInfo *getDeviceInfo() const
    {
        return m_deviceInfo.get();
    }
    MediaBuffers *getMediaBuffers()
    {
        return &m_mediaBuffers;
    }
    MediaInfo *getMediaInfo() const
    {
        return m_mediaInfo;
    }
    EncodingParams *getCodecParams()
    {
        return &m_codecParams;
    }
    QString getInternalStatus() const;

    Q_INVOKABLE bool isValid() const
    {
        return m_valid.load(std::memory_order_relaxed);
    }
    Q_INVOKABLE bool isRunning() const
    {
        return QThread::isRunning();
    }
    Q_INVOKABLE bool isInMainLoop() const
    {
        return m_DeviceIsRunning.load(std::memory_order_relaxed);
    }
    Q_INVOKABLE bool isClosing() const
    {
        return m_closing.load(std::memory_order_relaxed);
    }
    Q_INVOKABLE bool isThreadBodyRunning() const
    {
        return hasStreamOpen() && !m_StopStreamRequested.load(std::memory_order_relaxed);
    }
    Q_INVOKABLE bool isCDOpPending() const
    {
        return m_cdOpPending.load(std::memory_order_relaxed);
    }
    Q_INVOKABLE bool hasStreamOpen() const
    {
        return m_DeviceHasStreamOpen.load(std::memory_order_relaxed);
    }

public Q_SLOTS:
    void checkFinishedState();

protected:
    void run() override;
    virtual void exportSchedulingStats();
    virtual void postTBodyStatsOperations()
    {
    }
    // Device thread only: one sample of every profiling metric, published without a lock.
    void updateProfilingStats(const double samples[DeviceProfilingStats::metricCount]);
    // Bytes of the codec-side PCM buffer for `samples` samples of the codec.
    virtual quint32 getCodecAdaptedMediaBufferSizeInBytes(unsigned short samples, QSharedPointer<MediaCodec> codec) = 0;
    virtual void threadBody() = 0;
    // The media-clock time at which the thread next has something to do: the next tick while
    // the stream is open, an idle period later while it is not.
    virtual quint64 nextWakeMsecs(quint64 now) const;
    virtual int vdRealStartStream()
    {
        return 0;
    }
    virtual int vdRealStopStream()
    {
        return 0;
    }
    // Audio subclasses own the format; the base only points to it.
    void setMediaInfo(MediaInfo *info)
    {
        m_mediaInfo = info;
    }
    // Operations refused while the thread runs try the run mutex without waiting.
    bool tryLockRunMutex()
    {
        return m_runMutex.tryLock();
    }
    void unlockRunMutex()
    {
        m_runMutex.unlock();
    }
    bool isStopStreamRequested() const
    {
        return m_StopStreamRequested.load(std::memory_order_relaxed);
    }
    // Copied from the registry when the thread starts.
    bool m_binaryMode = false;
    bool m_waitingForKeyFrame = false;
    // The two flag bytes output devices set in the codec parameter block.
    bool m_codecSettingsChanged = false;
    bool m_codecKeyFrame = false;
    MediaBuffers m_mediaBuffers;
    std::unique_ptr<DeviceInfo> m_deviceInfo;
    std::atomic<bool> m_DeviceIsRunning{false};

private Q_SLOTS:
    void onInternalThreadFinished();

private:
    // After a flag the thread's loop reads changes: the thread sees it now, not when its sleep
    // would have ended.
    void wakeThread();
    // Ends the thread's run: it closes its stream and leaves its loop.
    void endRun();

    VirtualDeviceGlobalConfig *m_registry;
    QString m_name;
    Logger *m_logger = nullptr;
    Logger *m_statsLogger = nullptr;
    DeviceProfilingStats m_profilingStats;
    // Last, minimum, maximum and average of each metric, copied from the record under a sequence
    // count: odd while the device thread writes them, so a reader retries instead of waiting.
    std::atomic<quint32> m_profilingSeq{0};
    std::atomic<double> m_profilingFigures[DeviceProfilingStats::metricCount][4];
    // Written by the device thread or the engine thread, read by condition checkers in others.
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_DeviceHasStreamOpen{false};
    std::atomic<bool> m_StopStreamRequested{false};
    std::atomic<bool> m_cdOpPending{false};
    std::atomic<bool> m_valid{true};
    std::atomic<bool> m_codecBound{false};
    std::atomic<bool> m_mediaDumpingEnabled{false};
    MediaClockWaiters::Sleeper m_sleeper;
    unsigned int m_StreamStartCounter = 0;
    unsigned int m_deviceId;
    QMutex m_runMutex;
    MediaInfo *m_mediaInfo = nullptr;
    TALMediaDumper *m_dumper = nullptr;
    EncodingParams m_codecParams;
    std::array<quint32, 1000> m_schedulingGaps{};
    int m_schedulingIndex = 0;
    qint64 m_schedulingPrevious = 0;

    friend class VirtualDeviceTestAccess;
};
