// The chat engine against a real prosody on loopback: verified TLS, presence,
// chat with receipts and chat states, carbons, forged carbons, keep-alive and
// a server that goes away.
#include "ProsodyServer.h"
#include "PythonPeer.h"
#include "TestTools.h"
#include "TsharkCapture.h"
#include "XmppTestEngine.h"

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QSslConfiguration>
#include <QtTest/QtTest>

#include <algorithm>

namespace
{
const QString kPassword = QStringLiteral("s3cret-pw");
const QString kAlice = QStringLiteral("alice@localhost");
const QString kBob = QStringLiteral("bob@localhost");
const QString kOlga = QStringLiteral("olga@localhost");
// Italian, accents, a euro sign, a non-BMP character and markup.
const QString kText = QString::fromUtf8("Ciao Bob, è già l'ora? 5 € <b>&amp;</b> \xF0\x9F\x98\x80");

// Matches a recorded presence by contact and state, and by status text if one is given. A null
// text accepts any status, while an empty one that is not null demands an empty status. That is
// why the offline check passes QStringLiteral("") and does not leave the argument out.
bool isPresence(const QList<QVariant> &args, const QString &chatId, int presence, const QString &text = QString())
{
    return args.at(0).toString() == chatId && args.at(1).value<LINKORA::ChatPresence>() == presence
        && (text.isNull() || args.at(2).toString() == text);
}
} // namespace

// The cases share one server, one process-wide TLS configuration and one log directory, and they
// run in the order they are declared. Counts taken from a log therefore have to allow for earlier
// cases, and a case that changes the server or the CA set must put it back. The case that stops
// the server stands last.
class TstXmppClient : public QObject
{
    Q_OBJECT

private:
    // Makes an engine that is not connected yet, for cases that expect a refusal or look at it
    // before the login. Its log goes to the shared directory, where several cases search it.
    std::unique_ptr<XmppTestEngine> engine()
    {
        return std::make_unique<XmppTestEngine>(m_logDir.path());
    }
    // Connected as user/resource, or null with a failed check.
    std::unique_ptr<XmppTestEngine> online(const QString &jid, const QString &resource)
    {
        auto e = engine();
        e->client->connectToServer(jid, kPassword, QStringLiteral("127.0.0.1"), m_server.port(), resource);
        // wait() sees only signals that arrive after it starts, so the spy is checked too before a
        // timeout is believed. The same pair of tests recurs below wherever a signal may already
        // have come.
        if (!e->connected.wait(20000) && e->connected.isEmpty())
            return nullptr;
        return e;
    }

    ProsodyServer m_server;
    QTemporaryDir m_logDir;

private slots:
    void initTestCase()
    {
        if (!ProsodyServer::available())
            QSKIP("prosody is not installed");
        qRegisterMetaType<QMap<QString, QString>>("QMap<QString,QString>");
        QVERIFY2(m_server.setUp({QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("mallory")}, kPassword),
                 qPrintable(m_server.errorString()));
        // Carol and dave exist only for the refused connections: their passwords are right, so
        // what fails there is the certificate of their domain. Olga is the receiver in the burst
        // cases, which keeps that traffic out of the chats between alice and bob.
        QVERIFY(m_server.registerUser(QStringLiteral("carol"), QStringLiteral("other.test"), kPassword));
        QVERIFY(m_server.registerUser(QStringLiteral("dave"), QStringLiteral("untrusted.test"), kPassword));
        QVERIFY(m_server.registerUser(QStringLiteral("olga"), QStringLiteral("localhost"), kPassword));
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        // The program adds the PBX's CAs to the process's TLS configuration; the test adds its own.
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setCaCertificates(conf.caCertificates() + QSslCertificate::fromPath(m_server.caPath()));
        QSslConfiguration::setDefaultConfiguration(conf);
    }

    void connectsOverVerifiedTls()
    {
        auto alice = online(kAlice, QStringLiteral("desk"));
        QVERIFY(alice);
        QVERIFY(alice->client->isConnected());
        QVERIFY(!alice->client->isConnecting());
        QVERIFY(alice->historyEnabled.wait(10000) || !alice->historyEnabled.isEmpty());
        QCOMPARE(alice->historyEnabled.first().at(0).toBool(), true);
        // Without this check an empty or absent log would let the search for the password below
        // pass and prove nothing.
        QVERIFY(QFileInfo(m_logDir.filePath(QStringLiteral("xmppEngine.log"))).size() > 0);
        QVERIFY(!TestTools::readFile(m_logDir.filePath(QStringLiteral("xmppEngine.log"))).contains(kPassword.toUtf8()));

        // Connecting again while connected changes nothing.
        alice->client->connectToServer(kAlice,
                                       kPassword,
                                       QStringLiteral("127.0.0.1"),
                                       m_server.port(),
                                       QStringLiteral("other"));
        // The second call asks for another resource, so an engine that acted on it would show a
        // disconnection or a second connection within this time.
        QTest::qWait(500);
        QVERIFY(alice->client->isConnected());
        QVERIFY(alice->disconnected.isEmpty());
        QCOMPARE(alice->connected.count(), 1);

        alice->client->disconnectFromServer();
        QVERIFY(alice->disconnected.wait(10000));
        // Leaves time for a second report of the same disconnection, which the exact count below
        // would then reveal.
        QTest::qWait(300);
        QCOMPARE(alice->disconnected.count(), 1);
        QCOMPARE(alice->disconnected.first().at(0).toString(), QStringLiteral("UserRequest"));
        QCOMPARE(alice->client->lastDisconnectionReason(), QStringLiteral("UserRequest"));
        QVERIFY(!alice->client->isConnected());
    }

