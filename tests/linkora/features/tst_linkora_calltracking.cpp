// Call tracking, click-to-call and desk-phone events played by the fake CTI
// server over real TLS: after each event the tracked records and the signals
// it caused are asserted, in the desktop modes and in the two mobile modes.
// The desk-phone commands are compared whole with the requests they send.
#include "FeatureSession.h"
#include "LinkoraCallTexts.h"
#include "SignalLog.h"

#include <functional>
#include <memory>

namespace
{

namespace T = LinkoraCallTexts;

// The value goes in as it is, without escaping, so a caller who needs a special character writes
// the entity itself, as the "Tom &amp; Jerry" row does. el("Uid", "u1") gives <Uid>u1</Uid>. Both
// values are passed to one arg() call, so a "%1" inside the value is not replaced again.
QString el(const char *name, const QString &value)
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), value);
}

// Builds the same text as el(), but takes markup that is already built. Keep the two apart: if
// el() ever escapes its value, this one must not, or the nested elements would arrive as text.
QString ev(const char *name, const QString &children)
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), children);
}

// Uid and account together pick out one record. The uid alone is not enough, since the same call
// can ring on two accounts of the user.
QString callIds(const QString &uid, const QString &account)
{
    return el("Uid", uid) + el("SipAccount", account);
}

// A session logged in with one application mode and banner API version;
// play() sends one message and returns the signals it caused.
class CallSession
{
public:
    // Login reply and banner are set before the server starts, so the first connection already
    // sees them. The signal log is attached before the client connects, which means signals of the
    // login are in it too; play() leaves them out by its mark. False means that one of the steps
    // failed.
    bool start(LINKORA::AppMode mode, const QString &api = QStringLiteral("6.1"))
    {
        // The login reply grants the one capability that belongs to the requested mode. A mode
        // that is not in this table gets an empty string, so a new mode needs a row here.
        static const QHash<int, QString> capabilities = {
            {LINKORA::APP_MODE_ZCTI_PRO, QStringLiteral("zcti_pro")},
            {LINKORA::APP_MODE_ZCTI_PHONE, QStringLiteral("zcti_phone")},
            {LINKORA::APP_MODE_ZCTI_MOBILE, QStringLiteral("zcti_mobile")},
            {LINKORA::APP_MODE_ZCTI_MOBILE_PHONE, QStringLiteral("zcti_mobile_phone")}};
        FakeCtiServer::LoginReply reply = FakeCtiServer::LoginReply::accept(QStringLiteral("201"));
        reply.capabilities = capabilities.value(mode);
        server.setLoginReply(reply);
        server.setBanner(api);
        if (!server.start())
            return false;
        signalLog.reset(new SignalLog(fixture.linkora.get()));
        // The steps run from left to right and stop at the first failure. Waiting for
        // GetServicesCode after the login keeps that request from turning up in the middle of a
        // test's first step.
        return fixture.init() && fixture.connectTo(server, QStringLiteral("secret"), mode) && fixture.waitLogged()
            && server.waitForRequest(QStringLiteral("GetServicesCode"));
    }

    bool relogin()
    {
        QTest::qWait(1100); // a second login within a second is refused
        // Counted before the connection is dropped, so the wait at the end asks for one login more
        // than were seen so far: after one login it waits for the second and cannot be satisfied
        // by the first.
        const int logins = fixture.logins.size();
        server.dropConnection();
        if (!fixture.waitDisconnected(fixture.reasons.size() + 1))
            return false;
        fixture.connectTo(server);
        return fixture.waitLogged(logins + 1);
    }

    // The message and a sentinel reply behind it in one write: whatever the
    // message emitted is logged before the sentinel's signal.
    QList<SignalLog::Entry> play(const QString &body)
    {
        // Taken before anything is sent, so that no signal of this message can fall in front of
        // it.
        const int mark = signalLog->mark();
        // A new number for each call, so a sentinel left over from an earlier step that timed out
        // cannot end this one.
        const QString sentinel = QStringLiteral("sentinel-%1").arg(++m_sentinels);
        // After play() the server's request list holds what came in since this point.
        // versionGates() relies on this when it asks whether an answered call caused a
        // GetChannelStatus.
        server.clearRequests();
        server.send(FakeCtiServer::envelope(body)
                    + FakeCtiServer::envelope(ev("ChannelStatus", el("Channel", sentinel))));
        int at = -1;
        (void)QTest::qWaitFor(
            [&] {
                // Each poll scans again from the mark; the log may have grown by several entries
                // since the last look.
                for (int i = mark; i < signalLog->size(); ++i) {
                    const SignalLog::Entry &e = signalLog->at(i);
                    // The signature is compared first because other signals may have no argument
                    // at all, or one of another type, and args.at(0) needs at least one.
                    if (e.signature == "sigChannelStatusReceived(ChannelStatus)"
                        && qvariant_cast<ChannelStatus>(e.args.at(0)).channel == sentinel) {
                        at = i;
                        return true;
                    }
                }
                return false;
            },
            5000);
        // An empty list would look like "no signal", which many steps expect. The placeholder
        // entry makes the caller's comparison fail and shows the reason in its output.
        if (at < 0)
            return {SignalLog::Entry{"sentinel missing", {}}};
        // since(mark) starts at the mark, so the sentinel's place in it is at - mark. With mark 4
        // and the sentinel at 6, entries 4 and 5 are returned and the sentinel itself is left out.
        return signalLog->since(mark).mid(0, at - mark);
    }

    // The table is read through inThread() and not directly, because the client works on it in its
    // own thread. The list is captured by reference, so the lambda must have finished before this
    // method returns.
    QList<CallInfo> records(const QString &uid)
    {
        QList<CallInfo> list;
        fixture.inThread([&] {
            list = LinkoraTestAccess::records(*fixture.linkora, uid);
        });
        return list;
    }

    // Without a match the result is a default CallInfo. A check for an empty or false field would
    // pass on that as well, so compare at least one field that has a value, such as callId or
    // callerNumber.
    CallInfo record(const QString &uid, const QString &account)
    {
        for (const CallInfo &call : records(uid)) {
            if (call.account == account)
                return call;
        }
        return CallInfo();
    }

    // Searches the log of the whole session, not of the last step. A text looked for here must
    // therefore be one that no earlier step of the same session can have written.
    bool logged(const QString &text) const
    {
        return fixture.mainLog().contains(text);
    }

    // Members are destroyed in reverse order: the signal log goes first, while the client it
    // listens to still exists, then the client, and the server last. Keep this order of
    // declaration.
    FakeCtiServer server;
    LinkoraFixture fixture;
    std::unique_ptr<SignalLog> signalLog;

private:
    int m_sentinels = 0;
};

// Comparing the signatures as one list checks number and order of the signals at once, so an
// unexpected extra signal fails the test too.
QList<QByteArray> names(const QList<SignalLog::Entry> &entries)
{
    QList<QByteArray> list;
    for (const SignalLog::Entry &e : entries)
        list << e.signature;
    return list;
}

