// Debug-stream texts of the converter and the concealment engines.
#pragma once

namespace AudioDspTexts
{
inline constexpr char bigEndianNotSupported[] = "Big endian audio not supported...conversion will not take place";
inline constexpr char plcNoRoom[] = "Not writing G711 PLC packet since ther is not enough room in out buffer... ";
} // namespace AudioDspTexts
