// The session against the fake CTI server over real TLS: login, refusals,
// certificates, closed port, dropped connection, logout, disconnection,
// redirects, API versions, the calling convention and the message dump.
#include "LinkoraFixture.h"
#include "LinkoraTestAccess.h"
#include "MessageRedactor.h"
#include "SimpleXmlParser.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDirIterator>
#include <QtCore/QFuture>
#include <QtCore/QRegularExpression>
#include <QtCore/QSemaphore>
#include <QtCore/QSet>
#include <QtNetwork/QTcpServer>

#include <atomic>

// Drives a Linkora client through LinkoraFixture against a FakeCtiServer in the same process and
// judges a session from both ends: the signals the fixture recorded and the requests the server
// received. A test sets the server's certificate, banner and login reply, connects, and waits for
// a login or a disconnection before it compares; where the session only has to be up, loginTo does
// that part. Server and fixture are locals of each test, so a test depends on no other, only on
// what initTestCase prepared. Where nothing may happen, a fixed wait gives the unwanted event time
// to show, and hold and release stop the library thread so that queued work can be told from
// finished work.
class TestLinkoraSession : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the tests; when it fails, none of them is run.
    void initTestCase();
    void loginSucceeds();
    // A slot ending in _data is not a test of its own: Qt Test calls it to fill the table for the
    // slot of the same name, then runs that slot once per row. Renaming one of the pair without
    // the other leaves QFETCH without its columns.
    void loginRefused_data();
    void loginRefused();
    void badCertificate_data();
    void badCertificate();
    void ignoreSslErrorsAcceptsConfiguredServer();
    void closedPort();
    void droppedConnection_data();
    void droppedConnection();
    void logoutEndsWithUserRequest();
    void logoutAnsweredByLogOff();
    void disconnectFromServerFromHostThread();
    void abortConnectionEmitsNothing();
    void sameDataOpensNoSecondConnection();
    void apiVersionFromBanner_data();
    void apiVersionFromBanner();
    void lateBannerSendsNoSecondLogin();
    void redirectFollowed();
    void redirectRefused_data();
    void redirectRefused();
    void redirectTargetMustVerify();
    void operationsRunInLibraryThread();
    void blockingCallWaitsForLibraryThread();
    void injectedLoginReplyIsJudged();
    void splitCharacterAndNulSeparator();
    void burstKeepsOrderAndAcknowledgements();
    void acknowledgementsLeaveDuringALongRead();
    void drainedAcknowledgementsLeaveBeforeTheReadEnds();
    void changePasswordIsEscaped();
    void dumpMasksPasswords();
    void rawLogMasksSecretCutIntoBytes();
};

namespace
{

// The version a client message was sent with, taken from the message itself, so that a test can
// compare it with the version the server announced.
QString envelopeApi(const QString &message)
{
    return SimpleXmlParser::getDecodedTagValue(message, QStringLiteral("API"));
}

} // namespace

void TestLinkoraSession::initTestCase()
{
    // Both steps have to come before the first connection: the tests run over TLS and, apart from
    // those that ask for a bad certificate, need the server's certificate to verify.
    registerSessionTypes();
    if (!FakeCtiServer::trustTestCa())
        QFAIL(qPrintable(QStringLiteral("test certificates: ") + FakeCtiServer::certificateError()));
}

// The fullest check of an accepted login: what the reply says must come out in the login signal
// and in the getters, and the requests that follow must reach the server.
void TestLinkoraSession::loginSucceeds()
{
    FakeCtiServer server;
    FakeCtiServer::LoginReply reply = FakeCtiServer::LoginReply::accept(QStringLiteral("201"));
    reply.ccRole = QStringLiteral("SUPERVISOR");
    reply.features = QStringList{QStringLiteral("SMS"), QStringLiteral("REBRANDING")};
    // The accented letter takes two bytes in UTF-8, so the name comes out right only if the reply
    // is decoded as UTF-8 and not byte by byte.
    reply.firstName = QStringLiteral("Nicolò");
    server.setLoginReply(reply);
    server.setBanner(QStringLiteral("5.9"));
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    LinkoraFixture f;
    QVERIFY(f.init());
    QVERIFY(f.connectTo(server));
    QVERIFY(f.waitLogged());

    const LoginDetails details = f.logins.first();
    QCOMPARE(details.exten, QStringLiteral("201"));
    QCOMPARE(details.firstName, QStringLiteral("Nicolò"));
    QCOMPARE(details.lastName, QStringLiteral("Rossi"));
    QCOMPARE(details.ccRole, LINKORA::CC_ROLE_SUPERVISOR);
    QCOMPARE(details.appMode, LINKORA::APP_MODE_ZCTI_PRO);
    QCOMPARE(details.apiVersion, QStringLiteral("5.9"));
    QCOMPARE(f.linkora->getCallCenterRole(), LINKORA::CC_ROLE_SUPERVISOR);
    // Words, and what API 5.9 implies (numeric gates).
    const LINKORA::ServerFeatures expected = LINKORA::FEATURE_SMS | LINKORA::FEATURE_REBRANDING
        | LINKORA::FEATURE_CCREPORT | LINKORA::FEATURE_DTMFSEQUENCE | LINKORA::FEATURE_INCALLSERVICECODES
        | LINKORA::FEATURE_ONDCALLRECORDING | LINKORA::FEATURE_MSGACK | LINKORA::FEATURE_CUMULATIVE_STATS
        | LINKORA::FEATURE_OPERATOR_PENALTY;
    // The comparison is for equality, not for contained flags: the reply names two features,
    // version 5.9 adds the other seven, and a gate that opened too early for 5.9 would fail here
    // as well.
    QCOMPARE(f.linkora->getServerFeatures(), expected);
    QVERIFY(f.linkora->isConnected());
    QVERIFY(f.linkora->isSocketConnected());
    QCOMPARE(f.linkora->getConnectionState(), int(Linkora::LoggedIn));
    QCOMPARE(f.linkora->getDisplayedNum(), QStringLiteral("201"));
    // Each entry is a signal's name and the thread it was emitted in. Comparing the whole list
    // also shows that the login was signalled once and that no disconnection was recorded beside
    // it.
    QCOMPARE(f.emitThreads(), QStringList{QStringLiteral("loggedToServer@LinkoraThread")});

    // The login carried the credentials and the identity; the accepted
    // reply is acknowledged in the banner's version.
    QCOMPARE(server.requestCount(QStringLiteral("Login")), 1);
    const QString login = server.requests(QStringLiteral("Login")).first().text;
    QCOMPARE(SimpleXmlParser::getDecodedTagValue(login, QStringLiteral("User")), QStringLiteral("mario"));
    QCOMPARE(SimpleXmlParser::getDecodedTagValue(login, QStringLiteral("PWD")), QStringLiteral("secret"));
    QCOMPARE(SimpleXmlParser::getDecodedTagValue(login, QStringLiteral("DeviceUuid")), QStringLiteral("device-1"));
    QCOMPARE(SimpleXmlParser::getDecodedTagValue(login, QStringLiteral("Capabilities")), QStringLiteral("zcti_pro"));
    // The login signal and the acknowledgement travel separately, so the server may not have the
    // MsgAck yet when waitLogged returns. Reading requests().first() without this wait could
    // access an empty list.
    QVERIFY(server.waitForRequest(QStringLiteral("MsgAck")));
    QCOMPARE(envelopeApi(server.requests(QStringLiteral("MsgAck")).first().text), QStringLiteral("5.9"));
    QVERIFY(server.waitForRequest(QStringLiteral("GetServicesCode")));
    QVERIFY(server.waitForRequest(QStringLiteral("GetCtiConfiguration")));
    QVERIFY(f.reasons.isEmpty());
    QVERIFY(!f.mainLog().contains(QStringLiteral("secret")));
}

