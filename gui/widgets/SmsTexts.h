#pragma once

// The log texts of the SMS editor.
namespace SmsTexts
{
inline constexpr char logTextLength[] = "SMS text length in bytes:";
} // namespace SmsTexts
