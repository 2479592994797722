// Output side of the device framework: up to 25 registered input devices; on each
// play time it pulls one packet from every connected input, has the subclass mix
// them, adapts and encodes the result and hands it to the subclass's write.
#pragma once

#include "InDeviceEntry.h"
#include "MediaFlowParams.h"
#include "VirtualDevice.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QMutex>
#include <QtCore/QVector>

class VirtualInputDevice;

class VirtualOutputDevice : public VirtualDevice
{
    Q_OBJECT
public:
    static constexpr int maxInputDevices = 25;

    // Last, minimum, maximum and running average of one timing, in nanoseconds.
    struct Timing {
        qint64 last = 0;
        qint64 min = 0;
        qint64 max = 0;
        double average = 0;
        quint64 count = 0;
        void add(qint64 value);
        void resetWindow();
    };

    VirtualOutputDevice(const QString &name, VirtualDeviceGlobalConfig *registry);
    ~VirtualOutputDevice() override;

    int registerInputDevice(VirtualInputDevice *input);
    int unregisterInputDevice(VirtualInputDevice *input);
    void performVidCDOps();
    void setPlayQuantum(unsigned usecs)
    {
        m_playQuantum = usecs;
    }
    MediaFlowParams &getMediaFlowParams()
    {
        return m_flowParams;
    }
    quint64 getLastPlayTime() const
    {
        return ullLastPlayTime;
    }

    // The input device of each of the 25 positions (null when empty), taken under the table lock.
    QVector<VirtualInputDevice *> inputTableSnapshot() const;

protected:
    void run() override;
    void postTBodyStatsOperations() override;
    quint32 getCodecAdaptedMediaBufferSizeInBytes(unsigned short samples, QSharedPointer<MediaCodec> codec) override;
    void threadBody() override;
    // The next play time while the stream runs: the device sleeps through the ticks between.
    quint64 nextWakeMsecs(quint64 now) const override;
    // The clock time a stream's play times count from: the current 10 ms of the clock, so that
    // the devices of all calls play, and are woken, on shared ticks.
    quint64 playGridMsecs() const;
    int vdRealStartStream() override;
    int vdRealStopStream() override
    {
        return 0;
    }
    virtual int readData();
    virtual int waitForDataRead();
    virtual void postRead();
    // Defaults do nothing, so devices that still drive their own body compile unchanged.
    virtual void mixData(int)
    {
    }
    virtual void postEncode()
    {
    }
    virtual void postWrite()
    {
    }
    virtual bool updateDevSettings(MediaInfo *format);
    virtual void allocateTmpBuffers()
    {
    }
    virtual void write()
    {
    }
    virtual void encode();
    virtual void waitDataReady();
    virtual void adaptMWareToMediaFormat();
    virtual bool isPlayTime();
    virtual void inputDeviceRegistered(InDeviceEntry *)
    {
    }
    virtual void inputDeviceUnregistered(InDeviceEntry *)
    {
    }
    virtual void resetMediaBuffers();
    void updateRunningStats();
    // The entry at a table position, for subclasses (null when empty or out of range).
    InDeviceEntry *entryAt(int position) const;

    unsigned short m_currentlyActiveDevice = 0;
    bool m_delivered[maxInputDevices] = {};
    bool m_silence = false;
    bool m_waitForData = true;
    bool m_deliveredInLastRead = false;
    bool m_adaptationOwnsBuffer = false;
    quint64 ullLastPlayTime = 0;
    unsigned m_playQuantum = 20000;
    unsigned m_maxDelayMs = 40;
    int m_encodedBytes = 0;
    quint64 m_lastSentFrameId = 0;
    MediaFlowParams m_flowParams;

private:
    void resetRunningStats();

    mutable QMutex m_tableMutex;
    QVector<InDeviceEntry *> vectInDevices;
    Timing m_writeTiming;
    Timing m_bodyInterval;
    Timing m_readInterval;
    QElapsedTimer m_bodyClock;
    QElapsedTimer m_readClock;
    QElapsedTimer m_startClock;
    qint64 m_reportMs = 0;
    bool m_firstWriteDone = false;
    quint64 m_totalSamples = 0;
    quint32 m_writeRate = 0;
};
