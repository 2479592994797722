// Directory, contacts book and call-history requests against the fake CTI
// server, and the parts of the keep-alive that need no waiting: which timers
// a login starts, the GUI keep-alive's ticks, the chat interval and the
// periodic call-history slot.
#include "LinkoraFixture.h"
#include "SignalLog.h"

#include "ProtocolConstants.h"
#include "SimpleXmlParser.h"

#include <QtCore/QTimer>

#include <memory>

namespace
{

// A logged-in session in one application mode.
struct Session {
    // The server's reply and banner are set here because both must be in place before start()
    // connects. The log is attached this early as well, so signals raised during login are
    // recorded, and tests take a mark to leave them out.
    explicit Session(LINKORA::AppMode appMode,
                     const QString &capabilities,
                     const QString &bannerApi = QStringLiteral("6.1"))
        : mode(appMode)
    {
        FakeCtiServer::LoginReply reply = FakeCtiServer::LoginReply::accept(QStringLiteral("201"));
        reply.capabilities = capabilities;
        server.setLoginReply(reply);
        server.setBanner(bannerApi);
        signalLog.reset(new SignalLog(fixture.linkora.get()));
    }
    bool start()
    {
        // The order matters and the first failure ends the chain: the server has to listen before
        // the client connects. The closing sync() drains the login traffic, so that a later
        // tagsAfter() counts only what its own action caused.
        return server.start() && fixture.init() && fixture.connectTo(server, QStringLiteral("secret"), mode)
            && fixture.waitLogged() && sync();
    }
    // The body of the request the client sent last with this tag.
    QString lastBody(const QString &tag) const
    {
        const QList<FakeCtiServer::Request> found = server.requests(tag);
        if (found.isEmpty())
            return QString();
        const QString text = found.last().text;
        // Searching for the tag without its closing bracket finds both forms, "<GetCDR/>" and
        // "<GetCDR><LastEntryUid>...". The result runs up to "</Request>" and so includes the tag
        // itself.
        const int from = text.indexOf(QLatin1Char('<') + tag);
        const int to = text.indexOf(QLatin1String("</Request>"));
        // A null string stands for "no such request" or "not inside a Request element"; it equals
        // none of the bodies the tests expect, so the comparison fails there.
        return from < 0 || to < from ? QString() : text.mid(from, to - from);
    }
    // Waits until the library thread has worked off what is queued and the
    // server has read what it sent: a message the library always acknowledges,
    // recognised by its own UUID (the acknowledgement of an earlier message,
    // such as the login reply, may still be on its way).
    bool sync()
    {
        QString uuid;
        fixture.linkora->injectMessage(
            FakeCtiServer::envelope(QStringLiteral("<ChannelStatus><Channel>end</Channel></ChannelStatus>"),
                                    QStringLiteral("6.1"),
                                    &uuid));
        // Every acknowledgement is searched, not just the last, because others may arrive before
        // or after the one for this UUID. False after 15 s means the end mark never came back.
        return QTest::qWaitFor(
            [&] {
                const QList<FakeCtiServer::Request> acks = server.requests(QStringLiteral("MsgAck"));
                return std::any_of(acks.cbegin(), acks.cend(), [&](const FakeCtiServer::Request &r) {
                    return SimpleXmlParser::getDecodedTagValue(r.text, QStringLiteral("AckUUID")) == uuid;
                });
            },
            15000);
    }
    // Requests of these tags sent from now on, in order.
    QStringList tagsAfter(const std::function<void()> &action, const QStringList &tags)
    {
        // The number of requests so far serves as the starting index: with 5 already received,
        // mid(5) below begins at the sixth.
        const int mark = server.requests().size();
        action();
        // The end mark is injected after the action, so its acknowledgement shows that the
        // action's requests have arrived too. Without it an empty result could just mean that the
        // test looked too early.
        const bool through = sync();
        QStringList seen;
        // This extra entry makes a timeout fail even those tests that expect an empty list.
        if (!through)
            seen << QStringLiteral("(no end mark)");
        // Filtering by tag keeps out the acknowledgement sync() itself provokes, and keep-alives
        // that happen to fall into the interval.
        for (const FakeCtiServer::Request &r : server.requests().mid(mark)) {
            if (tags.contains(r.tag))
                seen << r.tag;
        }
        return seen;
    }

