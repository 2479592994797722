// Call control against the fake CTI server: every request compared whole,
// with the lines the operation logs; calls the table does not track, the
// operations the server does not offer, and sends that fail.
#include "FeatureSession.h"

#include <QtTest/QtTest>

#include <functional>

using Operation = std::function<bool(Linkora &)>;
// Lets an Operation travel in a QVariant, which is how Qt Test stores data columns. Without it
// addColumn and QFETCH on an Operation would not compile. It has to stand at global scope, outside
// the unnamed namespace below.
Q_DECLARE_METATYPE(Operation)

namespace
{

// All six parameters are strings, so two swapped arguments still compile. The order is UID,
// account, caller, called, local channel, peer channel.
CallInfo call(const QString &uid,
              const QString &account,
              const QString &caller,
              const QString &called,
              const QString &local,
              const QString &peer)
{
    CallInfo info;
    info.callId = uid;
    info.account = account;
    info.callerNumber = caller;
    info.calledNumber = called;
    info.localInfo = local;
    info.peerChannel = peer;
    // The same value for each record, kOutgoing included. No request or log line expected in these
    // tests shows the direction.
    info.direction = 1;
    return info;
}

// Incoming from an outside number, on one account.
const CallInfo kIncoming = call(QStringLiteral("uid-1"),
                                QStringLiteral("SIP/201"),
                                QStringLiteral("0612345678"),
                                QStringLiteral("201"),
                                QStringLiteral("SIP/201-0001"),
                                QStringLiteral("SIP/trunk-0002"));
// The same call reported on two accounts of the user.
const CallInfo kTwinA = call(QStringLiteral("uid-2"),
                             QStringLiteral("SIP/201"),
                             QStringLiteral("202"),
                             QStringLiteral("201"),
                             QStringLiteral("SIP/201-0003"),
                             QStringLiteral("SIP/202-0004"));
// Shares its UID, its numbers and its peer channel with kTwinA; the account and the local channel
// differ. A hang-up names the local channel, so the two records give two different requests.
const CallInfo kTwinB = call(QStringLiteral("uid-2"),
                             QStringLiteral("SIP/201b"),
                             QStringLiteral("202"),
                             QStringLiteral("201"),
                             QStringLiteral("SIP/201b-0005"),
                             QStringLiteral("SIP/202-0004"));
// Outgoing before the connected-line update: no remote channel yet.
const CallInfo kOutgoing = call(QStringLiteral("uid-3"),
                                QStringLiteral("SIP/201"),
                                QStringLiteral("201"),
                                QStringLiteral("+44 20 7946 0958"),
                                QStringLiteral("SIP/201-0006"),
                                QStringLiteral(""));
// A UID with a placeholder-like text in it.
const CallInfo kPercent = call(QStringLiteral("uid-%2"),
                               QStringLiteral("SIP/201"),
                               QStringLiteral("305"),
                               QStringLiteral("201"),
                               QStringLiteral("SIP/201-0007"),
                               QStringLiteral("SIP/305-0008"));

// Signatures are compared letter by letter as the middle part of a log line. A hang-up by UID logs
// under two of them: a missing UID under hangupCall, a hang-up that went out under sendHangup.
const QLatin1String kHangupSig("bool Linkora::hangupCall(QString, QString)");
const QLatin1String kSendHangupSig("bool Linkora::sendHangup(const CallInfo &, const QString &)");

// One expected log line, its three parts joined by single spaces: 100, the muteCall signature and
// "not supported" give "100 bool Linkora::muteCall(QString) not supported".
QString line(int priority, const QString &signature, const QString &text)
{
    return QString::number(priority) + QLatin1Char(' ') + signature + QLatin1Char(' ') + text;
}

// The success line of one hung-up record. The numbers come in separately from the record because
// the log may show them masked: 0612345678 is expected as 0612345XXX. The account is taken from
// the record, so two records of one UID give two different lines.
QString hangupLine(const CallInfo &c, const QString &from, const QString &to)
{
    // One arg() call with four strings fills the places in a single pass, so a percent sign inside
    // the UID is not taken for another place.
    return line(1000,
                kSendHangupSig,
                QStringLiteral("Hangup sent for call with UID %1 from %2 to %3 on SIP account %4")
                    .arg(c.callId, from, to, c.account));
}

// The request body for one record. The reason is put in as it is, so the caller has to escape it
// first. An empty reason leaves out the whole Reason element instead of sending it empty.
QString hangupBody(const CallInfo &c, const QString &reason)
{
    // The user's own side of the call is hung up: for kIncoming the channel is SIP/201-0001, not
    // the trunk channel.
    return QStringLiteral("<Hangup><Channel>") + c.localInfo + QStringLiteral("</Channel>")
        + (reason.isEmpty() ? QString() : QStringLiteral("<Reason>") + reason + QStringLiteral("</Reason>"))
        + QStringLiteral("</Hangup>");
}

} // namespace

