/*
 * Joins streamed items into one text, lays it out as a log line and hands it to the logger's
 * writers. Streaming a priority into a logger gives a record tied to that logger, or to none when
 * the level refuses it. The record commits once, at the end marker or when destroyed. The commit
 * stamps the time, builds the line from the instance's format and calls the writers in the logging
 * thread. Format and writer list are snapshots, swapped whole under a mutex, so neither lock is
 * held while a line is built and written. Per-thread caches carry the last stamp, priority text
 * and buffers over to the next record.
 */
#include "Tracewell.h"
#include "TracewellBufferedWriter.h"
#include "TracewellFileWriter.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QUrl>
#include <QtCore/QVariant>

#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include <unistd.h>

// ---------------------------------------------------------------------------
// Instances

struct Tracewell::Format {
    QString timeStampFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
    QChar open = QLatin1Char('[');
    QChar close = QLatin1Char(']');
    QChar spacing = QLatin1Char(' ');
};

// The mutex guards the format pointer only; name is set during construction and does not change
// after that.
struct Tracewell::Private {
    QString name;
    mutable QMutex mutex;
    std::shared_ptr<const Format> format = std::make_shared<Format>();

    // Copies the format, changes the copy and publishes it, so a commit that holds the old one
    // keeps a consistent layout. The mutex is held throughout, so concurrent setters do not lose
    // each other's change. The callback must not call format() on the same instance: the mutex is
    // not recursive.
    void update(const std::function<void(Format &)> &change)
    {
        QMutexLocker lock(&mutex);
        auto next = std::make_shared<Format>(*format);
        change(*next);
        format = next;
    }
};

namespace
{

// Instances live for the whole process: loggers may still write during exit.
std::mutex &registryMutex()
{
    static std::mutex m;
    return m;
}

// The map is allocated and never deleted, so no static destructor takes it away at exit. Callers
// hold registryMutex() while they use it.
std::map<QString, Tracewell *> &registry()
{
    static auto *r = new std::map<QString, Tracewell *>();
    return *r;
}

class ConsoleWriter : public BufferedWriter
{
public:
    // Colours are decided once, here: stderr redirected to a file or pipe gets no escape
    // sequences.
    explicit ConsoleWriter(TRWL::ConsoleColorScheme scheme)
        : m_colors(scheme == TRWL::DefaultColorScheme && ::isatty(STDERR_FILENO))
    {
    }
    ~ConsoleWriter() override
    {
        // What still waits has to be written here: once the base destructor runs, outputLocked()
        // of this class can no longer be reached.
        QMutexLocker lock(&m_mutex);
        writePendingLocked();
    }

protected:
    void encodeLocked(const LogEntry &entry, QByteArray &out) override
    {
        // Lower is more severe: with colours on, 50 and below is red, 51 to 100 yellow, and 1000
        // stays plain.
        const char *color = nullptr;
        if (m_colors) {
            if (entry.priority <= TRWL::PRIO_SEVERE)
                color = "\033[31m";
            else if (entry.priority <= TRWL::PRIO_WARNING)
                color = "\033[33m";
        }
        if (color)
            out += color;
        appendUtf8(out, entry.line);
        if (color)
            out += "\033[0m";
        out += '\n';
    }

    bool outputLocked(const char *data, qint64 size) override
    {
        return std::fwrite(data, 1, size_t(size), stderr) == size_t(size);
    }

    void syncLocked() override
    {
        std::fflush(stderr);
    }

private:
    bool m_colors;
};

} // namespace

Tracewell::Tracewell(const QString &name)
    : d(new Private)
{
    d->name = name;
}

Tracewell::~Tracewell()
{
    delete d;
}

// Lookup and insertion share one lock, so two threads asking for a new name get the same instance.
Tracewell *Tracewell::instance(const QString &name, int flags)
{
    Q_UNUSED(flags)
    std::lock_guard<std::mutex> lock(registryMutex());
    auto &r = registry();
    auto it = r.find(name);
    if (it != r.end())
        return it->second;
    auto *tw = new Tracewell(name);
    r.emplace(name, tw);
    return tw;
}

QString Tracewell::name() const
{
    return d->name;
}

Logger *Tracewell::createLogger(const QString &loggerName)
{
    return new Logger(this, loggerName);
}

