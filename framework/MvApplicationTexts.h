// The texts of the base application classes and their configuration.
#pragma once

namespace MvApplicationTexts
{
// MvBaseAppConfig.
constexpr char defaultSingleAppKey[] = "MV_BASE_APP";
constexpr char textTrue[] = "true";
constexpr char textFalse[] = "false";
constexpr char configDescription[] =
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
constexpr char executableSuffix[] = ".exe";
constexpr char alreadyRunning[] = "FATAL: There is already an app running with UNIQUE appkey: ";
constexpr char sigBaseApplication[] = "MvBaseApplication::MvBaseApplication(MvBaseAppConfig)";
constexpr char sigRemoveDumps[] = "void MvBaseApplication::removeExtraDumpFiles()";
constexpr char dumpFilter[] = "*.dmp";
constexpr char hiddenDumpFilter[] = ".*.dmp";
constexpr char dumpNotDeleted[] = "Could not delete old dump file:";

// MvApplication and MvCoreApplication.
constexpr char sigApplication[] = "MvApplication::MvApplication(int &, char **, MvBaseAppConfig)";
constexpr char sigBailout[] = "void MvApplication::bailout(QSessionManager &)";
constexpr char sigCoreApplication[] = "MvCoreApplication::MvCoreApplication(int &, char **, MvBaseAppConfig)";
} // namespace MvApplicationTexts
