// The program's identity and the names of its files and folders, and the
// credential store's texts.
#pragma once

namespace ZSettingsTexts
{

inline constexpr char defaultLongName[] = "Zeltrona CTI 4";
inline constexpr char applicationType[] = "ZCTI";
inline constexpr char applicationName[] = "ZeltronaCTI";
// File name of the program this scope belongs to.
inline constexpr char deliverableFileName[] = "zcti4.exe";
inline constexpr char applicationVersion[] = "4.5.23-r331ba3e";
inline constexpr char settingsFileName[] = "zcti.ini";
inline constexpr char certsDirName[] = "certs";
inline constexpr char rebrandingDirName[] = "rebranding";
// Where "send log to support" addresses its mail.
inline constexpr char supportMailAddress[] = "support@zeltrona.example";

inline constexpr char rebrandingPackFileName[] = "assets.zip";
inline constexpr char resourcesDirName[] = "../Resources";
inline constexpr char soundsDirName[] = "sounds";
inline constexpr char executableSuffix[] = ".exe";

// ZCredentialStore.
inline constexpr char errorStoreTimeout[] = "the credential store did not answer in time";

} // namespace ZSettingsTexts
