/*
 * Drives a whole ZPGui main window against a local fake CTI server and checks its start state,
 * timers, menus, tray icon, views, shortcuts and layout. Before a test, init() sets up a fresh
 * settings directory and a newly started server; a test writes any ini values first, then builds
 * the window, mostly through startWindow(), and works on its members directly. After it, cleanup()
 * runs pending deletions, removes the server and resets the shared state. A message handler,
 * installed once by initTestCase(), collects Qt's connection warnings in g_connectWarnings, and
 * cleanup() fails the test if there are any.
 */
#include "ContactFilterProxyModel.h"
#include "DlgContactEdit.h"
#include "DlgRedirect.h"
#include "FakeCtiServer.h"
#include "Linkora.h"
#include "MvApplication.h"
#include "Tracewell.h"
#include "ZPEngine.h"
#include "ZPGui.h"
#include "ZPGuiPrompt.h"
#include "ZPGuiTexts.h"
#include "ZPGuiTrayMessages.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "customShortcut.h"
#include "wdgActiveLine.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSystemTrayIcon>

namespace
{
// Connections by signature fail with a warning only: every such warning fails the test.
QStringList g_connectWarnings;
// Set by initTestCase() to the handler that was active before; null until then.
QtMessageHandler g_previousHandler = nullptr;

// Only collects the text; the verdict falls in cleanup(), so warnings raised while the window is
// being destroyed count too. The message type is not looked at.
void failOnConnectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The tray's own probe of a native interface that offscreen lacks is Qt's, not ours.
    const bool qtTrayProbe = message.contains(QLatin1String("QPlatformNativeInterface::systemTrayWindowChanged"));
    // "Cannot queue arguments" is Qt's message when a queued connection carries a type that the
    // meta-type system does not know; the slot is then not called, and nothing else tells.
    if (!qtTrayProbe
        && (message.contains(QLatin1String("QObject::connect"))
            || message.contains(QLatin1String("Cannot queue arguments"))))
        g_connectWarnings << message;
    // Recorded or not, each message goes on to the former handler, so the test log still shows it.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Answers the window's questions from a list, where a real dialog would block an unattended run.
// startWindow() gives it to the window in a unique_ptr, so a test that keeps the raw pointer may
// read it only while the window lives.
class ScriptedPrompt : public ZPGuiPrompt
{
public:
    // The answers are used in the order of the questions: {false, true} refuses the first and
    // accepts the second.
    explicit ScriptedPrompt(QList<bool> answers)
        : m_answers(std::move(answers))
    {
    }
    // With the list used up, or empty from the start, the answer is no, so an unplanned question
    // is never taken as consent.
    bool confirm(QWidget *, const QString &, const QString &, const QString &) override
    {
        // Counted before the list is looked at, so questions beyond the script show as well.
        ++asked;
        return m_answers.isEmpty() ? false : m_answers.takeFirst();
    }
    int asked = 0;

private:
    QList<bool> m_answers;
};

// Turns an icon into pixels that can be compared: icons loaded separately from one file have
// different cache keys. The fixed format matters because QImages of different formats compare as
// unequal.
QImage imageOf(const QIcon &icon, int size = 64)
{
    // QIcon::pixmap() may return less than the size asked for, but not more; both sides of a
    // comparison must therefore use the same size.
    return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Separators become "-", so a comparison covers their places as well as the order of the entries.
// The "&" of a mnemonic stays in the text.
QStringList actionTexts(const QList<QAction *> &actions)
{
    QStringList out;
    for (const QAction *a : actions)
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}
} // namespace

// Qt Test calls the private slots as tests. A _data slot fills its table before init() runs for
// the first row, so it must not use m_dir or m_server; init() and cleanup() then run around every
// row.
class TestZPGuiLayout : public QObject
{
    Q_OBJECT

private:
    // Replaced in init(), which deletes the former directory with its settings and log.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Deleted in cleanup(). A test that deletes it earlier must set it to null, both for that
    // second delete and because config() takes null to mean that there is no server.
    FakeCtiServer *m_server = nullptr;

    ZctiConfig config(int mode) const
    {
        ZctiConfig c;
        // Without a server the address is port 1 of the local host, where no listener is expected,
        // so the login cannot succeed.
        c.ctiAddress = m_server ? m_server->address() : QStringLiteral("127.0.0.1:1");
        c.user = QStringLiteral("201@tenant.example");
        c.password = QStringLiteral("secret");
        c.requestedMode = mode;
        return c;
    }
    // Call it before the window is built if the start is to see the value.
    void setIni(const QString &key, const QVariant &value)
    {
        // The temporary QSettings writes its file when it is destroyed at the end of this
        // statement, so the value is on disk before the next one runs.
        QSettings(ZSETTINGS::getSettingsConfigFile(), QSettings::IniFormat).setValue(key, value);
    }
    // Returns the whole log of the current test, not just the lines since the last call; counts
    // taken on it cover everything since the start. A file that cannot be opened gives an empty
    // text.
    QString logText() const
    {
        // Lines still buffered in the logger would be missing from the file without this.
        if (logger)
            logger->flush();
        QFile f(m_dir->filePath(QStringLiteral("zphone.log")));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    // A started window, logged in unless the server is gone.
    std::unique_ptr<ZPGui> startWindow(int mode, ScriptedPrompt *prompt = nullptr)
    {
        auto w = std::make_unique<ZPGui>(config(mode));
        // Set before start(), so that a question asked during the start already meets the script.
        // The window takes ownership; without a prompt from the caller it gets one that refuses
        // everything.
        w->setPrompt(std::unique_ptr<ZPGuiPrompt>(prompt ? prompt : new ScriptedPrompt({})));
        // The login may still be under way when this returns: tests that depend on it wait for
        // m_loggedIn.
        w->start();
        return w;
    }
    // Carries out deleteLater() now. A plain processEvents() can leave such events pending,
    // because Qt ties them to the event loop level they were posted from; the second call handles
    // what the deletions themselves posted.
    static void flushDeferredDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        g_previousHandler = qInstallMessageHandler(failOnConnectWarnings);
        // Must come before the first window connects. If it fails, Qt Test runs none of the tests.
        QVERIFY2(FakeCtiServer::trustTestCa(), qPrintable(FakeCtiServer::certificateError()));
    }

