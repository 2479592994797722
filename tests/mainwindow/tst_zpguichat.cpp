// The window's chat end to end: logged in to the fake CTI server, whose chat
// configuration points at a prosody on loopback; an independent client
// (slixmpp) is the peer extension. Messages both ways, the notice and the
// unread marker, typing and seen states, the store, and the history rebuilt
// after a restart of the window.
#include "ChatPanelTexts.h"
#include "Linkora.h"
#include "ProsodyServer.h"
#include "SimpleObfuscator.h"
#include "TestTools.h"
#include "Tracewell.h"
#include "WindowFixture.h"
#include "ZPChatSqlite.h"
#include "ZPGui.h"
#include "ZPGuiChatTexts.h"
#include "ZPGuiStatusNames.h"
#include "ZPGuiTexts.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "chatContactItemDelegate.h"
#include "wdgChat.h"
#include "wdgChatMsg.h"
#include "wdgChatPanel.h"
#include "wdgProfileImage.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtNetwork/QSslConfiguration>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

#include <ctime>
#include <memory>

namespace
{
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kPassword = QStringLiteral("secret"); // the window's CTI password, also the chat one
const QString kAlice = QStringLiteral("alice@localhost"); // the user, extension 201
const QString kBob = QStringLiteral("bob@localhost"); // extension 202

QString extenUser(const QString &first, const QString &last, const QString &exten, const QString &chatId)
{
    return QStringLiteral("<User>") + el("First", first) + el("Last", last) + el("ChatID", chatId)
        + QStringLiteral("<Contact><Type>exten</Type><Value>") + exten + QStringLiteral("</Value></Contact></User>");
}

// Where the conversation of a burst is when the burst comes.
enum BurstView { Focused, ShownUnfocused, TabHidden };

// The slixmpp client, driven on its standard input.
class ChatPeer
{
public:
    bool start(const QString &jid, quint16 port, const QString &ca)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(
            kPython,
            {QString::fromUtf8(qgetenv("ZCTI_SOURCE_DIR")) + QStringLiteral("/tests/mainwindow/chat_peer.py"),
             jid,
             kPassword,
             QString::number(port),
             ca});
        return m_process.waitForStarted(10000) && waitLine(QStringLiteral("READY"), 30000);
    }
    ~ChatPeer()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("quit\n");
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    void command(const QString &line)
    {
        m_process.write(line.toUtf8() + '\n');
    }
    // Waits for an output line that holds `text`.
    bool waitLine(const QString &text, int timeoutMs = 20000)
    {
        return QTest::qWaitFor(
            [&] {
                m_lines += QString::fromUtf8(m_process.readAllStandardOutput());
                return m_lines.contains(text);
            },
            timeoutMs);
    }
    QString output()
    {
        m_lines += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_lines + QString::fromUtf8(m_process.readAllStandardError());
    }

private:
    QProcess m_process;
    QString m_lines;
};

// Set by the Xvfb run: keys come from xdotool and the window is shot into ZCTI_SCREENS.
bool xdotoolTyping()
{
    return qEnvironmentVariableIntValue("ZCTI_XDOTOOL") != 0 && !qEnvironmentVariableIsEmpty("DISPLAY");
}

// The window as the X server shows it, for a person to look at.
void shoot(QWidget &window, const QString &name)
{
    const QString dir = qEnvironmentVariable("ZCTI_SCREENS");
    if (dir.isEmpty() || !xdotoolTyping())
        return;
    const QRect frame = window.frameGeometry();
    QScreen *screen = window.screen();
    const QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    if (shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")))
        qInfo("screenshot %s/%s.png", qPrintable(dir), qPrintable(name));
}

// How many times the window's log holds `text`; -1 when it cannot be read.
int logCount(const char *text)
{
    logger->flush();
    QFile log(ZSETTINGS::getSettingsDirPath() + QStringLiteral("/zphone.log"));
    return log.open(QIODevice::ReadOnly) ? int(log.readAll().count(text)) : -1;
}

QStringList sessionTexts(wdgChat *chat)
{
    QStringList out;
    if (chat)
        out = chat->conversationText().split(QLatin1Char('\n'));
    return out;
}

} // namespace

class TestZPGuiChat : public QObject
{
    Q_OBJECT

    WindowFixture m_fx;
    ProsodyServer m_server;
    // The GUI thread's time for the focused burst, the measure of the burst's other rows.
    qint64 m_focusedBurstMs = 0;
    int m_logins = 0;

    // A logged-in window whose chat is connected; the peer 202 is in the extension list.
    std::unique_ptr<ZPGui> chatWindow()
    {
        auto w = m_fx.loggedIn();
        if (!w)
            return nullptr;
        if (!sendChatConfiguration())
            return nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    return w->wdgPicture->isChatConnected();
                },
                30000))
            return nullptr;
        return w;
    }

    // Answers the next login's configuration request with the chat's account and the extension list.
    bool sendChatConfiguration()
    {
        ++m_logins;
        if (!m_fx.server->waitForRequest(QStringLiteral("GetCtiConfiguration"), 20000, m_logins))
            return false;
        m_fx.server->send(FakeCtiServer::envelope(QStringLiteral("<CtiConfiguration>") + el("ChatID", kAlice)
                                                  + el("ChatPort", QString::number(m_server.port()))
                                                  + QStringLiteral("</CtiConfiguration>")));
        m_fx.server->send(FakeCtiServer::envelope(
            QStringLiteral("<ExtenList>")
            + extenUser(QStringLiteral("Mario"), QStringLiteral("Rossi"), QStringLiteral("201"), kAlice)
            + extenUser(QStringLiteral("Bruno"), QStringLiteral("Bianchi"), QStringLiteral("202"), kBob)
            + QStringLiteral("</ExtenList>")));
        return true;
    }

    // The server's password of alice, as an administrator would set it.
    bool setAlicePassword(const QString &password)
    {
        const QString config = m_server.directory() + QStringLiteral("/prosody.cfg.lua");
        TestTools::run(QStringLiteral("prosodyctl"),
                       {QStringLiteral("--config"), config, QStringLiteral("deluser"), kAlice});
        return m_server.registerUser(QStringLiteral("alice"), QStringLiteral("localhost"), password);
    }

    static wdgChat *bobChat(ZPGui &w)
    {
        return w.chatPanel->chatWindow(QStringLiteral("202"));
    }

    // The store's messages of extension 202, read as the next start reads them.
    static QStringList storedTexts(ZPGui &w)
    {
        QStringList out;
        for (const ChatMessage &m : w.getDBChat()) {
            if (m.exten == QLatin1String("202"))
                out << m.text;
        }
        return out;
    }

    // A window that took and stored a message of the peer, then closed.
    void storeInEarlierWindow(const QString &text)
    {
        {
            auto w = chatWindow();
            QVERIFY(w);
            ChatPeer bob;
            QVERIFY2(bob.start(kBob, m_server.port(), m_server.caPath()), qPrintable(bob.output()));
            bob.command(QStringLiteral("send %1 %2").arg(kAlice, text));
            QTRY_VERIFY_WITH_TIMEOUT(storedTexts(*w).contains(text), 20000);
        }
        QVERIFY(m_fx.server->waitForDisconnection(10000));
    }

