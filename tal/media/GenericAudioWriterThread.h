// A sink whose played packets the host application takes out of a ring of chunk
// records; the ring lives while the device thread runs.
#pragma once

#include "AudioMediaInfo.h"
#include "VirtualAudioOutputDevice.h"

#include <QtCore/QMutex>

#include <atomic>
#include <memory>

class RingBuffer;

class GenericAudioWriterThread : public VirtualAudioOutputDevice
{
    Q_OBJECT
public:
    GenericAudioWriterThread(const QString &name, VirtualDeviceGlobalConfig *registry, const AudioMediaInfo &format);
    ~GenericAudioWriterThread() override;

    // The caller owns a returned chunk and gives it back through freeBuffer.
    bool getFromOutputRing(char *&data, quint32 &length, MediaInfo &format, quint32 &lostChunks);
    static void freeBuffer(char *&data, quint32 length);
    bool isOutputRingEmpty() const;

protected:
    void run() override;
    void write() override;

private:
    std::unique_ptr<AudioMediaInfo> m_mediaFormat;
    std::unique_ptr<RingBuffer> m_outputRing;
    std::atomic<quint64> m_readIndex{0};
    // The ring is made and dropped by the device thread while the application may call in.
    mutable QMutex m_ringLife;
};