// Each row is the body of a login reply and the reason the disconnection must carry. An ExitCode
// of 0 is not enough to be let in: the rows with no extension and with an unknown capability have
// it and are refused all the same.
void TestLinkoraSession::loginRefused_data()
{
    QTest::addColumn<QString>("replyBody");
    QTest::addColumn<QString>("reason");
    QTest::newRow("refused by the server")
        << "<Authenticated><ExitCode>3</ExitCode><Reason>AuthFailed</Reason></Authenticated>"
        << "AuthFailed";
    QTest::newRow("no extension") << "<Authenticated><ExitCode>0</ExitCode><Exten></Exten></Authenticated>"
                                  << "";
    QTest::newRow("unknown capability") << "<Authenticated><ExitCode>0</ExitCode><Exten>201</Exten>"
                                           "<Capabilities>bogus</Capabilities></Authenticated>"
                                        << "NoCapability";
    // A RequestFailed element decides against the login although an Authenticated element stands
    // beside it.
    QTest::newRow("request failed") << "<RequestFailed>no such user</RequestFailed><Authenticated></Authenticated>"
                                    << "";
}

// A refusal has to end as one disconnection with the row's reason, with no login signal and the
// state back at Disconnected.
void TestLinkoraSession::loginRefused()
{
    QFETCH(QString, replyBody);
    QFETCH(QString, reason);
    FakeCtiServer server;
    // The row's body is wrapped in a normal envelope, so the refusal comes from the content and
    // not from a malformed message.
    server.setLoginReply(FakeCtiServer::LoginReply::rawText(FakeCtiServer::envelope(replyBody)));
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    LinkoraFixture f;
    QVERIFY(f.init());
    f.connectTo(server);
    QVERIFY(f.waitDisconnected());
    QCOMPARE(f.reasons, QStringList{reason});
    QVERIFY(f.logins.isEmpty());
    QCOMPARE(f.linkora->getConnectionState(), int(Linkora::Disconnected));
    QVERIFY(!f.linkora->isConnected());
    // A refused login is not acknowledged.
    QTest::qWait(100);
    QCOMPARE(server.requestCount(QStringLiteral("MsgAck")), 0);
}

void TestLinkoraSession::badCertificate_data()
{
    // The mode travels as an int and is cast back in the test, so the enum need not be known to
    // Qt's meta-type system, which test data columns rely on.
    QTest::addColumn<int>("mode");
    QTest::newRow("untrusted") << int(FakeCtiServer::Untrusted);
    QTest::newRow("wrong host") << int(FakeCtiServer::WrongHost);
}

void TestLinkoraSession::badCertificate()
{
    QFETCH(int, mode);
    FakeCtiServer server;
    server.setCertificateMode(FakeCtiServer::CertificateMode(mode));
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    LinkoraFixture f;
    QVERIFY(f.init());
    f.connectTo(server);
    QVERIFY(f.waitDisconnected());
    // One report with some text is all that is asked for; the wording is left open because the two
    // rows fail for different reasons.
    QCOMPARE(f.reasons.size(), 1);
    QVERIFY(!f.reasons.first().isEmpty());
    QVERIFY(f.logins.isEmpty());
    // The credentials never left the client.
    QCOMPARE(server.requestCount(QStringLiteral("Login")), 0);
    QVERIFY(f.mainLog().contains(QStringLiteral("SSL error:")));
}

// The counterpart of the untrusted row of badCertificate: the same certificate mode, but with the
// errors ignored the login goes through. The setting is made before connecting because certificate
// errors arise during the handshake.
void TestLinkoraSession::ignoreSslErrorsAcceptsConfiguredServer()
{
    FakeCtiServer server;
    server.setCertificateMode(FakeCtiServer::Untrusted);
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    LinkoraFixture f;
    QVERIFY(f.init());
    f.linkora->ignoreSslErrors(true);
    f.connectTo(server);
    QVERIFY(f.waitLogged());
}

void TestLinkoraSession::closedPort()
{
    // Listening without a port number lets the system choose a free one. Once the probe is closed
    // nothing listens there, so the connection below is refused at once instead of running into a
    // timeout.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();

    LinkoraFixture f;
    QVERIFY(f.init());
    // The connection is made by hand here because the fixture's connectTo takes a running
    // FakeCtiServer, and this test has none.
    f.linkora->connectToServer(QStringLiteral("mario"),
                               QStringLiteral("secret"),
                               QString(),
                               LINKORA::APP_MODE_ZCTI_PRO,
                               QStringLiteral("127.0.0.1"),
                               port);
    QVERIFY(f.waitDisconnected());
    QCOMPARE(f.reasons, QStringList{QStringLiteral("Connection refused")});
    QCOMPARE(f.linkora->getConnectionState(), int(Linkora::Disconnected));
}

void TestLinkoraSession::droppedConnection_data()
{
    QTest::addColumn<bool>("abort");
    // Both ways of losing the connection must look the same to the host, so the two rows share one
    // expected reason.
    QTest::newRow("closed") << false;
    QTest::newRow("aborted") << true;
}

void TestLinkoraSession::droppedConnection()
{
    QFETCH(bool, abort);
    FakeCtiServer server;
    LinkoraFixture f;
    QVERIFY2(f.loginTo(server), qPrintable(server.errorString()));

    server.dropConnection(abort);
    QVERIFY(f.waitDisconnected());
    // A socket closed by its peer can raise an error as well as a disconnected signal. The wait
    // gives a second report time to arrive, so the comparison shows that the loss was reported
    // once.
    QTest::qWait(100);
    QCOMPARE(f.reasons, QStringList{QLatin1String(LinkoraSessionTexts::reasonUnknown)});
    QVERIFY(!f.linkora->isConnected());
    QVERIFY(!f.linkora->isSocketConnected());
}

