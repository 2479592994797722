/*
 * Passes whole audio packets between the host application and two device threads: each packet is
 * copied to the heap, and its pointer and length travel through a ring as a small record. On the
 * input side appendToInputRing queues and read takes one record per call; on the output side write
 * queues and getFromOutputRing takes. Taking a record takes over its chunk, and freeUnread deletes
 * what is left when run ends. m_ringLife guards the ring's existence, the ring's own mutex its
 * records; where both are held, m_ringLife comes first.
 */
#include "DummyAudioCodecs.h"
#include "GenericAudioReaderThread.h"
#include "GenericAudioWriterThread.h"
#include "MediaLog.h"
#include "RawMediaRingBuffer.h"
#include "RingBuffer.h"

#include "Tracewell.h"

#include <QtCore/QDebug>
#include <QtCore/QMutexLocker>

#include <cstring>

namespace
{
constexpr char readerCreated[] = "Created an GenericAudioReaderThread at address %p";
constexpr char readerStarting[] = "Starting Generic Audio Reading Thread";
constexpr char readerLeaving[] = "Leaving Generic Audio Reading Thread";
constexpr char writerCreated[] = "Created an GenericAudioWriterThread at address %p";
constexpr char writerStarting[] = "Starting Generic Audio Writing Thread";
constexpr char writerLeaving[] = "Leaving Generic Audio Writing Thread";
constexpr char underrunWarning[] = "buffer underrun - m_readIndex:";
constexpr char underrunFirst[] = " vs. firstAvailableByte";
constexpr char underrunSkip[] = " => bytesToSkip:";

// One chunk of samples on the heap and its length: what the application-fed rings carry.
struct ChunkRecord {
    char *data = nullptr;
    quint32 length = 0;
};
// On a 64-bit platform a record is 16 bytes (8 for the pointer, 4 for the length, 4 of padding),
// so 100 records take 1600 bytes. Ring positions are byte counts that move in steps of
// recordBytes.
constexpr quint64 recordBytes = sizeof(ChunkRecord);
constexpr quint64 ringRecords = 100;

std::unique_ptr<RingBuffer> makeChunkRing(const QString &name, Logger *logger)
{
    auto ring = std::make_unique<RingBuffer>(name, logger);
    ring->resize(ringRecords * recordBytes);
    return ring;
}

void writeRecord(RingBuffer &ring, const ChunkRecord &record)
{
    ring.lockedWrite(reinterpret_cast<const char *>(&record), quint32(recordBytes), 0);
}

// Under the ring's mutex, so a writer can never free a record the reader is taking.
bool takeRecord(RingBuffer &ring, std::atomic<quint64> &readIndex, ChunkRecord &record)
{
    QMutexLocker lock(ring.getMutex());
    const quint64 at = readIndex.load();
    if (ring.readFromRing(reinterpret_cast<char *>(&record), quint32(recordBytes), at, ring.getFirstFree())
        != recordBytes)
        return false;
    // The index moves only after a whole record came out, so a failed take can be repeated from
    // the same place.
    readIndex.store(at + recordBytes);
    return true;
}

// Frees the chunks of the records nobody took, when the ring goes.
void freeUnread(RingBuffer &ring, quint64 readIndex)
{
    QMutexLocker lock(ring.getMutex());
    const quint64 end = ring.getFirstFree();
    // Records more than one ring length back are gone, and write freed their chunks as it replaced
    // them. With size 1600, end 1920 and a read index of 160, the walk starts at 320.
    const quint64 oldest = end > ring.getSize() ? end - ring.getSize() : 0;
    for (quint64 at = std::max(readIndex, oldest); at + recordBytes <= end; at += recordBytes) {
        ChunkRecord record;
        if (ring.readFromRing(reinterpret_cast<char *>(&record), quint32(recordBytes), at, end) == recordBytes)
            delete[] record.data;
    }
}

void setUpGenericDevice(Logger *logger, const char *module, const QString &name)
{
    if (!logger)
        return;
    logger->setModuleName(QString::fromLatin1(module).arg(name));
    logger->setVerbosityAcceptedLevel(TRWL::PRIO_DETAIL);
}
} // namespace