    // Kept from the constructor because start() needs it only when connecting. The members below
    // are destroyed in reverse order: the log goes before the fixture whose library object it
    // observes, and the server outlives the client connected to it.
    LINKORA::AppMode mode;
    FakeCtiServer server;
    LinkoraFixture fixture;
    std::unique_ptr<SignalLog> signalLog;
};

// Shared filter for tagsAfter(). It names all four requests, so a test expecting one of them also
// fails when another is sent unasked.
const QStringList kDirectoryTags{QStringLiteral("GetPhonebook"),
                                 QStringLiteral("GetExtenList"),
                                 QStringLiteral("GetPeerStatus"),
                                 QStringLiteral("GetCDR")};

// Timers of the library object with this interval, as (active) flags; read
// in the library thread.
QList<bool> timersWithInterval(LinkoraFixture &f, int interval)
{
    // Filled by reference from the other thread, which relies on inThread() returning only after
    // the lambda has run. An empty result means no such timer exists; a single false means it
    // exists but is stopped.
    QList<bool> active;
    f.inThread([&] {
        // findChildren() searches recursively, so timers owned by child objects of the library are
        // counted too.
        for (QTimer *timer : f.linkora->findChildren<QTimer *>()) {
            if (timer->interval() == interval)
                active << timer->isActive();
        }
    });
    return active;
}

} // namespace

class TestLinkoraDirectory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void contactsList_data();
    void contactsList();
    void contactsBookBeforeAndAfterReplies();
    void identitiesRequestByVersion_data();
    void identitiesRequestByVersion();
    void callHistoryDesktop();
    void callHistoryMobile();
    void loggerModeAsksForNothing();
    void timersOfALogin();
    void guiKeepAliveTicks();
    void chatKeepAliveInterval();
    void keepAliveWithoutSocket();

private:
    // Started once and shared by several tests, so their logs and request lists keep growing;
    // users compare against a mark or the last request. Tests that need an empty book, a fresh
    // store or another banner build their own Session.
    std::unique_ptr<Session> m_desktop;
    std::unique_ptr<Session> m_mobile;
};

void TestLinkoraDirectory::initTestCase()
{
    registerSessionTypes();
    // Has to come before the first connection. If anything in this function fails, Qt Test skips
    // the remaining tests, so they may use both sessions without checking them.
    QVERIFY2(FakeCtiServer::trustTestCa(), qPrintable(FakeCtiServer::certificateError()));
    m_desktop.reset(new Session(LINKORA::APP_MODE_ZCTI_PRO, QStringLiteral("zcti_pro")));
    m_mobile.reset(new Session(LINKORA::APP_MODE_ZCTI_MOBILE, QStringLiteral("zcti_mobile")));
    QVERIFY(m_desktop->start());
    QVERIFY(m_mobile->start());
}

void TestLinkoraDirectory::contactsList_data()
{
    QTest::addColumn<bool>("current");
    QTest::addColumn<int>("types");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<bool>("emitted");
    // The types are bit flags: 2 alone asks for the extensions, 4 for nothing, and 3 adds the
    // phonebook through bit 1. So 7 = 1 + 2 + 4 expects the same two requests as 3.
    QTest::newRow("all") << false << 7 << QStringList{QStringLiteral("GetPhonebook"), QStringLiteral("GetExtenList")}
                         << false;
    QTest::newRow("PBX and extensions, in that order")
        << false << 3 << QStringList{QStringLiteral("GetPhonebook"), QStringLiteral("GetExtenList")} << false;
    QTest::newRow("extensions") << false << 2 << QStringList{QStringLiteral("GetExtenList")} << false;
    QTest::newRow("Outlook asks for nothing") << false << 4 << QStringList{} << false;
    // With current set, the book in memory is signalled at once, even with no type chosen, and the
    // server is not asked.
    QTest::newRow("current ignores the types") << true << 0 << QStringList{} << true;
}

