// Process-wide state of the voice engine core.
#pragma once

#include <QtCore/QMutex>

// Held by the engine core while it connects or disconnects devices; made by its
// initialisation, null before. The garbage collector only ever tries it.
inline QMutex *muxCD = nullptr;
