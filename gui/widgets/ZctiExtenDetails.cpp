/*
 * Builds extension records and their favourites keys, such as "E201" for extension 201.
 */
#include "ZctiExtenDetails.h"

ZctiExtenDetails::ZctiExtenDetails() = default;

ZctiExtenDetails::ZctiExtenDetails(const QString &extenNum, const QString &displayName)
    : name(displayName)
    , exten(extenNum)
{
}

QString ZctiExtenDetails::favouriteKey(const QString &extenNum)
{
    return QLatin1Char('E') + extenNum;
}