// The entry and its argument must exist, so compare names() before calling this: a failed QCOMPARE
// leaves the test function and the access is never reached. Inside the function T is the wanted
// type and hides the namespace alias T.
template<typename T>
T arg(const QList<SignalLog::Entry> &entries, int entry, int index = 0)
{
    return qvariant_cast<T>(entries.at(entry).args.at(index));
}

using Names = QList<QByteArray>;

} // namespace

// Qt Test runs the private slots in the order declared here and feeds each test from the slot of
// the same name ending in _data. callLife, versionGates and loginClearsTable start a session of
// their own, phoneEvents shares one session per API version, and the two command tests share
// m_commands.
class TestLinkoraCallTracking : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void callLife_data();
    void callLife();
    void versionGates_data();
    void versionGates();
    void loginClearsTable();
    void phoneEvents_data();
    void phoneEvents();
    void phoneCommands_data();
    void phoneCommands();
    void phoneCommandFromAnotherThread();

private:
    CallSession *phoneSession(const QString &api);
    // One session per API version, started by phoneSession() on first use. It is a std::map
    // because unique_ptr cannot be copied, which the Qt containers may ask of their values.
    std::map<QString, std::unique_ptr<CallSession>> m_phoneSessions;
    FeatureSession m_commands;
};

// If a check fails here, Qt Test runs none of the tests. The order matters: types and test CA have
// to be in place before m_commands opens the first TLS connection.
void TestLinkoraCallTracking::initTestCase()
{
    registerSessionTypes();
    QVERIFY2(FakeCtiServer::trustTestCa(), qPrintable(FakeCtiServer::certificateError()));
    QVERIFY(m_commands.start());
}

// The mode travels as an int and is cast back in callLife(), so the enum needs no metatype of its
// own.
void TestLinkoraCallTracking::callLife_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("desktop (1)") << int(LINKORA::APP_MODE_ZCTI_PRO);
    QTest::newRow("softphone (2)") << int(LINKORA::APP_MODE_ZCTI_PHONE);
    QTest::newRow("mobile (6)") << int(LINKORA::APP_MODE_ZCTI_MOBILE);
    QTest::newRow("mobile phone (7)") << int(LINKORA::APP_MODE_ZCTI_MOBILE_PHONE);
}

