// The engine settings' log lines, kept in one place for the tests.
#pragma once

namespace EngineSettingsTexts
{
// Serves both as the logger's name and as the module name set on it.
inline constexpr char settingsModule[] = "SETTINGS";
inline constexpr char missingProxyOrRegistrar[] = "Missing default SIP Proxy or Registrar";
inline constexpr char noAccounts[] = "There are no SIP accounts configured";
// isConfigComplete joins this with the index, the tail and the user name, as in "Account 0 is not
// configured: 100".
inline constexpr char accountNotConfigured[] = "Account ";
inline constexpr char accountNotConfiguredTail[] = " is not configured: ";
inline constexpr char noOperativeAccount[] = "There is no SIP account with minimal data to be operative";
inline constexpr char changingLogPath[] = "Changing TAL log path from ";
inline constexpr char changingLogPathTo[] = "to ";
inline constexpr char changingLogSize[] = "Changing TAL log file size from ";
inline constexpr char changingLogCount[] = "Changing TAL number of log files from ";
// Needs its spaces on both sides because logChange puts a number directly before and after it.
inline constexpr char changingTo[] = " to ";
inline constexpr char noStunPort[] = "There was no stun server port defined, using default";
inline constexpr char noStunAddress[] = "There was no stun server address defined, using default";
// Goes to Qt's debug output, not to the settings logger.
inline constexpr char updateLocalIp[] = "void EngineSettings::updateLocalIp()";
} // namespace EngineSettingsTexts
