#pragma once

#include "ProductBranch.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class MVParamParser;
class QLocale;
struct ZctiConfig;

// The start-up steps of the program that read the command line, the -c file
// and the settings file.
class ZctiStartup
{
public:
    struct UpdateOptions {
        QString server;
        QString key;
        MUFW::ProductBranch::ProdBranchType branch = MUFW::ProductBranch::Production;
    };

    // The nine options, in the order o, a, u, p, c, s, r, t, b; none is mandatory.
    static void registerOptions(MVParamParser &parser);

    // -s, -r, -t and -b over the defaults.
    static UpdateOptions
    updateOptions(const MVParamParser &parser, const QString &defaultServer, const QString &defaultKey);

    // -a, -u and -p, each when given (an empty value included).
    static void applyCommandLine(const MVParamParser &parser, ZctiConfig &config);

    // Reads the -c INI file at path into config; the command line wins over it.
    // askPassword is called when neither -p nor the file gives a password,
    // warnBlankPassword when the typed one is empty too. False when the file
    // does not exist.
    static bool applyConfigFile(const QString &path,
                                const MVParamParser &parser,
                                ZctiConfig &config,
                                const std::function<QString()> &askPassword,
                                const std::function<void()> &warnBlankPassword);

    // Whether the settings file records an accepted licence agreement.
    static bool isLicenceAccepted(const QString &settingsFile);
    // The agreement file for the locale: Italian or English.
    static QString licenceFileName(const QLocale &locale);
    // The interface language before the window exists: the stored choice
    // (0 Italian, 1 English, 2 Spanish), else the one nearest the locale.
    static int languageIndex(const QString &settingsFile, const QLocale &locale);

    // Plug-in folders: pluginPath, then the bundle's PlugIns folder beside
    // appDir, then the folders Qt already knew (on Linux the system's plug-ins,
    // the SQLite driver among them, live only there).
    static QStringList libraryPaths(const QString &pluginPath, const QString &appDir, const QStringList &current);

    // The application style sheet for the font-size increment.
    static QString styleSheet(int fontSizeIncrement);

    static constexpr int defaultBranch = MUFW::ProductBranch::Production;
    static constexpr int badCommandLineExitCode = 100;
    static constexpr int licenceRefusedExitCode = 20;
};