// One scenario in one session: u1 is an incoming call on two accounts, u2 an outgoing call, c1 a
// click-to-call and u3 an incoming call marked as one. Steps build on the records left by earlier
// ones, so they cannot be reordered or removed one by one.
void TestLinkoraCallTracking::callLife()
{
    QFETCH(int, mode);
    // Picks the expected form of the signals: the desktop modes mostly get one event object, the
    // mobile modes plain arguments, and for some events nothing. The two mobile modes differ in a
    // single step, the update of the local channel.
    const bool mobile = mode == LINKORA::APP_MODE_ZCTI_MOBILE || mode == LINKORA::APP_MODE_ZCTI_MOBILE_PHONE;
    CallSession s;
    QVERIFY(s.start(LINKORA::AppMode(mode)));
    const QString caller = QStringLiteral("0612345678");

    // Incoming on two accounts of the user: two records under one uid.
    const QString incoming = el("LocalChannel", QStringLiteral("SIP/201-1"))
        + el("RemoteChannel", QStringLiteral("SIP/trunk-1")) + el("Remote", caller)
        + el("RemoteName", QStringLiteral("Anna")) + el("CalledNum", QStringLiteral("201"));
    QList<SignalLog::Entry> got =
        s.play(ev("IncomingCall", callIds(QStringLiteral("u1"), QStringLiteral("201")) + incoming));
    if (mobile) {
        QCOMPARE(names(got), Names{"sigIncomingCall(QString,QString,QString,bool)"});
        // The last argument is false because the message has no IsC2c element; the u3 step at the
        // end sends one and expects true in the same place.
        QCOMPARE(got.at(0).args, (QVariantList{QStringLiteral("u1"), caller, QStringLiteral("201"), false}));
    } else {
        QCOMPARE(names(got), Names{"sigIncomingCall(IncomingCallEvent)"});
        QCOMPARE(arg<IncomingCallEvent>(got, 0).remoteName, QStringLiteral("Anna"));
    }
    // Same uid, other account: the table gets a second record, but a mobile client has already
    // heard of this call and is not told again.
    got = s.play(ev("IncomingCall", callIds(QStringLiteral("u1"), QStringLiteral("202")) + incoming));
    QCOMPARE(names(got), mobile ? Names{} : Names{"sigIncomingCall(IncomingCallEvent)"});
    CallInfo call = s.record(QStringLiteral("u1"), QStringLiteral("201"));
    QCOMPARE(s.records(QStringLiteral("u1")).size(), 2);
    QCOMPARE(call.callId, QStringLiteral("u1"));
    QCOMPARE(call.callerNumber, caller);
    QCOMPARE(call.callerName, QString()); // only a connected-line update names the caller
    QCOMPARE(call.calledNumber, QStringLiteral("201"));
    // Direction 1 stands for an incoming call; the originated call u2 further down is expected to
    // have 0.
    QCOMPARE(call.direction, 1);
    // LocalChannel of the message ends up in localInfo and RemoteChannel in peerChannel. Later
    // updates are matched against localInfo, so its value matters beyond this check.
    QCOMPARE(call.localInfo, QStringLiteral("SIP/201-1"));
    QCOMPARE(call.peerChannel, QStringLiteral("SIP/trunk-1"));
    QVERIFY(!call.answered && !call.clickToCall);

    // The same account again is refused and changes nothing.
    got = s.play(ev("IncomingCall",
                    callIds(QStringLiteral("u1"), QStringLiteral("201")) + el("Remote", QStringLiteral("0699"))));
    QCOMPARE(names(got), Names{});
    // The repeated event carried another number, 0699, so a record that had been overwritten would
    // show here.
    QCOMPARE(s.record(QStringLiteral("u1"), QStringLiteral("201")).callerNumber, caller);
    // Numbers are masked in the log. The expected text uses the same masking function, so the test
    // does not depend on how the mask looks.
    QVERIFY(s.logged(QStringLiteral("Incoming call already exists: uid = u1; caller = ")
                     + Linkora::numAnonymizer(QStringLiteral("0699")) + QStringLiteral("; sipAccount = 201")));

    // Answered here.
    got = s.play(ev("AnsweredCall",
                    callIds(QStringLiteral("u1"), QStringLiteral("201")) + el("LocalAnswer", QStringLiteral("1"))));
    QVERIFY(s.record(QStringLiteral("u1"), QStringLiteral("201")).answered);
    if (mobile) {
        QCOMPARE(names(got), Names{"sigAnsweredCall(QString,QString,QString)"});
        // The AnsweredCall message carried no number: the caller in the signal comes from the
        // record that the IncomingCall event created.
        QCOMPARE(got.at(0).args, (QVariantList{QStringLiteral("u1"), caller, QStringLiteral("201")}));
    } else {
        QCOMPARE(names(got), Names{"sigAnsweredCall(AnsweredCallEvent)"});
        QCOMPARE(arg<AnsweredCallEvent>(got, 0).direction, 1);
        QVERIFY(arg<AnsweredCallEvent>(got, 0).localAnswer);
    }

    // Transferred: the other party and then the local channel change.
    got = s.play(ev("ColpUpdate",
                    callIds(QStringLiteral("u1"), QStringLiteral("201")) + el("Remote", QStringLiteral("0698"))
                        + el("RemoteName", QStringLiteral("Bruno"))
                        + el("RemoteChannel", QStringLiteral("SIP/trunk-2"))));
    // The new party is written to the record in all modes, although a mobile client gets no signal
    // for it.
    QCOMPARE(names(got), mobile ? Names{} : Names{"sigColpUpdate(ColpUpdateEvent)"});
    call = s.record(QStringLiteral("u1"), QStringLiteral("201"));
    // On an incoming call the other party is the caller, so Remote and RemoteName replace the
    // caller fields and calledNumber stays. For the outgoing call u2 below it is the other way
    // round.
    QCOMPARE(call.callerNumber, QStringLiteral("0698"));
    QCOMPARE(call.callerName, QStringLiteral("Bruno"));
    QCOMPARE(call.peerChannel, QStringLiteral("SIP/trunk-2"));
    QCOMPARE(call.calledNumber, QStringLiteral("201"));

    // The old channel must equal the localInfo of the record. Here SIP/other meets SIP/201-1, so
    // the update is dropped with a log line and the record keeps its value; the next step sends
    // the matching channel and goes through.
    got = s.play(ev("CallLocalInfoUpdate",
                    callIds(QStringLiteral("u1"), QStringLiteral("201"))
                        + el("OldLocalChannel", QStringLiteral("SIP/other"))
                        + el("NewLocalChannel", QStringLiteral("SIP/201-9"))));
    QCOMPARE(names(got), Names{});
    QCOMPARE(s.record(QStringLiteral("u1"), QStringLiteral("201")).localInfo, QStringLiteral("SIP/201-1"));
    QVERIFY(s.logged(QLatin1String(T::localInfoMismatch)));
    got = s.play(ev("CallLocalInfoUpdate",
                    callIds(QStringLiteral("u1"), QStringLiteral("201"))
                        + el("OldLocalChannel", QStringLiteral("SIP/201-1"))
                        + el("NewLocalChannel", QStringLiteral("SIP/201-9"))));
    // The one step where the mobile modes part: APP_MODE_ZCTI_MOBILE hears nothing, while
    // APP_MODE_ZCTI_MOBILE_PHONE gets the same event object as the desktop modes.
    QCOMPARE(names(got),
             mode == LINKORA::APP_MODE_ZCTI_MOBILE ? Names{}
                                                   : Names{"sigCallLocalInfoUpdate(CallLocalInfoUpdateEvent)"});
    QCOMPARE(s.record(QStringLiteral("u1"), QStringLiteral("201")).localInfo, QStringLiteral("SIP/201-9"));

    // This message names no account, since it concerns the call as a whole. A cancelled transfer
    // does not end the call, which is why both records are still expected afterwards.
    got = s.play(ev("InlineAtxferCanceled", el("Uid", QStringLiteral("u1")) + el("Reason", QStringLiteral("busy"))));
    if (mobile) {
        QCOMPARE(names(got), Names{"sigCallTransferCanceled(QString,QString)"});
        QCOMPARE(got.at(0).args, (QVariantList{QStringLiteral("u1"), QStringLiteral("busy")}));
    } else {
        QCOMPARE(names(got), Names{});
    }
    QCOMPARE(s.records(QStringLiteral("u1")).size(), 2);

    // Finished on the first account; missed on the second while it rings.
    got = s.play(ev("FinishedCall",
                    callIds(QStringLiteral("u1"), QStringLiteral("201")) + el("LocalHangup", QStringLiteral("1"))));
    // A mobile client is told of the end when the last record of the uid goes. The record of
    // account 202 is still there, so it hears nothing yet.
    QCOMPARE(names(got), mobile ? Names{} : Names{"sigFinishedCall(FinishedCallEvent)"});
    QCOMPARE(s.records(QStringLiteral("u1")).size(), 1);
    got = s.play(ev("MissedCall", callIds(QStringLiteral("u1"), QStringLiteral("202")) + el("Remote", caller)));
    // Still silent for mobile, for the same reason. The missed call does not remove the record
    // either: the FinishedCall that follows finds it and is accepted.
    QCOMPARE(names(got), mobile ? Names{} : Names{"sigMissedCall(MissedCallEvent)"});
    got = s.play(ev("FinishedCall", callIds(QStringLiteral("u1"), QStringLiteral("202"))));
    QVERIFY(s.records(QStringLiteral("u1")).isEmpty());
    if (mobile) {
        QCOMPARE(names(got), Names{"sigFinishedCall(QString,QString,QString,bool)"});
        // The number is the first caller, not 0698, because the transfer changed the record of
        // account 201 alone. The 201 behind it is the called number of the record; the account
        // that finished is 202.
        QCOMPARE(got.at(0).args, (QVariantList{QStringLiteral("u1"), caller, QStringLiteral("201"), false}));
    } else {
        QCOMPARE(names(got), Names{"sigFinishedCall(FinishedCallEvent)"});
    }
    // The last account gone, a mobile client hears of the missed call.
    got = s.play(ev("MissedCall", callIds(QStringLiteral("u1"), QStringLiteral("202")) + el("Remote", caller)));
    if (mobile) {
        QCOMPARE(names(got), Names{"sigMissedCall(QString,QString)"});
        QCOMPARE(got.at(0).args, (QVariantList{QStringLiteral("u1"), caller}));
    } else {
        QCOMPARE(names(got), Names{"sigMissedCall(MissedCallEvent)"});
    }
    // The line of each step, whole: the numbers masked but the user's own.
    const QString masked = Linkora::numAnonymizer(caller);
    // Log lines of account 201 show this number from the transfer on, while account 202 keeps the
    // first caller up to its end. The list below therefore mixes the two masks.
    const QString transferred = Linkora::numAnonymizer(QStringLiteral("0698"));
    // Each text is looked for together with the line break after it, so anything appended to the
    // line would fail the check. What stands in front of the text is left open.
    for (const QString &line :
         {QStringLiteral("Incoming call u1 from %1 to 201 on SIP account 202").arg(masked),
          QStringLiteral("Answered call u1 from %1 to 201 on SIP account 201").arg(masked),
          QStringLiteral("COLP update for call u1 from %1 to 201 on SIP account 201").arg(transferred),
          QStringLiteral("CallLocalInfo update for call u1 from %1 to 201 on SIP account 201 => new localChannel is "
                         "SIP/201-9")
              .arg(transferred),
          QStringLiteral("Finished call u1 from %1 to 201 on SIP account 201").arg(transferred),
          QStringLiteral("Finished call u1 from %1 to 201 on SIP account 202").arg(masked)})
        QVERIFY2(s.logged(line + QLatin1Char('\n')), qPrintable(line));
    // Events of a call no longer tracked change nothing.
    got = s.play(ev("AnsweredCall", callIds(QStringLiteral("u1"), QStringLiteral("202"))));
    // The record of account 202 went with its FinishedCall, so the answer finds nothing, causes no
    // signal and leaves a log line.
    QCOMPARE(names(got), Names{});
    QVERIFY(s.logged(QStringLiteral("Answered call with an invalid call UID: uid = u1; sipAccount = 202")));

    // An outgoing call answered by the other party.
    got = s.play(ev("OriginateCall",
                    callIds(QStringLiteral("u2"), QStringLiteral("201"))
                        + el("LocalChannel", QStringLiteral("SIP/201-3")) + el("CalledNum", QStringLiteral("0455"))));
    if (mobile) {
        QCOMPARE(names(got), Names{"sigStartingCall(QString,QString,QString)"});
        QCOMPARE(got.at(0).args, (QVariantList{QStringLiteral("u2"), QStringLiteral("201"), QStringLiteral("0455")}));
    } else {
        QCOMPARE(names(got), Names{"sigOutgoingCall(OriginateCallEvent)"});
    }
    call = s.record(QStringLiteral("u2"), QStringLiteral("201"));
    // The message names no caller; the record is expected to carry the user's own 201 there and
    // the dialled number as the called one.
    QCOMPARE(call.callerNumber, QStringLiteral("201"));
    QCOMPARE(call.calledNumber, QStringLiteral("0455"));
    QCOMPARE(call.direction, 0);
    QCOMPARE(call.localInfo, QStringLiteral("SIP/201-3"));
    got = s.play(ev("AnsweredCall", callIds(QStringLiteral("u2"), QStringLiteral("201"))));
    if (!mobile) {
        QCOMPARE(names(got), Names{"sigAnsweredCall(AnsweredCallEvent)"});
        QCOMPARE(arg<AnsweredCallEvent>(got, 0).direction, 0);
        // No LocalAnswer element in the message means that the other side answered. This holds for
        // the 6.1 used here; versionGates() shows that older servers are read differently.
        QVERIFY(!arg<AnsweredCallEvent>(got, 0).localAnswer);
    }
    s.play(ev("ColpUpdate",
              callIds(QStringLiteral("u2"), QStringLiteral("201")) + el("Remote", QStringLiteral("0456"))
                  + el("RemoteName", QStringLiteral("Carla"))));
    call = s.record(QStringLiteral("u2"), QStringLiteral("201"));
    // On an outgoing call the other party is the called one, so the update goes to calledNumber
    // and calledName and leaves the caller at 201.
    QCOMPARE(call.calledNumber, QStringLiteral("0456"));
    QCOMPARE(call.calledName, QStringLiteral("Carla"));
    QCOMPARE(call.callerNumber, QStringLiteral("201"));
    got = s.play(ev("FinishedCall", callIds(QStringLiteral("u2"), QStringLiteral("201"))));
    // u2 had a single record, so its end is the end of the call and mobile clients are told at
    // once.
    QCOMPARE(names(got),
             mobile ? Names{"sigFinishedCall(QString,QString,QString,bool)"}
                    : Names{"sigFinishedCall(FinishedCallEvent)"});
    QVERIFY(s.records(QStringLiteral("u2")).isEmpty());

    // A click-to-call beside an ordinary record of its uid, then alone.
    s.play(ev("OriginateCall",
              callIds(QStringLiteral("c1"), QStringLiteral("201")) + el("CalledNum", QStringLiteral("0699"))));
    // The message has Exten in place of SipAccount. The record is filed under the fixed account
    // "c2c", so it can stand beside an ordinary record of the same uid.
    const QString c2c = ev("C2cOriginate",
                           el("Uid", QStringLiteral("c1")) + el("Exten", QStringLiteral("201"))
                               + el("C2cChannel", QStringLiteral("Local/201")) + el("ToNumber", QStringLiteral("0699"))
                               + el("Type", QStringLiteral("web")));
    got = s.play(c2c);
    QCOMPARE(names(got), Names{}); // two records: not the first
    call = s.record(QStringLiteral("c1"), QStringLiteral("c2c"));
    QVERIFY(call.clickToCall);
    // Exten becomes the caller, ToNumber the called number and C2cChannel the localInfo of the
    // record.
    QCOMPARE(call.callerNumber, QStringLiteral("201"));
    QCOMPARE(call.calledNumber, QStringLiteral("0699"));
    QCOMPARE(call.localInfo, QStringLiteral("Local/201"));
    QCOMPARE(call.direction, 0);
    const QString c2cEnd = ev("C2cFinished", el("Uid", QStringLiteral("c1")) + el("Exten", QStringLiteral("201")));
    got = s.play(c2cEnd);
    // The ordinary record of c1 is still there, so the call is not over for a mobile client. The
    // end of the click-to-call takes away its own record and no other.
    QCOMPARE(names(got), Names{});
    QCOMPARE(s.records(QStringLiteral("c1")).size(), 1);
    // Removes the ordinary record, so that the next C2cOriginate is the first record of its uid
    // and the mobile signal becomes due.
    s.play(ev("FinishedCall", callIds(QStringLiteral("c1"), QStringLiteral("201"))));

    got = s.play(c2c);
    QCOMPARE(names(got), mobile ? Names{"sigC2cOriginate(QString,QString,QString)"} : Names{});
    if (mobile)
        QCOMPARE(got.at(0).args, (QVariantList{QStringLiteral("c1"), QStringLiteral("0699"), QStringLiteral("web")}));
    // A repeated C2cOriginate is refused like a repeated IncomingCall: no signal, and a log line
    // that names the record.
    got = s.play(c2c);
    QCOMPARE(names(got), Names{});
    QVERIFY(s.logged(QStringLiteral("Incoming ClickToCall already exists: uid = c1; caller = 201; sipAccount = c2c")));
    got = s.play(c2cEnd);
    QCOMPARE(names(got), mobile ? Names{"sigC2cFinished(QString)"} : Names{});
    QVERIFY(s.records(QStringLiteral("c1")).isEmpty());
    // The second end finds no record any more: nothing is emitted and the uid is logged as
    // invalid.
    got = s.play(c2cEnd);
    QCOMPARE(names(got), Names{});
    QVERIFY(s.logged(QStringLiteral("Finished ClickToCall with an invalid call UID: uid = c1; sipAccount = c2c")));

    // A click-to-call marked on an ordinary incoming event.
    got = s.play(ev("IncomingCall",
                    callIds(QStringLiteral("u3"), QStringLiteral("201")) + el("Remote", QStringLiteral("202"))
                        + el("IsC2c", QStringLiteral("1"))));
    // Desktop clients see the mark as a flag in callAttributes, mobile clients as the fourth
    // argument of the signal.
    if (mobile)
        QCOMPARE(got.at(0).args.at(3).toBool(), true);
    else
        QVERIFY(arg<IncomingCallEvent>(got, 0).callAttributes.testFlag(LINKORA::CLICK_TO_CALL));
}