// The end of the connection is the same event as in droppedConnection, but because the client
// asked for it the reason must be the user's request and not the unknown one.
void TestLinkoraSession::logoutEndsWithUserRequest()
{
    FakeCtiServer server;
    LinkoraFixture f;
    QVERIFY2(f.loginTo(server), qPrintable(server.errorString()));

    QVERIFY(f.linkora->logout());
    QVERIFY(server.waitForRequest(QStringLiteral("Logoff")));
    QVERIFY(f.waitDisconnected());
    QTest::qWait(100);
    QCOMPARE(f.reasons, QStringList{QLatin1String(LinkoraSessionTexts::reasonUserRequest)});
    QCOMPARE(f.linkora->getConnectionState(), int(Linkora::Disconnected));
}

void TestLinkoraSession::logoutAnsweredByLogOff()
{
    FakeCtiServer server;
    // The server no longer closes by itself when it gets the Logoff, so the test decides what
    // comes back and in what order.
    server.setCloseOnLogout(false);
    LinkoraFixture f;
    QVERIFY2(f.loginTo(server), qPrintable(server.errorString()));

    f.linkora->logout();
    QVERIFY(server.waitForRequest(QStringLiteral("Logoff")));
    // The log-off goes out immediately before the close, so the client has to deal with a last
    // message and a lost connection almost together. The reason must come from the message, not
    // from the close or from the logout that was asked for.
    server.send(FakeCtiServer::envelope(QStringLiteral("<LoggedOff>1</LoggedOff><Reason>SessionClosed</Reason>")));
    server.dropConnection();
    QVERIFY(f.waitDisconnected());
    QTest::qWait(200);
    // The log-off that came with the close is acted on once, with its reason.
    QCOMPARE(f.reasons, QStringList{QStringLiteral("SessionClosed")});
}

// The call comes from the test's thread, while the signal has to be emitted in the library thread,
// with the text the host passed as its reason.
void TestLinkoraSession::disconnectFromServerFromHostThread()
{
    FakeCtiServer server;
    LinkoraFixture f;
    QVERIFY2(f.loginTo(server), qPrintable(server.errorString()));

    f.linkora->disconnectFromServer(QStringLiteral("HostRequest"));
    QVERIFY(f.waitDisconnected());
    // Shows that the socket was really closed, as the client's own signal alone says nothing about
    // the server's end.
    QVERIFY(server.waitForDisconnection());
    QTest::qWait(100);
    QCOMPARE(f.reasons, QStringList{QStringLiteral("HostRequest")});
    QCOMPARE(f.emitThreads().last(), QStringLiteral("disconnectedFromServer@LinkoraThread"));
    QCOMPARE(f.linkora->getConnectionState(), int(Linkora::Disconnected));
    // Nothing further once disconnected.
    f.linkora->disconnectFromServer(QStringLiteral("again"));
    QTest::qWait(100);
    QCOMPARE(f.reasons.size(), 1);
}

void TestLinkoraSession::abortConnectionEmitsNothing()
{
    FakeCtiServer server;
    LinkoraFixture f;
    QVERIFY2(f.loginTo(server), qPrintable(server.errorString()));

    // There is no signal to wait for after an abort, which is why the test watches the server's
    // side and then polls the client's state.
    QVERIFY(f.linkora->abortConnection());
    QVERIFY(server.waitForDisconnection());
    QTRY_COMPARE(f.linkora->getConnectionState(), int(Linkora::Disconnected));
    QTest::qWait(100);
    QVERIFY(f.reasons.isEmpty());

    // The same data connects again (after the one-second login throttle).
    QTest::qWait(1000);
    f.connectTo(server);
    // The argument is the number of logins since the fixture was created. The first came from
    // loginTo, so the new session is the second.
    QVERIFY(f.waitLogged(2));
    QCOMPARE(server.connectionCount(), 2);
}

void TestLinkoraSession::sameDataOpensNoSecondConnection()
{
    FakeCtiServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    LinkoraFixture f;
    QVERIFY(f.init());
    // Three calls with the same data meet the session at different points: the second follows the
    // first at once, the third comes when the login is complete. The server must still count one
    // connection and the client one login.
    f.connectTo(server);
    f.connectTo(server);
    QVERIFY(f.waitLogged());
    f.connectTo(server);
    QTest::qWait(200);
    QCOMPARE(server.connectionCount(), 1);
    QCOMPARE(f.logins.size(), 1);

    // Other data: the first socket goes without a signal, a new one opens.
    f.connectTo(server, QStringLiteral("other"));
    // The 2 is a total that includes the first connection. Changed credentials must replace the
    // socket quietly, so the empty list of reasons below matters as much as the new connection.
    QVERIFY(server.waitForConnection(5000, 2));
    QTest::qWait(200);
    QVERIFY(f.reasons.isEmpty());
    QCOMPARE(f.linkora->getConnectionState(), int(Linkora::Connecting));
    // The second login is still open at this point, so the attempt is ended here without a signal.
    f.linkora->abortConnection();
}

void TestLinkoraSession::apiVersionFromBanner_data()
{
    QTest::addColumn<bool>("banner");
    QTest::addColumn<QString>("serverApi");
    QTest::addColumn<QString>("clientApi");
    // The first text is what the server announces, the second what the client must speak: the
    // server's version, but no higher than 6.1. The parts compare as numbers: in 6.10 the 10 is
    // greater than 1, and 10.0 is above 6.1 although as text it would sort before it. An older
    // server, such as 4.2, is spoken to in its own version.
    QTest::newRow("5.9") << true << "5.9"
                         << "5.9";
    QTest::newRow("6.1") << true << "6.1"
                         << "6.1";
    QTest::newRow("6.10 is newer than 6.1") << true << "6.10"
                                            << "6.1";
    QTest::newRow("10.0 is newer than 6.1") << true << "10.0"
                                            << "6.1";
    QTest::newRow("4.2") << true << "4.2"
                         << "4.2";
    QTest::newRow("empty keeps the default") << true << ""
                                             << "4.0";
    QTest::newRow("no banner: from the login reply") << false << "5.1"
                                                     << "5.1";
}

