// The chat engine's rules without a server: presence conversion and the
// best-resource choice, and how incoming messages are classified.
#include "XmppChatSession.h"
#include "XmppClient.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

#include <gloox/carbons.h>
#include <gloox/client.h>
#include <gloox/delayeddelivery.h>
#include <gloox/message.h>
#include <gloox/tag.h>

namespace
{
// The bare address. Messages in these tests come from bob@localhost/desk, so comparing a chatId
// with this also checks that the resource was removed.
const QString kBob = QStringLiteral("bob@localhost");

// Hands one presence straight to the engine, as if it had come from the given full address. The
// resource in from matters, since the engine keeps the resources of a contact apart.
void feed(XmppClient &engine,
          const std::string &from,
          gloox::Presence::PresenceType type,
          const std::string &status = {})
{
    gloox::Presence p(type, gloox::JID(), status);
    // The address in the constructor is the recipient, left empty here; the sender can only be set
    // afterwards.
    p.setFrom(gloox::JID(from));
    engine.handlePresence(p);
}

// A message wrapped as a carbon copy of the given kind, sent by outerFrom.
std::unique_ptr<gloox::Message>
carbon(const std::string &kind, const std::string &outerFrom, const std::string &innerFrom, const std::string &innerTo)
{
    // The kind becomes the element name, "received" or "sent", which tells the two sorts of copy
    // apart. The element dies with this function, so the Carbons extension must not depend on it
    // later.
    gloox::Tag wrapper(kind);
    wrapper.setXmlns(gloox::XMLNS_MESSAGE_CARBONS);
    auto *forwarded = new gloox::Tag(&wrapper, "forwarded");
    forwarded->setXmlns(gloox::XMLNS_STANZA_FORWARDING);
    auto *inner = new gloox::Tag(forwarded, "message");
    inner->setXmlns(gloox::XMLNS_CLIENT);
    inner->addAttribute("type", "chat");
    inner->addAttribute("from", innerFrom);
    inner->addAttribute("to", innerTo);
    new gloox::Tag(inner, "body", "copia");
    // The outer sender and the addresses of the inner message are set separately, so carbonCopies
    // can change who delivers the copy without touching what was copied. The outer message owns
    // the extension added to it.
    auto outer = std::make_unique<gloox::Message>(gloox::Message::Chat, gloox::JID("alice@localhost/desk"));
    outer->setFrom(gloox::JID(outerFrom));
    outer->addExtension(new gloox::Carbons(&wrapper));
    return outer;
}
} // namespace

// Each test builds its own engine or session and calls the handlers directly, then reads the
// emitted signals. No client is connected, and the tests share only the log directory.
class TstXmppSession : public QObject
{
    Q_OBJECT

    QTemporaryDir m_logDir;

private slots:
    void presenceConversion()
    {
        // The values 0 to 5 are the same on both sides, from available to unavailable, so each
        // number must survive both conversions.
        for (int n = 0; n <= 5; ++n) {
            QCOMPARE(XMPPENGINE::presenceTypeFromGlooxToLinkora(n), n);
            QCOMPARE(int(XMPPENGINE::presenceTypeFromLinkoraToGloox(n)), n);
        }
        // In gloox these are probe, error and invalid, none of them a state a contact can be shown
        // in; all three become -1.
        for (int n : {6, 7, 8})
            QCOMPARE(XMPPENGINE::presenceTypeFromGlooxToLinkora(n), -1);
        // Everything tried outside 0 to 5 gives Invalid, and so does -1. An error presence turned
        // into -1 therefore does not convert back into an error.
        for (int n : {-1, 6, 42})
            QCOMPARE(XMPPENGINE::presenceTypeFromLinkoraToGloox(n), gloox::Presence::Invalid);
    }