// Most tests have the same shape: a row names an operation and what it should cause, s.run()
// performs it against the fake server, and the outcome's result, requests and log are compared as
// whole lists, so an extra request or line fails as much as a missing one. fromAnotherThread()
// calls the library directly instead, and failedSendIsNoSuccess() uses a fixture of its own that
// has no server.
class TestLinkoraCallControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void originate_data();
    void originate();
    void hangupCall_data();
    void hangupCall();
    void hangupChannel_data();
    void hangupChannel();
    void redirectParkBridge_data();
    void redirectParkBridge();
    void notOffered_data();
    void notOffered();
    void fromAnotherThread();
    void failedSendIsNoSuccess_data();
    void failedSendIsNoSuccess();

private:
    void trackAll();
    // Started once in initTestCase() and shared by the tests, so what one row changes in the call
    // table would reach the next one if init() did not rebuild it.
    FeatureSession s;
};

// A failure here makes Qt Test skip the test functions, so a certificate or server problem shows
// up once, with its own text, and not as a failure of each row.
void TestLinkoraCallControl::initTestCase()
{
    registerSessionTypes();
    // The test CA has to be trusted before the session starts below. QFAIL returns from this
    // function, so start() is not tried without it.
    if (!FakeCtiServer::trustTestCa())
        QFAIL(qPrintable(QStringLiteral("test certificates: ") + FakeCtiServer::certificateError()));
    QVERIFY2(s.start(), qPrintable(s.server.errorString()));
    // These numbers steer several expectations: a call to one of them is "internal" in the
    // automatic case, and they appear unmasked in the log, where other numbers lose their last
    // three characters to XXX. The 201 is also the FromNumber of each expected C2C request.
    LinkoraTestAccess::setExtensions(s.linkora(),
                                     {QStringLiteral("201"), QStringLiteral("202"), QStringLiteral("305")});
}

// Puts the call table into its known state: five records under four UIDs, as the twins share
// uid-2, and one key that has no record.
void TestLinkoraCallControl::trackAll()
{
    // The table belongs to the library's thread, so it is changed there and not from the test
    // thread.
    s.fixture.inThread([this] {
        // Clearing comes first. Otherwise the records would pile up from row to row and uid-2
        // would be hung up more than twice.
        LinkoraTestAccess::clearTrackedCalls(s.linkora());
        for (const CallInfo &c : {kIncoming, kTwinA, kTwinB, kOutgoing, kPercent})
            LinkoraTestAccess::track(s.linkora(), c);
        // The key is there but its list is empty. Operations have to answer "UID not found" for
        // it, so finding the key alone is not enough; the hang-up and park rows check this.
        LinkoraTestAccess::trackWithoutRecords(s.linkora(), QStringLiteral("uid-gone"));
    });
}

// Qt Test calls this before each data row, not just before each test function, so a row may use up
// or change tracked calls without harm to the next.
void TestLinkoraCallControl::init()
{
    trackAll();
}

// The number appears in three forms: as passed in, as sent in ToNumber (cleaned and escaped), and
// as logged (the passed form, masked unless it is an extension).
void TestLinkoraCallControl::originate_data()
{
    QTest::addColumn<bool>("toMobile");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("prefix");
    QTest::addColumn<QString>("toNumber");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("loggedNumber");

    // The +39 is dropped and the spaces go, which leaves 0612345678. The log keeps the spelling
    // passed in and masks its last three characters.
    QTest::newRow("outside number, automatic") << false << "+39 06 1234 5678" << 0 << "0612345678"
                                               << "external"
                                               << "+39 06 1234 5XXX";
    // Without the hyphen this is 202, one of the extensions, hence "internal" and no masking. The
    // log still shows 20-2 as typed.
    QTest::newRow("extension, automatic") << false << "20-2" << 0 << "202"
                                          << "internal"
                                          << "20-2";
    // Prefix value 1 wins over the extension list: the same 202 that is internal in the automatic
    // case goes out as external.
    QTest::newRow("extension, always external") << false << "202" << 1 << "202"
                                                << "external"
                                                << "202";
    // The NumberType element is still sent, but empty, and the log line ends in "of type " with
    // the space kept.
    QTest::newRow("no type") << false << "0612345678" << 2 << "0612345678"
                             << ""
                             << "0612345XXX";
    QTest::newRow("unknown prefix value, no type") << false << "305" << 7 << "305"
                                                   << ""
                                                   << "305";
    // Unlike +39, a foreign code is kept, with the plus turned into 00: +44 20 7946 0958 becomes
    // 00442079460958.
    QTest::newRow("to mobile, other country") << true << "+44 20 7946 0958" << 0 << "00442079460958"
                                              << "external"
                                              << "+44 20 7946 0XXX";
    // Cleaning leaves these characters in, so they have to be escaped in the request. The log
    // masks the raw text: four characters, the last three replaced, give 1XXX.
    QTest::newRow("to mobile, escaped") << true << "1<2&" << 1 << "1&lt;2&amp;"
                                        << "external"
                                        << "1XXX";
}

