/*
 * Returns the revision text that was fixed when the library was compiled.
 */
#include "TalVersion.h"

#ifndef TAL_SOURCE_REVISION
// Must stay a quoted literal, because QStringLiteral accepts nothing else.
#define TAL_SOURCE_REVISION "unknown"
#endif

QString tal::getTalSourceRevision()
{
    return QStringLiteral(TAL_SOURCE_REVISION);
}
