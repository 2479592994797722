/*
 * Runs the real main window against a fake CTI server through its life: construction, start at
 * once or in steps, questions, quit, restart and destruction. Before each test function or data
 * row, init makes a fresh settings folder and a new server, and cleanup then expects the global
 * logger to be gone, so a test must destroy its window before it returns. ZPGuiTest reads the
 * window's private members, ScriptedPrompt answers its questions in place of a user, and the log
 * file and the server's recorded requests show what took place.
 */
#include "CdrFilterProxyModel.h"
#include "ContactFilterProxyModel.h"
#include "ExtenFavouriteFilterProxyModel.h"
#include "ExtenFilterProxyModel.h"
#include "FakeCtiServer.h"
#include "Linkora.h"
#include "Tracewell.h"
#include "ZPChatSqlite.h"
#include "ZPGui.h"
#include "ZPGuiPrompt.h"
#include "ZPGuiTexts.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "wdgCdrFilter.h"

#include <QtCore/QPointer>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QUrlQuery>
#include <QtGui/QDesktopServices>
#include <QtGui/QMovie>
#include <QtGui/QStandardItemModel>
#include <QtNetwork/QSslConfiguration>
#include <QtTest/QtTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeView>

// Reaches the window's members.
class ZPGuiTest
{
public:
    // Keeps a reference, not a copy: each getter reads the member at the time of the call, so one
    // accessor made before a quit can show that the pointers are null afterwards. It must not be
    // used once the window is gone.
    explicit ZPGuiTest(ZPGui &w)
        : w(w)
    {
    }
    Linkora *session() const
    {
        return w.m_zctic;
    }
    ZSettingsDialog *settings() const
    {
        return w.m_settingsDialog;
    }
    ZPChatSqlite *chatStore() const
    {
        return w.m_chatStore;
    }
    // Everything the destructor releases later or at once.
    QList<QPointer<QObject>> owned() const
    {
        // A QPointer turns null by itself when its object is deleted, so the list can be kept past
        // the window's end and then asked what is still alive.
        QList<QPointer<QObject>> out;
        // The type is spelled out because the pointers have different classes, from which no
        // common element type could be deduced. The conversion to QObject needs the full class
        // definitions, hence several of the includes above.
        for (QObject *o : std::initializer_list<QObject *>{w.m_settingsDialog,  w.m_zctic,
                                                           w.m_loaderMovie,     w.m_cdrFilterWidget,
                                                           w.m_contactsModel,   w.m_extenModel,
                                                           w.m_cdrModel,        w.m_contactsProxy,
                                                           w.m_extenProxy,      w.m_favouritesProxy,
                                                           w.m_cdrProxy,        w.m_periodicDataTimer,
                                                           w.m_identitiesTimer, w.m_contactsTimer,
                                                           w.m_reconnectTimer,  w.m_contactSearchTimer,
                                                           w.m_extSearchTimer,  w.m_cdrSearchTimer,
                                                           w.m_cdrDateTimer,    w.m_checkUpdatesTimer,
                                                           w.m_tabAnimTimer,    logger}) {
            // Members not created yet are left out, so the size of the list tells how far the
            // window has been built: 13 before a start, 22 after it.
            if (o)
                out << QPointer<QObject>(o);
        }
        return out;
    }

private:
    ZPGui &w;
};

// Answers the window's questions from a list and records them.
class ScriptedPrompt : public ZPGuiPrompt
{
public:
    explicit ScriptedPrompt(QList<bool> answers)
        : m_answers(std::move(answers))
    {
    }
    // An answer is used up by each question. Once the list is empty the answer is No, so a
    // question the test did not expect cannot let a quit go on.
    bool confirm(QWidget *, const QString &title, const QString &text, const QString &yesText) override
    {
        // Title, text and label of the Yes button in one string, so a test compares the whole
        // question at once.
        asked << (title + QLatin1Char('|') + text + QLatin1Char('|') + yesText);
        return m_answers.isEmpty() ? false : m_answers.takeFirst();
    }
    QStringList asked;

private:
    QList<bool> m_answers;
};

// QDesktopServices hands a URL to a slot that it finds by name, so the catcher has to be a QObject
// and its slot has to keep the name given at registration.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url)
    {
        urls << url;
    }
};

class TestZPGui : public QObject
{
    Q_OBJECT

private:
    // Replaced by the next init, which also removes the old folder. Until then the log and the
    // settings can still be read after the window is gone.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Deleted by cleanup; the test object as parent is a second owner, for the case that cleanup
    // is not reached.
    FakeCtiServer *m_server = nullptr;

