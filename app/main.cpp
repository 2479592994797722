#include "BaseUpdaterUtils.h"
#include "GuiDiagnostics.h"
#include "LicenseAcceptanceDialog.h"
#include "MVParamParser.h"
#include "MainWindowLoop.h"
#include "MvApplication.h"
#include "PasswordPromptDialog.h"
#include "SignalHandler.h"
#include "Tracewell.h"
#include "UpdaterDlg.h"
#include "ZSettings.h"
#include "ZctiConfig.h"
#include "ZctiStartup.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QUrl>
#include <QtGui/QFontDatabase>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <memory>

#ifndef ZCTI_UPDATE_HOST
#define ZCTI_UPDATE_HOST "updates.zeltrona.example"
#endif

namespace
{

// Whether the first screen asks for high-DPI scaling.
bool probeHighDpi(int &argc, char **argv)
{
    QApplication probe(argc, argv);
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return false;
    const QScreen *screen = screens.first();
    qDebug() << "Screen: physical dpi" << screen->physicalDotsPerInch() << "logical dpi" << screen->logicalDotsPerInch()
             << "device pixel ratio" << screen->devicePixelRatio() << "size" << screen->size() << "physical size"
             << screen->physicalSize();
    const bool highDpi = screen->logicalDotsPerInch() > 72.0 && screen->devicePixelRatio() > 1.0;
    if (highDpi)
        qDebug() << "enabling hidpi since detected hidpi monitor";
    return highDpi;
}

void loadFonts()
{
    for (const char *font : {":/fonts/roboto", ":/fonts/roboto-light", ":/fonts/roboto-bold"}) {
        if (QFontDatabase::addApplicationFont(QLatin1String(font)) < 0)
            qDebug() << "Font not available, the system font is used:" << font;
    }
    QApplication::setFont(QFont(QStringLiteral("Roboto")));
}

// One crash record file per run, pruned with the other dump files.
QString crashRecordPath()
{
    return MvBaseApplication::winDumpNameWithFullPath
        + QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmmss-"))
        + QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".dmp");
}

QString askPassword()
{
    PasswordPromptDialog dialog(nullptr, Qt::WindowFlags());
    dialog.exec();
    return dialog.getInsertedPassword();
}

void warnBlankPassword()
{
    QMessageBox::warning(nullptr,
                         QString(),
                         QStringLiteral("You inserted a blank password, you'll need to change it in your settings "
                                        "in order to connect to PBX"),
                         QMessageBox::Ok);
}

} // namespace

