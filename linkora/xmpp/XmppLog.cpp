/*
 * Makes a file logger, opens records on it and tears it down; a null logger is accepted by both
 * record and releaseLogger.
 */
#include "XmppLog.h"

#include "XmppLogTexts.h"

namespace XmppLog
{

Logger *createLogger(const QString &logDir, const QString &name)
{
    WriterConfig config;
    config.maxFileSize = 10;
    config.maxFileCount = 2;
    Logger *logger = Tracewell::instance(QLatin1String(XmppLogTexts::tracewellName))
                         ->createFileLogger(name, logDir + QLatin1String(XmppLogTexts::logFileName), config);
    if (logger) {
        logger->setModuleName(name);
        logger->setVerbosityAcceptedLevel(TRWL::PRIO_TRACE);
    }
    return logger;
}

void releaseLogger(Logger *&logger)
{
    if (!logger)
        return;
    logger->flush();
    logger->disconnect();
    // Deleted at once: the engine's thread may be ending with no event loop left.
    delete logger;
    // Cleared through the reference, so a second release returns at once.
    logger = nullptr;
}

LogRecord record(Logger *logger, int priority)
{
    // Without a logger the caller still gets a record to stream into.
    return logger ? *logger << priority : LogRecord(nullptr, priority);
}

} // namespace XmppLog
