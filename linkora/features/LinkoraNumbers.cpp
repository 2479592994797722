// Number normalisation.
// Not built yet: each operation keeps the calling convention and reports
// "not implemented".
#include "Linkora.h"
#include "Tracewell.h"

#include <QtCore/QDebug>

QString Linkora::purifyOutgoingNumber(const QString& number)
{
    Q_UNUSED(number)
    return QString();
}

bool Linkora::isExtenNum(const QString& number) const
{
    Q_UNUSED(number)
    return false;
}

QString Linkora::getPurifiedOutgoingNumber(const QString& number) const
{
    Q_UNUSED(number)
    return QString();
}

QString Linkora::purifyIncomingNumber(const QString& number) const
{
    Q_UNUSED(number)
    return QString();
}