Logger *Tracewell::createFileLogger(const QString &loggerName,
                                    const QString &filePath,
                                    const WriterConfig &config,
                                    ErrorMode errorMode)
{
    // The writer comes first, so a refusal leaves no logger behind to delete.
    WriterPtr writer = createFileWriter(filePath, config, errorMode);
    if (!writer)
        return nullptr;
    Logger *logger = createLogger(loggerName);
    logger->addWriter(writer);
    return logger;
}

Logger *
Tracewell::createConsoleLogger(const QString &loggerName, TRWL::ConsoleColorScheme scheme, const WriterConfig &config)
{
    Logger *logger = createLogger(loggerName);
    logger->addWriter(createConsoleWriter(scheme, config));
    return logger;
}

WriterPtr Tracewell::createConsoleWriter(TRWL::ConsoleColorScheme scheme, const WriterConfig &config)
{
    Q_UNUSED(config)
    return std::make_shared<ConsoleWriter>(scheme);
}

// An empty path gives null in either mode. Otherwise only FAIL_ON_ERROR looks at whether the file
// is open.
WriterPtr Tracewell::createFileWriter(const QString &filePath, const WriterConfig &config, ErrorMode errorMode)
{
    if (filePath.isEmpty())
        return nullptr;
    auto writer = FileWriter::forPath(filePath, config);
    if (errorMode == FAIL_ON_ERROR && !writer->isOpen())
        return nullptr;
    return writer;
}

std::shared_ptr<MemoryWriter> Tracewell::createMemoryWriter()
{
    return std::make_shared<MemoryWriter>();
}

void Tracewell::setTimeStampFormat(const QString &format)
{
    d->update([&](Format &f) {
        f.timeStampFormat = format;
    });
}

QString Tracewell::timeStampFormat() const
{
    return format()->timeStampFormat;
}

void Tracewell::setEnclosingCharacters(QChar open, QChar close)
{
    d->update([&](Format &f) {
        f.open = open;
        f.close = close;
    });
}

void Tracewell::setSpacingCharacter(QChar spacing)
{
    d->update([&](Format &f) {
        f.spacing = spacing;
    });
}

QChar Tracewell::spacingCharacter() const
{
    return format()->spacing;
}

// The lock covers only the copy of the pointer. The caller may read the result without it, since a
// published format is not modified again.
std::shared_ptr<const Tracewell::Format> Tracewell::format() const
{
    QMutexLocker lock(&d->mutex);
    return d->format;
}

// ---------------------------------------------------------------------------
// Writers

Writer::~Writer() = default;

void MemoryWriter::write(const LogEntry &entry)
{
    QMutexLocker lock(&m_mutex);
    m_entries.append(entry);
}

// The copy is made under the lock, so later writes or a clear() do not alter what the caller
// holds.
QList<LogEntry> MemoryWriter::entries() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries;
}

QStringList MemoryWriter::lines() const
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    for (const LogEntry &e : m_entries)
        out << e.line;
    return out;
}

QStringList MemoryWriter::texts() const
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    for (const LogEntry &e : m_entries)
        out << e.text;
    return out;
}

int MemoryWriter::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries.size();
}

void MemoryWriter::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

// ---------------------------------------------------------------------------
// Loggers

