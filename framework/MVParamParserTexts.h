// The texts of the command-line parser: option prefixes, help-line markers
// and the errors, each error followed by the name (or token) it is about.
#pragma once

namespace MVParamParserTexts
{
constexpr char shortPrefix[] = "-";
constexpr char longPrefix[] = "--";

// Help lines.
constexpr char optionalMarker[] = "  ";
constexpr char mandatoryMarker[] = "* ";
constexpr char helpHeader[] = "\nNote: the \"*\" means param is mandatory\n";

// Errors.
constexpr char errUnknownParam[] = "Unknown Parameter: ";
constexpr char errAlreadyParsed[] = "Parameter already parsed: ";
constexpr char errMissingValue[] = "Missing parameter value: ";
constexpr char errUnknownToken[] = "Unknown Token on cmdline: ";
constexpr char errMissingMandatory[] = "Missing mandatory parameter: ";
} // namespace MVParamParserTexts