void TestLinkoraCallTracking::versionGates_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<bool>("remoteAnswerKnown"); // newer than 4.5
    QTest::addColumn<bool>("statusRequest"); // 4.2 and older
    QTest::addColumn<bool>("missedEmulated"); // older than 4.3
    // The rows lie on both sides of each limit: 4.2 and 4.3 for the status request and the
    // emulated missed call, 4.5 and 4.6 for the remote answer. When a limit moves, its pair of
    // rows has to move with it.
    QTest::newRow("4.2") << "4.2" << false << true << true;
    QTest::newRow("4.3") << "4.3" << false << false << false;
    QTest::newRow("4.5") << "4.5" << false << false << false;
    QTest::newRow("4.6") << "4.6" << true << false << false;
    // Versions compare numerically: 4.10 is a newer server than 4.5.
    QTest::newRow("4.10") << "4.10" << true << false << false;
}

// Three incoming calls in one session: a is answered, b ends unanswered, c ends unanswered but is
// hung up by the user. Between them they show when a finished call also counts as missed.
void TestLinkoraCallTracking::versionGates()
{
    QFETCH(QString, api);
    QFETCH(bool, remoteAnswerKnown);
    QFETCH(bool, statusRequest);
    QFETCH(bool, missedEmulated);
    CallSession s;
    QVERIFY(s.start(LINKORA::APP_MODE_ZCTI_PRO, api));

    // Sent with both the incoming and the finished event. The number and the local channel are
    // what the emulated missed call is later checked for.
    const QString remote = el("Remote", QStringLiteral("0612")) + el("LocalChannel", QStringLiteral("SIP/201-1"));
    s.play(ev("IncomingCall",
              callIds(QStringLiteral("a"), QStringLiteral("201")) + remote
                  + el("RemoteChannel", QStringLiteral("SIP/trunk-1"))));
    QList<SignalLog::Entry> got = s.play(
        ev("AnsweredCall",
           callIds(QStringLiteral("a"), QStringLiteral("201")) + el("RemoteChannel", QStringLiteral("SIP/trunk-1"))));
    QCOMPARE(names(got), Names{"sigAnsweredCall(AnsweredCallEvent)"});
    // The message has no LocalAnswer. Up to 4.5 the call is then taken as answered here, so
    // localAnswer is true; from 4.6 on the absence means that it was answered elsewhere, and it is
    // false.
    QCOMPARE(arg<AnsweredCallEvent>(got, 0).localAnswer, !remoteAnswerKnown);
    QCOMPARE(s.logged(QLatin1String(T::incomingAnsweredRemotely)), remoteAnswerKnown);
    // An expected request ends the wait as soon as it comes, so its limit can be long. Where none
    // is expected the full time always passes, so it is kept at 200 ms.
    QCOMPARE(s.server.waitForRequest(QStringLiteral("GetChannelStatus"), statusRequest ? 3000 : 200), statusRequest);
    got = s.play(ev("FinishedCall", callIds(QStringLiteral("a"), QStringLiteral("201")) + remote));
    // This call also ended without LocalHangup, but it had been answered, so not even 4.2 reports
    // it as missed.
    QCOMPARE(names(got), Names{"sigFinishedCall(FinishedCallEvent)"});

    // Unanswered and not hung up here: missed, on servers that do not say so.
    s.play(ev("IncomingCall", callIds(QStringLiteral("b"), QStringLiteral("201")) + remote));
    got = s.play(
        ev("FinishedCall",
           callIds(QStringLiteral("b"), QStringLiteral("201")) + remote + el("RemoteName", QStringLiteral("Anna"))));
    if (missedEmulated) {
        // The end of the call is reported first and the missed call after it.
        QCOMPARE(names(got), (Names{"sigFinishedCall(FinishedCallEvent)", "sigMissedCall(MissedCallEvent)"}));
        const MissedCallEvent missed = arg<MissedCallEvent>(got, 1);
        QCOMPARE(missed.uid, QStringLiteral("b"));
        QCOMPARE(missed.sipAccount, QStringLiteral("201"));
        QCOMPARE(missed.localChannel, QStringLiteral("SIP/201-1"));
        QCOMPARE(missed.remote, QStringLiteral("0612"));
        // The name was sent with the FinishedCall event alone, so the emulated missed call has to
        // take it from there and not from the record.
        QCOMPARE(missed.remoteName, QStringLiteral("Anna"));
    } else {
        QCOMPARE(names(got), Names{"sigFinishedCall(FinishedCallEvent)"});
    }
    s.play(ev("IncomingCall", callIds(QStringLiteral("c"), QStringLiteral("201")) + remote));
    got = s.play(ev("FinishedCall",
                    callIds(QStringLiteral("c"), QStringLiteral("201")) + el("LocalHangup", QStringLiteral("1"))));
    // LocalHangup is set: the user turned the call down, so it is not missed, on 4.2 either.
    QCOMPARE(names(got), Names{"sigFinishedCall(FinishedCallEvent)"});
}