namespace
{

// A record can be large (a whole read from the network). Each thread keeps
// the buffers of its last record for the next one, so that a burst of large
// records does not allocate and fault in fresh pages every time. A buffer a
// writer kept a copy of, or one too large to hold on to, is not kept.
constexpr int kMaxSpareChars = 1 << 16;

struct ThreadCaches {
    // Item text of a finished LogRecord; null while a record on this thread is using it.
    QString spareText;
    // The composed line of commit(), lent out in the same way.
    QString spareLine;
    // Local time conversion and formatting dominate a record's cost; records come in bursts,
    // so each thread keeps the last stamp it made.
    qint64 stampMs = -1;
    QDateTime stampTime;
    // Part of the cache key: another instance, or a changed setting, may need a different format
    // within the same millisecond.
    QString stampFormat;
    QString stamp;
    // A thread logs mostly at one or two priorities: the last one's text is kept.
    bool hasPriority = false;
    int priority = 0;
    QString priorityText;
};
// A thread's caches are destroyed before the exit handlers run; a record logged
// after that (from an exit handler or a static destructor) goes without them.
thread_local bool t_cachesGone = false;
// Its destructor tells threadCaches() to stop handing out the caches. The flag is a plain bool
// outside the holder, so it can still be read afterwards.
struct ThreadCachesHolder {
    ThreadCaches caches;
    ~ThreadCachesHolder()
    {
        t_cachesGone = true;
    }
};
thread_local ThreadCachesHolder t_cachesHolder;

// Null once the thread's caches are destroyed; callers need a fallback.
ThreadCaches *threadCaches()
{
    return t_cachesGone ? nullptr : &t_cachesHolder.caches;
}

// The local time of a moment. localtime_r reads the zone once per process;
// QDateTime's own local conversions call tzset, which reads /etc/localtime's
// status again on every call, three times a record. A format that may name
// the zone ('t') keeps QDateTime's local time, whose zone name it shows.
QDateTime localStamp(qint64 ms, const QString &format)
{
    if (format.contains(QLatin1Char('t')))
        return QDateTime::fromMSecsSinceEpoch(ms);
    // Rounds down, also before 1970, so the milliseconds left over stay within 0 to 999. For ms =
    // -1, secs is (-1 - 999) / 1000 = -1 and the rest is -1 + 1000 = 999; plain division would
    // give second 0 and a rest of -1.
    const qint64 secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    const time_t t = time_t(secs);
    struct tm local;
    if (!localtime_r(&t, &local))
        return QDateTime::fromMSecsSinceEpoch(ms);
    // tm counts years from 1900 and months from 0. A leap second of 60 is capped at 59, as QTime
    // would be invalid with it. The fixed offset spares QDateTime a zone lookup of its own.
    return QDateTime(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                     QTime(local.tm_hour, local.tm_min, qMin(local.tm_sec, 59), int(ms - secs * 1000)),
                     Qt::OffsetFromUTC,
                     int(local.tm_gmtoff));
}

// The swap leaves the spare null, so a second record started on this thread while the first is in
// use gets a fresh string instead of the same buffer.
QString takeSpare(QString &spare)
{
    QString taken;
    if (spare.isNull())
        return taken;
    taken.swap(spare);
    taken.resize(0); // keeps the capacity
    return taken;
}

// A string still shared is left alone: MemoryWriter's stored entry, for one, refers to the same
// data, and reusing it would force a copy. The limit is 65536 characters, or 128 KiB of UTF-16.
// After the swap, used holds the former spare.
void keepSpare(QString &spare, QString &used)
{
    if (used.isDetached() && used.capacity() <= kMaxSpareChars)
        spare.swap(used);
}

} // namespace

struct Logger::Private {
    Tracewell *owner = nullptr;
    QString name;
    // Guards module and writers. The name is fixed by the constructor, so loggerName() reads it
    // without the lock.
    mutable QMutex mutex;
    QString module;
    // Replaced, never changed in place: a record takes the list with one reference.
    std::shared_ptr<const std::vector<WriterPtr>> writers = std::make_shared<std::vector<WriterPtr>>();
};

// Until told otherwise, a logger accepts priorities 0 to 1000, and negative ones, and shows its
// own name as the module.
Logger::Logger(Tracewell *owner, const QString &name)
    : d(new Private)
    , m_level(TRWL::PRIO_INFO)
{
    d->owner = owner;
    d->name = name;
    d->module = name;
}

// Writers may outlive the logger, so what they buffered is pushed out now rather than left to
// their delay.
Logger::~Logger()
{
    flush();
}

QString Logger::loggerName() const
{
    return d->name;
}

void Logger::setModuleName(const QString &module)
{
    QMutexLocker lock(&d->mutex);
    d->module = module;
}

void Logger::setVerbosityAcceptedLevel(int level)
{
    // Relaxed is enough: no other data is published along with the level, and a thread may see a
    // change slightly late.
    m_level.store(level, std::memory_order_relaxed);
}

// Builds a new list, so a commit already walking the old one is undisturbed. Null is ignored.
// Duplicates are not checked: a writer added twice gets each record twice.
void Logger::addWriter(const WriterPtr &writer)
{
    if (!writer)
        return;
    QMutexLocker lock(&d->mutex);
    auto next = std::make_shared<std::vector<WriterPtr>>(*d->writers);
    next->push_back(writer);
    d->writers = std::move(next);
}

