/*
 * Runs call-event messages through ten parsers and compares the decoded event, envelope, error
 * string and log with expected text. outcomeOf reduces a message of any of these types to one
 * Outcome, with the event flattened to a line by a fieldsOf overload, and parsers() maps an
 * element name to that function so that table rows can pick a parser by name. everyEvent covers
 * what the parsers share, three further tests cover rules that depend on the API version or on
 * field values, and writers compares getXmlBody output with exact XML.
 */
#include "ParserChecks.h"

#include "AnsweredCallEventMsg.h"
#include "CallLocalInfoUpdateEventMsg.h"
#include "ColpUpdateEventMsg.h"
#include "FinishedCallEventMsg.h"
#include "IncomingCallEventMsg.h"
#include "MissedCallEventMsg.h"
#include "OriginateCallEventMsg.h"
#include "TransferCanceledCallEventMsg.h"
#include "TransferCompletedCallEventMsg.h"
#include "TransferStartedCallEventMsg.h"

#include <QtTest/QtTest>

#include <functional>

using namespace InboundTest;
using namespace ParserChecks;

namespace
{

// An event as the server frames it; `api` empty leaves the API element out.
QString eventText(const QString &body, const QString &api = QStringLiteral("5.2"))
{
    QString xml = reply(body, api);
    // An empty API element and a missing one are different input. The empty pair is cut out here,
    // so rows with an empty api test a message that truly has no version.
    if (api.isEmpty())
        xml.remove(QStringLiteral("<API></API>"));
    return xml;
}

// Builds the version line that some parsers log. %1 stands twice in the text and one arg() call
// fills both, so the class name appears as return type and as scope. The quotes around the version
// are those QDebug writes around a QString.
QString apiLine(const char *cls, const QString &api)
{
    return QStringLiteral("static %1 %1::parseMessage(const QString &) API version \"%2\"")
        .arg(QLatin1String(cls), api);
}

// A false flag gives an empty value, and fieldsText leaves out a pair whose value is empty, so
// expected texts name a flag only when it is set, as in localHangup=1.
QString flag(bool value)
{
    return value ? QStringLiteral("1") : QString();
}

// The number has no 0x prefix: 0x802 reads attributes=802 in the expected texts. It is never
// empty, so the attributes show up even when they are 0.
QString hex(LINKORA::CallAttributeFlags attributes)
{
    return QString::number(int(attributes), 16);
}

// The order of the pairs is part of the expected texts, because the result is compared as one
// string. A new field has to go into the rows at the same position.
QString fieldsOf(const IncomingCallEvent &e)
{
    return fieldsText({{"uid", e.uid},
                       {"account", e.sipAccount},
                       {"local", e.localChannel},
                       {"remoteChannel", e.remoteChannel},
                       {"remote", e.remote},
                       {"name", e.remoteName},
                       {"called", e.calledNum},
                       {"attributes", hex(e.callAttributes)},
                       {"type", e.callType},
                       {"queue", e.queue},
                       {"queueName", e.queueName},
                       {"group", e.group},
                       {"groupName", e.groupName}});
}

// direction is printed as a number, so it shows in every expected text of this event; it stays at
// -1 through parsing.
QString fieldsOf(const AnsweredCallEvent &e)
{
    return fieldsText({{"uid", e.uid},
                       {"account", e.sipAccount},
                       {"local", e.localChannel},
                       {"remoteChannel", e.remoteChannel},
                       {"remote", e.remote},
                       {"name", e.remoteName},
                       {"called", e.calledNum},
                       {"attributes", hex(e.callAttributes)},
                       {"direction", QString::number(e.direction)},
                       {"localAnswer", flag(e.localAnswer)}});
}

QString fieldsOf(const FinishedCallEvent &e)
{
    return fieldsText({{"uid", e.uid},
                       {"account", e.sipAccount},
                       {"local", e.localChannel},
                       {"remote", e.remote},
                       {"name", e.remoteName},
                       {"called", e.calledNum},
                       {"reason", e.reason},
                       {"localHangup", flag(e.localHangup)}});
}

QString fieldsOf(const OriginateCallEvent &e)
{
    return fieldsText({{"uid", e.uid}, {"account", e.sipAccount}, {"local", e.localChannel}, {"called", e.calledNum}});
}

QString fieldsOf(const MissedCallEvent &e)
{
    return fieldsText({{"uid", e.uid},
                       {"account", e.sipAccount},
                       {"local", e.localChannel},
                       {"remote", e.remote},
                       {"name", e.remoteName}});
}

QString fieldsOf(const ColpUpdateEvent &e)
{
    return fieldsText({{"uid", e.uid},
                       {"account", e.sipAccount},
                       {"local", e.localChannel},
                       {"remoteChannel", e.remoteChannel},
                       {"remote", e.remote},
                       {"name", e.remoteName}});
}

// Both channels are printed, under old and new, so a parser that swapped the two would fail the
// row with channels 01 and 03.
QString fieldsOf(const CallLocalInfoUpdateEvent &e)
{
    return fieldsText(
        {{"uid", e.uid}, {"account", e.sipAccount}, {"old", e.oldLocalChannel}, {"new", e.newLocalChannel}});
}

QString fieldsOf(const TransferCanceledCallEvent &e)
{
    return fieldsText({{"uid", e.uid}, {"reason", e.reason}});
}

QString fieldsOf(const TransferStartedCallEvent &e)
{
    return fieldsText({{"uid", e.uid}, {"account", e.sipAccount}, {"local", e.localChannel}, {"called", e.calledNum}});
}

QString fieldsOf(const TransferCompletedCallEvent &e)
{
    return fieldsText({{"uid", e.uid}, {"account", e.sipAccount}, {"local", e.localChannel}});
}

// The common result of the ten parsers. outcomeOf fills it by position, so a member added or moved
// here has to be matched in the braces there.
struct Outcome {
    bool valid = false;
    QString errorString;
    QString envelope;
    QString fields;
    QString written; // the body writer's text of the parsed message
};

// The fieldsOf overloads have to stay above this template. They live in an unnamed namespace,
// where argument-dependent lookup on the event type does not find them, so the call sees just
// those declared before this point. Message needs a static parseMessage and the members valid,
// errorString, event and getXmlBody.
template<typename Message>
Outcome outcomeOf(const QString &xml)
{
    const Message m = Message::parseMessage(xml);
    return {m.valid, m.errorString, envelopeOf(m), fieldsOf(m.event), m.getXmlBody()};
}

using Parser = std::function<Outcome(const QString &)>;

// Keyed by the element name, which everyEvent_data and accountAndCalledNumberGates also use to
// build the message. The map is built on the first call and then reused. QMap::value returns an
// empty std::function for a name not listed here, and calling that throws std::bad_function_call,
// so a row for a new event needs an entry first.
const QMap<QString, Parser> &parsers()
{
    static const QMap<QString, Parser> map{
        {QStringLiteral("IncomingCall"), &outcomeOf<IncomingCallEventMsg>},
        {QStringLiteral("AnsweredCall"), &outcomeOf<AnsweredCallEventMsg>},
        {QStringLiteral("FinishedCall"), &outcomeOf<FinishedCallEventMsg>},
        {QStringLiteral("OriginateCall"), &outcomeOf<OriginateCallEventMsg>},
        {QStringLiteral("MissedCall"), &outcomeOf<MissedCallEventMsg>},
        {QStringLiteral("ColpUpdate"), &outcomeOf<ColpUpdateEventMsg>},
        {QStringLiteral("CallLocalInfoUpdate"), &outcomeOf<CallLocalInfoUpdateEventMsg>},
        {QStringLiteral("InlineAtxferCanceled"), &outcomeOf<TransferCanceledCallEventMsg>},
        {QStringLiteral("InlineAtxferStarted"), &outcomeOf<TransferStartedCallEventMsg>},
        {QStringLiteral("InlineAtxferCompleted"), &outcomeOf<TransferCompletedCallEventMsg>},
    };
    return map;
}

// Holds the elements of the different events at once; a parser takes its own and ignores the rest.
// To is 999 and CalledNum 201, so an OriginateCall that preferred To would show. The text u1
// occurs once, which lets the empty-Uid row blank it with a plain replace.
const char kAllCallFields[] =
    "<Uid>u1</Uid><SipAccount>201</SipAccount><LocalChannel>SIP/201-01</LocalChannel>"
    "<RemoteChannel>SIP/300-02</RemoteChannel><Remote>300</Remote><RemoteName>Anna &amp; Co"
    "</RemoteName><CalledNum>201</CalledNum><Reason>busy</Reason><LocalHangup>1</LocalHangup>"
    "<LocalAnswer>1</LocalAnswer><OldLocalChannel>SIP/201-01</OldLocalChannel>"
    "<NewLocalChannel>SIP/201-03</NewLocalChannel><To>999</To>";

} // namespace

