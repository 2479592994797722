// Byte ring with one ever-growing write index and any number of readers, each
// keeping its own read index; a reader more than the ring size behind is in underrun.
#pragma once

#include <QtCore/QMutex>
#include <QtCore/QString>

#include <atomic>

class Logger;

class RingBuffer
{
public:
    RingBuffer(const QString &name, Logger *logger);
    ~RingBuffer();
    RingBuffer(const RingBuffer &) = delete;
    RingBuffer &operator=(const RingBuffer &) = delete;

    bool resize(quint64 newSize);
    quint64 getSize() const
    {
        return m_size;
    }
    quint64 getFirstFree() const
    {
        return m_firstfree.load(std::memory_order_acquire);
    }

    // Writers hold the mutex and bracket the write with the marker (see beginWrite/endWrite).
    quint32 writeToRing(const char *src, quint32 len);
    void beginWrite(quint64 marker);
    void endWrite();
    QMutex *getMutex()
    {
        return &m_mutex;
    }
    // The marker bracket of one whole write, under the mutex; marker offset 1 for element
    // writers (marker = firstfree - 1), 0 for the application-fed devices (marker = firstfree).
    quint32 lockedWrite(const char *src, quint32 len, quint64 markerOffset, quint64 *startPosition = nullptr);

    quint64 availableBytes(quint64 lastread, quint64 firstfree, bool *underrun = nullptr) const;
    quint32 readFromRing(char *dst, quint32 len, quint64 lastread, quint64 firstfree) const;
    quint32 readAt(char *dst, quint32 len, quint64 position);
    quint64 getFirstAvailableByteIndex() const;
    quint32 getAvailableBytesCount(quint64 lastread) const;
    quint64 getUnderrunBytes(quint64 lastread) const;

private:
    QString m_name;
    Logger *m_logger;
    QMutex m_mutex;
    char *m_storage = nullptr;
    quint64 m_size = 0;
    std::atomic<quint64> m_firstfree{0};
    std::atomic<quint64> m_writeMarker{0};
};
