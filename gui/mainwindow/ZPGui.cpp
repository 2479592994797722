#include "ZPGui.h"

#include "Tracewell.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "cocoaWrapper.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QStatusBar>

Logger *logger = nullptr;

ZPGui::ZPGui(const ZctiConfig &config, QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , m_settings(new ZSettingsDialog(config, this))
    , m_logger(Tracewell::instance(QStringLiteral("Default Tracewell"))
                   ->createFileLogger(QStringLiteral("ZPHONE"),
                                      ZSETTINGS::getSettingsDirPath() + QStringLiteral("zphone.log")))
{
    m_logger->setModuleName(QStringLiteral("ZPHONE"));
    logger = m_logger;
    ZSettingsDialog::flushPendingLog();

    setWindowTitle(ZSETTINGS::getLongApplicationName());
    resize(420, 640);

    cocoaWrapper os;
    const bool micGranted = os.isMicrophoneAccessGranted();
    qDebug() << "On mac the mic access is granted: " << micGranted;
    if (!micGranted)
        os.requestMicrophoneAccess();
}

ZPGui::~ZPGui()
{
    if (logger == m_logger)
        logger = nullptr;
    delete m_logger;
}

void ZPGui::start()
{
    qDebug() << "void ZPGui::start()";
    *m_logger << TRWL::PRIO_INFO << ZSETTINGS::getLongApplicationName() << "v." << ZSETTINGS::getApplicationVersion()
              << "main window started" << TRWL::endl;
    show();
    emit sigCheckUpdates();
}

void ZPGui::onUpdatesAvailable(const QString &version)
{
    qDebug() << "void ZPGui::onUpdatesAvailable(QString)" << version;
    statusBar()->showMessage(tr("Nuova versione disponibile: %1").arg(version));
}

void ZPGui::onNoUpdatesFound()
{
    qDebug() << "void ZPGui::onNoUpdatesFound()";
}

void ZPGui::onUpdatesCanceled()
{
    qDebug() << "void ZPGui::onUpdatesCanceled()";
}

void ZPGui::onUpdatesError(const QString &message)
{
    qDebug() << "void ZPGui::onUpdatesError(QString)" << message;
}

void ZPGui::quitApplication(bool restart, bool force)
{
    qDebug() << "void ZPGui::quitApplication(bool, bool)" << restart << force;
    if (restart)
        QCoreApplication::exit(RestartExitCode);
    else
        QCoreApplication::quit();
}

void ZPGui::closeEvent(QCloseEvent *event)
{
    // The program keeps running with no window open: closing the main window ends it.
    event->accept();
    quitApplication(false, false);
}
