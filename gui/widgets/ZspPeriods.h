#pragma once

#include "LinkoraEnums.h"

#include <QtCore/QDateTime>

namespace ZCTISERVER
{
// Start and end of a statistics period in local time; false (outputs left
// alone) for a type outside 0..9.
bool datesFromPeriod(LINKORA::PeriodType type, QDateTime *from, QDateTime *to);
// The same, for a given present.
bool datesFromPeriodAt(LINKORA::PeriodType type, const QDateTime &now, QDateTime *from, QDateTime *to);
} // namespace ZCTISERVER