    void init()
    {
        g_connectWarnings.clear();
        // The order counts: the directory must exist and be set before setIni() writes into the
        // settings file.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        ZSETTINGS::setSettingsDirPath(m_dir->path());
        // Language 0 is Italian, the source language, which the texts expected in the tests rely
        // on.
        setIni(QStringLiteral("CTI/Language"), 0);
        m_server = new FakeCtiServer(this);
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    }

    // The test's window is gone by now, even after a failed check, since its unique_ptr ended with
    // the test function.
    void cleanup()
    {
        // Runs while the server still exists, so objects awaiting deletion do not outlive their
        // peer.
        flushDeferredDeletes();
        delete m_server;
        m_server = nullptr;
        // A static flag that closeEvent() sets; left on, it would change how the windows of later
        // tests close.
        MvApplication::ShutdownInProgress = false;
        ZSETTINGS::setSettingsDirPath(QString());
        // Comes last because a failing QVERIFY2 returns at once, which would skip the resets
        // above.
        QVERIFY2(g_connectWarnings.isEmpty(), qPrintable(g_connectWarnings.join(QLatin1Char('\n'))));
    }

    void wiringAndTimers_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("free") << 0;
        QTest::newRow("pro") << 1;
        QTest::newRow("phone") << 2;
    }

    // Every connection by signature is made; the timers keep their kinds;
    // the start state of the controls.
    void wiringAndTimers()
    {
        QFETCH(int, mode);
        // Taken before the window is built, so the time to midnight computed from it is never
        // shorter than the one the window saw.
        const QDateTime before = QDateTime::currentDateTime();
        auto w = startWindow(mode);
        ZPGui &g = *w;
        QVERIFY(
            logText().contains(QLatin1String("void ZPGui::setupGuiLayout() Gui setup completed - Connections ready.")));

        QCOMPARE(g.m_tabAnimTimer->interval(), 750);
        QVERIFY(!g.m_tabAnimTimer->isSingleShot());
        QVERIFY(!g.m_tabAnimTimer->isActive());
        // A single-shot timer needs a new start for each round.
        for (QTimer *single : {g.m_reconnectTimer, g.m_cdrDateTimer, g.m_checkUpdatesTimer})
            QVERIFY(single->isSingleShot());
        // The search timers repeat by kind, though a search is to run once: searchDebounce()
        // checks that the contact search timer is stopped after its first timeout.
        for (QTimer *repeating : {g.m_contactSearchTimer,
                                  g.m_extSearchTimer,
                                  g.m_cdrSearchTimer,
                                  g.m_periodicDataTimer,
                                  g.m_identitiesTimer,
                                  g.m_contactsTimer})
            QVERIFY(!repeating->isSingleShot());
        // Next midnight plus a spread below five minutes.
        QVERIFY(g.m_cdrDateTimer->isActive());
        // The lower bound allows a minute for the start itself. For a test begun at 23:00:00 this
        // is 3600000 ms, and intervals from 3540000 up to 3899999 pass.
        const qint64 toMidnight = before.msecsTo(QDateTime(before.date().addDays(1), QTime(0, 0)));
        QVERIFY(g.m_cdrDateTimer->interval() >= toMidnight - 60000);
        QVERIFY(g.m_cdrDateTimer->interval() < toMidnight + 300000);

        // The title names the mode from the start.
        QCOMPARE(g.windowTitle(), ZPGui::getGuiModeString(mode));
        // The texts of a window without a session; the test does not wait for the login, which
        // would replace them.
        QCOMPARE(g.lblStatusText->text(), QStringLiteral("Utente: NON CONNESSO"));
        QCOMPARE(g.lblQueueStatus->text(), QStringLiteral("Stato Code: N/D"));
        // Qt::ReturnByValue selects the QLabel::pixmap() overload that returns a pixmap and not a
        // pointer.
        QCOMPARE(g.lblLedStatus->pixmap(Qt::ReturnByValue).size(), QSize(18, 18));
        // isHidden() tells whether the widget itself was hidden; !isVisible() would also hold for
        // a widget whose parent is not shown.
        QVERIFY(g.queuesCountFrame->isHidden() && g.pbMos->isHidden() && g.btnAddContact->isHidden());
        QVERIFY(!g.btnAddContact->isEnabled());
        // An index of -1 means that the page is not in the tab widget at all, which is more than
        // being hidden.
        QCOMPARE(g.tabContactsWidget->indexOf(g.queueTabWidget), -1);
        QCOMPARE(g.stackedContacts->currentWidget(), g.pageContacts);
        QVERIFY(g.bt5->toolTip().isEmpty());
        // With this on, Qt could end the program when a last window is closed while the tray icon
        // should live on.
        QVERIFY(!QApplication::quitOnLastWindowClosed());
        QVERIFY(g.m_trayIcon->isVisible());
        QCOMPARE(g.m_trayIcon->toolTip(), ZSETTINGS::getLongApplicationName());
        QCOMPARE(g.m_shortcutsMap.size(), 13);
        QCOMPARE(g.m_actionsShowVolumes->isEnabled(), mode == 2);
        QVERIFY(g.volumesFrame->isHidden());
        // The contact dialog is destroyed with the window through the QObject tree; the redirect
        // dialog has no parent, so that tree does not cover it.
        QCOMPARE(g.m_redirectDialog->parent(), nullptr);
        QCOMPARE(g.m_contactEditDialog->parent(), &g);

        // The two dialogs close on disconnection.
        g.m_redirectDialog->show();
        g.m_contactEditDialog->show();
        // The checks follow without a turn of the event loop, so the dialogs have to close in a
        // direct call, not a queued one.
        emit g.sigDisconnected();
        QVERIFY(!g.m_redirectDialog->isVisible() && !g.m_contactEditDialog->isVisible());
        QVERIFY(g.quitApplication(false, false));
    }

