// The texts of the command-line parser: option prefixes, help-line markers
// and the errors, each error followed by the name (or token) it is about.
#pragma once

namespace MVParamParserTexts
{
inline constexpr char shortPrefix[] = "-";
inline constexpr char longPrefix[] = "--";

// Help lines.
inline constexpr char optionalMarker[] = "  ";
inline constexpr char mandatoryMarker[] = "* ";
inline constexpr char helpHeader[] = "\nNote: the \"*\" means param is mandatory\n";

// Errors.
inline constexpr char errUnknownParam[] = "Unknown Parameter: ";
inline constexpr char errAlreadyParsed[] = "Parameter already parsed: ";
inline constexpr char errMissingValue[] = "Missing parameter value: ";
inline constexpr char errUnknownToken[] = "Unknown Token on cmdline: ";
inline constexpr char errMissingMandatory[] = "Missing mandatory parameter: ";
} // namespace MVParamParserTexts
