/*
 * Builds and checks one attribute line; toString() does not call isValid(), so callers test it
 * first.
 */
#include "SessionAttribute.h"

SessionAttribute::SessionAttribute(const QString &name, const QString &value)
    : name(name)
    , value(value)
{
}

bool SessionAttribute::isValid() const
{
    return !name.isEmpty() && !value.isEmpty();
}

QString SessionAttribute::toString() const
{
    return QLatin1String("a=") + name + QLatin1Char(':') + value;
}
