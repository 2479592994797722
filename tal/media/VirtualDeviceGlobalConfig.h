// Registry of every media device: ids, device lists, lookups, connections and
// disposal; also holds what all devices share (log files, media clock, binary-media flag).
#pragma once

#include "MediaClockWaiters.h"

#include "TALLogConfig.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMutex>

#include <atomic>

class Logger;
class VirtualAudioDevice;
class VirtualAudioInputDevice;
class VirtualAudioOutputDevice;
class VirtualDevice;
class VirtualInputDevice;
class VirtualOutputDevice;

class VirtualDeviceGlobalConfig
{
public:
    explicit VirtualDeviceGlobalConfig(const TALLogConfig &logConfig);
    ~VirtualDeviceGlobalConfig();
    VirtualDeviceGlobalConfig(const VirtualDeviceGlobalConfig &) = delete;
    VirtualDeviceGlobalConfig &operator=(const VirtualDeviceGlobalConfig &) = delete;

    QString getLogFile() const;
    QString getMediaStatsFile() const;
    Logger *getLogger() const
    {
        return m_logger;
    }

    unsigned int getNewDeviceId();

    void registerVID(VirtualInputDevice *device);
    void registerVOD(VirtualOutputDevice *device);
    void unregisterVID(VirtualInputDevice *device);
    void unregisterVOD(VirtualOutputDevice *device);
    void registerAudioDevice(VirtualAudioDevice *device);

    QList<VirtualAudioOutputDevice *> getGlistVAOutDevices() const;
    void setGlistVAOutDevices(const QList<VirtualAudioOutputDevice *> &devices);

    VirtualInputDevice *findVidById(int id);
    VirtualOutputDevice *findVodById(int id);
    VirtualAudioInputDevice *findVaidById(int id);
    VirtualAudioOutputDevice *findVaodById(int id);
    VirtualDevice *findVdById(int id);
    VirtualAudioDevice *findVadById(int id);
    int findVaidIdByHwId(int hwIndex);
    int findVaodIdByHwId(int hwIndex);

    QMap<int, int> getConnectionInfo(int inputId, int outputId);
    void dumpConnections(bool withEmptyEntries);

    void setVidLogLevel(int level);
    void setVodLogLevel(int level);

    void disposeSingleVD(VirtualDevice *device);
    void disposeAllVIDs();
    void disposeAllVODs();

    bool isBinaryMedia() const
    {
        return m_binaryMedia.load(std::memory_order_relaxed);
    }
    void setBinaryMedia(bool binary)
    {
        m_binaryMedia.store(binary, std::memory_order_relaxed);
    }

    // Media clock: milliseconds since the clock was made, written by the clock only.
    std::atomic<quint64> &getClockCounter()
    {
        return m_clockCounter;
    }
    quint64 getClockMsecs() const
    {
        return m_clockCounter.load(std::memory_order_relaxed);
    }
    MediaClockWaiters *getClockWaiters()
    {
        return &m_clockWaiters;
    }
    // Blocks the calling device thread until the counter reaches `dueMsecs`; a clock that does
    // not tick lets it go after a tenth of a second, and waking `sleeper` at once. True when the
    // time has come.
    bool waitForClockMsecs(quint64 dueMsecs, MediaClockWaiters::Sleeper *sleeper = nullptr)
    {
        return m_clockWaiters.waitUntil(dueMsecs, 100, sleeper);
    }

private:
    template<typename T>
    void disposeAll(QMutex &lock, QList<T *> &devices);

    unsigned int m_nextDeviceId = 0;
    QMutex m_idLock;
    mutable QMutex m_inputLock;
    mutable QMutex m_outputLock;
    QList<VirtualInputDevice *> m_inputDevices;
    QList<VirtualOutputDevice *> m_outputDevices;
    QList<VirtualAudioInputDevice *> m_audioInputDevices;
    QList<VirtualAudioOutputDevice *> m_audioOutputDevices;
    Logger *m_logger = nullptr;
    TALLogConfig m_logConfig;
    std::atomic<bool> m_binaryMedia{false};
    std::atomic<quint64> m_clockCounter{0};
    MediaClockWaiters m_clockWaiters{m_clockCounter};
};