GenericAudioReaderThread::GenericAudioReaderThread(const QString &name,
                                                   VirtualDeviceGlobalConfig *registry,
                                                   const AudioMediaInfo &mediaFormat)
    : VirtualAudioInputDevice(name, registry)
    , m_mediaFormat(static_cast<AudioMediaInfo *>(mediaFormat.clone()))
{
    setUpGenericDevice(getLogger(), "GART - %1", name);
    format().sampleRate = mediaFormat.sampleRate;
    format().bytesPerSample = mediaFormat.bytesPerSample;
    format().channels = mediaFormat.channels;
    setCodec(makeDummyAudioCodec(getLogger(),
                                 int(mediaFormat.sampleRate),
                                 mediaFormat.bytesPerSample,
                                 mediaFormat.channels));
    MediaLog::printf(getLogger(), TRWL::PRIO_INFO, readerCreated, static_cast<void *>(this));
}

GenericAudioReaderThread::~GenericAudioReaderThread() = default;

bool GenericAudioReaderThread::appendToInputRing(const char *data, quint32 length)
{
    QMutexLocker life(&m_ringLife);
    // The distance between write and read position is the unread amount; at 1600 bytes all 100
    // records are waiting. A concurrent read can only shrink it, and m_ringLife keeps out a second
    // caller, so the room found here still exists at the write.
    if (!m_chunkRing || !data || m_chunkRing->getFirstFree() - m_readIndex.load() >= ringRecords * recordBytes)
        return false;
    ChunkRecord record{new char[length], length};
    std::memcpy(record.data, data, length);
    writeRecord(*m_chunkRing, record);
    return true;
}

// Gives false when there is no ring, so false alone does not promise that appendToInputRing will
// accept a chunk.
bool GenericAudioReaderThread::isInputRingFull() const
{
    QMutexLocker life(&m_ringLife);
    return m_chunkRing && m_chunkRing->getFirstFree() - m_readIndex.load() >= ringRecords * recordBytes;
}

void GenericAudioReaderThread::run()
{
    MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(readerStarting));
    {
        // Index and ring change under one lock, so an application call sees either no ring or the
        // new one with its index at the start.
        QMutexLocker life(&m_ringLife);
        m_readIndex = 0;
        m_chunkRing = makeChunkRing(getName(), getLogger());
    }
    runCaptureBody();
    // The last chunk taken has left the ring, so freeUnread would not reach it.
    freeCycleChunk();
    {
        QMutexLocker life(&m_ringLife);
        freeUnread(*m_chunkRing, m_readIndex);
        m_chunkRing.reset();
    }
    MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(readerLeaving));
}

// Points the working buffers that alias the chunk back to their fixed buffers before deleting it.
// A pointer left behind would dangle, and MediaBuffers::deleteBuffers could delete the same memory
// again.
void GenericAudioReaderThread::freeCycleChunk()
{
    MediaBuffers &b = m_mediaBuffers;
    if (!m_cycleChunk)
        return;
    if (b.m_encodedMediaBuffer == m_cycleChunk)
        b.m_encodedMediaBuffer = b.m_fixedEncodedMediaBuffer;
    if (b.m_codecAdaptedMediaBuffer == m_cycleChunk)
        b.m_codecAdaptedMediaBuffer = b.m_fixedCodecAdaptedMediaBuffer;
    if (b.m_mwAdaptedMediaBuffer == m_cycleChunk)
        b.m_mwAdaptedMediaBuffer = b.m_fixedMwAdaptedMediaBuffer;
    delete[] m_cycleChunk;
    m_cycleChunk = nullptr;
}

void GenericAudioReaderThread::read()
{
    DeviceInfo &info = *m_deviceInfo;
    MediaBuffers &b = m_mediaBuffers;
    freeCycleChunk();
    info.bytesRead = 0;
    info.encodedBytes = 0;
    const RawMediaRingBuffer *own = getInputRing();
    ChunkRecord record;
    // The room in the device's own ring is checked before takeRecord, so a chunk that cannot be
    // passed on stays queued for a later cycle. Each of the three cases ends the cycle with zero
    // bytes.
    if (!m_chunkRing || (own && own->getFreeUsecs() == 0) || !takeRecord(*m_chunkRing, m_readIndex, record)) {
        info.endOfCycle = true;
        return;
    }
    m_cycleChunk = record.data;
    b.m_encodedMediaBuffer = record.data;
    info.encodedBytes = record.length;
    info.bytesRead = record.length;
    info.endOfCycle = false;
}

void GenericAudioReaderThread::resetMediaBuffers()
{
    // The chunk goes before the base class resets the buffers, while its aliases can still be
    // recognised.
    freeCycleChunk();
    VirtualAudioInputDevice::resetMediaBuffers();
}

