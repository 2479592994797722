#pragma once

// The texts of the number and search fields and their clear button: styles,
// the keypad's key names, characters and tone files.
namespace LineEditTexts
{
inline constexpr char clearIcon[] = ":/images/cancel.png";
inline constexpr char clearButtonStyle[] = "QToolButton { border: none; padding: 2px 5px 0 2px; }";
inline constexpr char numberFieldStyle[] = "CustomLineEdit { padding-right: 20px; }";
inline constexpr char searchFieldStyle[] = "CustomSearchLineEdit { padding-right: 20px; }";

// Keypad.
inline constexpr char keypadKeyPattern[] = "[\\d*#]";
inline constexpr char keypadTextPattern[] = "([\\d*#])+";
inline constexpr char nonKeypadPattern[] = "[^\\d*#]";
inline constexpr char poundKeyName[] = "Pound";
inline constexpr char asteriskKeyName[] = "Ast";
inline constexpr char poundKey[] = "#";
inline constexpr char asteriskKey[] = "*";
// Tone files by key: the digit itself, "p" for '#' and "s" for '*'.
inline constexpr char poundTone[] = "p";
inline constexpr char asteriskTone[] = "s";
inline constexpr char toneFile[] = "%1.wav";
} // namespace LineEditTexts