    // Takes the address from the running server, so it can be called only after init. The tests
    // use mode 0 for the CTI alone and mode 2 for the softphone.
    ZctiConfig config(int mode) const
    {
        ZctiConfig c;
        c.ctiAddress = m_server->address();
        c.user = QStringLiteral("201@tenant.example");
        c.password = QStringLiteral("secret");
        c.requestedMode = mode;
        return c;
    }
    // Reads the file anew at each call. If it cannot be opened the text is empty, and a test that
    // looks for a line in it fails.
    QString logText() const
    {
        QFile f(m_dir->filePath(QStringLiteral("zphone.log")));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    static void flushDeferredDeletes()
    {
        // Test functions run outside an event loop of their own, where processEvents leaves
        // objects waiting in deleteLater. Sending the DeferredDelete events by hand deletes them
        // now; the second call handles what those deletions have posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        // Runs once, before the first init. If it fails, no test function runs and the certificate
        // error is the message.
        QVERIFY2(FakeCtiServer::trustTestCa(), qPrintable(FakeCtiServer::certificateError()));
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The folder has to be set before the next statement, which asks ZSETTINGS for the path of
        // the file. The unnamed QSettings object writes the value out when it is destroyed at the
        // end of that statement.
        ZSETTINGS::setSettingsDirPath(m_dir->path());
        // A settings file of an earlier run: no first-run questions.
        QSettings(ZSETTINGS::getSettingsConfigFile(), QSettings::IniFormat).setValue(QStringLiteral("CTI/Language"), 0);
        m_server = new FakeCtiServer(this);
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    }

    void cleanup()
    {
        delete m_server;
        m_server = nullptr;
        // The window's destructor releases the logger, so a logger still here means that a window
        // outlived its test.
        QVERIFY(logger == nullptr);
        ZSETTINGS::setSettingsDirPath(QString());
    }

    // The constructor adds the two PBX CAs to the system's, before any socket.
    void pbxCasJoinTheDefaultList()
    {
        // Counted at run time, since the number of system certificates differs between machines.
        const int before = QSslConfiguration::defaultConfiguration().caCertificates().size();
        {
            ZPGui w(config(0));
            const QList<QSslCertificate> cas = QSslConfiguration::defaultConfiguration().caCertificates();
            QCOMPARE(cas.size(), before + 2);
            QStringList names;
            // The new ones are expected at the end: with 140 before, they are at 140 and 141, the
            // root first. subjectInfo returns a list, as a certificate may carry several common
            // names.
            for (int i = before; i < cas.size(); ++i)
                names << cas.at(i).subjectInfo(QSslCertificate::CommonName).join(QString());
            QCOMPARE(names,
                     QStringList({QStringLiteral("Unused PBX Root CA"), QStringLiteral("Unused PBX Intermediate CA")}));
        }
        flushDeferredDeletes();
    }

    void fontSizeIncrement_data()
    {
        QTest::addColumn<int>("increment");
        QTest::newRow("none") << 0;
        QTest::newRow("negative") << -1;
        QTest::newRow("two") << 2;
    }

    // Style sheets select on "incrsize", set only for a positive increment.
    void fontSizeIncrement()
    {
        QFETCH(int, increment);
        const int saved = ZSETTINGS::getFontSizeIncrement();
        // Set before the window is made, because the property is checked right after construction,
        // without a start. The value outlives the window, so the former one is put back below.
        ZSETTINGS::setFontSizeIncrement(increment);
        {
            ZPGui w(config(0));
            const QVariant property = w.property("incrsize");
            // A dynamic property that was not set reads as an invalid QVariant. With 0 and -1 it
            // must be invalid, not merely zero; with 2 it must be valid and hold 2.
            QCOMPARE(property.isValid(), increment > 0);
            if (increment > 0)
                QCOMPARE(property.toInt(), increment);
        }
        ZSETTINGS::setFontSizeIncrement(saved);
        flushDeferredDeletes();
    }

    // Without a log file the window still works; it only says so once.
    void loggerCannotBeCreated()
    {
        // A plain file takes the place of a folder, so no path below it can be created. Withdrawn
        // write permission would not have this effect for a root user.
        QFile blocker(m_dir->filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Covers one message, and the test fails if that message does not come. It is therefore
        // repeated for the window, which tries to make its logger again.
        QTest::ignoreMessage(QtCriticalMsg, "Failed to create ZPGui logger!!!");
        ZPGui::initLogger(QStringLiteral("ZCTI4"), blocker.fileName() + QStringLiteral("/"), nullptr);
        QVERIFY(logger == nullptr);
        {
            QTest::ignoreMessage(QtCriticalMsg, "Failed to create ZPGui logger!!!");
            ZSETTINGS::setSettingsDirPath(blocker.fileName() + QStringLiteral("/settings"));
            ZPGui w(config(0));
            QVERIFY(logger == nullptr);
            // Set back while the window still exists, so its destructor already works with the
            // usable folder.
            ZSETTINGS::setSettingsDirPath(m_dir->path());
        }
        flushDeferredDeletes();
    }

    // A window that is never started holds its settings dialog, its timers
    // and the logger, and its destructor releases all of them.
    void unstartedWindowReleasesWhatItHolds()
    {
        QList<QPointer<QObject>> owned;
        {
            ZPGui w(config(0));
            QVERIFY(logger != nullptr);
            owned = ZPGuiTest(w).owned();
            QCOMPARE(owned.size(), 13); // dialog, movie, ten timers, logger
            QVERIFY(!w.isVisible());
        }
        // Checked before the deferred deletions are sent: the logger has to be gone as soon as the
        // destructor returns, while the other objects may still be waiting for the event loop.
        QVERIFY(logger == nullptr);
        flushDeferredDeletes();
        for (const QPointer<QObject> &o : qAsConst(owned))
            QVERIFY(o.isNull());
        QVERIFY(logText().contains(QLatin1String(ZPGuiTexts::logDestroyingLogger)));
        // Construction and destruction alone must not save a window size; the file written by init
        // does not contain one.
        QVERIFY(
            !QSettings(ZSETTINGS::getSettingsConfigFile(), QSettings::IniFormat).contains(QStringLiteral("GUI/width")));
    }

    void startQuitDestroy_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("cti only") << 0;
        QTest::newRow("softphone") << 2;
    }

    // start logs in to the CTI server and shows the window; quit without
    // asking logs out, saves the settings and drops the session; the
    // destructor releases the rest. Header layouts are saved in modes 1
    // and 2 only.
    void startQuitDestroy()
    {
        QFETCH(int, mode);
        QList<QPointer<QObject>> owned;
        {
            ZPGui w(config(mode));
            w.start();
            QVERIFY(w.isVisible());
            QVERIFY(m_server->waitForRequest(QStringLiteral("Login")));
            QVERIFY(m_server->requests(QStringLiteral("Login")).first().text.contains(QLatin1String("201")));
            ZPGuiTest access(w);
            QVERIFY(access.chatStore() && access.chatStore()->isOpen());
            QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("chat.db"))));
            // Taken before the quit, which sets several of these members to null and would leave
            // them out of the list.
            owned = access.owned();
            // The 13 of a window not started, plus the session, the filter widget of the call
            // list, three models and four proxies.
            QCOMPARE(owned.size(), 22);

