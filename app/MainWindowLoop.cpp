#include "MainWindowLoop.h"

#include "SignalHandler.h"
#include "UpdaterDlg.h"
#include "ZPGui.h"
#include "ZctiConfig.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <memory>

MainWindowLoop::MainWindowLoop(UpdaterDlg *updater, QObject *parent)
    : QObject(parent)
    , m_updater(updater)
{
}

int MainWindowLoop::run(ZctiConfig &config)
{
    std::unique_ptr<ZPGui> window;
    for (;;) {
        window = std::make_unique<ZPGui>(config);
        if (m_updater)
            connectUpdater(window.get());
        // A SIGTERM during the first-run dialog came before this loop.
        if (SignalHandler::terminationRequested())
            return 0;
        // Built in turns of the event loop, so that the GUI thread answers
        // the window system (and a SIGTERM) while the window is built.
        ZPGui *built = window.get();
        QTimer::singleShot(0, built, [this, built] {
            built->startInSteps([this, built] {
                emit windowStarted(built);
            });
        });
        QGuiApplication::setQuitOnLastWindowClosed(false);
        const int result = QApplication::exec();
        // Whatever ended the loop (a signal, the quit action, the session
        // manager), the services with waits of their own end while the window is whole.
        window->shutdownServices();
        if (result != ZPGui::RestartExitCode)
            return result;
        // The overrides of the command line reach the new window through the
        // settings file the first window wrote.
        config = ZctiConfig();
        window.reset();
    }
}

void MainWindowLoop::connectUpdater(ZPGui *window)
{
    connect(window, &ZPGui::sigCheckUpdates, m_updater, &CheckUpdateDlg::checkUpdates, Qt::QueuedConnection);
    connect(window, &ZPGui::sigStartUpgrade, m_updater, &CheckUpdateDlg::startDownload, Qt::QueuedConnection);
    connect(m_updater, &CheckUpdateDlg::newVersionAvailable, window, &ZPGui::onUpdatesAvailable, Qt::QueuedConnection);
    connect(m_updater, &CheckUpdateDlg::noNewVersionAvailable, window, &ZPGui::onNoUpdatesFound, Qt::QueuedConnection);
    connect(m_updater, &CheckUpdateDlg::canceled, window, &ZPGui::onUpdatesCanceled, Qt::QueuedConnection);
    connect(m_updater, &CheckUpdateDlg::error, window, &ZPGui::onUpdatesError, Qt::QueuedConnection);
    connect(m_updater, &CheckUpdateDlg::upgradeStarted, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}
