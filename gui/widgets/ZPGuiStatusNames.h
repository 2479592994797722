#pragma once

#include "LinkoraEnums.h"

#include <QtCore/QString>

// Display names of a chat presence and of an extension state, translated in
// the context "ZeltronaCTI".
namespace ZPGUI
{
QString translatePresenceStatus(LINKORA::ChatPresence presence);
QString translateBlfStatus(LINKORA::BlfStatus status);
} // namespace ZPGUI
