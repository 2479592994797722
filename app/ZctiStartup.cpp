/*
 * Turns the command line, a configuration file and the settings file into the values that start-up
 * works with. The functions share no state: what they need comes in as arguments, and results go
 * into the return value or the ZctiConfig passed in. registerOptions() declares the options that
 * updateOptions() and applyCommandLine() read. applyConfigFile() asks the parser again and leaves
 * address, user and password alone when their option is set, so applyCommandLine() has to supply
 * those values.
 */
#include "ZctiStartup.h"

#include "MVParamParser.h"
#include "SimpleObfuscator.h"
#include "ZctiConfig.h"
#include "ZctiStartupTexts.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QSettings>

using namespace ZctiStartupTexts;

void ZctiStartup::registerOptions(MVParamParser &parser)
{
    parser.acceptParam(QLatin1String(optSettingsPath), QLatin1String(optSettingsPathLong), true, true);
    parser.acceptParam(QLatin1String(optAddress), QLatin1String(optAddressLong), true, true);
    parser.acceptParam(QLatin1String(optUser), QLatin1String(optUserLong), true, true);
    parser.acceptParam(QLatin1String(optPassword), QLatin1String(optPasswordLong), true, true);
    parser.acceptParam(QLatin1String(optConfig), QLatin1String(optConfigLong), true, true);
    // The one option here with false as its third argument: updateOptions() tests only whether it
    // is set and reads no value.
    parser.acceptParam(QLatin1String(optSkipUpdates), QLatin1String(optSkipUpdatesLong), false, true);
    parser.acceptParam(QLatin1String(optUpdatesServer), QLatin1String(optUpdatesServerLong), true, true);
    parser.acceptParam(QLatin1String(optUpdatesKey), QLatin1String(optUpdatesKeyLong), true, true);
    parser.acceptParam(QLatin1String(optUpdatesBranch), QLatin1String(optUpdatesBranchLong), true, true);
}

ZctiStartup::UpdateOptions
ZctiStartup::updateOptions(const MVParamParser &parser, const QString &defaultServer, const QString &defaultKey)
{
    UpdateOptions options;
    // Returns before the defaults are filled in, so server and key stay as UpdateOptions
    // constructs them and the other update options have no effect.
    if (parser.isSet(QLatin1String(optSkipUpdates)))
        return options;

    options.server = defaultServer;
    options.key = defaultKey;
    if (parser.isSet(QLatin1String(optUpdatesServer))) {
        options.server = parser.paramValue(QLatin1String(optUpdatesServer)).toString();
        qDebug() << sigMain << logUpdatesServer << options.server;
    }
    if (parser.isSet(QLatin1String(optUpdatesKey))) {
        options.key = parser.paramValue(QLatin1String(optUpdatesKey)).toString();
        qDebug() << sigMain << logUpdatesKey << options.key;
    }
    if (parser.isSet(QLatin1String(optUpdatesBranch))) {
        const QString text = parser.paramValue(QLatin1String(optUpdatesBranch)).toString();
        int branch = defaultBranch;
        if (text.isEmpty()) {
            qWarning() << sigMain << logEmptyBranch;
        } else {
            bool ok = false;
            const int read = text.toInt(&ok, 10);
            // The range check comes before the cast to the enum. Empty, non-numeric or
            // out-of-range text leaves defaultBranch in place with a warning; for "abc" the logged
            // number is 0, which toInt() gives on failure.
            if (ok && read >= MUFW::ProductBranch::Development && read <= MUFW::ProductBranch::Beta)
                branch = read;
            else
                qWarning() << sigMain << logInvalidBranch << read;
        }
        options.branch = static_cast<MUFW::ProductBranch::ProdBranchType>(branch);
        qDebug() << sigMain << logUpdatesBranch << branch;
    }
    return options;
}

void ZctiStartup::applyCommandLine(const MVParamParser &parser, ZctiConfig &config)
{
    // Each assignment depends on its option being set, because assigning marks the setting as set
    // and moves the old value to previous. With user "a" already set and "b" given, value becomes
    // "b" and previous "a"; without the option both stay.
    if (parser.isSet(QLatin1String(optAddress)))
        config.ctiAddress = parser.paramValue(QLatin1String(optAddress)).toString();
    if (parser.isSet(QLatin1String(optUser)))
        config.user = parser.paramValue(QLatin1String(optUser)).toString();
    if (parser.isSet(QLatin1String(optPassword)))
        config.password = SimpleObfuscator::hide(parser.paramValue(QLatin1String(optPassword)).toString());
}

