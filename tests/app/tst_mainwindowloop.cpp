/*
 * Runs MainWindowLoop through whole window lifetimes and checks what ends or restarts them. The
 * loop tests that get a window connect to windowStarted and queue from there the call that ends
 * it, because run() blocks until then. Settings, log and update folder sit in one temporary
 * directory shared by the tests, so a later window finds what an earlier one wrote. The last loop
 * test switches to an empty directory and ends the loop by a signal instead.
 */
#include "MainWindowLoop.h"
#include "SignalHandler.h"
#include "Tracewell.h"
#include "UpdaterDlg.h"
#include "ZPGui.h"
#include "ZPGuiPrompt.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiConfig.h"
#include "ZctiLogger.h"

#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtTest/QtTest>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressDialog>

#include <csignal>

#include <memory>

namespace
{
// Answers yes without showing a box, so closing the window needs nobody at the screen.
class QuitYes : public ZPGuiPrompt
{
public:
    bool confirm(QWidget *, const QString &, const QString &, const QString &) override
    {
        return true;
    }
};
} // namespace

class TestMainWindowLoop : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the files in it carry over from one slot to the next.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ZSETTINGS::setSettingsDirPath(m_dir.path());
        // A settings file of an earlier run: no first-run questions.
        QSettings(ZSETTINGS::getSettingsConfigFile(), QSettings::IniFormat).setValue(QStringLiteral("CTI/Language"), 0);
    }

    // The restart code builds a new window from a default configuration;
    // any other result ends the loop with it.
    void restartBuildsNewWindow()
    {
        MainWindowLoop loop(nullptr);
        // Copies taken while each window exists; the checks run after run() has returned.
        QList<ZctiConfig> configs;
        // Used only for its size once run() returns, since the windows may be gone by then.
        QList<ZPGui *> windows;
        connect(&loop, &MainWindowLoop::windowStarted, this, [&](ZPGui *w) {
            windows << w;
            configs << w->findChild<ZSettingsDialog *>()->getConfig();
            QVERIFY(logger != nullptr);
            QVERIFY(w->isVisible());
            // The window is already in the list here: sizes 1 and 2 ask for a restart, size 3
            // quits, which makes three windows in all.
            const bool restart = windows.size() < 3;
            // Queued rather than called directly, so the quit arrives from an event loop and not
            // from inside the signal. With w as context the call is dropped if the window goes
            // first.
            QTimer::singleShot(0, w, [w, restart] {
                w->quitApplication(restart, false);
            });
        });
        ZctiConfig config;
        config.ctiAddress = QStringLiteral("pbx.example");
        config.requestedMode = 2;
        QCOMPARE(loop.run(config), 0);
        QCOMPARE(windows.size(), 3);
        QVERIFY(configs.at(0).ctiAddress.isSet);
        QCOMPARE(configs.at(0).requestedMode, 2);
        // The second window has its address from the file the first one wrote.
        QCOMPARE(configs.at(1).ctiAddress.value, QStringLiteral("pbx.example"));
        // The mode 2 given by the caller reaches the first window only; a restart goes back to the
        // default, -1.
        QCOMPARE(configs.at(1).requestedMode, -1);
        // run() works on the caller's object, so the address set above is gone from it after the
        // restarts.
        QVERIFY(!config.ctiAddress.isSet);

        // Each window made a logger of its own, which began with its start line
        // and ended with the destructor's.
        QFile log(m_dir.filePath(QStringLiteral("zphone.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        // The line carries the signature of initLogger, so changing its parameters means changing
        // this text.
        const QString first = QStringLiteral(
                                  "void ZPGui::initLogger(const QString &, const QString &, const WriterConfig *) "
                                  "Starting Zeltrona CTI 4 v. "
                                  "%1  - Logger initialization.")
                                  .arg(ZSETTINGS::getApplicationVersion());
        // Exact counts rely on this slot being the first to open windows with m_dir as the
        // settings directory.
        QCOMPARE(text.count(first), 3);
        QCOMPARE(text.count(QStringLiteral("Now destroying logger and exiting.")), 3);
        // The first logger ends before the last one starts, so the loggers do not simply pile up
        // until the end.
        QVERIFY(text.indexOf(QStringLiteral("Now destroying logger")) < text.lastIndexOf(first));
    }

    void closingTheWindowEndsTheLoop()
    {
        MainWindowLoop loop(nullptr);
        connect(&loop, &MainWindowLoop::windowStarted, this, [](ZPGui *w) {
            // Closing asks whether to quit; the answer is yes.
            w->setPrompt(std::make_unique<QuitYes>());
            QTimer::singleShot(0, w, &QWidget::close);
        });
        ZctiConfig config;
        QCOMPARE(loop.run(config), 0);
        // The global logger pointer must be null again once the window has gone.
        QVERIFY(logger == nullptr);
    }

    // The window's update check at start-up reaches the updater; its answer
    // (no update server answers) comes back to the window and nothing is installed.
    void updaterConnections()
    {
        // Listening lets the system pick a free port; closing it leaves an address that refuses
        // the connection, so the check fails quickly and without a network.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        UpdaterDlg updater(QStringLiteral("ZCTI4"),
                           MUFW::ProductBranch::Production,
                           QStringLiteral("Zeltrona CTI 4"),
                           QStringLiteral("4.5.23-r331ba3e"),
                           QUrl(QStringLiteral("https://127.0.0.1:%1/updates").arg(port)),
                           m_dir.filePath(QStringLiteral("ZCTI4Updates")),
                           QStringLiteral("ZCTI4"),
                           m_dir.path(),
                           WriterConfig());
        updater.setAutoUpdate(false);
        updater.setModalDialog(false);
        updater.setHiddenCheck(true);
        QSignalSpy nothingNew(&updater, &CheckUpdateDlg::noNewVersionAvailable);
        QSignalSpy upgrades(&updater, &CheckUpdateDlg::upgradeStarted);

        // Declared after the updater, so the loop is destroyed before the updater it points to.
        MainWindowLoop loop(&updater);
        connect(&loop, &MainWindowLoop::windowStarted, this, [&](ZPGui *w) {
            // The updater's answer drives the rest: first an upgrade is requested although none
            // was found, then 100 ms later the window quits, which leaves time for a wrongly
            // started upgrade to show. If the answer never came, run() would not return.
            connect(&updater, &CheckUpdateDlg::noNewVersionAvailable, w, [w] {
                QTimer::singleShot(0, w, [w] {
                    emit w->sigStartUpgrade();
                });
                QTimer::singleShot(100, w, [w] {
                    w->quitApplication(false, false);
                });
            });
        });
        ZctiConfig config;
        QCOMPARE(loop.run(config), 0);
        QCOMPARE(nothingNew.size(), 1);
        QCOMPARE(upgrades.size(), 0);
        QVERIFY(!updater.progressDialog()->isVisible());
        QVERIFY(QDir(m_dir.filePath(QStringLiteral("ZCTI4Updates"))).isEmpty());
    }

    void portableInstall()
    {
        QTemporaryDir home;
        const QString program = home.filePath(QStringLiteral("zcti4"));
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The program must exist and lie under the given home: the same file fails with another
        // folder, and a missing file fails with the right one.
        QVERIFY(UpdaterDlg::isPortableInstall(program, home.path()));
        QVERIFY(!UpdaterDlg::isPortableInstall(program, m_dir.path()));
        QVERIFY(!UpdaterDlg::isPortableInstall(home.filePath(QStringLiteral("missing")), home.path()));
        // A sibling folder whose name starts like home's is not inside it.
        QVERIFY(!UpdaterDlg::isPortableInstall(program, home.path().chopped(1)));
    }

    // Without a settings file the window opens the first-run settings dialog
    // before its event loop: a SIGTERM there ends the loop as well. Last, as
    // the process stays terminating afterwards.
    void sigtermInFirstRunDialogEndsTheLoop()
    {
        QTemporaryDir fresh;
        ZSETTINGS::setSettingsDirPath(fresh.path());
        QVERIFY(SignalHandler::install());
        bool raised = false;
        bool timedOut = false;
        QTimer poll;
        // The dialogs block inside run(), so a timer that fires in their nested event loops has to
        // act on them. Message boxes are accepted on the way; the signal is raised once, when the
        // settings dialog is the active modal widget.
        connect(&poll, &QTimer::timeout, this, [&raised] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                box->accept();
            } else if (qobject_cast<ZSettingsDialog *>(modal) && !raised) {
                raised = true;
                ::raise(SIGTERM);
            }
        });
        poll.start(50);
        // Ends the wait after 15 s if the signal has no effect, so the test fails on timedOut
        // instead of hanging.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, this, [&timedOut] {
            timedOut = true;
            QCoreApplication::quit();
        });
        guard.start(15000);
        MainWindowLoop loop(nullptr);
        int started = 0;
        connect(&loop, &MainWindowLoop::windowStarted, this, [&started] {
            ++started;
        });
        ZctiConfig config;
        QCOMPARE(loop.run(config), 0);
        QVERIFY(raised);
        QVERIFY(!timedOut);
        // The loop ended while still in the dialog, before it announced a window.
        QCOMPARE(started, 0);
        QVERIFY(SignalHandler::terminationRequested());
        // The fresh directory is deleted on return, so the settings path must not stay on it.
        ZSETTINGS::setSettingsDirPath(m_dir.path());
    }
};

QTEST_MAIN(TestMainWindowLoop)
#include "tst_mainwindowloop.moc"