class TestParsersCalls : public QObject
{
    Q_OBJECT

private slots:
    void everyEvent_data();
    void everyEvent();
    void incomingCall_data();
    void incomingCall();
    void answeredCall_data();
    void answeredCall();
    void accountAndCalledNumberGates_data();
    void accountAndCalledNumberGates();
    void writers_data();
    void writers();
};

void TestParsersCalls::everyEvent_data()
{
    QTest::addColumn<QString>("parser");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QStringList>("log");

    // One Row gives three test rows: a full message, the same with an empty Uid, and no message at
    // all.
    struct Row {
        const char *parser;
        const char *cls; // nullptr: the parser does not log its API version
        const char *fields;
        const char *ok;
        const char *invalid;
        // The text of an event left at its defaults. For IncomingCall that is attributes=0, while
        // a valid message without RemoteType gives 1, so these rows also show that an invalid
        // message leaves the attributes alone.
        const char *emptyFields;
    };
    // IncomingCall gets attributes=1 because the shared fields hold no RemoteType, which counts as
    // internal; AnsweredCall has no such default and stays at 0.
    const Row rows[] = {
        {"IncomingCall",
         "IncomingCallEventMsg",
         "uid=u1 account=201 local=SIP/201-01 remoteChannel=SIP/300-02 remote=300 "
         "name=Anna & Co called=201 attributes=1",
         "incomingcall msg parsed ok",
         "parsed an invalid incomingcall msg",
         "attributes=0"},
        {"AnsweredCall",
         "AnsweredCallEventMsg",
         "uid=u1 account=201 local=SIP/201-01 remoteChannel=SIP/300-02 remote=300 "
         "name=Anna & Co called=201 attributes=0 direction=-1 localAnswer=1",
         "answeredcall msg parsed ok",
         "parsed an invalid answeredcall msg",
         "attributes=0 direction=-1"},
        {"FinishedCall",
         "FinishedCallEventMsg",
         "uid=u1 account=201 local=SIP/201-01 remote=300 name=Anna & Co called=201 reason=busy "
         "localHangup=1",
         "finishedcall msg parsed ok",
         "parsed an invalid finishedcall msg",
         ""},
        {"OriginateCall",
         "OriginateCallEventMsg",
         "uid=u1 account=201 local=SIP/201-01 called=201",
         "originatecall msg parsed ok",
         "parsed an invalid originatecall msg",
         ""},
        {"MissedCall",
         "MissedCallEventMsg",
         "uid=u1 account=201 local=SIP/201-01 remote=300 name=Anna & Co",
         "missedcall msg parsed ok",
         "parsed an invalid missedcall msg",
         ""},
        {"ColpUpdate",
         nullptr,
         "uid=u1 account=201 local=SIP/201-01 remoteChannel=SIP/300-02 remote=300 name=Anna & Co",
         "COLP update msg parsed ok",
         "parsed an invalid COLP update msg",
         ""},
        {"CallLocalInfoUpdate",
         nullptr,
         "uid=u1 account=201 old=SIP/201-01 new=SIP/201-03",
         "CallLocalInfo update msg parsed ok",
         "parsed an invalid CallLocalInfo update msg",
         ""},
        {"InlineAtxferCanceled",
         nullptr,
         "uid=u1 reason=busy",
         "TransferCanceled msg parsed ok",
         "parsed an invalid TransferCanceled msg",
         ""},
        {"InlineAtxferStarted",
         nullptr,
         "uid=u1 account=201 local=SIP/201-01 called=201",
         "TransferStarted msg parsed ok",
         "parsed an invalid TransferStarted msg",
         ""},
        {"InlineAtxferCompleted",
         nullptr,
         "uid=u1 account=201 local=SIP/201-01",
         "TransferCompleted msg parsed ok",
         "parsed an invalid TransferCompleted msg",
         ""},
    };
    for (const Row &r : rows) {
        // arg() fills the lowest numbered marker left, so the element name goes into both %1
        // markers and %2 remains between the tags. The next arg() call, in the rows below, then
        // fills %2 with the fields.
        const QString body = QStringLiteral("<%1>%2</%1>").arg(QLatin1String(r.parser));
        QStringList okLog{QString::fromUtf8(r.ok)};
        QStringList badLog{QString::fromUtf8(r.invalid)};
        // Without a message there is no version to read, so the version line expected here ends in
        // an empty pair of quotes instead of "5.2".
        QStringList missingLog{QString::fromUtf8(r.invalid)};
        if (r.cls) {
            // The version line is expected ahead of the verdict, and for invalid messages too. The
            // logs are compared in order, hence prepend.
            okLog.prepend(apiLine(r.cls, QStringLiteral("5.2")));
            badLog.prepend(apiLine(r.cls, QStringLiteral("5.2")));
            missingLog.prepend(apiLine(r.cls, QStringLiteral("")));
        }
        QTest::addRow("%s all fields", r.parser)
            << r.parser << eventText(body.arg(QLatin1String(kAllCallFields))) << true << r.fields << okLog;
        // The other fields stay filled, so this shows that an empty Uid alone makes a message
        // invalid and that none of the other values reach the event.
        QTest::addRow("%s empty Uid", r.parser)
            << r.parser
            << eventText(body.arg(QString::fromUtf8(kAllCallFields).replace(QStringLiteral("u1"), QStringLiteral(""))))
            << false << r.emptyFields << badLog;
        QTest::addRow("%s nothing", r.parser) << r.parser << QString() << false << r.emptyFields << missingLog;
    }
}

