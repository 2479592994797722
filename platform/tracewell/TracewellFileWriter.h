// Writes records to a file, one process-wide writer per file, rotating by size.
#pragma once

#include "TracewellWriter.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QMutex>

#include <memory>

class FileWriter : public Writer
{
public:
    // The writer of this file, shared by every logger of the process that writes it.
    static std::shared_ptr<FileWriter> forPath(const QString &filePath, const WriterConfig &config);

    FileWriter(const QString &path, const WriterConfig &config);
    ~FileWriter() override;

    void write(const LogEntry &entry) override;
    void flush() override;
    bool isOpen() const;
    QString path() const
    {
        return m_path;
    }

private:
    bool openLocked();
    void rotateLocked();
    bool writeAllLocked(const char *data, qint64 size);

    const QString m_path;
    const QByteArray m_nativePath;
    const WriterConfig m_config;
    mutable QMutex m_mutex;
    int m_fd = -1;
    qint64 m_size = 0;
    QElapsedTimer m_sinceFailedOpen;
};