    // The first two rows use the right password and differ from a good login in the domain of the
    // address. The last uses a good domain with a wrong password. The prefixes end in a space, so
    // the whole first word of the reason has to match while the detail after it may vary.
    void refusesConnection_data()
    {
        QTest::addColumn<QString>("jid");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("reasonPrefix");
        QTest::newRow("certificate of an unknown CA") << "dave@untrusted.test" << kPassword << "ConnectionError ";
        QTest::newRow("certificate for another domain") << "carol@other.test" << kPassword << "ConnectionError ";
        QTest::newRow("wrong password") << kAlice << "wrong"
                                        << "AuthenticationError ";
    }

    void refusesConnection()
    {
        QFETCH(QString, jid);
        QFETCH(QString, password);
        QFETCH(QString, reasonPrefix);
        auto e = engine();
        e->client->connectToServer(jid, password, QStringLiteral("127.0.0.1"), m_server.port());
        QVERIFY(e->disconnected.wait(20000));
        QVERIFY2(e->disconnected.first().at(0).toString().startsWith(reasonPrefix),
                 qPrintable(e->disconnected.first().at(0).toString()));
        QVERIFY(e->connected.isEmpty());
        // A refused connection must leave the engine idle: with isConnecting() still true it would
        // be making another attempt.
        QVERIFY(!e->client->isConnected() && !e->client->isConnecting());
    }

    // What the engine trusts follows the process's CA set from one connection
    // to the next: a CA taken out is no longer trusted, one put back is again.
    void trustFollowsTheProcessCaSet()
    {
        const QSslConfiguration withServerCa = QSslConfiguration::defaultConfiguration();
        // A failed QVERIFY returns from the function at once. The guard restores the CA set on
        // that path too; otherwise the cases that follow would run without the server's CA and
        // fail for the wrong reason.
        auto restore = qScopeGuard([&] {
            QSslConfiguration::setDefaultConfiguration(withServerCa);
        });
        QList<QSslCertificate> others = withServerCa.caCertificates();
        // removeAll() gives the number of certificates removed. Zero would mean the CA was not in
        // the set under this form, and the untrusted rounds would not be testing its absence.
        for (const QSslCertificate &ca : QSslCertificate::fromPath(m_server.caPath()))
            QVERIFY(others.removeAll(ca) > 0);
        QSslConfiguration withoutServerCa = withServerCa;
        withoutServerCa.setCaCertificates(others);

        auto e = engine();
        // One engine goes through all the rounds, so a CA set remembered from an earlier
        // connection would show. The sequence takes the CA out twice and puts it back twice.
        for (const bool trusted : {true, false, true, false, true}) {
            // The default is changed before connectToServer(), with the engine disconnected, so
            // each round tests what a new connection picks up.
            QSslConfiguration::setDefaultConfiguration(trusted ? withServerCa : withoutServerCa);
            e->connected.clear();
            e->disconnected.clear();
            e->client->connectToServer(kAlice, kPassword, QStringLiteral("127.0.0.1"), m_server.port());
            if (trusted) {
                QVERIFY(e->connected.wait(20000) || !e->connected.isEmpty());
                e->client->disconnectFromServer();
            } else {
                QVERIFY(e->disconnected.wait(20000) || !e->disconnected.isEmpty());
                QVERIFY(e->connected.isEmpty());
                QVERIFY2(e->disconnected.first().at(0).toString().startsWith(QStringLiteral("ConnectionError ")),
                         qPrintable(e->disconnected.first().at(0).toString()));
                // A refused round has already had its disconnection, so it skips the wait below,
                // which is for the one the trusted round asked for.
                continue;
            }
            QVERIFY(e->disconnected.wait(10000) || !e->disconnected.isEmpty());
        }
    }

    // A refused login is not tried again with the same credentials; new ones connect.
    void refusedCredentialsWaitForNewOnes()
    {
        // The server's log still holds refusals from earlier cases, such as the wrong password in
        // refusesConnection, so the checks compare with this starting count.
        const int refusedBefore = m_server.logCount("Login refused");
        auto e = engine();
        const QString host = QStringLiteral("127.0.0.1");
        e->client->connectToServer(kAlice, QStringLiteral("wrong"), host, m_server.port(), QStringLiteral("desk"));
        QVERIFY(e->disconnected.wait(20000));
        QVERIFY(e->disconnected.first().at(0).toString().startsWith(QLatin1String("AuthenticationError ")));
        // What a new extension list or chat configuration would ask for.
        e->client->connectToServer(kAlice, QStringLiteral("wrong"), host, m_server.port(), QStringLiteral("desk"));
        e->client->retryConnection(true);
        // A second attempt would need a moment to be refused. After this pause, one disconnection
        // means that neither the repeated call nor retryConnection() led to a login.
        QTest::qWait(1500);
        QCOMPARE(e->disconnected.count(), 1);
        QVERIFY(!e->client->isConnecting());
        // The engine's own signals could miss an attempt, so the server's log is asked as well. It
        // is polled because another process writes it. With two refusals before this case, the
        // count must reach 3 and stay there.
        QTRY_COMPARE(m_server.logCount("Login refused"), refusedBefore + 1);
        // The account, host, port and resource are the same as before, so the changed password
        // alone has to lift the block.
        e->client->connectToServer(kAlice, kPassword, host, m_server.port(), QStringLiteral("desk"));
        QVERIFY(e->connected.wait(20000));
        QCOMPARE(m_server.logCount("Login refused"), refusedBefore + 1);
    }

