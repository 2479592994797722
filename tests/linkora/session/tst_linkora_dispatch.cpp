// The inbound dispatcher against the fake CTI server, one table row per
// dispatcher row (and per edge case that matters): the message goes over
// real TLS, and the test asserts exactly the signals it caused, whether it
// was acknowledged, and what else the row specifies (cache, requests, log).
//
// Two sessions stay logged in for the whole table, one in a desktop mode
// and one in a mobile mode; a row that ends its session logs it in again.
#include "LinkoraFixture.h"
#include "SignalLog.h"

#include "SimpleXmlParser.h"

#include <QtCore/QCryptographicHash>

#include <functional>
#include <memory>

namespace
{

// One logged-in client together with the fake server it talks to; two of these live for the whole
// run, so state a row leaves behind (identities, extension states, phonebooks) is still there for
// the rows after it. Members are destroyed in reverse order: the signal log, built on the raw
// Linkora pointer, goes first, then the fixture that holds the client, and the server last.
struct Session {
    explicit Session(LINKORA::AppMode appMode)
        : mode(appMode)
    {
    }
    // Passed to connectToServer() on each login, so a session that a row ended comes back in the
    // same mode.
    LINKORA::AppMode mode;
    FakeCtiServer server;
    LinkoraFixture fixture;
    // Stays null until initTestCase() creates it; send() dereferences it without a check.
    std::unique_ptr<SignalLog> signalLog;
};

// What one row caused.
struct RowResult {
    // The signals in the order they were emitted, without the sentinel's own signal. For a row
    // that ends its session no sentinel is sent, and the list holds whatever was logged up to
    // shortly after the disconnect.
    QList<SignalLog::Entry> emitted;
    // What the server received from just before the message was sent until send() finished. On a
    // session that stays up this includes the acknowledgement of the sentinel, so it is not empty
    // even when the row itself caused no request.
    QList<FakeCtiServer::Request> requests;
    // Borrowed from the test object and set at the start of send(), so linkora() and logged() can
    // be used only on a result that has been through send().
    Session *session = nullptr;

    // Reads argument index of the emitted signal number entry; arg<QString>(0, 1) is the second
    // argument of the first signal. There is no range check here. The row checks can rely on the
    // entries because rows() compares the signal names before it calls a check, and leaves the
    // test when they differ.
    template<typename T>
    T arg(int entry, int index = 0) const
    {
        return qvariant_cast<T>(emitted.at(entry).args.at(index));
    }
    Linkora *linkora() const
    {
        return session->fixture.linkora.get();
    }
    int requestCount(const QString &tag) const
    {
        // The comparison gives a bool, which adds 1 for each matching tag and 0 for the others.
        int count = 0;
        for (const FakeCtiServer::Request &request : requests)
            count += request.tag == tag;
        return count;
    }
    bool logged(const QString &text) const
    {
        // Polls instead of looking once, so a line that is written a little after the signals is
        // still found; the event loop keeps running meanwhile. It gives up with false after three
        // seconds, which makes it suited to text that must appear. For text that must be absent,
        // the checks read mainLog() directly.
        return QTest::qWaitFor(
            [&] {
                return session->fixture.mainLog().contains(text);
            },
            3000);
    }
};

using RowCheck = std::function<void(const RowResult &)>;

// Both constants are full signal signatures, because the log is searched by signature and rows()
// compares signatures as text. The first is the signal that the sentinel of send() causes. The
// second does double duty: a row that lists it among its expected signals is taken to end its
// session.
const char kChannelStatus[] = "sigChannelStatusReceived(ChannelStatus)";
const char kDisconnected[] = "disconnectedFromServer(QString)";

QString el(const char *name, const QString &value)
{
    // Both placeholders are filled in one arg() call, so a value that itself contains %1 is not
    // substituted again. The value is inserted as it stands, without XML escaping: a caller who
    // wants an ampersand passes the escaped form, as the access token row does with tok&amp;1, and
    // markup can be passed as nested children.
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), value);
}

QString peer(const QString &name, const QString &type, const QString &exten)
{
    // The form with an extension, used for the peers of other users. ownPeer() builds the same
    // element name with a status in place of the extension, so the two differ only in their
    // children and in what surrounds them.
    return QStringLiteral("<Peer>") + el("Name", name) + el("Type", type) + el("Exten", exten)
        + QStringLiteral("</Peer>");
}

QString ownPeer(const QString &name, const QString &status)
{
    // Usable both inside a PeerStatusList, where it is part of a replacing list, and on its own,
    // where row 6 treats it as an update of one identity.
    return QStringLiteral("<Peer>") + el("Name", name) + el("Type", QStringLiteral("SIP")) + el("Status", status)
        + QStringLiteral("</Peer>");
}

QString extenStatus(const QString &exten, const QString &blf)
{
    // Sent inside an ExtenStatusList it belongs to row 9, and bare it belongs to row 10. The blf
    // text is the decimal number that the checks compare through a cast, so "8" is expected as
    // BlfStatus(8).
    return QStringLiteral("<ExtenStatus>") + el("Exten", exten) + el("CtiLogged", QStringLiteral("1"))
        + el("BlfStatus", blf) + QStringLiteral("</ExtenStatus>");
}

QString extenUser(const QString &first, const QString &exten, const QString &chatId)
{
    // The contact sits directly under the user and its type is written in lower case, unlike the
    // phonebook form in bookUser(). A chat ID that is not empty is what gives the extension a
    // presence: in the row 9 setup, 202 gets one and then counts as offline.
    return QStringLiteral("<User>") + el("First", first) + el("ChatID", chatId)
        + QStringLiteral("<Contact><Type>exten</Type><Value>") + exten + QStringLiteral("</Value></Contact></User>");
}

QString bookUser(const QString &first, const QString &exten)
{
    // Phonebook entries wrap their contacts in a Contacts element and write the type in upper
    // case. The number may be an extension, such as 201 for the own entry that row 7 expects to be
    // left out, or an outside number.
    return QStringLiteral("<User>") + el("First", first)
        + QStringLiteral("<Contacts><Contact><Type>EXTEN</Type><Value>") + exten
        + QStringLiteral("</Value></Contact></Contacts></User>");
}

QString cdrCall(const QString &uid, const QString &caller, const QString &called)
{
    // Direction is the same in each record built here. The "in" and "out" that the mobile row 11
    // expects therefore have to come from the numbers: a call to 201, the own extension, is
    // incoming, and a call from 201 is outgoing.
    return QStringLiteral("<Call>") + el("EntryUid", uid) + el("Caller", caller) + el("Called", called)
        + el("Direction", QStringLiteral("1")) + el("Status", QStringLiteral("8"))
        + el("Date", QStringLiteral("2024-02-01 10:00:00")) + QStringLiteral("</Call>");
}

QString callEvent(const char *name, const QString &children)
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), children);
}

// The fields shared by most call event rows, with the remote party 0612 calling the own account
// 201. Rows append what their event needs in addition, such as Reason for a finished call. It is
// built during static initialisation, which works because it needs only el() and literals.
const QString kCallFields = el("Uid", QStringLiteral("u1")) + el("SipAccount", QStringLiteral("201"))
    + el("LocalChannel", QStringLiteral("SIP/201-1")) + el("Remote", QStringLiteral("0612"))
    + el("RemoteName", QStringLiteral("Anna")) + el("RemoteChannel", QStringLiteral("SIP/trunk-1"))
    + el("CalledNum", QStringLiteral("201"));

QString service(const QString &id, const QString &type, const QString &value)
{
    return QStringLiteral("<ServiceStatus>") + el("Id", id) + el("Type", type) + el("Value", value)
        + el("Status", QStringLiteral("2")) + QStringLiteral("</ServiceStatus>");
}

QString ccReport(const QByteArray &report, bool goodMd5)
{
    // The checksum covers the plain report, not the compressed or encoded data, so a receiver has
    // to undo Base64 and compression before it can compare. With goodMd5 false the hash is taken
    // of other bytes: it is still a well-formed MD5 in hex, and only the comparison can fail.
    const QByteArray md5 =
        QCryptographicHash::hash(goodMd5 ? report : QByteArray("other"), QCryptographicHash::Md5).toHex();
    // qCompress() puts the uncompressed length in front of the zlib data, which is the form
    // qUncompress() expects. Base64 and hex are plain ASCII, so fromLatin1() loses nothing.
    return QStringLiteral("<CDRCallCenterReport>") + el("Data", QString::fromLatin1(qCompress(report).toBase64()))
        + el("Md5", QString::fromLatin1(md5)) + QStringLiteral("</CDRCallCenterReport>");
}

// Three peers that differ in how their type is written. Only 202 has exactly "SIP" and so gets an
// identity name; 203 has it in lower case and 204 is of another type. The queue rows send this
// list as their setup so that the operator SIP/202 can be resolved to extension 202.
const QString kPeerList = QStringLiteral("<PeerList>")
    + peer(QStringLiteral("SIP/202"), QStringLiteral("SIP"), QStringLiteral("202"))
    + peer(QStringLiteral("SIP/203"), QStringLiteral("sip"), QStringLiteral("203"))
    + peer(QStringLiteral("IAX/204"), QStringLiteral("IAX"), QStringLiteral("204")) + QStringLiteral("</PeerList>");

QString operatorStats(const QString &member)
{
    return QStringLiteral("<Operator>") + el("Member", member) + el("Penalty", QStringLiteral("1"))
        + QStringLiteral("</Operator>");
}

