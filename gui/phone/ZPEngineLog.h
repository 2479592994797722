#pragma once

#include "Tracewell.h"
#include "ZctiLogger.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

// Log lines of the softphone driver: the writing function's signature, then the items, joined
// by the logger's spacing character. Nothing is written while the program has no logger.
namespace ZPEngineLog
{
template<typename... Items>
void zlog(int priority, const char *signature, const Items &...items)
{
    if (!logger)
        return;
    LogRecord record = *logger << priority;
    if (signature)
        record << signature;
    ((record << items), ...);
    record << TRWL::endl;
}

inline QString tr(const char *text)
{
    return QCoreApplication::translate("ZPEngine", text);
}
} // namespace ZPEngineLog