// The list is taken under the lock and flushed outside it, so slow output does not hold up threads
// that are committing.
void Logger::flush()
{
    std::shared_ptr<const std::vector<WriterPtr>> writers;
    {
        QMutexLocker lock(&d->mutex);
        writers = d->writers;
    }
    for (const WriterPtr &w : *writers)
        w->flush();
}

// Reaches the writers present now; one added later keeps its own delay.
void Logger::setFlushDelay(int ms)
{
    QMutexLocker lock(&d->mutex);
    for (const WriterPtr &w : *d->writers)
        w->setFlushDelay(ms);
}

// A refused priority gives a record without a logger, whose later items cost one null test and no
// formatting.
LogRecord Logger::operator<<(int priority)
{
    return LogRecord(accepts(priority) ? this : nullptr, priority);
}

void Logger::log(int priority, const QString &text)
{
    if (accepts(priority))
        commit(priority, text);
}

// Callers have already checked the priority; it is not tested again here.
void Logger::commit(int priority, const QString &text)
{
    std::shared_ptr<const Tracewell::Format> f = d->owner->format();
    LogEntry entry;
    // Only a record logged after the thread's caches are gone builds its own.
    std::optional<ThreadCaches> uncached;
    ThreadCaches *c = threadCaches();
    if (!c)
        c = &uncached.emplace();
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    // Records within one millisecond and with the same format reuse the stamp. A change of either
    // rebuilds both the time and its text.
    if (nowMs != c->stampMs || c->stampFormat != f->timeStampFormat) {
        c->stampMs = nowMs;
        c->stampTime = localStamp(nowMs, f->timeStampFormat);
        c->stampFormat = f->timeStampFormat;
        c->stamp = c->stampTime.toString(c->stampFormat);
    }
    entry.time = c->stampTime;
    entry.priority = priority;
    entry.text = text;
    std::shared_ptr<const std::vector<WriterPtr>> writers;
    {
        QMutexLocker lock(&d->mutex);
        entry.loggerName = d->name;
        entry.module = d->module;
        writers = d->writers;
    }
    // Without writers the line is not composed at all.
    if (writers->empty())
        return;

    QString &line = entry.line;
    line = takeSpare(c->spareLine);
    const QString &stamp = c->stamp;
    if (!c->hasPriority || c->priority != priority) {
        c->hasPriority = true;
        c->priority = priority;
        c->priorityText = QString::number(priority);
    }
    const QString &prio = c->priorityText;
    line.reserve(stamp.size() + entry.module.size() + prio.size() + text.size() + 8);
    // A null character means no mark: with both null, the parts stand bare.
    auto enclose = [&](const QString &part) {
        if (!f->open.isNull())
            line += f->open;
        line += part;
        if (!f->close.isNull())
            line += f->close;
    };
    // With the default format this gives "[stamp] [LINKORA] [1000] text", or "[stamp] [1000] text"
    // when the module is empty.
    enclose(stamp);
    line += f->spacing;
    if (!entry.module.isEmpty()) {
        enclose(entry.module);
        line += f->spacing;
    }
    enclose(prio);
    line += f->spacing;
    line += text;

    // Writers run in the order they were added, with the logger's mutex released, so one of them
    // may use this logger's setters.
    for (const WriterPtr &w : *writers)
        w->write(entry);
    // Has to follow the writers: the swap takes the text out of entry.line, and only now does it
    // show whether one of them kept a copy.
    keepSpare(c->spareLine, line);
}

// ---------------------------------------------------------------------------
// Records

LogRecord::LogRecord(LogRecord &&other) noexcept
    : m_logger(other.m_logger)
    , m_priority(other.m_priority)
    , m_items(other.m_items)
    , m_spacing(other.m_spacing)
    , m_text(std::move(other.m_text))
{
    // Without this the moved-from record would commit too when it is destroyed.
    other.m_logger = nullptr;
}

// Commits a record that never got its end marker. One with no items is written as well, with empty
// text.
LogRecord::~LogRecord()
{
    commitNow();
}

void LogRecord::commitNow()
{
    if (!m_logger)
        return;
    Logger *logger = m_logger;
    // Cleared before the commit, so the record is written once: the destructor after TRWL::endl
    // finds nothing to do, and items streamed after it are dropped.
    m_logger = nullptr;
    logger->commit(m_priority, m_text);
    // The entry inside commit() is gone by now, so the text is unshared unless a writer kept it.
    if (ThreadCaches *c = threadCaches())
        keepSpare(c->spareText, m_text);
    m_text.clear();
    m_items = 0;
}