void TestLinkoraCallTracking::loginClearsTable()
{
    CallSession s;
    QVERIFY(s.start(LINKORA::APP_MODE_ZCTI_PRO));
    s.play(ev("IncomingCall",
              callIds(QStringLiteral("old"), QStringLiteral("201")) + el("Remote", QStringLiteral("0612"))));
    QCOMPARE(s.records(QStringLiteral("old")).size(), 1);
    // The same client object logs in a second time; records from the first login must not survive
    // it, because the server may no longer know those calls.
    QVERIFY(s.relogin());
    QVERIFY(s.records(QStringLiteral("old")).isEmpty());
    // A stale call is neither controlled nor finished any more.
    s.fixture.inThread([&] {
        // For a uid without a record hangupCall() returns false.
        QVERIFY(!s.fixture.linkora->hangupCall(QStringLiteral("old")));
    });
    const QList<SignalLog::Entry> got =
        s.play(ev("FinishedCall", callIds(QStringLiteral("old"), QStringLiteral("201"))));
    QCOMPARE(names(got), Names{});
    QVERIFY(s.logged(QStringLiteral("Finished call with an invalid call UID: uid = old; sipAccount = 201")));
}

// Reuses the session of an API version for all its rows, which saves a TLS login per row. The map
// owns the session and the caller must not delete it. Null means that the session could not be
// started.
CallSession *TestLinkoraCallTracking::phoneSession(const QString &api)
{
    // operator[] creates an empty entry when there is none. The reference makes the reset() below
    // store the session in the map itself.
    std::unique_ptr<CallSession> &s = m_phoneSessions[api];
    if (!s) {
        s.reset(new CallSession);
        if (!s->start(LINKORA::APP_MODE_ZCTI_PRO, api))
            return nullptr;
    }
    return s.get();
}

