#pragma once

#include "LinkoraEnums.h"
#include "Tracewell.h"
#include "ZctiLogger.h"

#include <QtWidgets/QTableWidgetItem>

#include <initializer_list>

// What the supervisor panel's files share: the rows of the queue table and a
// few small helpers.
namespace ZspMainWidgetSupport
{

enum QueueRow {
    RowWaiting = 0,
    RowOldest = 1,
    RowLastHourMwt = 2,
    RowOperators = 3,
    RowLost = 4,
    RowServed = 5,
    RowMwt = 6,
    RowMct = 7,
    QueueRowCount = 8
};

template<typename... Parts>
void logLine(int priority, const Parts &...parts)
{
    if (!logger)
        return;
    LogRecord record = *logger << priority;
    (void)std::initializer_list<int>{((record << parts), 0)...};
    record << TRWL::endl;
}

inline bool validPeriod(int period)
{
    return LINKORA::periodTypeFromString(LINKORA::periodTypeToString(LINKORA::PeriodType(period))) != -1;
}

inline void setTextIfChanged(QTableWidgetItem *item, const QString &text)
{
    if (item->text() != text)
        item->setText(text);
}

} // namespace ZspMainWidgetSupport
