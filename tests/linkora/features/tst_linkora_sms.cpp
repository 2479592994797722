// Text messages sent through the library object against the fake CTI
// server: the request whole, how the server's acknowledgement, its error
// notice, silence and a lost session end it, the refusals before anything is
// sent, and that the message text reaches neither the log nor the dump.
#include "FeatureSession.h"
#include "LinkoraFeatureTexts.h"
#include "LinkoraTestAccess.h"
#include "SimpleXmlParser.h"

#include <QtTest/QTest>

namespace
{

// Holds a non-ASCII letter and the three characters that XML must escape. On the wire "è" is
// expected as it is and "<&>" as "&lt;&amp;&gt;".
const QString kText = QStringLiteral("Ciao è <&> a domani");

// What the library object tells the host, recorded in the test thread.
class SmsRecorder : public QObject
{
public:
    // Passing this as the context makes Qt run the lambdas in the recorder's own thread even when
    // the library thread emits. The outcomes list therefore needs no lock, but it fills only while
    // the test's event loop runs, which is why the tests wait with QTRY macros.
    explicit SmsRecorder(Linkora *linkora)
    {
        connect(linkora, &Linkora::sigSmsSent, this, [this](const QString &recipient) {
            outcomes << QStringLiteral("sent ") + recipient;
        });
        connect(linkora, &Linkora::sigSmsSendFailed, this, [this](const QString &recipient, const QString &reason) {
            outcomes << QStringLiteral("failed ") + recipient + QStringLiteral(": ") + reason;
        });
    }
    // One entry per signal in order of arrival, so the size also shows a result reported twice.
    // The recipient is kept as signalled, with its spaces.
    QStringList outcomes;
};

// The library makes up the UUID itself, so a test can learn it only from the request that the
// server recorded.
QString uuidOf(const QString &request)
{
    return SimpleXmlParser::getTagValue(request, QStringLiteral("UUID"));
}

QString ack(const QString &uuid)
{
    return QStringLiteral("<ZCTI><Info><MsgAck><AckUUID>%1</AckUUID></MsgAck></Info></ZCTI>").arg(uuid);
}

// The server's error notice, quoting the refused request.
QString errorNotice(const QString &reason, const QString &request)
{
    // The request is entity-encoded so that it travels as text inside OriginalMessage instead of
    // as nested tags. The two-argument arg() fills both places in one pass, so a "%1" or "%2"
    // inside the reason or request would not be replaced.
    return QStringLiteral("<ZCTI><Error><Reason>%1</Reason><OriginalMessage>%2</OriginalMessage></Error></ZCTI>")
        .arg(reason, SimpleXmlParser::encodeEntities(request));
}

} // namespace

class TestLinkoraSms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void requestAndAcknowledgement();
    void endings_data();
    void endings();
    void refusedBeforeSending_data();
    void refusedBeforeSending();
    void textIsNeverLogged();
};

void TestLinkoraSms::initTestCase()
{
    registerSessionTypes();
    // The CA has to be in place before the first session starts. A QSKIP raised here skips every
    // test of the class instead of failing them one after another.
    if (!FakeCtiServer::trustTestCa())
        QSKIP(qPrintable(FakeCtiServer::certificateError()));
}

void TestLinkoraSms::requestAndAcknowledgement()
{
    FeatureSession s;
    QVERIFY2(s.start(), qPrintable(s.server.errorString()));
    // Connected before the send so that no signal is missed, and declared after the session so
    // that it is destroyed first.
    SmsRecorder host(&s.linkora());
    const FeatureSession::Outcome out = s.run([&] {
        // The spaces around the number tell two rules apart: the request carries it trimmed, while
        // sigSmsSent returns it exactly as the host passed it.
        return s.linkora().sendSms(QStringLiteral(" +39 333 1234567 "), kText, QStringLiteral("Mario & Co"));
    });
    QVERIFY(out.result);
    // Compares the complete list, so an additional request sent during the run would fail here as
    // well.
    QCOMPARE(out.requests,
             QStringList{s.request(QStringLiteral("<SendSms><SmsDestination>+39 333 1234567</SmsDestination>"
                                                  "<SmsText>Ciao è &lt;&amp;&gt; a domani</SmsText>"
                                                  "<SmsRecipientName>Mario &amp; Co</SmsRecipientName></SendSms>"))});
    // The log masks the last three digits of the recipient: "567" becomes "XXX".
    QVERIFY(
        out.log.contains(QStringLiteral("1000 bool Linkora::sendSms(QString, QString, QString) Sending SMS to "
                                        "+39 333 1234XXX")));
    const QString uuid = uuidOf(s.server.requests(QStringLiteral("SendSms")).first().text);
    // Another request's acknowledgement ends nothing.
    s.server.send(ack(QStringLiteral("{other}")));
    s.server.send(ack(uuid));
    QTRY_COMPARE(host.outcomes, QStringList{QStringLiteral("sent  +39 333 1234567 ")});
    // A second acknowledgement of the same request is not a second SMS.
    s.server.send(ack(uuid));
    // A signal that must not come cannot be waited for. An empty run that reports synced comes
    // first, and then the count is read.
    QVERIFY(s.run([] {
                 return true;
             }).synced);
    QCOMPARE(host.outcomes.size(), 1);
    // The library must not answer an acknowledgement with one of its own.
    QCOMPARE(s.server.requestCount(QStringLiteral("MsgAck")), 0);
}

