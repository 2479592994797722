// The CTI library's chat bridge and its chat and file-transfer operations:
// chat enabled by the fake CTI server's chat configuration, prosody as the
// chat server, a second chat engine as the contact.
#include "LinkoraFixture.h"
#include "ProsodyServer.h"
#include "SignalLog.h"
#include "TestTools.h"
#include "XmppTestEngine.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslConfiguration>
#include <QtTest/QtTest>

#include <functional>

namespace
{
// Shared by the prosody accounts, the library's CTI login and bob's login. The library's chat
// login follows the password given to connectTo, which refusedLoginIsNotRetried relies on.
const QString kPassword = QStringLiteral("s3cret-pw");
const QString kAlice = QStringLiteral("alice@localhost"); // the user, extension 201
const QString kBob = QStringLiteral("bob@localhost"); // extension 202

// Both %1 places take the name, so ChatPort and 5222 give <ChatPort>5222</ChatPort>. The value is
// inserted as it is, so it must hold no markup characters.
QString el(const QString &name, const QString &value)
{
    return QStringLiteral("<%1>%2</%1>").arg(name, value);
}

// An empty chatId still writes the ChatID element, only without content; that is how extension 203
// becomes a contact without chat.
QString extenUser(const QString &first, const QString &exten, const QString &chatId)
{
    return QStringLiteral("<User>") + el(QStringLiteral("First"), first) + el(QStringLiteral("ChatID"), chatId)
        + QStringLiteral("<Contact><Type>exten</Type><Value>") + exten + QStringLiteral("</Value></Contact></User>");
}

// The first entry from `from` on with this signature for which pred holds, waiting for it; -1 when none came.
int waitFor(SignalLog &log,
            const QByteArray &signature,
            const std::function<bool(const QVariantList &)> &pred = {},
            int from = 0,
            int timeoutMs = 30000)
{
    // Stays -1 until the lambda finds a match, so the result of qWaitFor itself can be dropped.
    int found = -1;
    (void)QTest::qWaitFor(
        [&] {
            // Each poll starts over at `from`, so entries logged before the call count as well.
            // Pass a mark taken before the action when only newer entries may match.
            for (int i = from; i < log.size(); ++i) {
                if (log.at(i).signature == signature && (!pred || pred(log.at(i).args))) {
                    found = i;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

// Expects the arguments of sigExtenStatusChanged, whose first one is the BuddyStatus. The presence
// is compared as an int so that callers can pass the LINKORA constants directly.
bool presenceOf(const QVariantList &args, const QString &exten, int presence)
{
    const BuddyStatus status = args.at(0).value<BuddyStatus>();
    return status.exten == exten && int(status.presence) == presence;
}
} // namespace

// Runs one logged-in library against a fake CTI server and a real prosody, both shared by the
// tests. initTestCase brings chat up once; each test that needs a contact then creates its own
// engine for bob and checks the library through m_log, which records signals from all tests so
// far. For that reason tests take a mark first, or look for a text of their own. The last test
// stops and restarts prosody and drops the CTI connection, so a test added after it starts from a
// library that has reconnected.
class TstLinkoraChat : public QObject
{
    Q_OBJECT

    ProsodyServer m_server;
    // Handed to each of bob's engines; it has to outlive them, which it does as a member.
    QTemporaryDir m_logDir;
    FakeCtiServer m_cti;
    std::unique_ptr<LinkoraFixture> m_lib;
    // Listens to the Linkora object inside m_lib. Declared after m_lib, and reset before it in
    // cleanupTestCase, so the listener goes before the object it watches.
    std::unique_ptr<SignalLog> m_log;

    void sendExtenList()
    {
        sendExtenList(m_cti);
    }
    // Gives the library the user's chat address and prosody's port. It takes the server as a
    // parameter because refusedLoginIsNotRetried has a fake CTI server of its own.
    static void sendChatConfiguration(FakeCtiServer &cti, quint16 port)
    {
        cti.send(FakeCtiServer::envelope(QStringLiteral("<CtiConfiguration>") + el(QStringLiteral("ChatID"), kAlice)
                                         + el(QStringLiteral("ChatPort"), QString::number(port))
                                         + QStringLiteral("</CtiConfiguration>")));
    }
    // Three extensions cover the cases the tests need: 201 is the user, 202 is bob, and 203 has an
    // empty chat id. This list is also what maps chat addresses to extensions.
    static void sendExtenList(FakeCtiServer &cti)
    {
        cti.send(FakeCtiServer::envelope(
            QStringLiteral("<ExtenList>") + extenUser(QStringLiteral("Mario"), QStringLiteral("201"), kAlice)
            + extenUser(QStringLiteral("Bob"), QStringLiteral("202"), kBob)
            + extenUser(QStringLiteral("Carla"), QStringLiteral("203"), QString()) + QStringLiteral("</ExtenList>")));
    }
    // Bob's engine, connected and seen online by the library as extension 202; null when not.
    std::unique_ptr<XmppTestEngine> bobOnline()
    {
        // Marked before bob connects: the log may still hold his online status from an earlier
        // test, which would end the wait below too soon.
        const int from = m_log->mark();
        auto bob = std::make_unique<XmppTestEngine>(m_logDir.path());
        bob->client->connectToServer(kBob,
                                     kPassword,
                                     QStringLiteral("127.0.0.1"),
                                     m_server.port(),
                                     QStringLiteral("desk"));
        // wait() reports only a signal that arrives while it runs; isEmpty() covers one that came
        // before it started.
        if (!bob->connected.wait(20000) && bob->connected.isEmpty())
            return nullptr;
        const int seen = waitFor(
            *m_log,
            "sigExtenStatusChanged(BuddyStatus)",
            [](const QVariantList &a) {
                return presenceOf(a, QStringLiteral("202"), LINKORA::PRESENCE_ONLINE);
            },
            from);
        // The local is not moved implicitly out of a conditional expression, hence std::move. When
        // the status never came, bob is destroyed here and the caller's QVERIFY fails on the null
        // pointer.
        return seen >= 0 ? std::move(bob) : nullptr;
    }

private slots:
    // The order matters: prosody and the certificates have to be ready before the library exists,
    // and the library has to be logged in to the CTI server before it can be given a chat
    // configuration.
    void initTestCase()
    {
        // Skipping here, in initTestCase, skips the whole test class and not just one function.
        if (!ProsodyServer::available())
            QSKIP("prosody is not installed");
        registerSessionTypes();
        qRegisterMetaType<ChatMessage>("ChatMessage");
        qRegisterMetaType<ChatMessageList>("ChatMessageList");
        QVERIFY2(m_server.setUp({QStringLiteral("alice"), QStringLiteral("bob")}, kPassword),
                 qPrintable(m_server.errorString()));
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        QVERIFY2(FakeCtiServer::trustTestCa(), qPrintable(FakeCtiServer::certificateError()));
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        // Prosody's CA is added to the certificates already in the default configuration instead
        // of replacing them. The default applies only to sockets created afterwards, so this comes
        // before the library is built.
        conf.setCaCertificates(conf.caCertificates() + QSslCertificate::fromPath(m_server.caPath()));
        QSslConfiguration::setDefaultConfiguration(conf);
        QVERIFY2(m_cti.start(), qPrintable(m_cti.errorString()));

        m_lib = std::make_unique<LinkoraFixture>();
        // Created before init() so that no signal of the start-up is missed.
        m_log = std::make_unique<SignalLog>(m_lib->linkora.get());
        QVERIFY(m_lib->init());
        QVERIFY(m_lib->connectTo(m_cti, kPassword));
        QVERIFY(m_lib->waitLogged());
        // Chat comes with the CTI configuration; it connects once the extension list is known.
        QVERIFY(m_cti.waitForRequest(QStringLiteral("GetCtiConfiguration")));
        // Sent only after the library asked for it. The extension list follows, as the chat
        // connection waits for both.
        sendChatConfiguration(m_cti, m_server.port());
        sendExtenList();
        QVERIFY(waitFor(*m_log, "sigChatConnected()") >= 0);
        QVERIFY(m_lib->linkora->isChatConnected());
    }

    void cleanupTestCase()
    {
        // The log goes before the library it listens to, and the library before prosody, so that
        // stopping the server does not set off reconnection attempts.
        m_log.reset();
        m_lib.reset();
        m_server.stop();
    }

    // Contacts are named by extension; their chat presence is in the extension states.
    void contactsByExtension()
    {
        auto bob = bobOnline();
        QVERIFY(bob);
        // The user's own presence: announced available at connection.
        QVERIFY(waitFor(*m_log,
                        "sigExtenStatusChanged(BuddyStatus)",
                        [](const QVariantList &a) {
                            // No mark is given, so the search covers the whole log: the user's
                            // presence was announced when chat connected, perhaps long before this
                            // test.
                            const BuddyStatus s = a.at(0).value<BuddyStatus>();
                            return s.exten == QLatin1String("201") && s.presence != LINKORA::PRESENCE_OFFLINE;
                        })
                >= 0);

        const QString text = QString::fromUtf8("Ciao Mario, è pronto il preventivo?");
        bob->client->sendMessage(kAlice, text);
        // The text is used in no other test, so it is enough to pick out this message.
        const int got = waitFor(*m_log, "sigChatMessage(ChatMessage)", [&](const QVariantList &a) {
            return a.at(0).value<ChatMessage>().text == text;
        });
        QVERIFY(got >= 0);
        const ChatMessage m = m_log->at(got).args.at(0).value<ChatMessage>();
        // Bob wrote from his chat address alone; the library found 202 for it in the extension
        // list.
        QCOMPARE(m.exten, QStringLiteral("202"));
        QCOMPARE(m.chatId, kBob);
        QCOMPARE(m.direction, int(ChatMessageDirection::Received));

        // Composing notices by extension too.
        bob->client->sendStartComposing(kAlice);
        QVERIFY(waitFor(*m_log,
                        "sigChatContactComposing(QString,QString,bool)",
                        [](const QVariantList &a) {
                            return a.at(0).toString() == QLatin1String("202") && a.at(2).toBool();
                        })
                >= 0);
    }

    // The operations from a foreign thread only post; the work runs in the library and chat threads.
    void operationsFromAnotherThread()
    {
        auto bob = bobOnline();
        QVERIFY(bob);
        QStringList threads;
        QMutex mutex;
        // With a direct connection the lambda runs in the thread that emits the signal, so the
        // name it records is the emitter's. A queued one would run in the test's thread and show
        // nothing. The list is therefore written in one thread and read in another, which is what
        // the mutex is for.
        auto conn = connect(
            m_lib->linkora.get(),
            &Linkora::sigChatMessage,
            this,
            [&](const ChatMessage &) {
                QMutexLocker lock(&mutex);
                threads << QThread::currentThread()->objectName();
            },
            Qt::DirectConnection);
        const QString reply = QStringLiteral("Sì, te lo mando subito");
        // True means only that the request was handed over; whether it worked shows in what bob
        // receives.
        QVERIFY(m_lib->linkora->sendChatStartComposing(QStringLiteral("202")));
        QVERIFY(m_lib->linkora->sendChatStopComposing(QStringLiteral("202")));
        QVERIFY(m_lib->linkora->sendChatMessage(QStringLiteral("202"), reply));
        QVERIFY(waitForMatch(bob->messages,
                             [&](auto &a) {
                                 // The parameter is auto, so its type is a dependent one and the
                                 // call to value needs the template keyword.
                                 return a.at(0).template value<ChatMessage>().text == reply;
                             })
                >= 0);
        // Start and stop arrived in their order.
        const int start = waitForMatch(bob->composing, [](auto &a) {
            return a.at(2).toBool();
        });
        const int stop = waitForMatch(bob->composing, [](auto &a) {
            return !a.at(2).toBool();
        });
        // Both are positions in the same list of bob's, and bob's engine is new in this test, so
        // notices from earlier tests cannot be mistaken for these.
        QVERIFY(start >= 0 && stop > start);
        // The user's text comes back as the sent message, emitted in the library thread.
        QVERIFY(waitFor(*m_log,
                        "sigChatMessage(ChatMessage)",
                        [&](const QVariantList &a) {
                            const ChatMessage m = a.at(0).value<ChatMessage>();
                            return m.text == reply && m.exten == QLatin1String("202");
                        })
                >= 0);
        // The lambda holds references to threads and mutex, so the connection must end before they
        // do. Disconnecting does not wait for a call already running, so the list is still read
        // under the lock.
        disconnect(conn);
        {
            QMutexLocker lock(&mutex);
            // On an empty list the loop below would pass without having compared anything.
            QVERIFY(!threads.isEmpty());
            for (const QString &name : qAsConst(threads))
                QCOMPARE(name, QStringLiteral("LinkoraThread"));
        }

        // An extension without chat: handed over (true) from here, refused in the library thread.
        QVERIFY(m_lib->linkora->sendChatMessage(QStringLiteral("203"), QStringLiteral("x")));
        // The caller has already been told true, so the library's log is the one place where this
        // test can see the refusal.
        QTRY_VERIFY(
            m_lib->mainLog().contains(QRegularExpression(QStringLiteral("Failed to get chatID for exten\\s*203"))));
        // Both start as the opposite of what is expected, so the checks fail if the lambda never
        // runs.
        bool inThread = true;
        bool displayed = false;
        // Called in the library's own thread, the operation does its work at once and returns the
        // real outcome: false for a message to an extension without chat. The results are read
        // right after, so inThread must return only when the lambda has finished.
        m_lib->inThread([&] {
            inThread = m_lib->linkora->sendChatMessage(QStringLiteral("203"), QStringLiteral("x"));
            // Unlike the message, the displayed notice reports true even for an extension without
            // chat.
            displayed = m_lib->linkora->sendChatMessageDisplayed(QStringLiteral("203"));
        });
        QVERIFY(!inThread);
        QVERIFY(displayed);
    }

    // The archive through the library: exten filled where the chat id has one.
    void historyThroughTheLibrary()
    {
        auto bob = bobOnline();
        QVERIFY(bob);
        const QString text = QStringLiteral("messaggio per l'archivio");
        // The message is seen to arrive before the history is requested; asking at once could get
        // an answer from before it was handled.
        bob->client->sendMessage(kAlice, text);
        QVERIFY(waitFor(*m_log,
                        "sigChatMessage(ChatMessage)",
                        [&](const QVariantList &a) {
                            return a.at(0).value<ChatMessage>().text == text;
                        })
                >= 0);
        // Taken before the request, so the wait below accepts only a history that came after it.
        const int from = m_log->mark();
        // A null date asks for everything, which the log line checked at the end calls the
        // beginning.
        QVERIFY(m_lib->linkora->getChatHistory(QDateTime()));
        const int got = waitFor(*m_log, "sigChatHistory(ChatMessageList)", {}, from);
        QVERIFY(got >= 0);
        bool found = false;
        for (const ChatMessage &m : m_log->at(got).args.at(0).value<ChatMessageList>()) {
            // Each entry must be marked as history, also messages left by earlier tests; the
            // extension is checked just for the one sent here.
            QCOMPARE(m.type, int(ChatMessageType::History));
            if (m.text == text) {
                found = true;
                QCOMPARE(m.exten, QStringLiteral("202"));
            }
        }
        // Needed because an empty history would pass the loop.
        QVERIFY(found);
        QVERIFY(m_lib->mainLog().contains(
            QRegularExpression(QStringLiteral("Requesting chat history from\\s*the beginning"))));
    }

    // Files and vCards by extension, both ways.
    void transfersByExtension()
    {
        auto bob = bobOnline();
        QVERIFY(bob);
        // bobOnline waited until the library saw bob; this waits until bob has seen the user, so
        // transfers can start in both directions.
        QVERIFY(waitForMatch(bob->presence,
                             [](auto &a) {
                                 return a.at(0).toString() == kAlice;
                             })
                >= 0);
        QTemporaryDir work;
        // 20004 bytes, with an ending unlike the rest, so a file cut short or put together wrongly
        // does not compare equal.
        const QByteArray content = QByteArray(20000, 'z') + "fine";
        const QString source = work.filePath(QStringLiteral("listino.pdf"));
        QVERIFY(TestTools::writeFile(source, content));

        // No chat address, so no transfer: the returned id is empty and the file is not offered.
        QCOMPARE(m_lib->linkora->sendChatFile(QStringLiteral("203"), source), QString());
        const QString sid = m_lib->linkora->sendChatFile(QStringLiteral("202"), source);
        QCOMPARE(sid.size(), 38);
        QTRY_VERIFY_WITH_TIMEOUT(!bob->ftRequest.isEmpty(), 30000);
        // The offer carries the id the library returned, the sender's address without a resource,
        // the bare file name without its directory, and the type that goes with the .pdf ending.
        QCOMPARE(bob->ftRequest.first().at(0).toString(), sid);
        QCOMPARE(bob->ftRequest.first().at(1).toString(), kAlice);
        QCOMPARE(bob->ftRequest.first().at(2).toString(), QStringLiteral("listino.pdf"));
        QCOMPARE(bob->ftRequest.first().at(3).toString(), QStringLiteral("application/pdf"));
        // A directory of its own, since the received file has the same name as the source in work.
        const QString bobDir = work.filePath(QStringLiteral("bob"));
        QVERIFY(QDir().mkpath(bobDir));
        bob->client->acceptFT(sid, bobDir);
        QVERIFY(waitFor(*m_log,
                        "sigChatFtSent(QString)",
                        [&](const QVariantList &a) {
                            return a.at(0).toString() == sid;
                        })
                >= 0);
        // The library's sent signal and bob's completion are separate events; the file is read
        // only after bob's side has finished.
        QTRY_VERIFY_WITH_TIMEOUT(!bob->ftComplete.isEmpty(), 30000);
        QCOMPARE(TestTools::readFile(bobDir + QStringLiteral("/listino.pdf")), content);

        // Bob's vCard arrives as an offer from extension 202.
        const QByteArray vcard = "BEGIN:VCARD\r\nFN:Bob\r\nEND:VCARD\r\n";
        // One mark serves the offer, the start and the completion, as all three come after the
        // vCard is sent.
        const int from = m_log->mark();
        const QString cardSid = bob->client->sendVCard(kAlice, vcard, QStringLiteral("bob"));
        QVERIFY(!cardSid.isEmpty());
        const int offer = waitFor(*m_log, "sigChatFtRequest(QString,QString,QString,QString)", {}, from);
        QVERIFY(offer >= 0);
        QCOMPARE(m_log->at(offer).args.at(0).toString(), cardSid);
        QCOMPARE(m_log->at(offer).args.at(1).toString(), QStringLiteral("202"));
        // Sent under the name bob; the offer has the .vcf ending added.
        QCOMPARE(m_log->at(offer).args.at(2).toString(), QStringLiteral("bob.vcf"));
        QVERIFY(m_lib->linkora->chatFtAccept(cardSid, work.path()));
        const int done = waitFor(*m_log, "sigChatVcardComplete(QString,QByteArray)", {}, from);
        QVERIFY(done >= 0);
        // A vCard is delivered as bytes in the signal, so the content is compared without reading
        // a file from the work directory.
        QCOMPARE(m_log->at(done).args.at(1).toByteArray(), vcard);
        QVERIFY(waitFor(*m_log, "sigChatFtStart(QString)", {}, from) >= 0);

        // An id that was never offered: handed on, then an error for it.
        QVERIFY(m_lib->linkora->chatFtAccept(QStringLiteral("{none}"), work.path()));
        QVERIFY(waitFor(*m_log,
                        "sigChatFtError(QString)",
                        [](const QVariantList &a) {
                            return a.at(0).toString() == QLatin1String("{none}");
                        })
                >= 0);
    }

    // A password the chat server refuses: one login attempt, and none again
    // while the credentials stay the same, also after a new extension list.
    void refusedLoginIsNotRetried()
    {
        // A fake CTI server, library and log of its own keep the refused login away from the
        // shared session. Prosody stays the shared one.
        FakeCtiServer cti;
        QVERIFY2(cti.start(), qPrintable(cti.errorString()));
        LinkoraFixture lib(QStringLiteral("device-2"));
        SignalLog log(lib.linkora.get());
        QVERIFY(lib.init());
        // Prosody's log runs through the whole test class, so only the difference from this count
        // matters.
        const int refusedBefore = m_server.logCount("Login refused");
        // The fake CTI server lets this password in, as waitLogged shows; it is prosody that
        // refuses it.
        QVERIFY(lib.connectTo(cti, QStringLiteral("not-the-chat-password")));
        QVERIFY(lib.waitLogged());
        QVERIFY(cti.waitForRequest(QStringLiteral("GetCtiConfiguration")));
        sendChatConfiguration(cti, m_server.port());
        sendExtenList(cti);
        const int down = waitFor(log, "sigChatDisconnected(QString)");
        QVERIFY(down >= 0);
        // The reason is a name, then a space and details that may vary, so only the start is
        // compared.
        QVERIFY2(log.at(down).args.at(0).toString().startsWith(QLatin1String("AuthenticationError ")),
                 qPrintable(log.at(down).args.at(0).toString()));
        // Past the first two retry times of any other reason.
        QTest::qWait(7000);
        // A new list is what makes chat connect elsewhere in these tests; with credentials already
        // refused it must not.
        sendExtenList(cti);
        QTest::qWait(1000);
        // Searched from the entry after the first disconnection, as a search from `down` would
        // find that one again.
        QCOMPARE(log.indexOf("sigChatDisconnected(QString)", down + 1), -1);
        QCOMPARE(log.indexOf("sigChatConnected()"), -1);
        // Counted on the server as well, which would show an attempt that the library did not
        // signal.
        QCOMPARE(m_server.logCount("Login refused"), refusedBefore + 1);
    }

    // A chat server that goes away: presences offline, attempts after about
    // 3 s and 6 s more, then chat again once it is back.
    void reconnectsAfterServerRestart()
    {
        // Taken before the server stops, because the log already holds connections and
        // disconnections from earlier.
        int from = m_log->mark();
        m_server.stop();
        QElapsedTimer clock;
        clock.start();
        const int down = waitFor(*m_log, "sigChatDisconnected(QString)", {}, from);
        QVERIFY(down >= 0);
        // That reason stands for a close by the library itself, as at the end of this test; here
        // the server went away.
        QVERIFY(m_log->at(down).args.at(0).toString() != QLatin1String("UserRequest"));
        const int map = waitFor(*m_log, "sigExtenStatusMapChanged(BuddyStatusMap)", {}, down);
        QVERIFY(map >= 0);
        const BuddyStatusMap states = m_log->at(map).args.at(0).value<BuddyStatusMap>();
        QCOMPARE(states.value(QStringLiteral("202")).presence, LINKORA::PRESENCE_OFFLINE);
        // Extension 203 has no chat address, so it has no presence at all and does not turn
        // offline with the others.
        QCOMPARE(states.value(QStringLiteral("203")).presence, LINKORA::PRESENCE_NONE);

        // Each failed attempt is one more disconnection; one made at once after
        // the server's close counts as the same moment.
        QList<qint64> attempts{clock.elapsed()};
        // Position of the last disconnection counted; each search starts one past it so that none
        // is counted twice.
        int last = down;
        // Three moments give two intervals. The time limit ends the loop if the attempts stop, and
        // the 1 s wait inside makes sure the limit is looked at again.
        while (attempts.size() < 3 && clock.elapsed() < 20000) {
            const int next = waitFor(*m_log, "sigChatDisconnected(QString)", {}, last + 1, 1000);
            if (next < 0)
                continue;
            last = next;
            // Disconnections less than 1 s apart are merged by moving the last moment forward.
            // Seen at 50, 80, 3100 and 9150 ms, they leave 80, 3100 and 9150, so the intervals are
            // 3020 and 6050 ms.
            if (clock.elapsed() - attempts.last() < 1000)
                attempts.last() = clock.elapsed();
            else
                attempts << clock.elapsed();
        }
        QVERIFY2(attempts.size() >= 3, qPrintable(QStringLiteral("%1 attempts").arg(attempts.size())));
        const qint64 first = attempts.at(1) - attempts.at(0);
        const qint64 second = attempts.at(2) - attempts.at(1);
        qInfo("attempts after the server stopped at %lld ms and %lld ms more", first, second);
        // The delays are 3 s and 6 s, each spread by up to 20 %; the attempts are
        // seen here a little late, each by its own amount. A second delay not
        // doubled would be at most 3.6 s.
        QVERIFY2(first >= 2000 && first <= 4500, qPrintable(QString::number(first)));
        // Spread alone puts the second delay between 4800 and 7200 ms. The lower limit of 4000
        // leaves room for late sightings and is still above the 3600 an undoubled delay could
        // reach.
        QVERIFY2(second >= 4000 && second <= 8000, qPrintable(QString::number(second)));
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        // The next attempt comes about 12 s after the last one.
        QVERIFY(waitFor(*m_log, "sigChatConnected()", {}, down, 30000) >= 0);
        qInfo("connected again %lld ms after the last failed attempt", clock.elapsed() - attempts.last());
        QTRY_VERIFY_WITH_TIMEOUT(m_lib->linkora->isChatConnected(), 10000);

        // Losing the CTI server closes chat for good, until the next extension list.
        from = m_log->mark();
        m_cti.dropConnection(true);
        const int closed = waitFor(*m_log, "sigChatDisconnected(QString)", {}, from);
        QVERIFY(closed >= 0);
        // The library closes chat itself when the CTI connection is lost, so the reason is not a
        // network error and no retry follows.
        QCOMPARE(m_log->at(closed).args.at(0).toString(), QStringLiteral("UserRequest"));
        // Longer than 3.6 s, the longest possible first delay, so a retry that had been scheduled
        // would have shown by now.
        QTest::qWait(4000);
        QCOMPARE(m_log->indexOf("sigChatConnected()", closed), -1);
        QVERIFY(m_lib->connectTo(m_cti, kPassword));
        // The second login of this library; the first was in initTestCase.
        QVERIFY(m_lib->waitLogged(2));
        // The chat configuration is not sent again here: the list is what brings chat back.
        sendExtenList();
        QVERIFY(waitFor(*m_log, "sigChatConnected()", {}, closed) >= 0);
    }
};

QTEST_GUILESS_MAIN(TstLinkoraChat)
#include "tst_linkora_chat.moc"
