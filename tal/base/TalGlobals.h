// Process-wide state of the voice engine core.
#pragma once

#include <QtCore/QMutex>

// Held by the engine core while it connects or disconnects devices; made by its
// initialisation, null before. The garbage collector only ever tries it.
inline QMutex *muxCD = nullptr;

#include "AudioMediaInfo.h"

// The engine's internal audio format; every audio device copies it when it is made.
inline AudioMediaInfo gmws{8000, 2, 1};
