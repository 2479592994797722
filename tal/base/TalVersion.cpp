/*
 * Returns the engine's source revision, a fixed text.
 */
#include "TalVersion.h"

QString tal::getTalSourceRevision()
{
    return QStringLiteral("245185e");
}
