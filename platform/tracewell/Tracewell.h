// Logging library: named process-wide instances, file/console/memory writers,
// loggers with priorities, verbosity and module names.
//
//   Tracewell *tw = Tracewell::instance("Default Tracewell", 0);
//   Logger *log = tw->createFileLogger("Linkora", path, WriterConfig(), Tracewell::DEFAULT_OK);
//   log->setModuleName("LINKORA");
//   log->setVerbosityAcceptedLevel(10000);
//   *log << 1000 << "connected to" << host << port << TRWL::endl;
//
// A record is kept when its priority is not above the accepted level (lower
// is more severe); level -1 drops everything. A dropped record costs one
// comparison: the items streamed after it are ignored.
#pragma once

#include "TracewellGlobal.h"
#include "TracewellWriter.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <memory>
#include <type_traits>

class Logger;
class LogRecord;
class QByteArray;
class QDateTime;
class QVariant;
class QUrl;

namespace TRWL
{

enum LogMessagePriorityType {
    PRIO_FATAL = 0,
    PRIO_ERROR = 10,
    PRIO_SEVERE = 50,
    PRIO_WARNING = 100,
    PRIO_INFO = 1000,
    PRIO_DETAIL = 10000,
    PRIO_TRACE = 100000
};

// Ends the record being streamed.
struct EndOfMessage {
};
inline constexpr EndOfMessage endl{};

enum ConsoleColorScheme { DefaultColorScheme = 0, NoColorScheme = 1 };

} // namespace TRWL

class TRACEWELL_EXPORT Tracewell
{
public:
    // What createFileLogger does when the file cannot be opened now.
    enum ErrorMode {
        DEFAULT_OK = 0, // return a logger anyway; it retries opening the file
        FAIL_ON_ERROR = 1 // return null
    };

    // The instance of this name, created on first use and kept for the whole process.
    static Tracewell *instance(const QString &name, int flags = 0);

    QString name() const;

    // A logger writing to filePath (owned by the caller). Loggers of one
    // process on one file share one writer, so their records never interleave.
    Logger *createFileLogger(const QString &loggerName,
                             const QString &filePath,
                             const WriterConfig &config = WriterConfig(),
                             ErrorMode errorMode = DEFAULT_OK);
    // A logger writing to the standard error stream.
    Logger *createConsoleLogger(const QString &loggerName,
                                TRWL::ConsoleColorScheme scheme = TRWL::DefaultColorScheme,
                                const WriterConfig &config = WriterConfig());
    // A logger with no writer (add some with Logger::addWriter).
    Logger *createLogger(const QString &loggerName);

    WriterPtr createConsoleWriter(TRWL::ConsoleColorScheme scheme = TRWL::DefaultColorScheme,
                                  const WriterConfig &config = WriterConfig());
    WriterPtr createFileWriter(const QString &filePath,
                               const WriterConfig &config = WriterConfig(),
                               ErrorMode errorMode = DEFAULT_OK);
    std::shared_ptr<MemoryWriter> createMemoryWriter();

    // Record layout: <open>time<close><sp><open>module<close><sp><open>priority<close><sp>items
    void setTimeStampFormat(const QString &format);
    QString timeStampFormat() const;
    void setEnclosingCharacters(QChar open, QChar close);
    void setSpacingCharacter(QChar spacing);
    QChar spacingCharacter() const;

    struct Format;
    std::shared_ptr<const Format> format() const;

private:
    explicit Tracewell(const QString &name);
    ~Tracewell();
    Tracewell(const Tracewell &) = delete;
    Tracewell &operator=(const Tracewell &) = delete;

    struct Private;
    Private *d;
};

class TRACEWELL_EXPORT Logger : public QObject
{
    Q_OBJECT
public:
    ~Logger() override;

    QString loggerName() const;
    void setModuleName(const QString &module);

    void setVerbosityAcceptedLevel(int level);
    int verbosityAcceptedLevel() const
    {
        return m_level.load(std::memory_order_relaxed);
    }
    bool accepts(int priority) const
    {
        const int level = m_level.load(std::memory_order_relaxed);
        return level >= 0 && priority <= level;
    }

    void addWriter(const WriterPtr &writer);
    void flush();
    // Writer::setFlushDelay on every writer of the logger.
    void setFlushDelay(int ms);

    // Starts a record at this priority; stream items, then TRWL::endl.
    LogRecord operator<<(int priority);
    // One whole record.
    void log(int priority, const QString &text);

private:
    friend class Tracewell;
    friend class LogRecord;
    Logger(Tracewell *owner, const QString &name);
    void commit(int priority, const QString &text);

    struct Private;
    std::unique_ptr<Private> d;
    std::atomic<int> m_level;
};

// A record being streamed. Written at TRWL::endl, or when it goes out of scope.
class TRACEWELL_EXPORT LogRecord
{
public:
    LogRecord(Logger *logger, int priority)
        : m_logger(logger)
        , m_priority(priority)
    {
    }
    LogRecord(LogRecord &&other) noexcept;
    LogRecord(const LogRecord &) = delete;
    LogRecord &operator=(const LogRecord &) = delete;
    ~LogRecord();

    bool active() const
    {
        return m_logger != nullptr;
    }

    LogRecord &operator<<(TRWL::EndOfMessage);
    LogRecord &operator<<(const QString &s);
    LogRecord &operator<<(const char *s);
    LogRecord &operator<<(const std::string &s);
    LogRecord &operator<<(const QByteArray &s);
    LogRecord &operator<<(QChar c);
    LogRecord &operator<<(char c);
    LogRecord &operator<<(bool b);
    LogRecord &operator<<(const QStringList &l);
    LogRecord &operator<<(const QDateTime &t);
    LogRecord &operator<<(const QVariant &v);
    LogRecord &operator<<(const QUrl &u);
    LogRecord &operator<<(const void *p);
    LogRecord &operator<<(long long v);
    LogRecord &operator<<(unsigned long long v);
    LogRecord &operator<<(double v);

    template<typename T,
             typename = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>>>
    LogRecord &operator<<(T v)
    {
        if constexpr (std::is_signed_v<T>)
            return *this << static_cast<long long>(v);
        else
            return *this << static_cast<unsigned long long>(v);
    }
    template<typename E, typename = std::enable_if_t<std::is_enum_v<E>>, typename = void>
    LogRecord &operator<<(E v)
    {
        return *this << static_cast<long long>(v);
    }
    LogRecord &operator<<(float v)
    {
        return *this << static_cast<double>(v);
    }

private:
    void append(const QString &item);
    void append(QLatin1String item);
    // The spacing before every item but the first.
    void startItem();
    void commitNow();

    Logger *m_logger;
    int m_priority;
    int m_items = 0;
    QChar m_spacing; // the instance's, taken at the first item
    QString m_text; // the items so far, joined
};
