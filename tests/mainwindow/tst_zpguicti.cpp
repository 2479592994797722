/*
 * Runs the main window against a fake CTI server on this machine and checks how it logs in, what
 * the login reply switches on or off, how often it refreshes, and how it reports and recovers from
 * a lost connection. Before each test a fresh settings directory and a new server are made, and
 * settings have to be written before the window is opened. The window then takes ownership of a
 * prompt and a tray object that record what the user would have seen, while the tests keep a
 * borrowed pointer to the first and the list the second writes to. Most tests set the server's
 * login reply, open the window, wait for the login from the event loop, and then compare the
 * window's widgets, timers and flags, the requests the server received and the log.
 */
#include "FakeCtiServer.h"
#include "Linkora.h"
#include "OutsideText.h"
#include "Tracewell.h"
#include "ZPGui.h"
#include "ZPGuiPrompt.h"
#include "ZPGuiTrayMessages.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "wdgCdrFilter.h"
#include "wdgQueues.h"

#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>

namespace
{
// Answers the window's questions without a dialog, so that a test never stops in a modal loop.
// Notices and credential requests are kept for later comparison.
class RecordingPrompt : public ZPGuiPrompt
{
public:
    bool confirm(QWidget *, const QString &, const QString &, const QString &) override
    {
        return true;
    }
    void inform(QWidget *, const QString &title, const QString &text) override
    {
        // Title and text are joined by a bar so that one comparison covers both, as in "Errore
        // autenticazione|Username o password errati, ...".
        informed << title + QLatin1Char('|') + text;
    }
    bool editCredentials(ZSettingsDialog *) override
    {
        // Returning false plays a user who cancels the credentials dialog. The count shows that
        // the window asked, and asked no more than once.
        ++credentials;
        return false;
    }
    QStringList informed;
    int credentials = 0;
};

// Writes tray messages to a list outside itself. The window owns this object, so messages kept in
// a member here would be lost with the window.
class RecordingTray : public ZPGuiTrayMessages
{
public:
    explicit RecordingTray(QStringList *out)
        : m_out(out)
    {
    }
    // One message becomes "title|text|milliseconds", for example "...|4000" for a notice shown for
    // four seconds. The expected strings of the tests are written in this form.
    void
    show(QSystemTrayIcon *, const QString &title, const QString &text, QSystemTrayIcon::MessageIcon, int ms) override
    {
        *m_out << QStringLiteral("%1|%2|%3").arg(title, text).arg(ms);
    }

private:
    // Not owned. It points to the test object's list, which has to outlive the window holding this
    // recorder.
    QStringList *m_out;
};
} // namespace

class TestZPGuiCti : public QObject
{
    Q_OBJECT

private:
    // Holds the ini file and the log of the current test. It is replaced in init() and not removed
    // in cleanup(), so the directory still exists while a test's window is being torn down.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Has the test object as parent, but cleanup() deletes it after each test so that two servers
    // never overlap.
    FakeCtiServer *m_server = nullptr;
    // Borrowed from the window made last by startWindow(), which owns it. It must not be used once
    // that window is gone.
    RecordingPrompt *m_prompt = nullptr;
    QStringList m_trayMessages;