// There are two forms of the message. The current one names the kind in eventType; the old one,
// read on 4.5, has an element named after the kind and the other party as a SIP URI. An empty list
// of signals means that the event is not recognised.
void TestLinkoraCallTracking::phoneEvents_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QString>("children");
    QTest::addColumn<Names>("signalNames");
    QTest::addColumn<QVariantList>("args"); // of the last signal

    const QString call = el("callId", QStringLiteral("17")) + el("remoteNum", QStringLiteral("201"))
        + el("remoteName", QStringLiteral("Mario"));
    const QStringList kinds = {QStringLiteral("incomingCall"),
                               QStringLiteral("outgoingCall"),
                               QStringLiteral("establishedCall"),
                               QStringLiteral("endedCall"),
                               QStringLiteral("missedCall"),
                               QStringLiteral("holdCall"),
                               QStringLiteral("unholdCall")};
    for (const QString &kind : kinds) {
        // The name follows from the kind by raising its first letter: incomingCall gives
        // phoneEventIncomingCall(QString,QString,QString). The arguments are number, name and call
        // id, while the message has the id first.
        const QByteArray signal =
            "phoneEvent" + kind.left(1).toUpper().toLatin1() + kind.mid(1).toLatin1() + "(QString,QString,QString)";
        QTest::newRow(qPrintable(QStringLiteral("current ") + kind))
            << "6.1" << el("eventType", kind) + call << Names{signal}
            << QVariantList{QStringLiteral("201"), QStringLiteral("Mario"), QStringLiteral("17")};
    }
    // The word is recognised in any mix of case and inside other text. The number becomes
    // "anonymous" and the name sent along, Mario, gives way to "Anonymous".
    QTest::newRow("anonymous caller") << "6.1"
                                      << el("eventType", QStringLiteral("incomingCall"))
            + el("callId", QStringLiteral("3")) + el("remoteNum", QStringLiteral("xAnonyMOUSx"))
            + el("remoteName", QStringLiteral("Mario"))
                                      << Names{"phoneEventIncomingCall(QString,QString,QString)"}
                                      << QVariantList{QStringLiteral("anonymous"),
                                                      QStringLiteral("Anonymous"),
                                                      QStringLiteral("3")};
    // A known kind is enough: missing elements arrive as empty strings and do not suppress the
    // signal.
    QTest::newRow("empty values stay empty")
        << "6.1" << el("eventType", QStringLiteral("endedCall"))
        << Names{"phoneEventEndedCall(QString,QString,QString)"}
        << QVariantList{QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};
    QTest::newRow("entities decoded")
        << "6.1" << el("eventType", QStringLiteral("holdCall")) + el("remoteName", QStringLiteral("Tom &amp; Jerry"))
        << Names{"phoneEventHoldCall(QString,QString,QString)"}
        << QVariantList{QStringLiteral(""), QStringLiteral("Tom & Jerry"), QStringLiteral("")};
    // A do-not-disturb event first reports that the phone API is authorised and then the state.
    // phoneEvents() compares the arguments of the last signal with the row and expects true from
    // the first.
    const Names dnd{"sigPhoneApiAutorized(bool)", "phoneEventDnd(bool)"};
    QTest::newRow("dnd on") << "6.1"
                            << el("eventType", QStringLiteral("dnd")) + el("propName", QStringLiteral("dnd"))
            + el("propValue", QStringLiteral("1"))
                            << dnd << QVariantList{true};
    QTest::newRow("dnd off") << "6.1"
                             << el("eventType", QStringLiteral("dnd")) + el("propName", QStringLiteral("dnd"))
            + el("propValue", QStringLiteral("0"))
                             << dnd << QVariantList{false};
    // In the current form "1" is what switches it on. The old form is the opposite in this: there
    // "on" is the word that counts, as the 4.5 rows show.
    QTest::newRow("dnd \"on\" is off") << "6.1"
                                       << el("eventType", QStringLiteral("dnd")) + el("propName", QStringLiteral("dnd"))
            + el("propValue", QStringLiteral("on"))
                                       << dnd << QVariantList{false};
    // The value is 1, but it belongs to another property, so the state is reported as off; the
    // signals come all the same.
    QTest::newRow("dnd of another property") << "6.1"
                                             << el("eventType", QStringLiteral("dnd"))
            + el("propName", QStringLiteral("x")) + el("propValue", QStringLiteral("1"))
                                             << dnd << QVariantList{false};
    // Kinds are compared with their case, so a capital first letter makes the event unknown.
    QTest::newRow("kind in another case")
        << "6.1" << el("eventType", QStringLiteral("IncomingCall")) + call << Names{} << QVariantList{};
    QTest::newRow("no kind") << "6.1" << call << Names{} << QVariantList{};
    // 4.10 is newer than 4.5 although it sorts before it as text, so the message must be read in
    // the current form.
    QTest::newRow("4.10 reads the current form")
        << "4.10" << el("eventType", QStringLiteral("outgoingCall")) + call
        << Names{"phoneEventOutgoingCall(QString,QString,QString)"}
        << QVariantList{QStringLiteral("201"), QStringLiteral("Mario"), QStringLiteral("17")};

    const QString uri =
        el("remoteSipUri", QStringLiteral("sip:202@pbx.example")) + el("remoteDisplayName", QStringLiteral("Anna"));
    // Two elements of the same kind, one of them empty, still make one event and one signal.
    QTest::newRow("old hold") << "4.5"
                              << QStringLiteral("<holdCall/>") + QStringLiteral("<holdCall>x</holdCall>")
            + el("callId", QStringLiteral("9")) + uri
                              << Names{"phoneEventHoldCall(QString,QString,QString)"}
                              << QVariantList{QStringLiteral("202"), QStringLiteral("Anna"), QStringLiteral("9")};
    // endedCall stands first in the text and in eventType too, yet incomingCall wins. The kinds
    // are tried in a fixed order, and eventType plays no part in the old form.
    QTest::newRow("old: test order, not text order")
        << "4.5"
        << QStringLiteral("<endedCall>1</endedCall><incomingCall>1</incomingCall>") + el("callId", QStringLiteral("9"))
            + el("eventType", QStringLiteral("endedCall")) + uri
        << Names{"phoneEventIncomingCall(QString,QString,QString)"}
        << QVariantList{QStringLiteral("202"), QStringLiteral("Anna"), QStringLiteral("9")};
    QTest::newRow("old dnd on") << "4.5" << el("dnd", QStringLiteral("on")) << dnd << QVariantList{true};
    // The old value is compared with its case: "ON" counts as off.
    QTest::newRow("old dnd ON") << "4.5" << el("dnd", QStringLiteral("ON")) << dnd << QVariantList{false};
    QTest::newRow("old, no kind") << "4.5" << el("eventType", QStringLiteral("incomingCall")) + uri << Names{}
                                  << QVariantList{};
}

