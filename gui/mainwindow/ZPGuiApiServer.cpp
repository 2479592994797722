#include "ZPGui.h"

// The local API server comes with its own part.
void ZPGui::initClientApiServer()
{
}