void TestParsersCalls::everyEvent()
{
    QFETCH(QString, parser);
    QFETCH(QString, xml);
    QFETCH(bool, valid);
    QFETCH(QString, fields);
    QFETCH(QStringList, log);

    // Has to exist before the parser runs, since the lines logged from here on are what gets
    // compared with the expected log.
    LogCapture capture;
    const Outcome outcome = parsers().value(parser)(xml);
    QCOMPARE(outcome.valid, valid);
    // The text is the same for valid and invalid messages, so errorString says nothing about the
    // outcome; valid does.
    QCOMPARE(outcome.errorString, QStringLiteral("Unknown error"));
    QCOMPARE(outcome.fields, fields);
    // The envelope is filled in only for a valid message; an empty Uid leaves it untouched even
    // though the message carries one.
    QCOMPARE(outcome.envelope, valid ? readEnvelope() : untouchedEnvelope());
    // Checked before the round trip below, whose second parse logs lines of its own.
    QCOMPARE(LogCapture::lines(), log);
    // What the writer makes of a parsed event reads back the same.
    if (valid)
        QCOMPARE(parsers().value(parser)(eventText(outcome.written)).fields, fields);
}

// The attributes in the expected texts are hex sums of bits. The rows show 1 for internal, 2 for
// external, 200 for a transfer return, 400 for click-to-call and 800 for anonymous.
void TestParsersCalls::incomingCall_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("fields");

    const QString base = QStringLiteral("<Uid>u</Uid><SipAccount>201</SipAccount>");
    QTest::newRow("only Uid: internal") << "5.2"
                                        << "<Uid>u</Uid>"
                                        << "uid=u attributes=1";
    // The remote only has to contain the word, in any case. Number and name are both replaced by
    // fixed texts, and 802 is 800 plus the external bit 2, although RemoteType says internal.
    QTest::newRow("anonymous whatever RemoteType")
        << "5.2"
        << base
            + QStringLiteral(
                "<Remote>Anonymous-123</Remote><RemoteName>X</RemoteName>"
                "<RemoteType>internal</RemoteType>")
        << "uid=u account=201 remote=anonymous name=Anonymous attributes=802";
    QTest::newRow("external in any case")
        << "5.2" << base + QStringLiteral("<RemoteType>ExTeRnAl</RemoteType>") << "uid=u account=201 attributes=2";
    // A RemoteType other than external falls back to internal, the same as a missing one.
    QTest::newRow("other RemoteType is internal")
        << "5.2" << base + QStringLiteral("<RemoteType>pstn</RemoteType>") << "uid=u account=201 attributes=1";
    // c2 is 2 for external plus 40 and 80 for the queue and the group.
    QTest::newRow("queue and group")
        << "5.2"
        << base
            + QStringLiteral(
                "<RemoteType>external</RemoteType><Queue>q1</Queue><QueueName>Q"
                "</QueueName><Group>g1</Group><GroupName>G</GroupName>"
                "<CallType>normal</CallType><CalledNum>800</CalledNum>")
        << "uid=u account=201 called=800 attributes=c2 type=normal queue=q1 queueName=Q group=g1 "
           "groupName=G";
    // 601 is 1 for internal plus 200 and 400, so the two flags add to the internal bit and do not
    // displace it.
    QTest::newRow("IsC2c and IsXferReturn 1")
        << "6.0" << base + QStringLiteral("<IsC2c>1</IsC2c><IsXferReturn>1</IsXferReturn>")
        << "uid=u account=201 attributes=601";
    QTest::newRow("IsC2c 2 and true are no flags")
        << "6.0" << base + QStringLiteral("<IsC2c>2</IsC2c><IsXferReturn>true</IsXferReturn>")
        << "uid=u account=201 attributes=1";

    // Servers up to 4.5 mark click-to-call and transfer return in the name.
    const QString c2c = base + QStringLiteral("<RemoteName>c2c: Shop</RemoteName>");
    // The name itself stays unchanged in both outcomes; only bit 400 differs.
    const QString c2cYes = QStringLiteral("uid=u account=201 name=c2c: Shop attributes=401");
    const QString c2cNo = QStringLiteral("uid=u account=201 name=c2c: Shop attributes=1");
    QTest::newRow("c2c name at 4.5") << "4.5" << c2c << c2cYes;
    QTest::newRow("c2c name at 4.5.0") << "4.5.0" << c2c << c2cYes;
    QTest::newRow("c2c name at 4.2") << "4.2" << c2c << c2cYes;
    QTest::newRow("c2c name without API") << "" << c2c << c2cYes;
    QTest::newRow("c2c name at 4.6") << "4.6" << c2c << c2cNo;
    // Compared as text, 4.10 would fall below 4.5 and set the bit; as numbers, its second part 10
    // is above 5.
    QTest::newRow("c2c name at 4.10 (newer than 4.5)") << "4.10" << c2c << c2cNo;
    QTest::newRow("c2c name at 5.0") << "5.0" << c2c << c2cNo;
    // An explicit 0 overrules the name even at a version where the name rule applies, so the name
    // is just a fallback.
    QTest::newRow("c2c name with IsC2c 0") << "4.5" << c2c + QStringLiteral("<IsC2c>0</IsC2c>") << c2cNo;
    // The c2c mark is case sensitive, unlike RemoteType and the anonymous check.
    QTest::newRow("C2C name in capitals") << "4.5" << base + QStringLiteral("<RemoteName>C2C: Shop</RemoteName>")
                                          << "uid=u account=201 name=C2C: Shop attributes=1";

    // The mark is an R and two colons with something between them, at the very start of the name.
    // A match adds bit 200 to the internal 1, giving 201, and the name is kept whole.
    const QString xfer = base + QStringLiteral("<RemoteName>R:202:Bruno</RemoteName>");
    QTest::newRow("transfer-return name at 4.2")
        << "4.2" << xfer << "uid=u account=201 name=R:202:Bruno attributes=201";
    QTest::newRow("transfer-return name at 4.6") << "4.6" << xfer << "uid=u account=201 name=R:202:Bruno attributes=1";
    QTest::newRow("nothing between the colons") << "4.2" << base + QStringLiteral("<RemoteName>R::Bruno</RemoteName>")
                                                << "uid=u account=201 name=R::Bruno attributes=1";
    // The leading blank is not trimmed from the name, which both prevents the match and puts a
    // blank after name= in the expected text.
    QTest::newRow("character before the R") << "4.2" << base + QStringLiteral("<RemoteName> R:202:Bruno</RemoteName>")
                                            << "uid=u account=201 name= R:202:Bruno attributes=1";
    QTest::newRow("transfer-return name with IsXferReturn 0")
        << "4.2" << xfer + QStringLiteral("<IsXferReturn>0</IsXferReturn>")
        << "uid=u account=201 name=R:202:Bruno attributes=1";
}