QString queueStats(const QString &members)
{
    // Always one queue, q1, whose operator list is the text passed in. Several operators are given
    // by joining the results of operatorStats().
    return QStringLiteral("<QueuesStatsList><QueueStatus>") + el("ID", QStringLiteral("q1"))
        + el("Name", QStringLiteral("Sales")) + QStringLiteral("<OperatorList>") + members
        + QStringLiteral("</OperatorList></QueueStatus></QueuesStatsList>");
}

QString operatorPeriodic(const QString &op)
{
    return QStringLiteral("<OperatorPeriodicStats>") + el("QueueId", QStringLiteral("q1")) + el("Operator", op)
        + el("Period", QStringLiteral("TODAY")) + el("ServedCalls", QStringLiteral("4"))
        + QStringLiteral("</OperatorPeriodicStats>");
}

QString queueMember(const char *name, const QString &op, const QString &extra = QString())
{
    // The same shape serves added, removed and paused members; name picks the event and extra
    // carries the fields that only some of them need, such as Membership or Paused. Operator and
    // extra are joined to the text and not put through arg(), so a percent sign in them stays as
    // it is.
    return QStringLiteral("<%1>").arg(QLatin1String(name)) + el("Queue", QStringLiteral("q1")) + el("Operator", op)
        + extra + QStringLiteral("</%1>").arg(QLatin1String(name));
}

QString phoneEvent(const QString &children)
{
    return QStringLiteral("<phoneEvent>") + children + QStringLiteral("</phoneEvent>");
}

} // namespace

// Needed so that a RowCheck can be a column of the test table, which stores its values by
// metatype. The macro specialises a Qt template and has to stand at global scope, outside the
// unnamed namespace above.
Q_DECLARE_METATYPE(RowCheck)

class TestLinkoraDispatch : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the private slots by name and runs the tests in the order of declaration. This
    // one runs before the first test and cleanupTestCase() after the last; rows_data() fills the
    // table that rows() is then called with, once per entry.
    void initTestCase();
    void cleanupTestCase();
    void rows_data();
    void rows();
    // Runs after the table, on the same desktop session, so it logs in again if needed and counts
    // relative to what the server has already seen.
    void invalidTokenFailsTheOldestConsumer();

private:
    // Maps the session column of the table to a session. Any name other than "mobile" gives the
    // desktop one. The pointer stays owned by the test object.
    Session *session(const QString &name)
    {
        return name == QLatin1String("mobile") ? m_mobile.get() : m_pro.get();
    }
    // Does nothing on a session that is still logged in, so it is cheap to call before each row.
    // It reports failure as a result because QVERIFY, which returns without a value, cannot be
    // used in a function that returns bool.
    bool logIn(Session &s);
    // Sends one message (a body in a fresh envelope, or a whole text that
    // starts with "<ZCTI>") followed by a sentinel, and waits until both are
    // through. False when they are not within the time.
    bool send(Session &s, const QString &message, bool endsSession, RowResult &result, QString &uuid);

    std::unique_ptr<Session> m_pro;
    std::unique_ptr<Session> m_mobile;
    // Shared by both sessions and never reset, so each sentinel has a channel name of its own and
    // a late one cannot be taken for the one being waited for.
    int m_sentinels = 0;
};

void TestLinkoraDispatch::initTestCase()
{
    // The signal arguments and the check column travel as QVariant, so their types are registered
    // before any session is created or any row is fetched.
    registerSessionTypes();
    qRegisterMetaType<RowCheck>();
    // Has to happen before the first connection: the sessions use real TLS and the client must
    // accept the certificate of the test server.
    QVERIFY2(FakeCtiServer::trustTestCa(), qPrintable(FakeCtiServer::certificateError()));
    m_pro.reset(new Session(LINKORA::APP_MODE_ZCTI_PRO));
    m_mobile.reset(new Session(LINKORA::APP_MODE_ZCTI_MOBILE));
    // The mobile server needs its own login reply, with the mobile capability, and gets it before
    // it starts. The desktop server keeps its default reply. Extension 201 is the own number that
    // the rows for phonebooks and call history count on.
    FakeCtiServer::LoginReply mobileReply = FakeCtiServer::LoginReply::accept(QStringLiteral("201"));
    mobileReply.capabilities = QStringLiteral("zcti_mobile");
    m_mobile->server.setLoginReply(mobileReply);
    // For each session the order is server, signal log, fixture, login. The server must listen
    // before logIn() can ask for its host and port, and the log is attached before init() and the
    // login. What it records during the login does no harm, since send() looks only at entries
    // after its own mark.
    for (Session *s : {m_pro.get(), m_mobile.get()}) {
        QVERIFY2(s->server.start(), qPrintable(s->server.errorString()));
        s->signalLog.reset(new SignalLog(s->fixture.linkora.get()));
        QVERIFY(s->fixture.init());
        QVERIFY(logIn(*s));
    }
}

void TestLinkoraDispatch::cleanupTestCase()
{
    // Takes the sessions down inside the test run, not when the test object is destroyed. If the
    // setup stopped early, a pointer may still be null, and reset() accepts that.
    m_pro.reset();
    m_mobile.reset();
}

bool TestLinkoraDispatch::logIn(Session &s)
{
    // The usual case, since most rows leave their session up. Only after a log-off or a redirect
    // does the next caller go through a real login, and then pay for the wait below.
    if (s.fixture.linkora->getConnectionState() == Linkora::LoggedIn)
        return true;
    // The library refuses a second login request within a second of the
    // last one.
    QTest::qWait(1100);
    // The fixture counts logins over its lifetime, so the number is read before the request and
    // one more is awaited. After two earlier logins the call below waits for the third; waiting
    // for a fixed number would succeed at once on the old ones.
    const int logins = s.fixture.logins.size();
    s.fixture.linkora->connectToServer(QStringLiteral("mario"),
                                       QStringLiteral("secret"),
                                       QString(),
                                       s.mode,
                                       s.server.host(),
                                       s.server.port());
    return s.fixture.waitLogged(logins + 1);
}

bool TestLinkoraDispatch::send(Session &s, const QString &message, bool endsSession, RowResult &result, QString &uuid)
{
    // Set before anything can fail, so the result has its session even when the message does not
    // get through.
    result.session = &s;
    // Both marks are taken before the write. Everything caused by earlier messages lies in front
    // of them and stays out of this result.
    const int mark = s.signalLog->mark();
    const int requestMark = s.server.requests().size();
    // A whole text is sent as it stands and uuid is not touched. The callers start with an empty
    // uuid, so such a message counts as not acknowledged, as the banner of row 15 expects. Any
    // other body gets an envelope, and uuid receives the identifier to look for among the
    // acknowledgements.
    const QString text = message.startsWith(QLatin1String("<ZCTI>"))
        ? message
        : FakeCtiServer::envelope(message, QStringLiteral("6.1"), &uuid);
    // The number makes the channel name unique, which matters because a row may itself cause a
    // channel status signal, as row 17 does.
    const QString sentinel = QStringLiteral("sentinel-%1").arg(++m_sentinels);
    QString sentinelUuid;
    // Reads the server's list afresh on each call, so it can be polled. An acknowledgement is
    // matched by the identifier it carries and not by its position, because the row and the
    // sentinel are each acknowledged on their own.
    auto acked = [&s](const QString &id) {
        for (const FakeCtiServer::Request &r : s.server.requests(QStringLiteral("MsgAck"))) {
            if (SimpleXmlParser::getDecodedTagValue(r.text, QStringLiteral("AckUUID")) == id)
                return true;
        }
        return false;
    };
    // A sentinel cannot be used here: the message makes the client disconnect, so nothing sent
    // after it would be dispatched. The disconnect signal marks the end instead.
    if (endsSession) {
        s.server.send(text);
        if (!QTest::qWaitFor(
                [&] {
                    return s.signalLog->indexOf(kDisconnected, mark) >= 0;
                },
                5000))
            return false;
        // With no sentinel to mark the end, this short pause lets signals that follow the
        // disconnect still be logged, so an unexpected extra one shows up in the comparison.
        // Because nothing is cut off afterwards, the disconnect signal itself stays in the result.
        QTest::qWait(50);
        result.emitted = s.signalLog->since(mark);
        // From here on uuid answers only one question for the caller: it is not empty exactly when
        // the message was acknowledged.
        if (!acked(uuid))
            uuid.clear();
    } else {
        // The sentinel follows in the same write: it is dispatched after the
        // row's message, so whatever the row emitted is logged before it.
        s.server.send(text
                      + FakeCtiServer::envelope(QStringLiteral("<ChannelStatus>") + el("Channel", sentinel)
                                                    + QStringLiteral("</ChannelStatus>"),
                                                QStringLiteral("6.1"),
                                                &sentinelUuid));
        // Position of the sentinel's signal in the log, set by the lambda below and used
        // afterwards to cut the log. It keeps the value -1 only when the wait fails, and then the
        // function returns before using it.
        int at = -1;
        const bool seen = QTest::qWaitFor(
            [&] {
                // The search goes on past channel status signals with another channel. In row 17
                // the first hit is the row's own signal for SIP/201-9, and only the second one is
                // the sentinel. Stopping at the first would end the wait too early.
                for (int i = s.signalLog->indexOf(kChannelStatus, mark); i >= 0;
                     i = s.signalLog->indexOf(kChannelStatus, i + 1)) {
                    if (qvariant_cast<ChannelStatus>(s.signalLog->at(i).args.at(0)).channel == sentinel) {
                        at = i;
                        return true;
                    }
                }
                return false;
            },
            5000);
        if (!seen)
            return false;
        // The signal is seen in this process, but the acknowledgement still has to travel to the
        // server. Acknowledgements arrive over one ordered connection, so once the sentinel's is
        // there, one for the row's message would have come before it. Without this wait, a missing
        // acknowledgement could simply be a late one.
        if (!QTest::qWaitFor(
                [&] {
                    return acked(sentinelUuid);
                },
                5000))
            return false;
        // Keeps the entries between the mark and the sentinel. With the mark at 10 and the
        // sentinel's signal at 12, the first two entries are kept, those at 10 and 11, and the
        // sentinel itself is left out.
        result.emitted = s.signalLog->since(mark).mid(0, at - mark);
        if (!acked(uuid))
            uuid.clear();
    }
    // Taken last, after the sentinel's acknowledgement has arrived, so the list is complete. On a
    // session that stays up, row 15 relies on that acknowledgement being the last request in it.
    result.requests = s.server.requests().mid(requestMark);
    return true;
}