            QVERIFY(w.quitApplication(false, false));
            QVERIFY(!w.isVisible());
            QVERIFY(!access.session());
            QVERIFY(!access.settings());
            QVERIFY(!access.chatStore());
            QVERIFY(m_server->waitForRequest(QStringLiteral("Logoff")));
            // The quit releases the session, dialog and chat store, but the logger has to last
            // until the destructor has written its own lines.
            QVERIFY(logger != nullptr);
        }
        QVERIFY(logger == nullptr);
        flushDeferredDeletes();
        // Released models are deleted by a worker, which a loaded machine may start late.
        for (const QPointer<QObject> &o : qAsConst(owned))
            QTRY_VERIFY2(o.isNull(), o ? o->metaObject()->className() : "");

        QSettings ini(m_dir->filePath(QStringLiteral("zcti.ini")), QSettings::IniFormat);
        QVERIFY(ini.contains(QStringLiteral("GUI/width")));
        QVERIFY(ini.contains(QStringLiteral("GUI/x")));
        // Mode 0 must leave both keys out and mode 2 must write both. The comparison covers the
        // two cases in one line.
        QCOMPARE(ini.contains(QStringLiteral("GUI/favTabState")), mode != 0);
        QCOMPARE(ini.contains(QStringLiteral("GUI/cdrTabState")), mode != 0);

        const QString log = logText();
        const QStringList order{QString::fromLatin1(ZPGuiTexts::logStarting),
                                QStringLiteral("Open zphone db connection for username 201@tenant.example"),
                                QString::fromLatin1(ZPGuiTexts::logDeleteChatDb),
                                QString::fromLatin1(ZPGuiTexts::logClosing),
                                QString::fromLatin1(ZPGuiTexts::logDestroying),
                                QString::fromLatin1(ZPGuiTexts::logDestroyingLogger)};
        int at = 0;
        for (const QString &line : order) {
            // Each search starts where the last line was found. If one is at 400, the next is
            // looked for from 400 on, so a line that was logged too early is not found. Other
            // lines may stand in between.
            const int found = log.indexOf(line, at);
            QVERIFY2(found >= 0, qPrintable(line));
            at = found;
        }
    }

    // The program builds the window in turns of its event loop: the GUI
    // thread answers while the window is built, the window shows with its
    // form, logs in, and its chat store is open once logged in.
    void startInStepsLetsTheLoopTurn()
    {
        ZPGui w(config(0));
        int turnsBeforeShown = 0;
        QTimer ticker;
        // With interval 0 it fires on each turn of the loop, so it counts how often the loop came
        // round before the window was visible.
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&] {
            if (!w.isVisible())
                ++turnsBeforeShown;
        });
        ticker.start();
        // A timer of the thread that is due again after each step fires
        // between every two of the four steps that follow the session.
        int dueTicksBeforeShown = 0;
        QTimer due;
        due.setInterval(1);
        connect(&due, &QTimer::timeout, this, [&] {
            if (!w.isVisible())
                ++dueTicksBeforeShown;
        });
        bool started = false;
        w.startInSteps([&] {
            // Stays false if the callback comes while the window is still hidden, and the wait
            // below then times out.
            started = w.isVisible();
        });
        // The call has returned without showing anything: the visible part of the start is left to
        // later turns of the loop.
        QVERIFY(!w.isVisible());
        // Started after the call, so that it measures the later steps alone. Four steps have three
        // gaps between them, hence the limit of 3 below.
        due.start();
        QTRY_VERIFY(started);
        ticker.stop();
        due.stop();
        QVERIFY2(turnsBeforeShown >= 2, qPrintable(QString::number(turnsBeforeShown)));
        QVERIFY2(dueTicksBeforeShown >= 3, qPrintable(QString::number(dueTicksBeforeShown)));
        const auto *contacts = w.findChild<QTreeView *>(QStringLiteral("tvContacts"));
        QVERIFY(contacts && contacts->model());
        QVERIFY(m_server->waitForRequest(QStringLiteral("Login")));
        ZPGuiTest access(w);
        // The store opens as a result of the login answer, which may arrive after the server has
        // seen the request, so this is waited for.
        QTRY_VERIFY(access.chatStore() && access.chatStore()->isOpen());
        QVERIFY(w.quitApplication(false, false));
    }

    // The window starts and logs in without building the settings dialog's
    // form: the dialog builds it when it first shows, with what was loaded.
    void settingsFormWaitsForTheDialog()
    {
        ZPGui w(config(0));
        bool started = false;
        w.startInSteps([&] {
            started = true;
        });
        QTRY_VERIFY(started);
        QVERIFY(m_server->waitForRequest(QStringLiteral("Login")));
        ZSettingsDialog *dialog = ZPGuiTest(w).settings();
        // Counts the widgets inside the dialog at all depths. The limit leaves room for a few of
        // its own but not for a whole form.
        const int built = dialog->findChildren<QWidget *>().size();
        QVERIFY2(built < 10, qPrintable(QString::number(built)));
        dialog->show();
        // Found by object name, and present only because show has just built the form. Its text
        // shows that the address loaded earlier was filled in.
        auto *address = dialog->findChild<QLineEdit *>(QStringLiteral("txtZAddress"));
        QVERIFY(address);
        QCOMPARE(address->text(), m_server->address());
        // Measured without the rows the form hides, as once it settles.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Delivers the layout requests still in the queue, so that the height is compared after
        // the last adjustment and not in the middle of it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(dialog->height(), dialog->minimumSizeHint().height());
        dialog->reject();
        QVERIFY(w.quitApplication(false, false));
    }

    // The question depends on the mode: the softphone has another program name and warns that
    // calls in progress will be cut off. The text is compared exactly, markup included.
    void quitConfirmation_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("question");
        QTest::newRow("cti only") << 0
                                  << QStringLiteral(
                                         "<p align='center'>Sei sicuro di voler chiudere "
                                         "l'applicazione<br>Zeltrona CTI 4?</p>");
        QTest::newRow("softphone") << 2
                                   << QStringLiteral(
                                          "<p align='center'>Sei sicuro di voler chiudere "
                                          "l'applicazione<br>Zeltrona CTI 4 Phone?<br>Tutte chiamate in "
                                          "corso verranno interrotte.</p>");
    }

    // No leaves everything as it was; Yes goes on with the quit.
    void quitConfirmation()
    {
        QFETCH(int, mode);
        QFETCH(QString, question);
        ZPGui w(config(mode));
        // No for the first quit and Yes for the second. The window takes ownership, and the plain
        // pointer kept here is valid as long as the window holds the prompt.
        auto *prompt = new ScriptedPrompt({false, true});
        w.setPrompt(std::unique_ptr<ZPGuiPrompt>(prompt));
        w.start();
        QVERIFY(m_server->waitForRequest(QStringLiteral("Login")));
        ZPGuiTest access(w);

        QVERIFY(!w.quitApplication());
        QCOMPARE(prompt->asked,
                 QStringList(QStringLiteral("Zeltrona CTI 4 - Chiusura applicazione|%1|Si").arg(question)));
        QVERIFY(w.isVisible());
        QVERIFY(access.session() && access.settings() && access.chatStore());
        QVERIFY(logText().contains(QLatin1String("Zeltrona CTI closing canceled.")));
        // A refused quit must not have logged out on the server either.
        QCOMPARE(m_server->requestCount(QStringLiteral("Logoff")), 0);

        QVERIFY(w.quitApplication());
        QCOMPARE(prompt->asked.size(), 2);
        QVERIFY(!access.session());
        // A second quit finds nothing left to release.
        QVERIFY(w.quitApplication(false, false));
        // Still 2, as the quit with false arguments does not ask.
        QCOMPARE(prompt->asked.size(), 2);
    }

    // The log goes to support as a mailto link whose every part is escaped,
    // whatever the settings folder is called.
    void sendLogToSupport()
    {
        // Each of these signs has a meaning in a URL. Left unescaped, the attachment would end
        // after the a, b=c would become an item of its own and the rest after the # a fragment.
        const QString dir = m_dir->filePath(QStringLiteral("a&b=c#d?e"));
        QVERIFY(QDir().mkpath(dir));
        ZSETTINGS::setSettingsDirPath(dir);
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
        {
            ZPGui w(config(0));
            w.sendLogToSupport();
        }
        flushDeferredDeletes();
        // Taken out before the catcher goes out of scope, since the registration is global and
        // holds a pointer to it.
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(catcher.urls.size(), 1);
        const QUrl url = catcher.urls.first();
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), ZSETTINGS::getSupportMailAddress());
        const QUrlQuery query(url);
        // Compares the items in their order, after decoding. The path is in quotes and has two
        // slashes before the file name, and both are part of the expected text.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded),
                 (QList<QPair<QString, QString>>{
                     {QStringLiteral("subject"), QStringLiteral("Invio log Zeltrona CTI 4")},
                     {QStringLiteral("body"), QStringLiteral("Log in allegato")},
                     {QStringLiteral("attachment"), QStringLiteral("\"%1//zphone.log\"").arg(dir)}}));
        ZSETTINGS::setSettingsDirPath(m_dir->path());
    }

    // A restart asks nothing and ends the event loop with the restart code.
    void restartEndsTheLoopWithItsCode()
    {
        ZPGui w(config(0));
        // No answers are prepared: a question would be answered No and recorded, and the check
        // after the loop would find it.
        auto *prompt = new ScriptedPrompt({});
        w.setPrompt(std::unique_ptr<ZPGuiPrompt>(prompt));
        w.start();
        ZSettingsDialog *settings = ZPGuiTest(w).settings();
        // The request has to come while the loop is running, because an exit asked for before exec
        // has no effect. A timer of 0 ms fires in the first turns of the loop started below.
        QTimer::singleShot(0, settings, [settings] {
            emit settings->sigRestartRequested(true);
        });
        // exec returns the code that ended the loop, so a plain quit would give another value. If
        // the window did not react to the signal, this call would not return.
        QCOMPARE(QCoreApplication::exec(), ZPGui::RestartExitCode);
        QVERIFY(prompt->asked.isEmpty());
        QVERIFY(!ZPGuiTest(w).session());
        QVERIFY(logText().contains(QLatin1String("sigRestarted action triggered")));
        QVERIFY(logText().contains(QLatin1String("Restarting Application required")));
    }
};

// One application object serves all the tests, so what they change in it or in global settings has
// to be put back. The moc file covers both classes with Q_OBJECT in this source.
QTEST_MAIN(TestZPGui)
#include "tst_zpgui.moc"