void TestLinkoraSession::apiVersionFromBanner()
{
    QFETCH(bool, banner);
    QFETCH(QString, serverApi);
    QFETCH(QString, clientApi);
    FakeCtiServer server;
    // The version is set even when the banner is switched off, because the login reply then has to
    // deliver it: in the last row the client learns 5.1 only from that reply.
    server.setBanner(serverApi);
    server.setBannerEnabled(banner);
    LinkoraFixture f;
    QVERIFY2(f.loginTo(server), qPrintable(server.errorString()));
    // The login details keep the server's own version, not the negotiated one: for 6.10 the host
    // sees 6.10 while the messages checked below carry 6.1.
    QCOMPARE(f.logins.first().apiVersion, serverApi);
    // Every request after the login speaks the negotiated version.
    QVERIFY(server.waitForRequest(QStringLiteral("MsgAck")));
    QCOMPARE(envelopeApi(server.requests(QStringLiteral("MsgAck")).first().text), clientApi);
    QVERIFY(server.waitForRequest(QStringLiteral("GetServicesCode")));
    QCOMPARE(envelopeApi(server.requests(QStringLiteral("GetServicesCode")).first().text), clientApi);
    if (!banner) {
        // Without a banner the login goes out once TLS is up, as 4.0 with
        // the default domain.
        const QString login = server.requests(QStringLiteral("Login")).first().text;
        // The login leaves before the server has said anything about its version, so it cannot
        // carry the 5.1 that the later requests use.
        QCOMPARE(envelopeApi(login), QStringLiteral("4.0"));
        QCOMPARE(SimpleXmlParser::getDecodedTagValue(login, QStringLiteral("Domain")), QStringLiteral("zedarazizid"));
    }
}

void TestLinkoraSession::lateBannerSendsNoSecondLogin()
{
    // The login goes out once TLS is up; a banner that comes after the login
    // throttle has passed, while the reply is still awaited, sends no second one.
    FakeCtiServer server;
    server.setBannerEnabled(false);
    // A login without an answer keeps the client in the waiting state that this test is about.
    server.setLoginReply(FakeCtiServer::LoginReply::silent());
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    LinkoraFixture f;
    QVERIFY(f.init());
    f.connectTo(server);
    QVERIFY(server.waitForRequest(QStringLiteral("Login")));
    // The wait must be longer than the one-second throttle. With a shorter one the throttle alone
    // could hold back a second login, and the test would pass without showing that the pending
    // login does.
    QTest::qWait(1200);
    server.send(QStringLiteral("<ZCTI><API>6.1</API><MinAPI>4.0</MinAPI></ZCTI>"));
    QTest::qWait(500);
    QCOMPARE(server.requestCount(QStringLiteral("Login")), 1);
}

void TestLinkoraSession::redirectFollowed()
{
    // The target is started first because its port has to be written into the reply of the first
    // server.
    FakeCtiServer target;
    target.setLoginReply(FakeCtiServer::LoginReply::accept(QStringLiteral("305")));
    QVERIFY2(target.start(), qPrintable(target.errorString()));
    FakeCtiServer first;
    first.setLoginReply(FakeCtiServer::LoginReply::rawText(
        FakeCtiServer::envelope(QStringLiteral("<RedirectConnection><ServerIp>127.0.0.1</ServerIp><ServerPort>%1"
                                               "</ServerPort></RedirectConnection>")
                                    .arg(target.port()))));
    QVERIFY2(first.start(), qPrintable(first.errorString()));

    LinkoraFixture f;
    QVERIFY(f.init());
    f.connectTo(first);
    QVERIFY(f.waitLogged());
    // Extension 305 is set only on the target, so it shows which server's reply was accepted.
    QCOMPARE(f.logins.first().exten, QStringLiteral("305"));
    // Leaving the first server is part of the redirect, so the host must not be told of a
    // disconnection.
    QVERIFY(f.reasons.isEmpty());
    // The redirect clears the login throttle: the second login went at once.
    QCOMPARE(target.requestCount(QStringLiteral("Login")), 1);
    QVERIFY(first.waitForDisconnection());
}

void TestLinkoraSession::redirectRefused_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    // The test replaces %1 with the port of the server that sends the redirect, so this row points
    // the client back to where it already is. Following it could go round without end.
    QTest::newRow("same server") << "<ServerIp>127.0.0.1</ServerIp><ServerPort>%1</ServerPort>"
                                 << "WrongConfig";
    QTest::newRow("empty address") << "<ServerIp></ServerIp><ServerPort>%1</ServerPort>"
                                   << QString::fromLatin1(LinkoraSessionTexts::reasonInvalidRedirect);
    // This row and the last have no %1. QString::arg then returns the text unchanged and prints a
    // warning, which is expected in the output of this test.
    QTest::newRow("port 0") << "<ServerIp>127.0.0.1</ServerIp><ServerPort>0</ServerPort>"
                            << QString::fromLatin1(LinkoraSessionTexts::reasonInvalidRedirect);
    QTest::newRow("nothing") << "" << QStringLiteral("WrongConfig - Incomplete redirect target");
}

void TestLinkoraSession::redirectRefused()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    FakeCtiServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // The reply can be set only after start, when the port is known. That is early enough because
    // the client connects further down.
    server.setLoginReply(FakeCtiServer::LoginReply::rawText(FakeCtiServer::envelope(
        QStringLiteral("<RedirectConnection>") + target.arg(server.port()) + QStringLiteral("</RedirectConnection>"))));
    LinkoraFixture f;
    QVERIFY(f.init());
    f.connectTo(server);
    QVERIFY(f.waitDisconnected());
    QTest::qWait(100);
    QCOMPARE(f.reasons, QStringList{reason});
    // One connection shows that the refused target was not tried at all; the reason alone would
    // not tell.
    QCOMPARE(server.connectionCount(), 1);
}

void TestLinkoraSession::redirectTargetMustVerify()
{
    // The host ignores certificate errors of its configured server; a
    // redirect target still has to present a certificate that verifies.
    FakeCtiServer target;
    target.setCertificateMode(FakeCtiServer::Untrusted);
    QVERIFY2(target.start(), qPrintable(target.errorString()));
    FakeCtiServer first;
    // Both servers have the same untrusted certificate, so the only difference between them is
    // that one was configured by the host and the other was named in a redirect.
    first.setCertificateMode(FakeCtiServer::Untrusted);
    first.setLoginReply(FakeCtiServer::LoginReply::rawText(
        FakeCtiServer::envelope(QStringLiteral("<RedirectConnection><ServerIp>127.0.0.1</ServerIp><ServerPort>%1"
                                               "</ServerPort></RedirectConnection>")
                                    .arg(target.port()))));
    QVERIFY2(first.start(), qPrintable(first.errorString()));

    LinkoraFixture f;
    QVERIFY(f.init());
    f.linkora->ignoreSslErrors(true);
    f.connectTo(first);
    // A login at the first server proves that its certificate was accepted, so the later
    // disconnection comes from the target.
    QVERIFY(first.waitForRequest(QStringLiteral("Login")));
    QVERIFY(f.waitDisconnected());
    QVERIFY(f.logins.isEmpty());
    QCOMPARE(target.requestCount(QStringLiteral("Login")), 0);
    // Without this check the missing login at the target could also mean that the client had never
    // gone there.
    QVERIFY(target.waitForConnection());

    // Reconnecting to the stored (redirected) address is no exception.
    f.linkora->reconnectToServer();
    // The counts run on from the first attempt: this is the second connection at the target and,
    // below, the second disconnection. The setting to ignore errors is still on, and still must
    // not apply to this address.
    QVERIFY(target.waitForConnection(5000, 2));
    QVERIFY(f.waitDisconnected(2));
    QVERIFY(f.logins.isEmpty());
    QCOMPARE(target.requestCount(QStringLiteral("Login")), 0);
}