void TestLinkoraCallControl::originate()
{
    QFETCH(bool, toMobile);
    QFETCH(QString, number);
    QFETCH(int, prefix);
    QFETCH(QString, toNumber);
    QFETCH(QString, type);
    QFETCH(QString, loggedNumber);

    // The column holds a plain int so that a row can also pass a value such as 7, for which the
    // library is expected to send no type.
    const auto numberPrefix = LINKORA::NumberOutgoingPrefix(prefix);
    // The last argument is expected in neither the request nor the log, so a library that started
    // to use it there would fail the comparisons below.
    const FeatureSession::Outcome out = s.run([&] {
        return toMobile ? s.linkora().newCallToMobile(number, numberPrefix, QStringLiteral("ignored"))
                        : s.linkora().newCall(number, numberPrefix, QStringLiteral("ignored"));
    });
    QVERIFY(out.synced);
    QVERIFY(out.result);
    const QString root = toMobile ? QStringLiteral("C2CTowardMobile") : QStringLiteral("C2C");
    // The one-element list also checks that exactly one request went out. The root name fills both
    // places marked %1.
    QCOMPARE(out.requests,
             QStringList{s.request(QString(QStringLiteral("<%1><ToNumber>%2</ToNumber><FromNumber>201</FromNumber>"
                                                          "<NumberType>%3</NumberType></%1>"))
                                       .arg(root, toNumber, type))});
    const QString sig = toMobile
        ? QStringLiteral("bool Linkora::newCallToMobile(QString, LINKORA::NumberOutgoingPrefix, QString)")
        : QStringLiteral("bool Linkora::newCall(QString, LINKORA::NumberOutgoingPrefix, QString)");
    QCOMPARE(
        out.log,
        QStringList{line(10000,
                         sig,
                         (toMobile ? QStringLiteral("Mobile call started to ") : QStringLiteral("Call started to "))
                             + loggedNumber + QStringLiteral(" of type ") + type)});
}

// The notFound column holds just the lines for a failed lookup. The requests and success lines are
// not in the table; the test derives them from the tracked records.
void TestLinkoraCallControl::hangupCall_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("notFound"); // lines before any hang-up

    const QString nullId = line(100, kHangupSig, QStringLiteral("Null argument passed as call ID"));
    // Builds the line for a UID that has no records; for uid-9 it reads "Cannot hangup call with
    // UID uid-9: UID not found."
    auto missing = [](const QString &uid) {
        return line(100,
                    kHangupSig,
                    QString(QStringLiteral("Cannot hangup call with UID %1: UID not found.")).arg(uid));
    };
    QTest::newRow("one account") << "uid-1"
                                 << "" << true << QStringList();
    QTest::newRow("one account, with reason") << "uid-1"
                                              << "no<answer" << true << QStringList();
    QTest::newRow("two accounts: one hang-up each") << "uid-2"
                                                    << "" << true << QStringList();
    QTest::newRow("not tracked") << "uid-9"
                                 << "" << false << QStringList{missing(QStringLiteral("uid-9"))};
    // UIDs are compared with regard to case: uid-1 is tracked, UID-1 is not.
    QTest::newRow("case differs") << "UID-1"
                                  << "" << false << QStringList{missing(QStringLiteral("UID-1"))};
    QTest::newRow("key without records") << "uid-gone"
                                         << "" << false << QStringList{missing(QStringLiteral("uid-gone"))};
    // Two lines are expected, because the empty id is reported first and the lookup still runs and
    // fails. In the second line nothing stands between "UID " and the colon.
    QTest::newRow("empty id") << ""
                              << "" << false << QStringList{nullId, missing(QStringLiteral(""))};
}

