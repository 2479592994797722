// Version texts of the voice engine.
#pragma once

#include <QtCore/QString>

namespace tal
{
// The engine's version, part of its version text and of the SIP user agent.
inline constexpr char talVersion[] = "2.13.3";
// The engine's source revision, part of its version text and of the SIP user agent.
QString getTalSourceRevision();
} // namespace tal