    // The password set here is the text that messageDumpHidesThePassword() looks for in the dump,
    // so the two have to change together.
    ZctiConfig config(int mode, const QString &user = QStringLiteral("201@tenant.example")) const
    {
        ZctiConfig c;
        c.ctiAddress = m_server->address();
        c.user = user;
        c.password = QStringLiteral("secret");
        c.requestedMode = mode;
        return c;
    }
    // The temporary QSettings writes the file when it is destroyed at the end of the statement.
    // Tests call this before they open the window, which then finds the value on disk.
    void setIni(const QString &key, const QVariant &value)
    {
        QSettings(ZSETTINGS::getSettingsConfigFile(), QSettings::IniFormat).setValue(key, value);
    }
    // Returns the whole log of the current test, so counts taken from it include the first login.
    // If the file cannot be opened the result is empty, and a check for an expected line fails.
    QString logText() const
    {
        // Lines still buffered in the logger would be missing from the file. The logger may not
        // exist yet, hence the test for null.
        if (logger)
            logger->flush();
        QFile f(m_dir->filePath(QStringLiteral("zphone.log")));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    // Installs both recorders before start(), because the first connection attempt can already
    // produce notices. It returns while the login is still under way; a test that needs a session
    // uses loggedInWindow().
    std::unique_ptr<ZPGui> startWindow(int mode, const QString &user = QStringLiteral("201@tenant.example"))
    {
        auto w = std::make_unique<ZPGui>(config(mode, user));
        m_prompt = new RecordingPrompt;
        w->setPrompt(std::unique_ptr<ZPGuiPrompt>(m_prompt));
        w->setTrayMessages(std::make_unique<RecordingTray>(&m_trayMessages));
        w->start();
        return w;
    }
    // Runs the event loop until the login is complete, for ten seconds at most. The result is null
    // on a timeout, so callers check it before they use the window.
    std::unique_ptr<ZPGui> loggedInWindow(int mode)
    {
        auto w = startWindow(mode);
        if (!QTest::qWaitFor(
                [&] {
                    return w->m_loggedIn;
                },
                10000))
            return nullptr;
        return w;
    }

private slots:
    // The client has to accept the fake server's certificate before a window connects. A failure
    // here makes Qt Test skip the whole suite instead of failing each test on a login timeout.
    void initTestCase()
    {
        QVERIFY2(FakeCtiServer::trustTestCa(), qPrintable(FakeCtiServer::certificateError()));
    }

    void init()
    {
        // The list belongs to the test object and is shared by its tests, so messages of the
        // previous one have to go.
        m_trayMessages.clear();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The settings directory comes first, since setIni() asks ZSETTINGS for the path of the
        // file it writes.
        ZSETTINGS::setSettingsDirPath(m_dir->path());
        // The tests compare literal texts of the user interface, so the language setting is fixed
        // for each of them.
        setIni(QStringLiteral("CTI/Language"), 0);
        m_server = new FakeCtiServer(this);
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    }

    void cleanup()
    {
        // The test's window has already gone out of scope here. Objects it passed to deleteLater()
        // are destroyed now, before the server they may still be connected to.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_server;
        m_server = nullptr;
        ZSETTINGS::setSettingsDirPath(QString());
    }

    void userAndDomain_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("domain");
        QTest::newRow("one at") << "201@tenant.example"
                                << "201"
                                << "tenant.example";
        // The last at sign is the one after "b", which leaves "a@b" as the user. Splitting at the
        // first one would give "a" and "b@tenant".
        QTest::newRow("two at") << "a@b@tenant"
                                << "a@b"
                                << "tenant";
        QTest::newRow("trailing at") << "201@"
                                     << "201"
                                     << "";
        QTest::newRow("none") << "201"
                              << "201"
                              << "";
    }

    // The domain is what follows the last at sign; the rest is the user.
    void userAndDomain()
    {
        QFETCH(QString, configured);
        QFETCH(QString, user);
        QFETCH(QString, domain);
        // The login need not succeed for this test, so it waits for the request and not for the
        // logged-in state.
        auto w = startWindow(0, configured);
        QVERIFY(m_server->waitForRequest(QStringLiteral("Login"), 10000));
        QCOMPARE(w->m_userDomain, domain);
        const QString login = m_server->requests(QStringLiteral("Login")).first().text;
        QVERIFY2(login.contains(QStringLiteral(">%1<").arg(user.toHtmlEscaped())), qPrintable(login));
        // With an empty domain the pattern would shrink to "><", which matches between two
        // adjacent tags and would prove nothing.
        if (!domain.isEmpty())
            QVERIFY2(login.contains(QStringLiteral(">%1<").arg(domain)), qPrintable(login));
        QVERIFY(w->quitApplication(false, false));
    }

    void firmwareCheck_data()
    {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("passes");
        // The lowest version that passes is 4.0.7. "4.0.12-b3" and "10.0" need a comparison by
        // number, since as text "12" sorts before "7" and "10" before "4"; the suffix after the 12
        // is ignored.
        for (const char *ok : {"5", "4.1", "4.0.7", "4.0.12-b3", "10.0"})
            QTest::newRow(ok) << QString::fromLatin1(ok) << true;
        // "4" and "4.0" lack the parts that would lift them to 4.0.7. The row for an empty version
        // is given a readable name, as its own text would leave the tag blank.
        for (const char *old : {"4", "4.0", "4.0.6", "3.9.9", "", "abc"})
            QTest::newRow(*old ? old : "empty") << QString::fromLatin1(old) << false;
    }

    void firmwareCheck()
    {
        QFETCH(QString, firmware);
        QFETCH(bool, passes);
        QCOMPARE(ZPGui::checkZeltronaFwVers(firmware), passes);
    }