    // Follows how alice's engine folds bob's resources into one presence. The states build on each
    // other: desk online gives 0, desk away gives 2, phone online gives 0 again, phone gone gives
    // 2 with the desk's text, and desk gone gives 5. A step moved or left out changes what the
    // next one must see.
    void presencePerResource()
    {
        auto alice = online(kAlice, QStringLiteral("desk"));
        QVERIFY(alice);
        // Own presence comes back from the server as the user's presence.
        QVERIFY(waitForMatch(alice->clientPresence,
                             [](const QList<QVariant> &a) {
                                 return a.at(0).value<LINKORA::ChatPresence>() == LINKORA::PRESENCE_ONLINE;
                             })
                >= 0);
        auto bobDesk = online(kBob, QStringLiteral("desk"));
        QVERIFY(bobDesk);
        QVERIFY(waitForMatch(alice->presence,
                             [](auto &a) {
                                 return isPresence(a, kBob, LINKORA::PRESENCE_ONLINE);
                             })
                >= 0);
        QVERIFY(waitForMatch(bobDesk->presence,
                             [](auto &a) {
                                 return isPresence(a, kAlice, 0);
                             })
                >= 0);

        // Status texts of peers are plain text, passed as they came.
        const QString awayText = QStringLiteral("a pranzo <i>fino</i> alle 14");
        // Clears what was recorded so far, so that the matches below can only be met by what the
        // status change brings about.
        alice->clearSpies();
        bobDesk->client->updateClientPresence(LINKORA::PRESENCE_AWAY, awayText);
        QVERIFY(waitForMatch(alice->presence,
                             [&](auto &a) {
                                 return isPresence(a, kBob, 2, awayText);
                             })
                >= 0);
        QVERIFY(waitForMatch(bobDesk->clientPresence,
                             [&](auto &a) {
                                 return a.at(0).template value<LINKORA::ChatPresence>() == LINKORA::PRESENCE_AWAY
                                     && a.at(1).toString() == awayText;
                             })
                >= 0);

        // A second resource that is online makes Bob online again.
        auto bobPhone = online(kBob, QStringLiteral("phone"));
        QVERIFY(bobPhone);
        // The spy was last cleared before bob went away, so an online entry found now comes after
        // that and is due to the phone.
        QVERIFY(waitForMatch(alice->presence,
                             [](auto &a) {
                                 return isPresence(a, kBob, 0);
                             })
                >= 0);
        alice->clearSpies();
        // The answer is a single map from the contact's address to a pair of presence and status
        // text. It must agree with the presence signals: with the desk away and the phone online,
        // bob counts as online.
        alice->client->requestContactsPresence();
        QVERIFY(alice->presenceMap.wait(5000));
        const PresenceMap map = alice->presenceMap.first().at(0).value<PresenceMap>();
        QCOMPARE(map.value(kBob).first, LINKORA::PRESENCE_ONLINE);

        // Its going leaves the away one; both gone is offline with no text.
        alice->clearSpies();
        // Destroying the engine ends the phone's session without a call to disconnectFromServer().
        // The desk's presence has to come back with its status text, so the engine must have kept
        // that text while the phone hid it.
        bobPhone.reset();
        QVERIFY(waitForMatch(alice->presence,
                             [&](auto &a) {
                                 return isPresence(a, kBob, 2, awayText);
                             })
                >= 0);
        bobDesk.reset();
        QVERIFY(waitForMatch(alice->presence,
                             [](auto &a) {
                                 return isPresence(a, kBob, 5, QStringLiteral(""));
                             })
                >= 0);

        // Going offline reports every known contact offline, then the user.
        auto bob = online(kBob, QStringLiteral("desk"));
        QVERIFY(bob);
        // Alice's spy was cleared before the phone left, so it holds the away and offline reports
        // and no earlier online one that could match here.
        QVERIFY(waitForMatch(alice->presence,
                             [](auto &a) {
                                 return isPresence(a, kBob, 0);
                             })
                >= 0);
        alice->clearSpies();
        alice->client->updateClientPresence(LINKORA::PRESENCE_OFFLINE, QStringLiteral("x"));
        QVERIFY(alice->clientPresence.wait(5000));
        // Checked straight after the user's own presence arrives, without another wait. A map sent
        // after that presence could be missed here and fail the check, which is how the order is
        // tested.
        QCOMPARE(alice->presenceMap.count(), 1);
        const PresenceMap offline = alice->presenceMap.first().at(0).value<PresenceMap>();
        QCOMPARE(offline.value(kBob), qMakePair(LINKORA::PRESENCE_OFFLINE, QString()));
        QCOMPARE(alice->clientPresence.first().at(1).toString(), QStringLiteral("x"));
        // Offline is only a presence here: the connection stays up, while bob sees alice as
        // offline just as if she had left.
        QVERIFY(alice->client->isConnected());
        QVERIFY(waitForMatch(bob->presence,
                             [](auto &a) {
                                 return isPresence(a, kAlice, 5);
                             })
                >= 0);
    }

