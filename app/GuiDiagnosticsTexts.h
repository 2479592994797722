// The switches and the stderr lines of the window diagnostics.
#pragma once

namespace GuiDiagnosticsTexts
{
constexpr char variable[] = "ZCTI_DIAGNOSTICS";
constexpr char kindStalls[] = "stalls";
constexpr char kindWidgets[] = "widgets";
constexpr char lineClass[] = "wdgLineBase";
constexpr char stallLine[] = "GUI stall: gap %1 ms ending %2%3";
constexpr char stallTimeFormat[] = "yyyy-MM-dd hh:mm:ss.zzz";
constexpr char stallLongest[] = " (longest)";
constexpr char widgetAt[] = "AT %1 %2 %3";
constexpr char widgetGone[] = "GONE ";
} // namespace GuiDiagnosticsTexts