void TestLinkoraDispatch::rows_data()
{
    // Each row streams its values in exactly this order. The setup messages are sent and waited
    // for one by one before the message under test, and their signals and acknowledgements are not
    // judged.
    QTest::addColumn<QString>("session");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("acked");
    QTest::addColumn<QStringList>("signalNames");
    QTest::addColumn<RowCheck>("check");

    const QString pro = QStringLiteral("pro");
    const QString mobile = QStringLiteral("mobile");
    const QStringList none;
    // An empty function, which rows() recognises and does not call. Rows with it are judged by
    // their signals and acknowledgement alone.
    const RowCheck noCheck;
    // The return type is spelled out because a plain lambda would return by value, and QTestData
    // cannot be copied.
    auto row = [](const char *name) -> QTestData & {
        return QTest::newRow(name);
    };

    // 1 to 3: the session rows.
    row("1 login reply while logged in is ignored")
        << pro << none
        << QStringLiteral("<Authenticated>") + el("ExitCode", QStringLiteral("0")) + el("Exten", QStringLiteral("999"))
            + QStringLiteral("</Authenticated>")
        << false << none << RowCheck([](const RowResult &r) {
               QCOMPARE(r.linkora()->getDisplayedNum(), QStringLiteral("201"));
           });
    // The extension status on its own would be a valid row 10 message, with a signal and an
    // acknowledgement. The Login element after it suppresses both, so the tag decides even though
    // it comes later in the text.
    row("1 a Login tag wins over any later row")
        << pro << none << extenStatus(QStringLiteral("202"), QStringLiteral("1")) + QStringLiteral("<Login></Login>")
        << false << none << noCheck;
    // Listing the disconnect signal makes rows() use the branch of send() that waits for the
    // disconnect. The session is logged out afterwards, and the logIn() at the start of the next
    // row brings it back.
    row("2 log-off disconnects with its reason")
        << pro << none
        << QStringLiteral("<LoggedOff>") + el("Reason", QStringLiteral("KickedOut")) + QStringLiteral("</LoggedOff>")
        << false << QStringList{QLatin1String(kDisconnected)} << RowCheck([](const RowResult &r) {
               QCOMPARE(r.arg<QString>(0), QStringLiteral("KickedOut"));
           });
    // The element without a closing tag is not recognised and ends in the final row, which logs
    // it; the session stays up, so the normal sentinel works. A plain literal fits the text column
    // because QTestData turns it into a QString.
    row("2 empty-element log-off is no log-off")
        << pro << none << "<LoggedOff/>" << false << none << RowCheck([](const RowResult &r) {
               QVERIFY(r.logged(QStringLiteral("UNHANDLED: ")));
           });
    // The port of the server is not known until it runs, so the message is left empty here and
    // rows() builds it from the address the session is connected to. An empty message is reserved
    // for this purpose.
    row("3 redirect to the current server trips the loop guard")
        << pro << none << QString() /* filled in rows() */ << false << QStringList{QLatin1String(kDisconnected)}
        << RowCheck([](const RowResult &r) {
               QCOMPARE(r.arg<QString>(0), QStringLiteral("WrongConfig"));
               QVERIFY(r.logged(QStringLiteral("Got the same server IP:port in redirect msg")));
           });

    // 4 to 6: identities.
    row("4 own identities replace the list")
        << pro << none
        << QStringLiteral("<PeerStatusList>") + ownPeer(QStringLiteral("SIP/201"), QStringLiteral("ok"))
            + ownPeer(QStringLiteral("SIP/201b"), QStringLiteral("ok")) + QStringLiteral("</PeerStatusList>")
        << true << QStringList{QStringLiteral("sigIdentitiesChanged(IdentityList)")}
        << RowCheck([](const RowResult &r) {
               const IdentityList list = r.arg<IdentityList>(0);
               QCOMPARE(list.size(), 2);
               QCOMPARE(list.at(1).name, QStringLiteral("SIP/201b"));
           });
    // An empty list still replaces the identities and is reported, unlike the empty peer list of
    // row 5 and the empty status list of row 9, which are refused.
    row("4 an empty list is valid") << pro << none << "<PeerStatusList></PeerStatusList>" << true
                                    << QStringList{QStringLiteral("sigIdentitiesChanged(IdentityList)")}
                                    << RowCheck([](const RowResult &r) {
                                           QVERIFY(r.arg<IdentityList>(0).isEmpty());
                                       });
    row("4 a failed request carries no UUID")
        << pro << none << "<RequestFailed>no</RequestFailed><PeerStatusList></PeerStatusList>" << false << none
        << RowCheck([](const RowResult &r) {
               QVERIFY(r.logged(QStringLiteral("Invalid Identity list received")));
           });
    // The map comes from the extension states, so the peer list changes them and not the own
    // identities. value() returns a default entry for an unknown key, so the checks on 203 and 204
    // hold whether those extensions have no entry or one without a name.
    row("5 SIP peers give the extensions their identity names")
        << pro << none << kPeerList << true << QStringList{QStringLiteral("sigExtenStatusMapChanged(BuddyStatusMap)")}
        << RowCheck([](const RowResult &r) {
               const BuddyStatusMap map = r.arg<BuddyStatusMap>(0);
               QCOMPARE(map.value(QStringLiteral("202")).extraInfo, QStringList{QStringLiteral("SIP/202")});
               QCOMPARE(map.value(QStringLiteral("202")).exten, QStringLiteral("202"));
               // Types other than exactly "SIP" are left out.
               QVERIFY(map.value(QStringLiteral("203")).extraInfo.isEmpty());
               QVERIFY(map.value(QStringLiteral("204")).extraInfo.isEmpty());
           });
    row("5 a peer list without peers is invalid")
        << pro << none << "<PeerList></PeerList>" << false << none << RowCheck([](const RowResult &r) {
               QVERIFY(r.logged(QStringLiteral("Invalid BuddyIdentity list received")));
           });
    // The setup reduces the list to one known identity. A size of 1 afterwards shows that the
    // entry was overwritten and not added a second time, and the status has gone from "ok" to
    // "busy".
    row("6 one identity overwrites its entry")
        << pro
        << QStringList{QStringLiteral("<PeerStatusList>") + ownPeer(QStringLiteral("SIP/201"), QStringLiteral("ok"))
                       + QStringLiteral("</PeerStatusList>")}
        << ownPeer(QStringLiteral("SIP/201"), QStringLiteral("busy")) << true
        << QStringList{QStringLiteral("sigIdentitiesChanged(IdentityList)")} << RowCheck([](const RowResult &r) {
               QCOMPARE(r.arg<IdentityList>(0).size(), 1);
               QCOMPARE(r.arg<IdentityList>(0).first().status, QStringLiteral("busy"));
           });
    // Acknowledged although nothing changed: the message was valid, it just concerned an identity
    // that is not in the list.
    row("6 an unknown identity changes nothing")
        << pro << none << ownPeer(QStringLiteral("SIP/999"), QStringLiteral("busy")) << true << none << noCheck;

    // 7 and 8: phonebooks and the extension list, merged into the contacts book.
    row("7 PBX phonebooks without the own extension")
        << pro << none
        << QStringLiteral("<PhoneBookList><PhoneBook>") + bookUser(QStringLiteral("Self"), QStringLiteral("201"))
            + bookUser(QStringLiteral("Bruno"), QStringLiteral("0612")) + QStringLiteral("</PhoneBook></PhoneBookList>")
        << true << QStringList{QStringLiteral("sigPhonebookChanged(PhoneBookList,LINKORA::PhonebookTypeFlags)")}
        << RowCheck([](const RowResult &r) {
               // The extension book comes first, still the empty one, then the
               // public and the private book.
               const PhoneBookList book = r.arg<PhoneBookList>(0);
               QCOMPARE(book.size(), 3);
               QVERIFY(book.first().entries.isEmpty());
               QCOMPARE(book.at(1).entries.size(), 1);
               QCOMPARE(book.at(1).entries.first().firstName, QStringLiteral("Bruno"));
               QVERIFY(r.arg<LINKORA::PhonebookTypeFlags>(0, 1).testFlag(LINKORA::PB_TYPE_ZELTRONA));
           });
    row("7 a failed phonebook request") << pro << none << "<RequestFailed>x</RequestFailed><Phonebook></Phonebook>"
                                        << false << none << RowCheck([](const RowResult &r) {
                                               QVERIFY(r.logged(QStringLiteral("Invalid General PhoneBook received")));
                                           });
    // Three users are sent and two remain, because the own extension 201 is left out here as well.
    // Bea has an empty chat ID and is still listed, so that field does not decide who gets in.
    row("8 the extension list becomes the first phonebook")
        << pro << none
        << QStringLiteral("<ExtenList>") + extenUser(QStringLiteral("Self"), QStringLiteral("201"), QStringLiteral(""))
            + extenUser(QStringLiteral("Anna"), QStringLiteral("202"), QStringLiteral("anna@chat"))
            + extenUser(QStringLiteral("Bea"), QStringLiteral("205"), QStringLiteral(""))
            + QStringLiteral("</ExtenList>")
        << true << QStringList{QStringLiteral("sigPhonebookChanged(PhoneBookList,LINKORA::PhonebookTypeFlags)")}
        << RowCheck([](const RowResult &r) {
               const PhoneBook exten = r.arg<PhoneBookList>(0).first();
               QCOMPARE(exten.type, QStringLiteral("exten"));
               QCOMPARE(exten.entries.size(), 2);
               QCOMPARE(exten.entries.first().firstName, QStringLiteral("Anna"));
               QVERIFY(r.arg<LINKORA::PhonebookTypeFlags>(0, 1).testFlag(LINKORA::PB_TYPE_EXTEN));
           });

    // The setup makes 299 an extension, and the new list must make it an ordinary number again.
    // The last check asks for 20, the beginning of 202 and 205, to show that whole numbers are
    // compared and not prefixes.
    row("8 a later extension list replaces the extension numbers")
        << pro
        << QStringList{QStringLiteral("<ExtenList>")
                       + extenUser(QStringLiteral("Old"), QStringLiteral("299"), QStringLiteral(""))
                       + QStringLiteral("</ExtenList>")}
        << QStringLiteral("<ExtenList>") + extenUser(QStringLiteral("Anna"), QStringLiteral("202"), QStringLiteral(""))
            + extenUser(QStringLiteral("Bea"), QStringLiteral("205"), QStringLiteral(""))
            + QStringLiteral("</ExtenList>")
        << true << QStringList{QStringLiteral("sigPhonebookChanged(PhoneBookList,LINKORA::PhonebookTypeFlags)")}
        << RowCheck([](const RowResult &r) {
               QVERIFY(r.linkora()->isExtenNum(QStringLiteral("202")));
               QVERIFY(r.linkora()->isExtenNum(QStringLiteral("205")));
               QVERIFY(!r.linkora()->isExtenNum(QStringLiteral("299")));
               QVERIFY(!r.linkora()->isExtenNum(QStringLiteral("20")));
           });

    // 9 and 10: extension states keep what only the library knows. The
    // setup starts 202 afresh: the extension list makes it a chat contact
    // (offline), the peer list gives it its identity.
    const QStringList freshStates{
        QStringLiteral("<ExtenStatusList>") + extenStatus(QStringLiteral("299"), QStringLiteral("0"))
            + QStringLiteral("</ExtenStatusList>"),
        QStringLiteral("<ExtenList>")
            + extenUser(QStringLiteral("Anna"), QStringLiteral("202"), QStringLiteral("anna@chat"))
            + QStringLiteral("</ExtenList>"),
        kPeerList};
    // The new list decides which extensions exist: 299 from the setup is gone, 202 and 206 remain.
    // For 202 the state comes from the message, while its presence and identity name are carried
    // over. 206 was in neither the extension list nor the peer list, so it has no presence.
    row("9 status list keeps presence and identity names")
        << pro << freshStates
        << QStringLiteral("<ExtenStatusList>") + extenStatus(QStringLiteral("202"), QStringLiteral("1"))
            + extenStatus(QStringLiteral("206"), QStringLiteral("0")) + QStringLiteral("</ExtenStatusList>")
        << true << QStringList{QStringLiteral("sigExtenStatusMapChanged(BuddyStatusMap)")}
        << RowCheck([](const RowResult &r) {
               const BuddyStatusMap map = r.arg<BuddyStatusMap>(0);
               QCOMPARE(map.keys(), (QStringList{QStringLiteral("202"), QStringLiteral("206")}));
               QCOMPARE(map.value(QStringLiteral("202")).presence, LINKORA::PRESENCE_OFFLINE);
               QCOMPARE(map.value(QStringLiteral("202")).extraInfo, QStringList{QStringLiteral("SIP/202")});
               QCOMPARE(map.value(QStringLiteral("202")).blfStatus, LINKORA::BlfStatus(1));
               QCOMPARE(map.value(QStringLiteral("206")).presence, LINKORA::PRESENCE_NONE);
           });
    row("9 an empty status list is invalid")
        << pro << none << "<ExtenStatusList></ExtenStatusList>" << false << none << RowCheck([](const RowResult &r) {
               QVERIFY(r.logged(QStringLiteral("Invalid exten status received")));
           });
    // The same merge for a single status, reported by a signal for one extension and not for the
    // whole map. The message carries neither presence nor identity name, so both must have come
    // from the earlier state.
    row("10 one status keeps presence and identity names")
        << pro << freshStates << extenStatus(QStringLiteral("202"), QStringLiteral("8")) << true
        << QStringList{QStringLiteral("sigExtenStatusChanged(BuddyStatus)")} << RowCheck([](const RowResult &r) {
               const BuddyStatus status = r.arg<BuddyStatus>(0);
               QCOMPARE(status.exten, QStringLiteral("202"));
               QCOMPARE(status.blfStatus, LINKORA::BlfStatus(8));
               QCOMPARE(status.presence, LINKORA::PRESENCE_OFFLINE);
               QCOMPARE(status.extraInfo, QStringList{QStringLiteral("SIP/202")});
           });
    // Each status gives its own signal, in the order of the message, but the message as a whole is
    // acknowledged once.
    row("10 two statuses, two signals and a warning")
        << pro << none
        << extenStatus(QStringLiteral("207"), QStringLiteral("0"))
            + extenStatus(QStringLiteral("208"), QStringLiteral("1"))
        << true
        << QStringList{QStringLiteral("sigExtenStatusChanged(BuddyStatus)"),
                       QStringLiteral("sigExtenStatusChanged(BuddyStatus)")}
        << RowCheck([](const RowResult &r) {
               QCOMPARE(r.arg<BuddyStatus>(0).exten, QStringLiteral("207"));
               QCOMPARE(r.arg<BuddyStatus>(1).exten, QStringLiteral("208"));
               QVERIFY(r.logged(QStringLiteral("Got ExtenStatus message containing more entries!")));
           });

    // 11: call history, through the store where there is one.
    row("11 call history goes through the store")
        << pro << none
        << QStringLiteral("<CallList>") + cdrCall(QStringLiteral("7"), QStringLiteral("0611"), QStringLiteral("201"))
            + QStringLiteral("</CallList>")
        << true << QStringList{QStringLiteral("sigCdrChanged(Cdr)")} << RowCheck([](const RowResult &r) {
               QVERIFY(r.logged(QStringLiteral("persisting cdr")));
           });
    // A mobile session has no store, so exactly the two records of the message come back, in the
    // same order. The first was a call to 201 and is expected as incoming; the second came from
    // 201 and is expected as outgoing.
    row("11 without a store the records come as received")
        << mobile << none
        << QStringLiteral("<CallList>") + cdrCall(QStringLiteral("7"), QStringLiteral("0611"), QStringLiteral("201"))
            + cdrCall(QStringLiteral("8"), QStringLiteral("201"), QStringLiteral("0612"))
            + QStringLiteral("</CallList>")
        << true << QStringList{QStringLiteral("sigCdrChanged(Cdr)")} << RowCheck([](const RowResult &r) {
               const Cdr cdr = r.arg<Cdr>(0);
               QCOMPARE(cdr.size(), 2);
               QCOMPARE(cdr.at(0).inOut, QStringLiteral("in"));
               QCOMPARE(cdr.at(1).inOut, QStringLiteral("out"));
               QVERIFY(r.logged(QStringLiteral("emitting unpersisted cdr")));
           });

    // 12 to 18: replies that become signals.
    row("12 command response") << pro << none
                               << QStringLiteral("<CommandResponse>") + el("RequestId", QStringLiteral("r7"))
            + el("Command", QStringLiteral("c")) + el("IsFailed", QStringLiteral("0"))
            + el("Message", QStringLiteral("done")) + QStringLiteral("</CommandResponse>")
                               << true << QStringList{QStringLiteral("sigServerCommandResponse(ServerCommandResponse)")}
                               << RowCheck([](const RowResult &r) {
                                      QCOMPARE(r.arg<ServerCommandResponse>(0).requestId, QStringLiteral("r7"));
                                      QCOMPARE(r.arg<ServerCommandResponse>(0).message, QStringLiteral("done"));
                                  });
    // A request identifier alone is not enough for a valid response, so the message gives neither
    // a signal nor an acknowledgement, only a log line.
    row("12 command response without a command")
        << pro << none
        << QStringLiteral("<CommandResponse>") + el("RequestId", QStringLiteral("r7"))
            + QStringLiteral("</CommandResponse>")
        << false << none << RowCheck([](const RowResult &r) {
               QVERIFY(r.logged(QStringLiteral("Invalid command response received")));
           });
    row("13 diagnostic message") << pro << none
                                 << QStringLiteral("<LoggerMessage>") + el("MessageId", QStringLiteral("m1"))
            + el("Message", QStringLiteral("hi")) + QStringLiteral("</LoggerMessage>")
                                 << true
                                 << QStringList{QStringLiteral("sigDiagnosticMessageReceived(DiagnosticMessage)")}
                                 << RowCheck([](const RowResult &r) {
                                        QCOMPARE(r.arg<DiagnosticMessage>(0).message, QStringLiteral("hi"));
                                    });
    row("13 diagnostic without a message") << pro << none
                                           << QStringLiteral("<LoggerMessage>") + el("MessageId", QStringLiteral("m1"))
            + QStringLiteral("</LoggerMessage>")
                                           << false << none << RowCheck([](const RowResult &r) {
                                                  QVERIFY(r.logged(QStringLiteral("Invalid diagnostic msg received")));
                                              });
    row("14 tenants") << pro << none
                      << QStringLiteral("<TenantList><Tenant>") + el("TenantUuid", QStringLiteral("t1"))
            + el("Domain", QStringLiteral("a.example")) + QStringLiteral("</Tenant></TenantList>")
                      << true << QStringList{QStringLiteral("sigTenantListReceived(QMap<QString,QString>)")}
                      << RowCheck([](const RowResult &r) {
                             // The extra parentheses keep the commas inside the template arguments
                             // and the braces from being read by the preprocessor as separators
                             // between macro arguments.
                             QCOMPARE((r.arg<QMap<QString, QString>>(0)),
                                      (QMap<QString, QString>{{QStringLiteral("t1"), QStringLiteral("a.example")}}));
                         });
    row("14 no tenants is invalid") << pro << none << "<TenantList></TenantList>" << false << none
                                    << RowCheck([](const RowResult &r) {
                                           QVERIFY(r.logged(QStringLiteral("Invalid tenant list msg received")));
                                       });
    // The message begins with the envelope tag and is therefore sent as a whole text without an
    // identifier. The banner names version 5.0, but the last request, the sentinel's
    // acknowledgement, must still say 6.1, and no second Login may be sent.
    row("15 a banner while logged in only stores the versions")
        << pro << none << "<ZCTI><API>5.0</API><MinAPI>4.0</MinAPI></ZCTI>" << false << none
        << RowCheck([](const RowResult &r) {
               QCOMPARE(r.requestCount(QStringLiteral("Login")), 0);
               // The sentinel's acknowledgement still speaks the session's version.
               const QString ack = r.requests.last().text;
               QCOMPARE(SimpleXmlParser::getDecodedTagValue(ack, QStringLiteral("API")), QStringLiteral("6.1"));
           });
    row("16 contact-centre report") << pro << none << ccReport("<report/>", true) << true
                                    << QStringList{QStringLiteral("sigCCReportSucceded(CallCenterReport)")}
                                    << RowCheck([](const RowResult &r) {
                                           QCOMPARE(r.arg<CallCenterReport>(0).data, QByteArray("<report/>"));
                                       });
    // A signal without an acknowledgement: the host hears that the report failed, while the server
    // is not told that it arrived. The two are compared separately in rows(), so a row can expect
    // either one without the other.
    row("16 a report whose MD5 does not match fails")
        << pro << none << ccReport("<report/>", false) << false
        << QStringList{QStringLiteral("sigCCReportFailure(QString)")} << RowCheck([](const RowResult &r) {
               QCOMPARE(r.arg<QString>(0), QStringLiteral("CallCenter report generation failed"));
           });
    // This is the same signal the sentinel causes, and only the channel tells them apart. The
    // row's own signal must stay in the result and the sentinel's must be cut off.
    row("17 channel status") << pro << none
                             << QStringLiteral("<ChannelStatus>") + el("Channel", QStringLiteral("SIP/201-9"))
            + el("Number", QStringLiteral("0612")) + QStringLiteral("</ChannelStatus>")
                             << true << QStringList{QLatin1String(kChannelStatus)} << RowCheck([](const RowResult &r) {
                                    QCOMPARE(r.arg<ChannelStatus>(0).number, QStringLiteral("0612"));
                                });
    // Besides the signal, the check reads the values back from the library, which shows that the
    // settings were stored and not just passed on. Registrar and proxy have different ports, 5070
    // and 5080, so a mix-up of the two would be noticed.
    row("18 CTI configuration replaces the SIP settings")
        << pro << none
        << QStringLiteral("<CtiConfiguration>") + el("SipProtocol", QStringLiteral("TCP"))
            + el("SipRegistrarIp", QStringLiteral("registrar.example")) + el("SipRegistrarPort", QStringLiteral("5070"))
            + el("SipProxyIp", QStringLiteral("proxy.example")) + el("SipProxyPort", QStringLiteral("5080"))
            + QStringLiteral("</CtiConfiguration>")
        << true << QStringList{QStringLiteral("sigSipSettingsReceived(SipConfiguration)")}
        << RowCheck([](const RowResult &r) {
               QCOMPARE(r.arg<SipConfiguration>(0).registrarPort, quint16(5070));
               QCOMPARE(r.linkora()->getSipRegistrarAddress(), QStringLiteral("registrar.example"));
               QCOMPARE(r.linkora()->getSipProxyPort(), quint16(5080));
               QVERIFY(r.logged(QStringLiteral("-- Registrar registrar.example:5070")));
           });

    // 19 to 28: call events reach the call tracking; transfers only mobile clients.
    row("19 incoming call") << pro << none << callEvent("IncomingCall", kCallFields) << true
                            << QStringList{QStringLiteral("sigIncomingCall(IncomingCallEvent)")}
                            << RowCheck([](const RowResult &r) {
                                   QCOMPARE(r.arg<IncomingCallEvent>(0).remote, QStringLiteral("0612"));
                               });
    // Only the account is sent. Without an identifier the event cannot be assigned to a call, so
    // it is logged, and neither signalled nor acknowledged.
    row("19 incoming call without uid is not acknowledged")
        << pro << none << callEvent("IncomingCall", el("SipAccount", QStringLiteral("201"))) << false << none
        << RowCheck([](const RowResult &r) {
               QVERIFY(r.logged(QStringLiteral("Invalid incoming call msg received")));
           });
    // The same message as on the desktop, but the mobile session reports it through an overload
    // with separate arguments. Signatures are compared in full, so the two forms cannot be
    // confused. The first argument is the call identifier and the third the own account.
    row("19 incoming call, mobile form") << mobile << none << callEvent("IncomingCall", kCallFields) << true
                                         << QStringList{QStringLiteral("sigIncomingCall(QString,QString,QString,bool)")}
                                         << RowCheck([](const RowResult &r) {
                                                QCOMPARE(r.arg<QString>(0), QStringLiteral("u1"));
                                                QCOMPARE(r.arg<QString>(0, 2), QStringLiteral("201"));
                                            });
    row("20 answered call") << pro << none << callEvent("AnsweredCall", kCallFields) << true
                            << QStringList{QStringLiteral("sigAnsweredCall(AnsweredCallEvent)")} << noCheck;
    row("21 finished call") << pro << none
                            << callEvent("FinishedCall", kCallFields + el("Reason", QStringLiteral("bye"))) << true
                            << QStringList{QStringLiteral("sigFinishedCall(FinishedCallEvent)")}
                            << RowCheck([](const RowResult &r) {
                                   QCOMPARE(r.arg<FinishedCallEvent>(0).reason, QStringLiteral("bye"));
                               });
    row("22 originated call") << pro << none
                              << callEvent("OriginateCall", kCallFields + el("To", QStringLiteral("0612"))) << true
                              << QStringList{QStringLiteral("sigOutgoingCall(OriginateCallEvent)")} << noCheck;
    row("22 originated call, mobile form")
        << mobile << none
        << callEvent("OriginateCall",
                     el("Uid", QStringLiteral("u2")) + el("SipAccount", QStringLiteral("201"))
                         + el("CalledNum", QStringLiteral("0612")))
        << true << QStringList{QStringLiteral("sigStartingCall(QString,QString,QString)")} << noCheck;
    row("23 missed call") << pro << none << callEvent("MissedCall", kCallFields) << true
                          << QStringList{QStringLiteral("sigMissedCall(MissedCallEvent)")} << noCheck;
    row("24 connected line") << pro << none << callEvent("ColpUpdate", kCallFields) << true
                             << QStringList{QStringLiteral("sigColpUpdate(ColpUpdateEvent)")} << noCheck;
    row("25 local channel") << pro << none
                            << callEvent("CallLocalInfoUpdate",
                                         el("Uid", QStringLiteral("u1")) + el("SipAccount", QStringLiteral("201"))
                                             + el("OldLocalChannel", QStringLiteral("SIP/201-1"))
                                             + el("NewLocalChannel", QStringLiteral("b")))
                            << true << QStringList{QStringLiteral("sigCallLocalInfoUpdate(CallLocalInfoUpdateEvent)")}
                            << RowCheck([](const RowResult &r) {
                                   QCOMPARE(r.arg<CallLocalInfoUpdateEvent>(0).newLocalChannel, QStringLiteral("b"));
                               });
    // The three transfer messages are kept in variables because each is sent to both sessions. The
    // desktop rows expect an acknowledgement and no signal, so there a transfer counts as received
    // even though it is not passed on.
    const QString canceled =
        callEvent("InlineAtxferCanceled", el("Uid", QStringLiteral("u1")) + el("Reason", QStringLiteral("busy")));
    const QString started =
        callEvent("InlineAtxferStarted",
                  el("Uid", QStringLiteral("u1")) + el("LocalChannel", QStringLiteral("L"))
                      + el("SipAccount", QStringLiteral("201")) + el("CalledNum", QStringLiteral("202")));
    const QString completed = callEvent("InlineAtxferCompleted",
                                        el("Uid", QStringLiteral("u1")) + el("LocalChannel", QStringLiteral("L"))
                                            + el("SipAccount", QStringLiteral("201")));
    row("26 transfer canceled, desktop: dropped") << pro << none << canceled << true << none << noCheck;
    row("26 transfer canceled, mobile") << mobile << none << canceled << true
                                        << QStringList{QStringLiteral("sigCallTransferCanceled(QString,QString)")}
                                        << RowCheck([](const RowResult &r) {
                                               QCOMPARE(r.arg<QString>(0, 1), QStringLiteral("busy"));
                                           });
    row("27 transfer started, desktop: dropped") << pro << none << started << true << none << noCheck;
    row("27 transfer started, mobile")
        << mobile << none << started << true
        << QStringList{QStringLiteral("sigCallTransferStarted(TransferStartedCallEvent)")}
        << RowCheck([](const RowResult &r) {
               QCOMPARE(r.arg<TransferStartedCallEvent>(0).calledNum, QStringLiteral("202"));
           });
    row("28 transfer completed, desktop: dropped") << pro << none << completed << true << none << noCheck;
    row("28 transfer completed, mobile") << mobile << none << completed << true
                                         << QStringList{QStringLiteral(
                                                "sigCallTransferCompleted(TransferCompletedCallEvent)")}
                                         << noCheck;
    // Uid is left out, and so is the account; the local channel alone does not make a valid event.
    // It is sent to the mobile session, where a valid one would have been signalled, so the
    // missing signal is due to the content and not to the mode.
    row("28 invalid transfer") << mobile << none
                               << callEvent("InlineAtxferCompleted", el("LocalChannel", QStringLiteral("L"))) << false
                               << none << RowCheck([](const RowResult &r) {
                                      QVERIFY(r.logged(QStringLiteral("Invalid TransferCompleted call msg received")));
                                  });

    // 29 to 32: services and queue events.
    row("29 service list with the mobile number")
        << pro << none
        << QStringLiteral("<ServiceStatusList>")
            + service(QStringLiteral("1"), QStringLiteral("ufwd"), QStringLiteral("300"))
            + service(QStringLiteral("2"), QStringLiteral("forktomobile"), QStringLiteral("333"))
            + QStringLiteral("</ServiceStatusList>")
        << true
        << QStringList{QStringLiteral("sigExtenMobileNumberRcvd(QString)"),
                       QStringLiteral("sigServiceStatusChanged(ServiceStatusList)")}
        << RowCheck([](const RowResult &r) {
               QCOMPARE(r.arg<QString>(0), QStringLiteral("333"));
               QCOMPARE(r.arg<ServiceStatusList>(1).size(), 2);
           });
    // An empty list is valid and still reports a number, an empty one, so that the host can clear
    // what it had. QString compares null and empty strings as equal, so the check accepts either.
    row("29 service list without fork-to-mobile: empty number")
        << pro << none << "<ServiceStatusList></ServiceStatusList>" << true
        << QStringList{QStringLiteral("sigExtenMobileNumberRcvd(QString)"),
                       QStringLiteral("sigServiceStatusChanged(ServiceStatusList)")}
        << RowCheck([](const RowResult &r) {
               QCOMPARE(r.arg<QString>(0), QString());
               QVERIFY(r.arg<ServiceStatusList>(1).isEmpty());
           });
    // Three cases have to be kept apart: a service with a number reports it, no such service
    // reports an empty number, and a service with an empty value reports no number at all. The
    // search also stops at the first match, so the 333 of the second entry is not used.
    row("29 the first fork-to-mobile decides, even when empty")
        << pro << none
        << QStringLiteral("<ServiceStatusList>")
            + service(QStringLiteral("1"), QStringLiteral("forktomobile"), QStringLiteral(""))
            + service(QStringLiteral("2"), QStringLiteral("forktomobile"), QStringLiteral("333"))
            + QStringLiteral("</ServiceStatusList>")
        << true << QStringList{QStringLiteral("sigServiceStatusChanged(ServiceStatusList)")} << noCheck;
    row("30 one service: fork-to-mobile with a number")
        << pro << none << service(QStringLiteral("2"), QStringLiteral("forktomobile"), QStringLiteral("333")) << true
        << QStringList{QStringLiteral("sigExtenMobileNumberRcvd(QString)"),
                       QStringLiteral("sigServiceStatusChanged(ServiceStatusList)")}
        << noCheck;
    // For a single service there is no conclusion from absence: a message about another service
    // says nothing about the mobile number, so none is reported, unlike with a full list.
    row("30 one other service: no number")
        << pro << none << service(QStringLiteral("1"), QStringLiteral("ufwd"), QStringLiteral("300")) << true
        << QStringList{QStringLiteral("sigServiceStatusChanged(ServiceStatusList)")} << noCheck;
    row("31 in-call service") << pro << none
                              << QStringLiteral("<InCallServiceStatus>") + el("Uid", QStringLiteral("u1"))
            + el("SipAccount", QStringLiteral("201")) + el("Channel", QStringLiteral("SIP/201-1"))
            + el("Type", QStringLiteral("rec")) + el("Status", QStringLiteral("1"))
            + QStringLiteral("</InCallServiceStatus>")
                              << true
                              << QStringList{QStringLiteral("sigInCallServiceStatusReceived(InCallServiceStatus)")}
                              << RowCheck([](const RowResult &r) {
                                     QCOMPARE(r.arg<InCallServiceStatus>(0).type, QStringLiteral("rec"));
                                 });
    row("32 queue event") << pro << none
                          << QStringLiteral("<QueueEvent>") + el("Queue", QStringLiteral("q1"))
            + el("EventType", QStringLiteral("enter")) + el("Uid", QStringLiteral("u1"))
            + el("CurrentCalls", QStringLiteral("2")) + QStringLiteral("</QueueEvent>")
                          << true << QStringList{QStringLiteral("sigQueueEvent(QueueEvent)")}
                          << RowCheck([](const RowResult &r) {
                                 QCOMPARE(r.arg<QueueEvent>(0).currentCalls, 2);
                             });
    // The type differs from the valid one above only in its capital letter, so event types are
    // compared with regard to case.
    row("32 queue event of an unknown type") << pro << none
                                             << QStringLiteral("<QueueEvent>") + el("Queue", QStringLiteral("q1"))
            + el("EventType", QStringLiteral("Enter")) + QStringLiteral("</QueueEvent>")
                                             << false << none << noCheck;

    // 33 and 34: the server's probe and acknowledgement, as elements only.
    row("33 probe is answered with a keep-alive")
        << pro << none << "<Probe/>" << false << none << RowCheck([](const RowResult &r) {
               QCOMPARE(r.requestCount(QStringLiteral("KeepAlive")), 1);
           });
    // The name contains the word Probe as part of a value. A plain text search would answer with a
    // keep-alive and lose the voicemail list; the check wants no keep-alive and the list
    // delivered.
    row("33 a caller named Probert is no probe")
        << pro << none
        << QStringLiteral("<VoicemailMessageList><VoicemailMessage>") + el("ID", QStringLiteral("7"))
            + el("MsgID", QStringLiteral("m7")) + el("CallerName", QStringLiteral("Probert"))
            + el("Date", QStringLiteral("2024-02-01T10:20:30.000Z"))
            + QStringLiteral("</VoicemailMessage></VoicemailMessageList>")
        << true << QStringList{QStringLiteral("sigVoicemailMsgList(VoicemailMessageList)")}
        << RowCheck([](const RowResult &r) {
               QCOMPARE(r.requestCount(QStringLiteral("KeepAlive")), 0);
               QCOMPARE(r.arg<VoicemailMessageList>(0).first().callerName, QStringLiteral("Probert"));
           });
    row("34 keep-alive acknowledgement") << pro << none << "<KAACK/>" << false << none << noCheck;
    row("34 KAACK inside a value is no acknowledgement")
        << pro << none << el("Note", QStringLiteral("KAACK")) << false << none << RowCheck([](const RowResult &r) {
               QVERIFY(r.logged(QStringLiteral("UNHANDLED: ")));
           });

    // 35 to 39: voicemail, rebranding, tokens, mailbox and dial codes.
    row("35 empty voicemail list") << pro << none << "<VoicemailMessageList/>" << true
                                   << QStringList{QStringLiteral("sigVoicemailMsgList(VoicemailMessageList)")}
                                   << RowCheck([](const RowResult &r) {
                                          QVERIFY(r.arg<VoicemailMessageList>(0).isEmpty());
                                      });
    row("36 rebranding package changed") << pro << none << "<RebrandingPackChanged/>" << true
                                         << QStringList{QStringLiteral("sigRebrandingPackageChanged()")} << noCheck;
    row("36 only the empty-element form counts") << pro << none << "<RebrandingPackChanged></RebrandingPackChanged>"
                                                 << false << none << RowCheck([](const RowResult &r) {
                                                        QVERIFY(r.logged(QStringLiteral("UNHANDLED: ")));
                                                    });
    // The escaped ampersand has to arrive decoded, as tok&1. An hour of 23 shows that the time is
    // read on the 24-hour clock, and the distinct values for hour, minute and second would reveal
    // swapped fields.
    row("37 access token for the host") << pro << none
                                        << QStringLiteral("<AuthToken>") + el("Token", QStringLiteral("tok&amp;1"))
            + el("ValidUntil", QStringLiteral("2024-03-01 23:05:09")) + QStringLiteral("</AuthToken>")
                                        << true
                                        << QStringList{QStringLiteral("sigAuthTokenReceived(QString,QDateTime)")}
                                        << RowCheck([](const RowResult &r) {
                                               QCOMPARE(r.arg<QString>(0), QStringLiteral("tok&1"));
                                               QCOMPARE(r.arg<QDateTime>(0, 1).time(), QTime(23, 5, 9));
                                           });
    // No download is waiting here, so the refusal is reported to the host. The reply gives no
    // reason, hence the general text. invalidTokenFailsTheOldestConsumer() covers the case where a
    // download asked first and the host must not be told.
    row("37 a reply without a token")
        << pro << none
        << QStringLiteral("<AuthToken>") + el("Token", QStringLiteral("")) + QStringLiteral("</AuthToken>") << false
        << QStringList{QStringLiteral("sigAuthTokenError(QString)")} << RowCheck([](const RowResult &r) {
               QCOMPARE(r.arg<QString>(0), QStringLiteral("Unknown error"));
               QVERIFY(r.logged(QStringLiteral("Invalid authentication token message received")));
           });
    row("38 mailbox status") << pro << none
                             << QStringLiteral("<MailboxStatus>") + el("Mailbox", QStringLiteral("201"))
            + el("Waiting", QStringLiteral("1")) + el("NewMsgCount", QStringLiteral("2"))
            + QStringLiteral("</MailboxStatus>")
                             << true << QStringList{QStringLiteral("sigMailboxStatusChanged(MailboxStatus)")}
                             << RowCheck([](const RowResult &r) {
                                    QCOMPARE(r.arg<MailboxStatus>(0).newMsgCount, 2);
                                });
    row("39 service dial codes replace the map")
        << pro << none
        << QStringLiteral("<Services><NumberingPlan>") + el("outboundPrefix", QStringLiteral("0"))
            + el("voicemail", QStringLiteral("*9")) + QStringLiteral("</NumberingPlan></Services>")
        << true << QStringList{QStringLiteral("sigServicesCodesReceived(ServicesDialCodesMap)")}
        << RowCheck([](const RowResult &r) {
               const ServicesDialCodesMap codes = r.arg<ServicesDialCodesMap>(0);
               QCOMPARE(codes.value(LINKORA::SDC_OUTBOUND_PREFIX), QStringLiteral("0"));
               QCOMPARE(codes.value(LINKORA::SDC_VOICEMAIL), QStringLiteral("*9"));
           });

    // 40 to 47: queues; operators get the extension of their identity.
    row("40 queue statistics") << pro << QStringList{kPeerList}
                               << queueStats(operatorStats(QStringLiteral("SIP/202"))
                                             + operatorStats(QStringLiteral("SIP/299")))
                               << true << QStringList{QStringLiteral("sigAllQueuesStatsReceived(QueueStatsList)")}
                               << RowCheck([](const RowResult &r) {
                                      const QList<QueueOperatorStats> ops =
                                          r.arg<QueueStatsList>(0).first().operatorList;
                                      QCOMPARE(ops.size(), 2);
                                      QCOMPARE(ops.at(0).operatorName, QStringLiteral("202"));
                                      QCOMPARE(ops.at(1).operatorName, QString());
                                  });
    row("40 rejected queue statistics are dropped")
        << pro << none
        << QStringLiteral("<RequestFailed>x</RequestFailed>") + queueStats(operatorStats(QStringLiteral("SIP/202")))
        << false << none << RowCheck([](const RowResult &r) {
               QVERIFY(r.logged(QStringLiteral("Invalid queues stats list msg received")));
           });
    // Used twice: wrapped in a list for row 41 and on its own for row 42.
    const QString periodic = QStringLiteral("<QueuePeriodicStats>") + el("QueueId", QStringLiteral("q1"))
        + el("Period", QStringLiteral("TODAY")) + el("ServedCalls", QStringLiteral("3"))
        + QStringLiteral("</QueuePeriodicStats>");
    row("41 periodic statistics of all queues")
        << pro << none
        << QStringLiteral("<QueuePeriodicStatsList>") + el("Period", QStringLiteral("TODAY")) + periodic
            + QStringLiteral("</QueuePeriodicStatsList>")
        << true << QStringList{QStringLiteral("sigAllQueuesPeriodicStatsReceived(QueuePeriodicStatsList)")}
        << RowCheck([](const RowResult &r) {
               QCOMPARE(r.arg<QueuePeriodicStatsList>(0).size(), 1);
               QCOMPARE(r.arg<QueuePeriodicStatsList>(0).period,
                        int(LINKORA::periodTypeFromString(QStringLiteral("TODAY"))));
           });
    row("42 periodic statistics of one queue")
        << pro << none << periodic << true
        << QStringList{QStringLiteral("sigQueuePeriodicStatsReceived(QueuePeriodicStats)")}
        << RowCheck([](const RowResult &r) {
               QCOMPARE(r.arg<QueuePeriodicStats>(0).servedCalls, 3);
           });
    // The queue identifier is left out, which makes the statistics invalid even though the period
    // is known.
    row("42 rejected periodic statistics are dropped") << pro << none
                                                       << QStringLiteral("<QueuePeriodicStats>")
            + el("Period", QStringLiteral("TODAY")) + QStringLiteral("</QueuePeriodicStats>")
                                                       << false << none << noCheck;
    row("43 operator statistics")
        << pro << QStringList{kPeerList}
        << QStringLiteral("<QueueOperatorPeriodicStatsList>") + operatorPeriodic(QStringLiteral("SIP/202"))
            + QStringLiteral("</QueueOperatorPeriodicStatsList>")
        << true
        << QStringList{QStringLiteral("sigAllQueueOperatorsPeriodicStatsReceived(QueueOperatorPeriodicStatsList)")}
        << RowCheck([](const RowResult &r) {
               QCOMPARE(r.arg<QueueOperatorPeriodicStatsList>(0).first().operatorName, QStringLiteral("202"));
           });
    row("44 statistics of one operator")
        << pro << QStringList{kPeerList} << operatorPeriodic(QStringLiteral("SIP/202")) << true
        << QStringList{QStringLiteral("sigQueueOperatorPeriodicStatsReceived(QueueOperatorPeriodicStats)")}
        << RowCheck([](const RowResult &r) {
               QCOMPARE(r.arg<QueueOperatorPeriodicStats>(0).operatorName, QStringLiteral("202"));
               QCOMPARE(r.arg<QueueOperatorPeriodicStats>(0).servedCalls, 4);
           });
    row("45 member added") << pro << QStringList{kPeerList}
                           << queueMember("QueueMemberAdded",
                                          QStringLiteral("SIP/202"),
                                          el("Membership", QStringLiteral("dynamic"))
                                              + el("Penalty", QStringLiteral("2")))
                           << true << QStringList{QStringLiteral("sigQueueMemberAdded(QueueMember)")}
                           << RowCheck([](const RowResult &r) {
                                  const QueueMember member = r.arg<QueueMember>(0);
                                  QCOMPARE(member.operatorName, QStringLiteral("202"));
                                  QCOMPARE(member.penalty, 2);
                              });
    // An operator that cannot be resolved does not make the message invalid: it is signalled and
    // acknowledged with an empty name. The next row is the contrast, where the membership "temp"
    // is not accepted and the member is dropped altogether.
    row("45 member added for an unknown identity")
        << pro << none
        << queueMember("QueueMemberAdded", QStringLiteral("SIP/777"), el("Membership", QStringLiteral("static")))
        << true << QStringList{QStringLiteral("sigQueueMemberAdded(QueueMember)")} << RowCheck([](const RowResult &r) {
               QCOMPARE(r.arg<QueueMember>(0).operatorName, QString());
           });
    row("45 rejected member is dropped, not emitted empty")
        << pro << none
        << queueMember("QueueMemberAdded", QStringLiteral("SIP/202"), el("Membership", QStringLiteral("temp"))) << false
        << none << RowCheck([](const RowResult &r) {
               QVERIFY(r.logged(QStringLiteral("Invalid queue member added msg received")));
           });
    row("46 member removed") << pro << QStringList{kPeerList}
                             << queueMember("QueueMemberRemoved", QStringLiteral("SIP/202")) << true
                             << QStringList{QStringLiteral("sigQueueMemberRemoved(QueueMember)")}
                             << RowCheck([](const RowResult &r) {
                                    QCOMPARE(r.arg<QueueMember>(0).operatorName, QStringLiteral("202"));
                                });
    row("47 member paused") << pro << QStringList{kPeerList}
                            << queueMember("QueueMemberPause",
                                           QStringLiteral("SIP/202"),
                                           el("Paused", QStringLiteral("1")))
                            << true << QStringList{QStringLiteral("sigQueueMemberPauseChanged(QueueMember,bool)")}
                            << RowCheck([](const RowResult &r) {
                                   QCOMPARE(r.arg<QueueMember>(0).operatorName, QStringLiteral("202"));
                                   QCOMPARE(r.arg<bool>(0, 1), true);
                               });
    // The operator is empty in the message itself, which is refused; a name that is given but
    // unknown would be a different case, as with the added member above.
    row("47 rejected pause is dropped") << pro << none << queueMember("QueueMemberPause", QStringLiteral("")) << false
                                        << none << noCheck;

    // 48 and 49: click-to-call, signalled to mobile clients only.
    const QString c2c = QStringLiteral("<C2cOriginate>") + el("Uid", QStringLiteral("c1"))
        + el("Exten", QStringLiteral("201")) + el("C2cChannel", QStringLiteral("SIP/201-9"))
        + el("ToNumber", QStringLiteral("0612")) + el("Type", QStringLiteral("t")) + QStringLiteral("</C2cOriginate>");
    const QString c2cEnd = QStringLiteral("<C2cFinished>") + el("Uid", QStringLiteral("c1"))
        + el("Exten", QStringLiteral("201")) + QStringLiteral("</C2cFinished>");
    // As with the transfers, the desktop session acknowledges the message and passes nothing on.
    row("48 click-to-call, desktop") << pro << none << c2c << true << none << noCheck;
    row("48 click-to-call, mobile") << mobile << none << c2c << true
                                    << QStringList{QStringLiteral("sigC2cOriginate(QString,QString,QString)")}
                                    << RowCheck([](const RowResult &r) {
                                           QCOMPARE(r.arg<QString>(0, 1), QStringLiteral("0612"));
                                       });
    row("49 click-to-call finished, mobile")
        << mobile << none << c2cEnd << true << QStringList{QStringLiteral("sigC2cFinished(QString)")} << noCheck;
    row("49 invalid click-to-call end") << mobile << none
                                        << QStringLiteral("<C2cFinished>") + el("Exten", QStringLiteral("201"))
            + QStringLiteral("</C2cFinished>")
                                        << false << none << noCheck;

    // 50 and 51: desk-phone events and error reports.
    row("50 desk-phone call event") << pro << none
                                    << phoneEvent(el("eventType", QStringLiteral("incomingCall"))
                                                  + el("callId", QStringLiteral("17"))
                                                  + el("remoteNum", QStringLiteral("202"))
                                                  + el("remoteName", QStringLiteral("Anna &amp; Co")))
                                    << false
                                    << QStringList{QStringLiteral("phoneEventIncomingCall(QString,QString,QString)")}
                                    << RowCheck([](const RowResult &r) {
                                           QCOMPARE(r.arg<QString>(0, 0), QStringLiteral("202"));
                                           QCOMPARE(r.arg<QString>(0, 1), QStringLiteral("Anna & Co"));
                                           QCOMPARE(r.arg<QString>(0, 2), QStringLiteral("17"));
                                       });
    // One event gives two signals, and the authorisation has to come before the state, since the
    // expected list fixes the order.
    row("50 do-not-disturb authorises the phone")
        << pro << none
        << phoneEvent(el("eventType", QStringLiteral("dnd")) + el("propName", QStringLiteral("dnd"))
                      + el("propValue", QStringLiteral("1")))
        << false << QStringList{QStringLiteral("sigPhoneApiAutorized(bool)"), QStringLiteral("phoneEventDnd(bool)")}
        << RowCheck([](const RowResult &r) {
               QCOMPARE(r.arg<bool>(0), true);
               QCOMPARE(r.arg<bool>(1), true);
           });
    row("50 an event under another element name")
        << pro << none
        << QStringLiteral("<phoneEventMsg>") + el("eventType", QStringLiteral("endedCall"))
            + el("callId", QStringLiteral("18")) + QStringLiteral("</phoneEventMsg>")
        << false << QStringList{QStringLiteral("phoneEventEndedCall(QString,QString,QString)")}
        << RowCheck([](const RowResult &r) {
               QCOMPARE(r.arg<QString>(0, 2), QStringLiteral("18"));
           });
    // The text phoneEvent is looked for anywhere in the message, and that row comes before the one
    // for error reports. The report is therefore treated as a phone event with no known type, and
    // only logged. The row after this one shows the limit: a probe is recognised earlier still and
    // wins over the same text.
    row("50 an error report that names phoneEvent is a phone event")
        << pro << none
        << QStringLiteral("<Error>") + el("Reason", QStringLiteral("phoneEvent")) + QStringLiteral("</Error>") << false
        << none << RowCheck([](const RowResult &r) {
               QVERIFY(r.logged(QStringLiteral("Unknown phone event!")));
           });
    row("50 an earlier row wins over phoneEvent in a value")
        << pro << none << QStringLiteral("<Probe/>") + el("Note", QStringLiteral("phoneEvent")) << false << none
        << RowCheck([](const RowResult &r) {
               QVERIFY(r.logged(QStringLiteral("Probe received!")));
           });
    row("51 error report is only logged, the request masked")
        << pro << none
        << QStringLiteral("<Error>") + el("Reason", QStringLiteral("Refused"))
            + el("OriginalMessage", QStringLiteral("&lt;Login&gt;&lt;PWD&gt;hunter2&lt;/PWD&gt;&lt;/Login&gt;"))
            + QStringLiteral("</Error>")
        << false << none << RowCheck([](const RowResult &r) {
               // This wait has to come before the next check. The absence of the password proves
               // something only once the report has been written, and the positive line shows that
               // it has. The request is escaped inside the report, so masking has to work on that
               // nested text too.
               QVERIFY(r.logged(QStringLiteral("Error message received - reason: Refused - request was:")));
               QVERIFY(!r.session->fixture.mainLog().contains(QStringLiteral("hunter2")));
           });
    row("final: an unknown message is logged whole")
        << pro << none
        << QStringLiteral("<Whatever>") + el("PWD", QStringLiteral("hunter3")) + QStringLiteral("</Whatever>") << false
        << none << RowCheck([](const RowResult &r) {
               // Here too the lines that must appear are awaited first, and only then is the log
               // searched for the value that must not be in it.
               QVERIFY(r.logged(QStringLiteral("UNHANDLED: ")));
               QVERIFY(r.logged(QStringLiteral("Whatever")));
               QVERIFY(!r.session->fixture.mainLog().contains(QLatin1String("hunter3")));
           });
}