void TestLinkoraCallControl::hangupCall()
{
    QFETCH(QString, uid);
    QFETCH(QString, reason);
    QFETCH(bool, result);
    QFETCH(QStringList, notFound);

    // Read before the hang-up and in the library's thread. The order of the two uid-2 records is
    // up to the table, so the expected requests follow the order found there and not one written
    // down here.
    QList<CallInfo> records;
    s.fixture.inThread([&] {
        records = LinkoraTestAccess::records(s.linkora(), uid);
    });
    const FeatureSession::Outcome out = s.run([&] {
        return s.linkora().hangupCall(uid, reason);
    });
    QVERIFY(out.synced);
    QCOMPARE(out.result, result);
    QStringList requests;
    QStringList log = notFound;
    // One request and one log line for each record: two for uid-2, one for uid-1, none for an
    // untracked UID, which leaves just the notFound lines.
    for (const CallInfo &c : records) {
        // replace() works in place, hence the copy of the reason. Replacing "<" is enough for the
        // one row with a special character, "no<answer"; a row with an ampersand would need more.
        requests << s.request(hangupBody(c, QString(reason).replace(QStringLiteral("<"), QStringLiteral("&lt;"))));
        // Extensions as they are, the outside number masked.
        const QString caller = c.callerNumber == kIncoming.callerNumber ? QStringLiteral("0612345XXX") : c.callerNumber;
        log << hangupLine(c, caller, c.calledNumber);
    }
    QCOMPARE(out.requests, requests);
    QCOMPARE(out.log, log);
    // Guards the loop above. If tracking had failed, the records and so the expected lists would
    // be empty, and a hang-up that sent nothing could match them.
    QCOMPARE(records.size(), result ? (uid == QStringLiteral("uid-2") ? 2 : 1) : 0);
}

// The expected column starts with the token element where there is a token, because the token
// comes before the body in the request. Each row expects success, so there is no result column.
void TestLinkoraCallControl::hangupChannel_data()
{
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("authToken");
    QTest::addColumn<QString>("expected"); // envelope token element and body
    QTest::addColumn<QStringList>("log");

    const QString sig = QStringLiteral("bool Linkora::hangupChannel(QString, QString, QString)");
    QTest::newRow("reason and token")
        << "SIP/201-0001"
        << "busy"
        << "tok&1"
        << "<Token>tok&amp;1</Token><Hangup><Channel>SIP/201-0001</Channel><Reason>busy</Reason>"
           "</Hangup>"
        << QStringList{line(1000, sig, QStringLiteral("Hangup sent on channel SIP/201-0001"))};
    // The channel goes out as given, without a look into the call table: no tracked record has
    // SIP/999-0001. An empty token leaves out its element, as an empty reason does.
    QTest::newRow("untracked channel, no reason, no token")
        << "SIP/999-0001"
        << ""
        << ""
        << "<Hangup><Channel>SIP/999-0001</Channel></Hangup>"
        << QStringList{line(1000, sig, QStringLiteral("Hangup sent on channel SIP/999-0001"))};
    // The empty channel is logged but does not stop the request, and the call still returns true.
    // An empty id in hangupCall() fails, because no record is found for it.
    QTest::newRow("empty channel") << ""
                                   << ""
                                   << ""
                                   << "<Hangup><Channel></Channel></Hangup>"
                                   << QStringList{line(100, sig, QStringLiteral("Null argument passed as channel")),
                                                  line(1000, sig, QStringLiteral("Hangup sent on channel "))};
}

void TestLinkoraCallControl::hangupChannel()
{
    QFETCH(QString, channel);
    QFETCH(QString, reason);
    QFETCH(QString, authToken);
    QFETCH(QString, expected);
    QFETCH(QStringList, log);

    const FeatureSession::Outcome out = s.run([&] {
        return s.linkora().hangupChannel(channel, reason, authToken);
    });
    QVERIFY(out.synced);
    QVERIFY(out.result);
    QCOMPARE(out.requests, QStringList{s.request(expected)});
    QCOMPARE(out.log, log);
}

