#pragma once

// The texts of the number and search fields and their clear button: styles,
// the keypad's key names, characters and tone files.
namespace LineEditTexts
{
constexpr char clearIcon[] = ":/images/cancel.png";
constexpr char clearButtonStyle[] = "QToolButton { border: none; padding: 2px 5px 0 2px; }";
constexpr char numberFieldStyle[] = "CustomLineEdit { padding-right: 20px; }";
constexpr char searchFieldStyle[] = "CustomSearchLineEdit { padding-right: 20px; }";

// Keypad.
constexpr char keypadKeyPattern[] = "[\\d*#]";
constexpr char keypadTextPattern[] = "([\\d*#])+";
constexpr char nonKeypadPattern[] = "[^\\d*#]";
constexpr char poundKeyName[] = "Pound";
constexpr char asteriskKeyName[] = "Ast";
constexpr char poundKey[] = "#";
constexpr char asteriskKey[] = "*";
// Tone files by key: the digit itself, "p" for '#' and "s" for '*'.
constexpr char poundTone[] = "p";
constexpr char asteriskTone[] = "s";
constexpr char toneFile[] = "%1.wav";
} // namespace LineEditTexts