void TestLinkoraCallTracking::phoneEvents()
{
    QFETCH(QString, api);
    QFETCH(QString, children);
    QFETCH(Names, signalNames);
    QFETCH(QVariantList, args);
    CallSession *s = phoneSession(api);
    QVERIFY(s);
    // The session is shared with earlier rows, so the log is cut here; otherwise a line from
    // another row could satisfy the checks below or spoil them.
    const qint64 mark = s->fixture.mainLog().size();
    const QList<SignalLog::Entry> got =
        s->play(QStringLiteral("<phoneEvent>") + children + QStringLiteral("</phoneEvent>"));
    QCOMPARE(names(got), signalNames);
    if (!got.isEmpty()) {
        QCOMPARE(got.last().args, args);
        // The rows that cause two signals are those for do-not-disturb, where the first one is the
        // authorisation with the value true.
        if (got.size() == 2)
            QCOMPARE(got.first().args, QVariantList{true});
    }
    const QString log = s->fixture.mainLog().mid(int(mark));
    // An event without a signal must leave the log line for an unknown event, and one with a
    // signal must not. So a recognised event that is silently lost fails here too.
    QCOMPARE(log.contains(QLatin1String(T::unknownPhoneEvent)), signalNames.isEmpty());
    // Of the versions in the rows, 4.5 is the one that sends the old form.
    QCOMPARE(log.contains(QLatin1String(T::oldPhoneEvent)), api == QLatin1String("4.5"));
}

using Command = std::function<void(Linkora &)>;
// Needed for QVariant to hold the function, which is how Qt Test stores a column. The macro has to
// stand outside any namespace, so it cannot move into the one above.
Q_DECLARE_METATYPE(Command)

void TestLinkoraCallTracking::phoneCommands_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("body"); // empty: refused
    QTest::addColumn<QString>("logLine");

    auto pc = [](const QString &inner) {
        return QStringLiteral("<PhoneCommand>") + inner + QStringLiteral("</PhoneCommand>");
    };
    const QString sigMake = QStringLiteral("void Linkora::phoneCommandMakeCall(QString, QString) ");
    // Blanks around the number are cut off before it is checked and sent: " +39 " goes out as +39.
    QTest::newRow("make call, trimmed") << Command([](Linkora &l) {
        l.phoneCommandMakeCall(QStringLiteral(" +39 "), QStringLiteral("201"));
    }) << pc(QStringLiteral("<Peer>201</Peer><makeCall><numberToCall>+39</numberToCall></makeCall>"))
                                        << QString();
    // The characters * and # are allowed in a number, so service codes can be dialled. The account
    // is escaped on its way into the request: a&b is sent as a&amp;b.
    QTest::newRow("make call, service code, account escaped") << Command([](Linkora &l) {
        l.phoneCommandMakeCall(QStringLiteral("*21#"), QStringLiteral("a&b"));
    }) << pc(QStringLiteral("<Peer>a&amp;b</Peer><makeCall><numberToCall>*21#</numberToCall></makeCall>"))
                                                              << QString();
    // The account is not checked: an empty one still sends the command, with an empty Peer
    // element.
    QTest::newRow("make call, empty account") << Command([](Linkora &l) {
        l.phoneCommandMakeCall(QStringLiteral("555"), QStringLiteral(""));
    }) << pc(QStringLiteral("<Peer></Peer><makeCall><numberToCall>555</numberToCall></makeCall>"))
                                              << QString();
    // Each entry breaks the number in its own way: a blank inside, a hyphen, a letter, a plus
    // without digits, two pluses, and nothing at all. Blanks at the ends would be trimmed, the one
    // inside "3 33" is not.
    const QStringList badNumbers = {QStringLiteral("3 33"),
                                    QStringLiteral("33-3"),
                                    QStringLiteral("33a"),
                                    QStringLiteral("+"),
                                    QStringLiteral("++39"),
                                    QStringLiteral("")};
    for (const QString &bad : badNumbers) {
        // The number is captured by value, because the loop and its list are gone by the time the
        // command runs.
        QTest::newRow(qPrintable(QStringLiteral("make call refused: ") + bad)) << Command([bad](Linkora &l) {
            l.phoneCommandMakeCall(bad, QStringLiteral("201"));
        }) << QString()
                                                                               << QStringLiteral("100 ") + sigMake
                + QStringLiteral("Invalid number to call: ") + Linkora::numAnonymizer(bad);
    }
    // Of the eight entries three are sent: 1, # as POUND and * as STAR. Empty entries, the
    // two-character "12", "a" and "+" are dropped without refusing the command. The line id is
    // escaped but, unlike a number, not trimmed.
    QTest::newRow("dtmf, digits filtered and named")
        << Command([](Linkora &l) {
               l.phoneCommandSendDtmfs(QStringLiteral(" 7<"),
                                       {QStringLiteral(""),
                                        QStringLiteral("1"),
                                        QStringLiteral("#"),
                                        QStringLiteral("*"),
                                        QStringLiteral("12"),
                                        QStringLiteral("a"),
                                        QStringLiteral("+"),
                                        QStringLiteral("")});
           })
        << pc(QStringLiteral("<sendDtmf><lineId> 7&lt;</lineId><digit>1</digit><digit>POUND</digit><digit>STAR</digit>"
                             "</sendDtmf>"))
        << QString();
    // Line id and digit are both invalid here; the log line shows that the line id is looked at
    // first and ends the command.
    QTest::newRow("dtmf, empty line id first") << Command([](Linkora &l) {
        l.phoneCommandSendDtmfs(QStringLiteral(""), {QStringLiteral("x")});
    }) << QString() << "100 void Linkora::phoneCommandSendDtmfs(QString, QStringList) Invalid line id: ";
    // The list is not empty, but nothing in it survives the filter, so no request with an empty
    // digit list goes out.
    QTest::newRow("dtmf, no digit") << Command([](Linkora &l) {
        l.phoneCommandSendDtmfs(QStringLiteral("7"), {QStringLiteral(""), QStringLiteral("12")});
    }) << QString() << "100 void Linkora::phoneCommandSendDtmfs(QString, QStringList) No valid digits in list";
    // Key names are compared with their case, so dndon is dropped and DNDOn stays. The hash key is
    // known by its name POUND here and not as #. Two equal keys are two presses and must both be
    // sent.
    QTest::newRow("keys, filtered, repeats kept") << Command([](Linkora &l) {
        l.phoneCommandPressKeys({QStringLiteral("dndon"),
                                 QStringLiteral("DNDOn"),
                                 QStringLiteral("#"),
                                 QStringLiteral("POUND"),
                                 QStringLiteral("POUND")});
    }) << pc(QStringLiteral("<pressKey><key>DNDOn</key><key>POUND</key><key>POUND</key></pressKey>"))
                                                  << QString();
    QTest::newRow("keys, none valid") << Command([](Linkora &l) {
        l.phoneCommandPressKeys({QStringLiteral("ok"), QStringLiteral("*")});
    }) << QString() << "100 void Linkora::phoneCommandPressKeys(QStringList) No valid keys in list";
    QTest::newRow("keys, empty list") << Command([](Linkora &l) {
        l.phoneCommandPressKeys({});
    }) << QString() << "100 void Linkora::phoneCommandPressKeys(QStringList) No valid keys in list";
    // The four commands have the same shape: one line id inside one element. With a pointer to the
    // member function they share the code for their two rows, one accepted and one refused.
    struct LineCommand {
        const char *name;
        const char *element;
        void (Linkora::*call)(QString);
    };
    const LineCommand lineCommands[] = {
        {"phoneCommandPutOnHold", "putOnHold", &Linkora::phoneCommandPutOnHold},
        {"phoneCommandResumeFromHold", "resumeFromHold", &Linkora::phoneCommandResumeFromHold},
        {"phoneCommandAnswerIncomingCall", "answerIncomingCall", &Linkora::phoneCommandAnswerIncomingCall},
        {"phoneCommandHangupCall", "hangupCall", &Linkora::phoneCommandHangupCall},
    };
    for (const LineCommand &c : lineCommands) {
        // The member pointer is copied out so that the lambda captures it by value. Capturing c
        // instead would leave a reference to the local array, which no longer exists when the row
        // runs.
        const auto call = c.call;
        QTest::newRow(c.name) << Command([call](Linkora &l) {
            (l.*call)(QStringLiteral(" 12 "));
        }) << pc(QStringLiteral("<%1><lineId> 12 </lineId></%1>").arg(QLatin1String(c.element)))
                              << QString();
        QTest::newRow(qPrintable(QLatin1String(c.name) + QStringLiteral(", empty line id")))
            << Command([call](Linkora &l) {
                   (l.*call)(QStringLiteral(""));
               })
            << QString()
            << QStringLiteral("100 void Linkora::%1(QString) Invalid line id: ").arg(QLatin1String(c.name));
    }
    QTest::newRow("forward set") << Command([](Linkora &l) {
        l.phoneCommandUfwdSet(QStringLiteral(" 0612 "), QStringLiteral("201"));
    }) << pc(QStringLiteral("<Peer>201</Peer><ufwdSet>0612</ufwdSet>"))
                                 << QString();
    // The blank inside the number is not trimmed, so the number is invalid and nothing is sent.
    QTest::newRow("forward set refused")
        << Command([](Linkora &l) {
               l.phoneCommandUfwdSet(QStringLiteral("06 12"), QStringLiteral("201"));
           })
        << QString()
        << QStringLiteral("100 void Linkora::phoneCommandUfwdSet(QString, QString) Invalid number to forward: ")
            + Linkora::numAnonymizer(QStringLiteral("06 12"));
    // Clearing the forward uses the same element as setting it, with no number inside.
    QTest::newRow("forward unset") << Command([](Linkora &l) {
        l.phoneCommandUfwdUnset(QStringLiteral("201"));
    }) << pc(QStringLiteral("<Peer>201</Peer><ufwdSet></ufwdSet>"))
                                   << QString();
    // The target is trimmed like a number to call: " 203 " is sent as 203.
    QTest::newRow("unattended transfer") << Command([](Linkora &l) {
        l.phoneCommandUnattendedTransfer(QStringLiteral("5"), QStringLiteral(" 203 "));
    }) << pc(QStringLiteral("<unattendedTransfer><lineId>5</lineId><to>203</to></unattendedTransfer>"))
                                         << QString();
    QTest::newRow("attended transfer") << Command([](Linkora &l) {
        l.phoneCommandAttendedTransfer(QStringLiteral("5"), QStringLiteral("+39203"));
    }) << pc(QStringLiteral("<attendedTransfer><lineId>5</lineId><to>+39203</to></attendedTransfer>"))
                                       << QString();
    QTest::newRow("transfer, bad target")
        << Command([](Linkora &l) {
               l.phoneCommandAttendedTransfer(QStringLiteral("5"), QStringLiteral("2 03"));
           })
        << QString()
        << QStringLiteral(
               "100 void Linkora::phoneCommandAttendedTransfer(QString, QString) Invalid number to transfer: ")
            + Linkora::numAnonymizer(QStringLiteral("2 03"));
    // The target is invalid too, but the empty line id is found first and is the one logged.
    QTest::newRow("transfer, empty line id looked at first") << Command([](Linkora &l) {
        l.phoneCommandUnattendedTransfer(QStringLiteral(""), QStringLiteral("x"));
    }) << QString() << "100 void Linkora::phoneCommandUnattendedTransfer(QString, QString) Invalid line id: ";
    // The one row with both a request and a log line: a log line alone does not mean that the
    // command was refused.
    QTest::newRow("dnd status") << Command([](Linkora &l) {
        l.phoneCommandGetDndStatus();
    }) << "<PhoneCommand><getDndStatus></getDndStatus></PhoneCommand>"
                                << "1000 void Linkora::phoneCommandGetDndStatus() Getting DND status.";
}

