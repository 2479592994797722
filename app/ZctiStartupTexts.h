// The command-line options, the config file's keys and the fixed texts the
// program starts with.
#pragma once

#include <QtCore/QtGlobal>

namespace ZctiStartupTexts
{
// Command-line options: short and long names.
inline constexpr char optSettingsPath[] = "o";
inline constexpr char optSettingsPathLong[] = "settings-path";
inline constexpr char optAddress[] = "a";
inline constexpr char optAddressLong[] = "address";
inline constexpr char optUser[] = "u";
inline constexpr char optUserLong[] = "username";
inline constexpr char optPassword[] = "p";
inline constexpr char optPasswordLong[] = "password";
inline constexpr char optConfig[] = "c";
inline constexpr char optConfigLong[] = "config";
inline constexpr char optSkipUpdates[] = "s";
inline constexpr char optSkipUpdatesLong[] = "skip-updates";
inline constexpr char optUpdatesServer[] = "r";
inline constexpr char optUpdatesServerLong[] = "updates-server";
inline constexpr char optUpdatesKey[] = "t";
inline constexpr char optUpdatesKeyLong[] = "updates-key";
inline constexpr char optUpdatesBranch[] = "b";
inline constexpr char optUpdatesBranchLong[] = "updates-branch";

// Debug lines.
inline constexpr char sigMain[] = "int main(int, char **)";
inline constexpr char logUpdatesServer[] = "Overriding Updates server:";
inline constexpr char logUpdatesKey[] = "Overriding Updates KEY:";
inline constexpr char logEmptyBranch[] = "Got empty Updates BRANCH";
inline constexpr char logInvalidBranch[] = "Got invalid Updates BRANCH:";
inline constexpr char logUpdatesBranch[] = "Overriding Updates BRANCH:";
inline constexpr char logConfigFile[] = "Config file";
inline constexpr char logNotFound[] = "not found!";

// Keys of the config file given with the option.
inline constexpr char iniSipAccount[] = "sipAccount";
inline constexpr char iniCtiServer[] = "ctiServerIp";
inline constexpr char iniSipServer[] = "sipServerIp";
inline constexpr char iniUser[] = "username";
inline constexpr char iniPassword[] = "password";
inline constexpr char iniMode[] = "mode";

inline constexpr char keyEulaOk[] = "CTI/eulaOk";
inline constexpr char keyLanguage[] = "CTI/Language";
inline constexpr char licenceItalian[] = "ZCTI_EULA_ITA.txt";
inline constexpr char licenceEnglish[] = "ZCTI_EULA_ENG.txt";
inline constexpr char licenceSpanish[] = "ZCTI_EULA_ESP.txt";
inline constexpr char pluginsDir[] = "/../PlugIns";
inline constexpr char styleNormal[] = "QWidget { font-family: \"Roboto\"; font-size: 9pt; /*font-weight: 75;*/ }";
inline constexpr char styleLarger[] =
    "QWidget { font-family: \"Roboto\"; font-size: 13pt; /*font-weight: 75;*/ } "
    "QWidget[incrsize=\"1\"], QWidget[incrsize=\"1\"] QWidget { font-size: 13px; }";

// The program's entry point.
inline constexpr char mainContext[] = "main";
inline constexpr char textBlankPassword[] =
    QT_TRANSLATE_NOOP("main",
                      "You inserted a blank password, you'll need to change it in "
                      "your settings in order to connect to PBX");
inline constexpr char textAlreadyRunning[] =
    QT_TRANSLATE_NOOP("main", "<html>Attenzione: una copia di %1 &egrave; gi&agrave; in esecuzione</html>");
inline constexpr char envAutoScale[] = "QT_AUTO_SCREEN_SCALE_FACTOR";
inline constexpr char envAutoScaleOn[] = "1";
inline constexpr char envDisableSingleton[] = "MVTEST_DISABLE_SINGLETON";
inline constexpr char envPluginPath[] = "MVTEST_QT_PLUGIN_PATH";
inline constexpr char singleAppKeyFormat[] = "%1_KEY";
inline constexpr char crashRecordHead[] = "%1 v. %2";
inline constexpr char crashRecordTime[] = "-yyyyMMdd-HHmmss-";
inline constexpr char crashRecordSuffix[] = ".dmp";
inline constexpr char signersFile[] = "/update-signers.gpg";
inline constexpr char fontFamily[] = "Roboto";
inline constexpr char fontRegular[] = ":/fonts/roboto";
inline constexpr char fontLight[] = ":/fonts/roboto-light";
inline constexpr char fontBold[] = ":/fonts/roboto-bold";
inline constexpr char logFontMissing[] = "Font not available, the system font is used:";
inline constexpr char logScreen[] = "Screen: physical dpi";
inline constexpr char logLogicalDpi[] = "logical dpi";
inline constexpr char logPixelRatio[] = "device pixel ratio";
inline constexpr char logSize[] = "size";
inline constexpr char logPhysicalSize[] = "physical size";
inline constexpr char logHighDpiDetected[] = "enabling hidpi since detected hidpi monitor";
inline constexpr char logHighDpi[] = "enabling hi-dpi";
inline constexpr char logStartFailed[] = "Failed to start";
inline constexpr char logColon[] = ":";
inline constexpr char logSettingsPath[] = "Overriding Settings path:";
inline constexpr char logAskLicence[] = "Asking for licence acceptance:";
inline constexpr char logLicenceRefused[] = "Licence refused";
} // namespace ZctiStartupTexts
