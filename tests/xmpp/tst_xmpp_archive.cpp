// The server's message archive through the chat engine, against prosody:
// history after a reconnection, the start of the window, and forged
// archive results from another account.
#include "ProsodyServer.h"
#include "TestTools.h"
#include "XmppTestEngine.h"

#include <QtCore/QProcess>

#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslConfiguration>
#include <QtTest/QtTest>
#include <algorithm>

namespace
{
const QString kPassword = QStringLiteral("s3cret-pw");
const QString kAlice = QStringLiteral("alice@localhost");
const QString kBob = QStringLiteral("bob@localhost");

// Turns one recorded history signal into the texts of its messages, in list order, so a whole
// answer can be compared at once. The signal's first argument has to hold the message list.
QStringList textsOf(const QList<QVariant> &args)
{
    QStringList out;
    for (const ChatMessage &m : args.at(0).value<ChatMessageList>())
        out << m.text;
    return out;
}
} // namespace

// Both cases share one prosody, and what is archived in one case is still there in the next.
// historyAfterReconnect expects exactly three messages for alice, so nothing else may be sent to
// her before it. Qt Test runs the slots in the order they are declared.
class TstXmppArchive : public QObject
{
    Q_OBJECT

    ProsodyServer m_server;
    QTemporaryDir m_logDir;

    // Gives back an engine that is logged in and has reported the archive, or null when either
    // report fails to come. The caller owns it, and destroying it ends the session. The resource
    // is fixed to "desk", which the forging script's target address relies on.
    std::unique_ptr<XmppTestEngine> online(const QString &jid, const QString &logDir = QString())
    {
        auto e = std::make_unique<XmppTestEngine>(logDir.isEmpty() ? m_logDir.path() : logDir);
        e->client->connectToServer(jid,
                                   kPassword,
                                   QStringLiteral("127.0.0.1"),
                                   m_server.port(),
                                   QStringLiteral("desk"));
        // wait() counts only signals that arrive after it starts. The isEmpty() check keeps a
        // connection reported just before that from being taken for a timeout.
        if (!e->connected.wait(20000) && e->connected.isEmpty())
            return nullptr;
        // The archive is announced by the server's features.
        if (!e->historyEnabled.wait(10000) && e->historyEnabled.isEmpty())
            return nullptr;
        return e;
    }
    QByteArray serverLog() const
    {
        return TestTools::readFile(m_server.directory() + QStringLiteral("/prosody.log")).right(3000);
    }
    // One completed history request; its messages' texts.
    static bool history(XmppTestEngine &e, const QDateTime &from, ChatMessageList &out)
    {
        // The answer is read with first(), so an earlier one left in the spy would be returned in
        // its place.
        e.history.clear();
        e.client->getHistory(from);
        if (!e.history.wait(15000) && e.history.isEmpty())
            return false;
        out = e.history.first().at(0).value<ChatMessageList>();
        return true;
    }

private slots:
    void initTestCase()
    {
        if (!ProsodyServer::available())
            QSKIP("prosody is not installed");
        qRegisterMetaType<ChatMessageList>("ChatMessageList");
        QVERIFY2(m_server.setUp({QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("mallory")}, kPassword),
                 qPrintable(m_server.errorString()));
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        // The default configuration holds for the whole process, so this has to come before the
        // first engine connects. The server's CA is added to the existing ones and does not
        // replace them.
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setCaCertificates(conf.caCertificates() + QSslCertificate::fromPath(m_server.caPath()));
        QSslConfiguration::setDefaultConfiguration(conf);
    }