    void chatBothWays()
    {
        auto alice = online(kAlice, QStringLiteral("desk"));
        auto bob = online(kBob, QStringLiteral("desk"));
        QVERIFY(alice && bob);
        // Both sides wait until they see each other online, so the message, receipts and typing
        // notices that follow are exchanged between two sessions that are up.
        QVERIFY(waitForMatch(alice->presence,
                             [](auto &a) {
                                 return isPresence(a, kBob, 0);
                             })
                >= 0);
        QVERIFY(waitForMatch(bob->presence,
                             [](auto &a) {
                                 return isPresence(a, kAlice, 0);
                             })
                >= 0);

        // Alice to Bob: one Feedback with the id it went out under, one Normal at Bob's.
        alice->client->sendMessage(kBob, kText);
        // waitForMatch() gives the index of the matching entry, or a negative number if none came.
        // The index is checked before chatAt() uses it to read the message.
        const int fb = waitForMatch(alice->messages, [](auto &a) {
            return qvariant_cast<ChatMessage>(a.at(0)).type == ChatMessageType::Feedback;
        });
        QVERIFY(fb >= 0);
        const ChatMessage feedback = chatAt(alice->messages, fb);
        QCOMPARE(feedback.direction, int(ChatMessageDirection::Sent));
        QCOMPARE(feedback.chatId, kBob);
        QCOMPARE(feedback.text, kText);
        QVERIFY(!feedback.id.isEmpty());

        // The text is what is looked for here, so an entry without one is passed over and not
        // taken for the message.
        const int in = waitForMatch(bob->messages, [](auto &a) {
            return !qvariant_cast<ChatMessage>(a.at(0)).text.isEmpty();
        });
        QVERIFY(in >= 0);
        const ChatMessage got = chatAt(bob->messages, in);
        QCOMPARE(got.type, int(ChatMessageType::Normal));
        QCOMPARE(got.direction, int(ChatMessageDirection::Received));
        QCOMPARE(got.chatId, kAlice);
        QCOMPARE(got.text, kText);
        // The sender's feedback and the receiver's message must carry the same id, since receipts
        // refer to a message by it.
        QCOMPARE(got.id, feedback.id);
        QCOMPARE(got.deliveredTime.timeSpec(), Qt::UTC);
        QVERIFY(qAbs(got.deliveredTime.secsTo(QDateTime::currentDateTimeUtc())) < 60);
        QVERIFY(got.exten.isEmpty());

        // Bob's engine acknowledges delivery by itself.
        QVERIFY(waitForMatch(alice->delivered,
                             [](auto &a) {
                                 return a.at(0).toString() == kBob;
                             })
                >= 0);
        // The texts of peers never reach the log.
        QVERIFY(!TestTools::readFile(m_logDir.filePath(QStringLiteral("xmppEngine.log"))).contains("Ciao Bob"));

        // Bob shows it, types, stops: Alice sees each.
        bob->client->sendMessageDisplayed(kAlice);
        // The signals about a message's state carry the contact's address first, so this shows
        // that bob is reported, not the account itself.
        QVERIFY(waitForMatch(alice->displayed,
                             [](auto &a) {
                                 return a.at(0).toString() == kBob;
                             })
                >= 0);
        bob->client->sendStartComposing(kAlice);
        // The third argument is true when the contact starts typing and false when he stops.
        QVERIFY(waitForMatch(alice->composing,
                             [](auto &a) {
                                 return a.at(0).toString() == kBob && a.at(2).toBool();
                             })
                >= 0);
        // A stop recorded before this point must not be taken for the answer to
        // sendStopComposing().
        alice->composing.clear();
        bob->client->sendStopComposing(kAlice);
        QVERIFY(waitForMatch(alice->composing,
                             [](auto &a) {
                                 return a.at(0).toString() == kBob && !a.at(2).toBool();
                             })
                >= 0);

        // And the other way round.
        bob->client->sendMessage(kAlice, QStringLiteral("Sì, arrivo"));
        // Alice's spy still holds the feedback of her own message, so both the type and the text
        // are needed to pick out bob's.
        const int back = waitForMatch(alice->messages, [](auto &a) {
            const ChatMessage m = qvariant_cast<ChatMessage>(a.at(0));
            return m.type == ChatMessageType::Normal && m.text == QStringLiteral("Sì, arrivo");
        });
        QVERIFY(back >= 0);
        QCOMPARE(chatAt(alice->messages, back).chatId, kBob);
        QVERIFY(waitForMatch(bob->delivered,
                             [](auto &a) {
                                 return a.at(0).toString() == kAlice;
                             })
                >= 0);
        alice->client->sendStartComposing(kBob);
        QVERIFY(waitForMatch(bob->composing,
                             [](auto &a) {
                                 return a.at(0).toString() == kAlice && a.at(2).toBool();
                             })
                >= 0);
        alice->client->sendMessageDisplayed(kBob);
        QVERIFY(waitForMatch(bob->displayed,
                             [](auto &a) {
                                 return a.at(0).toString() == kAlice;
                             })
                >= 0);
    }

