// The date-time texts the fallback parser and the writer of the helpers use.
#pragma once

namespace UtilsTexts
{
// A date-time with milliseconds, up to three more fraction digits and an optional zone.
inline constexpr char fallbackPattern[] =
    "(\\d{4}-\\d{2}-\\d{2}[T\\s]\\d{2}:\\d{2}:\\d{2}\\.\\d{3})\\d{0,3}(Z|[+\\-]\\d{2}(:\\d{2})?)?";
inline constexpr char utcZone[] = "Z";
// Sign, hours and minutes of a zone offset.
inline constexpr char zoneOffsetTemplate[] = "%1%2:%3";
} // namespace UtilsTexts
