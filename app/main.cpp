#include "BackgroundStep.h"
#include "BaseUpdaterUtils.h"
#include "FontConfigKeeper.h"
#include "GuiDiagnostics.h"
#include "LicenseAcceptanceDialog.h"
#include "MVParamParser.h"
#include "MainWindowLoop.h"
#include "MvApplication.h"
#include "PasswordPromptDialog.h"
#include "QtTextTranslator.h"
#include "SignalHandler.h"
#include "Tracewell.h"
#include "UpdaterDlg.h"
#include "ZCredentialStore.h"
#include "ZPGuiTexts.h"
#include "ZSettings.h"
#include "ZctiConfig.h"
#include "ZctiStartup.h"
#include "ZctiStartupTexts.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>
#include <QtCore/QUrl>
#include <QtGui/QFontDatabase>
#include <QtGui/QScreen>
#include <QtNetwork/QSslConfiguration>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <memory>

#ifndef ZCTI_UPDATE_HOST
#define ZCTI_UPDATE_HOST "updates.zeltrona.example"
#endif

using namespace ZctiStartupTexts;

namespace
{

// Whether the first screen asks for high-DPI scaling. The font
// configuration is awaited before the probe ends: the probe's release of it
// would otherwise load a second one.
bool probeHighDpi(int &argc, char **argv, BackgroundStep &fontConfig)
{
    QApplication probe(argc, argv);
    const QList<QScreen *> screens = QGuiApplication::screens();
    fontConfig.finish();
    if (screens.isEmpty())
        return false;
    const QScreen *screen = screens.first();
    qDebug() << logScreen << screen->physicalDotsPerInch() << logLogicalDpi << screen->logicalDotsPerInch()
             << logPixelRatio << screen->devicePixelRatio() << logSize << screen->size() << logPhysicalSize
             << screen->physicalSize();
    const bool highDpi = screen->logicalDotsPerInch() > 72.0 && screen->devicePixelRatio() > 1.0;
    if (highDpi)
        qDebug() << logHighDpiDetected;
    return highDpi;
}

void loadFonts()
{
    for (const char *font : {fontRegular, fontLight, fontBold}) {
        if (QFontDatabase::addApplicationFont(QLatin1String(font)) < 0)
            qDebug() << logFontMissing << font;
    }
    QApplication::setFont(QFont(QLatin1String(fontFamily)));
}

// One crash record file per run, pruned with the other dump files.
QString crashRecordPath()
{
    return MvBaseApplication::winDumpNameWithFullPath
        + QDateTime::currentDateTime().toString(QLatin1String(crashRecordTime))
        + QString::number(QCoreApplication::applicationPid()) + QLatin1String(crashRecordSuffix);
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
                         QCoreApplication::translate(mainContext, textBlankPassword),
                         QMessageBox::Ok);
}

} // namespace