GenericAudioWriterThread::GenericAudioWriterThread(const QString &name,
                                                   VirtualDeviceGlobalConfig *registry,
                                                   const AudioMediaInfo &mediaFormat)
    : VirtualAudioOutputDevice(name, registry)
    , m_mediaFormat(static_cast<AudioMediaInfo *>(mediaFormat.clone()))
{
    setUpGenericDevice(getLogger(), "GAWT - %1", name);
    format().sampleRate = mediaFormat.sampleRate;
    format().bytesPerSample = mediaFormat.bytesPerSample;
    format().channels = mediaFormat.channels;
    setCodec(makeDummyAudioCodec(getLogger(),
                                 int(mediaFormat.sampleRate),
                                 mediaFormat.bytesPerSample,
                                 mediaFormat.channels));
    MediaLog::printf(getLogger(), TRWL::PRIO_INFO, writerCreated, static_cast<void *>(this));
}

GenericAudioWriterThread::~GenericAudioWriterThread() = default;

void GenericAudioWriterThread::run()
{
    MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(writerStarting));
    {
        QMutexLocker life(&m_ringLife);
        m_readIndex = 0;
        m_outputRing = makeChunkRing(getName(), getLogger());
    }
    bindCodec(getCodec(), nullptr, 0);
    m_deviceInfo->endOfCycle = false;
    VirtualAudioOutputDevice::run();
    {
        QMutexLocker life(&m_ringLife);
        freeUnread(*m_outputRing, m_readIndex);
        m_outputRing.reset();
    }
    MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(writerLeaving));
}

// Queues a copy of the encoded packet. A full ring does not stop it: the oldest unread packet is
// given up, whereas appendToInputRing refuses the new one.
void GenericAudioWriterThread::write()
{
    if (!m_outputRing || m_encodedBytes <= 0)
        return;
    const MediaBuffers &b = m_mediaBuffers;
    ChunkRecord record{new char[m_encodedBytes], quint32(m_encodedBytes)};
    std::memcpy(record.data, b.m_encodedMediaBuffer, record.length);
    RingBuffer &ring = *m_outputRing;
    QMutexLocker lock(ring.getMutex());
    // The record about to be overwritten was never taken: free its chunk rather than leak it.
    const quint64 first = ring.getFirstFree();
    // With size 1600, first at 1920 and a read index of 320, the distance is 1600 and the record
    // at 320 is replaced. Freeing and overwriting share one lock, so takeRecord cannot hand out
    // the freed chunk in between.
    if (first - m_readIndex.load() >= ring.getSize()) {
        ChunkRecord old;
        if (ring.readFromRing(reinterpret_cast<char *>(&old), quint32(recordBytes), first - ring.getSize(), first)
            == recordBytes)
            delete[] old.data;
    }
    ring.beginWrite(first);
    ring.writeToRing(reinterpret_cast<const char *>(&record), quint32(recordBytes));
    ring.endWrite();
}

// Takes the next packet if there is one. When unread records were overwritten, the call that finds
// the gap returns false with the number lost, and the next call resumes at the oldest record left.
bool GenericAudioWriterThread::getFromOutputRing(char *&data,
                                                 quint32 &length,
                                                 MediaInfo &mediaFormat,
                                                 quint32 &lostChunks)
{
    data = nullptr;
    length = 0;
    lostChunks = 0;
    mediaFormat.assign(m_mediaFormat.get());
    QMutexLocker life(&m_ringLife);
    if (!m_outputRing)
        return false;
    RingBuffer &ring = *m_outputRing;
    ChunkRecord record;
    if (takeRecord(ring, m_readIndex, record)) {
        data = record.data;
        length = record.length;
        return true;
    }
    QMutexLocker lock(ring.getMutex());
    const quint64 at = m_readIndex.load();
    const quint64 first = ring.getFirstFree();
    // With size 1600, a read index of 160 and first at 1920, the distance is 1760: the oldest
    // record is at 320, and (320 - 160) / 16 gives 10 lost chunks. A distance of exactly 1600 is a
    // full ring with nothing lost.
    if (first - at > ring.getSize()) {
        const quint64 oldest = first - ring.getSize();
        qDebug().nospace() << underrunWarning << at << underrunFirst << oldest << underrunSkip << (oldest - at);
        lostChunks = quint32((oldest - at) / recordBytes);
        m_readIndex.store(oldest);
    }
    return false;
}

void GenericAudioWriterThread::freeBuffer(char *&data, quint32)
{
    // Matches the new char[] in write; the null left behind makes a repeated call harmless.
    delete[] data;
    data = nullptr;
}

bool GenericAudioWriterThread::isOutputRingEmpty() const
{
    QMutexLocker life(&m_ringLife);
    return !m_outputRing || m_outputRing->getFirstFree() == m_readIndex.load();
}