void TestLinkoraDirectory::contactsList()
{
    QFETCH(bool, current);
    QFETCH(int, types);
    QFETCH(QStringList, requests);
    QFETCH(bool, emitted);
    Session &s = *m_desktop;
    // Taken for each row, since the session is shared and an earlier row's signal would otherwise
    // count.
    const int mark = s.signalLog->mark();
    const QStringList seen = s.tagsAfter(
        [&] {
            // A failing QVERIFY leaves only this lambda; the test is marked as failed but still
            // runs on to the comparisons.
            QVERIFY(s.fixture.linkora->getContactsList(current, LINKORA::PhonebookTypeFlags(types)));
        },
        kDirectoryTags);
    QCOMPARE(seen, requests);
    const bool signalled =
        s.signalLog->indexOf("sigPhonebookChanged(PhoneBookList,LINKORA::PhonebookTypeFlags)", mark) >= 0;
    QCOMPARE(signalled, emitted);
}

void TestLinkoraDirectory::contactsBookBeforeAndAfterReplies()
{
    // Needs a book that no reply has filled yet, hence a session of its own.
    Session s(LINKORA::APP_MODE_ZCTI_PRO, QStringLiteral("zcti_pro"));
    QVERIFY(s.start());
    const QByteArray changed = "sigPhonebookChanged(PhoneBookList,LINKORA::PhonebookTypeFlags)";
    int mark = s.signalLog->mark();
    QVERIFY(s.fixture.linkora->getContactsList(true));
    QTRY_VERIFY(s.signalLog->indexOf(changed, mark) >= 0);
    SignalLog::Entry entry = s.signalLog->at(s.signalLog->indexOf(changed, mark));
    // Before the first reply the signal still comes, with no books and no type flags, so a caller
    // gets an answer either way.
    QVERIFY(qvariant_cast<PhoneBookList>(entry.args.at(0)).isEmpty());
    QCOMPARE(qvariant_cast<LINKORA::PhonebookTypeFlags>(entry.args.at(1)), LINKORA::PhonebookTypeFlags());

    // A phonebook reply alone: the empty extension book, then the PBX books.
    s.server.send(FakeCtiServer::envelope(
        QStringLiteral("<PhoneBookList><PhoneBook><User><First>Bruno</First><Contacts><Contact><Type>EXTEN</Type>"
                       "<Value>0612</Value></Contact></Contacts></User></PhoneBook></PhoneBookList>")));
    mark = s.signalLog->mark();
    QTRY_VERIFY(s.signalLog->indexOf(changed, mark) >= 0);
    // Moved past the signal the reply itself caused, so that only the one answering the next call
    // can match.
    mark = s.signalLog->mark();
    QVERIFY(s.fixture.linkora->getContactsList(true, LINKORA::PhonebookTypeFlags()));
    QTRY_VERIFY(s.signalLog->indexOf(changed, mark) >= 0);
    entry = s.signalLog->at(s.signalLog->indexOf(changed, mark));
    const PhoneBookList book = qvariant_cast<PhoneBookList>(entry.args.at(0));
    // Index 0 is the extension book, empty because no extension list was received, and Bruno's
    // book follows at index 1. The flags checked below name what has been loaded, not the empty
    // set passed in the call.
    QCOMPARE(book.size(), 3);
    QVERIFY(book.first().entries.isEmpty());
    QCOMPARE(book.at(1).entries.first().firstName, QStringLiteral("Bruno"));
    QCOMPARE(qvariant_cast<LINKORA::PhonebookTypeFlags>(entry.args.at(1)),
             LINKORA::PhonebookTypeFlags(LINKORA::PB_TYPE_ZELTRONA));
}

