/*
 * Turns a statistics period type into a start and an end time. The entry point without a given
 * present reads the clock once and hands it on, so one call works from a single moment throughout.
 * Running periods end at that moment; completed ones end a millisecond before the next one begins.
 */
#include "ZspPeriods.h"

namespace ZCTISERVER
{

bool datesFromPeriod(LINKORA::PeriodType type, QDateTime *from, QDateTime *to)
{
    return datesFromPeriodAt(type, QDateTime::currentDateTime(), from, to);
}

bool datesFromPeriodAt(LINKORA::PeriodType type, const QDateTime &now, QDateTime *from, QDateTime *to)
{
    const QDate today = now.date();
    const auto midnight = [](const QDate &d) {
        return QDateTime(d, QTime(0, 0));
    };
    // dayOfWeek() is 1 for Monday, so a Wednesday (3) gives 1 - 3 = -2 days.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate firstOfMonth(today.year(), today.month(), 1);
    QDateTime start;
    QDateTime end = now;
    switch (type) {
    case LINKORA::PERIOD_LASTHOUR:
        start = now.addSecs(-3600);
        break;
    case LINKORA::PERIOD_TODAY:
        start = midnight(today);
        break;
    case LINKORA::PERIOD_CURRWEEK:
        start = midnight(monday);
        break;
    case LINKORA::PERIOD_CURRMONTH:
        start = midnight(firstOfMonth);
        break;
    case LINKORA::PERIOD_30DAYS:
        // Today counts as one of the 30 days, hence 29 back: on 30 June the period starts at
        // midnight on 1 June.
        start = midnight(today.addDays(-29));
        break;
    case LINKORA::PERIOD_60DAYS:
        start = midnight(today.addDays(-59));
        break;
    case LINKORA::PERIOD_90DAYS:
        start = midnight(today.addDays(-89));
        break;
    case LINKORA::PERIOD_YESTERDAY:
        start = midnight(today.addDays(-1));
        end = midnight(today).addMSecs(-1);
        break;
    case LINKORA::PERIOD_PREVWEEK:
        start = midnight(monday.addDays(-7));
        end = midnight(monday).addMSecs(-1);
        break;
    case LINKORA::PERIOD_PREVMONTH:
        start = midnight(firstOfMonth.addMonths(-1));
        end = midnight(firstOfMonth).addMSecs(-1);
        break;
    default:
        return false;
    }
    // Either output may be null when the caller needs just one end.
    if (from)
        *from = start;
    if (to)
        *to = end;
    return true;
}

} // namespace ZCTISERVER
