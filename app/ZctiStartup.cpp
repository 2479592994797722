#include "ZctiStartup.h"

#include "MVParamParser.h"
#include "SimpleObfuscator.h"
#include "ZctiConfig.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QSettings>

void ZctiStartup::registerOptions(MVParamParser &parser)
{
    parser.acceptParam(QStringLiteral("o"), QStringLiteral("settings-path"), true, true);
    parser.acceptParam(QStringLiteral("a"), QStringLiteral("address"), true, true);
    parser.acceptParam(QStringLiteral("u"), QStringLiteral("username"), true, true);
    parser.acceptParam(QStringLiteral("p"), QStringLiteral("password"), true, true);
    parser.acceptParam(QStringLiteral("c"), QStringLiteral("config"), true, true);
    parser.acceptParam(QStringLiteral("s"), QStringLiteral("skip-updates"), false, true);
    parser.acceptParam(QStringLiteral("r"), QStringLiteral("updates-server"), true, true);
    parser.acceptParam(QStringLiteral("t"), QStringLiteral("updates-key"), true, true);
    parser.acceptParam(QStringLiteral("b"), QStringLiteral("updates-branch"), true, true);
}

ZctiStartup::UpdateOptions
ZctiStartup::updateOptions(const MVParamParser &parser, const QString &defaultServer, const QString &defaultKey)
{
    UpdateOptions options;
    if (parser.isSet(QStringLiteral("s")))
        return options;

    options.server = defaultServer;
    options.key = defaultKey;
    if (parser.isSet(QStringLiteral("r"))) {
        options.server = parser.paramValue(QStringLiteral("r")).toString();
        qDebug() << "int main(int, char **)"
                 << "Overriding Updates server:" << options.server;
    }
    if (parser.isSet(QStringLiteral("t"))) {
        options.key = parser.paramValue(QStringLiteral("t")).toString();
        qDebug() << "int main(int, char **)"
                 << "Overriding Updates KEY:" << options.key;
    }
    if (parser.isSet(QStringLiteral("b"))) {
        const QString text = parser.paramValue(QStringLiteral("b")).toString();
        int branch = defaultBranch;
        if (text.isEmpty()) {
            qWarning() << "int main(int, char **)"
                       << "Got empty Updates BRANCH";
        } else {
            bool ok = false;
            const int read = text.toInt(&ok, 10);
            if (ok && read >= MUFW::ProductBranch::Development && read <= MUFW::ProductBranch::Beta)
                branch = read;
            else
                qWarning() << "int main(int, char **)"
                           << "Got invalid Updates BRANCH:" << read;
        }
        options.branch = static_cast<MUFW::ProductBranch::ProdBranchType>(branch);
        qDebug() << "int main(int, char **)"
                 << "Overriding Updates BRANCH:" << branch;
    }
    return options;
}

void ZctiStartup::applyCommandLine(const MVParamParser &parser, ZctiConfig &config)
{
    if (parser.isSet(QStringLiteral("a")))
        config.ctiAddress = parser.paramValue(QStringLiteral("a")).toString();
    if (parser.isSet(QStringLiteral("u")))
        config.user = parser.paramValue(QStringLiteral("u")).toString();
    if (parser.isSet(QStringLiteral("p")))
        config.password = SimpleObfuscator::hide(parser.paramValue(QStringLiteral("p")).toString());
}

bool ZctiStartup::applyConfigFile(const QString &path,
                                  const MVParamParser &parser,
                                  ZctiConfig &config,
                                  const std::function<QString()> &askPassword,
                                  const std::function<void()> &warnBlankPassword)
{
    if (!QFileInfo::exists(path)) {
        qDebug() << "Config file" << path << "not found!";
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

    config.account = ini.value(QStringLiteral("sipAccount")).toString();
    if (!parser.isSet(QStringLiteral("a")))
        assignIfPresent("ctiServerIp", config.ctiAddress);
    if (!config.sipRegistrarAddress.isSet)
        assignIfPresent("sipServerIp", config.sipRegistrarAddress);
    if (!parser.isSet(QStringLiteral("u")))
        assignIfPresent("username", config.user);

    if (!parser.isSet(QStringLiteral("p"))) {
        QString hidden = SimpleObfuscator::hide(ini.value(QStringLiteral("password")).toString());
        if (hidden.isEmpty()) {
            hidden = SimpleObfuscator::hide(askPassword ? askPassword() : QString());
            if (hidden.isEmpty() && warnBlankPassword)
                warnBlankPassword();
        }
        config.password = hidden;
    }

    if (config.requestedMode < 0) {
        bool ok = false;
        const int mode = ini.value(QStringLiteral("mode")).toString().toInt(&ok, 10);
        config.requestedMode = ok && mode >= 0 && mode <= 2 ? mode : 2;
    }
    return true;
}

bool ZctiStartup::isLicenceAccepted(const QString &settingsFile)
{
    return QSettings(settingsFile, QSettings::IniFormat).value(QStringLiteral("CTI/eulaOk"), false).toBool();
}

QString ZctiStartup::licenceFileName(const QLocale &locale)
{
    return locale.language() == QLocale::Italian ? QStringLiteral("ZCTI_EULA_ITA.txt")
                                                 : QStringLiteral("ZCTI_EULA_ENG.txt");
}

QStringList ZctiStartup::libraryPaths(const QString &pluginPath, const QString &appDir, const QStringList &current)
{
    QStringList paths{pluginPath, QDir(appDir).absolutePath() + QStringLiteral("/../PlugIns")};
    for (const QString &p : current) {
        if (!paths.contains(p))
            paths << p;
    }
    return paths;
}

QString ZctiStartup::styleSheet(int fontSizeIncrement)
{
    if (fontSizeIncrement < 1)
        return QStringLiteral("QWidget { font-family: \"Roboto\"; font-size: 9pt; /*font-weight: 75;*/ }");
    return QStringLiteral(
        "QWidget { font-family: \"Roboto\"; font-size: 13pt; /*font-weight: 75;*/ } "
        "QWidget[incrsize=\"1\"], QWidget[incrsize=\"1\"] QWidget { font-size: 13px; }");
}