    // One running story on one engine: each step builds on the resources left by the steps before,
    // so the order of the feeds cannot be changed without changing the expected values.
    void bestResource()
    {
        XmppClient engine(m_logDir.path());
        QSignalSpy changed(&engine, &XmppClient::sigContactPresenceChanged);
        // Takes the newest emission off the spy and returns its presence and status. Call it right
        // after the feed it is meant to check; older emissions that nobody took stay in the spy.
        auto last = [&] {
            const QList<QVariant> a = changed.takeLast();
            return qMakePair(int(a.at(1).value<LINKORA::ChatPresence>()), a.at(2).toString());
        };
        QVERIFY(!engine.isContactAvailable(kBob));

        feed(engine, "bob@localhost/desk", gloox::Presence::Away, "via");
        feed(engine, "bob@localhost/phone", gloox::Presence::Available, "qui");
        // The phone's available is 0 and the desk's away is 2; the lower number wins, so the
        // status comes from the phone.
        QCOMPARE(last(), qMakePair(0, QStringLiteral("qui")));
        QVERIFY(engine.isContactAvailable(kBob));
        // An equal presence: the resource that appeared last wins.
        feed(engine, "bob@localhost/tablet", gloox::Presence::Available, "anche");
        QCOMPARE(last(), qMakePair(0, QStringLiteral("anche")));
        feed(engine, "bob@localhost/tablet", gloox::Presence::Unavailable);
        feed(engine, "bob@localhost/phone", gloox::Presence::Unavailable);
        // With tablet and phone gone, the desk's away is the best again, together with the status
        // it sent at the start. Resources that are not the best must therefore be remembered with
        // their status.
        QCOMPARE(last(), qMakePair(2, QStringLiteral("via")));
        feed(engine, "bob@localhost/desk", gloox::Presence::Unavailable);
        QCOMPARE(last(), qMakePair(5, QString()));
        QVERIFY(!engine.isContactAvailable(kBob));

        // Offline from a resource never seen is kept as an offline entry.
        feed(engine, "bob@localhost/new", gloox::Presence::Unavailable);
        QCOMPARE(last(), qMakePair(5, QString()));
        // A best presence exists, but it is the offline one. Having an entry is not the same as
        // being available, so callers have to ask isContactAvailable.
        QVERIFY(engine.getBestPresence(kBob).has_value());
        QVERIFY(!engine.isContactAvailable(kBob));
        // An error presence ranks first as -1: not available.
        feed(engine, "bob@localhost/x", gloox::Presence::Error);
        // The value -1 is lower than the 5 of the offline entry, so it comes first. A test for
        // availability that only ruled out 5 would take this contact for online.
        QCOMPARE(last().first, -1);
        QVERIFY(!engine.isContactAvailable(kBob));
    }

