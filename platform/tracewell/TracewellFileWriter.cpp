/*
 * Appends encoded log records to a file and rotates it by size. forPath hands out one shared
 * writer per path; encodeLocked turns a record into bytes, outputLocked writes them, and
 * afterRecordLocked decides when to rotate. Descriptor, size count and retry timer are shared
 * state, so the methods named Locked need m_mutex held. After a failed open or write, the next
 * attempt waits for the retry delay.
 */
#include "TracewellFileWriter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>

#include <map>
#include <mutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

std::mutex &writersMutex()
{
    static std::mutex m;
    return m;
}

std::map<QString, std::weak_ptr<FileWriter>> &writers()
{
    // Never deleted, so loggers still running while static objects are destroyed find the map
    // intact.
    static auto *w = new std::map<QString, std::weak_ptr<FileWriter>>();
    return *w;
}

constexpr qint64 kMiB = 1024 * 1024;

} // namespace

// An existing writer keeps the config it was made with; the one passed here counts only for a new
// writer. The map holds weak pointers, so a writer ends with its last user.
std::shared_ptr<FileWriter> FileWriter::forPath(const QString &filePath, const WriterConfig &config)
{
    const QString key = QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
    std::lock_guard<std::mutex> lock(writersMutex());
    auto &map = writers();
    auto it = map.find(key);
    if (it != map.end()) {
        if (auto existing = it->second.lock())
            return existing;
    }
    auto writer = std::make_shared<FileWriter>(key, config);
    map[key] = writer;
    return writer;
}

FileWriter::FileWriter(const QString &path, const WriterConfig &config)
    : m_path(path)
    , m_nativePath(QFile::encodeName(path))
    , m_config(config)
{
    QMutexLocker lock(&m_mutex);
    openLocked();
}

FileWriter::~FileWriter()
{
    QMutexLocker lock(&m_mutex);
    // Must happen here: once this destructor is done, outputLocked no longer resolves to this
    // class.
    writePendingLocked();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileWriter::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_fd >= 0;
}

bool FileWriter::openLocked()
{
    if (m_fd >= 0)
        return true;
    if (m_sinceFailedOpen.isValid() && m_sinceFailedOpen.elapsed() < qint64(m_config.retryOpenSecs) * 1000)
        return false;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Logs hold phone numbers and names: readable by their owner only.
    m_fd = ::open(m_nativePath.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        m_sinceFailedOpen.start();
        return false;
    }
    m_sinceFailedOpen.invalidate();
    struct stat st;
    // O_APPEND continues an existing file, so its old bytes count towards rotation.
    m_size = (::fstat(m_fd, &st) == 0) ? qint64(st.st_size) : 0;
    return true;
}

bool FileWriter::readyLocked()
{
    return openLocked();
}

void FileWriter::encodeLocked(const LogEntry &entry, QByteArray &out)
{
    if (m_config.maxRecordSize > 0 && entry.line.size() > m_config.maxRecordSize) {
        appendUtf8(out, QStringView(entry.line).left(m_config.maxRecordSize));
        out += " [...]";
    } else {
        appendUtf8(out, entry.line);
    }
    out += '\n';
}

bool FileWriter::outputLocked(const char *data, qint64 size)
{
    if (!openLocked())
        return false;
    // write may take only part of the bytes; the loop goes on with the rest.
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(m_fd);
            m_fd = -1;
            m_sinceFailedOpen.start();
            return false;
        }
        data += n;
        size -= n;
        m_size += n;
    }
    return true;
}

void FileWriter::afterRecordLocked(qint64 pending)
{
    // Waiting bytes count too: with a 5 MiB limit, 5242000 written plus 880 pending reach 5242880
    // and rotate.
    if (m_config.maxFileSize > 0 && m_size + pending >= qint64(m_config.maxFileSize) * kMiB) {
        writePendingLocked();
        if (m_fd >= 0)
            rotateLocked();
    }
}

void FileWriter::syncLocked()
{
    if (m_fd >= 0)
        ::fdatasync(m_fd);
}

void FileWriter::rotateLocked()
{
    ::close(m_fd);
    m_fd = -1;
    const int count = m_config.maxFileCount;
    if (count <= 1) {
        ::truncate(m_nativePath.constData(), 0);
    } else {
        auto numbered = [this](int i) {
            return QFile::encodeName(m_path + QLatin1Char('.') + QString::number(i));
        };
        ::unlink(numbered(count - 1).constData());
        // Highest number first, or a rename would overwrite a file not yet moved. With a count of
        // 5, .4 is deleted, .3 becomes .4, and so on down to the current file, which becomes .1.
        for (int i = count - 2; i >= 1; --i)
            ::rename(numbered(i).constData(), numbered(i + 1).constData());
        ::rename(m_nativePath.constData(), numbered(1).constData());
    }
    m_sinceFailedOpen.invalidate();
    openLocked();
}