// Three rounds of the same pattern: hold the library thread, call operations from the test's
// thread, see that nothing has changed, release, and see the effect. The rounds cover connecting,
// a request followed by an abort, and logout.
void TestLinkoraSession::operationsRunInLibraryThread()
{
    FakeCtiServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    LinkoraFixture f;
    QVERIFY(f.init());
    QString name;
    // The name is read right after this call, so the test relies on inThread returning only when
    // the function has run.
    f.inThread([&name] {
        name = threadName();
    });
    QCOMPARE(name, QStringLiteral("LinkoraThread"));

    // While the library thread is held, a queued operation answers at once
    // and nothing has happened yet; released, the work runs there.
    f.hold();
    // The true returned by these calls means that the work was accepted, not that it was done.
    // Their order counts: the connection is made without an address and needs the one set here,
    // and the dump is to be on before the session starts.
    QVERIFY(f.linkora->setServerAddress(server.address()));
    QVERIFY(f.linkora->enableMessagesDump(true));
    QVERIFY(f.linkora->connectToServer(QStringLiteral("mario"),
                                       QStringLiteral("secret"),
                                       QString(),
                                       LINKORA::APP_MODE_ZCTI_PRO));
    QTest::qWait(200);
    QCOMPARE(server.connectionCount(), 0);
    QVERIFY(!QFile::exists(f.dumpPath()));
    f.release();
    QVERIFY(f.waitLogged());
    QVERIFY(QFile::exists(f.dumpPath()));

    f.hold();
    // Queued work must run in the order of the calls. The token request still has to reach the
    // server although the abort was queued right behind it; the other way round it would find no
    // connection.
    QVERIFY(f.linkora->requestAccessToken());
    QVERIFY(f.linkora->abortConnection());
    QTest::qWait(200);
    QCOMPARE(server.requestCount(QStringLiteral("GetAuthToken")), 0);
    QCOMPARE(server.clientCount(), 1);
    // The state can be read while the library thread is held, so this getter does not wait for
    // that thread. isConnected does, as blockingCallWaitsForLibraryThread shows.
    QCOMPARE(f.linkora->getConnectionState(), int(Linkora::LoggedIn));
    f.release();
    QVERIFY(server.waitForRequest(QStringLiteral("GetAuthToken")));
    QVERIFY(server.waitForDisconnection());
    QTRY_COMPARE(f.linkora->getConnectionState(), int(Linkora::Disconnected));

    QTest::qWait(1000); // the login throttle
    f.linkora->connectToServer(QStringLiteral("mario"),
                               QStringLiteral("secret"),
                               QString(),
                               LINKORA::APP_MODE_ZCTI_PRO);
    QVERIFY(f.waitLogged(2));
    f.hold();
    QVERIFY(f.linkora->logout());
    QTest::qWait(200);
    QCOMPARE(server.requestCount(QStringLiteral("Logoff")), 0);
    f.release();
    QVERIFY(server.waitForRequest(QStringLiteral("Logoff")));
    QVERIFY(f.waitDisconnected());
    QCOMPARE(f.reasons, QStringList{QLatin1String(LinkoraSessionTexts::reasonUserRequest)});
    // Two logins but one disconnection: the session ended by the abort leaves no entry of its own.
    QCOMPARE(f.emitThreads(),
             (QStringList{QStringLiteral("loggedToServer@LinkoraThread"),
                          QStringLiteral("loggedToServer@LinkoraThread"),
                          QStringLiteral("disconnectedFromServer@LinkoraThread")}));
}

void TestLinkoraSession::blockingCallWaitsForLibraryThread()
{
    FakeCtiServer server;
    LinkoraFixture f;
    QVERIFY2(f.loginTo(server), qPrintable(server.errorString()));

    f.hold();
    // The calls run in pool threads because they block until the library thread answers. Made from
    // the test's own thread, they would wait for a release that only this thread can give.
    QFuture<bool> connected = QtConcurrent::run([&f] {
        return f.linkora->isConnected();
    });
    QFuture<bool> chat = QtConcurrent::run([&f] {
        return f.linkora->isChatConnected();
    });
    QTest::qWait(200);
    QVERIFY(!connected.isFinished());
    QVERIFY(!chat.isFinished());
    f.release();
    QTRY_VERIFY(connected.isFinished() && chat.isFinished());
    QVERIFY(connected.result());
    // No chat connection was made, so false is the right answer; what counts is that it came only
    // after the release.
    QVERIFY(!chat.result());
    bool direct = false;
    // A call from within the library thread has to be answered directly. If it queued the question
    // and waited, the thread would be waiting for itself.
    f.inThread([&] {
        direct = f.linkora->isConnected();
    });
    QVERIFY(direct);
}

// The server stays silent and the pending login is answered by a text handed in through
// injectMessage. It must be treated like a reply from the socket, down to the acknowledgement sent
// to the server.
void TestLinkoraSession::injectedLoginReplyIsJudged()
{
    FakeCtiServer server;
    server.setLoginReply(FakeCtiServer::LoginReply::silent());
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    LinkoraFixture f;
    QVERIFY(f.init());
    f.connectTo(server);
    QVERIFY(server.waitForRequest(QStringLiteral("Login")));
    FakeCtiServer::LoginReply reply = FakeCtiServer::LoginReply::accept(QStringLiteral("777"));
    QString uuid;
    // With the thread held, the injected text must have no effect yet, which shows that
    // injectMessage queues its work like the other operations.
    f.hold();
    QVERIFY(f.linkora->injectMessage(server.loginReplyText(reply, &uuid)));
    QTest::qWait(100);
    QVERIFY(f.logins.isEmpty());
    f.release();
    QVERIFY(f.waitLogged());
    QCOMPARE(f.emitThreads(), QStringList{QStringLiteral("loggedToServer@LinkoraThread")});
    QCOMPARE(f.logins.first().exten, QStringLiteral("777"));
    QVERIFY(server.waitForRequest(QStringLiteral("MsgAck")));
    // The acknowledgement names the UUID of the injected envelope, which loginReplyText stored in
    // uuid, so it answers this very message.
    QCOMPARE(SimpleXmlParser::getDecodedTagValue(server.requests(QStringLiteral("MsgAck")).first().text,
                                                 QStringLiteral("AckUUID")),
             uuid);
}

