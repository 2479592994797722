/*
 * Buffers a device's recent media in a ring and saves it as a WAV file. Samples enter through
 * append() and leave through get() or dumpToFile(), and one mutex guards those copies. Code that
 * takes the ring from getRing() works outside that mutex.
 */
#include "TALMediaDumper.h"

#include "AudioMediaInfo.h"
#include "MediaLog.h"
#include "PcmWavHeader.h"
#include "RawMediaPhysDevRingBuffer.h"
#include "RingTexts.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>

#include <memory>

TALMediaDumper::TALMediaDumper(QObject *parent,
                               const QString &name,
                               Logger *logger,
                               MediaInfo *mediaInfo,
                               quint32 cachingMsecs)
    : QObject(parent)
    , m_logger(logger)
    , m_mediaInfo(mediaInfo)
    , m_name(name)
{
    // A null or non-audio mediaInfo fails this cast, so the defaults of 8000 Hz, 2 bytes and one
    // channel stay. The ring below is built from these values, so they must be settled first.
    if (const auto *audio = dynamic_cast<const AudioMediaInfo *>(mediaInfo)) {
        m_sampleRate = audio->sampleRate;
        m_sampleWidth = audio->bytesPerSample;
        m_channels = audio->channels;
    }
    m_ring = new RawMediaPhysDevRingBuffer(name, m_sampleRate, m_sampleWidth, m_channels, cachingMsecs, logger);
    m_ring->setBufferFull();
}

TALMediaDumper::~TALMediaDumper()
{
    delete m_ring;
}

int TALMediaDumper::append(const char *data, quint64 usecs)
{
    QMutexLocker lock(&m_ringMutex);
    return m_ring->append(data, usecs);
}

bool TALMediaDumper::get(char *dst, quint64 *readIndex, quint64 usecs, const QString &reader)
{
    QMutexLocker lock(&m_ringMutex);
    return m_ring->get(dst, usecs, readIndex, reader);
}

int TALMediaDumper::dumpToFile(const QString &fileName)
{
    MediaLog::printf(m_logger, TRWL::PRIO_DETAIL, RingTexts::dumpStart, static_cast<void *>(this));
    QString path = fileName;
    // "call" becomes "call.wav", while "call.WAV" is kept as it is.
    if (!path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
        path += QLatin1String(".wav");
    if (QFile::exists(path))
        QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;

    // The header describes the device's own format, every channel counted.
    file.write(PcmWavHeader::make(quint32(m_sampleRate), m_sampleWidth, m_channels));
    const quint64 frameBytes = m_ring->getFrameBytes();
    const quint64 requested = m_ring->getRingSamples();
    // Allocated before the lock is taken; 40000 samples of 2-byte mono need 80000 bytes.
    std::unique_ptr<char[]> buffer(new char[requested * frameBytes]);
    quint64 samples = requested;
    bool copied;
    {
        // Held for the copy alone, so append() never waits for the disk.
        QMutexLocker lock(&m_ringMutex);
        copied = m_ring->getLastSamplesInBuffer(buffer.get(), samples);
    }
    if (copied) {
        // Until the ring has filled once its copy starts with silence for the part never written.
        file.write(buffer.get(), qint64(requested * frameBytes));
    } else {
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QLatin1String(RingTexts::dumpError) + path);
    }
    // Has to run while the file is still open, once the data length is settled.
    PcmWavHeader::patchSizes(file);
    file.close();
    return 0;
}
