/*
 * Takes one reference on fontconfig's current configuration, loading it if needed.
 */
#include "FontConfigKeeper.h"

#include <fontconfig/fontconfig.h>

void FontConfigKeeper::keepForNextApplication()
{
    FcConfigReference(nullptr);
}