private slots:
    void initTestCase()
    {
        if (!ProsodyServer::available())
            QSKIP("prosody is not installed");
        if (!QFileInfo::exists(kPython)
            || QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import slixmpp")}) != 0)
            QSKIP("python3-slixmpp is not installed");
        QVERIFY2(m_fx.startSuite(), qPrintable(FakeCtiServer::certificateError()));
        QVERIFY2(m_server.setUp({QStringLiteral("alice"), QStringLiteral("bob")}, kPassword),
                 qPrintable(m_server.errorString()));
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        // The PBX's chat server is vouched for by the CAs the program trusts.
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setCaCertificates(conf.caCertificates() + QSslCertificate::fromPath(m_server.caPath()));
        QSslConfiguration::setDefaultConfiguration(conf);
    }

    void cleanupTestCase()
    {
        m_fx.endSuite();
        m_server.stop();
    }

    void init()
    {
        m_logins = 0;
        // The configuration carries the password scrambled; the chat account uses it in the clear.
        m_fx.password = SimpleObfuscator::hide(kPassword);
        QVERIFY2(m_fx.setUp(), qPrintable(m_fx.server->errorString()));
    }

    void cleanup()
    {
        m_fx.tearDown();
    }

    // A message from the peer opens its session, is stored, raises the notice
    // with the sender's name and a cut body, and marks the chat tab unread; a
    // click on the notice opens that conversation.
    void receivedMessageNoticeAndMarker()
    {
        auto w = chatWindow();
        QVERIFY(w);
        ChatPeer bob;
        QVERIFY2(bob.start(kBob, m_server.port(), m_server.caPath()), qPrintable(bob.output()));
        w->tabContactsWidget->setCurrentIndex(0);

        const QString first = QString::fromUtf8("Ciao Mario, è pronto il preventivo?");
        bob.command(QStringLiteral("send %1 %2").arg(kAlice, first));
        QTRY_VERIFY_WITH_TIMEOUT(sessionTexts(bobChat(*w)).join(QLatin1Char('\n')).contains(first), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.tray.size(), 1, 10000);
        const QString name = w->extenDetailsMap.contains(QStringLiteral("202"))
            ? w->extenDetailsMap.value(QStringLiteral("202")).name
            : QStringLiteral("202");
        QCOMPARE(m_fx.tray.at(0), QStringLiteral("Nuovo messaggio da %1:\n%2").arg(name, first));
        QCOMPARE(w->chatPanel->totalUnreadCount(), 1);
        QVERIFY(w->m_notificationFlags & 2);
        QVERIFY(w->m_tabAnimTimer->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(storedTexts(*w).contains(first), 10000);

        // A 41-character body is cut to 37 and "..."; 40 characters are shown whole.
        const QString forty = QString(40, QLatin1Char('a'));
        const QString fortyOne = QString(40, QLatin1Char('b')) + QLatin1Char('c');
        // (Messages that come together share one notice: each waits for its own.)
        bob.command(QStringLiteral("send %1 %2").arg(kAlice, fortyOne));
        QTRY_VERIFY2_WITH_TIMEOUT(m_fx.tray.size() == 2, qPrintable(m_fx.tray.join(QLatin1Char('|'))), 20000);
        bob.command(QStringLiteral("send %1 %2").arg(kAlice, forty));
        QTRY_VERIFY2_WITH_TIMEOUT(m_fx.tray.size() == 3, qPrintable(m_fx.tray.join(QLatin1Char('|'))), 20000);
        QVERIFY(m_fx.tray.at(1).endsWith(QLatin1String(":\n") + QString(37, QLatin1Char('b')) + QLatin1String("...")));
        QVERIFY(m_fx.tray.at(2).endsWith(QLatin1String(":\n") + forty));
        // Characters, not UTF-16 units: 40 emoji are shown whole, 41 are cut after the 37th, none halved.
        const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString fortyEmoji = grin.repeated(40);
        const QString fortyOneEmoji = grin.repeated(41);
        bob.command(QStringLiteral("send %1 %2").arg(kAlice, fortyEmoji));
        QTRY_VERIFY2_WITH_TIMEOUT(m_fx.tray.size() == 4, qPrintable(m_fx.tray.join(QLatin1Char('|'))), 20000);
        bob.command(QStringLiteral("send %1 %2").arg(kAlice, fortyOneEmoji));
        QTRY_VERIFY2_WITH_TIMEOUT(m_fx.tray.size() == 5, qPrintable(m_fx.tray.join(QLatin1Char('|'))), 20000);
        QVERIFY(m_fx.tray.at(3).endsWith(QLatin1String(":\n") + fortyEmoji));
        QVERIFY(m_fx.tray.at(4).endsWith(QLatin1String(":\n") + grin.repeated(37) + QLatin1String("...")));
        QCOMPARE(w->chatPanel->totalUnreadCount(), 5);

        // The blinking tab alternates the notice icon with its own.
        const int chatTab = w->tabContactsWidget->indexOf(w->chatTabWidget);
        w->updateChatIcon();
        const qint64 a = w->tabContactsWidget->tabIcon(chatTab).cacheKey();
        w->updateChatIcon();
        QVERIFY(a != w->tabContactsWidget->tabIcon(chatTab).cacheKey());

        // The typing notice shows in the conversation.
        bob.command(QStringLiteral("composing %1").arg(kAlice));
        auto *event = bobChat(*w)->findChild<QLabel *>(QStringLiteral("lblEvent"));
        QTRY_COMPARE_WITH_TIMEOUT(event->text(), QStringLiteral("sta scrivendo..."), 10000);
        bob.command(QStringLiteral("paused %1").arg(kAlice));
        QTRY_COMPARE_WITH_TIMEOUT(event->text(), QString(), 10000);

        // The notice's click selects the sender's conversation and brings the
        // chat tab, which was not in view, to the front.
        w->onSystemTrayMessageClicked();
        QCOMPARE(w->chatPanel->sessionItem(QStringLiteral("202"))->isSelected(), true);
        QCOMPARE(w->tabContactsWidget->currentWidget(), w->chatTabWidget);
    }

    // The reply typed in the conversation reaches the peer with the typing
    // state before it; it is shown and stored once the engine reports it sent,
    // with no notice; a read conversation is reported seen.
    void replyReachesPeerAndIsSeen()
    {
        auto w = chatWindow();
        QVERIFY(w);
        ChatPeer bob;
        QVERIFY2(bob.start(kBob, m_server.port(), m_server.caPath()), qPrintable(bob.output()));
        const QString question = QStringLiteral("Sei in ufficio?");
        bob.command(QStringLiteral("send %1 %2").arg(kAlice, question));
        QTRY_VERIFY_WITH_TIMEOUT(sessionTexts(bobChat(*w)).join(QLatin1Char('\n')).contains(question), 20000);
        m_fx.tray.clear();

        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        w->openChatSession(QStringLiteral("202"), true);
        auto *input = bobChat(*w)->findChild<QLineEdit *>(QStringLiteral("txtChat"));
        QVERIFY(input);
        input->setFocus();
        // Under a real X server the reply is typed by xdotool (Xvfb's keymap has no accented letters).
        const bool x11 = xdotoolTyping();
        const QString reply = QStringLiteral("Si, arrivo fra poco");
        if (x11) {
            const QString window = QString::number(w->winId());
            QVERIFY(TestTools::run(QStringLiteral("xdotool"),
                                   {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window})
                        .ok());
            QTRY_VERIFY_WITH_TIMEOUT(input->hasFocus(), 5000);
            QVERIFY(TestTools::run(QStringLiteral("xdotool"),
                                   {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), reply})
                        .ok());
        } else {
            QTest::keyClicks(input, reply);
        }
        QVERIFY2(bob.waitLine(QStringLiteral("<composing")), qPrintable(bob.output()));
        QTRY_COMPARE_WITH_TIMEOUT(input->text(), reply, 10000);
        shoot(*w, QStringLiteral("78-01-window-chat-typing"));
        if (x11)
            QVERIFY(TestTools::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}).ok());
        else
            QTest::keyClick(input, Qt::Key_Return);
        QVERIFY2(bob.waitLine(QStringLiteral("BODY %1 %2").arg(kAlice, reply)), qPrintable(bob.output()));
        QTRY_VERIFY_WITH_TIMEOUT(sessionTexts(bobChat(*w)).join(QLatin1Char('\n')).contains(reply), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(storedTexts(*w).contains(reply), 10000);
        QVERIFY(m_fx.tray.isEmpty());
        QTest::qWait(300);
        shoot(*w, QStringLiteral("78-02-window-chat-replied"));

        // The conversation in view with the focus: the peer learns it was seen.
        QVERIFY2(bob.waitLine(QStringLiteral("displayed"), 20000), qPrintable(bob.output()));
    }

    // After a restart the panel is rebuilt from the store, completed from the
    // server's archive without doubles.
    void historyRebuiltAfterRestart()
    {
        const QString before = QStringLiteral("Prima del riavvio");
        const QString reply = QStringLiteral("Ricevuto");
        {
            auto w = chatWindow();
            QVERIFY(w);
            ChatPeer bob;
            QVERIFY2(bob.start(kBob, m_server.port(), m_server.caPath()), qPrintable(bob.output()));
            bob.command(QStringLiteral("send %1 %2").arg(kAlice, before));
            QTRY_VERIFY_WITH_TIMEOUT(storedTexts(*w).contains(before), 20000);
            w->sendChatMessage(QStringLiteral("202"), QString(), reply);
            QVERIFY2(bob.waitLine(QStringLiteral("BODY %1 %2").arg(kAlice, reply)), qPrintable(bob.output()));
            QTRY_VERIFY_WITH_TIMEOUT(storedTexts(*w).contains(reply), 20000);
        }
        QVERIFY(m_fx.server->waitForDisconnection(10000));

        auto w = chatWindow();
        QVERIFY(w);
        QTRY_VERIFY_WITH_TIMEOUT(!w->chatPanel->isLoadingHistory() && bobChat(*w), 20000);
        // The archive's answer is merged in too: wait for it, then count.
        QTest::qWait(2000);
        const QStringList shown = sessionTexts(bobChat(*w));
        QCOMPARE(shown.filter(before).size(), 1);
        QCOMPARE(shown.filter(reply).size(), 1);
        // History raises no notice and no unread mark.
        QVERIFY(m_fx.tray.isEmpty());
        QCOMPARE(w->chatPanel->totalUnreadCount(), 0);
        QVERIFY(w->m_chatHistorySince > QDateTime::currentDateTimeUtc().addSecs(-600));
    }

    // With an empty store the conversation is rebuilt from the server's
    // archive: every page of the window, in the order the messages came.
    void historyFromArchiveInOrder()
    {
        QStringList texts;
        for (int i = 1; i <= 30; ++i)
            texts << QStringLiteral("Archivio %1").arg(i, 2, 10, QLatin1Char('0'));
        {
            auto w = chatWindow();
            QVERIFY(w);
            ChatPeer bob;
            QVERIFY2(bob.start(kBob, m_server.port(), m_server.caPath()), qPrintable(bob.output()));
            for (const QString &text : texts)
                bob.command(QStringLiteral("send %1 %2").arg(kAlice, text));
            QTRY_VERIFY_WITH_TIMEOUT(storedTexts(*w).contains(texts.last()), 20000);
        }
        QVERIFY(m_fx.server->waitForDisconnection(10000));
        const QString store = ZSETTINGS::getSettingsDirPath() + QLatin1String(ZPGuiTexts::chatDbFile);
        QVERIFY(QFile::exists(store));
        QVERIFY(QFile::remove(store));

        auto w = chatWindow();
        QVERIFY(w);
        QTRY_VERIFY_WITH_TIMEOUT(sessionTexts(bobChat(*w)).filter(QStringLiteral("Archivio ")).size() >= texts.size(),
                                 20000);
        QTest::qWait(500);
        QStringList shown;
        for (const QString &line : sessionTexts(bobChat(*w))) {
            if (line.startsWith(QLatin1String("Archivio ")))
                shown << line;
        }
        QCOMPARE(shown, texts);
        QStringList stored = storedTexts(*w).filter(QStringLiteral("Archivio "));
        QCOMPARE(stored, texts);
    }

    // A burst of 1,000 messages as the library delivers them (queued, one
    // after the other) is shown and stored while the window keeps answering:
    // the longest pause of a 5 ms heartbeat in the GUI thread stays short,
    // also with a month of history in the store, which is written back
    // whole after every 50 inserts. Out of view, each message has its notice
    // and the bubbles are built once the conversation is shown.
    void burstKeepsTheWindowAnswering_data()
    {
        QTest::addColumn<int>("view");
        // The focused row first: the others are measured against it.
        QTest::newRow("conversation focused") << int(Focused);
        QTest::newRow("conversation shown, focus elsewhere") << int(ShownUnfocused);
        QTest::newRow("chat tab hidden") << int(TabHidden);
    }

    void burstKeepsTheWindowAnswering()
    {
        QFETCH(int, view);
        const bool inView = view == Focused;
        auto w = chatWindow();
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->openChatSession(QStringLiteral("202"), true);
        // The history of the earlier cases comes first.
        QTRY_VERIFY_WITH_TIMEOUT(!w->chatPanel->isLoadingHistory(), 20000);
        QTest::qWait(2000);
        // Someone else's month, old enough to be trimmed at the next start.
        QList<ZPChatSqlite::TimedMessage> month;
        const QDateTime old = QDateTime::currentDateTime().addDays(-40);
        for (int i = 0; i < 10000; ++i) {
            ChatMessage m;
            m.id = QStringLiteral("month-%1").arg(i);
            m.exten = QStringLiteral("203");
            m.text = QStringLiteral("Messaggio %1 di un mese di lavoro, con la sua riga di testo").arg(i);
            m.direction = i % 2 ? ChatMessageDirection::Sent : ChatMessageDirection::Received;
            month << qMakePair(m, old.addSecs(i));
        }
        QCOMPARE(w->m_chatStore->insertChatMessages(month), month.size());
        QVERIFY(w->m_chatStore->waitForWriteBack(10000));
        // A long conversation with the sender, read from the store as at a start.
        ChatMessageList conversation;
        for (int i = 0; i < 5000; ++i) {
            ChatMessage m;
            m.id = QStringLiteral("long-%1-%2").arg(view).arg(i);
            m.exten = QStringLiteral("202");
            m.chatId = kBob;
            m.text = QStringLiteral("Messaggio %1 di una lunga conversazione").arg(i);
            m.direction = i % 2 ? ChatMessageDirection::Sent : ChatMessageDirection::Received;
            m.type = ChatMessageType::Normal;
            m.deliveredTime = old.addSecs(i);
            conversation << m;
        }
        w->chatPanel->loadHistoryMessages(conversation, [&w](const QString &exten) {
            return w->openChatSession(exten, false);
        });
        QTRY_VERIFY_WITH_TIMEOUT(!w->chatPanel->isLoadingHistory(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!bobChat(*w)->hasPendingBubbles(), 20000);
        auto *input = bobChat(*w)->findChild<QLineEdit *>(QStringLiteral("txtChat"));
        QVERIFY(input);
        if (view == Focused) {
            w->activateWindow();
            input->setFocus();
            QTRY_VERIFY(bobChat(*w)->hasFocus());
        } else if (view == ShownUnfocused) {
            w->tabContactsWidget->setFocus();
            QTRY_VERIFY(!bobChat(*w)->hasFocus());
        } else {
            w->tabContactsWidget->setCurrentIndex(0);
        }
        const int shownBefore = bobChat(*w)->messageCount();
        const int noticesBefore = m_fx.tray.size();
        constexpr int burst = 1000;
        QStringList texts;
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        QTimer heartbeat;
        heartbeat.setInterval(5);
        connect(&heartbeat, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longest = qMax(longest, now - last);
            last = now;
        });
        // The GUI thread's own time: what the disk and the other processes
        // add to the wall clock is the same whatever the view.
        const auto threadCpuMs = [] {
            timespec now;
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
        };
        const qint64 cpuBefore = threadCpuMs();
        clock.start();
        heartbeat.start();
        for (int i = 0; i < burst; ++i) {
            ChatMessage m;
            m.id = QStringLiteral("burst-%1").arg(i);
            m.exten = QStringLiteral("202");
            m.chatId = kBob;
            m.text = QStringLiteral("Raffica %1: una riga di testo come tante in una chat di lavoro").arg(i);
            m.direction = ChatMessageDirection::Received;
            m.type = ChatMessageType::Normal;
            texts << m.text;
            QMetaObject::invokeMethod(
                w.get(),
                [&w, m] {
                    w->onChatMessage(m);
                },
                Qt::QueuedConnection);
        }
        // Each message is stored in the turn it is shown in: once all are shown, all are stored.
        QTRY_VERIFY_WITH_TIMEOUT(bobChat(*w)->messageCount() >= shownBefore + burst, 60000);
        const qint64 done = clock.elapsed();
        timespec cpu1;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
        const qint64 cpu = threadCpuMs() - cpuBefore;
        if (!inView) {
            // A notice a second at most, the last of the newest message.
            const QString newest = QStringLiteral("Raffica %1:").arg(burst - 1);
            QTRY_VERIFY_WITH_TIMEOUT(m_fx.tray.size() > noticesBefore && m_fx.tray.last().contains(newest), 5000);
            const int notices = m_fx.tray.size() - noticesBefore;
            QVERIFY2(notices <= clock.elapsed() / ZPGui::chatNoticeGapMs + 2, qPrintable(QString::number(notices)));
            w->openChatSession(QStringLiteral("202"), true);
        }
        // The newest bubbles are built after the burst, a few a turn.
        QTRY_VERIFY_WITH_TIMEOUT(!bobChat(*w)->hasPendingBubbles(), 20000);
        const qint64 built = clock.elapsed();
        heartbeat.stop();
        qInfo(
            "burst of %d: longest GUI pause %lld ms, all shown and stored after %lld ms (GUI thread %lld ms), newest "
            "bubbles after %lld ms",
            burst,
            longest,
            done,
            cpu,
            built);
        QCOMPARE(storedTexts(*w).filter(QStringLiteral("Raffica ")), texts);
        QCOMPARE(sessionTexts(bobChat(*w)).filter(QStringLiteral("Raffica ")), texts);
        // The view ends on the newest messages, in the order they came.
        QStringList bubbleIds;
        for (const wdgChatMsg *bubble : bobChat(*w)->bubbles())
            bubbleIds << bubble->getId();
        QStringList newest;
        for (int i = burst - wdgChat::shownBubbles; i < burst; ++i)
            newest << QStringLiteral("burst-%1").arg(i);
        QCOMPARE(bubbleIds, newest);
        QTest::qWait(300);
        shoot(*w,
              QStringLiteral("82-03-window-chat-after-burst-")
                  + (inView                  ? QLatin1String("in")
                         : view == TabHidden ? QLatin1String("out")
                                             : QLatin1String("unfocused")));
        // Slices and a store written back by a worker keep every pause short;
        // a loaded machine adds its own.
        QVERIFY2(longest <= 200, qPrintable(QString::number(longest)));
        // Taking a message in costs the same whether it is looked at or not.
        if (view == Focused) {
            m_focusedBurstMs = cpu;
        } else if (m_focusedBurstMs > 0) {
            QVERIFY2(cpu <= m_focusedBurstMs * 3 / 2 + 50,
                     qPrintable(QStringLiteral("%1 ms against %2 ms focused").arg(cpu).arg(m_focusedBurstMs)));
            // A view on show paints its bubbles, but does not rebuild itself a message at a time.
            if (view == TabHidden)
                QVERIFY2(
                    m_focusedBurstMs <= cpu * 3 + 200,
                    qPrintable(QStringLiteral("%1 ms focused against %2 ms hidden").arg(m_focusedBurstMs).arg(cpu)));
        }
    }

    // With the chat server down a typed message is not thrown away: the send
    // is refused, the text stays in the input, which says why; once the chat
    // is back (the panel rebuilt) the text is still there and goes out.
    void sendRefusedWhileChatDown()
    {
        auto w = chatWindow();
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        w->openChatSession(QStringLiteral("202"), true);
        m_server.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!w->wdgPicture->isChatConnected(), 20000);

        auto *input = bobChat(*w)->findChild<QLineEdit *>(QStringLiteral("txtChat"));
        QVERIFY(input);
        const QString why = ChatPanelTexts::translated(ChatPanelTexts::sendRefusedOffline);
        QCOMPARE(input->placeholderText(), why);
        input->setFocus();
        const QString text = QStringLiteral("Richiamami appena puoi");
        const bool x11 = xdotoolTyping();
        if (x11) {
            QVERIFY(
                TestTools::run(QStringLiteral("xdotool"),
                               {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(w->winId())})
                    .ok());
            QTRY_VERIFY_WITH_TIMEOUT(input->hasFocus(), 5000);
            QVERIFY(TestTools::run(QStringLiteral("xdotool"),
                                   {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text})
                        .ok());
            QTRY_COMPARE_WITH_TIMEOUT(input->text(), text, 10000);
            QVERIFY(TestTools::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}).ok());
        } else {
            QTest::keyClicks(input, text);
            QTest::keyClick(input, Qt::Key_Return);
        }
        QTest::qWait(300);
        QCOMPARE(input->text(), text);
        QVERIFY(!bobChat(*w)->findChild<QPushButton *>(QStringLiteral("btSendMsg"))->isEnabled());
        QCOMPARE(bobChat(*w)->findChild<QLabel *>(QStringLiteral("lblEvent"))->text(),
                 ChatPanelTexts::translated(ChatPanelTexts::chatOffline));
        QCOMPARE(input->toolTip(), why);
        QVERIFY(!sessionTexts(bobChat(*w)).join(QLatin1Char('\n')).contains(text));
        QVERIFY(!storedTexts(*w).contains(text));
        shoot(*w, QStringLiteral("82-01-window-chat-server-down"));

        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        ChatPeer bob;
        QVERIFY2(bob.start(kBob, m_server.port(), m_server.caPath()), qPrintable(bob.output()));
        QTRY_VERIFY_WITH_TIMEOUT(w->wdgPicture->isChatConnected(), 40000);
        w->openChatSession(QStringLiteral("202"), true);
        input = bobChat(*w)->findChild<QLineEdit *>(QStringLiteral("txtChat"));
        QCOMPARE(input->text(), text);
        QVERIFY(bobChat(*w)->findChild<QLabel *>(QStringLiteral("lblEvent"))->text().isEmpty());
        QTest::qWait(300);
        shoot(*w, QStringLiteral("82-02-window-chat-back"));
        input->setFocus();
        QTest::keyClick(input, Qt::Key_Return);
        QVERIFY2(bob.waitLine(QStringLiteral("BODY %1 %2").arg(kAlice, text)), qPrintable(bob.output()));
        QTRY_VERIFY_WITH_TIMEOUT(storedTexts(*w).contains(text), 20000);
    }

    // A reconnection, of the chat alone or of the CTI connection the chat
    // follows, leaves the conversations as they are: the one being read stays
    // open and readable through the outage, sending refused, the state in its
    // header and no contact shown present; the unread markers stay; what came
    // meanwhile comes from the archive, once.
    void reconnectionKeepsConversationAndUnread_data()
    {
        QTest::addColumn<bool>("cti"); // else the chat server goes away
        QTest::addColumn<QString>("shotDown");
        QTest::addColumn<QString>("shotBack");
        QTest::newRow("chat server") << false << QString() << "82-05-window-chat-after-reconnection";
        QTest::newRow("CTI server") << true << "82-07-window-chat-cti-down"
                                    << "82-08-window-chat-after-cti-reconnection";
    }

    void reconnectionKeepsConversationAndUnread()
    {
        QFETCH(bool, cti);
        QFETCH(QString, shotDown);
        QFETCH(QString, shotBack);
        auto w = chatWindow();
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTRY_VERIFY_WITH_TIMEOUT(!w->chatPanel->isLoadingHistory() && !w->m_chatHolding, 20000);
        ChatPeer bob;
        QVERIFY2(bob.start(kBob, m_server.port(), m_server.caPath()), qPrintable(bob.output()));
        w->openChatSession(QStringLiteral("202"), true);
        // Read elsewhere: the message stays unread.
        w->tabContactsWidget->setCurrentIndex(0);
        const QString unread = QStringLiteral("Da leggere dopo");
        bob.command(QStringLiteral("send %1 %2").arg(kAlice, unread));
        QTRY_VERIFY_WITH_TIMEOUT(storedTexts(*w).contains(unread), 20000);
        const int unreadBefore = w->chatPanel->totalUnreadCount();
        QVERIFY(unreadBefore > 0);
        auto *stack = w->chatPanel->findChild<QStackedWidget *>(QStringLiteral("stkChats"));
        QVERIFY(stack);
        QCOMPARE(stack->currentWidget(), bobChat(*w));
        auto unreadOf202 = [&] {
            return w->chatPanel->sessionItem(QStringLiteral("202"))->data(chatContactItemDelegate::unreadRole).toInt();
        };
        QCOMPARE(unreadOf202(), unreadBefore);
        auto shownPresence = [&] {
            return bobChat(*w)->findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
        };
        const QString offline = ZPGUI::translatePresenceStatus(LINKORA::PRESENCE_OFFLINE);
        QTRY_VERIFY_WITH_TIMEOUT(shownPresence() != offline, 10000);

        if (cti) {
            m_fx.server->dropConnection();
            QTRY_VERIFY_WITH_TIMEOUT(!w->m_loggedIn && !w->wdgPicture->isChatConnected(), 20000);
        } else {
            m_server.stop();
            QTRY_VERIFY_WITH_TIMEOUT(!w->wdgPicture->isChatConnected(), 20000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!w->chatPanel->isLoadingHistory() && !w->m_chatHolding, 20000);
        QCOMPARE(stack->currentWidget(), bobChat(*w));
        QVERIFY(bobChat(*w)->isEnabled());
        QVERIFY(!bobChat(*w)->findChild<QPushButton *>(QStringLiteral("btSendMsg"))->isEnabled());
        QCOMPARE(bobChat(*w)->findChild<QLabel *>(QStringLiteral("lblEvent"))->text(),
                 ChatPanelTexts::translated(ChatPanelTexts::chatOffline));
        QCOMPARE(unreadOf202(), unreadBefore);
        QTRY_COMPARE_WITH_TIMEOUT(shownPresence(), offline, 5000);
        if (!shotDown.isEmpty()) {
            w->tabContactsWidget->setCurrentWidget(w->chatTabWidget);
            QTest::qWait(300);
            shoot(*w, shotDown);
            w->tabContactsWidget->setCurrentIndex(0);
        }

        if (cti)
            QVERIFY(sendChatConfiguration());
        else
            QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(w->m_loggedIn && w->wdgPicture->isChatConnected(), 40000);
        QTRY_VERIFY_WITH_TIMEOUT(!w->chatPanel->isLoadingHistory() && !w->m_chatHolding, 20000);
        QCOMPARE(stack->currentWidget(), bobChat(*w));
        QCOMPARE(w->chatPanel->totalUnreadCount(), unreadBefore);
        QCOMPARE(unreadOf202(), unreadBefore);
        QCOMPARE(sessionTexts(bobChat(*w)).filter(unread).size(), 1);
        QVERIFY(bobChat(*w)->findChild<QPushButton *>(QStringLiteral("btSendMsg"))->isEnabled());
        // The peer's own connection went with the chat server it was on.
        if (cti)
            QTRY_VERIFY_WITH_TIMEOUT(shownPresence() != offline, 10000);
        w->openChatSession(QStringLiteral("202"), false);
        w->tabContactsWidget->setCurrentWidget(w->chatTabWidget);
        QTest::qWait(300);
        shoot(*w, shotBack);
    }

    // A refused chat login shows the stored history, read only, the state in
    // the conversation's header; once the server takes the password again the
    // next CTI login brings the chat back.
    void refusedLoginRetriedAtNextCtiLogin()
    {
        const QString stored = QStringLiteral("Detto prima del rifiuto");
        storeInEarlierWindow(stored);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(setAlicePassword(QStringLiteral("changed-at-the-server")), qPrintable(m_server.errorString()));
        auto w = m_fx.loggedIn();
        QVERIFY(w);
        QVERIFY(sendChatConfiguration());
        const QString refused = ZPGui::tr(ZPGuiChatTexts::chatCredentialsRefused);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.tray.join(QLatin1Char('\n')).contains(refused), 20000);
        QVERIFY(!w->wdgPicture->isChatConnected());
        // The stored conversation is there to read, and says the chat is down.
        QTRY_VERIFY_WITH_TIMEOUT(bobChat(*w) && sessionTexts(bobChat(*w)).filter(stored).size() == 1, 20000);
        QCOMPARE(bobChat(*w)->findChild<QLabel *>(QStringLiteral("lblEvent"))->text(),
                 ChatPanelTexts::translated(ChatPanelTexts::chatOffline));
        QVERIFY(!bobChat(*w)->findChild<QPushButton *>(QStringLiteral("btSendMsg"))->isEnabled());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->openChatSession(QStringLiteral("202"), true);
        QTest::qWait(300);
        shoot(*w, QStringLiteral("82-04-window-chat-refused-history"));

        QVERIFY2(setAlicePassword(kPassword), qPrintable(m_server.errorString()));
        m_fx.server->dropConnection();
        QVERIFY(sendChatConfiguration());
        QTRY_VERIFY_WITH_TIMEOUT(w->wdgPicture->isChatConnected(), 30000);
    }

    // A window that starts while the chat cannot come up shows the stored
    // conversation to read, sending refused and the state in its header.
    void storedHistoryWhileChatDownAtStart_data()
    {
        QTest::addColumn<bool>("ctiDown"); // else the chat server is down
        QTest::newRow("chat server down") << false;
        QTest::newRow("CTI server down") << true;
    }

    void storedHistoryWhileChatDownAtStart()
    {
        QFETCH(bool, ctiDown);
        const QString stored = QStringLiteral("Detto prima della partenza");
        storeInEarlierWindow(stored);
        if (QTest::currentTestFailed())
            return;
        std::unique_ptr<ZPGui> w;
        if (ctiDown) {
            // The same server, so the same store, gone.
            ZctiConfig c;
            c.ctiAddress = m_fx.server->address();
            m_fx.server->stop();
            c.user = QStringLiteral("201@tenant.example");
            c.password = m_fx.password;
            c.requestedMode = 0;
            w = std::make_unique<ZPGui>(c);
            w->setTrayMessages(std::make_unique<TrayLog>(&m_fx.tray));
            w->start();
        } else {
            m_server.stop();
            w = m_fx.loggedIn();
            QVERIFY(w);
            QVERIFY(sendChatConfiguration());
        }
        QTRY_VERIFY_WITH_TIMEOUT(bobChat(*w) && sessionTexts(bobChat(*w)).filter(stored).size() == 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(bobChat(*w)->findChild<QLabel *>(QStringLiteral("lblEvent"))->text(),
                                  ChatPanelTexts::translated(ChatPanelTexts::chatOffline),
                                  20000);
        QVERIFY(!bobChat(*w)->findChild<QPushButton *>(QStringLiteral("btSendMsg"))->isEnabled());
        QVERIFY(bobChat(*w)->isEnabled());
        if (!ctiDown)
            QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    }

    // A burst out of view plays the chat sound once; what is still waiting
    // in the window's inbox when the user quits is stored.
    void burstSoundsOnceAndQuitStoresTheRest()
    {
        auto w = chatWindow();
        QVERIFY(w);
        QTRY_VERIFY_WITH_TIMEOUT(!w->chatPanel->isLoadingHistory() && !w->m_chatHolding, 20000);
        w->tabContactsWidget->setCurrentIndex(0);
        auto soundsPlayed = [] {
            return logCount(ZPGuiChatTexts::logChatSound);
        };
        const int soundsBefore = soundsPlayed();
        QVERIFY(soundsBefore >= 0);
        constexpr int burst = 300;
        QStringList texts;
        for (int i = 0; i < burst; ++i) {
            ChatMessage m;
            m.id = QStringLiteral("quit-%1").arg(i);
            m.exten = QStringLiteral("202");
            m.chatId = kBob;
            m.text = QStringLiteral("Prima di uscire %1").arg(i);
            m.direction = ChatMessageDirection::Received;
            m.type = ChatMessageType::Normal;
            texts << m.text;
            w->onChatMessage(m);
            // Half shown before the quit, half still waiting.
            if (i == burst / 2)
                QTRY_VERIFY_WITH_TIMEOUT(bobChat(*w) && bobChat(*w)->messageCount() > burst / 4, 20000);
        }
        QCOMPARE(soundsPlayed() - soundsBefore, 1);
        const QString store = ZSETTINGS::getSettingsDirPath() + QLatin1String(ZPGuiTexts::chatDbFile);
        const QString user = w->m_settingsDialog->getZUsername();
        const QString pbx = w->m_settingsDialog->getZAddress();
        QVERIFY(w->quitApplication(false, false));
        w.reset();
        ZPChatSqlite reopened(store, user, pbx);
        QVERIFY(reopened.readDBChat());
        QStringList stored;
        for (const ChatMessage &m : reopened.getChatMessageList()) {
            if (m.text.startsWith(QLatin1String("Prima di uscire ")))
                stored << m.text;
        }
        QCOMPARE(stored, texts);
    }

    // A failed TLS handshake with the chat server, as the engine reports it,
    // says so in every conversation's header, one opened later too, in the
    // user's language, without a modal box; the engine's retries keep the text
    // and log it once per outage. Other reasons keep the plain offline state.
    void tlsFailureToldInChatHeader_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("header"); // empty: the plain offline state
        const QString italian = QStringLiteral("Chat non connessa: errore di connessione sicura");
        QTest::newRow("alert, Italian") << 0 << "ConnectionError 13 (TLS: tlsv1 alert handshake failure)" << italian;
        QTest::newRow("no why") << 0 << "ConnectionError 13" << italian;
        QTest::newRow("garbage, English") << 1 << "ConnectionError 13 (TLS: wrong version number)"
                                          << "Chat not connected: secure connection failed";
        QTest::newRow("no shared cipher, Spanish")
            << 2 << "ConnectionError 13 (TLS: sslv3 alert handshake failure)"
            << QStringLiteral("Chat no conectado: fall\u00f3 la conexi\u00f3n segura");
        QTest::newRow("TLS not offered") << 0 << "ConnectionError 14" << QString();
        QTest::newRow("refused socket") << 0 << "ConnectionError 9" << QString();
        QTest::newRow("stream closed") << 0 << "ServerRefused" << QString();
        QTest::newRow("stream closed, English") << 1 << "ServerRefused" << QString();
    }

    void tlsFailureToldInChatHeader()
    {
        QFETCH(int, language);
        QFETCH(QString, reason);
        QFETCH(QString, header);
        WindowFixture::setIni(QStringLiteral("CTI/Language"), language);
        // The handshake fails at the login: the chat was never up.
        auto w = m_fx.loggedIn();
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->openChatSession(QStringLiteral("202"), true);
        const QString offline = ChatPanelTexts::translated(ChatPanelTexts::chatOffline);
        if (header.isEmpty())
            header = offline;
        QVERIFY(header != QLatin1String(ChatPanelTexts::chatOffline) || language == 0);
        auto headerOf = [&](const QString &exten) {
            wdgChat *chat = w->chatPanel->chatWindow(exten);
            return chat ? chat->findChild<QLabel *>(QStringLiteral("lblEvent"))->text() : QString();
        };
        auto toldInLog = [] {
            return logCount(ZPGuiChatTexts::logChatTlsFailed);
        };
        const int toldBefore = toldInLog();
        QVERIFY(toldBefore >= 0);
        const bool tls = header != offline;

        // The first attempt and two retries of the back-off.
        for (int attempt = 0; attempt < 3; ++attempt) {
            w->onChatDisconnected(reason);
            QCOMPARE(headerOf(QStringLiteral("202")), header);
            QVERIFY(!QApplication::activeModalWidget());
        }
        QCOMPARE(toldInLog() - toldBefore, tls ? 1 : 0);
        QVERIFY(m_fx.tray.isEmpty());
        // A conversation opened during the outage says it as well.
        w->openChatSession(QStringLiteral("203"), true);
        QCOMPARE(headerOf(QStringLiteral("203")), header);
        QCOMPARE(
            w->chatPanel->chatWindow(QStringLiteral("203"))->findChild<QLabel *>(QStringLiteral("lblEvent"))->toolTip(),
            tls ? header : QString());
        QTest::qWait(300);
        if (qstrcmp(QTest::currentDataTag(), "alert, Italian") == 0)
            shoot(*w, QStringLiteral("82-06-window-chat-tls-failed"));

        // Back up: the header is clear; the next outage is told again, and a
        // later attempt that fails otherwise shows the plain state.
        w->onChatConnected();
        QVERIFY(headerOf(QStringLiteral("202")).isEmpty());
        w->onChatDisconnected(reason);
        QCOMPARE(headerOf(QStringLiteral("202")), header);
        QCOMPARE(toldInLog() - toldBefore, tls ? 2 : 0);
        w->onChatDisconnected(QStringLiteral("ConnectionError 9"));
        QCOMPARE(headerOf(QStringLiteral("202")), offline);
        QCOMPARE(headerOf(QStringLiteral("203")), offline);
    }

    // A lost chat connection turns every presence off and the own picture offline;
    // refused credentials, which are not tried again, are told.
    void disconnectionClearsPresences()
    {
        auto w = chatWindow();
        QVERIFY(w);
        w->extenDetailsMap[QStringLiteral("202")].presence = LINKORA::PRESENCE_ONLINE;
        w->extenDetailsMap[QStringLiteral("202")].presenceText = QStringLiteral("In ufficio");
        w->onChatDisconnected(QStringLiteral("ServerRefused"));
        QCOMPARE(w->wdgPicture->isChatConnected(), false);
        QCOMPARE(int(w->wdgPicture->chatPresence()), int(LINKORA::PRESENCE_OFFLINE));
        for (const ZctiExtenDetails &d : qAsConst(w->extenDetailsMap)) {
            QCOMPARE(d.presence, int(LINKORA::PRESENCE_NONE));
            QVERIFY(d.presenceText.isEmpty());
        }
        const QString refused = ZPGui::tr(ZPGuiChatTexts::chatCredentialsRefused);
        QVERIFY(!m_fx.tray.join(QLatin1Char('\n')).contains(refused));
        w->onChatDisconnected(QStringLiteral("AuthenticationError 2"));
        QCOMPARE(m_fx.tray.filter(refused).size(), 1);
    }
};

QTEST_MAIN(TestZPGuiChat)
#include "tst_zpguichat.moc"
