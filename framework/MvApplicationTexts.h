// The texts of the base application classes and their configuration.
#pragma once

namespace MvApplicationTexts
{
// MvBaseAppConfig.
inline constexpr char defaultSingleAppKey[] = "MV_BASE_APP";
// Used by MvBaseAppConfig::toString() for its boolean settings.
inline constexpr char textTrue[] = "true";
inline constexpr char textFalse[] = "false";
// Placeholders are matched by number with the argument positions in MvBaseAppConfig::toString():
// %1 takes the first, %12 the twelfth. A new setting needs a change in both places.
inline constexpr char configDescription[] =
    "This MV Application is configured as follows: "
    "\nApplication Name:\t\t%1"
    "\nApplication Display Name:\t\t%2"
    "\nApplication Data Path:\t\t%3"
    "\nConfirmation when OS is restarting: %4"
    "\nThere can be only one app of this type running:\t\t%5"
    "\nSingleApp Unique KEY: %6"
    "\nSingleApp exit code: %7"
    "\nSingleApp fail custom msg: %8"
    "\nWin Dump Type:\t\t%9"
    "\nWin Dump File Path:\t\t%10"
    "\nWin Dump File Name:\t\t%11"
    "\nWin Dump MaxFiles:\t\t%12"
    "\n\n";

// MvBaseApplication.
inline constexpr char executableSuffix[] = ".exe";
// The key is appended directly, so the trailing blank is needed.
inline constexpr char alreadyRunning[] = "FATAL: There is already an app running with UNIQUE appkey: ";
// The signatures are plain text for the debug log; renaming a function does not update them.
inline constexpr char sigBaseApplication[] = "MvBaseApplication::MvBaseApplication(MvBaseAppConfig)";
inline constexpr char sigRemoveDumps[] = "void MvBaseApplication::removeExtraDumpFiles()";
// Appended to the dump file name: "app" becomes the filter "app*.dmp".
inline constexpr char dumpFilter[] = "*.dmp";
inline constexpr char hiddenDumpFilter[] = ".*.dmp";
// Streamed to qDebug(), which itself puts a blank before the file name.
inline constexpr char dumpNotDeleted[] = "Could not delete old dump file:";

// MvApplication and MvCoreApplication.
inline constexpr char sigApplication[] = "MvApplication::MvApplication(int &, char **, MvBaseAppConfig)";
inline constexpr char sigBailout[] = "void MvApplication::bailout(QSessionManager &)";
inline constexpr char sigCoreApplication[] = "MvCoreApplication::MvCoreApplication(int &, char **, MvBaseAppConfig)";
} // namespace MvApplicationTexts