void TestLinkoraSession::splitCharacterAndNulSeparator()
{
    FakeCtiServer server;
    server.setLoginReply(FakeCtiServer::LoginReply::silent());
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    LinkoraFixture f;
    QVERIFY(f.init());
    f.connectTo(server);
    QVERIFY(server.waitForRequest(QStringLiteral("Login")));

    // A NUL ends one text and the reply follows it in the same read; the
    // reply's "ò" is split between two reads.
    FakeCtiServer::LoginReply reply = FakeCtiServer::LoginReply::accept();
    reply.firstName = QStringLiteral("Nicolò");
    // The zero byte is added as a QByteArray of its own because a string literal would end at it.
    const QByteArray text = "<ZCTI><Junk/></ZCTI>" + QByteArray(1, '\0') + server.loginReplyText(reply).toUtf8();
    // The five letters of "Nicol" are followed by 0xC3 0xB2, the two bytes of "ò". Five bytes on
    // would cut before the character; six put 0xC3 at the end of the first part and leave 0xB2 to
    // start the second. The next line checks that the cut is really there.
    const int split = text.indexOf("Nicol") + 6; // inside the two bytes of "ò"
    QCOMPARE(quint8(text.at(split - 1)), quint8(0xC3));
    server.sendBytes(text.left(split));
    QTest::qWait(100);
    // Reads that find nothing (a readyRead queued twice) keep the half character.
    f.inThread([&f] {
        // With nothing to read, these calls must leave the decoder alone. If it were reset or
        // flushed here, 0xC3 would be lost or replaced, and the name would not match.
        LinkoraTestAccess::readData(*f.linkora);
        LinkoraTestAccess::readData(*f.linkora);
    });
    server.sendBytes(text.mid(split));
    QVERIFY(f.waitLogged());
    QCOMPARE(f.logins.first().firstName, QStringLiteral("Nicolò"));
}

// Many events in a few reads (one cut inside a message, one holding the
// rest): every signal comes in the server's order and every event is
// acknowledged once, in that order, each acknowledgement a message of its own.
// A request that a handler sends while the messages of one text are
// dispatched goes out between the acknowledgements before and after it.
void TestLinkoraSession::burstKeepsOrderAndAcknowledgements()
{
    FakeCtiServer server;
    LinkoraFixture f;
    QVERIFY2(f.loginTo(server), qPrintable(server.errorString()));
    // The login has an acknowledgement of its own. Waiting for it and counting it first lets the
    // test skip it later, so that only those of the burst are compared.
    QVERIFY(server.waitForRequest(QStringLiteral("MsgAck")));
    const int loginAcks = server.requestCount(QStringLiteral("MsgAck"));
    QStringList uids;
    // With the server as context object the lambda is queued to the thread of that object, which
    // was created here, so the list needs no lock. It fills only while the test processes events.
    QObject::connect(f.linkora.get(),
                     qOverload<const IncomingCallEvent &>(&Linkora::sigIncomingCall),
                     &server,
                     [&uids](const IncomingCallEvent &event) {
                         uids.append(event.uid);
                     });

    const int count = 300;
    QStringList sentUids;
    QStringList sentUuids;
    QByteArray burst;
    for (int i = 0; i < count; ++i) {
        // An entity in one Uid: decoding must not shift what follows.
        const QString uid = QStringLiteral("call-%1").arg(i) + (i == 7 ? QStringLiteral("&amp;x") : QString());
        // The list holds the decoded form: event 7 is sent as call-7&amp;x and must be signalled
        // as call-7&x.
        sentUids.append(i == 7 ? QStringLiteral("call-7&x") : uid);
        QString uuid;
        burst += FakeCtiServer::envelope(QStringLiteral("<IncomingCall><Uid>%1</Uid><SipAccount>201</SipAccount>"
                                                        "<Remote>0612345678</Remote><CalledNum>201</CalledNum>"
                                                        "</IncomingCall>")
                                             .arg(uid),
                                         QStringLiteral("6.1"),
                                         &uuid)
                     .toUtf8();
        sentUuids.append(uuid);
    }
    const int cut = burst.size() / 3 + 5;
    server.sendBytes(burst.left(cut));
    server.sendBytes(burst.mid(cut));

    QTRY_COMPARE_WITH_TIMEOUT(uids.size(), count, 20000);
    QCOMPARE(uids, sentUids);
    QVERIFY(server.waitForRequest(QStringLiteral("MsgAck"), 20000, loginAcks + count));
    const QList<FakeCtiServer::Request> acks = server.requests(QStringLiteral("MsgAck")).mid(loginAcks);
    QStringList acked;
    QSet<QString> envelopeUuids;
    // The pattern is anchored at both ends, so it matches exactly one complete acknowledgement.
    // Two run together in one text would fail, and so would one cut short.
    const QRegularExpression whole(
        QStringLiteral("^<ZCTI><API>[^<]+</API><UUID>\\{[0-9a-f-]{36}\\}</UUID>"
                       "<Timestamp>\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}</Timestamp>"
                       "<Info><MsgAck><AckUUID>[^<]*</AckUUID></MsgAck></Info></ZCTI>$"));
    for (const FakeCtiServer::Request &ack : acks) {
        QVERIFY2(whole.match(ack.text).hasMatch(), qPrintable(ack.text));
        acked.append(SimpleXmlParser::getDecodedTagValue(ack.text, QStringLiteral("AckUUID")));
        envelopeUuids.insert(SimpleXmlParser::getTagValue(ack.text, QStringLiteral("UUID")));
    }
    QCOMPARE(acked, sentUuids);
    // A set drops duplicates, so 300 entries mean that each acknowledgement had a UUID of its own
    // and none was reused.
    QCOMPARE(envelopeUuids.size(), count);

    // The direct connection makes the handler run in the emitting thread, in the middle of the
    // dispatch. Queued, it would run after the text was finished, and the KeepAlive would no
    // longer fall between the acknowledgements.
    QObject::connect(
        f.linkora.get(),
        qOverload<const IncomingCallEvent &>(&Linkora::sigIncomingCall),
        f.linkora.get(),
        [&f](const IncomingCallEvent &event) {
            if (event.uid == QLatin1String("inject-1"))
                f.linkora->sendKeepAlive(); // in the library thread: sent at once
        },
        Qt::DirectConnection);
    const int before = server.requests().size();
    QString injected;
    QStringList injectedUuids;
    for (int i = 0; i < 3; ++i) {
        QString uuid;
        injected += FakeCtiServer::envelope(
            QStringLiteral("<IncomingCall><Uid>inject-%1</Uid><SipAccount>201</SipAccount></IncomingCall>").arg(i),
            QStringLiteral("6.1"),
            &uuid);
        injectedUuids.append(uuid);
    }
    // The three messages go in as one text, so they are dispatched in one pass, which is what
    // gives the handler of the second something to interrupt.
    f.linkora->injectMessage(injected);
    QVERIFY(server.waitForRequest(QStringLiteral("MsgAck"), 20000, loginAcks + count + 3));
    QStringList order;
    for (const FakeCtiServer::Request &request : server.requests().mid(before)) {
        order.append(request.tag == QLatin1String("MsgAck")
                         ? SimpleXmlParser::getDecodedTagValue(request.text, QStringLiteral("AckUUID"))
                         : request.tag);
    }
    // A message is acknowledged after its handlers have run. The first acknowledgement is out
    // before inject-1 is signalled, the handler of inject-1 then sends the KeepAlive, and only
    // after that come the acknowledgements of the second and third.
    QCOMPARE(order,
             (QStringList{injectedUuids.at(0), QStringLiteral("KeepAlive"), injectedUuids.at(1), injectedUuids.at(2)}));
}

