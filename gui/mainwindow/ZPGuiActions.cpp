#include "ZPGui.h"

void ZPGui::onLanguageChangeRequested(int)
{
}

void ZPGui::onCopy2CallToggled(bool)
{
}