// Which channel is named depends on the operation. Redirect and bridge use the peer channel, so
// the other party is the one moved; park names the local channel as parked and the peer channel as
// parking.
void TestLinkoraCallControl::redirectParkBridge_data()
{
    QTest::addColumn<Operation>("op");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("body"); // empty: nothing sent
    QTest::addColumn<QStringList>("log");

    const QString redirect = QStringLiteral("bool Linkora::redirectCall(QString, QString)");
    const QString toMobile = QStringLiteral("bool Linkora::redirectCallToMobile(const QString &)");
    const QString park = QStringLiteral("bool Linkora::parkCall(const QString &)");
    const QString bridge = QStringLiteral("bool Linkora::bridgeCalls(const QString &, const QString &)");
    const QString nullId = QStringLiteral("Null argument passed as call ID");

    // The target keeps its plus and spaces here, while newCall() cleans its number before sending.
    // Masking in the log is the same for both.
    QTest::newRow("redirect to an outside number, sent as given")
        << Operation([](Linkora &l) {
               return l.redirectCall(QStringLiteral("uid-1"), QStringLiteral("+39 333 1234567"));
           })
        << true
        << "<RedirectCall><Channel>SIP/trunk-0002</Channel><ToNumber>+39 333 1234567</ToNumber>"
           "</RedirectCall>"
        << QStringList{line(1000,
                            redirect,
                            QStringLiteral("Redirect to +39 333 1234XXX sent for call with UID uid-1 from "
                                           "0612345XXX to 201 on SIP account SIP/201"))};
    // The request carries the escaped target, the log the raw one with its last three characters
    // masked: from the five characters of the target, "<3" remains.
    QTest::newRow("redirect, target escaped")
        << Operation([](Linkora &l) {
               return l.redirectCall(QStringLiteral("uid-1"), QStringLiteral("<305>"));
           })
        << true
        << "<RedirectCall><Channel>SIP/trunk-0002</Channel><ToNumber>&lt;305&gt;</ToNumber>"
           "</RedirectCall>"
        << QStringList{line(1000,
                            redirect,
                            QStringLiteral("Redirect to <3XXX sent for call with UID uid-1 from "
                                           "0612345XXX to 201 on SIP account SIP/201"))};
    QTest::newRow("redirect, not tracked")
        << Operation([](Linkora &l) {
               return l.redirectCall(QStringLiteral("uid-9"), QStringLiteral("305"));
           })
        << false << ""
        << QStringList{line(100, redirect, QStringLiteral("Cannot redirect call with UID uid-9: UID not found."))};
    // As with hangupCall(), the empty id gives its own line and then the failed lookup gives a
    // second one.
    QTest::newRow("redirect, empty id")
        << Operation([](Linkora &l) {
               return l.redirectCall(QStringLiteral(""), QStringLiteral("305"));
           })
        << false << ""
        << QStringList{line(100, redirect, nullId),
                       line(100, redirect, QStringLiteral("Cannot redirect call with UID : UID not found."))};
    QTest::newRow("redirect to mobile")
        << Operation([](Linkora &l) {
               return l.redirectCallToMobile(QStringLiteral("uid-1"));
           })
        << true << "<RedirectCallToMobile><Channel>SIP/trunk-0002</Channel></RedirectCallToMobile>"
        << QStringList{line(1000,
                            toMobile,
                            QStringLiteral("Transfer to mobile sent for call with UID uid-1 from 0612345XXX to "
                                           "201 on SIP account SIP/201"))};
    // Just one line, as this operation has no check for an empty id. The two spaces after "UID"
    // are the place where the id would stand.
    QTest::newRow("redirect to mobile, not tracked, empty id not checked")
        << Operation([](Linkora &l) {
               return l.redirectCallToMobile(QStringLiteral(""));
           })
        << false << ""
        << QStringList{line(100, toMobile, QStringLiteral("Cannot tranfer call to mobile: UID  not found."))};
    QTest::newRow("park: local channel parked, remote parking")
        << Operation([](Linkora &l) {
               return l.parkCall(QStringLiteral("uid-1"));
           })
        << true
        << "<ParkCall><parkedChannel>SIP/201-0001</parkedChannel>"
           "<parkingChannel>SIP/trunk-0002</parkingChannel></ParkCall>"
        << QStringList{line(1000,
                            park,
                            QStringLiteral("Park call sent for call with UID uid-1 from 0612345XXX to 201 on SIP "
                                           "account SIP/201"))};
    // kOutgoing has an empty peer channel. The parking element is sent empty and the operation
    // counts as a success; it does not wait for the channel to become known.
    QTest::newRow("park before the remote channel is known")
        << Operation([](Linkora &l) {
               return l.parkCall(QStringLiteral("uid-3"));
           })
        << true
        << "<ParkCall><parkedChannel>SIP/201-0006</parkedChannel><parkingChannel></parkingChannel>"
           "</ParkCall>"
        << QStringList{line(1000,
                            park,
                            QStringLiteral("Park call sent for call with UID uid-3 from 201 to +44 20 7946 0XXX "
                                           "on SIP account SIP/201"))};
    // Filling the log text one argument at a time would put "uid-%2" in first and then replace its
    // %2 with the caller, giving "uid-305". The expected line keeps the UID whole.
    QTest::newRow("park, UID holding a placeholder")
        << Operation([](Linkora &l) {
               return l.parkCall(QStringLiteral("uid-%2"));
           })
        << true
        << "<ParkCall><parkedChannel>SIP/201-0007</parkedChannel>"
           "<parkingChannel>SIP/305-0008</parkingChannel></ParkCall>"
        << QStringList{line(1000,
                            park,
                            QStringLiteral("Park call sent for call with UID uid-%2 from 305 to 201 on SIP "
                                           "account SIP/201"))};
    QTest::newRow("park, not tracked") << Operation([](Linkora &l) {
        return l.parkCall(QStringLiteral("uid-gone"));
    }) << false << "" << QStringList{line(100, park, QStringLiteral("Cannot park call: UID uid-gone not found."))};
    // Both sides use the peer channel. That of uid-3 is still empty, so channel2 is sent empty and
    // the log has two spaces after "channel".
    QTest::newRow("bridge")
        << Operation([](Linkora &l) {
               return l.bridgeCalls(QStringLiteral("uid-1"), QStringLiteral("uid-3"));
           })
        << true
        << "<BridgeChannels><channel1>SIP/trunk-0002</channel1><channel2></channel2>"
           "</BridgeChannels>"
        << QStringList{line(1000,
                            bridge,
                            QStringLiteral("Bridge calls sent for call1 with UID uid-1 and channel SIP/trunk-0002 "
                                           "(from 0612345XXX to 201 on SIP account SIP/201) and call2 with UID "
                                           "uid-3 and channel  (from 201 to +44 20 7946 0XXX on SIP account "
                                           "SIP/201)"))};
    // The same UID on both sides is accepted, and one record fills both channels. The UID with %2
    // also checks the longest log text against replacing inside inserted values.
    QTest::newRow("bridge a call with itself")
        << Operation([](Linkora &l) {
               return l.bridgeCalls(QStringLiteral("uid-%2"), QStringLiteral("uid-%2"));
           })
        << true
        << "<BridgeChannels><channel1>SIP/305-0008</channel1><channel2>SIP/305-0008</channel2>"
           "</BridgeChannels>"
        << QStringList{line(1000,
                            bridge,
                            QStringLiteral("Bridge calls sent for call1 with UID uid-%2 and channel SIP/305-0008 "
                                           "(from 305 to 201 on SIP account SIP/201) and call2 with UID uid-%2 "
                                           "and channel SIP/305-0008 (from 305 to 201 on SIP account SIP/201)"))};
    // The lookup stops at the first missing call, so uid-9 is not mentioned although it is not
    // tracked either.
    QTest::newRow("bridge, neither tracked: only the first is named")
        << Operation([](Linkora &l) {
               return l.bridgeCalls(QStringLiteral("uid-8"), QStringLiteral("uid-9"));
           })
        << false << ""
        << QStringList{line(100, bridge, QStringLiteral("Cannot bridge calls: call1 UID uid-8 not found."))};
    // The first call is tracked, yet nothing is sent: both have to be found before the request
    // goes out.
    QTest::newRow("bridge, second not tracked")
        << Operation([](Linkora &l) {
               return l.bridgeCalls(QStringLiteral("uid-1"), QStringLiteral("uid-9"));
           })
        << false << ""
        << QStringList{line(100, bridge, QStringLiteral("Cannot bridge calls: call2 UID uid-9 not found."))};
}

