// Writes records to a file, one process-wide writer per file, rotating by size.
#pragma once

#include "TracewellBufferedWriter.h"

#include <QtCore/QElapsedTimer>

#include <memory>

class FileWriter : public BufferedWriter
{
public:
    // The writer of this file, shared by every logger of the process that writes it.
    static std::shared_ptr<FileWriter> forPath(const QString &filePath, const WriterConfig &config);

    FileWriter(const QString &path, const WriterConfig &config);
    ~FileWriter() override;

    bool isOpen() const;
    QString path() const
    {
        return m_path;
    }

protected:
    bool readyLocked() override;
    void encodeLocked(const LogEntry &entry, QByteArray &out) override;
    bool outputLocked(const char *data, qint64 size) override;
    void afterRecordLocked(qint64 pending) override;
    void syncLocked() override;

private:
    bool openLocked();
    void rotateLocked();

    const QString m_path;
    const QByteArray m_nativePath;
    const WriterConfig m_config;
    int m_fd = -1;
    qint64 m_size = 0;
    QElapsedTimer m_sinceFailedOpen;
};