void TestLinkoraDispatch::rows()
{
    QFETCH(QString, session);
    QFETCH(QStringList, setup);
    QFETCH(QString, message);
    QFETCH(bool, acked);
    QFETCH(QStringList, signalNames);
    QFETCH(RowCheck, check);

    // The fetched column is a local variable named session and hides the method of that name, so
    // the call has to go through this.
    Session &s = *this->session(session);
    // Comes before the message is built and before send() takes its marks, so the signals of a
    // renewed login are not counted for the row.
    QVERIFY(logIn(s));
    if (message.isEmpty()) {
        // The redirect names the server the session is on.
        message = QStringLiteral("<RedirectConnection>") + el("ServerIp", s.server.host())
            + el("ServerPort", QString::number(s.server.port())) + QStringLiteral("</RedirectConnection>");
    }
    // Each setup message is confirmed by its own sentinel before the next is sent. The row's mark
    // is set only after the last one, so signals caused by the setup do not appear in the
    // comparison below.
    for (const QString &step : qAsConst(setup)) {
        RowResult ignored;
        QString uuid;
        QVERIFY2(send(s, step, false, ignored, uuid), "setup message not through");
    }

    RowResult result;
    QString uuid;
    // Derived from the expected signals, so a row needs no column of its own for it. A row that
    // disconnects without expecting it fails because its sentinel does not come back.
    const bool endsSession = signalNames.contains(QLatin1String(kDisconnected));
    QVERIFY2(send(s, message, endsSession, result, uuid), "message not through");

    QStringList emitted;
    for (const SignalLog::Entry &entry : qAsConst(result.emitted))
        emitted << QString::fromLatin1(entry.signature);
    // Compares the whole list, so an extra signal, a missing one, a repeated one or a different
    // order each fail the row. On failure the macro leaves the function, which protects the checks
    // from reading entries that do not exist.
    QCOMPARE(emitted, signalNames);
    QCOMPARE(!uuid.isEmpty(), acked);
    // Comes last because a failing comparison inside the check leaves only the check itself, not
    // this function. With nothing after it, that makes no difference.
    if (check)
        check(result);
}

