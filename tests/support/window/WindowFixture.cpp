/*
 * Drives a real main window against a local fake server and condenses its condition into one
 * string that tests can compare. setUp() prepares the settings folder and the server, loggedIn()
 * creates the window with recorders in place of its dialogs and tray messages, play() feeds it
 * messages, and state() renders the result. The recorders write straight into the fixture's lists,
 * so the fixture has to outlive the window. WindowTestCase ties these steps to the QtTest slots.
 */
#include "WindowFixture.h"

#include "Linkora.h"
#include "ZPGui.h"
#include "ZSettings.h"
#include "wdgActiveLine.h"

#include <QtCore/QSettings>
#include <QtCore/QUrlQuery>
#include <QtGui/QDesktopServices>
#include <QtTest/QtTest>

// Agrees without writing to the log, so a confirmed question leaves no trace in `prompts`.
bool RecordingPrompt::confirm(QWidget *, const QString &, const QString &, const QString &)
{
    return true;
}

void RecordingPrompt::inform(QWidget *, const QString &title, const QString &text)
{
    *m_log << title + QLatin1Char('|') + text;
}

bool RecordingPrompt::editCredentials(ZSettingsDialog *)
{
    return false;
}

void RecordingPrompt::notice(QWidget *, QMessageBox::Icon, const QString &title, const QString &text)
{
    *m_log << title + QLatin1Char('|') + text;
}

void RecordingPrompt::chooseAccount(ZSettingsDialog *settings)
{
    *m_log << QStringLiteral("choose");
    if (onChooseAccount)
        onChooseAccount(settings);
}

void TrayLog::show(QSystemTrayIcon *, const QString &, const QString &text, QSystemTrayIcon::MessageIcon, int)
{
    *m_out << text;
}

QString el(const char *name, const QString &value)
{
    // The value goes in unescaped, which lets callers nest elements. Both arguments are replaced
    // in one pass, so a "%1" inside the value stays as it is.
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), value);
}

QString
ctiEvent(const QString &name, const QString &uid, const QString &channel, const QString &extra, const QString &account)
{
    return QStringLiteral("<%1>%2%3%4%5</%1>")
        .arg(name, el("Uid", uid), el("SipAccount", account), el("LocalChannel", channel), extra);
}

void ActionLog::open(const QUrl &url)
{
    opened << url.path().mid(1) + QLatin1Char(':') + QUrlQuery(url).queryItemValue(QStringLiteral("u"));
}

void WindowFixture::setActions()
{
    setIni(QStringLiteral("CTI/PopupCall"), 1);
    setIni(QStringLiteral("CTI/outboundActions"), 0);
    setIni(QStringLiteral("CTI/actionsToExten"), 0);
    int i = 0;
    for (const char *when : {"in", "ris", "fin"}) {
        const QString entry = QStringLiteral("ACTIONS/%1/").arg(i + 1);
        // The group number is one above the event number: "in" is ACTIONS/1 with event 0, "ris"
        // ACTIONS/2 with event 1, "fin" ACTIONS/3 with event 2. The increment sits here, so
        // `entry` must be built before this line.
        setIni(entry + QLatin1String("event"), i++);
        setIni(entry + QLatin1String("actionType"), 0);
        setIni(entry + QLatin1String("actionText"),
               QStringLiteral("zctitest://crm/%1?u=<uid>").arg(QLatin1String(when)));
    }
}

bool WindowFixture::startSuite()
{
    // Qt calls the handler by its name, so ActionLog::open has to remain a slot that takes a QUrl.
    QDesktopServices::setUrlHandler(QStringLiteral("zctitest"), &actions, "open");
    return FakeCtiServer::trustTestCa();
}

void WindowFixture::endSuite()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("zctitest"));
}

bool WindowFixture::setUp()
{
    tray.clear();
    prompts.clear();
    actions.opened.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid())
        return false;
    // Must come before the first setIni(), which asks ZSETTINGS for the file to write.
    ZSETTINGS::setSettingsDirPath(m_dir->path());
    setIni(QStringLiteral("CTI/Language"), 0);
    setActions();
    server = new FakeCtiServer(this);
    return server->start();
}

void WindowFixture::tearDown()
{
    // Objects given to deleteLater() are destroyed now, while the server and the settings folder
    // they may still use exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete server;
    server = nullptr;
    // The window owned the prompt, so the pointer must not be kept for the next test.
    prompt = nullptr;
    ZSETTINGS::setSettingsDirPath(QString());
    m_dir.reset();
}

void WindowFixture::setIni(const QString &key, const QVariant &value)
{
    // The temporary QSettings writes its value out when it is destroyed at the end of this
    // statement, so a reader that opens the file next finds it.
    QSettings(ZSETTINGS::getSettingsConfigFile(), QSettings::IniFormat).setValue(key, value);
}