    void delayStamps_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime base(QDate(2026, 12, 17), QTime(1, 2, 3), Qt::UTC);
        // The fraction has to survive: 456 ms on top of the base time.
        QTest::newRow("milliseconds") << "2026-12-17T01:02:03.456Z" << base.addMSecs(456);
        QTest::newRow("whole seconds") << "2026-12-17T01:02:03Z" << base;
        // 03:02:03 at +02:00 is 01:02:03 UTC, the same instant as the base.
        QTest::newRow("zone offset") << "2026-12-17T03:02:03+02:00" << base;
        // A stamp that cannot be read gives an invalid time, but the message itself must still be
        // delivered.
        QTest::newRow("not a time") << "yesterday" << QDateTime();
    }

    void delayStamps()
    {
        QFETCH(QString, stamp);
        QFETCH(QDateTime, expected);
        gloox::Client client(gloox::JID("alice@localhost/desk"), "pw");
        XmppChatSession session(&client, nullptr, m_logDir.path());
        QSignalSpy received(&session, &XmppChatSession::sigMessageReceived);
        gloox::Message msg(gloox::Message::Chat, gloox::JID("alice@localhost/desk"), "ciao");
        msg.setFrom(gloox::JID("bob@localhost/desk"));
        // The last argument, the reason for the delay, is empty here; droppedMessages sets one.
        // The message owns the extension.
        msg.addExtension(new gloox::DelayedDelivery(gloox::JID(), stamp.toStdString(), ""));
        session.handleMessage(msg);
        QCOMPARE(received.count(), 1);
        const ChatMessage m = qvariant_cast<ChatMessage>(received.first().at(0));
        QCOMPARE(m.deliveredTime, expected);
        // Equality of two QDateTime values compares instants and not how they are expressed, so
        // UTC is checked on its own. An invalid time has nothing to check.
        if (expected.isValid())
            QCOMPARE(m.deliveredTime.timeSpec(), Qt::UTC);
        QCOMPARE(m.type, int(ChatMessageType::Normal));
        QCOMPARE(m.direction, int(ChatMessageDirection::Received));
        QCOMPARE(m.chatId, kBob);
    }

    void droppedMessages()
    {
        gloox::Client client(gloox::JID("alice@localhost/desk"), "pw");
        XmppChatSession session(&client, nullptr, m_logDir.path());
        QSignalSpy received(&session, &XmppChatSession::sigMessageReceived);
        gloox::Message offline(gloox::Message::Chat, gloox::JID("alice@localhost"), "tenuto");
        offline.setFrom(gloox::JID("bob@localhost/desk"));
        // The stamp is one that delayStamps expects to be delivered. This message, with the reason
        // "Offline Storage" and addressed to the bare account, must give no signal.
        offline.addExtension(new gloox::DelayedDelivery(gloox::JID(), "2026-12-17T01:02:03Z", "Offline Storage"));
        session.handleMessage(offline);
        // An error message is dropped although it has a body, so its text does not appear as
        // something bob wrote.
        gloox::Message error(gloox::Message::Error, gloox::JID("alice@localhost"), "errore");
        error.setFrom(gloox::JID("bob@localhost/desk"));
        session.handleMessage(error);
        QCOMPARE(received.count(), 0);
    }

    void carbonCopies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("outerFrom");
        // 0 stands for a copy of a received message and 1 for a copy of a sent one, compared
        // directly with the direction in the ChatMessage.
        QTest::addColumn<int>("direction"); // -1: dropped
        const int dropped = -1;
        QTest::newRow("received, from the account") << "received"
                                                    << "alice@localhost" << 0;
        QTest::newRow("sent, from the account") << "sent"
                                                << "alice@localhost" << 1;
        // Another resource of the same account is accepted, so the sender check ignores the
        // resource here.
        QTest::newRow("from another resource of the account") << "received"
                                                              << "alice@localhost/phone" << 0;
        // The one exception within the account: the full address equals that of the client itself,
        // and the copy is dropped. Comparing bare addresses alone would let it through.
        QTest::newRow("from this very connection") << "received"
                                                   << "alice@localhost/desk" << dropped;
        QTest::newRow("received, forged by another account") << "received"
                                                             << "mallory@localhost/x" << dropped;
        QTest::newRow("sent, forged by another account") << "sent"
                                                         << "mallory@localhost" << dropped;
        // Bob is the author of the message inside, yet a copy has to be delivered by the own
        // account and not by the partner.
        QTest::newRow("forged by the peer itself") << "received"
                                                   << "bob@localhost/desk" << dropped;
    }

    void carbonCopies()
    {
        QFETCH(QString, kind);
        QFETCH(QString, outerFrom);
        QFETCH(int, direction);
        gloox::Client client(gloox::JID("alice@localhost/desk"), "pw");
        XmppChatSession session(&client, nullptr, m_logDir.path());
        QSignalSpy received(&session, &XmppChatSession::sigMessageReceived);
        const bool sent = kind == QStringLiteral("sent");
        // In a sent copy bob is the recipient, in a received one the sender. The chatId must be
        // bob in both cases, so the session has to pick the side by the kind of copy.
        const std::string innerFrom = sent ? "alice@localhost/phone" : "bob@localhost/desk";
        const std::string innerTo = sent ? "bob@localhost/desk" : "alice@localhost/phone";
        session.handleMessage(*carbon(kind.toStdString(), outerFrom.toStdString(), innerFrom, innerTo));
        if (direction < 0) {
            QCOMPARE(received.count(), 0);
            return;
        }
        QCOMPARE(received.count(), 1);
        const ChatMessage m = qvariant_cast<ChatMessage>(received.first().at(0));
        // Copies have a type of their own, which sets them apart from the Normal type of a
        // directly received message.
        QCOMPARE(m.type, int(ChatMessageType::Copy));
        QCOMPARE(m.direction, direction);
        QCOMPARE(m.chatId, kBob);
        QCOMPARE(m.text, QStringLiteral("copia"));
    }

    // Each incoming notice as the signals it gives, in order.
    void notices_data()
    {
        QTest::addColumn<bool>("isEvent");
        // One column serves two enums; isEvent decides which handler gets the value and which type
        // it is cast to.
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("expected");
        // Message events are bit flags, so one notice can carry several. Two flags give three
        // signals here, and their order is part of what is expected.
        QTest::newRow("event composing and delivered")
            << true << int(gloox::MessageEventComposing | gloox::MessageEventDelivered)
            << QStringList{QStringLiteral("composing true"),
                           QStringLiteral("composing false"),
                           QStringLiteral("delivered")};
        QTest::newRow("event displayed") << true << int(gloox::MessageEventDisplayed)
                                         << QStringList{QStringLiteral("displayed")};
        QTest::newRow("event offline") << true << int(gloox::MessageEventOffline)
                                       << QStringList{QStringLiteral("offline")};
        QTest::newRow("event cancel") << true << int(gloox::MessageEventCancel)
                                      << QStringList{QStringLiteral("composing false")};
        QTest::newRow("event invalid") << true << int(gloox::MessageEventInvalid) << QStringList{};
        // An active chat state is reported as "displayed" and gives no composing signal.
        QTest::newRow("state active") << false << int(gloox::ChatStateActive)
                                      << QStringList{QStringLiteral("displayed")};
        QTest::newRow("state composing") << false << int(gloox::ChatStateComposing)
                                         << QStringList{QStringLiteral("composing true")};
        QTest::newRow("state paused") << false << int(gloox::ChatStatePaused)
                                      << QStringList{QStringLiteral("composing false")};
        QTest::newRow("state inactive") << false << int(gloox::ChatStateInactive)
                                        << QStringList{QStringLiteral("composing false")};
        QTest::newRow("state gone") << false << int(gloox::ChatStateGone) << QStringList{};
        // 99 is not a value of the chat state enum; the handler has to ignore it without a signal.
        QTest::newRow("state out of range") << false << 99 << QStringList{};
    }

    void notices()
    {
        QFETCH(bool, isEvent);
        QFETCH(int, value);
        QFETCH(QStringList, expected);
        gloox::Client client(gloox::JID("alice@localhost/desk"), "pw");
        XmppChatSession session(&client, nullptr, m_logDir.path());
        QStringList got;
        // A failing QCOMPARE returns only from this lambda. The test is marked as failed, but the
        // slot that called it goes on and still adds its entry to got.
        auto from = [&](const QString &chatId) {
            QCOMPARE(chatId, kBob);
        };
        // The slots run during the handler call and append to one shared list, so got holds the
        // signals in the order they were emitted, across all four of them.
        connect(&session, &XmppChatSession::sigIsComposing, this, [&](QString f, QString, bool on) {
            from(f);
            got << (on ? QStringLiteral("composing true") : QStringLiteral("composing false"));
        });
        connect(&session, &XmppChatSession::sigMessageDelivered, this, [&](QString f) {
            from(f);
            got << QStringLiteral("delivered");
        });
        connect(&session, &XmppChatSession::sigMessageDisplayed, this, [&](QString f) {
            from(f);
            got << QStringLiteral("displayed");
        });
        connect(&session, &XmppChatSession::sigMessageOffline, this, [&](QString f) {
            from(f);
            got << QStringLiteral("offline");
        });
        const gloox::JID peer("bob@localhost/desk");
        if (isEvent)
            session.handleMessageEvent(peer, gloox::MessageEventType(value));
        else
            session.handleChatState(peer, gloox::ChatStateType(value));
        // Lists are equal only with the same entries in the same order, so a missing, extra or
        // swapped signal fails. An empty expected list demands that none of the four signals came.
        QCOMPARE(got, expected);
    }
};

// Provides a QCoreApplication without a GUI, which is enough because signals and handlers here run
// as direct calls.
QTEST_GUILESS_MAIN(TstXmppSession)
#include "tst_xmpp_session.moc"
