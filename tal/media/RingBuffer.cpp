/*
 * A byte ring addressed by positions that keep growing: m_firstfree is where the next byte goes,
 * and a position modulo m_size gives its place in storage. resize must provide storage before
 * anything can be written or read. A write moves m_firstfree after copying, framed by beginWrite
 * and endWrite, whose marker tells readAt whether its copy may have overlapped a write. Readers
 * keep their own positions, and availableBytes judges whether these still lie within the ring.
 */
#include "RingBuffer.h"

#include "MediaLog.h"
#include "RingTexts.h"

#include <QtCore/QDebug>
#include <QtCore/QThread>

#include <cstring>

RingBuffer::RingBuffer(const QString &name, Logger *logger)
    : m_name(name)
    , m_logger(logger)
{
}

RingBuffer::~RingBuffer()
{
    MediaLog::text(m_logger, TRWL::PRIO_DETAIL, QLatin1String(RingTexts::deletion));
    delete[] m_storage;
}

// Returns whether storage exists afterwards, not whether the size changed: a smaller size is
// refused with a warning but still yields true, while zero frees the storage and yields false.
bool RingBuffer::resize(quint64 newSize)
{
    if (newSize == 0) {
        MediaLog::text(m_logger, TRWL::PRIO_DETAIL, QLatin1String(RingTexts::deletion));
        delete[] m_storage;
        m_storage = nullptr;
        m_size = 0;
    } else if (newSize < m_size) {
        MediaLog::text(m_logger, TRWL::PRIO_WARNING, QLatin1String(RingTexts::shrinking));
    } else if (newSize > m_size) {
        MediaLog::printf(m_logger,
                         TRWL::PRIO_DETAIL,
                         RingTexts::growing,
                         static_cast<unsigned long long>(newSize - m_size));
        char *grown = new char[newSize];
        // On first use there is no old storage to copy from.
        if (m_size)
            std::memcpy(grown, m_storage, m_size);
        std::memset(grown + m_size, 0, newSize - m_size);
        delete[] m_storage;
        m_storage = grown;
        m_size = newSize;
    }
    return m_storage != nullptr;
}

quint32 RingBuffer::writeToRing(const char *src, quint32 len)
{
    // A block longer than the ring would overwrite its own start. The storage check also keeps the
    // modulo below from dividing by zero.
    if (len > m_size || !m_storage)
        return 0;
    const quint64 first = m_firstfree.load(std::memory_order_relaxed);
    const quint64 pos = first % m_size;
    const quint64 room = m_size - pos;
    // With m_size 1000, first 2900 and len 250, pos is 900 and room 100: 100 bytes go to the end,
    // 150 to the start, and m_firstfree becomes 3150.
    if (room < len) {
        MediaLog::text(m_logger, TRWL::PRIO_WARNING, QLatin1String(RingTexts::boundaryWrite));
        std::memcpy(m_storage + pos, src, room);
        std::memcpy(m_storage, src + room, len - room);
    } else {
        std::memcpy(m_storage + pos, src, len);
    }
    // Released only after the copy, so a reader that acquires the new value also sees the bytes
    // before it.
    m_firstfree.store(first + len, std::memory_order_release);
    return len;
}

void RingBuffer::beginWrite(quint64 marker)
{
    m_writeMarker.store(marker, std::memory_order_release);
}

void RingBuffer::endWrite()
{
    // Has to follow writeToRing, which moves m_firstfree; marker and m_firstfree being equal again
    // is what readAt waits for.
    m_writeMarker.store(m_firstfree.load(std::memory_order_relaxed), std::memory_order_release);
}

quint32 RingBuffer::lockedWrite(const char *src, quint32 len, quint64 markerOffset, quint64 *startPosition)
{
    QMutexLocker lock(&m_mutex);
    const quint64 first = m_firstfree.load(std::memory_order_relaxed);
    beginWrite(first - markerOffset);
    // The position before the write is the one to pass to readAt later for this block. It is set
    // even if the write is refused.
    if (startPosition)
        *startPosition = first;
    const quint32 written = writeToRing(src, len);
    endWrite();
    return written;
}

quint64 RingBuffer::availableBytes(quint64 lastread, quint64 firstfree, bool *underrun) const
{
    if (firstfree < lastread) {
        qDebug() << RingTexts::firstfreeMinLastread << firstfree << lastread;
        qDebug() << RingTexts::rotbytes << (~lastread + 1);
    }
    // Unsigned difference: a reader ahead of the writer, say lastread 150 and firstfree 100, wraps
    // to a huge number. That exceeds m_size and so counts as an underrun, just like a reader whose
    // data has been overwritten.
    const quint64 available = firstfree - lastread;
    if (underrun)
        *underrun = available > m_size;
    return available;
}

quint32 RingBuffer::readFromRing(char *dst, quint32 len, quint64 lastread, quint64 firstfree) const
{
    bool underrun = false;
    const quint64 available = availableBytes(lastread, firstfree, &underrun);
    // All or nothing: a reader gets the full len or 0, never a partial block.
    if (available < len || underrun || !m_storage)
        return 0;
    const quint64 pos = lastread % m_size;
    const quint64 room = m_size - pos;
    if (room < len) {
        MediaLog::text(m_logger, TRWL::PRIO_DETAIL, QLatin1String(RingTexts::boundaryRead));
        std::memcpy(dst, m_storage + pos, room);
        std::memcpy(dst + room, m_storage, len - room);
    } else {
        std::memcpy(dst, m_storage + pos, len);
    }
    return len;
}

quint32 RingBuffer::readAt(char *dst, quint32 len, quint64 position)
{
    QMutexLocker lock(&m_mutex);
    quint32 result = 0;
    for (int attempt = 0;; ++attempt) {
        if (attempt > 0)
            QThread::usleep(10);
        const quint64 snapshot = m_firstfree.load(std::memory_order_acquire);
        result = readFromRing(dst, len, position, snapshot);
        // Too little data or an underrun ends the call at once; the loop does not wait for more to
        // arrive.
        if (result == 0)
            break;
        const quint64 now = m_firstfree.load(std::memory_order_acquire);
        // The copy counts only if m_firstfree did not move during it and the marker shows no write
        // under way. Otherwise bytes may have changed while being copied, and the whole block is
        // read again after a short pause.
        if (m_writeMarker.load(std::memory_order_acquire) == now && snapshot == now)
            break;
    }
    return result;
}

quint64 RingBuffer::getFirstAvailableByteIndex() const
{
    // Once the ring has filled, this is the oldest byte still held: 5000 bytes written to a ring
    // of 1000 give 4000.
    return m_firstfree.load(std::memory_order_acquire) - m_size;
}

quint32 RingBuffer::getAvailableBytesCount(quint64 lastread) const
{
    bool underrun = false;
    const quint64 available = availableBytes(lastread, m_firstfree.load(std::memory_order_acquire), &underrun);
    // An underrun reports 0, the same as having nothing new; getUnderrunBytes tells the two apart.
    return underrun ? 0 : quint32(available);
}

quint64 RingBuffer::getUnderrunBytes(quint64 lastread) const
{
    bool underrun = false;
    const quint64 available = availableBytes(lastread, m_firstfree.load(std::memory_order_acquire), &underrun);
    // How far the reader has fallen out of the ring: with 2600 written, lastread 1000 and m_size
    // 1000, 1600 - 1000 = 600 bytes are lost.
    return underrun ? available - m_size : 0;
}
