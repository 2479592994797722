/*
 * Gets loggers from the Tracewell instance of the given name and labels each with a module name
 * before handing it out.
 */
#include "MvLoggerFactory.h"

#include "Tracewell.h"

Logger *MvLoggerFactory::fileLogger(const QString &instanceName,
                                    const QString &filePath,
                                    const WriterConfig &config,
                                    const QString &module)
{
    Tracewell *tracewell = Tracewell::instance(instanceName, 0);
    Logger *logger = tracewell->createFileLogger(instanceName, filePath, config);
    // Without a file logger the caller gets a general logger of the same name, so logging goes on.
    if (!logger)
        logger = tracewell->createLogger(instanceName);
    logger->setModuleName(module);
    return logger;
}

Logger *MvLoggerFactory::consoleLogger(const QString &instanceName, const QString &module)
{
    Logger *logger = Tracewell::instance(instanceName, 0)->createConsoleLogger(instanceName);
    logger->setModuleName(module);
    return logger;
}
