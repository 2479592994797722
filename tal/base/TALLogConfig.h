// Where the voice engine writes its logs and how its main log rotates.
#pragma once

#include "tal_global.h"

#include <QtCore/QString>

namespace TALLog
{
// The one Tracewell instance every part of the engine logs through.
inline constexpr char tracewellInstance[] = "TALLOGTAG";
} // namespace TALLog

struct TAL_EXPORT TALLogConfig {
    TALLogConfig();

    QString getMainLoggerFile() const;
    QString getDeviceLoggerFile() const;
    QString getMediaStatsLoggerFile() const;
    QString getRtpLoggerFile() const;

    QString mainLogFileName;
    QString deviceLogFileName;
    QString rtpLogFileName;
    QString logDirectory;
    QString mediaStatsLogFileName;
    int maxLogFileSize;
    int logFileCount;
    int timeRotationPolicy;
    int fileWriterSetting;
};