void TestLinkoraCallControl::redirectParkBridge()
{
    QFETCH(Operation, op);
    QFETCH(bool, result);
    QFETCH(QString, body);
    QFETCH(QStringList, log);

    const FeatureSession::Outcome out = s.run([&] {
        return op(s.linkora());
    });
    QVERIFY(out.synced);
    QCOMPARE(out.result, result);
    // An empty body stands for "no request at all". Wrapping it with s.request() would expect an
    // envelope without content.
    QCOMPARE(out.requests, body.isEmpty() ? QStringList() : QStringList{s.request(body)});
    QCOMPARE(out.log, log);
}

// The hang-up variants, and what the CTI server does not offer.
void TestLinkoraCallControl::notOffered_data()
{
    QTest::addColumn<Operation>("op");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("bodies");
    QTest::addColumn<QStringList>("log");

    const QString notFound = QStringLiteral("Cannot hangup call with UID uid-9: UID not found.");
    // The given reason is not used: the request says "busy" whatever the caller passes.
    QTest::newRow("refuse: hang-up with reason busy")
        << Operation([](Linkora &l) {
               return l.refuseCall(QStringLiteral("uid-1"), QStringLiteral("ignored"));
           })
        << true << QStringList{hangupBody(kIncoming, QStringLiteral("busy"))}
        << QStringList{hangupLine(kIncoming, QStringLiteral("0612345XXX"), QStringLiteral("201"))};
    // The line carries the signature of hangupCall(), not of refuseCall(), since the lookup and
    // its message come from there. The same holds for the cancel row below.
    QTest::newRow("refuse, not tracked: the hang-up's answer") << Operation([](Linkora &l) {
        return l.refuseCall(QStringLiteral("uid-9"));
    }) << false << QStringList() << QStringList{line(100, kHangupSig, notFound)};
    QTest::newRow("cancel: hang-up without reason")
        << Operation([](Linkora &l) {
               return l.cancelCall(QStringLiteral("uid-1"));
           })
        << true << QStringList{hangupBody(kIncoming, QStringLiteral(""))}
        << QStringList{hangupLine(kIncoming, QStringLiteral("0612345XXX"), QStringLiteral("201"))};
    QTest::newRow("cancel, not tracked") << Operation([](Linkora &l) {
        return l.cancelCall(QStringLiteral("uid-9"));
    }) << false << QStringList() << QStringList{line(100, kHangupSig, notFound)};
    // uid-1 is tracked, so the false comes from the operation not being offered and not from a
    // failed lookup. The hold, retrieve and transfer rows use it for the same reason.
    QTest::newRow("mute never hangs up") << Operation([](Linkora &l) {
        return l.muteCall(QStringLiteral("uid-1"));
    }) << false << QStringList()
                                         << QStringList{line(100,
                                                             QStringLiteral("bool Linkora::muteCall(QString)"),
                                                             QStringLiteral("not supported"))};
    QTest::newRow("hold") << Operation([](Linkora &l) {
        return l.holdonCall(QStringLiteral("uid-1"));
    }) << false << QStringList()
                          << QStringList{line(100,
                                              QStringLiteral("bool Linkora::holdonCall(QString)"),
                                              QStringLiteral("not supported"))};
    QTest::newRow("retrieve") << Operation([](Linkora &l) {
        return l.retrieveCall(QStringLiteral("uid-1"));
    }) << false << QStringList()
                              << QStringList{line(100,
                                                  QStringLiteral("bool Linkora::retrieveCall(QString)"),
                                                  QStringLiteral("not supported"))};
    QTest::newRow("transfer with offer")
        << Operation([](Linkora &l) {
               return l.transferCallWithOffer(QStringLiteral("uid-1"), QStringLiteral("305"));
           })
        << false << QStringList()
        << QStringList{line(100,
                            QStringLiteral("bool Linkora::transferCallWithOffer(const QString &, const QString &)"),
                            QStringLiteral("not supported"))};
    QTest::newRow("transfer without offer")
        << Operation([](Linkora &l) {
               return l.transferCallNoOffer(QStringLiteral("uid-1"), QStringLiteral("305"));
           })
        << false << QStringList()
        << QStringList{line(100,
                            QStringLiteral("bool Linkora::transferCallNoOffer(const QString &, const QString &)"),
                            QStringLiteral("not supported"))};
    // The false is the lambda's own, there to match the result column. What this row checks is
    // that the four calls send no request and log no line.
    QTest::newRow("conferences send nothing") << Operation([](Linkora &l) {
        l.startConferenceCall();
        l.hangupConferenceCall();
        l.holdonConferenceCall();
        l.retrieveConferenceCall();
        return false;
    }) << false << QStringList() << QStringList();
}

