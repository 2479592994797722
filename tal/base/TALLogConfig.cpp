/*
 * Sets the default log names and limits and joins file names to the directory on each call, so a
 * changed field shows in the next result.
 */
#include "TALLogConfig.h"

#include <QtCore/QDir>

// The current folder is read once, here; a later change of it does not move the logs.
TALLogConfig::TALLogConfig()
    : mainLogFileName(QStringLiteral("tallog.txt"))
    , deviceLogFileName(QStringLiteral("VDlog.txt"))
    , rtpLogFileName(QStringLiteral("rtplog.txt"))
    , logDirectory(QDir::currentPath())
    , mediaStatsLogFileName(QStringLiteral("mediaStatslog.txt"))
    , maxLogFileSize(0)
    , logFileCount(1)
    , timeRotationPolicy(0)
    , fileWriterSetting(60)
{
}

// The getters only join: the directory is not cleaned or checked.
QString TALLogConfig::getMainLoggerFile() const
{
    // On Unix, "/tmp" gives "/tmp/tallog.txt".
    return logDirectory + QDir::separator() + mainLogFileName;
}

QString TALLogConfig::getDeviceLoggerFile() const
{
    return logDirectory + QDir::separator() + deviceLogFileName;
}

QString TALLogConfig::getMediaStatsLoggerFile() const
{
    return logDirectory + QDir::separator() + mediaStatsLogFileName;
}

QString TALLogConfig::getRtpLoggerFile() const
{
    return logDirectory + QDir::separator() + rtpLogFileName;
}
