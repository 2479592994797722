// Where the voice engine writes its logs. Value type, copied whole by its users.
#pragma once

#include <QtCore/QDir>
#include <QtCore/QString>

// One directory and four file names, kept apart and joined only when a path is asked for. The
// setters can therefore be called in any order, and a later change of directory moves all four
// logs.
class TALLogConfig
{
public:
    // Without an argument the logs go to the process's current directory.
    explicit TALLogConfig(const QString &logDirectory = QStringLiteral("."))
        : m_logDirectory(logDirectory)
    {
    }

    QString getLogDirectory() const
    {
        return m_logDirectory;
    }
    void setLogDirectory(const QString &directory)
    {
        m_logDirectory = directory;
    }
    void setMainLoggerFileName(const QString &name)
    {
        m_mainFile = name;
    }
    void setDeviceLoggerFileName(const QString &name)
    {
        m_deviceFile = name;
    }
    void setMediaStatsLoggerFileName(const QString &name)
    {
        m_mediaStatsFile = name;
    }
    void setRtpLoggerFileName(const QString &name)
    {
        m_rtpFile = name;
    }

    // Returns the directory and name joined, not the bare name given to the setter.
    QString getMainLoggerFile() const
    {
        return inLogDirectory(m_mainFile);
    }
    QString getDeviceLoggerFile() const
    {
        return inLogDirectory(m_deviceFile);
    }
    QString getMediaStatsLoggerFile() const
    {
        return inLogDirectory(m_mediaStatsFile);
    }
    QString getRtpLoggerFile() const
    {
        return inLogDirectory(m_rtpFile);
    }

private:
    // Plain joining without clean-up: "." and "TALlog.txt" give "./TALlog.txt" where the separator
    // is a slash. The directory should come without a trailing separator, or there will be two.
    QString inLogDirectory(const QString &file) const
    {
        return m_logDirectory + QDir::separator() + file;
    }

    QString m_logDirectory;
    QString m_mainFile = QStringLiteral("TALlog.txt");
    QString m_deviceFile = QStringLiteral("VDlog.txt");
    QString m_mediaStatsFile = QStringLiteral("VDStats.txt");
    QString m_rtpFile = QStringLiteral("RTPlog.txt");
};