void TestLinkoraCallTracking::phoneCommands()
{
    QFETCH(Command, command);
    QFETCH(QString, body);
    QFETCH(QString, logLine);
    // The command runs inside run(), which collects the requests and log lines it caused. Check
    // synced first, since the two lists mean something only when it is true.
    const FeatureSession::Outcome out = m_commands.run([&] {
        command(m_commands.linkora());
        return true;
    });
    QVERIFY(out.synced);
    // The whole list is compared, so a second request, or any request from a refused command,
    // fails the row.
    QCOMPARE(out.requests, body.isEmpty() ? QStringList() : QStringList{m_commands.request(body)});
    QCOMPARE(out.log, logLine.isEmpty() ? QStringList() : QStringList{logLine});
}

// Here the command is called straight from the test's thread, without run(), so the request can
// arrive some time after the call has returned and has to be waited for.
void TestLinkoraCallTracking::phoneCommandFromAnotherThread()
{
    Linkora &l = m_commands.linkora();
    // The method is called by its name through the meta-object system. The direct connection runs
    // it at once in this thread, which is needed to get a return value. If the call failed, valid
    // would stay false.
    auto validKey = [&l](const QString &key) {
        bool valid = false;
        QMetaObject::invokeMethod(&l,
                                  "isValidPhoneKey",
                                  Qt::DirectConnection,
                                  Q_RETURN_ARG(bool, valid),
                                  Q_ARG(QString, key));
        return valid;
    };
    QVERIFY(!validKey(QString()));
    QVERIFY(!validKey(QStringLiteral("ok")));
    // The positive keys also prove that the call by name works at all; with the negative ones
    // alone a failed call would go unnoticed. Compare "ok" above with "OK" here: the case counts.
    QVERIFY(validKey(QStringLiteral("OK")) && validKey(QStringLiteral("0")));
    // Requests of earlier rows are dropped, so the first PhoneCommand found below is the one sent
    // here.
    m_commands.server.clearRequests();
    l.phoneCommandHangupCall(QStringLiteral("42"));
    QVERIFY(m_commands.server.waitForRequest(QStringLiteral("PhoneCommand")));
    QCOMPARE(withFixedEnvelope(m_commands.server.requests(QStringLiteral("PhoneCommand")).at(0).text),
             m_commands.request(
                 QStringLiteral("<PhoneCommand><hangupCall><lineId>42</lineId></hangupCall></PhoneCommand>")));
}

// The macro sets up a core application without a GUI, which gives the signals between threads an
// event loop. The moc file is included because the class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestLinkoraCallTracking)
#include "tst_linkora_calltracking.moc"