void TestParsersCalls::incomingCall()
{
    QFETCH(QString, api);
    QFETCH(QString, body);
    QFETCH(QString, fields);

    LogCapture capture;
    const IncomingCallEventMsg m = IncomingCallEventMsg::parseMessage(
        eventText(QStringLiteral("<IncomingCall>") + body + QStringLiteral("</IncomingCall>"), api));
    QVERIFY(m.valid);
    QCOMPARE(fieldsOf(m.event), fields);
    // The version is kept as sent, and an absent API element gives an empty string.
    QCOMPARE(m.apiVersion, api);
}

void TestParsersCalls::answeredCall_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("fields");

    const QString base = QStringLiteral("<Uid>u</Uid><SipAccount>201</SipAccount>");
    // Equal channels mark a service call only as a fallback: the rows below apply it up to 4.9 or
    // without a version, and not when IsCallToService says 0.
    const QString same = base
        + QStringLiteral("<LocalChannel>SIP/201-1</LocalChannel>"
                         "<RemoteChannel>SIP/201-1</RemoteChannel>");
    // A service call gets bit 100 and loses its remote channel, which is why this text has no
    // remoteChannel while the plain one has.
    const QString service = QStringLiteral("uid=u account=201 local=SIP/201-1 attributes=100 direction=-1");
    const QString plain =
        QStringLiteral("uid=u account=201 local=SIP/201-1 remoteChannel=SIP/201-1 attributes=0 direction=-1");
    QTest::newRow("same channels at 4.8: service call") << "4.8" << same << service;
    QTest::newRow("same channels at 4.9: service call") << "4.9" << same << service;
    QTest::newRow("same channels without API: service call") << "" << same << service;
    // 4.10 comes after 4.9 as a version, so this row is past the limit; as text it would sort
    // before it.
    QTest::newRow("same channels at 4.10: not") << "4.10" << same << plain;
    QTest::newRow("same channels at 5.0: not") << "5.0" << same << plain;
    QTest::newRow("same channels at 4.8 with IsCallToService 0")
        << "4.8" << same + QStringLiteral("<IsCallToService>0</IsCallToService>") << plain;
    // The flag alone is enough here: the channels differ and the version is past the limit, and
    // the remote channel b is still dropped.
    QTest::newRow("IsCallToService 1 whatever the API")
        << "6.0"
        << base
            + QStringLiteral(
                "<LocalChannel>a</LocalChannel><RemoteChannel>b</RemoteChannel>"
                "<IsCallToService>1</IsCallToService><LocalAnswer>1</LocalAnswer>")
        << "uid=u account=201 local=a attributes=100 direction=-1 localAnswer=1";
    // Here anonymous adds 800 alone, without the external bit that IncomingCall sets with it. The
    // remote channel is kept.
    QTest::newRow("anonymous") << "6.0"
                               << base
            + QStringLiteral("<Remote>anonymous</Remote><RemoteName>who</RemoteName>"
                             "<RemoteChannel>x</RemoteChannel>")
                               << "uid=u account=201 remoteChannel=x remote=anonymous name=Anonymous attributes=800 "
                                  "direction=-1";
}

