// Enums of the voice engine's public API.
#pragma once

#include <QtCore/QtGlobal>

namespace TAL
{

// Packet-loss concealment kind of a received audio flow; any other value
// behaves like PLC_NONE.
enum PLCType : qint32 { PLC_NONE = 0, PLC_ZERO_SUBSTITUTION = 1, PLC_REPETITION = 2, PLC_G711_APPENDIX_I = 3 };

} // namespace TAL