int main(int argc, char **argv)
{
    // Others can read /proc/<pid>/cmdline: the password leaves it first of all.
    MVParamParser &parser = MVParamParser::instance();
    ZctiStartup::registerOptions(parser);
    parser.hideValue(QLatin1String(optPassword), argc, argv);

    SignalHandler::install();
    qputenv(envAutoScale, envAutoScaleOn);
    // Qt sets TLS up at its first use (the TLS library and its configuration,
    // the ciphers, the system's CA folders): the window's first use finds it
    // done. From here on the environment is read only, by that thread too.
    BackgroundStep tls([] {
        QSslConfiguration::defaultConfiguration();
    });
    // Loaded for the probe and the application after it, while the probe
    // starts; the keychain's client library meanwhile too, so that the
    // window's first call to the credential store loads nothing.
    BackgroundStep fontConfig(FontConfigKeeper::keepForNextApplication);
    BackgroundStep credentialStore(ZCredentialStore::prepare);

    const QString longName = ZSETTINGS::getLongApplicationName();
    const QString shortName = ZSETTINGS::getShortApplicationName();
    const QString version = ZSETTINGS::getApplicationVersion();
    const QString singleAppKey = QLatin1String(singleAppKeyFormat).arg(shortName);
    const QString updaterLoggerName = shortName;
    const QString defaultUpdateServer = QStringLiteral("https://" ZCTI_UPDATE_HOST ":443/updates");
    const QString defaultUpdateKey = shortName;
    // Per user: a folder of a shared place could be taken first by another user.
    const QString downloadDir = BaseUpdaterUtils::userDownloadFolder(shortName);
    const QString singleAppMessage = QCoreApplication::translate(mainContext, textAlreadyRunning).arg(longName);

    const bool highDpi = probeHighDpi(argc, argv, fontConfig);

    MvBaseAppConfig appConfig;
    appConfig.appName = shortName;
    appConfig.noOsRestartConfirmation = false;
    appConfig.singleInstance = qEnvironmentVariableIntValue(envDisableSingleton) == 0;
    appConfig.singleAppExitCode = 1;
    appConfig.singleAppKey = singleAppKey;
    appConfig.singleAppFailMessage = singleAppMessage;
    appConfig.winDumpFileName = shortName.toLower();
    appConfig.winDumpMaxFiles = 5;

    // The single-instance check may end the process at once: not while a
    // library is still being set up.
    tls.finish();
    credentialStore.finish();
    if (highDpi) {
        qDebug() << logHighDpi;
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    }
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // No widget of the program draws with OpenGL: without this, the first
    // window on X11 loads the GL integration and the system's GL driver.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);

    MvApplication app(argc, argv, appConfig);
    GuiDiagnostics::fromEnvironment(&app);
    QDir().mkpath(MvBaseApplication::applicationDataPath);
    SignalHandler::openCrashRecord(crashRecordPath(), QLatin1String(crashRecordHead).arg(longName, version));

    const QString pluginPath = qEnvironmentVariableIsSet(envPluginPath) ? qEnvironmentVariable(envPluginPath)
                                                                        : QCoreApplication::applicationDirPath();
    QCoreApplication::setLibraryPaths(ZctiStartup::libraryPaths(pluginPath,
                                                                QCoreApplication::applicationDirPath(),
                                                                QCoreApplication::libraryPaths()));

    loadFonts();
    ZSETTINGS::setFontSizeIncrement(1);
    app.setStyleSheet(ZctiStartup::styleSheet(ZSETTINGS::getFontSizeIncrement()));

    if (!parser.parse(argc, argv)) {
        qDebug() << logStartFailed << longName << logColon << parser.lastError;
        SignalHandler::closeCrashRecord();
        return ZctiStartup::badCommandLineExitCode;
    }
    // Nor is the password left in argv for later readers of the arguments.
    parser.wipeValue(QLatin1String(optPassword), argv);

    const QString settingsPath = parser.paramValue(QLatin1String(optSettingsPath)).toString();
    if (!settingsPath.isEmpty()) {
        ZSETTINGS::setSettingsDirPath(settingsPath);
        qDebug() << sigMain << logSettingsPath << ZSETTINGS::getSettingsDirPath();
    }

    const ZctiStartup::UpdateOptions updates =
        ZctiStartup::updateOptions(parser, defaultUpdateServer, defaultUpdateKey);

    ZctiConfig config;
    ZctiStartup::applyCommandLine(parser, config);

    const QString configFile = parser.paramValue(QLatin1String(optConfig)).toString();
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
        updater->setSignerKeyring(BaseUpdaterUtils::signerKeyringFromSettings(ZSETTINGS::getSettingsConfigFile(),
                                                                              QCoreApplication::applicationDirPath()
                                                                                  + QLatin1String(signersFile)));
    }

    if (!ZctiStartup::isLicenceAccepted(ZSETTINGS::getSettingsConfigFile())) {
        const QString eula =
            QCoreApplication::applicationDirPath() + QLatin1Char('/') + ZctiStartup::licenceFileName(QLocale::system());
        qDebug() << sigMain << logAskLicence << eula;
        // Asked before the window exists: its texts and Qt's buttons follow the
        // stored language, or the system's; the window installs its own later.
        static const char *const languages[] = {"it", "en", "es"};
        const int language = ZctiStartup::languageIndex(ZSETTINGS::getSettingsConfigFile(), QLocale::system());
        QtTextTranslator qtTexts;
        QTranslator ours;
        if (qtTexts.loadLanguage(QLatin1String(languages[language])))
            QApplication::installTranslator(&qtTexts);
        if (language > 0
            && ours.load(
                QString::fromLatin1(language == 1 ? ZPGuiTexts::englishTranslation : ZPGuiTexts::spanishTranslation)))
            QApplication::installTranslator(&ours);
        LicenseAcceptanceDialog dialog(eula);
        if (dialog.exec() != QDialog::Accepted) {
            qDebug() << sigMain << logLicenceRefused;
            SignalHandler::closeCrashRecord();
            return ZctiStartup::licenceRefusedExitCode;
        }
    }

    MainWindowLoop loop(updater.get());
    const int result = loop.run(config);
    SignalHandler::closeCrashRecord();
    return result;
}
