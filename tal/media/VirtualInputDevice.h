// Input side of the device framework: each tick reads a packet, decodes and
// adapts it to the engine's format and appends it to the input ring, from which
// output devices take it in their own threads.
#pragma once

#include "MediaFlowParams.h"
#include "VdRingManager.h"
#include "VirtualDevice.h"

#include <QtCore/QMutex>

class MediaInfo;
class RawMediaRingBuffer;

class VirtualInputDevice : public VirtualDevice
{
    Q_OBJECT
public:
    VirtualInputDevice(const QString &name, VirtualDeviceGlobalConfig *registry);
    ~VirtualInputDevice() override;

    // Copies `usecs` of media for `reader` when `format` equals the device's; otherwise
    // `format` takes the device's format and nothing is read.
    bool giveData(char *dst, quint64 *readPos, quint64 usecs, MediaInfo *format, const QString &reader);
    bool giveBinFrame(char *dst, quint32 &length, quint64 &frameId, bool &keyFrame);
    void requestAKeyFrame()
    {
        m_keyFrameNeeded.store(true);
    }
    bool getAvailableElementsMetadata(quint64 number,
                                      VdRingManager::ElementMap *elements,
                                      const QString &reader,
                                      bool *flag1 = nullptr,
                                      bool *flag2 = nullptr);
    bool getElementData(MediaVdRingBufferElement *element, MediaInfo *format, const QString &reader);

    void setMinBufferUsecs(quint64 usecs);
    void setMaxBufferUsecs(quint64 usecs);
    void setUsecsSkipQuantum(quint64 usecs);

    RawMediaRingBuffer *getInputRing() const
    {
        return m_inputRing;
    }
    MediaFlowParams &getMediaFlowParams()
    {
        return m_flowParams;
    }

protected:
    void run() override;
    quint32 getCodecAdaptedMediaBufferSizeInBytes(unsigned short samples, QSharedPointer<MediaCodec> codec) override;
    void threadBody() override;
    // While the body finds media it runs again at once; when it finds none it waits for the
    // next packet time of the clock: its source has a packet due once per packet time.
    quint64 nextWakeMsecs(quint64 now) const override;
    virtual void initializeAll();
    virtual void decode();
    // Defaults do nothing, so devices that still drive their own body compile unchanged.
    virtual void read()
    {
    }
    virtual void adjustMediaBeforeAdaptation()
    {
    }
    virtual void adaptMediaFormatToMWare()
    {
    }
    virtual void adjustMediaAfterAdaptation()
    {
    }
    virtual void appendMediaToRing();
    virtual void postAppendOperations()
    {
    }
    virtual void resetMediaBuffers();
    virtual void stuffToBeDoneAtThreadBodyReturn();
    bool waitForFreeRoomInBinaryQueue();

    // Owned by the concrete device's run; guarded by the ring mutex against readers.
    RawMediaRingBuffer *m_inputRing = nullptr;
    qint64 m_decodedBytes = 0;
    quint32 m_usecsToAppend = 0;
    bool m_adaptationOwnsBuffer = false;
    quint64 m_waitCounter = 0;
    bool m_bodyHadWork = false; // the last body took media from its source
    MediaFlowParams m_flowParams;
    QMutex m_ringMutex;

private:
    std::atomic<bool> m_keyFrameNeeded{false};
};