// The form of the empty element changes between 5.1 and 5.2, so the rows sit on both sides of that
// border. The 10.0 row guards against comparing versions as text, where "10.0" sorts before "5.2"
// and would get the long form.
void TestLinkoraDirectory::identitiesRequestByVersion_data()
{
    QTest::addColumn<QString>("bannerApi");
    QTest::addColumn<QString>("body");
    QTest::newRow("4.0") << "4.0"
                         << "<GetPeerStatus></GetPeerStatus>";
    QTest::newRow("5.1") << "5.1"
                         << "<GetPeerStatus></GetPeerStatus>";
    QTest::newRow("5.2") << "5.2"
                         << "<GetPeerStatus/>";
    QTest::newRow("6.1") << "6.1"
                         << "<GetPeerStatus/>";
    // Numerically above 5.2; the session speaks 6.1 to it.
    QTest::newRow("10.0") << "10.0"
                          << "<GetPeerStatus/>";
}

void TestLinkoraDirectory::identitiesRequestByVersion()
{
    QFETCH(QString, bannerApi);
    QFETCH(QString, body);
    // One session per row, because the banner must be set before connecting.
    Session s(LINKORA::APP_MODE_ZCTI_PRO, QStringLiteral("zcti_pro"), bannerApi);
    QVERIFY(s.start());
    QVERIFY(s.fixture.linkora->getIdentities());
    // A true result from getIdentities() does not show that the request has arrived, so it is
    // awaited before its body is read.
    QVERIFY(s.server.waitForRequest(QStringLiteral("GetPeerStatus")));
    QCOMPARE(s.lastBody(QStringLiteral("GetPeerStatus")), body);
    QTRY_VERIFY(s.fixture.mainLog().contains(QStringLiteral("bool Linkora::getIdentities() Getting Identities")));
}

void TestLinkoraDirectory::callHistoryDesktop()
{
    // A fresh store: no newest entry yet.
    Session s(LINKORA::APP_MODE_ZCTI_PRO, QStringLiteral("zcti_pro"));
    QVERIFY(s.start());
    const QDateTime before = QDateTime::currentDateTime();
    QCOMPARE(s.tagsAfter(
                 [&] {
                     QVERIFY(s.fixture.linkora->getCDR());
                 },
                 kDirectoryTags),
             QStringList{QStringLiteral("GetCDR")});
    const QString request = s.server.requests(QStringLiteral("GetCDR")).last().text;
    // Counting the tag itself also rules out an empty element, not just an empty value.
    QCOMPARE(request.count(QStringLiteral("<LastEntryUid>")), 0);
    const QDateTime end = QDateTime::fromString(SimpleXmlParser::getDecodedTagValue(request, QStringLiteral("EndDate")),
                                                ZCONST::DATE_FORMAT());
    // The start is compared with addMonths(-1), which keeps to the calendar: from 31 March it goes
    // to the last day of February, not back a fixed number of days.
    const QDateTime start =
        QDateTime::fromString(SimpleXmlParser::getDecodedTagValue(request, QStringLiteral("StartDate")),
                              ZCONST::DATE_FORMAT());
    // A date that does not parse yields an invalid QDateTime, for which the comparisons below
    // would prove nothing.
    QVERIFY(end.isValid() && start.isValid());
    QVERIFY(qAbs(before.msecsTo(end)) < 60000);
    // One calendar month back, the same time of day to the millisecond.
    QCOMPARE(start, end.addMonths(-1));
    QTRY_VERIFY(s.fixture.mainLog().contains(QStringLiteral("Getting CDR from ")));

    // A given uid is sent as it is.
    s.tagsAfter(
        [&] {
            s.fixture.linkora->getCDR(false, QStringLiteral("77"));
        },
        kDirectoryTags);
    QCOMPARE(SimpleXmlParser::getDecodedTagValue(s.server.requests(QStringLiteral("GetCDR")).last().text,
                                                 QStringLiteral("LastEntryUid")),
             QStringLiteral("77"));

    // The current history comes from the store; nothing is asked for.
    const int mark = s.signalLog->mark();
    QCOMPARE(s.tagsAfter(
                 [&] {
                     s.fixture.linkora->getCDR(true);
                 },
                 kDirectoryTags),
             QStringList{});
    QTRY_VERIFY(s.signalLog->indexOf("sigCdrChanged(Cdr)", mark) >= 0);

    // The periodic refresh asks for the history as getCDR(false) does.
    QCOMPARE(s.tagsAfter(
                 [&] {
                     // Called by name through the meta-object system, so a renamed slot shows up
                     // only at run time. For an object in another thread the call is queued, ahead
                     // of the end mark that tagsAfter() injects next.
                     QMetaObject::invokeMethod(s.fixture.linkora.get(), "getPeriodicData");
                 },
                 kDirectoryTags),
             QStringList{QStringLiteral("GetCDR")});
}