void TestLinkoraCallControl::notOffered()
{
    QFETCH(Operation, op);
    QFETCH(bool, result);
    QFETCH(QStringList, bodies);
    QFETCH(QStringList, log);

    const FeatureSession::Outcome out = s.run([&] {
        return op(s.linkora());
    });
    QVERIFY(out.synced);
    QCOMPARE(out.result, result);
    QStringList requests;
    for (const QString &body : bodies)
        requests << s.request(body);
    QCOMPARE(out.requests, requests);
    QCOMPARE(out.log, log);
}

// Called from the test thread: queued into the library thread, the enum
// and the arguments carried along; what is never offered says so at once.
// The call tracked on two accounts is redirected once, on the first record
// in the table's order.
void TestLinkoraCallControl::fromAnotherThread()
{
    // This test does not go through s.run(), so requests left from earlier rows have to be removed
    // by hand before the whole list is compared.
    s.server.clearRequests();
    QVERIFY(
        s.linkora().newCall(QStringLiteral("0612345678"), LINKORA::OUTGOING_PREFIX_NONE, QStringLiteral("ignored")));
    QVERIFY(s.linkora().hangupChannel(QStringLiteral("SIP/201-0001"), QStringLiteral(""), QStringLiteral("t")));
    QVERIFY(!s.linkora().holdonCall(QStringLiteral("uid-1")));
    QVERIFY(!s.linkora().muteCall(QStringLiteral("uid-1")));
    // Kept as the last request on purpose of the wait below: calls are queued in order, so once
    // the redirect has arrived the call and the hang-up have arrived too.
    QVERIFY(s.linkora().redirectCall(QStringLiteral("uid-2"), QStringLiteral("305")));
    QVERIFY(s.server.waitForRequest(QStringLiteral("RedirectCall")));

    QList<CallInfo> twins;
    s.fixture.inThread([&] {
        twins = LinkoraTestAccess::records(s.linkora(), QStringLiteral("uid-2"));
    });
    // Has to hold before twins.first() is used below, which must not be called on an empty list.
    QCOMPARE(twins.size(), 2);
    QStringList requests;
    // Received requests are brought to the fixed envelope so that they can equal the text built by
    // s.request().
    for (const FakeCtiServer::Request &request : s.server.requests())
        requests << withFixedEnvelope(request.text);
    // Order matters as well as content: the three requests have to arrive in the order of the
    // calls. The single RedirectCall shows that the second record of uid-2 caused no request of
    // its own.
    QCOMPARE(requests,
             (QStringList{s.request(QStringLiteral("<C2C><ToNumber>0612345678</ToNumber><FromNumber>201</FromNumber>"
                                                   "<NumberType></NumberType></C2C>")),
                          s.request(QStringLiteral("<Hangup><Channel>SIP/201-0001</Channel></Hangup>"),
                                    QStringLiteral("6.1"),
                                    QStringLiteral("t")),
                          s.request(QStringLiteral("<RedirectCall><Channel>") + twins.first().peerChannel
                                    + QStringLiteral("</Channel><ToNumber>305</ToNumber></RedirectCall>"))}));
    // The log line may come later than the return of the call, so this polls. Hold was called
    // before mute, so its line is expected to be there already and a plain check follows.
    QTRY_VERIFY(s.fixture.mainLog().contains(QStringLiteral("bool Linkora::muteCall(QString) not supported")));
    QVERIFY(s.fixture.mainLog().contains(QStringLiteral("bool Linkora::holdonCall(QString) not supported")));
}

