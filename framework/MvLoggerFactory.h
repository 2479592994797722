#pragma once

#include "TracewellWriter.h"

#include <QtCore/QString>

class Logger;

// The framework's servers and handlers log through Tracewell loggers made here.
class MvLoggerFactory
{
public:
    // A file logger of the named instance for one module; never null: without a
    // usable file name the logger simply has no writer.
    static Logger *
    fileLogger(const QString &instanceName, const QString &filePath, const WriterConfig &config, const QString &module);
    // A console logger of the named instance, the library's default colours and settings.
    static Logger *consoleLogger(const QString &instanceName, const QString &module);

    MvLoggerFactory() = delete;
};