void LogRecord::append(const QString &item)
{
    startItem();
    m_text += item;
}

void LogRecord::append(QLatin1String item)
{
    startItem();
    m_text += item;
}

// Needs a live logger, which the streaming operators check first. The spacing is fetched at the
// first item, so the others take no lock and a change midway does not mix separators. A null
// spacing joins the items directly.
void LogRecord::startItem()
{
    if (m_items++ == 0) {
        m_spacing = m_logger->d->owner->spacingCharacter();
        ThreadCaches *c = threadCaches();
        m_text = c ? takeSpare(c->spareText) : QString();
    } else if (!m_spacing.isNull())
        m_text += m_spacing;
}

LogRecord &LogRecord::operator<<(TRWL::EndOfMessage)
{
    commitNow();
    return *this;
}

LogRecord &LogRecord::operator<<(const QString &s)
{
    if (m_logger)
        append(s);
    return *this;
}

// One pass finds both the length and whether the bytes are ASCII; anything else is decoded as
// UTF-8. A null pointer is logged as "(null)".
LogRecord &LogRecord::operator<<(const char *s)
{
    if (!m_logger)
        return *this;
    if (!s) {
        append(QStringLiteral("(null)"));
        return *this;
    }
    // Literals, nearly always ASCII: appended as Latin-1, without a decoded copy.
    const char *end = s;
    bool ascii = true;
    for (; *end; ++end)
        ascii = ascii && uchar(*end) < 0x80;
    if (ascii)
        append(QLatin1String(s, int(end - s)));
    else
        append(QString::fromUtf8(s, int(end - s)));
    return *this;
}

LogRecord &LogRecord::operator<<(const std::string &s)
{
    if (m_logger)
        append(QString::fromStdString(s));
    return *this;
}

LogRecord &LogRecord::operator<<(const QByteArray &s)
{
    if (m_logger)
        append(QString::fromUtf8(s));
    return *this;
}

LogRecord &LogRecord::operator<<(QChar c)
{
    if (m_logger)
        append(QString(c));
    return *this;
}

// A lone char is taken as Latin-1, so a byte from 0x80 up becomes one character and is not joined
// with its neighbours as UTF-8.
LogRecord &LogRecord::operator<<(char c)
{
    if (m_logger)
        append(QString(QLatin1Char(c)));
    return *this;
}

LogRecord &LogRecord::operator<<(bool b)
{
    if (m_logger)
        append(b ? QStringLiteral("true") : QStringLiteral("false"));
    return *this;
}

// Two entries a and b come out as "(a, b)", an empty list as "()".
LogRecord &LogRecord::operator<<(const QStringList &l)
{
    if (m_logger)
        append(QLatin1Char('(') + l.join(QStringLiteral(", ")) + QLatin1Char(')'));
    return *this;
}

LogRecord &LogRecord::operator<<(const QDateTime &t)
{
    if (m_logger)
        append(t.toString(Qt::ISODateWithMs));
    return *this;
}

// A type QVariant cannot convert to a string adds empty text, yet still counts as an item and gets
// its spacing.
LogRecord &LogRecord::operator<<(const QVariant &v)
{
    if (m_logger)
        append(v.toString());
    return *this;
}

LogRecord &LogRecord::operator<<(const QUrl &u)
{
    if (m_logger)
        append(u.toString());
    return *this;
}

// Hexadecimal without padding: 255 gives "0xff", null gives "0x0".
LogRecord &LogRecord::operator<<(const void *p)
{
    if (m_logger)
        append(QStringLiteral("0x") + QString::number(quintptr(p), 16));
    return *this;
}

// Narrower signed integers and enums arrive here too, widened by the header's templates.
LogRecord &LogRecord::operator<<(long long v)
{
    if (m_logger)
        append(QString::number(v));
    return *this;
}

LogRecord &LogRecord::operator<<(unsigned long long v)
{
    if (m_logger)
        append(QString::number(v));
    return *this;
}

// Qt's default is six significant digits: 1234567.0 is logged as "1.23457e+06".
LogRecord &LogRecord::operator<<(double v)
{
    if (m_logger)
        append(QString::number(v));
    return *this;
}
