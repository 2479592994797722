/*
 * Defines the shared logger pointer, null until ZPGui::initLogger sets it.
 */
#include "ZctiLogger.h"

Logger *logger = nullptr;
