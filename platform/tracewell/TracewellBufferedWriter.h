// The base of the writers to a file or stream: each record is encoded into a
// buffer, and the buffer goes out in one write, either at once or, with a
// flush delay, from the flusher thread when the delay has passed.
#pragma once

#include "TracewellWriter.h"

#include <QtCore/QByteArray>
#include <QtCore/QMutex>
#include <QtCore/QStringView>

#include <memory>

class BufferedWriter : public Writer, public std::enable_shared_from_this<BufferedWriter>
{
public:
    // What is kept before it is written out regardless of the delay.
    static constexpr int maxPendingBytes = 64 * 1024;

    BufferedWriter();
    ~BufferedWriter() override;

    void write(const LogEntry &entry) override;
    void flush() override;
    void setFlushDelay(int ms) override;

    // The flusher thread's call once the delay has passed.
    void writeDue();

protected:
    // Whether records can be taken now (a file that is open).
    virtual bool readyLocked()
    {
        return true;
    }
    // Appends the record's bytes, line break included.
    virtual void encodeLocked(const LogEntry &entry, QByteArray &out) = 0;
    // Writes the bytes out; false when they could not be.
    virtual bool outputLocked(const char *data, qint64 size) = 0;
    // After each record, with `pending` bytes still in the buffer.
    virtual void afterRecordLocked(qint64 pending)
    {
        Q_UNUSED(pending)
    }
    virtual void syncLocked()
    {
    }

    // UTF-8 of the text appended to out, without a temporary copy for ASCII.
    static void appendUtf8(QByteArray &out, QStringView text);

    // Writes what waits; derived destructors call it while they still can.
    void writePendingLocked();

    mutable QMutex m_mutex;

private:
    QByteArray m_pending;
    int m_delayMs = 0;
    bool m_scheduled = false;
};