void TestLinkoraDirectory::callHistoryMobile()
{
    Session &s = *m_mobile;
    // Covers both calls below: in this mode neither may signal a history from the store, unlike
    // getCDR(true) on the desktop.
    const int mark = s.signalLog->mark();
    QCOMPARE(s.tagsAfter(
                 [&] {
                     // The same call that stays local on the desktop sends a request here, and
                     // without a uid its body is empty, with no date range.
                     s.fixture.linkora->getCDR(true);
                 },
                 kDirectoryTags),
             QStringList{QStringLiteral("GetCDR")});
    QCOMPARE(s.lastBody(QStringLiteral("GetCDR")), QStringLiteral("<GetCDR/>"));
    s.tagsAfter(
        [&] {
            s.fixture.linkora->getCDR(false, QStringLiteral("12"));
        },
        kDirectoryTags);
    QCOMPARE(s.lastBody(QStringLiteral("GetCDR")), QStringLiteral("<GetCDR><LastEntryUid>12</LastEntryUid></GetCDR>"));
    QCOMPARE(s.signalLog->indexOf("sigCdrChanged(Cdr)", mark), -1);
    QTRY_VERIFY(s.fixture.mainLog().contains(QStringLiteral("Getting CDR for mobile from entry")));
}

void TestLinkoraDirectory::loggerModeAsksForNothing()
{
    Session s(LINKORA::APP_MODE_ZLOGGER, QStringLiteral("zlogger"));
    QVERIFY(s.start());
    QCOMPARE(s.tagsAfter(
                 [&] {
                     // Both ways of asking run in one action, so a single empty list covers the
                     // direct call and the periodic slot.
                     s.fixture.linkora->getCDR();
                     QMetaObject::invokeMethod(s.fixture.linkora.get(), "getPeriodicData");
                 },
                 kDirectoryTags),
             QStringList{});
    // Started at login all the same: it ticks without asking.
    QCOMPARE(timersWithInterval(s.fixture, 300000), QList<bool>{true});
}

void TestLinkoraDirectory::timersOfALogin()
{
    // Keep-alive every 30 s in every mode; the history refresh outside the
    // mobile modes only; the reply window closed until a keep-alive goes out.
    QCOMPARE(timersWithInterval(m_desktop->fixture, 30000), QList<bool>{true});
    // Comparing with a one-element list also checks that exactly one timer has this interval, here
    // 5 minutes.
    QCOMPARE(timersWithInterval(m_desktop->fixture, 300000), QList<bool>{true});
    QCOMPARE(timersWithInterval(m_mobile->fixture, 30000), QList<bool>{true});
    // Accepts both a timer that was never created and one that is merely stopped.
    QVERIFY(!timersWithInterval(m_mobile->fixture, 300000).contains(true));
    // Starts as true so that the test fails if the lambda does not run. Inside, one active
    // single-shot timer is enough to count as an open window.
    bool windowOpen = true;
    m_desktop->fixture.inThread([&] {
        windowOpen = false;
        for (QTimer *timer : m_desktop->fixture.linkora->findChildren<QTimer *>())
            windowOpen = windowOpen || (timer->isSingleShot() && timer->isActive());
    });
    QVERIFY(!windowOpen);
}