// Without a connection nothing is sent: false, and no success line.
void TestLinkoraCallControl::failedSendIsNoSuccess_data()
{
    // Each row uses a tracked UID or needs none, so the failure comes from the sending and not
    // from a lookup. The successText is a piece of the success line that must be absent.
    QTest::addColumn<Operation>("op");
    QTest::addColumn<QString>("successText");
    QTest::newRow("call") << Operation([](Linkora &l) {
        return l.newCall(QStringLiteral("305"));
    }) << "Call started to";
    QTest::newRow("call to mobile") << Operation([](Linkora &l) {
        return l.newCallToMobile(QStringLiteral("305"));
    }) << "Mobile call started to";
    QTest::newRow("hang-up") << Operation([](Linkora &l) {
        return l.hangupCall(QStringLiteral("uid-2"));
    }) << "Hangup sent";
    QTest::newRow("refuse") << Operation([](Linkora &l) {
        return l.refuseCall(QStringLiteral("uid-1"));
    }) << "Hangup sent";
    QTest::newRow("cancel") << Operation([](Linkora &l) {
        return l.cancelCall(QStringLiteral("uid-1"));
    }) << "Hangup sent";
    QTest::newRow("hang-up channel") << Operation([](Linkora &l) {
        return l.hangupChannel(QStringLiteral("SIP/201-0001"));
    }) << "Hangup sent";
    // "sent for call" is common to the success lines of redirect, park and bridge; for bridge it
    // matches the start of "sent for call1".
    QTest::newRow("redirect") << Operation([](Linkora &l) {
        return l.redirectCall(QStringLiteral("uid-1"), QStringLiteral("305"));
    }) << "sent for call";
    QTest::newRow("redirect to mobile") << Operation([](Linkora &l) {
        return l.redirectCallToMobile(QStringLiteral("uid-1"));
    }) << "sent for call";
    QTest::newRow("park") << Operation([](Linkora &l) {
        return l.parkCall(QStringLiteral("uid-1"));
    }) << "sent for call";
    QTest::newRow("bridge") << Operation([](Linkora &l) {
        return l.bridgeCalls(QStringLiteral("uid-1"), QStringLiteral("uid-3"));
    }) << "sent for call";
}

void TestLinkoraCallControl::failedSendIsNoSuccess()
{
    QFETCH(Operation, op);
    QFETCH(QString, successText);

    // A new fixture for each row, never connected to a server. The shared session stays connected
    // and is not touched.
    LinkoraFixture offline;
    QVERIFY(offline.init());
    LinkoraTestAccess::setExtensions(*offline.linkora, {QStringLiteral("201")});
    // Starts as true so that the check below fails if the operation never ran.
    bool result = true;
    offline.inThread([&] {
        for (const CallInfo &c : {kIncoming, kTwinA, kTwinB, kOutgoing})
            LinkoraTestAccess::track(*offline.linkora, c);
        result = op(*offline.linkora);
    });
    QVERIFY(!result);
    const QString log = offline.mainLog();
    // Shows that the operation got as far as sending. Without this, an operation that gave up
    // earlier would pass the test too.
    QVERIFY(log.contains(QStringLiteral("Trying to send a request on a NULL socket")));
    QVERIFY2(!log.contains(successText), qPrintable(log));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLinkoraCallControl)
#include "tst_linkora_callcontrol.moc"