void TestParsersCalls::answeredCall()
{
    QFETCH(QString, api);
    QFETCH(QString, body);
    QFETCH(QString, fields);

    LogCapture capture;
    const AnsweredCallEventMsg m = AnsweredCallEventMsg::parseMessage(
        eventText(QStringLiteral("<AnsweredCall>") + body + QStringLiteral("</AnsweredCall>"), api));
    QVERIFY(m.valid);
    QCOMPARE(fieldsOf(m.event), fields);
}

void TestParsersCalls::accountAndCalledNumberGates_data()
{
    QTest::addColumn<QString>("parser");
    QTest::addColumn<QString>("api");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("fields");

    // When a server up to 4.2 sends no account, it is taken from the channel: the 205 between the
    // slash and the dash of SIP/205-0001.
    const QString noAccount = QStringLiteral("<Uid>u</Uid><LocalChannel>SIP/205-0001</LocalChannel>");
    // The account 201 differs from the channel's 205, so the result tells which of the two was
    // used.
    const QString account = QStringLiteral(
        "<Uid>u</Uid><SipAccount>201</SipAccount>"
        "<LocalChannel>SIP/205-0001</LocalChannel>");
    const struct {
        const char *parser;
        const char *more; // fields after the local channel
    } rows[] = {
        {"IncomingCall", " attributes=1"},
        {"AnsweredCall", " attributes=0 direction=-1"},
        {"FinishedCall", ""},
        {"OriginateCall", ""},
        {"MissedCall", ""},
    };
    // Five parsers by six rows give 30 cases of one rule. The limit is 4.2 inclusive: 4.3 and 4.10
    // leave the account empty, and the message is valid all the same.
    for (const auto &r : rows) {
        const QString fromChannel = QStringLiteral("uid=u account=205 local=SIP/205-0001") + QLatin1String(r.more);
        const QString asSent = QStringLiteral("uid=u account=201 local=SIP/205-0001") + QLatin1String(r.more);
        const QString missing = QStringLiteral("uid=u local=SIP/205-0001") + QLatin1String(r.more);
        QTest::addRow("%s account from channel at 4.2", r.parser) << r.parser << "4.2" << noAccount << fromChannel;
        QTest::addRow("%s account from channel at 4.1.9", r.parser) << r.parser << "4.1.9" << noAccount << fromChannel;
        QTest::addRow("%s account from channel without API", r.parser) << r.parser << "" << noAccount << fromChannel;
        QTest::addRow("%s account as sent at 4.2", r.parser) << r.parser << "4.2" << account << asSent;
        QTest::addRow("%s no account at 4.3", r.parser) << r.parser << "4.3" << noAccount << missing;
        QTest::addRow("%s no account at 4.10", r.parser) << r.parser << "4.10" << noAccount << missing;
    }

    // There is no CalledNum here, so the called number is either taken from To, which happens up
    // to 5.4, or left empty.
    const QString to = QStringLiteral("<Uid>u</Uid><SipAccount>201</SipAccount><To>333</To>");
    QTest::newRow("called number from To at 5.4") << "OriginateCall"
                                                  << "5.4" << to << "uid=u account=201 called=333";
    QTest::newRow("called number from To at 4.2") << "OriginateCall"
                                                  << "4.2" << to << "uid=u account=201 called=333";
    QTest::newRow("no To at 5.5") << "OriginateCall"
                                  << "5.5" << to << "uid=u account=201";
    QTest::newRow("no To at 5.10 (newer than 5.4)") << "OriginateCall"
                                                    << "5.10" << to << "uid=u account=201";
    QTest::newRow("CalledNum wins over To")
        << "OriginateCall"
        << "5.4" << to + QStringLiteral("<CalledNum>444</CalledNum>") << "uid=u account=201 called=444";
    QTest::newRow("anonymous missed call")
        << "MissedCall"
        << "5.2" << account + QStringLiteral("<Remote>ANONYMOUS</Remote><RemoteName>n</RemoteName>")
        << "uid=u account=201 local=SIP/205-0001 remote=anonymous name=Anonymous";
    // The word inside a longer remote is enough, and a message without a RemoteName still gets the
    // name Anonymous.
    QTest::newRow("anonymous finished call") << "FinishedCall"
                                             << "5.2" << account + QStringLiteral("<Remote>xanonymousx</Remote>")
                                             << "uid=u account=201 local=SIP/205-0001 remote=anonymous name=Anonymous";
    // At 4.2 the five events above would take 205 from the channel; ColpUpdate leaves the account
    // empty and does not fill in a name for the anonymous remote.
    QTest::newRow("COLP applies no rule") << "ColpUpdate"
                                          << "4.2" << noAccount + QStringLiteral("<Remote>anonymous</Remote>")
                                          << "uid=u local=SIP/205-0001 remote=anonymous";
}

