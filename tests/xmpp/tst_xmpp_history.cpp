// Archive requests without a server: the request element, one request at a
// time, which archived results are taken, and the archive's end element.
#include "HistoryEnd.h"
#include "HistoryResult.h"
#include "XmppChatSession.h"
#include "XmppHistory.h"
#include "XmppHistoryTexts.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

#include <gloox/client.h>
#include <gloox/delayeddelivery.h>
#include <gloox/error.h>
#include <gloox/forward.h>
#include <gloox/iq.h>
#include <gloox/message.h>
#include <gloox/parser.h>
#include <gloox/tag.h>
#include <gloox/taghandler.h>

namespace
{
// The full address, with a resource, used as the recipient of the stanzas built here. The
// requester is set up with the bare alice@localhost, so both forms meet in the sender checks.
const std::string kOwn = "alice@localhost/desk";

// The tags the requester sends, owned here.
struct SentTags {
    // The connection captures this and has no context object, so a recorder must stay alive and at
    // one address for as long as history can emit. Copying or moving one would leave the lambda
    // writing to the old object.
    explicit SentTags(XmppHistory &history)
    {
        // The lambda runs inside the emission, so a test can look at tags as soon as sendRequest
        // or handleIq returns. It takes ownership of the pointer; a second receiver that also
        // deletes the tag would free it twice.
        QObject::connect(&history, &XmppHistory::sigSendTag, [this](gloox::Tag *tag) {
            tags.emplace_back(tag);
        });
    }
    std::vector<std::unique_ptr<gloox::Tag>> tags;
};

// An archive result as the server sends it, with an optional archive time.
std::unique_ptr<gloox::Message> archived(const std::string &sender,
                                         const std::string &queryId,
                                         const std::string &archiveId,
                                         const std::string &body,
                                         const std::string &stamp = "2026-03-01T10:00:00Z")
{
    // This element lives on the stack and deletes its children at the end of the function, while
    // the message goes on to the caller. The extension built from it therefore has to take what it
    // needs during its construction.
    gloox::Tag result("result");
    result.setXmlns("urn:xmpp:mam:1");
    result.addAttribute("queryid", queryId);
    result.addAttribute("id", archiveId);
    auto *forwarded = new gloox::Tag(&result, "forwarded");
    forwarded->setXmlns(gloox::XMLNS_STANZA_FORWARDING);
    // An empty stamp leaves out the whole delay element instead of sending an empty one. That is
    // how archivedMessageFields gets a result without an archive time.
    if (!stamp.empty()) {
        auto *delay = new gloox::Tag(forwarded, "delay");
        delay->setXmlns(gloox::XMLNS_DELAY);
        delay->addAttribute("stamp", stamp);
    }
    // The archived message runs from bob to the own account whatever the outer sender is, so a
    // test can vary the envelope alone and still expect bob as the chat partner.
    auto *inner = new gloox::Tag(forwarded, "message");
    inner->setXmlns(gloox::XMLNS_CLIENT);
    inner->addAttribute("type", "chat");
    inner->addAttribute("from", "bob@localhost/desk");
    inner->addAttribute("to", kOwn);
    new gloox::Tag(inner, "body", body);
    auto msg = std::make_unique<gloox::Message>(gloox::Message::Normal, gloox::JID(kOwn));
    // With an empty sender the message has no from at all, the case the "no sender" row needs.
    if (!sender.empty())
        msg->setFrom(gloox::JID(sender));
    // The message owns its extensions and deletes them, so nothing else may keep or free this
    // pointer.
    msg->addExtension(new HistoryResult(&result));
    return msg;
}

// An answer that ends a request at once. The id must be the one from requestId() for the requester
// to take it. The good form carries a default HistoryEnd, on which the tests expect no further
// page; the error form carries only the stanza error and no HistoryEnd.
std::unique_ptr<gloox::IQ> finIq(const QString &id, bool error = false)
{
    auto iq =
        std::make_unique<gloox::IQ>(error ? gloox::IQ::Error : gloox::IQ::Result, gloox::JID(kOwn), id.toStdString());
    iq->setFrom(gloox::JID("alice@localhost"));
    if (error)
        iq->addExtension(new gloox::Error(gloox::StanzaErrorTypeCancel, gloox::StanzaErrorFeatureNotImplemented));
    else
        iq->addExtension(new HistoryEnd());
    return iq;
}

// The end of one page of the answer: the page's last archive id, and whether it is the last page.
std::unique_ptr<gloox::IQ> pageEndIq(const QString &id, const std::string &lastId, bool complete)
{
    auto iq = std::make_unique<gloox::IQ>(gloox::IQ::Result, gloox::JID(kOwn), id.toStdString());
    iq->setFrom(gloox::JID("alice@localhost"));
    // Unlike finIq, this goes through the constructor that reads an element, so the page's last id
    // and the complete mark arrive as they would from the wire.
    gloox::Tag fin("fin");
    fin.setXmlns(XmppHistoryTexts::mamNs);
    // When more pages follow, the attribute is missing and not "false".
    if (complete)
        fin.addAttribute("complete", "true");
    auto *set = new gloox::Tag(&fin, "set");
    set->setXmlns(XmppHistoryTexts::rsmNs);
    new gloox::Tag(set, "last", lastId);
    iq->addExtension(new HistoryEnd(&fin));
    return iq;
}

// One element read from its XML text.
struct TagReader : gloox::TagHandler {
    void handleTag(gloox::Tag *tag) override
    {
        // The parser deletes its tag after the handler returns, so a clone is kept. If several
        // elements came, the last one would replace the earlier ones.
        read.reset(tag->clone());
    }
    std::unique_ptr<gloox::Tag> read;
};

// Returns null when the text never completes an element, for instance with an unclosed tag;
// callers check the pointer before using it.
std::unique_ptr<gloox::Tag> parseTag(const QString &xml)
{
    TagReader reader;
    gloox::Parser parser(&reader);
    // feed takes its text by non-const reference, so it needs a named string and not a temporary.
    std::string text = xml.toStdString();
    parser.feed(text);
    // The member of a local object is not moved implicitly on return, and a unique_ptr cannot be
    // copied, so the move has to be written out.
    return std::move(reader.read);
}

// Takes the recorded arguments of one sigHistoryComplete emission and keeps the order of the list,
// so comparing the result checks sorting as well as content.
QStringList texts(const QList<QVariant> &args)
{
    QStringList out;
    for (const ChatMessage &m : args.at(0).value<QList<ChatMessage>>())
        out << m.text;
    return out;
}
} // namespace

