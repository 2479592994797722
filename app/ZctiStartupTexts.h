// The command-line options, the config file's keys and the fixed texts the
// program starts with.
#pragma once

#include <QtCore/QtGlobal>

namespace ZctiStartupTexts
{
// Command-line options: short and long names.
constexpr char optSettingsPath[] = "o";
constexpr char optSettingsPathLong[] = "settings-path";
constexpr char optAddress[] = "a";
constexpr char optAddressLong[] = "address";
constexpr char optUser[] = "u";
constexpr char optUserLong[] = "username";
constexpr char optPassword[] = "p";
constexpr char optPasswordLong[] = "password";
constexpr char optConfig[] = "c";
constexpr char optConfigLong[] = "config";
constexpr char optSkipUpdates[] = "s";
constexpr char optSkipUpdatesLong[] = "skip-updates";
constexpr char optUpdatesServer[] = "r";
constexpr char optUpdatesServerLong[] = "updates-server";
constexpr char optUpdatesKey[] = "t";
constexpr char optUpdatesKeyLong[] = "updates-key";
constexpr char optUpdatesBranch[] = "b";
constexpr char optUpdatesBranchLong[] = "updates-branch";

// Debug lines.
constexpr char sigMain[] = "int main(int, char **)";
constexpr char logUpdatesServer[] = "Overriding Updates server:";
constexpr char logUpdatesKey[] = "Overriding Updates KEY:";
constexpr char logEmptyBranch[] = "Got empty Updates BRANCH";
constexpr char logInvalidBranch[] = "Got invalid Updates BRANCH:";
constexpr char logUpdatesBranch[] = "Overriding Updates BRANCH:";
constexpr char logConfigFile[] = "Config file";
constexpr char logNotFound[] = "not found!";

// Keys of the config file given with the option.
constexpr char iniSipAccount[] = "sipAccount";
constexpr char iniCtiServer[] = "ctiServerIp";
constexpr char iniSipServer[] = "sipServerIp";
constexpr char iniUser[] = "username";
constexpr char iniPassword[] = "password";
constexpr char iniMode[] = "mode";

constexpr char keyEulaOk[] = "CTI/eulaOk";
constexpr char keyLanguage[] = "CTI/Language";
constexpr char licenceItalian[] = "ZCTI_EULA_ITA.txt";
constexpr char licenceEnglish[] = "ZCTI_EULA_ENG.txt";
constexpr char licenceSpanish[] = "ZCTI_EULA_ESP.txt";
constexpr char pluginsDir[] = "/../PlugIns";
constexpr char styleNormal[] = "QWidget { font-family: \"Roboto\"; font-size: 9pt; /*font-weight: 75;*/ }";
constexpr char styleLarger[] =
    "QWidget { font-family: \"Roboto\"; font-size: 13pt; /*font-weight: 75;*/ } "
    "QWidget[incrsize=\"1\"], QWidget[incrsize=\"1\"] QWidget { font-size: 13px; }";

// The program's entry point.
constexpr char mainContext[] = "main";
constexpr char textBlankPassword[] = QT_TRANSLATE_NOOP("main",
                                                       "You inserted a blank password, you'll need to change it in "
                                                       "your settings in order to connect to PBX");
constexpr char textAlreadyRunning[] =
    QT_TRANSLATE_NOOP("main", "<html>Attenzione: una copia di %1 &egrave; gi&agrave; in esecuzione</html>");
constexpr char envAutoScale[] = "QT_AUTO_SCREEN_SCALE_FACTOR";
constexpr char envAutoScaleOn[] = "1";
constexpr char envDisableSingleton[] = "MVTEST_DISABLE_SINGLETON";
constexpr char envPluginPath[] = "MVTEST_QT_PLUGIN_PATH";
constexpr char singleAppKeyFormat[] = "%1_KEY";
constexpr char crashRecordHead[] = "%1 v. %2";
constexpr char crashRecordTime[] = "-yyyyMMdd-HHmmss-";
constexpr char crashRecordSuffix[] = ".dmp";
constexpr char signersFile[] = "/update-signers.gpg";
constexpr char fontFamily[] = "Roboto";
constexpr char fontRegular[] = ":/fonts/roboto";
constexpr char fontLight[] = ":/fonts/roboto-light";
constexpr char fontBold[] = ":/fonts/roboto-bold";
constexpr char logFontMissing[] = "Font not available, the system font is used:";
constexpr char logScreen[] = "Screen: physical dpi";
constexpr char logLogicalDpi[] = "logical dpi";
constexpr char logPixelRatio[] = "device pixel ratio";
constexpr char logSize[] = "size";
constexpr char logPhysicalSize[] = "physical size";
constexpr char logHighDpiDetected[] = "enabling hidpi since detected hidpi monitor";
constexpr char logHighDpi[] = "enabling hi-dpi";
constexpr char logStartFailed[] = "Failed to start";
constexpr char logColon[] = ":";
constexpr char logSettingsPath[] = "Overriding Settings path:";
constexpr char logAskLicence[] = "Asking for licence acceptance:";
constexpr char logLicenceRefused[] = "Licence refused";
} // namespace ZctiStartupTexts