void TestLinkoraDirectory::guiKeepAliveTicks()
{
    // Without a login the 30 s keep-alive is not running, so a timer with that interval can only
    // be the GUI one.
    LinkoraFixture f;
    SignalLog signalLog(f.linkora.get());
    QVERIFY(f.init());
    // A tick before any enabling only logs.
    QVERIFY(f.linkora->requestGuiKeepAlive());
    QTRY_VERIFY(f.mainLog().contains(QStringLiteral("GUI KeepAlive explicitly requested")));
    QTRY_VERIFY(f.mainLog().contains(QStringLiteral("Trying to send a GUI KeepAlive, but it's disabled.")));
    QCOMPARE(timersWithInterval(f, 30000), QList<bool>{});

    const int mark = signalLog.mark();
    QVERIFY(f.linkora->enableGuiKeepAlive(true));
    QVERIFY(f.linkora->requestGuiKeepAlive());
    // The complete list is compared: enabling must not emit anything itself, and the one request
    // gives exactly one signal.
    QTRY_COMPARE(signalLog.signaturesSince(mark), QList<QByteArray>{"sigGuiKeepAlive()"});
    QTRY_VERIFY(f.mainLog().contains(QStringLiteral("Enabled GUI KeepAlive")));
    QVERIFY(f.mainLog().contains(QStringLiteral("Sending GUI KeepAlive")));
    QCOMPARE(timersWithInterval(f, 30000), QList<bool>{true});

    // Disabled, the timer runs on and the ticks only log.
    QVERIFY(f.linkora->enableGuiKeepAlive(false));
    QVERIFY(f.linkora->requestGuiKeepAlive());
    QVERIFY(f.linkora->ackGuiKeepAlive());
    // The acknowledgement is the last of the three calls, so once its line is logged the disabled
    // tick before it has been handled and the log size below is final.
    QTRY_VERIFY(f.mainLog().contains(QStringLiteral("GUI KeepAlive acked.")));
    QVERIFY(f.mainLog().contains(QStringLiteral("Disabled GUI KeepAlive")));
    // The mark equals the log's size when it was taken, so mark + 1 means that only the tick sent
    // while enabled was signalled.
    QCOMPARE(signalLog.size(), mark + 1);
    QCOMPARE(timersWithInterval(f, 30000), QList<bool>{true});
}

void TestLinkoraDirectory::chatKeepAliveInterval()
{
    LinkoraFixture f;
    QVERIFY(f.init());
    QCOMPARE(f.linkora->getChatKeepAliveSendIntervalSec(), 0);
    // Without a chat engine every value is kept for later.
    QVERIFY(f.linkora->setChatKeepAliveSendIntervalSec(120));
    QCOMPARE(f.linkora->getChatKeepAliveSendIntervalSec(), 120);
    // A smaller value after a larger one shows that the last value set wins.
    QVERIFY(f.linkora->setChatKeepAliveSendIntervalSec(30));
    QCOMPARE(f.linkora->getChatKeepAliveSendIntervalSec(), 30);
}

void TestLinkoraDirectory::keepAliveWithoutSocket()
{
    LinkoraFixture f;
    QVERIFY(f.init());
    // False until the library thread sets it, so success has to come from sendKeepAlive() itself,
    // which reports true even with nothing to send on.
    bool result = false;
    f.inThread([&] {
        result = f.linkora->sendKeepAlive();
    });
    QVERIFY(result);
    // No socket, no window: nothing can time out.
    QList<bool> singleShotActive;
    f.inThread([&] {
        for (QTimer *timer : f.linkora->findChildren<QTimer *>()) {
            if (timer->isSingleShot())
                singleShotActive << timer->isActive();
        }
    });
    // Also holds for an empty list, so the window timer need not exist yet.
    QVERIFY(!singleShotActive.contains(true));
    // Stopping succeeds even though no login has started the timer.
    QVERIFY(f.linkora->stopKeepAliveTimer());
}

// Gives the tests a QCoreApplication, whose event handling the QTRY macros and qWaitFor() need,
// without requiring a display.
QTEST_GUILESS_MAIN(TestLinkoraDirectory)
#include "tst_linkora_directory.moc"