void TestParsersCalls::accountAndCalledNumberGates()
{
    QFETCH(QString, parser);
    QFETCH(QString, api);
    QFETCH(QString, body);
    QFETCH(QString, fields);

    LogCapture capture;
    const Outcome outcome = parsers().value(parser)(eventText(QStringLiteral("<%1>%2</%1>").arg(parser, body), api));
    QVERIFY(outcome.valid);
    QCOMPARE(outcome.fields, fields);
}

// getXmlBody runs while this table is being built, so the test itself has only two finished texts
// to compare.
void TestParsersCalls::writers_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("expected");

    // Builds one fixed event and varies just the attributes. The ampersand in the name shows that
    // the writer escapes text, since the expected XML holds it as an entity.
    auto incoming = [](int attributes) {
        IncomingCallEvent e(QStringLiteral("u"),
                            QStringLiteral("201"),
                            QStringLiteral("L"),
                            QStringLiteral("R"),
                            QStringLiteral("300"),
                            QStringLiteral("N&"),
                            QStringLiteral("201"),
                            LINKORA::CallAttributeFlags(attributes),
                            QStringLiteral("t"),
                            QStringLiteral("q"),
                            QStringLiteral("qn"),
                            QStringLiteral("g"),
                            QStringLiteral("gn"));
        return IncomingCallEventMsg(e).getXmlBody();
    };
    // %1 is the RemoteType, %2 IsC2c and %3 IsXferReturn, the three elements that follow from the
    // attributes.
    const QString incomingText = QStringLiteral(
        "<IncomingCall><Uid>u</Uid><SipAccount>201</SipAccount><LocalChannel>L</LocalChannel>"
        "<Remote>300</Remote><RemoteName>N&amp;</RemoteName><RemoteChannel>R</RemoteChannel>"
        "<RemoteType>%1</RemoteType><CalledNum>201</CalledNum><IsC2c>%2</IsC2c>"
        "<IsXferReturn>%3</IsXferReturn><CallType>t</CallType><Queue>q</Queue>"
        "<QueueName>qn</QueueName><Group>g</Group><GroupName>gn</GroupName></IncomingCall>");
    // A default event has neither the internal nor the external bit, and the writer still puts
    // internal: the text external needs bit 2.
    QTest::newRow("incoming, default")
        << IncomingCallEventMsg().getXmlBody()
        << "<IncomingCall><Uid></Uid><SipAccount></SipAccount><LocalChannel></LocalChannel>"
           "<Remote></Remote><RemoteName></RemoteName><RemoteChannel></RemoteChannel>"
           "<RemoteType>internal</RemoteType><CalledNum></CalledNum><IsC2c>0</IsC2c>"
           "<IsXferReturn>0</IsXferReturn><CallType></CallType><Queue></Queue>"
           "<QueueName></QueueName><Group></Group><GroupName></GroupName></IncomingCall>";
    // 0x802 is 800 for anonymous plus 2 for external. The anonymous bit has no element of its own,
    // and remote and name are written as given.
    QTest::newRow("incoming, anonymous 0x802")
        << incoming(0x802) << incomingText.arg(QStringLiteral("external"), QStringLiteral("0"), QStringLiteral("0"));
    // 0x641 is the sum of 400, 200, 40 and 1, so click-to-call and transfer return are both 1 and
    // RemoteType is internal.
    QTest::newRow("incoming, 0x641") << incoming(
        0x641) << incomingText.arg(QStringLiteral("internal"), QStringLiteral("1"), QStringLiteral("1"));

    // direction is not written, so it comes back as -1 when the text is parsed again.
    QTest::newRow("answered, default")
        << AnsweredCallEventMsg().getXmlBody()
        << "<AnsweredCall><Uid></Uid><SipAccount></SipAccount><LocalChannel></LocalChannel>"
           "<RemoteChannel></RemoteChannel><Remote></Remote><RemoteName></RemoteName>"
           "<CalledNum></CalledNum><IsCallToService>0</IsCallToService>"
           "<LocalAnswer>0</LocalAnswer></AnsweredCall>";
    QTest::newRow("finished") << FinishedCallEventMsg(FinishedCallEvent{QStringLiteral("u"),
                                                                        QStringLiteral("2"),
                                                                        QStringLiteral("L"),
                                                                        QStringLiteral("r"),
                                                                        QStringLiteral("n"),
                                                                        QStringLiteral("c"),
                                                                        QStringLiteral("why"),
                                                                        true})
                                     .getXmlBody()
                              << "<FinishedCall><Uid>u</Uid><SipAccount>2</SipAccount><LocalChannel>L</LocalChannel>"
                                 "<Remote>r</Remote><RemoteName>n</RemoteName><CalledNum>c</CalledNum>"
                                 "<Reason>why</Reason><LocalHangup>1</LocalHangup></FinishedCall>";
    // The number goes out in both CalledNum and To. On reading, CalledNum wins, so the pair reads
    // back as one number.
    QTest::newRow("originate writes To too")
        << OriginateCallEventMsg(
               OriginateCallEvent{QStringLiteral("u"), QStringLiteral("2"), QStringLiteral("L"), QStringLiteral("9")})
               .getXmlBody()
        << "<OriginateCall><Uid>u</Uid><SipAccount>2</SipAccount><LocalChannel>L</LocalChannel>"
           "<CalledNum>9</CalledNum><To>9</To></OriginateCall>";
    QTest::newRow("missed") << MissedCallEventMsg(MissedCallEvent{QStringLiteral("u"),
                                                                  QStringLiteral("2"),
                                                                  QStringLiteral("L"),
                                                                  QStringLiteral("r"),
                                                                  QStringLiteral("n")})
                                   .getXmlBody()
                            << "<MissedCall><Uid>u</Uid><SipAccount>2</SipAccount><LocalChannel>L</LocalChannel>"
                               "<Remote>r</Remote><RemoteName>n</RemoteName></MissedCall>";
    // The event takes the remote channel R before the remote r and the name, while the writer puts
    // it after them.
    QTest::newRow("colp") << ColpUpdateEventMsg(ColpUpdateEvent{QStringLiteral("u"),
                                                                QStringLiteral("2"),
                                                                QStringLiteral("L"),
                                                                QStringLiteral("R"),
                                                                QStringLiteral("r"),
                                                                QStringLiteral("n")})
                                 .getXmlBody()
                          << "<ColpUpdate><Uid>u</Uid><SipAccount>2</SipAccount><LocalChannel>L</LocalChannel>"
                             "<Remote>r</Remote><RemoteName>n</RemoteName><RemoteChannel>R</RemoteChannel>"
                             "</ColpUpdate>";
    QTest::newRow("local info") << CallLocalInfoUpdateEventMsg(CallLocalInfoUpdateEvent{QStringLiteral("u"),
                                                                                        QStringLiteral("2"),
                                                                                        QStringLiteral("o"),
                                                                                        QStringLiteral("n")})
                                       .getXmlBody()
                                << "<CallLocalInfoUpdate><Uid>u</Uid><SipAccount>2</SipAccount>"
                                   "<OldLocalChannel>o</OldLocalChannel><NewLocalChannel>n</NewLocalChannel>"
                                   "</CallLocalInfoUpdate>";
    // The name written differs from InlineAtxferCanceled, under which the parser is listed.
    // everyEvent parses such text again and gets the same fields, so the parser does not depend on
    // the outer name.
    QTest::newRow("canceled writes TransferCanceled")
        << TransferCanceledCallEventMsg(TransferCanceledCallEvent{QStringLiteral("u"), QStringLiteral("r")})
               .getXmlBody()
        << "<TransferCanceled><Uid>u</Uid><Reason>r</Reason></TransferCanceled>";
    // Here and in the completed event the channel comes before the account, the reverse of the
    // other events that write both. The comparison is exact, so the order matters.
    QTest::newRow("started") << TransferStartedCallEventMsg(TransferStartedCallEvent{QStringLiteral("u"),
                                                                                     QStringLiteral("2"),
                                                                                     QStringLiteral("L"),
                                                                                     QStringLiteral("9")})
                                    .getXmlBody()
                             << "<InlineAtxferStarted><Uid>u</Uid><LocalChannel>L</LocalChannel>"
                                "<SipAccount>2</SipAccount><CalledNum>9</CalledNum></InlineAtxferStarted>";
    QTest::newRow("completed") << TransferCompletedCallEventMsg(TransferCompletedCallEvent{QStringLiteral("u"),
                                                                                           QStringLiteral("2"),
                                                                                           QStringLiteral("L")})
                                      .getXmlBody()
                               << "<InlineAtxferCompleted><Uid>u</Uid><LocalChannel>L</LocalChannel>"
                                  "<SipAccount>2</SipAccount></InlineAtxferCompleted>";
}

void TestParsersCalls::writers()
{
    QFETCH(QString, written);
    QFETCH(QString, expected);
    QCOMPARE(written, expected);
}

QTEST_GUILESS_MAIN(TestParsersCalls)
#include "tst_parsers_calls.moc"