class TstXmppHistory : public QObject
{
    Q_OBJECT

    QTemporaryDir m_logDir;

private slots:
    // Qt Test runs this once before the other slots, so the list type is known before the first
    // QSignalSpy on sigHistoryComplete is made. The spy can only record arguments whose types are
    // in the meta-type system.
    void initTestCase()
    {
        qRegisterMetaType<QList<ChatMessage>>("QList<ChatMessage>");
    }

    void requestElement_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("expectedStart"); // empty: no form
        QTest::newRow("no start: from the beginning") << QDateTime() << QString();
        // The last millisecond of a month shows that the fraction is neither dropped nor rounded:
        // rounding up would give 1 February.
        QTest::newRow("UTC start, the instant itself")
            << QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59, 999), Qt::UTC) << "2026-01-31T23:59:59.999Z";
        // 7200 s is an offset of two hours, so 12:00 becomes 10:00 UTC. The milliseconds are
        // written even when they are zero.
        QTest::newRow("an offset start goes out as UTC")
            << QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::OffsetFromUTC, 7200) << "2026-06-01T10:00:00.000Z";
    }

    void requestElement()
    {
        QFETCH(QDateTime, start);
        QFETCH(QString, expectedStart);
        XmppHistory history(m_logDir.path());
        SentTags sent(history);
        history.sendRequest(start);
        QCOMPARE(sent.tags.size(), size_t(1));
        const gloox::Tag *iq = sent.tags.front().get();
        QCOMPARE(QString::fromStdString(iq->name()), QStringLiteral("iq"));
        QCOMPARE(QString::fromStdString(iq->findAttribute("type")), QStringLiteral("set"));
        // Without a recipient, the server handles the stanza for the sender's own account, which
        // is where the archive is.
        QVERIFY(!iq->hasAttribute("to"));
        const QString id = QString::fromStdString(iq->findAttribute("id"));
        // One id does two jobs: as the stanza id it pairs the request with its end, and as the
        // queryid below it pairs the request with its results.
        QCOMPARE(id, history.requestId());
        // A UUID in braces and lower case, in groups of 8, 4, 4, 4 and 12 hex digits; the repeated
        // part of the pattern covers the three middle groups.
        QVERIFY(QRegularExpression(QStringLiteral("^\\{[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\\}$"))
                    .match(id)
                    .hasMatch());
        const gloox::Tag *query = iq->findChild("query", "xmlns", "urn:xmpp:mam:1");
        QVERIFY(query);
        QCOMPARE(QString::fromStdString(query->findAttribute("queryid")), id);
        const gloox::Tag *form = query->findChild("x", "xmlns", "jabber:x:data");
        // With no start the form is left out entirely. A form with an empty start field would fail
        // here.
        if (expectedStart.isEmpty()) {
            QVERIFY(!form);
            return;
        }
        QVERIFY(form);
        QCOMPARE(form->findAttribute("type"), std::string("submit"));
        // The hidden FORM_TYPE field names what the form belongs to, so its value has to equal the
        // namespace of the query around it.
        const gloox::Tag *formType = form->findChild("field", "var", "FORM_TYPE");
        QVERIFY(formType && formType->findAttribute("type") == "hidden");
        QCOMPARE(formType->findChild("value")->cdata(), std::string("urn:xmpp:mam:1"));
        const gloox::Tag *field = form->findChild("field", "var", "start");
        QVERIFY(field);
        QCOMPARE(QString::fromStdString(field->findChild("value")->cdata()), expectedStart);
    }

    // One request at a time; its own end, an error or the time-out ends it.
    void oneRequestAtATime()
    {
        XmppHistory history(m_logDir.path());
        history.setAccount(QStringLiteral("alice@localhost"));
        SentTags sent(history);
        QSignalSpy complete(&history, &XmppHistory::sigHistoryComplete);
        history.sendRequest(QDateTime());
        // Sent while the first request is pending, this call is dropped and not queued. The count
        // stays at 1 here, and after the first end it only reaches 2 through the explicit request
        // further down.
        history.sendRequest(QDateTime::currentDateTimeUtc());
        QCOMPARE(sent.tags.size(), size_t(1));
        const QString first = history.requestId();

        // An end with a foreign id returns false, leaving the stanza to other handlers, and the
        // pending request is untouched.
        QVERIFY(!history.handleIq(*finIq(QStringLiteral("{another}"))));
        QVERIFY(history.isPending());
        QVERIFY(history.handleIq(*finIq(first)));
        QVERIFY(!history.isPending());
        QCOMPARE(complete.count(), 1);
        // Answered once: the same end again is not ours any more.
        QVERIFY(!history.handleIq(*finIq(first)));

        history.sendRequest(QDateTime());
        QCOMPARE(sent.tags.size(), size_t(2));
        // A new id for the new request keeps a late answer to the old one from ending it.
        QVERIFY(history.requestId() != first);
        history.addMessage(QStringLiteral("a1"), ChatMessage{});
        // An error ends the request just as a normal end does and still hands over what was
        // collected, here the one message "a1".
        QVERIFY(history.handleIq(*finIq(history.requestId(), true)));
        QCOMPARE(complete.count(), 2);
        QCOMPARE(complete.last().at(0).value<QList<ChatMessage>>().size(), 1);

        // Without an answer the request ends after 5 s, with what it collected.
        history.sendRequest(QDateTime());
        history.addMessage(QStringLiteral("a2"), ChatMessage{});
        // The macro keeps the event loop running, without which the time-out could not fire. It
        // returns as soon as the request ends; 15 s is only the limit, with room for a slow
        // machine.
        QTRY_VERIFY_WITH_TIMEOUT(!history.isPending(), 15000);
        QCOMPARE(complete.count(), 3);
        // The size is 1 and not 2 because "a1" was already handed over with the error before.
        QCOMPARE(complete.last().at(0).value<QList<ChatMessage>>().size(), 1);
    }

    // Archived results reach the collection only from the account and for the pending query.
    void archivedResults_data()
    {
        QTest::addColumn<QString>("sender");
        // False puts a made-up query id into the result in place of the one from requestId().
        QTest::addColumn<bool>("rightQuery");
        // False ends the request before the result arrives, so the result carries an id that was
        // right but is no longer in use.
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("kept");
        QTest::newRow("from the account") << "alice@localhost" << true << true << true;
        QTest::newRow("no sender") << "" << true << true << true;
        QTest::newRow("another account") << "mallory@localhost/x" << true << true << false;
        // Bob did write the message inside, but what counts is who sent the envelope, and an
        // archive result has to come from the own account.
        QTest::newRow("the peer itself") << "bob@localhost" << true << true << false;
        QTest::newRow("another query") << "alice@localhost" << false << true << false;
        QTest::newRow("no request pending") << "alice@localhost" << true << false << false;
    }

    void archivedResults()
    {
        QFETCH(QString, sender);
        QFETCH(bool, rightQuery);
        QFETCH(bool, pending);
        QFETCH(bool, kept);
        // The client is never connected; the session gets its messages through direct calls to
        // handleMessage.
        gloox::Client client(gloox::JID(kOwn), "pw");
        XmppChatSession session(&client, nullptr, m_logDir.path());
        XmppHistory history(m_logDir.path());
        history.setAccount(QStringLiteral("alice@localhost"));
        SentTags sent(history);
        QSignalSpy received(&session, &XmppChatSession::sigMessageReceived);
        // The engine's wiring: results the requester accepts are collected.
        connect(&session, &XmppChatSession::sigMessageHistory, [&](QString key, ChatMessage m, QString queryId) {
            // The signal does not carry the outer sender, so the rows with a wrong sender rely on
            // the session to stop the message. The query id and the pending state are judged here,
            // by the requester.
            if (history.acceptsResult(queryId, QString()))
                history.addMessage(key, m);
        });
        QSignalSpy complete(&history, &XmppHistory::sigHistoryComplete);
        history.sendRequest(QDateTime());
        const QString id = history.requestId();
        if (!pending)
            QVERIFY(history.handleIq(*finIq(id)));
        session.handleMessage(
            *archived(sender.toStdString(), rightQuery ? id.toStdString() : "{guess}", "A1", "archiviato"));
        // An archived result must not show up as a live message as well, whether it is kept or
        // not.
        QCOMPARE(received.count(), 0);
        // The first request is already over in this case. A second one is opened so that its end
        // reports a list, which would contain the late result had it been collected.
        if (!pending)
            history.sendRequest(QDateTime());
        QVERIFY(history.handleIq(*finIq(history.requestId())));
        QCOMPARE(texts(complete.last()), kept ? QStringList{QStringLiteral("archiviato")} : QStringList{});
    }

    // Only the session is involved here. It emits sigMessageHistory although no request was ever
    // made, since matching the query is the requester's part. The signal's arguments are the
    // archive id, the message and the query id, in that order.
    void archivedMessageFields()
    {
        gloox::Client client(gloox::JID(kOwn), "pw");
        XmppChatSession session(&client, nullptr, m_logDir.path());
        QSignalSpy history(&session, &XmppChatSession::sigMessageHistory);
        // 12:30:00.250 at +02:00 is 10:30:00.250 UTC, the value expected below.
        session.handleMessage(*archived("alice@localhost", "{q}", "B7", "ciao", "2026-03-01T12:30:00.250+02:00"));
        session.handleMessage(*archived("", "{q}", "B8", "senza data", ""));
        QCOMPARE(history.count(), 2);
        QCOMPARE(history.at(0).at(0).toString(), QStringLiteral("B7"));
        QCOMPARE(history.at(0).at(2).toString(), QStringLiteral("{q}"));
        const ChatMessage m = history.at(0).at(1).value<ChatMessage>();
        QCOMPARE(m.type, int(ChatMessageType::History));
        // The chat is named after the bare address of the partner: bob@localhost/desk loses its
        // resource.
        QCOMPARE(m.chatId, QStringLiteral("bob@localhost"));
        QCOMPARE(m.direction, int(ChatMessageDirection::Received));
        QCOMPARE(m.text, QStringLiteral("ciao"));
        QCOMPARE(m.deliveredTime, QDateTime(QDate(2026, 3, 1), QTime(10, 30, 0, 250), Qt::UTC));
        // Comparing two QDateTime values compares instants, so a local time for the same instant
        // would pass the line above. The time spec needs its own check.
        QCOMPARE(m.deliveredTime.timeSpec(), Qt::UTC);
        // No archive time: the time of arrival.
        const ChatMessage undated = history.at(1).at(1).value<ChatMessage>();
        QVERIFY(qAbs(undated.deliveredTime.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    }

    // Collected by archive id (a later copy replaces the earlier), reported
    // in time order, those of one time in arrival order; an answer reports
    // only what came since the one before.
    void collection()
    {
        XmppHistory history(m_logDir.path());
        history.setAccount(QStringLiteral("alice@localhost"));
        SentTags sent(history);
        QSignalSpy complete(&history, &XmppHistory::sigHistoryComplete);
        // Only the hour differs between the messages, so it alone decides the order by time.
        auto message = [](const char *text, int hour) {
            ChatMessage m;
            m.text = QString::fromLatin1(text);
            m.deliveredTime = QDateTime(QDate(2026, 3, 1), QTime(hour, 0), Qt::UTC);
            return m;
        };
        history.sendRequest(QDateTime());
        history.addMessage(QStringLiteral("b"), message("first b", 10));
        history.addMessage(QStringLiteral("a"), message("a", 11));
        history.addMessage(QStringLiteral("c"), message("c", 9));
        // Same archive id as the first message, so three entries remain of four. Sorted by hour
        // they are c at 9, "second b" at 10 and a at 11, although they arrived as b, a, c.
        history.addMessage(QStringLiteral("b"), message("second b", 10));
        QVERIFY(history.handleIq(*finIq(history.requestId())));
        QCOMPARE(texts(complete.last()),
                 (QStringList{QStringLiteral("c"), QStringLiteral("second b"), QStringLiteral("a")}));
        history.sendRequest(QDateTime());
        // The hour is that of "second b" from the answer before, yet only this message is
        // reported: the collection starts empty again after each report.
        history.addMessage(QStringLiteral("0"), message("same hour as b, later", 10));
        QVERIFY(history.handleIq(*finIq(history.requestId())));
        QCOMPARE(texts(complete.last()), (QStringList{QStringLiteral("same hour as b, later")}));
    }

    // Page after page until the server says the last one came; a page that
    // brings nothing, or names the same last result again, ends it as well.
    void pagesUntilTheLast()
    {
        XmppHistory history(m_logDir.path());
        history.setAccount(QStringLiteral("alice@localhost"));
        SentTags sent(history);
        QSignalSpy complete(&history, &XmppHistory::sigHistoryComplete);
        const QDateTime start(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
        history.sendRequest(start);
        // The first request carries no paging element; only the follow-up names a place to
        // continue from.
        QVERIFY(!sent.tags.back()->findChild("query")->findChild("set"));
        history.addMessage(QStringLiteral("x1"), ChatMessage{});
        // The page brought x1 and is not marked complete, so handleIq takes it, sends the next
        // request at once and emits no completion yet.
        QVERIFY(history.handleIq(*pageEndIq(history.requestId(), "x1", false)));
        QCOMPARE(complete.count(), 0);
        QVERIFY(history.isPending());
        QCOMPARE(sent.tags.size(), size_t(2));
        // The next page: the same window, after the last result of the page before.
        const gloox::Tag *query = sent.tags.back()->findChild("query");
        // The follow-up is checked against the current requestId(), which the end of the next page
        // must also carry. Read the id again after each page and do not keep an old one.
        QCOMPARE(query->findAttribute("queryid"), history.requestId().toStdString());
        QVERIFY(query->findChild("x"));
        const gloox::Tag *set = query->findChild("set", "xmlns", XmppHistoryTexts::rsmNs);
        QVERIFY(set && set->findChild("after"));
        QCOMPARE(set->findChild("after")->cdata(), std::string("x1"));
        history.addMessage(QStringLiteral("x2"), ChatMessage{});
        QVERIFY(history.handleIq(*pageEndIq(history.requestId(), "x2", true)));
        QCOMPARE(complete.count(), 1);
        // Both pages arrive in a single report: x1 from the first and x2 from the second.
        QCOMPARE(complete.last().at(0).value<ChatMessageList>().size(), 2);
        QVERIFY(!history.isPending());

        history.sendRequest(start);
        // No result was added since the request, so the request ends although the page is not
        // marked complete.
        QVERIFY(history.handleIq(*pageEndIq(history.requestId(), "x2", false)));
        QCOMPARE(complete.count(), 2);
        history.sendRequest(start);
        history.addMessage(QStringLiteral("x3"), ChatMessage{});
        QVERIFY(history.handleIq(*pageEndIq(history.requestId(), "x3", false)));
        history.addMessage(QStringLiteral("x4"), ChatMessage{});
        // A new result did arrive, but the page names x3 as its last id again. Asking for what
        // comes after x3 would fetch the same page over and over, so the request ends here.
        QVERIFY(history.handleIq(*pageEndIq(history.requestId(), "x3", false)));
        QCOMPARE(complete.count(), 3);
    }

    void endElement_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QList<int>>("values"); // first, last, count
        QTest::addColumn<QString>("rendered");
        QTest::newRow("numbers") << "<fin xmlns='urn:xmpp:mam:1'><set xmlns='http://jabber.org/protocol/rsm'>"
                                    "<first>3</first><last>9</last><count>7</count></set></fin>"
                                 << QList<int>{3, 9, 7}
                                 << "<fin xmlns='urn:xmpp:mam:1'><set xmlns='http://jabber.org/protocol/rsm'>"
                                    "<first>3</first><last>9</last><count>7</count></set></fin>";
        // Ids that are not numbers read as 0, and a 0 is left out when the element is written
        // again. The count is kept, so only that child remains.
        QTest::newRow("archive ids that are not numbers")
            << "<fin xmlns='urn:xmpp:mam:1'><set xmlns='http://jabber.org/protocol/rsm'>"
               "<first>a-1</first><last>b-2</last><count>2</count></set></fin>"
            << QList<int>{0, 0, 2}
            << "<fin xmlns='urn:xmpp:mam:1'><set xmlns='http://jabber.org/protocol/rsm'><count>2</count></set></fin>";
        // An element of another namespace is not read at all: its count of 2 becomes 0. Written
        // out, the object still uses its own namespace and always shows a count, even 0.
        QTest::newRow("another namespace") << "<fin xmlns='urn:xmpp:mam:2'><set xmlns='http://jabber.org/protocol/rsm'>"
                                              "<count>2</count></set></fin>"
                                           << QList<int>{0, 0, 0}
                                           << "<fin xmlns='urn:xmpp:mam:1'><set "
                                              "xmlns='http://jabber.org/protocol/rsm'><count>0</count></set></fin>";
    }

    void endElement()
    {
        QFETCH(QString, xml);
        QFETCH(QList<int>, values);
        QFETCH(QString, rendered);
        std::unique_ptr<gloox::Tag> tag = parseTag(xml);
        QVERIFY(tag);
        const HistoryEnd end(tag.get());
        QCOMPARE((QList<int>{int(end.first()), int(end.last()), int(end.count())}), values);
        // The element is rendered from a clone and not from the original, so one comparison covers
        // both clone() and tag(). Both return new objects that the caller has to delete.
        std::unique_ptr<gloox::StanzaExtension> copy(end.clone());
        std::unique_ptr<gloox::Tag> out(copy->tag());
        QCOMPARE(QString::fromStdString(out->xml()), rendered);
        // gloox uses this path to decide which incoming stanzas get the extension, so a wrong
        // element name or namespace would mean the extension is never created for them.
        QCOMPARE(end.filterString(), std::string("/iq/fin[@xmlns='urn:xmpp:mam:1']"));
        QCOMPARE(HistoryResult().filterString(), std::string("/message/result[@xmlns='urn:xmpp:mam:1']"));
    }
};

// Runs with a QCoreApplication and no GUI; its event loop is what lets the time-out in
// oneRequestAtATime fire.
QTEST_GUILESS_MAIN(TstXmppHistory)
#include "tst_xmpp_history.moc"
