// Trait of raw media.
#pragma once

#include "MediaTrait.h"

class RawMediaTrait : public MediaTrait
{
};
