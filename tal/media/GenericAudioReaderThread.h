// A source that the host application feeds with audio chunks, one packet per chunk,
// through a ring of chunk records that lives while the device thread runs.
#pragma once

#include "AudioMediaInfo.h"
#include "VirtualAudioInputDevice.h"

#include <QtCore/QMutex>

#include <atomic>
#include <memory>

class RingBuffer;

class GenericAudioReaderThread : public VirtualAudioInputDevice
{
    Q_OBJECT
public:
    GenericAudioReaderThread(const QString &name, VirtualDeviceGlobalConfig *registry, const AudioMediaInfo &format);
    ~GenericAudioReaderThread() override;

    // A full ring refuses the chunk (false), so no record is ever overwritten unread.
    bool appendToInputRing(const char *data, quint32 length);
    bool isInputRingFull() const;

protected:
    void run() override;
    void read() override;
    void resetMediaBuffers() override;

private:
    void freeCycleChunk();

    std::unique_ptr<AudioMediaInfo> m_mediaFormat;
    std::unique_ptr<RingBuffer> m_chunkRing;
    std::atomic<quint64> m_readIndex{0};
    char *m_cycleChunk = nullptr; // the chunk taken in this cycle, owned until the next
    // The ring is made and dropped by the device thread while the application may call in.
    mutable QMutex m_ringLife;
};
