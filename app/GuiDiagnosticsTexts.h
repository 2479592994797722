// The switches and the stderr lines of the window diagnostics.
#pragma once

namespace GuiDiagnosticsTexts
{
inline constexpr char variable[] = "ZCTI_DIAGNOSTICS";
inline constexpr char kindStalls[] = "stalls";
inline constexpr char kindWidgets[] = "widgets";
inline constexpr char lineClass[] = "wdgLineBase";
inline constexpr char stallLine[] = "GUI stall: gap %1 ms ending %2%3";
inline constexpr char stallTimeFormat[] = "yyyy-MM-dd hh:mm:ss.zzz";
inline constexpr char stallLongest[] = " (longest)";
inline constexpr char widgetAt[] = "AT %1 %2 %3";
inline constexpr char widgetGone[] = "GONE ";
} // namespace GuiDiagnosticsTexts