// Token replies answer the requests in order: a reply without a token
// belongs to the oldest request (here a download, which is dropped), so the
// next token still reaches the host that asked for it second.
void TestLinkoraDispatch::invalidTokenFailsTheOldestConsumer()
{
    Session &s = *m_pro;
    QVERIFY(logIn(s));
    // Everything below is measured from these three values, because the table has already used
    // this session for its own signals, token requests and connections.
    const int mark = s.signalLog->mark();
    const int tokenRequests = s.server.requestCount(QStringLiteral("GetAuthToken"));
    const int connections = s.server.connectionCount();
    // The download is requested first and the token for the host second. This order is the point
    // of the test: it makes the download the oldest one waiting.
    QVERIFY(
        s.fixture.linkora->downloadVoicemailMessage(QStringLiteral("7"), QStringLiteral("{m7}"), s.fixture.dir.path()));
    QVERIFY(s.fixture.linkora->requestAccessToken());
    // Both requests must have reached the server before the first reply is sent, hence two more
    // than before. If the refusal came while only one was waiting, the test would not show which
    // of the two it is given to.
    QVERIFY(s.server.waitForRequest(QStringLiteral("GetAuthToken"), 5000, tokenRequests + 2));

    RowResult refused;
    QString uuid;
    QVERIFY(send(s,
                 QStringLiteral("<AuthToken>") + el("Token", QStringLiteral("")) + QStringLiteral("</AuthToken>"),
                 false,
                 refused,
                 uuid));
    // A refusal meant for the host would show here as sigAuthTokenError. The download has no
    // signal for it, only the log line checked next.
    QVERIFY(refused.emitted.isEmpty());
    QVERIFY(refused.logged(QStringLiteral("Download dropped, no token:")));

    RowResult granted;
    QVERIFY(send(s,
                 QStringLiteral("<AuthToken>") + el("Token", QStringLiteral("t2")) + QStringLiteral("</AuthToken>"),
                 false,
                 granted,
                 uuid));
    // Exactly one signal: the token goes to the host alone. If the refusal had not used up the
    // oldest request, this token would have gone to the download and the host would still be
    // waiting.
    QCOMPARE(granted.emitted.size(), 1);
    QCOMPARE(granted.emitted.first().signature, QByteArray("sigAuthTokenReceived(QString,QDateTime)"));
    QCOMPARE(granted.arg<QString>(0), QStringLiteral("t2"));
    // The dropped download never connects.
    QTest::qWait(200);
    // A download that went on would open a further connection to the server. The pause before this
    // line gives one the time to show up, since a count taken at once would prove little.
    QCOMPARE(s.server.connectionCount(), connections);
    // Searches from the mark at the start of the test, so it also covers the time between the two
    // replies and the pause after them, which the results of send() leave out.
    QCOMPARE(s.signalLog->indexOf("sigAuthTokenError(QString)", mark), -1);
}

// Provides main() with a QCoreApplication, which gives the event loop that sockets and waits need
// without requiring a display. The moc output is included below because the class with Q_OBJECT is
// declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLinkoraDispatch)
#include "tst_linkora_dispatch.moc"