    void historyAfterReconnect()
    {
        auto bob = online(kBob);
        QVERIFY(bob);
        ChatMessageList all;
        {
            auto alice = online(kAlice);
            QVERIFY(alice);
            // Each text is awaited before the next is sent, which fixes the order the archive must
            // give back. The two can still share a second.
            for (const char *text : {"uno", "due"}) {
                bob->client->sendMessage(kAlice, QString::fromLatin1(text));
                QVERIFY(waitForMatch(alice->messages,
                                     [&](auto &a) {
                                         return a.at(0).template value<ChatMessage>().text == QLatin1String(text);
                                     })
                        >= 0);
            }
            // Archive stamps have whole seconds: the next message comes in a later one.
            QTest::qWait(1500);
            bob->client->sendMessage(kAlice, QStringLiteral("tre"));
            QVERIFY(waitForMatch(alice->messages,
                                 [&](auto &a) {
                                     return a.at(0).template value<ChatMessage>().text == QLatin1String("tre");
                                 })
                    >= 0);
            QVERIFY2(history(*alice, QDateTime(), all), serverLog().constData());
        }
        // In the order they came (the archive's ids are random), those of one second too.
        QStringList texts;
        for (const ChatMessage &m : all)
            texts << m.text;
        QCOMPARE(texts, (QStringList{QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("tre")}));
        for (const ChatMessage &m : all) {
            QCOMPARE(m.type, int(ChatMessageType::History));
            QCOMPARE(m.chatId, kBob);
            QCOMPARE(m.direction, int(ChatMessageDirection::Received));
            QVERIFY(m.exten.isEmpty());
            QCOMPARE(m.deliveredTime.timeSpec(), Qt::UTC);
            QVERIFY(qAbs(m.deliveredTime.secsTo(QDateTime::currentDateTimeUtc())) < 120);
        }

        // A new connection asks from the newest message's own second: that
        // message comes again, those of the seconds before do not.
        auto alice = online(kAlice);
        QVERIFY(alice);
        ChatMessageList newer;
        // If "uno" and "due" are stamped 10:00:05 and "tre" 10:00:07, asking from 10:00:07 gives
        // "tre" alone.
        QVERIFY(history(*alice, all.at(2).deliveredTime, newer));
        QCOMPARE(newer.size(), 1);
        QCOMPARE(newer.first().text, QStringLiteral("tre"));

        // Two requests in a row: one answer; the next request reports it again with the rest.
        alice->history.clear();
        alice->client->getHistory(all.at(2).deliveredTime);
        alice->client->getHistory(QDateTime());
        QVERIFY(alice->history.wait(15000));
        // A second answer would come after the first, so the count means something only after this
        // pause.
        QTest::qWait(1000);
        QCOMPARE(alice->history.count(), 1);
        QCOMPARE(textsOf(alice->history.first()), QStringList{QStringLiteral("tre")});
        ChatMessageList again;
        QVERIFY(history(*alice, QDateTime(), again));
        QCOMPARE(again.size(), 3);
    }

    // Results forged by another account never join the history.
    void forgedResultsDropped()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
            QSKIP("python3 is not installed");
        // A log directory of its own ensures that the "Dropped" line looked for at the end was
        // written by this case's engine.
        QTemporaryDir logDir;
        auto alice = online(kAlice, logDir.path());
        QVERIFY(alice);
        QProcess forger;
        forger.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        forger.start(QStringLiteral("/usr/bin/python3"),
                     {QFINDTESTDATA("forge_archive.py"),
                      QStringLiteral("mallory@localhost/x"),
                      kPassword,
                      QString::number(m_server.port()),
                      m_server.caPath(),
                      kAlice + QStringLiteral("/desk"),
                      kBob,
                      QStringLiteral("4")});
        QVERIFY(forger.waitForStarted(10000));
        // The script's first output is awaited so that the requests do not begin before it is
        // under way.
        QVERIFY(forger.waitForReadyRead(30000));
        // Requests while the forged results keep coming.
        for (int n = 0; n < 6; ++n) {
            ChatMessageList list;
            // Each of the six requests must also complete: forged results may neither get into the
            // answer nor keep it from coming.
            QVERIFY(history(*alice, QDateTime(), list));
            for (const ChatMessage &m : list)
                QVERIFY2(m.text != QLatin1String("forged archive"), qPrintable(m.chatId));
            QTest::qWait(200);
        }
        // Once the script has ended it sends nothing more, so the messages and the log are checked
        // after that.
        QVERIFY(forger.waitForFinished(30000));
        for (int i = 0; i < alice->messages.count(); ++i)
            QVERIFY(chatAt(alice->messages, i).text != QLatin1String("forged archive"));
        // The log is read again until the line appears or the macro's time runs out, as it may be
        // written a little later.
        QTRY_VERIFY(TestTools::readFile(logDir.filePath(QStringLiteral("xmppEngine.log")))
                        .contains("Dropped an archive result that does not answer our request from"));
    }
};

QTEST_GUILESS_MAIN(TstXmppArchive)
#include "tst_xmpp_archive.moc"