    // Nothing may be reported as sent without a connection: even the feedback entry that
    // sendMessage() normally yields for the sender must not appear.
    void sendWhileDisconnectedDoesNothing()
    {
        auto e = engine();
        e->client->sendMessage(kBob, QStringLiteral("lost"));
        e->client->sendStartComposing(kBob);
        QTest::qWait(300);
        QVERIFY(e->messages.isEmpty());
    }

    // Desk and phone are two sessions of alice's account. Each message is handled by one of them,
    // and the other has to learn of it through a copy, first for one sent and then for one
    // received.
    void carbonsBetweenResources()
    {
        auto desk = online(kAlice, QStringLiteral("desk"));
        auto phone = online(kAlice, QStringLiteral("phone"));
        auto bob = online(kBob, QStringLiteral("desk"));
        QVERIFY(desk && phone && bob);
        QVERIFY(waitForMatch(desk->presence,
                             [](auto &a) {
                                 return isPresence(a, kBob, 0);
                             })
                >= 0);
        // Carbons are enabled once per connection: a round trip makes sure it is done.
        QTest::qWait(500);

        desk->client->sendMessage(kBob, QStringLiteral("dal fisso"));
        // The desk gets a Feedback entry for this message; the phone, which did not send it, must
        // get a Copy marked as sent, filed under bob's chat and not under alice's own address.
        const int sent = waitForMatch(phone->messages, [](auto &a) {
            return qvariant_cast<ChatMessage>(a.at(0)).type == ChatMessageType::Copy;
        });
        QVERIFY(sent >= 0);
        ChatMessage copy = chatAt(phone->messages, sent);
        QCOMPARE(copy.direction, int(ChatMessageDirection::Sent));
        QCOMPARE(copy.chatId, kBob);
        QCOMPARE(copy.text, QStringLiteral("dal fisso"));
        // Bob's delivery receipt went to the desk only; the desk hands it on to
        // the account's other devices, and the phone reports it too.
        QVERIFY(waitForMatch(desk->delivered,
                             [](auto &a) {
                                 return a.at(0).toString() == kBob;
                             })
                >= 0);
        QVERIFY(waitForMatch(phone->delivered,
                             [](auto &a) {
                                 return a.at(0).toString() == kBob;
                             })
                >= 0);

        // Bob answers the desk's full address: the phone gets a received copy.
        QVERIFY(waitForMatch(bob->messages,
                             [](auto &a) {
                                 return !qvariant_cast<ChatMessage>(a.at(0)).text.isEmpty();
                             })
                >= 0);
        // Removes the copy of the first message, so the search below looks only at what comes
        // after bob's answer.
        phone->messages.clear();
        bob->client->sendMessage(kAlice, QStringLiteral("ricevuto"));
        const int recv = waitForMatch(phone->messages, [](auto &a) {
            const ChatMessage m = qvariant_cast<ChatMessage>(a.at(0));
            return m.text == QStringLiteral("ricevuto");
        });
        QVERIFY(recv >= 0);
        copy = chatAt(phone->messages, recv);
        // The type tells the two routes apart: a Normal message would mean that the phone itself
        // was addressed, a Copy that it was told of a message for the desk.
        QCOMPARE(copy.type, int(ChatMessageType::Copy));
        QCOMPARE(copy.direction, int(ChatMessageDirection::Received));
        QCOMPARE(copy.chatId, kBob);
    }

