// printf-style records on a Tracewell logger, formatted only when the logger keeps them.
#pragma once

#include "Tracewell.h"

#include <QtCore/QString>

#include <cstdarg>

namespace MediaLog
{
inline bool wants(Logger *logger, int priority)
{
    return logger && logger->accepts(priority);
}

#if defined(__GNUC__)
__attribute__((format(printf, 3, 4)))
#endif
inline void
printf(Logger *logger, int priority, const char *format, ...)
{
    if (!wants(logger, priority))
        return;
    va_list args;
    va_start(args, format);
    const QString text = QString::vasprintf(format, args);
    va_end(args);
    logger->log(priority, text);
}

inline void text(Logger *logger, int priority, const QString &text)
{
    if (wants(logger, priority))
        logger->log(priority, text);
}
} // namespace MediaLog