// A server sends more only as its messages are acknowledged. When one read
// holds many messages and their handling takes a while, the acknowledgements
// of those already handled reach the server while the rest are handled,
// not all at the end of the read.
void TestLinkoraSession::acknowledgementsLeaveDuringALongRead()
{
    FakeCtiServer server;
    LinkoraFixture f;
    QVERIFY2(f.loginTo(server), qPrintable(server.errorString()));
    // One write, so the library reads it in one or two pieces (tens of
    // messages each).
    const int count = 100;
    QSet<QString> burstUuids;
    QByteArray burst;
    for (int i = 0; i < count; ++i) {
        QString uuid;
        burst +=
            FakeCtiServer::envelope(QStringLiteral("<IncomingCall><Uid>long-read-%1</Uid><SipAccount>201</SipAccount>"
                                                   "<Remote>0612345678</Remote><CalledNum>201</CalledNum>"
                                                   "</IncomingCall>")
                                        .arg(i),
                                    QStringLiteral("6.1"),
                                    &uuid)
                .toUtf8();
        // The UUIDs are collected before the counting handler below is connected, so the set no
        // longer changes while it is being read.
        burstUuids.insert(uuid);
    }
    // The counters are atomic because they are shared between threads: acked is raised on the
    // server's side and read by the slow handler in the library thread.
    std::atomic<int> acked{0};
    QObject::connect(
        &server,
        &FakeCtiServer::requestReceived,
        &server,
        [&acked, &burstUuids](const FakeCtiServer::Request &request) {
            // The login's acknowledgement may arrive late and must not count, so only UUIDs of the
            // burst do.
            if (request.tag == QLatin1String("MsgAck")
                && burstUuids.contains(SimpleXmlParser::getDecodedTagValue(request.text, QStringLiteral("AckUUID"))))
                ++acked;
        });
    // A slow host handler in the library thread: each event takes 5 ms. The
    // backlog is how many handled events the server has not seen acknowledged.
    std::atomic<int> handled{0};
    std::atomic<int> worstBacklog{0};
    QObject::connect(
        f.linkora.get(),
        qOverload<const IncomingCallEvent &>(&Linkora::sigIncomingCall),
        f.linkora.get(),
        [&](const IncomingCallEvent &) {
            // The current event is not in handled yet, so the difference covers only events
            // already finished: with 12 handled and 9 acknowledged the backlog is 3. The largest
            // value is kept because the backlog is back at 0 when the test ends.
            const int backlog = handled - acked;
            if (backlog > worstBacklog)
                worstBacklog = backlog;
            QThread::msleep(5);
            ++handled;
        },
        Qt::DirectConnection);

    server.sendBytes(burst);
    // Both waits are needed: the last handler finishes before its acknowledgement has crossed the
    // socket.
    QTRY_COMPARE_WITH_TIMEOUT(handled.load(), count, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(acked.load(), count, 10000);
    // Held to the end of each read, the backlog would reach the size of the
    // read; 20 events are 100 ms of handling, room for a loaded machine.
    QVERIFY2(worstBacklog <= 20, qPrintable(QStringLiteral("worst backlog %1").arg(worstBacklog.load())));
}

// Within one long read, the signals that waited too long go out while the
// read goes on, and the acknowledgements behind them reach the server then,
// not at the end of the read.
void TestLinkoraSession::drainedAcknowledgementsLeaveBeforeTheReadEnds()
{
    FakeCtiServer server;
    LinkoraFixture f;
    QVERIFY2(f.loginTo(server), qPrintable(server.errorString()));
    QVERIFY(server.waitForRequest(QStringLiteral("MsgAck")));
    const int loginAcks = server.requestCount(QStringLiteral("MsgAck"));
    QStringList uuids;
    QStringList texts;
    for (int i = 0; i < 2; ++i) {
        QString uuid;
        texts.append(FakeCtiServer::envelope(
            QStringLiteral("<IncomingCall><Uid>drained-%1</Uid><SipAccount>201</SipAccount></IncomingCall>").arg(i),
            QStringLiteral("6.1"),
            &uuid));
        uuids.append(uuid);
    }
    QStringList signalled;
    QObject::connect(f.linkora.get(),
                     qOverload<const IncomingCallEvent &>(&Linkora::sigIncomingCall),
                     &server,
                     [&signalled](const IncomingCallEvent &event) {
                         signalled.append(event.uid);
                     });

    // One read: the two events far apart, then more of the read, which lasts
    // until the test has looked at what the server received.
    QSemaphore restOfRead;
    std::atomic<bool> readEnded{false};
    // The call is queued and returns at once, so this thread can watch the server while the
    // library thread is still inside the read. The lambda uses the test's locals by reference, so
    // they have to outlive it.
    QMetaObject::invokeMethod(
        f.linkora.get(),
        [&] {
            LinkoraTestAccess::inOneRead(*f.linkora, [&] {
                f.linkora->injectMessage(texts.at(0));
                // The pause lets the first event grow old before the second comes in. Once the
                // thread waits in tryAcquire it does nothing more, so both acknowledgements must
                // have been sent by then.
                QThread::msleep(20);
                f.linkora->injectMessage(texts.at(1));
                restOfRead.tryAcquire(1, 20000);
            });
            readEnded = true;
        },
        Qt::QueuedConnection);
    // The results are only stored here and checked after the release. A failing QVERIFY returns
    // from the test, and before the release that would leave the library thread waiting on a
    // semaphore that is about to be destroyed.
    const bool acked = server.waitForRequest(QStringLiteral("MsgAck"), 10000, loginAcks + 2);
    // The flag is copied before the release because it turns true soon afterwards, whatever
    // happened before.
    const bool endedFirst = readEnded;
    restOfRead.release();
    QVERIFY(acked);
    QVERIFY(!endedFirst);
    QTRY_VERIFY(readEnded);
    QTRY_COMPARE(signalled, (QStringList{QStringLiteral("drained-0"), QStringLiteral("drained-1")}));
    QStringList order;
    for (const FakeCtiServer::Request &ack : server.requests(QStringLiteral("MsgAck")).mid(loginAcks))
        order.append(SimpleXmlParser::getDecodedTagValue(ack.text, QStringLiteral("AckUUID")));
    QCOMPARE(order, uuids);
}

void TestLinkoraSession::changePasswordIsEscaped()
{
    FakeCtiServer server;
    LinkoraFixture f;
    QVERIFY2(f.loginTo(server), qPrintable(server.errorString()));

    // Put into the message as it stands, this text would close NewPWD early and add an Admin
    // element. Escaped, it must decode to exactly the same text, with a single NewPWD element and
    // no Admin tag in the message.
    const QString hostile = QStringLiteral("a<b</NewPWD><Admin>1</Admin>&");
    f.linkora->changePassword(QStringLiteral("old&pwd"), hostile);
    QVERIFY(server.waitForRequest(QStringLiteral("ChangePWD")));
    const QString text = server.requests(QStringLiteral("ChangePWD")).first().text;
    QCOMPARE(SimpleXmlParser::getDecodedTagValue(text, QStringLiteral("NewPWD")), hostile);
    QCOMPARE(SimpleXmlParser::getDecodedTagValue(text, QStringLiteral("OldPWD")), QStringLiteral("old&pwd"));
    // changePassword is given only the two passwords, so the user name has to come from the login.
    QCOMPARE(SimpleXmlParser::getDecodedTagValue(text, QStringLiteral("Username")), QStringLiteral("mario"));
    QCOMPARE(text.count(QStringLiteral("<NewPWD>")), 1);
    QVERIFY(!text.contains(QStringLiteral("<Admin>")));
}

void TestLinkoraSession::dumpMasksPasswords()
{
    FakeCtiServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    LinkoraFixture f;
    QVERIFY(f.init());
    // The dump is switched on before connecting, otherwise the Login message with its password
    // would not be in it.
    f.linkora->enableMessagesDump(true);
    f.connectTo(server, QStringLiteral("LoginSecret1"));
    QVERIFY(f.waitLogged());

    // Two passwords in one message show that the masking does not stop at the first match; the
    // count of 2 below depends on it.
    server.send(FakeCtiServer::envelope(
        QStringLiteral("<PeerStatusList><Peer><Name>201</Name><User>201</User><PWD>SipSecret1</PWD></Peer>"
                       "<Peer><Name>201b</Name><User>201b</User><PWD>SipSecret2</PWD></Peer></PeerStatusList>")));
    f.linkora->changePassword(QStringLiteral("OldSecret1"), QStringLiteral("NewSecret1"));
    QVERIFY(server.waitForRequest(QStringLiteral("ChangePWD")));
    f.linkora->logout();
    QVERIFY(f.waitDisconnected());

    const QStringList entries = f.revealedDump();
    const QString all = entries.join(QLatin1Char('\n'));
    const QString mask = QLatin1String(MessageRedactor::mask);
    // Returns the first entry of the given direction that contains the text, or a null string when
    // there is none. The checks that follow then fail by themselves, because a null string
    // contains no tag.
    auto entryWith = [&entries](const QString &prefix, const QString &needle) {
        for (const QString &entry : entries) {
            if (entry.startsWith(prefix) && entry.contains(needle))
                return entry;
        }
        return QString();
    };
    const QString login = entryWith(QLatin1String(LinkoraSessionTexts::dumpSent), QStringLiteral("<Login>"));
    QVERIFY2(login.contains(QStringLiteral("<PWD>") + mask + QStringLiteral("</PWD>")), qPrintable(login));
    QVERIFY(login.contains(QStringLiteral("<User>mario</User>")));
    const QString peers =
        entryWith(QLatin1String(LinkoraSessionTexts::dumpReceived), QStringLiteral("<PeerStatusList>"));
    QCOMPARE(peers.count(QStringLiteral("<PWD>") + mask + QStringLiteral("</PWD>")), 2);
    // The masking must take the password and nothing around it, so the name next to it has to be
    // readable still.
    QVERIFY(peers.contains(QStringLiteral("<Name>201b</Name>")));
    const QString change = entryWith(QLatin1String(LinkoraSessionTexts::dumpSent), QStringLiteral("ChangePWD"));
    QVERIFY(change.contains(QStringLiteral("<OldPWD>") + mask + QStringLiteral("</OldPWD>")));
    QVERIFY(change.contains(QStringLiteral("<NewPWD>") + mask + QStringLiteral("</NewPWD>")));
    QVERIFY(!entryWith(QLatin1String(LinkoraSessionTexts::dumpSent), QStringLiteral("<Logoff/>")).isEmpty());
    for (const QString &secret : {QStringLiteral("LoginSecret1"),
                                  QStringLiteral("SipSecret1"),
                                  QStringLiteral("SipSecret2"),
                                  QStringLiteral("OldSecret1"),
                                  QStringLiteral("NewSecret1")}) {
        // The search covers the whole dump and the main log, so a password is also found in an
        // entry that none of the checks above looked at.
        QVERIFY2(!all.contains(secret), qPrintable(secret));
        QVERIFY2(!f.mainLog().contains(secret), qPrintable(secret));
    }
    // Logs, dump and store of the session: for their owner only.
    QDirIterator files(f.dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Counts the files so that the loop cannot pass on an empty folder; hidden files are included
    // in the walk.
    int seen = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        ++seen;
        QVERIFY2(!(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther)), qPrintable(path));
    }
    QVERIFY(seen >= 2);
}

