// Registry of every media device: ids, device lists, lookups, connections and
// disposal; also holds what all devices share (log files, media clock, binary-media flag).
#pragma once

#include <TALLogConfig.h>

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QWaitCondition>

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
    QWaitCondition *getClockCondition()
    {
        return &m_clockCondition;
    }
    QMutex *getClockMutex()
    {
        return &m_clockMutex;
    }
    quint64 *getClockTickCount()
    {
        return &m_clockTicks;
    }
    // Ticks seen so far; waitForTick returns once the count has moved past `seen`.
    quint64 currentTick();
    quint64 waitForTick(quint64 seen);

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
    QWaitCondition m_clockCondition;
    // The clock wakes under this mutex and devices wait under it, so no tick is lost.
    QMutex m_clockMutex;
    quint64 m_clockTicks = 0;
    std::atomic<bool> m_binaryMedia{false};
    std::atomic<quint64> m_clockCounter{0};
};