int main(int argc, char **argv)
{
    SignalHandler::install();
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");

    const QString longName = ZSETTINGS::getLongApplicationName();
    const QString shortName = ZSETTINGS::getShortApplicationName();
    const QString version = ZSETTINGS::getApplicationVersion();
    const QString singleAppKey = QStringLiteral("%1_KEY").arg(shortName);
    const QString updaterLoggerName = QStringLiteral("%1").arg(shortName);
    const QString defaultUpdateServer = QStringLiteral("https://" ZCTI_UPDATE_HOST ":443/updates");
    const QString defaultUpdateKey = QStringLiteral("%1").arg(shortName);
    const QString downloadDir = QStringLiteral("%1/%2Updates").arg(QDir::tempPath(), shortName);
    const QString singleAppMessage =
        QStringLiteral("<html>Attenzione: una copia di %1 &egrave; gi&agrave; in esecuzione</html>").arg(longName);

    const bool highDpi = probeHighDpi(argc, argv);

    MvBaseAppConfig appConfig;
    appConfig.appName = shortName;
    appConfig.noOsRestartConfirmation = false;
    appConfig.singleInstance = qEnvironmentVariableIntValue("MVTEST_DISABLE_SINGLETON") == 0;
    appConfig.singleAppExitCode = 1;
    appConfig.singleAppKey = singleAppKey;
    appConfig.singleAppFailMessage = singleAppMessage;
    appConfig.winDumpFileName = shortName.toLower();
    appConfig.winDumpMaxFiles = 5;

    if (highDpi) {
        qDebug() << "enabling hi-dpi";
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    }
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);

    MvApplication app(argc, argv, appConfig);
    GuiDiagnostics::fromEnvironment(&app);
    QDir().mkpath(MvBaseApplication::applicationDataPath);
    SignalHandler::openCrashRecord(crashRecordPath(), QStringLiteral("%1 v. %2").arg(longName, version));

    const QString pluginPath = qEnvironmentVariableIsSet("MVTEST_QT_PLUGIN_PATH")
        ? qEnvironmentVariable("MVTEST_QT_PLUGIN_PATH")
        : QCoreApplication::applicationDirPath();
    QCoreApplication::setLibraryPaths(ZctiStartup::libraryPaths(pluginPath,
                                                                QCoreApplication::applicationDirPath(),
                                                                QCoreApplication::libraryPaths()));

    loadFonts();
    ZSETTINGS::setFontSizeIncrement(1);
    app.setStyleSheet(ZctiStartup::styleSheet(ZSETTINGS::getFontSizeIncrement()));

    MVParamParser &parser = MVParamParser::instance();
    ZctiStartup::registerOptions(parser);
    if (!parser.parse(argc, argv)) {
        qDebug() << "Failed to start" << longName << ":" << parser.lastError;
        SignalHandler::closeCrashRecord();
        return ZctiStartup::badCommandLineExitCode;
    }
    // Others can read /proc/<pid>/cmdline for as long as the password stays there.
    parser.wipeValue(QStringLiteral("p"), argv);

    const QString settingsPath = parser.paramValue(QStringLiteral("o")).toString();
    if (!settingsPath.isEmpty()) {
        ZSETTINGS::setSettingsDirPath(settingsPath);
        qDebug() << "int main(int, char **)"
                 << "Overriding Settings path:" << ZSETTINGS::getSettingsDirPath();
    }

    const ZctiStartup::UpdateOptions updates =
        ZctiStartup::updateOptions(parser, defaultUpdateServer, defaultUpdateKey);

    ZctiConfig config;
    ZctiStartup::applyCommandLine(parser, config);

    const QString configFile = parser.paramValue(QStringLiteral("c")).toString();
    if (!configFile.isEmpty()
        && !ZctiStartup::applyConfigFile(configFile, parser, config, askPassword, warnBlankPassword)) {
        SignalHandler::closeCrashRecord();
        return ZctiStartup::badCommandLineExitCode;
    }

    QDir().mkpath(ZSETTINGS::getSettingsDirPath());

    std::unique_ptr<UpdaterDlg> updater;
    if (!updates.server.isEmpty() && !updates.key.isEmpty()) {
        updater = std::make_unique<UpdaterDlg>(updates.key,
                                               updates.branch,
                                               longName,
                                               version,
                                               QUrl(updates.server),
                                               downloadDir,
                                               updaterLoggerName,
                                               ZSETTINGS::getSettingsDirPath(),
                                               WriterConfig(),
                                               nullptr);
        updater->setAutoUpdate(false);
        updater->setModalDialog(false);
        updater->setHiddenCheck(true);
        updater->setSignerKeyring(BaseUpdaterUtils::signerKeyringFromSettings(
            ZSETTINGS::getSettingsConfigFile(),
            QCoreApplication::applicationDirPath() + QStringLiteral("/update-signers.gpg")));
    }

    if (!ZctiStartup::isLicenceAccepted(ZSETTINGS::getSettingsConfigFile())) {
        const QString eula =
            QCoreApplication::applicationDirPath() + QLatin1Char('/') + ZctiStartup::licenceFileName(QLocale::system());
        qDebug() << "int main(int, char **)"
                 << "Asking for licence acceptance:" << eula;
        LicenseAcceptanceDialog dialog(eula);
        if (dialog.exec() != QDialog::Accepted) {
            qDebug() << "int main(int, char **)"
                     << "Licence refused";
            SignalHandler::closeCrashRecord();
            return ZctiStartup::licenceRefusedExitCode;
        }
    }

    MainWindowLoop loop(updater.get());
    const int result = loop.run(config);
    SignalHandler::closeCrashRecord();
    return result;
}
