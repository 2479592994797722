// The program's identity and the names of its files and folders, and the
// credential store's texts.
#pragma once

namespace ZSettingsText
{

constexpr char defaultLongName[] = "Zeltrona CTI 4";
constexpr char applicationType[] = "ZCTI";
constexpr char applicationName[] = "ZeltronaCTI";
// File name of the program this scope belongs to.
constexpr char deliverableFileName[] = "zcti4.exe";
constexpr char applicationVersion[] = "4.5.23-r331ba3e";
constexpr char settingsFileName[] = "zcti.ini";
constexpr char certsDirName[] = "certs";
constexpr char rebrandingDirName[] = "rebranding";
// Where "send log to support" addresses its mail.
constexpr char supportMailAddress[] = "support@zeltrona.example";

constexpr char rebrandingPackFileName[] = "assets.zip";
constexpr char resourcesDirName[] = "../Resources";
constexpr char soundsDirName[] = "sounds";
constexpr char executableSuffix[] = ".exe";

// ZCredentialStore.
constexpr char errorStoreTimeout[] = "the credential store did not answer in time";

} // namespace ZSettingsText