    void forgedCarbonIsDropped()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
            QSKIP("python3 is not installed");
        auto alice = online(kAlice, QStringLiteral("desk"));
        QVERIFY(alice);
        // Mallory wraps a message "from Bob" in received and sent carbons, then sends a marker.
        const TestTools::Result r = TestTools::run(QStringLiteral("/usr/bin/python3"),
                                                   {QFINDTESTDATA("forge_carbon.py"),
                                                    QStringLiteral("mallory@localhost"),
                                                    kPassword,
                                                    QString::number(m_server.port()),
                                                    m_server.caPath(),
                                                    QStringLiteral("alice@localhost/desk"),
                                                    kBob},
                                                   QByteArray(),
                                                   60000);
        QVERIFY2(r.ok(), r.describe().constData());
        // XMPP keeps the order of stanzas between two addresses. The marker is sent last, so once
        // it is here the forged ones have been through the engine and their absence counts.
        const int marker = waitForMatch(alice->messages, [](auto &a) {
            return qvariant_cast<ChatMessage>(a.at(0)).text == QStringLiteral("marker");
        });
        QVERIFY(marker >= 0);
        for (int i = 0; i < alice->messages.count(); ++i) {
            const ChatMessage m = chatAt(alice->messages, i);
            QVERIFY2(!m.text.contains(QStringLiteral("forged")), qPrintable(m.chatId));
            // Nothing may be filed under bob, who is not involved at all. The marker itself must
            // appear under mallory, which shows that her ordinary messages do get through.
            QVERIFY(m.chatId != kBob);
        }
        QCOMPARE(chatAt(alice->messages, marker).chatId, QStringLiteral("mallory@localhost"));
        // The server passed both wrappers on: the engine dropped them.
        const QByteArray log = TestTools::readFile(m_logDir.filePath(QStringLiteral("xmppEngine.log")));
        // One line for the received wrapper and one for the sent one. The log is shared by the
        // cases, so another case that sends carbons from mallory would upset this count.
        QCOMPARE(log.count("Dropped a carbon copy from mallory@localhost"), 2);
    }

    // A burst of odd sizes (inside one TLS record, just across one, many
    // records, past the socket's buffer) reaches an independent client whole
    // and in order: closed at once, while that client answers every message,
    // and left open.
    void burstArrivesWholeAndInOrder_data()
    {
        // With replyChars at 0 the peer sends no answers; with 3000 alice has input arriving while
        // she is still sending or closing. The second column decides whether
        // disconnectFromServer() follows the last message directly.
        QTest::addColumn<int>("replyChars");
        QTest::addColumn<bool>("closeAtOnce");
        QTest::newRow("quiet peer, closed at once") << 0 << true;
        QTest::newRow("peer answering, closed at once") << 3000 << true;
        QTest::newRow("peer answering, left open") << 3000 << false;
    }
    void burstArrivesWholeAndInOrder()
    {
        QFETCH(int, replyChars);
        QFETCH(bool, closeAtOnce);
        if (!QFileInfo::exists(PythonPeer::python()))
            QSKIP("python3 is not installed");
        // The list is run through six times to make 48 messages. At an average of two bytes a
        // character, 5461 characters are about 10.9 KB, 16383 about 32.8 KB and 60001 about 120
        // KB.
        const int sizes[] = {1, 5461, 5462, 17, 40000, 2, 16383, 60001};
        const int count = 48;
        auto alice = online(kAlice, QStringLiteral("desk"));
        QVERIFY(alice);
        PythonPeer peer("order_peer.py");
        QVERIFY(peer.start({kOlga,
                            kPassword,
                            QString::number(m_server.port()),
                            m_server.caPath(),
                            QString::number(count),
                            QString::number(replyChars)}));
        // One to three bytes a character, so sizes fall on either side of the record's 16 KiB.
        const QString pattern = QString::fromUtf8("a\xC3\xA8\xE2\x82\xAC");
        qint64 chars = 0;
        for (int i = 0; i < count; ++i) {
            // The number in front makes the texts distinct, so a message out of its place can be
            // recognised.
            QString text = QString::number(i) + QLatin1Char(':');
            const int size = sizes[i % int(sizeof sizes / sizeof *sizes)];
            // The three extra characters leave room for a number of up to two digits and the
            // colon. For message 0, of size 1, "0:" grows by "€" and "a" to four characters;
            // message 16, also of size 1, starts as "16:" and takes one character to reach the
            // same four.
            while (text.size() < size + 3)
                text += pattern.at(text.size() % pattern.size());
            chars += text.size();
            alice->client->sendMessage(kOlga, text);
        }
        // Closing right after the last sendMessage() is the point of these rows: what is still
        // waiting to be sent has to go out before the stream ends.
        if (closeAtOnce)
            alice->client->disconnectFromServer();
        // The sizes add up to 127327, and with three more for each of the eight messages a round
        // has 127351 characters. Six rounds make 764106, so the peer must print "RECEIVED 48
        // 764106". One lost or shortened message changes the line.
        const bool whole = peer.waitForLine(QStringLiteral("RECEIVED %1 %2").arg(count).arg(chars), 60000);
        // Shows the peer's last four lines when the check fails; qMax() keeps the start at 0 if it
        // has printed fewer.
        QVERIFY2(whole, qPrintable(peer.lines().mid(qMax(0, peer.lines().size() - 4)).join(QLatin1Char('|'))));
        if (closeAtOnce)
            QVERIFY(!alice->disconnected.isEmpty() || alice->disconnected.wait(10000));
    }

    // Messages kept by the server while the receiver was away come in at
    // once after its login: each is handled once and in order, and each
    // gets its delivered notice back to the sender.
    void waitingBurstTakenOnceInOrder()
    {
        const int count = 300;
        // The prefix sets these messages apart from others that olga may receive, and what follows
        // it is the number used to check the order.
        const QString mark = QStringLiteral("in attesa ");
        auto bob = online(kBob, QStringLiteral("desk"));
        QVERIFY(bob);
        for (int i = 0; i < count; ++i)
            bob->client->sendMessage(kOlga, mark + QString::number(i));
        // Sent, each with its id, before olga comes online.
        QVERIFY(waitForMatch(bob->messages,
                             [&](auto &a) {
                                 return qvariant_cast<ChatMessage>(a.at(0)).text == mark + QString::number(count - 1);
                             })
                >= 0);
        // Gives the server time to store the last messages, so that they wait for olga and do not
        // reach her as live ones.
        QTest::qWait(500);

        auto olga = online(kOlga, QStringLiteral("desk"));
        QVERIFY(olga);
        QStringList texts;
        const QDeadlineTimer deadline(30000);
        int seen = 0;
        // Waits in short slices under one overall limit of 30 seconds. The index seen moves over
        // the spy's entries without clearing them, so an entry that arrives between two waits is
        // neither skipped nor read twice.
        while (texts.size() < count && !deadline.hasExpired()) {
            olga->messages.wait(100);
            for (; seen < olga->messages.count(); ++seen) {
                const ChatMessage m = chatAt(olga->messages, seen);
                if (m.chatId == kBob && m.direction == int(ChatMessageDirection::Received) && m.text.startsWith(mark))
                    texts << m.text.mid(mark.size());
            }
        }
        QCOMPARE(texts.size(), count);
        // With the number compared at each position, a repeated message shows as well as a swapped
        // one: 0, 1, 1 fails at position 2.
        for (int i = 0; i < count; ++i)
            QCOMPARE(texts.at(i), QString::number(i));

        // Bob may also get a notice kept for him since an earlier case (from alice): only olga's count here.
        const auto fromOlga = [&] {
            return int(std::count_if(bob->delivered.cbegin(), bob->delivered.cend(), [](const QList<QVariant> &notice) {
                return notice.at(0).toString() == kOlga;
            }));
        };
        const QDeadlineTimer noticesDeadline(20000);
        while (fromOlga() < count && !noticesDeadline.hasExpired())
            bob->delivered.wait(100);
        // The loop above stops as soon as there are enough notices. A surplus one, from a message
        // acknowledged twice, needs this extra time to show in the exact count.
        QTest::qWait(300);
        QCOMPARE(fromOlga(), count);
    }

    // The questions any client is asked (its software, its items) are still
    // answered: the library's handlers get their extensions from the index.
    void answersWhatAnyClientIsAsked()
    {
        if (!QFileInfo::exists(PythonPeer::python()))
            QSKIP("python3 is not installed");
        auto alice = online(kAlice, QStringLiteral("desk"));
        QVERIFY(alice);
        PythonPeer peer("query_peer.py");
        // The peer is given alice's full address because these questions go to a particular
        // client; sent to the bare address they would be for the server to answer.
        QVERIFY(peer.start(
            {kOlga, kPassword, QString::number(m_server.port()), m_server.caPath(), kAlice + QStringLiteral("/desk")}));
        QVERIFY2(peer.waitForLine(QStringLiteral("DONE"), 30000), qPrintable(peer.lines().join(QLatin1Char('|'))));
        // Read only after "DONE", when the peer has printed its answers.
        const QStringList lines = peer.lines();
        // The software's name, whatever it is, and the client's items (none).
        QVERIFY2(lines.indexOf(QRegularExpression(QStringLiteral("version result \\S.*"))) >= 0,
                 qPrintable(lines.join(QLatin1Char('|'))));
        QVERIFY2(lines.contains(QStringLiteral("items result 0")), qPrintable(lines.join(QLatin1Char('|'))));
    }

    // Closed while the peer's messages are still coming in: the stream ends
    // with both closing tags and the socket's end, never with a reset (a
    // reset lets the server drop what it has not handled yet).
    void closeWithInputInFlightSendsNoReset()
    {
        if (!QFileInfo::exists(PythonPeer::python()))
            QSKIP("python3 is not installed");
        if (QStandardPaths::findExecutable(QStringLiteral("tshark")).isEmpty())
            QSKIP("tshark is not installed");
        auto alice = online(kAlice, QStringLiteral("desk"));
        QVERIFY(alice);
        // The peer floods alice and waits for more than is sent: it stays online.
        PythonPeer peer("order_peer.py");
        // The peer is told to expect 1000 messages and gets 20, so it does not reach its goal and
        // leave by itself before alice closes.
        QVERIFY(peer.start({kOlga,
                            kPassword,
                            QString::number(m_server.port()),
                            m_server.caPath(),
                            QStringLiteral("1000"),
                            QStringLiteral("2000"),
                            kAlice}));
        // The first message shows that the flood has begun, so there is input on its way when the
        // capture starts.
        QVERIFY(alice->messages.wait(10000) || !alice->messages.isEmpty());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("close.pcap"));
        TsharkCapture capture;
        // The filter takes packets going to the server and none coming from it, so a reset or a
        // close by the server does not count in the checks below.
        QVERIFY(capture.start(QStringLiteral("tcp dst port %1").arg(m_server.port()), file));
        // The engine is held while the peer's messages pile up unread, then
        // sends and closes in one go.
        QMetaObject::invokeMethod(alice->client, [] {
            QThread::msleep(300);
        });
        for (int i = 0; i < 20; ++i)
            alice->client->sendMessage(kOlga, QString::number(i) + QLatin1Char(':') + QString(2000, QLatin1Char('m')));
        alice->client->disconnectFromServer();
        QVERIFY(alice->disconnected.wait(10000) || !alice->disconnected.isEmpty());
        QCOMPARE(alice->disconnected.first().at(0).toString(), QStringLiteral("UserRequest"));
        // Time for the engine's TCP end to be captured.
        QTest::qWait(300);
        QVERIFY(capture.stop());
        QProcess read;
        // Reads the capture back as one line per packet with two columns split by a tab: the reset
        // flag, then the fin flag. A packet that closes the connection normally gives "0", a tab
        // and "1", or the same with False and True.
        read.start(QStringLiteral("tshark"),
                   {QStringLiteral("-r"),
                    file,
                    QStringLiteral("-T"),
                    QStringLiteral("fields"),
                    QStringLiteral("-e"),
                    QStringLiteral("tcp.flags.reset"),
                    QStringLiteral("-e"),
                    QStringLiteral("tcp.flags.fin")});
        QVERIFY(read.waitForFinished(20000));
        const QString flags = QString::fromUtf8(read.readAllStandardOutput());
        // An empty output would satisfy the search for resets, so it has to be ruled out first.
        QVERIFY2(!flags.isEmpty(), "nothing captured");
        // A set flag followed by a tab can only be in the first column, since the second ends with
        // a line break. Both spellings of a set flag are accepted.
        QVERIFY2(!flags.contains(QLatin1String("1\t")) && !flags.contains(QLatin1String("True\t")),
                 "the engine reset its connection");
        // Here the set flag has to come after the tab, in the fin column.
        QVERIFY2(flags.contains(QRegularExpression(QStringLiteral("\\t(1|True)\\s"))),
                 "the engine never closed its side");
    }

    void keepAlive()
    {
        auto e = engine();
        QCOMPARE(e->client->getKeepAliveSendIntervalSec(), 120);
        // The shortest interval accepted is 60 seconds. A refused value returns false and leaves
        // the one in force as it was: 59 keeps 120.
        QVERIFY(!e->client->setKeepAliveSendIntervalSec(59));
        QCOMPARE(e->client->getKeepAliveSendIntervalSec(), 120);
        QVERIFY(e->client->setKeepAliveSendIntervalSec(60));
        QCOMPARE(e->client->getKeepAliveSendIntervalSec(), 60);

        e->client->connectToServer(kAlice,
                                   kPassword,
                                   QStringLiteral("127.0.0.1"),
                                   m_server.port(),
                                   QStringLiteral("ka"));
        QVERIFY(e->connected.wait(20000));
        // Connecting must not put the interval back to its default.
        QCOMPARE(e->client->getKeepAliveSendIntervalSec(), 60);

        // The reply timer is the engine's single-shot child of 15 s; the test shortens it.
        QTimer *reply = nullptr;
        for (QTimer *t : e->client->findChildren<QTimer *>()) {
            if (t->isSingleShot() && t->interval() == 15000)
                reply = t;
        }
        QVERIFY(reply);
        bool active = true;
        // A QTimer may only be changed from the thread it lives in, so the new interval is set
        // through inEngine().
        e->inEngine([&] {
            reply->setInterval(1500);
        });

        // An answered ping stops the reply timer and keeps the connection.
        QMetaObject::invokeMethod(e->client, "sendKeepAliveMessage");
        // Each try first reads the timer's state in the engine's thread and then tests the copy,
        // which the comma operator joins into one expression.
        QTRY_VERIFY_WITH_TIMEOUT((e->inEngine([&] {
                                     active = reply->isActive();
                                 }),
                                  !active),
                                 5000);
        // Longer than the shortened reply time of 1.5 seconds, so a timer that had been left
        // running would have closed the connection by now.
        QTest::qWait(2000);
        QVERIFY(e->disconnected.isEmpty());

        // A silent server: the engine gives up with the keep-alive reason.
        m_server.pause(true);
        QMetaObject::invokeMethod(e->client, "sendKeepAliveMessage");
        const bool down = e->disconnected.wait(15000) || !e->disconnected.isEmpty();
        // The server is resumed before the result is checked, because a failed QVERIFY returns at
        // once and would leave it paused for the next case.
        m_server.pause(false);
        QVERIFY(down);
        QCOMPARE(e->disconnected.first().at(0).toString(), QStringLiteral("KeepAliveReplyTimeout"));

        // The next disconnection by the user is a user request again.
        e->clearSpies();
        // No account or password is passed here, so the engine has to use those of the last
        // connectToServer().
        e->client->reconnect(200);
        QVERIFY(e->connected.wait(20000));
        e->client->disconnectFromServer();
        QVERIFY(e->disconnected.wait(10000));
        // The reason of the earlier timeout must not stick to a later disconnection.
        QCOMPARE(e->disconnected.first().at(0).toString(), QStringLiteral("UserRequest"));
    }

    // Last: the server goes away.
    void serverStoppedReportsAndReconnects()
    {
        auto alice = online(kAlice, QStringLiteral("desk"));
        QVERIFY(alice);
        m_server.stop();
        QVERIFY(alice->disconnected.wait(20000));
        const QString reason = alice->disconnected.first().at(0).toString();
        // The exact reason depends on how the connection broke, so the test asks only that there
        // is one and that it does not blame the user.
        QVERIFY2(!reason.isEmpty() && reason != QStringLiteral("UserRequest"), qPrintable(reason));
        QVERIFY(!alice->client->isConnected());

        // The engine is not told the port again, so the restarted server has to listen on the same
        // one for reconnect() to find it.
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        alice->client->reconnect(100);
        QVERIFY(alice->connected.wait(20000));
        QVERIFY(alice->client->isConnected());
    }
};

// Runs the tests with a QCoreApplication: the signals and timers get their event loop and no
// display is needed.
QTEST_GUILESS_MAIN(TstXmppClient)
#include "tst_xmpp_client.moc"