// Each byte is one read: the next goes out once the last one is logged.
void TestLinkoraSession::rawLogMasksSecretCutIntoBytes()
{
    FakeCtiServer server;
    LinkoraFixture f;
    QVERIFY2(f.loginTo(server), qPrintable(server.errorString()));
    // The log line written for a read is what paces this test: when their number grows, the byte
    // just sent has been read and logged.
    const QString reported = QStringLiteral("Server reported:");
    // The password is made only of the characters # ! ~ and %, which the rest of the logged text
    // must not contain. A single byte of it in the log is therefore enough to be noticed, where a
    // letter would be lost among ordinary words.
    const QByteArray text = FakeCtiServer::envelope(QStringLiteral("<PeerStatusList><Peer><Name>201</Name>"
                                                                   "<PWD>#!~%#!~%</PWD></Peer></PeerStatusList>"))
                                .toUtf8();
    // Everything up to the list goes out in one piece; from its opening tag on, tags and password
    // arrive one byte at a time. No single read then holds a whole tag by which the password could
    // be recognised.
    const int from = text.indexOf("<PeerStatusList>");
    // The length of the log at this point lets the last check look only at what this message
    // added.
    const int before = f.mainLog().size();
    server.sendBytes(text.left(from));
    for (int at = from; at < text.size(); ++at) {
        // The count is taken before the byte is sent. Taken afterwards it could already include
        // that read, and the wait would run out.
        const int reads = f.mainLog().count(reported);
        server.sendBytes(text.mid(at, 1));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return f.mainLog().count(reported) > reads;
            },
            5000));
    }
    QVERIFY(!f.mainLog().mid(before).contains(QRegularExpression(QStringLiteral("[#!~%]"))));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLinkoraSession)
#include "tst_linkora_session.moc"
