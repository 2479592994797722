// Base of every media device: a thread woken by the media clock that runs one
// cycle of work per tick while its stream is open. Only what the registry, the
// garbage collector and the rings need is here yet.
#pragma once

#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QThread>

#include <atomic>

class Logger;
class VirtualDeviceGlobalConfig;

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

    virtual int startStream();
    virtual int stopStream();
    bool stopThreadWithNoConnectedDevices();
    void pause(bool paused);
    bool isPaused() const
    {
        return m_paused.load(std::memory_order_relaxed);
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
    // Waits for the next tick of the media clock.
    void mimesleep();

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

protected:
    void run() override;
    virtual void threadBody() = 0;
    virtual void postTBodyStatsOperations()
    {
    }
    virtual int vdRealStartStream()
    {
        return 0;
    }
    virtual int vdRealStopStream()
    {
        return 0;
    }

private Q_SLOTS:
    void onInternalThreadFinished();

private:
    VirtualDeviceGlobalConfig *m_registry;
    QString m_name;
    Logger *m_logger = nullptr;
    // Written by the device thread or the engine thread, read by condition checkers in others.
    std::atomic<bool> m_DeviceIsRunning{false};
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_DeviceHasStreamOpen{false};
    std::atomic<bool> m_StopStreamRequested{false};
    std::atomic<bool> m_cdOpPending{false};
    std::atomic<bool> m_valid{true};
    std::atomic<bool> m_paused{false};
    unsigned int m_StreamStartCounter = 0;
    unsigned int m_deviceId;
    QMutex m_runMutex;
    quint64 m_lastTick = 0;
};
