// Registers the library's value types with Qt's meta-type system, so they
// can travel in queued signals and calls between threads.
#pragma once

#include "linkora_global.h"

// Safe to call more than once and from any thread.
LINKORA_EXPORT void registerLinkoraMetaTypes();