    // Too old a PBX: the incompatibility notice, then the program quits.
    void oldFirmwareQuits()
    {
        FakeCtiServer::LoginReply reply = FakeCtiServer::LoginReply::accept();
        // One step below the lowest version that firmwareCheck() accepts.
        reply.firmwareVersion = QStringLiteral("4.0.6");
        m_server->setLoginReply(reply);
        auto w = startWindow(0);
        // The window dropping its session object is the sign that the refusal has been handled.
        // The notice is compared after that, when no second one can be on its way from this
        // session.
        QTRY_VERIFY_WITH_TIMEOUT(!w->m_zctic, 10000);
        QCOMPARE(m_prompt->informed.size(), 1);
        QVERIFY(m_prompt->informed.first().startsWith(
            QLatin1String("Zeltrona CTI 4 Free - Versione PBX non compatibile|")));
        QVERIFY(
            m_prompt->informed.first().contains(QStringLiteral("superiore alla 4.0.7.\nIl programma verrà chiuso.")));
        QVERIFY(!w->m_loggedIn);
    }

    // The queue and group boxes need 4.7.16, one step more than the row before it. 4.10.0 is there
    // because a comparison as text would place it below 4.7.
    void firmwareGates_data()
    {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("voicemail");
        QTest::addColumn<bool>("queueGroupBoxes");
        QTest::newRow("4.5.8") << "4.5.8" << false << false;
        QTest::newRow("4.7.15") << "4.7.15" << true << false;
        QTest::newRow("4.7.16") << "4.7.16" << true << true;
        QTest::newRow("4.10.0") << "4.10.0" << true << true;
    }

    void firmwareGates()
    {
        QFETCH(QString, firmware);
        QFETCH(bool, voicemail);
        QFETCH(bool, queueGroupBoxes);
        FakeCtiServer::LoginReply reply = FakeCtiServer::LoginReply::accept();
        reply.firmwareVersion = firmware;
        m_server->setLoginReply(reply);
        auto w = loggedInWindow(1);
        QVERIFY(w);
        // indexOf() gives -1 for a widget that is not one of the tabs, so this compares the
        // presence of the tab and not its position.
        QCOMPARE(w->tabContactsWidget->indexOf(w->voiceMailTabWidget) >= 0, voicemail);
        QCOMPARE(w->m_cdrFilterWidget->areQueueGroupCheckboxesEnabled(), queueGroupBoxes);
        QVERIFY(w->quitApplication(false, false));
    }

