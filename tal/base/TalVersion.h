// Version texts of the voice engine.
#pragma once

#include <QtCore/QString>

namespace tal
{
// The engine's source revision, part of its version text and of the SIP user agent.
QString getTalSourceRevision();
} // namespace tal