std::unique_ptr<ZPGui> WindowFixture::loggedIn(int mode, const QString &api, const FakeCtiServer::LoginReply &reply)
{
    server->setBanner(api);
    server->setLoginReply(reply);
    ZctiConfig c;
    c.ctiAddress = server->address();
    c.user = QStringLiteral("201@tenant.example");
    c.password = password;
    c.requestedMode = mode;
    auto w = std::make_unique<ZPGui>(c);
    auto recording = std::make_unique<RecordingPrompt>(&prompts);
    // Only a borrowed pointer is kept, because the window takes ownership in the next step; it is
    // valid as long as that window lives.
    prompt = recording.get();
    w->setPrompt(std::move(recording));
    w->setTrayMessages(std::make_unique<TrayLog>(&tray));
    w->start();
    if (!QTest::qWaitFor(
            [&] {
                return w->m_loggedIn;
            },
            10000))
        return nullptr;
    // Drops what the login itself produced, so a test sees only the messages of its own steps.
    tray.clear();
    prompts.clear();
    return w;
}

bool WindowFixture::play(ZPGui &w, const QStringList &messages)
{
    // The counter outlives the call and gives each one its own channel, so a late status from an
    // earlier play() that timed out cannot be taken for this one.
    static int sentinel = 0;
    const QString channel = QStringLiteral("Sentinel/%1").arg(++sentinel);
    bool seen = false;
    const QMetaObject::Connection conn =
        connect(w.m_zctic, &Linkora::sigChannelStatusReceived, this, [&seen, channel](const ChannelStatus &s) {
            if (s.channel == channel)
                seen = true;
        });
    QString text;
    for (const QString &m : messages)
        text += FakeCtiServer::envelope(m);
    // Everything goes out in a single send with the sentinel last, so the window gets the messages
    // as one burst.
    server->send(
        text
        + FakeCtiServer::envelope(QStringLiteral("<ChannelStatus>%1</ChannelStatus>").arg(el("Channel", channel))));
    // Call events of a burst may wait for the next turns of the event loop.
    const bool ok = QTest::qWaitFor(
        [&] {
            return seen && w.m_callEvents.empty();
        },
        10000);
    // The window's queued slots for the same signals run before this returns.
    QCoreApplication::processEvents();
    // The lambda refers to the local `seen`; a connection left in place would write to it after
    // this function has returned.
    disconnect(conn);
    return ok;
}

QString WindowFixture::state(ZPGui &w)
{
    auto ids = [](const auto &map) {
        QStringList out;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out << QString::number(it.key());
        return out.join(QLatin1Char(','));
    };
    QStringList balloons;
    for (auto it = w.balloonsMap.cbegin(); it != w.balloonsMap.cend(); ++it)
        balloons << QStringLiteral("%1/%2").arg(int(it.key().first)).arg(it.key().second);
    QStringList statuses;
    for (const wdgActiveLine *line : qAsConst(w.activeLinesMap))
        statuses << QString::number(line->getCallStatus());
    // Looking empties both logs, so a second call shows only what is new. Opened actions come
    // before tray messages, whatever their real order was.
    const QStringList said = actions.opened + tray;
    actions.opened.clear();
    tray.clear();
    // With record 7 ringing, nothing else present and its action opened, the result is "rec:7
    // ring:7 act:() bal: pend:0/0/0 | in:7". The free text is filled in last, so a percent sign in
    // a tray message cannot be taken for a placeholder.
    return QStringLiteral("rec:%1 ring:%2 act:%3(%4) bal:%5 pend:%6/%7/%8 | %9")
        .arg(ids(w.callDetailsMap),
             ids(w.incomingLinesMap),
             ids(w.activeLinesMap),
             statuses.join(QLatin1Char(',')),
             balloons.join(QLatin1Char(',')))
        .arg(w.pendingIncomingCallsMap.size())
        .arg(w.pendingAnsweredCallsMap.size())
        .arg(w.pendingOutgoingCallsMap.size())
        .arg(said.join(QLatin1Char(' ')));
}

void WindowTestCase::initTestCase()
{
    QVERIFY2(m_fx.startSuite(), qPrintable(FakeCtiServer::certificateError()));
}

void WindowTestCase::cleanupTestCase()
{
    m_fx.endSuite();
}

void WindowTestCase::init()
{
    // QtTest skips the test function when this check fails.
    QVERIFY2(m_fx.setUp(), qPrintable(m_fx.server->errorString()));
}

void WindowTestCase::cleanup()
{
    m_fx.tearDown();
}