    // The redirect number takes digits, "#" and "*" only.
    void redirectValidatorRefusesLetters()
    {
        auto w = startWindow(0);
        QLineEdit *edit = w->m_redirectDialog->edtTxt;
        // Typed key by key, so each refused character drops out alone: the letters and the space
        // go, and "12#*3" is left.
        QTest::keyClicks(edit, QStringLiteral("1a2#b*c 3"));
        QCOMPARE(edit->text(), QStringLiteral("12#*3"));
        QVERIFY(w->quitApplication(false, false));
    }

    // Three quick keys start one search 250 ms after the last one.
    void searchDebounce()
    {
        auto w = startWindow(0);
        // The spy counts the timeouts themselves, so a second one would show even if its search
        // changed nothing.
        QSignalSpy fired(w->m_contactSearchTimer, &QTimer::timeout);
        QElapsedTimer sinceLastKey;
        QTest::keyClicks(w->txtContactsSearch, QStringLiteral("ros"));
        // Starts only after the last key was handled, a little later than the timer; with Qt's
        // coarse timers also allowed to fire slightly early, the check below asks for 200 ms and
        // not the full 250.
        sinceLastKey.start();
        QTRY_COMPARE_WITH_TIMEOUT(fired.count(), 1, 5000);
        const qint64 waited = sinceLastKey.elapsed();
        QVERIFY2(waited >= 200, qPrintable(QString::number(waited)));
        QVERIFY(!w->m_contactSearchTimer->isActive());
        // Longer than one interval: a timer left running would fire again within this time and
        // make the count 2.
        QTest::qWait(400);
        QCOMPARE(fired.count(), 1);
        // One search ran, and it used all three letters rather than the first or second state of
        // the field.
        QCOMPARE(w->m_contactsProxy->filterRegExp().pattern(), QStringLiteral("ros"));
        QVERIFY(w->quitApplication(false, false));
    }

    void startMinimised_data()
    {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("set") << true;
        QTest::newRow("not set") << false;
    }

    // The window shows first and goes to the tray after a second.
    void startMinimised()
    {
        QFETCH(bool, minimised);
        // Stored as 1 or 0, not as "true" or "false".
        setIni(QStringLiteral("CTI/startMinimized"), int(minimised));
        QElapsedTimer clock;
        // Started before the window is built, so the time measured covers the start as well and
        // can only be longer than the delay itself.
        clock.start();
        auto w = startWindow(0);
        QVERIFY(w->isVisible());
        if (minimised) {
            // An enabled restore action is the sign that the window went to the tray.
            QTRY_VERIFY_WITH_TIMEOUT(w->m_restoreAction->isEnabled(), 10000);
            // Fifty milliseconds below the full second, the 5 % by which a coarse Qt timer may be
            // early.
            QVERIFY(clock.elapsed() >= 950);
            QVERIFY(!w->m_minimizeAction->isEnabled());
            QVERIFY(logText().contains(QLatin1String("moving to tray")));
        } else {
            // Waits well past the second after which the window would have moved, so a wrong move
            // is seen.
            QTest::qWait(1500);
            QVERIFY(w->m_minimizeAction->isEnabled());
            QVERIFY(!w->m_restoreAction->isEnabled());
        }
        QVERIFY(w->quitApplication(false, false));
    }

