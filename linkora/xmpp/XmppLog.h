// The file log of the chat engine's classes: xmppEngine.log in the log directory.
#pragma once

#include "Tracewell.h"

#include <QtCore/QString>

namespace XmppLog
{
// Null when the file logger cannot be made: the engine then works without a log.
Logger *createLogger(const QString &logDir, const QString &name);
void releaseLogger(Logger *&logger);
LogRecord record(Logger *logger, int priority);
} // namespace XmppLog