    // An operator gets the panel but no supervisor button and no report action, even with the
    // CCREPORT feature in the reply. An empty svpTip means that the tooltip is not compared.
    void roles_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("features");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("svpShown");
        QTest::addColumn<QString>("svpTip");
        QTest::addColumn<bool>("report");
        QTest::newRow("none") << "" << QStringList() << false << false << "" << false;
        QTest::newRow("operator") << "OPERATOR" << QStringList{QStringLiteral("CCREPORT")} << true << false
                                  << "Pannello supervisore non disponibile" << false;
        // The server's API version brings the report feature.
        QTest::newRow("supervisor") << "SUPERVISOR" << QStringList{QStringLiteral("CCREPORT")} << true << true
                                    << "Pannello supervisore" << true;
    }

    // The call-centre role shapes the supervisor and pause controls.
    void roles()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, features);
        QFETCH(bool, panel);
        QFETCH(bool, svpShown);
        QFETCH(QString, svpTip);
        QFETCH(bool, report);
        FakeCtiServer::LoginReply reply = FakeCtiServer::LoginReply::accept();
        reply.ccRole = role;
        reply.features = features;
        m_server->setLoginReply(reply);
        auto w = loggedInWindow(1);
        QVERIFY(w);
        QCOMPARE(w->m_supervisorPanel != nullptr, panel);
        // isHidden() reads the widget's own state, whereas isVisible() would also be false while a
        // parent is not shown.
        QCOMPARE(!w->btnSVP->isHidden(), svpShown);
        QCOMPARE(w->btnSVP->isEnabled(), svpShown);
        if (!svpTip.isEmpty())
            QCOMPARE(w->btnSVP->toolTip(), svpTip);
        QCOMPARE(w->m_createReportAction->isEnabled(), report);
        QCOMPARE(!w->lblLedQueueStatus->isHidden(), panel);
        // The pause controls stay off in each row of the table, whatever the role.
        QVERIFY(w->btnPauseAll->isHidden() && !w->m_pauseAllAction->isEnabled());
        QVERIFY(w->quitApplication(false, false));
    }

    // Periods are in milliseconds. The setting is in seconds, so 3 would give 3000 and is raised
    // to 10000, as is 0; without the setting the period is 90000. When the server pushes the
    // codecs, the identities are refreshed ten times less often, 300000 instead of 30000.
    void refreshTimers_data()
    {
        QTest::addColumn<QStringList>("features");
        QTest::addColumn<int>("cdrSecs"); // -1: the default
        QTest::addColumn<int>("identities");
        QTest::addColumn<int>("periodic");
        QTest::newRow("defaults") << QStringList() << -1 << 30000 << 90000;
        QTest::newRow("pushed codecs") << QStringList{QStringLiteral("PUSH_DTMF_TOS_CODECS")} << -1 << 300000 << 90000;
        QTest::newRow("zero period") << QStringList() << 0 << 30000 << 10000;
        QTest::newRow("short period") << QStringList() << 3 << 30000 << 10000;
    }

    // The three refresh timers repeat with their periods (never below 10 s),
    // and the first data requests of a login reach the server.
    void refreshTimers()
    {
        QFETCH(QStringList, features);
        QFETCH(int, cdrSecs);
        QFETCH(int, identities);
        QFETCH(int, periodic);
        // With -1 the key is not written at all, which is how the default is reached. Writing 0 is
        // a case of its own.
        if (cdrSecs >= 0)
            setIni(QStringLiteral("CTI/cdrRefreshTimeoutSecs"), cdrSecs);
        FakeCtiServer::LoginReply reply = FakeCtiServer::LoginReply::accept();
        reply.features = features;
        m_server->setLoginReply(reply);
        auto w = loggedInWindow(0);
        QVERIFY(w);
        for (QTimer *timer : {w->m_identitiesTimer, w->m_contactsTimer, w->m_periodicDataTimer}) {
            QVERIFY(timer->isActive());
            QVERIFY(!timer->isSingleShot());
        }
        QCOMPARE(w->m_identitiesTimer->interval(), identities);
        QCOMPARE(w->m_contactsTimer->interval(), 600000);
        QCOMPARE(w->m_periodicDataTimer->interval(), periodic);
        QVERIFY(!w->m_reconnectTimer->isActive());
        QVERIFY(!w->m_connectAction->isEnabled() && w->m_disconnectAction->isEnabled());
        QCOMPARE(w->lblStatusText->text(), QStringLiteral("Utente: CONNESSO"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Zeltrona CTI 4 Free"));
        QVERIFY(m_trayMessages.contains(
            QStringLiteral("Zeltrona CTI 4|Connesso a ZedaraziZID in modalità Zeltrona CTI 4 Free|4000")));
        QVERIFY(logText().contains(QLatin1String("Asking for identities refresh")));
        // These requests follow the login without any action of the user. The tag is passed as the
        // failure message, so a missing request is named in the output.
        for (const char *tag : {"GetPeerStatus", "GetPhonebook", "GetExtenList", "GetCDR", "GetMailboxStatus"}) {
            QVERIFY2(m_server->waitForRequest(QString::fromLatin1(tag), 5000), tag);
        }
        QVERIFY(w->quitApplication(false, false));
    }

    void disconnectionReasons_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("wasLoggedIn");
        QTest::addColumn<bool>("connecting");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<QString>("notice"); // empty: none
        // The placeholder is filled in by each row. The "closed" text belongs to a session that
        // was logged in and lost, the "failed" one to an attempt that did not get that far; an
        // upgrade demand uses the second even after a login.
        const QString closed =
            QStringLiteral("Zeltrona CTI 4|La connessione con ZedaraziZID è stata chiusa. \nMotivo: %1|4000");
        const QString failed =
            QStringLiteral("Zeltrona CTI 4|Impossibile connettersi a ZedaraziZID. \nMotivo: %1|4000");
        QTest::newRow("user request") << "UserRequest" << true << false << false << "";
        QTest::newRow("upgrade") << "UpgradeNeeded" << true << false << false
                                 << failed.arg(QStringLiteral(
                                        "UpgradeNeeded - La versione dell'applicazione utilizzata non è "
                                        "supportata dal server. \nPer proseguire è necessario aggiornare "
                                        "l'applicazione!"));
        QTest::newRow("auth") << "AuthFailed" << false << false << false
                              << failed.arg(QStringLiteral("AuthFailed - Username o password errati"));
        QTest::newRow("host") << "Host not found" << false << false << false
                              << failed.arg(
                                     QStringLiteral("Host not found - Nome del server sconosciuto.\nControllare le "
                                                    "impostazioni di rete"));
        QTest::newRow("permission") << "Permission denied" << false << false << false
                                    << failed.arg(QStringLiteral("Permission denied - Indirizzo di rete non permesso"));
        QTest::newRow("wrong config") << "WrongConfig" << false << false << false
                                      << failed.arg(QStringLiteral("WrongConfig"));
        // Text after the known reason changes the outcome: the detail is kept, but the reason in
        // front of it is shown as "Unknown".
        QTest::newRow("wrong config, detail")
            << "WrongConfig - bad user" << false << false << false << failed.arg(QStringLiteral("Unknown - bad user"));
        QTest::newRow("lost") << "NetworkError" << true << false << true << closed.arg(QStringLiteral("NetworkError"));
        QTest::newRow("first attempt") << "ConnectionTimeout" << false << false << true
                                       << failed.arg(QStringLiteral("ConnectionTimeout"));
        // While a retry is under way a failure leads to the next retry without a notice, so a long
        // outage does not repeat the same message.
        QTest::newRow("retry failed") << "NetworkError" << false << true << true << "";
    }

    // Every reason gives its notice once and the right retry, or none.
    void disconnectionReasons()
    {
        QFETCH(QString, reason);
        QFETCH(bool, wasLoggedIn);
        QFETCH(bool, connecting);
        QFETCH(bool, retry);
        QFETCH(QString, notice);
        auto w = loggedInWindow(0);
        QVERIFY(w);
        // The session's own later signals do not come into it.
        w->m_zctic->disconnect(w.get());
        m_trayMessages.clear();
        // The two flags are set by hand to put the window in the state of the row.
        // disconnectedFromZ() reads them to choose the notice and resets both, as checked below.
        w->m_loggedIn = wasLoggedIn;
        w->m_connecting = connecting;
        QSignalSpy disconnected(w.get(), &ZPGui::sigDisconnected);
        w->disconnectedFromZ(reason);
        QCOMPARE(disconnected.count(), 1);
        QCOMPARE(m_trayMessages, notice.isEmpty() ? QStringList() : QStringList(notice));
        QCOMPARE(w->m_reconnectTimer->isActive(), retry);
        if (retry) {
            // The delay is not a fixed value, so the test accepts the range from 5000 up to but
            // not including 8000 milliseconds.
            QVERIFY(w->m_reconnectTimer->interval() >= 5000);
            QVERIFY(w->m_reconnectTimer->interval() < 8000);
        }
        // The recorder refuses to edit the credentials, so the window asks once and does not try
        // again by itself.
        QCOMPARE(m_prompt->credentials, reason == QLatin1String("AuthFailed") ? 1 : 0);
        if (reason == QLatin1String("AuthFailed"))
            QCOMPARE(m_prompt->informed,
                     QStringList(QStringLiteral(
                         "Errore autenticazione|Username o password errati, modificarli per connettersi")));
        if (connecting)
            QVERIFY(logText().contains(QLatin1String("Reconnection failed, no message shown this time")));
        QVERIFY(!w->m_loggedIn && !w->m_connecting);
        QVERIFY(w->m_connectAction->isEnabled() && !w->m_disconnectAction->isEnabled());
        QVERIFY(!w->m_periodicDataTimer->isActive() && !w->m_identitiesTimer->isActive());
        QCOMPARE(w->lblStatusText->text(), QStringLiteral("Utente: NON CONNESSO"));
        QVERIFY(w->quitApplication(false, false));
    }

    // Offscreen there is no system tray: the notice of a refused connection
    // shows in the window as well, reason and all.
    void refusedConnectionShownWithoutTray()
    {
        // The test is about the case without a tray, so it fails early on a platform that has one.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        m_server->stop();
        auto w = startWindow(0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_trayMessages.filter(QStringLiteral("Impossibile connettersi")).isEmpty(), 15000);
        const QString tray = m_trayMessages.filter(QStringLiteral("Impossibile connettersi")).first();
        // The second field between bars is the text of the message, and what follows "Motivo: " in
        // it is the reason. It is read from the message because its wording depends on the network
        // error.
        const QString reason = tray.section(QLatin1Char('|'), 1, 1).section(QStringLiteral("Motivo: "), 1);
        QVERIFY2(!reason.isEmpty(), qPrintable(tray));
        auto *notice = w->findChild<OutsideTextLabel *>(QStringLiteral("lblNotice"));
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        QVERIFY2(notice->text().contains(QStringLiteral("Motivo: ") + reason), qPrintable(notice->text()));
        // Wrapped into its lines, not cut.
        QCOMPARE(notice->shownText().simplified(), notice->text().simplified());
        // Both points are converted to window coordinates. The bottom edge of the notice may touch
        // the top of the status text but not cover it.
        QVERIFY(notice->mapTo(w.get(), QPoint(0, notice->height())).y()
                <= w->lblStatusText->mapTo(w.get(), QPoint()).y());
        QVERIFY(w->quitApplication(false, false));
    }

    // The server goes away mid-session and comes back on its port: the
    // window logs in again by itself, once, with its timers running once.
    void reconnectsAfterTheServerReturns()
    {
        auto w = loggedInWindow(0);
        QVERIFY(w);
        // The window returns to the address it was configured with, so the server has to be
        // started again on the same port.
        const quint16 port = m_server->port();
        const int logins = m_server->requestCount(QStringLiteral("Login"));
        m_server->stop();
        QTRY_VERIFY_WITH_TIMEOUT(!w->m_loggedIn, 10000);
        QVERIFY(w->m_reconnectTimer->isActive());
        QVERIFY(!w->m_periodicDataTimer->isActive());
        QCOMPARE(m_trayMessages.filter(QStringLiteral("è stata chiusa")).size(), 1);
        QVERIFY(m_server->start(port));
        // The longest retry delay is under 8 seconds, so 20 seconds leave room for a first retry
        // that fails and a second one.
        QTRY_VERIFY_WITH_TIMEOUT(w->m_loggedIn, 20000);
        QCOMPARE(m_server->requestCount(QStringLiteral("Login")), logins + 1);
        // The log covers the whole test: one connection line from the first login and one from the
        // second. The library's initialisation must appear once, as the reconnection does not
        // repeat it.
        QCOMPARE(logText().count(QLatin1String("Successfully Connected to ZedaraziZID")), 2);
        QCOMPARE(logText().count(QLatin1String("Starting LINKORA initialization")), 1);
        QVERIFY(w->m_periodicDataTimer->isActive() && w->m_identitiesTimer->isActive());
        QVERIFY(!w->m_reconnectTimer->isActive());
        QVERIFY(w->quitApplication(false, false));
    }

    void chatKeepAlive_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("taken");
        QTest::newRow("59") << 59 << false;
        QTest::newRow("60") << 60 << true;
    }

    // Below a minute the library keeps its own interval; the setting goes
    // to the library's thread without the GUI waiting for it.
    void chatKeepAlive()
    {
        QFETCH(int, seconds);
        QFETCH(bool, taken);
        setIni(QStringLiteral("CTI/chatKeepAliveSendIntervalSecs"), seconds);
        auto w = loggedInWindow(0);
        QVERIFY(w);
        // For 59 the interval in use must differ from the setting, and for 60 it must be equal.
        // The log message is expected in exactly the opposite case.
        QCOMPARE(w->m_zctic->getChatKeepAliveSendIntervalSec() == seconds, taken);
        QCOMPARE(logText().contains(QStringLiteral("Cannot set chat keep-alive send interval to %1 seconds. It must be "
                                                   "at least 60 seconds")
                                        .arg(seconds)),
                 !taken);
        QVERIFY(w->quitApplication(false, false));
    }

    // The message dump is the owner's only and holds no password in the clear.
    void messageDumpHidesThePassword()
    {
        setIni(QStringLiteral("DEBUG/dumpLinkoraMessages"), 1);
        auto w = loggedInWindow(0);
        QVERIFY(w);
        QVERIFY(w->quitApplication(false, false));
        // The window is destroyed before the dump is read, so that whatever it still had to write
        // or close is done.
        w.reset();
        QFile dump(m_dir->filePath(QStringLiteral("msgDump/linkoraMsg.log")));
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QByteArray text = dump.readAll();
        // Without this check an empty dump would pass the search for the password.
        QVERIFY(!text.isEmpty());
        QVERIFY(!text.contains("secret"));
        // The mask keeps the group and other bits, which must be zero together. The owner's bits
        // are not compared.
        QCOMPARE(
            dump.permissions()
                & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
    }
};

// Creates the QApplication that the widgets need. The moc file is included below because the class
// with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestZPGuiCti)
#include "tst_zpguicti.moc"