void TestLinkoraSms::endings_data()
{
    QTest::addColumn<QString>("reply"); // "error:REASON", "silence", "drop"
    QTest::addColumn<QString>("outcome");
    QTest::newRow("error notice") << "error:SMS service not enabled"
                                  << "failed 3331234567: SMS service not enabled";
    // Nothing follows the colon, so the notice has an empty Reason element and the library has to
    // supply its own wording.
    QTest::newRow("error notice without reason") << "error:"
                                                 << "failed 3331234567: Refused by the CTI server";
    // "silence" matches no branch in endings(), so the server does nothing and the reply timer is
    // left to end the request.
    QTest::newRow("no answer in time") << "silence"
                                       << "failed 3331234567: No answer from the CTI server";
    QTest::newRow("session lost") << "drop"
                                  << "failed 3331234567: Connection to the CTI server lost";
}

void TestLinkoraSms::endings()
{
    QFETCH(QString, reply);
    FeatureSession s;
    QVERIFY2(s.start(), qPrintable(s.server.errorString()));
    SmsRecorder host(&s.linkora());
    s.fixture.inThread([&] {
        // Set in the library thread and before the send, so the request starts with the short
        // limit. It must stay below the 2000 ms pause at the end, or a timer left running would
        // fire unnoticed.
        LinkoraTestAccess::setSmsReplyTimeout(s.linkora(), 1500);
    });
    QVERIFY(s.linkora().sendSms(QStringLiteral("3331234567"), kText));
    // The request must have arrived before the server reacts: its text is needed for the notice,
    // and a drop has to hit a message that is still waiting.
    QVERIFY(s.server.waitForRequest(QStringLiteral("SendSms")));
    const QString request = s.server.requests(QStringLiteral("SendSms")).first().text;
    if (reply.startsWith(QLatin1String("error:"))) {
        // A notice that quotes some other request ends nothing.
        s.server.send(errorNotice(QStringLiteral("no"), QStringLiteral("<ZCTI><UUID>{x}</UUID><GetCDR/></ZCTI>")));
        // mid(6) cuts off "error:", so "error:SMS service not enabled" leaves "SMS service not
        // enabled". Had the earlier notice ended the request, the first outcome would end in "no"
        // instead.
        s.server.send(errorNotice(reply.mid(6), request));
    } else if (reply == QLatin1String("drop")) {
        s.server.dropConnection();
    }
    QTRY_COMPARE_WITH_TIMEOUT(host.outcomes.size(), 1, 10000);
    // QTEST reads the expected value from the "outcome" column of the current row, so that column
    // is not fetched above.
    QTEST(host.outcomes.first(), "outcome");
    // The reply timer of an ended request does not fire later.
    QTest::qWait(2000);
    QCOMPARE(host.outcomes.size(), 1);
}

void TestLinkoraSms::refusedBeforeSending_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("outcome");
    // The recipient is two spaces and comes back untrimmed, which gives three spaces between
    // "failed" and the colon.
    QTest::newRow("no recipient") << true << "  "
                                  << "failed   : No recipient for the SMS";
    QTest::newRow("not logged in") << false << "3331234567"
                                   << "failed 3331234567: Not connected to the CTI server";
}

// sendSms returns true in both rows, because the checks run later in the library thread. The host
// learns of the refusal through sigSmsSendFailed.
void TestLinkoraSms::refusedBeforeSending()
{
    QFETCH(bool, loggedIn);
    QFETCH(QString, recipient);
    FeatureSession s;
    if (loggedIn) {
        QVERIFY2(s.start(), qPrintable(s.server.errorString()));
    } else {
        // The server listens and the library is initialised, but no connection is made, so the
        // missing login is what causes the refusal.
        QVERIFY(s.server.start());
        QVERIFY(s.fixture.init());
    }
    SmsRecorder host(&s.linkora());
    QVERIFY(s.linkora().sendSms(recipient, kText)); // handed to the library thread
    QTRY_COMPARE(host.outcomes.size(), 1);
    QTEST(host.outcomes.first(), "outcome");
    QCOMPARE(s.server.requestCount(QStringLiteral("SendSms")), 0);
}

void TestLinkoraSms::textIsNeverLogged()
{
    FeatureSession s;
    QVERIFY2(s.start(), qPrintable(s.server.errorString()));
    SmsRecorder host(&s.linkora());
    // Switched on before the send, so that the request itself passes through the dump.
    QVERIFY(s.linkora().enableMessagesDump(true));
    const QString secret = QStringLiteral("segreto-42");
    QVERIFY(s.linkora().sendSms(QStringLiteral("3331234567"), secret));
    QVERIFY(s.server.waitForRequest(QStringLiteral("SendSms")));
    const QString request = s.server.requests(QStringLiteral("SendSms")).first().text;
    // Shows that the text really went out in clear to the server. Without this, its absence from
    // the log and the dump would prove nothing.
    QVERIFY(request.contains(secret));
    // The notice quotes the whole request, so the text also comes back in an incoming message, a
    // second way into the log and the dump.
    s.server.send(errorNotice(QStringLiteral("Refused"), request));
    QTRY_COMPARE(host.outcomes.size(), 1);
    QVERIFY(s.run([] {
                 return true;
             }).synced);
    const QString dump = s.fixture.revealedDump().join(QLatin1Char('\n'));
    // The masked element has to be present, otherwise an empty dump would pass the next check too.
    QVERIFY2(dump.contains(QStringLiteral("<SmsText>********</SmsText>")), qPrintable(dump));
    QVERIFY(!dump.contains(secret));
    // Likewise, the refusal must have been logged before the missing text means anything.
    QVERIFY(s.fixture.mainLog().contains(QStringLiteral("Error message received - reason: Refused")));
    QVERIFY(!s.fixture.mainLog().contains(secret));
}

QTEST_GUILESS_MAIN(TestLinkoraSms)
#include "tst_linkora_sms.moc"