bool ZctiStartup::applyConfigFile(const QString &path,
                                  const MVParamParser &parser,
                                  ZctiConfig &config,
                                  const std::function<QString()> &askPassword,
                                  const std::function<void()> &warnBlankPassword)
{
    // A missing file leaves config untouched and asks for no password.
    if (!QFileInfo::exists(path)) {
        qDebug() << logConfigFile << path << logNotFound;
        return false;
    }
    const QSettings ini(path, QSettings::IniFormat);
    // A key the file lacks leaves the setting alone, so it cannot wipe the
    // address or user kept in the settings file. The account is the exception:
    // the file always decides it.
    const auto assignIfPresent = [&ini](const char *key, TrackedSetting<QString> &setting) {
        const QString name = QLatin1String(key);
        if (ini.contains(name))
            setting = ini.value(name).toString();
    };

    config.account = ini.value(QLatin1String(iniSipAccount)).toString();
    if (!parser.isSet(QLatin1String(optAddress)))
        assignIfPresent(iniCtiServer, config.ctiAddress);
    // No option for the registrar is registered here, so its own isSet decides: a value that is
    // already set wins over the file.
    if (!config.sipRegistrarAddress.isSet)
        assignIfPresent(iniSipServer, config.sipRegistrarAddress);
    if (!parser.isSet(QLatin1String(optUser)))
        assignIfPresent(iniUser, config.user);

    if (!parser.isSet(QLatin1String(optPassword))) {
        // The file's password comes first, then the one asked for; emptiness is judged on the
        // scrambled form. Either callback may be empty: without askPassword an empty text is
        // hidden instead, and without warnBlankPassword nothing is reported.
        QString hidden = SimpleObfuscator::hide(ini.value(QLatin1String(iniPassword)).toString());
        if (hidden.isEmpty()) {
            hidden = SimpleObfuscator::hide(askPassword ? askPassword() : QString());
            if (hidden.isEmpty() && warnBlankPassword)
                warnBlankPassword();
        }
        // Stored even when blank, so the password counts as set from here on.
        config.password = hidden;
    }

    // A negative mode means none has been chosen yet. The file's "1" gives 1, while "3", "abc" or
    // a missing key gives 2; a mode of 0 or more is kept.
    if (config.requestedMode < 0) {
        bool ok = false;
        const int mode = ini.value(QLatin1String(iniMode)).toString().toInt(&ok, 10);
        config.requestedMode = ok && mode >= 0 && mode <= 2 ? mode : 2;
    }
    return true;
}

bool ZctiStartup::isLicenceAccepted(const QString &settingsFile)
{
    // A missing file or key reads as false, so the licence counts as not accepted.
    return QSettings(settingsFile, QSettings::IniFormat).value(QLatin1String(keyEulaOk), false).toBool();
}

QString ZctiStartup::licenceFileName(const QLocale &locale)
{
    // Only the language counts, not the country: Italian as used in Switzerland also gets the
    // Italian text.
    switch (locale.language()) {
    case QLocale::Italian:
        return QLatin1String(licenceItalian);
    case QLocale::Spanish:
        return QLatin1String(licenceSpanish);
    default:
        return QLatin1String(licenceEnglish);
    }
}

int ZctiStartup::languageIndex(const QString &settingsFile, const QLocale &locale)
{
    const QVariant stored = QSettings(settingsFile, QSettings::IniFormat).value(QLatin1String(keyLanguage));
    bool ok = false;
    const int index = stored.toInt(&ok);
    // The ok test matters because a missing key converts to 0, which is the index for Italian. A
    // stored 5 or a missing key falls through to the locale: 0 for Italian, 2 for Spanish, 1 for
    // all others.
    if (ok && index >= 0 && index <= 2)
        return index;
    return locale.language() == QLocale::Italian ? 0 : locale.language() == QLocale::Spanish ? 2 : 1;
}

QStringList ZctiStartup::libraryPaths(const QString &pluginPath, const QString &appDir, const QStringList &current)
{
    // Qt searches library paths in order, so these two go ahead of the current ones. With "/p" as
    // pluginPath and "/p", "/q" as current, the result is "/p", the application's plugin folder,
    // "/q".
    QStringList paths{pluginPath, QDir(appDir).absolutePath() + QLatin1String(pluginsDir)};
    for (const QString &p : current) {
        if (!paths.contains(p))
            paths << p;
    }
    return paths;
}

QString ZctiStartup::styleSheet(int fontSizeIncrement)
{
    // The size of the increment makes no difference beyond this test: 0 and negative values give
    // the normal sheet, 1 and 5 the same larger one.
    if (fontSizeIncrement < 1)
        return QLatin1String(styleNormal);
    return QLatin1String(styleLarger);
}