    void holdShortcutByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("holds");
        QTest::newRow("free") << 0 << false;
        QTest::newRow("pro") << 1 << true;
        QTest::newRow("phone") << 2 << true;
    }

    // F5 typed in the number field is the window's F5: hold in modes 1 and 2 only.
    void holdShortcutByMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, holds);
        auto w = startWindow(mode);
        // Sent to the field and not to the window, to show that the field passes the key on
        // instead of keeping it.
        QTest::keyClick(w->edtCallerNumber, Qt::Key_F5);
        // A text no shortcut uses changes nothing.
        w->onShortcutRequested(QStringLiteral("f5"));
        w->onShortcutRequested(QStringLiteral("F1"));
        // With no call present, a hold request shows as this log line. In modes 1 and 2 the key
        // press gives exactly one; were "f5" matched without regard to case, there would be two.
        QCOMPARE(logText().count(QLatin1String(ZPGuiTexts::logNoCallToHold)), holds ? 1 : 0);
        QVERIFY(w->edtCallerNumber->text().isEmpty());
        QVERIFY(w->quitApplication(false, false));
    }

    // The settings menu and the tray menu in their order.
    void menuOrder()
    {
        auto w = startWindow(0);
        const QStringList settingsTail{QStringLiteral("&Connetti a ZedaraziZID"),
                                       QStringLiteral("&Disconnetti da ZedaraziZID"),
                                       QStringLiteral("-"),
                                       QStringLiteral("&Pausa su tutte le code"),
                                       QStringLiteral("Crea &Report"),
                                       QStringLiteral("-"),
                                       QStringLiteral("Impostazioni")};
        const QStringList settings = actionTexts(w->menuImpostazioni->actions());
        // Compares the last seven entries only; whatever the form puts before them is left open.
        // With ten entries, mid(3) is compared.
        QCOMPARE(settings.mid(settings.size() - settingsTail.size()), settingsTail);
        QCOMPARE(actionTexts(w->m_trayIcon->contextMenu()->actions()),
                 QStringList({QStringLiteral("&Connetti a ZedaraziZID"),
                              QStringLiteral("&Disconnetti da ZedaraziZID"),
                              QStringLiteral("-"),
                              QStringLiteral("&Pausa su tutte le code"),
                              QStringLiteral("Impostazioni"),
                              QStringLiteral("-"),
                              QStringLiteral("Mi&nimizza"),
                              QStringLiteral("&Ripristina"),
                              QStringLiteral("&Esci")}));
        // Without a session there is nothing to disconnect or pause, so both actions start
        // disabled.
        QVERIFY(!w->m_disconnectAction->isEnabled());
        QVERIFY(!w->m_pauseAllAction->isEnabled() && !w->m_pauseAllAction->isChecked());
        QVERIFY(w->m_pauseAllAction->isCheckable());
        QCOMPARE(w->m_pauseAllAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        QCOMPARE(w->m_quitAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        QVERIFY(w->quitApplication(false, false));
    }

    // English and Spanish load; Italian, the source, keeps what was loaded until restart.
    void languageSwitch()
    {
        auto w = startWindow(0);
        // Looks the text up anew at each call, so it follows the translators installed at that
        // moment; with none installed, translate() returns the Italian source text.
        const auto settingsText = [] {
            return QCoreApplication::translate("ZPGui", "Impostazioni");
        };
        QCOMPARE(settingsText(), QStringLiteral("Impostazioni"));
        // In these requests 0 is Italian, 1 English and 2 Spanish.
        w->onLanguageChangeRequested(2);
        const QString spanish = settingsText();
        // Asks only that a translation was loaded; the exact Spanish wording is left to the
        // translation file.
        QVERIFY(spanish != QStringLiteral("Impostazioni"));
        w->onLanguageChangeRequested(0);
        QCOMPARE(settingsText(), spanish);
        w->onLanguageChangeRequested(1);
        QCOMPARE(settingsText(), QStringLiteral("Settings"));
        // No language has the number 7; such a request must leave the loaded one in place.
        w->onLanguageChangeRequested(7);
        QCOMPARE(settingsText(), QStringLiteral("Settings"));
        QVERIFY(w->quitApplication(false, false));
        // The translators must go with the window. If they stayed in the application, later tests
        // would read English where they expect Italian.
        w.reset();
        QCOMPARE(settingsText(), QStringLiteral("Impostazioni"));
    }

    // A tip that begins with " - " holds suffixes only; trayIconByState() puts the session's own
    // text in front of it. The other tips are complete.
    void trayIconByState_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("engine"); // 0 none, 1 registered, 2 not registered
        QTest::addColumn<int>("flags"); // 1 dnd, 2 forward, 4 all paused, 8 some paused
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("tip");
        const QString n = QStringLiteral("Zeltrona CTI 4");
        // Flags 3 are dnd and forward together: the picture is that of dnd, while the tip names
        // both, forward first.
        QTest::newRow("dnd and forward") << 0 << true << 0 << 3 << ":/images/dnd_on_btn.png"
                                         << " - Inoltro attivo - DND attivo";
        // Full pause comes with the partial flag set as well: only the suffix for the full pause
        // may appear.
        QTest::newRow("all paused") << 0 << true << 0 << (4 | 8) << ":/images/pausa.png"
                                    << " - In pausa";
        QTest::newRow("forward") << 2 << true << 1 << 2 << ":/images/redirect_on.png"
                                 << " - Inoltro attivo";
        QTest::newRow("phone registered")
            << 2 << true << 1 << 0 << ":/images/zctiRegistered.png" << n + QStringLiteral(" Phone - Phone registrato");
        QTest::newRow("phone not registered") << 2 << true << 2 << 0 << ":/images/zctiUnregisteredIcon.png"
                                              << n + QStringLiteral(" Phone - Phone non registrato");
        QTest::newRow("phone, no engine, connected") << 2 << true << 0 << 0 << ":/images/zctiUnregisteredIcon.png"
                                                     << n + QStringLiteral(" Phone - Phone non registrato");
        QTest::newRow("phone, no engine, disconnected") << 2 << false << 0 << 0 << ":/images/zctiDisconnectedIcon.png"
                                                        << n + QStringLiteral(" Phone - disconnesso");
        QTest::newRow("free connected") << 0 << true << 0 << 0 << ":/images/zctiRegistered.png"
                                        << n + QStringLiteral(" Free - connesso");
        // A partial pause adds to the tip but leaves the picture of the connected state.
        QTest::newRow("pro connected, partly paused") << 1 << true << 0 << 8 << ":/images/zctiRegistered.png"
                                                      << n + QStringLiteral(" Pro - connesso - Parz. In pausa");
        QTest::newRow("free disconnected")
            << 0 << false << 0 << 0 << ":/images/zctiDisconnected.png" << n + QStringLiteral(" Free - disconnesso");
    }

    // The first row of the priority table that holds gives the picture; the
    // tool tip carries each suffix once, however often it is refreshed.
    void trayIconByState()
    {
        QFETCH(int, mode);
        QFETCH(bool, connected);
        QFETCH(int, engine);
        QFETCH(int, flags);
        QFETCH(QString, picture);
        QFETCH(QString, tip);
        if (!connected) {
            // Done before the window is built, so that config() sees the null pointer and gives an
            // address without a server.
            delete m_server;
            m_server = nullptr;
        }
        auto w = startWindow(mode);
        // The outcome of the login is awaited first, since a result arriving later could refresh
        // the tray over the state set below.
        if (connected)
            QTRY_VERIFY_WITH_TIMEOUT(w->m_loggedIn, 10000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(w->m_trayIcon->toolTip().endsWith(QLatin1String(" - disconnesso")), 10000);
        // The first three rows keep the text the session gave and add their suffixes.
        if (tip.startsWith(QLatin1String(" - ")))
            tip.prepend(w->m_trayIcon->toolTip());
        // Value 2 loads the account but does not register it, and 0 leaves the window without an
        // engine.
        if (engine) {
            // A driver without voice engine still holds its account; the tray reads its flag, which
            // a successful registration would set.
            w->m_zpEngine = new ZPEngine(w->m_servicesCodes, ZctiConfig());
            QVERIFY(w->m_zpEngine->loadAccounts());
            if (engine == 1)
                w->m_zpEngine->getAccount()->sipRegister();
        }
        // Each bit becomes a bool: 3 sets dnd and forward, 12 sets both pause flags.
        w->m_dndActive = flags & 1;
        w->m_ufwdActive = flags & 2;
        w->m_allQueuesPaused = flags & 4;
        w->m_someQueuesPaused = flags & 8;
        for (int i = 0; i < 3; ++i)
            w->updateTrayIcon();
        QCOMPARE(w->m_trayIcon->toolTip(), tip);
        // The expected icon is loaded afresh from its file, so only the pixels can match, not the
        // cache keys.
        QCOMPARE(imageOf(w->m_currentIcon), imageOf(QIcon(picture)));
        QCOMPARE(imageOf(w->m_trayIcon->icon()), imageOf(QIcon(picture)));

        // Everything off again: no suffix is left behind.
        w->m_dndActive = w->m_ufwdActive = w->m_allQueuesPaused = w->m_someQueuesPaused = false;
        w->updateTrayIcon();
        for (const char *suffix : {" - Inoltro attivo", " - DND attivo", " - In pausa", " - Parz. In pausa"})
            QVERIFY2(!w->m_trayIcon->toolTip().contains(QLatin1String(suffix)), suffix);
        QVERIFY(w->quitApplication(false, false));
    }

    // The title carries the forward target and do-not-disturb, and loses them again.
    void windowTitle()
    {
        auto w = startWindow(0);
        // The title takes the forward target from this tool tip, so setting it stands in for a
        // real forward.
        w->btnRedirect->setToolTip(QStringLiteral("Inoltro a 333"));
        w->m_ufwdActive = true;
        w->m_dndActive = true;
        w->updateWindowTitle();
        // The second call shows that the title is built anew each time: appending to the old one
        // would repeat the suffixes.
        w->updateWindowTitle();
        QCOMPARE(w->windowTitle(), QStringLiteral("Zeltrona CTI 4 Free - Inoltro a 333 - DND attivo"));
        w->m_dndActive = false;
        w->updateWindowTitle();
        QCOMPARE(w->windowTitle(), QStringLiteral("Zeltrona CTI 4 Free - Inoltro a 333"));
        w->m_ufwdActive = false;
        w->updateWindowTitle();
        QCOMPARE(w->windowTitle(), QStringLiteral("Zeltrona CTI 4 Free"));
        QVERIFY(w->quitApplication(false, false));
    }

    // The chat badge sits at the lower right of a 500 x 500 picture, only
    // while an unread message is pending.
    void badgeComposite()
    {
        auto w = startWindow(0);
        QPixmap plain(100, 100);
        plain.fill(QColor(0, 0, 255));
        const QIcon base(plain);

        // The badge is requested but no chat bit is set yet. A single size of 100 x 100 proves
        // that the tray got the plain picture and not the 500 x 500 composite.
        w->setIcon(base, true);
        QCOMPARE(w->m_trayIcon->icon().availableSizes(), QList<QSize>{QSize(100, 100)});

        // Bit 2 marks an unread chat message; bit 1, used in cdrTabStopsBlinking(), marks a missed
        // call.
        w->m_notificationFlags |= 2;
        w->setIcon(base, true);
        // m_currentIcon keeps the icon without the badge, and the composite goes to the window and
        // the tray only. An equal cache key means the very same icon.
        QCOMPARE(w->m_currentIcon.cacheKey(), base.cacheKey());
        const QImage composed = w->windowIcon().pixmap(500, 500).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(composed.size(), QSize(500, 500));
        QCOMPARE(composed, w->m_trayIcon->icon().pixmap(500, 500).toImage().convertToFormat(QImage::Format_ARGB32));
        // Scaled after loading, because pixmap() does not enlarge a picture smaller than 280 x
        // 280.
        const QImage badge = QIcon(QStringLiteral(":/images/notifica_chat_tray.png"))
                                 .pixmap(280, 280)
                                 .scaled(280, 280, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(qAlpha(composed.pixel(2, 2)), 0); // outside the icon
        QCOMPARE(composed.pixel(100, 100), qRgb(0, 0, 255)); // the icon
        QCOMPARE(qAlpha(composed.pixel(498, 498)), 0); // the 4-pixel margin
        int checked = 0;
        // Samples every seventh pixel in both directions, 40 x 40 points.
        for (int y = 0; y < 280; y += 7) {
            for (int x = 0; x < 280; x += 7) {
                const QRgb b = badge.pixel(x, y);
                // Pixels that are not fully opaque blend with the icon below them, so their colour
                // in the composite differs from the badge's own.
                if (qAlpha(b) != 255)
                    continue;
                // The badge starts at 216, which is 500 - 280 - 4: its last pixel is at 495, and
                // 496 to 499 stay free as the margin.
                QCOMPARE(composed.pixel(216 + x, 216 + y), b);
                ++checked;
            }
        }
        // Guards against a loop that compared next to nothing, as a missing or mostly transparent
        // badge would cause.
        QVERIFY(checked > 100);

        // Without the request the icon stays plain.
        w->setIcon(base, false);
        QCOMPARE(w->m_trayIcon->icon().availableSizes(), QList<QSize>{QSize(100, 100)});
        QVERIFY(w->quitApplication(false, false));
    }

    // Closing asks; during an OS shutdown a softphone call keeps the window open.
    void closeEvent()
    {
        {
            // The first close is refused and the second accepted.
            auto *prompt = new ScriptedPrompt({false, true});
            auto w = startWindow(0, prompt);
            QVERIFY(!w->close());
            QCOMPARE(prompt->asked, 1);
            QVERIFY(w->isVisible());
            // A refused close must leave the session untouched: m_zctic is still there, and only
            // the accepted close clears it.
            QVERIFY(w->m_zctic);
            QVERIFY(w->close());
            QCOMPARE(prompt->asked, 2);
            QVERIFY(!w->m_zctic);
        }
        {
            // The empty script would refuse if asked; asked must still be 0 at the end, as a
            // shutdown puts no question.
            auto *prompt = new ScriptedPrompt({});
            auto w = startWindow(2, prompt);
            MvApplication::ShutdownInProgress = true;
            // An engine together with an entry in activeLinesMap makes up a softphone call for the
            // window, without any real telephony.
            w->m_zpEngine = new ZPEngine(w->m_servicesCodes, ZctiConfig());
            w->activeLinesMap.insert(7, new wdgActiveLine());
            QVERIFY(!w->close());
            QVERIFY(w->isVisible());
            QVERIFY(logText().contains(QLatin1String("OS shutdown")));
            // The widgets are deleted before the map is cleared, since clear() drops only the
            // pointers. With no line left, the same shutdown may now close the window.
            qDeleteAll(w->activeLinesMap);
            w->activeLinesMap.clear();
            QVERIFY(w->close());
            QCOMPARE(prompt->asked, 0);
            QVERIFY(!w->m_zctic);
        }
    }

    // Slim and extended views keep the window where it was.
    void slimAndExtended()
    {
        auto w = startWindow(0);
        ZPGui &g = *w;
        QVERIFY(g.m_extendedMode && g.tabContactsWidget->isVisible());
        // The extended view's least height, or the screen's when that is lower.
        const int room = g.screenRoom().height();
        // On a screen with room for 560 the least height is 560; with 1000 it is 618.
        const int extendedLeast = qMin(618, room);
        QCOMPARE(g.minimumHeight(), extendedLeast);
        QVERIFY(g.frameGeometry().top() >= g.screenArea().top()
                && g.frameGeometry().bottom() <= g.screenArea().bottom());
        // The action of the current view is ticked and disabled, that of the other view the
        // reverse; the two swap with each change.
        QVERIFY(!g.m_actionExtendedMode->isEnabled() && g.m_actionExtendedMode->isChecked());
        g.move(120, 70);
        // The move may push the lower edge off a low screen. Fitting first and reading the
        // position afterwards gives the place that both changes must keep.
        g.fitToScreen();
        const QPoint at = g.pos();
        const int extendedHeight = g.height();

        g.onSlimModeSelected();
        QVERIFY(g.m_slimMode && !g.m_extendedMode);
        QVERIFY(!g.tabContactsWidget->isVisible());
        QCOMPARE(g.minimumHeight(), 391);
        QVERIFY(g.height() < extendedHeight);
        QCOMPARE(g.pos(), at);
        // The height before the change is kept here, since the slim window no longer shows it.
        QCOMPARE(g.m_normalHeight, extendedHeight);
        QVERIFY(g.m_actionExtendedMode->isEnabled() && !g.m_actionExtendedMode->isChecked());
        QVERIFY(!g.m_actionsSlimMode->isEnabled() && g.m_actionsSlimMode->isChecked());
        QVERIFY(g.m_settingsDialog->isSlimMode());

        g.onExtendedModeSelected();
        QVERIFY(g.tabContactsWidget->isVisible());
        QCOMPARE(g.minimumHeight(), extendedLeast);
        QVERIFY(g.height() >= extendedLeast);
        QCOMPARE(g.pos(), at);
        QVERIFY(!g.m_settingsDialog->isSlimMode());
        QVERIFY(g.quitApplication(false, false));
    }

    // A slim view stored in the settings starts without the tab area.
    void startsSlim()
    {
        // Has to be stored before the window is built, because the view is chosen during the
        // start.
        setIni(QStringLiteral("GUI/slimMode"), 1);
        auto w = startWindow(0);
        QVERIFY(w->m_slimMode);
        QVERIFY(!w->tabContactsWidget->isVisible());
        QCOMPARE(w->minimumHeight(), 391);
        QVERIFY(w->quitApplication(false, false));
    }

    // Volumes exist in Phone mode only; with the dial pad hidden they sit next to the number area.
    void optionalBlocks()
    {
        auto w = startWindow(2);
        ZPGui &g = *w;
        QVERIFY(g.m_actionsShowVolumes->isEnabled());
        QVERIFY(g.m_keypadVisible);
        // Each of these slots toggles its block: the dial pad starts visible, so the first call
        // hides it and a later one shows it again.
        g.onShowKeypadTriggered();
        QVERIFY(g.gbKeyPad->isHidden() && !g.m_actionsShowKeypad->isChecked());
        QVERIFY(!g.m_settingsDialog->isKeyPadVisible());
        // The volume frame goes into the column after the layout's last item:
        // right of the number area and the profile while the dial pad is hidden.
        const int items = g.gridLayout->count();
        g.onShowVolumesTriggered();
        QVERIFY(!g.volumesFrame->isHidden() && g.m_actionsShowVolumes->isChecked());
        // Filled by getItemPosition(), which writes them only for a valid index; the widget asked
        // about must be in the layout.
        int row, column, rows, columns;
        g.gridLayout->getItemPosition(g.gridLayout->indexOf(g.volumesFrame), &row, &column, &rows, &columns);
        QCOMPARE(row, 0);
        // The number of items was taken before the frame came in. As columns count from 0, with
        // three items the frame has to be in column 3.
        QCOMPARE(column, items);
        // Kept for the check that the returning dial pad does not move the volume frame.
        const int volumesColumn = column;
        g.onShowKeypadTriggered();
        g.gridLayout->getItemPosition(g.gridLayout->indexOf(g.gbKeyPad), &row, &column, &rows, &columns);
        QCOMPARE(column, 1);
        // The dial pad spans all rows of the grid.
        QCOMPARE(rows, g.gridLayout->rowCount());
        g.gridLayout->getItemPosition(g.gridLayout->indexOf(g.volumesFrame), &row, &column, &rows, &columns);
        QCOMPARE(column, volumesColumn);

        // Read and not assumed, so the check holds for either start state: after one toggle,
        // hidden must equal what visible was.
        const bool buttons = g.m_funcButtonsVisible;
        g.onShowFuncButtonsTriggered();
        QCOMPARE(g.buttonsFrame->isHidden(), buttons);
        QCOMPARE(g.m_settingsDialog->isFuncButtonsFrameVisible(), !buttons);

        // Outside Phone mode the volume block stays off.
        g.m_appMode = 0;
        g.onShowVolumesTriggered();
        QVERIFY(g.volumesFrame->isHidden() && !g.m_actionsShowVolumes->isEnabled());
        QVERIFY(g.quitApplication(false, false));
    }

    void backgroundFitsTheShownWindow_data()
    {
        QTest::addColumn<bool>("inSteps");
        QTest::newRow("at once") << false;
        QTest::newRow("in steps") << true;
    }

    // The first frame's background is the picture fitted to the window as
    // it is when the start ends, however often the window was resized while
    // it was built; a later resize fits it again.
    void backgroundFitsTheShownWindow()
    {
        QFETCH(bool, inSteps);
        // Built without startWindow(), because the row chooses between start() and startInSteps().
        auto w = std::make_unique<ZPGui>(config(0));
        w->setPrompt(std::unique_ptr<ZPGuiPrompt>(new ScriptedPrompt({})));
        ZPGui &g = *w;
        // The background is the texture of the palette's window brush, so it can be read without
        // painting the window.
        const auto shown = [&g] {
            return g.palette().brush(QPalette::Window).texture().toImage();
        };
        // Taken as the start ends, before the event loop turns again.
        QImage first;
        QImage fittedNow;
        // Saves the background as found, then forces a new fit and saves that too. If both are
        // equal, the first was already right. The lambda holds references to locals, which must
        // still exist when startInSteps() calls it.
        const auto started = [&] {
            first = shown();
            g.resizeBackgroundImage();
            fittedNow = shown();
        };
        if (inSteps) {
            w->startInSteps(started);
            // The steps need the event loop, which QTRY_VERIFY keeps turning until the callback
            // has filled fittedNow.
            QTRY_VERIFY(!fittedNow.isNull());
        } else {
            w->start();
            started();
        }
        QVERIFY(!first.isNull());
        QCOMPARE(first.width(), g.width());
        QCOMPARE(first, fittedNow);
        // A change in width is enough to show that the resize itself fits the picture again, with
        // no call from here.
        g.resize(g.width() + 40, g.height());
        QCOMPARE(shown().width(), g.width());
        QVERIFY(g.quitApplication(false, false));
    }

    // The window's pictures by path, whenever they are first asked for: each
    // is the picture its file holds and stays the same icon; a reload of the
    // set reads them again; a path outside the set has none.
    void iconSetByPath()
    {
        auto w = startWindow(0);
        ZPGui &g = *w;
        for (const char *path : {":/images/led_gray.png",
                                 ":/images/MissedCall.png",
                                 ":/images/answer_local_out.png",
                                 ":/images/cdr_filter_off.png"}) {
            const QIcon first = g.icon(path);
            QVERIFY2(!first.isNull(), path);
            QCOMPARE(imageOf(first, 16), imageOf(QIcon(QString::fromLatin1(path)), 16));
            // An equal cache key shows that the second request returned the stored icon and did
            // not load the file again.
            QCOMPARE(g.icon(path).cacheKey(), first.cacheKey());
            // Builds the set anew: the key must then differ while the pixels stay the same.
            g.createIcons();
            const QIcon reread = g.icon(path);
            QVERIFY2(reread.cacheKey() != first.cacheKey(), path);
            QCOMPARE(imageOf(reread, 16), imageOf(first, 16));
        }
        // A path that is not in the set gives a null icon; it is not loaded on demand.
        QVERIFY(g.icon(":/images/cdrIcon.png").isNull());
        QVERIFY(g.quitApplication(false, false));
    }

    // A pending missed call makes the call-history tab blink until it is opened.
    void cdrTabStopsBlinking()
    {
        auto w = startWindow(0);
        ZPGui &g = *w;
        const int cdr = g.tabContactsWidget->indexOf(g.cdrTabWidget);
        const QImage normal = imageOf(g.m_cdrTabIcon, 16);
        const QImage missed = imageOf(QIcon(QStringLiteral(":/images/MissedCall.png")), 16);
        // Another tab must be in front, as opening the call history is what ends the blinking.
        g.tabContactsWidget->setCurrentWidget(g.favouritesTabWidget);
        g.m_notificationFlags |= 1;
        g.m_tabAnimTimer->start();
        // Called directly instead of waiting 750 ms per phase. The event loop does not turn
        // between the two calls, so the running timer cannot add a phase of its own.
        g.updateTabAnimIcon();
        const QImage first = imageOf(g.tabContactsWidget->tabIcon(cdr), 16);
        g.updateTabAnimIcon();
        const QImage second = imageOf(g.tabContactsWidget->tabIcon(cdr), 16);
        QVERIFY(first != second);
        // Which picture comes first is left open; only the change between the two counts.
        QVERIFY((first == missed && second == normal) || (first == normal && second == missed));

        g.tabContactsWidget->setCurrentWidget(g.cdrTabWidget);
        QCOMPARE(g.m_notificationFlags & 1, 0);
        QCOMPARE(imageOf(g.tabContactsWidget->tabIcon(cdr), 16), normal);
        // The flag and the icon are reset at once on opening, but the timer may need another tick
        // to stop, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(!g.m_tabAnimTimer->isActive(), 5000);
        QVERIFY(g.quitApplication(false, false));
    }

    // F12 opens the call history in its search field; Down goes on into the list.
    void keyboardNavigation()
    {
        auto w = startWindow(0);
        ZPGui &g = *w;
        // QApplication::focusWidget() reports a widget only while its window is active, so all the
        // focus checks depend on this.
        QApplication::setActiveWindow(&g);
        QVERIFY(QTest::qWaitForWindowActive(&g));
        QCOMPARE(QApplication::focusWidget(), g.edtCallerNumber);
        g.onShortcutRequested(QStringLiteral("F12"));
        QCOMPARE(g.tabContactsWidget->currentWidget(), g.cdrTabWidget);
        QCOMPARE(QApplication::focusWidget(), g.txtCdrSearch);
        // Down leaves the single-line search field and moves the focus to the list below it.
        QTest::keyClick(g.txtCdrSearch, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), g.tvCdr);
        g.onShortcutRequested(QStringLiteral("F9"));
        QCOMPARE(g.tabContactsWidget->currentWidget(), g.favouritesTabWidget);
        QCOMPARE(QApplication::focusWidget(), g.tvFavourites);
        QVERIFY(g.quitApplication(false, false));
    }

    // Exactly one of the two tray actions is enabled; only a click or a
    // double click on the tray icon brings the window back, maximised when it was.
    void trayStates()
    {
        auto w = startWindow(0);
        ZPGui &g = *w;
        g.showMaximized();
        QTRY_VERIFY(g.isMaximized());
        // Adds the minimised bit and keeps the maximised one, as minimising a maximised window
        // does, so the window can note what to return to.
        g.setWindowState(g.windowState() | Qt::WindowMinimized);
        // The state change may arrive through the event loop, so it is awaited and not checked at
        // once.
        QTRY_VERIFY(g.m_restoreAction->isEnabled());
        QVERIFY(!g.m_minimizeAction->isEnabled());
        QVERIFY(g.m_wasMaximized);
        // Reasons other than a click must leave the window in the tray; a context click, for one,
        // belongs to the tray menu.
        for (auto reason : {QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Unknown}) {
            g.trayIconActivated(reason);
            QVERIFY(g.m_restoreAction->isEnabled());
        }
        g.trayIconActivated(QSystemTrayIcon::DoubleClick);
        QVERIFY(g.m_minimizeAction->isEnabled() && !g.m_restoreAction->isEnabled());
        QTRY_VERIFY(g.isMaximized());
        g.moveToTray();
        // A second move to the tray must change nothing: the two actions keep their state.
        g.moveToTray();
        QVERIFY(g.m_restoreAction->isEnabled() && !g.m_minimizeAction->isEnabled());
        // Trigger is Qt's name for a single click on the icon.
        g.trayIconActivated(QSystemTrayIcon::Trigger);
        QVERIFY(g.m_minimizeAction->isEnabled());
        QVERIFY(g.quitApplication(false, false));
    }

    // Opacity is chosen while on top; leaving the top makes the window opaque
    // again. (The form's opacity actions are not checkable, so no tick shows.)
    void alwaysOnTopAndOpacity()
    {
        auto w = startWindow(0);
        ZPGui &g = *w;
        QVERIFY(!g.transparencyMenu->isEnabled());
        // setChecked() emits toggled() but not triggered(), so the window has to react to the
        // former.
        g.m_alwaysOnTopAction->setChecked(true);
        QVERIFY(g.transparencyMenu->isEnabled());
        QVERIFY(g.windowFlags() & Qt::WindowStaysOnTopHint);
        // The 40 is the transparency in percent, so the opacity becomes 1 - 0.4 = 0.6.
        g.m_Layered_40_Action->trigger();
        QVERIFY(qFuzzyCompare(g.windowOpacity(), 0.6));
        g.m_alwaysOnTopAction->setChecked(false);
        QVERIFY(!g.transparencyMenu->isEnabled());
        QVERIFY(!(g.windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(qFuzzyCompare(g.windowOpacity(), 1.0));
        // QWidget::setWindowFlags() hides the window, so a change of the on-top flag has to show
        // it again.
        QVERIFY(g.isVisible());
        QVERIFY(g.quitApplication(false, false));
    }
    // The profile block's name and number stack one above the other within
    // the block, each a whole text line high, whatever the text size
    // (QT_FONT_DPI) or the scale, on a screen too low for the whole window too.
    void profileBlockStacks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("cti") << 0;
        // In Phone mode the registration state shows below them.
        QTest::newRow("phone") << 2;
    }
    void profileBlockStacks()
    {
        QFETCH(int, mode);
        auto w = startWindow(mode);
        ZPGui &g = *w;
        QTRY_VERIFY_WITH_TIMEOUT(g.m_loggedIn, 10000);
        // The labels can get their texts later than m_loggedIn is set, and empty labels would give
        // no useful sizes.
        QTRY_VERIFY_WITH_TIMEOUT(!g.lblNum->text().isEmpty() && !g.lblConnectedName->text().isEmpty(), 10000);
        // Lets pending layout requests run, so that the geometry read below is the final one.
        QCoreApplication::processEvents();
        const QRect block = g.wdgProfile->rect();
        // Gives a label's rectangle in the coordinates of the block, also when the label sits in a
        // widget nested inside it.
        const auto in = [&](QWidget *label) {
            return QRect(label->mapTo(g.wdgProfile, QPoint()), label->size());
        };
        const QRect name = in(g.lblConnectedName), number = in(g.lblNum);
        // All measurements go into one text, so a failure on a particular screen or text size can
        // be understood from the log alone.
        const QString where =
            QStringLiteral("window %1x%2, block %3x%4, name %5,%6 %7x%8 (text %9), number %10,%11 %12x%13 (text %14)")
                .arg(g.width())
                .arg(g.height())
                .arg(block.width())
                .arg(block.height())
                .arg(name.x())
                .arg(name.y())
                .arg(name.width())
                .arg(name.height())
                .arg(g.lblConnectedName->fontMetrics().height())
                .arg(number.x())
                .arg(number.y())
                .arg(number.width())
                .arg(number.height())
                .arg(g.lblNum->fontMetrics().height());
        // Logged on success too, to allow comparing runs with different text sizes.
        qInfo("%s", qPrintable(where));
        // QRect::bottom() is the last row inside the rectangle: a name in rows 0 to 19 and a
        // number starting at row 20 touch without overlapping, and pass.
        QVERIFY2(!name.intersects(number) && name.bottom() < number.top(), qPrintable(where));
        QVERIFY2(block.contains(name) && block.contains(number), qPrintable(where));
        // A label lower than its font's line height would cut the text off.
        QVERIFY2(name.height() >= g.lblConnectedName->fontMetrics().height(), qPrintable(where));
        QVERIFY2(number.height() >= g.lblNum->fontMetrics().height(), qPrintable(where));
        if (mode == 2) {
            QTRY_VERIFY_WITH_TIMEOUT(!g.lblAccountInfo->text().isEmpty(), 10000);
            const QRect state = in(g.lblAccountInfo);
            QVERIFY2(state.top() > number.bottom() && block.contains(state)
                         && state.height() >= g.lblAccountInfo->fontMetrics().height(),
                     qPrintable(where
                                + QStringLiteral(", state %1,%2 %3x%4")
                                      .arg(state.x())
                                      .arg(state.y())
                                      .arg(state.width())
                                      .arg(state.height())));
        }
        QVERIFY(g.quitApplication(false, false));
    }
};

// Creates the QApplication that the widgets need and runs the slots. The .moc file has to be
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestZPGuiLayout)
#include "tst_zpguilayout.moc"
