// Writers: where the records of a logger go.
#pragma once

#include "TracewellGlobal.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

// Writer settings. A plain record of 4-byte integers: some callers fill it by position.
struct TRACEWELL_EXPORT WriterConfig {
    qint32 maxRecordSize = 0; // characters; a longer record is cut; 0 = no limit
    qint32 retryOpenSecs = 5; // a file that could not be opened is tried again after this
    qint32 reserved = 0;
    qint32 maxFileSize = 5; // MiB; the file rotates when it grows past this (0 = never)
    qint32 maxFileCount = 5; // files kept, the current one included
};
static_assert(sizeof(WriterConfig) == 5 * 4, "WriterConfig is five 4-byte fields");

struct TRACEWELL_EXPORT LogEntry {
    QDateTime time;
    int priority = 0;
    QString loggerName;
    QString module;
    QString text; // the items joined by the spacing character
    QString line; // the whole formatted record, without line break
};

class TRACEWELL_EXPORT Writer
{
public:
    virtual ~Writer();
    // Called with the writer's lock free; implementations serialise themselves.
    virtual void write(const LogEntry &entry) = 0;
    virtual void flush()
    {
    }
    // Lets records wait in memory up to `ms` milliseconds and go out together
    // (0, the default: each is written at once). Records at error level and
    // above, a full buffer, flush() and the end of the process write sooner.
    // Writers that have no buffer ignore it.
    virtual void setFlushDelay(int /*ms*/)
    {
    }
};
using WriterPtr = std::shared_ptr<Writer>;

// Keeps records in memory, for tests.
class TRACEWELL_EXPORT MemoryWriter : public Writer
{
public:
    void write(const LogEntry &entry) override;
    QList<LogEntry> entries() const;
    QStringList lines() const;
    QStringList texts() const;
    int count() const;
    void clear();

private:
    mutable QMutex m_mutex;
    QList<LogEntry> m_entries;
};
