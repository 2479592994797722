// The fake CTI server itself, as later tests rely on it: banner, request
// records, keep-alive acknowledgements, stall, scripts, and the fakecti
// program serving a scripted session to the library.
#include "FakeCtiProgram.h"
#include "FakeCtiScript.h"
#include "LinkoraFixture.h"
#include "SimpleXmlParser.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslSocket>

// Checks the fake server at two levels. Some tests run it inside the test's own thread and talk to
// it over a bare TLS socket or through the library. The last one starts it as a separate process
// and judges it by its output, its exit and its record file. Certificate trust is set up once
// before the tests, since the TLS clients depend on it. In-process tests follow one order:
// configure or apply a script, start, connect, then wait for the request to be recorded before
// looking at the reply.
class TestFakeCti : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersAndRecords();
    void scriptErrors_data();
    void scriptErrors();
    void scriptedSession();
    void filteredRepliesAndCommands();
    void programServesScript();

private:
    // A bare TLS client of the fake.
    static std::unique_ptr<QSslSocket> connectRaw(const FakeCtiServer &server)
    {
        auto socket = std::make_unique<QSslSocket>();
        socket->connectToHostEncrypted(server.host(), server.port());
        // The server lives in this thread: wait by spinning its loop.
        if (!QTest::qWaitFor(
                [&] {
                    // True only once the TLS handshake is done, so a refused certificate ends in
                    // the timeout and a null pointer, which callers must check.
                    return socket->isEncrypted();
                },
                5000))
            return nullptr;
        return socket;
    }
    // Collects whatever arrives during the whole period: the condition never becomes true, so the
    // wait always runs its full length. That lets callers check that something did not arrive.
    // Each call also drains the socket, so the next one sees only newer data.
    static QString readFor(QSslSocket &socket, int ms)
    {
        QString text;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                text += QString::fromUtf8(socket.readAll());
                return false;
            },
            ms));
        return text;
    }
};

void TestFakeCti::initTestCase()
{
    registerSessionTypes();
    // A failure here makes Qt Test skip every test function.
    QVERIFY2(FakeCtiServer::trustTestCa(), qPrintable(FakeCtiServer::certificateError()));
}

void TestFakeCti::answersAndRecords()
{
    FakeCtiServer server;
    server.setBanner(QStringLiteral("5.7"));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    auto socket = connectRaw(server);
    QVERIFY(socket);
    // Only the API version was set, so MinAPI 4.0 is the server's own value. Reading the banner
    // here also keeps it out of the later checks.
    QVERIFY(readFor(*socket, 200).contains(QStringLiteral("<API>5.7</API><MinAPI>4.0</MinAPI>")));

    const QString keepAlive = QStringLiteral("<ZCTI><API>5.7</API><Info><KeepAlive/></Info></ZCTI>");
    socket->write(keepAlive.toUtf8());
    QVERIFY(server.waitForRequest(QStringLiteral("KeepAlive")));
    QVERIFY(readFor(*socket, 200).contains(QStringLiteral("<KAACK/>")));

    server.setAutoAckKeepAlive(false);
    socket->write(keepAlive.toUtf8());
    // Records accumulate, so the second KeepAlive is awaited as number 2; the first one would
    // satisfy a count of 1 at once.
    QVERIFY(server.waitForRequest(QStringLiteral("KeepAlive"), 5000, 2));
    QVERIFY(!readFor(*socket, 200).contains(QStringLiteral("KAACK")));

    // Stalled: recorded, not answered.
    server.stall();
    socket->write("<ZCTI><Request><Token>t</Token><Login><User>u</User></Login></Request></ZCTI>");
    QVERIFY(server.waitForRequest(QStringLiteral("Login")));
    // Can demand complete silence because the earlier reads have already drained the banner and
    // the acknowledgement.
    QVERIFY(readFor(*socket, 200).isEmpty());
    server.resume();
    server.send(QStringLiteral("<ZCTI><Probe/></ZCTI>"));
    QVERIFY(readFor(*socket, 200).contains(QStringLiteral("<Probe/>")));

    // Two KeepAlives and the stalled Login.
    QCOMPARE(server.requests().size(), 3);
    QCOMPARE(server.requests().first().connection, 1);
    // The first text holds the Login although that was the third request: texts are not kept one
    // per request.
    QVERIFY(server.receivedTexts().first().contains(QStringLiteral("<User>u</User>")));
    server.dropConnection();
    QVERIFY(server.waitForDisconnection());
    QCOMPARE(server.clientCount(), 0);
}

void TestFakeCti::scriptErrors_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown command") << "banner 6.1\nfrobnicate"
                                     << "line 2: unknown command frobnicate";
    QTest::newRow("bad certificate") << "certificate maybe"
                                     << "line 1: certificate trusted|untrusted|wronghost";
    QTest::newRow("bad on") << "# c\non Login"
                            << "line 2: on <tag> send <xml>";
    QTest::newRow("bad delay") << "after-login soon drop"
                               << "line 1: after-login <ms> send <xml> | after-login <ms> drop";
    // The message names only the key, so colour=red is reported as colour.
    QTest::newRow("bad login field") << "login accept colour=red"
                                     << "line 1: unknown login field colour";
}

void TestFakeCti::scriptErrors()
{
    QFETCH(QString, script);
    QFETCH(QString, error);
    FakeCtiScript parsed;
    QString why;
    QVERIFY(!parsed.parse(script, &why));
    QCOMPARE(why, error);
}

void TestFakeCti::scriptedSession()
{
    FakeCtiScript script;
    QString error;
    QVERIFY2(script.parse(QStringLiteral("banner 5.1\n"
                                         "login accept exten=305 first=Anna ccrole=OPERATOR\n"
                                         "after-login 50 drop\n"),
                          &error),
             qPrintable(error));
    FakeCtiServer server;
    // Applied before the start, so the scripted banner is in place for the first client.
    script.apply(server);
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    LinkoraFixture f;
    QVERIFY(f.init());
    f.connectTo(server);
    QVERIFY(f.waitLogged());
    QCOMPARE(f.logins.first().exten, QStringLiteral("305"));
    QCOMPARE(f.logins.first().firstName, QStringLiteral("Anna"));
    QCOMPARE(f.logins.first().ccRole, LINKORA::CC_ROLE_OPERATOR);
    QCOMPARE(f.logins.first().apiVersion, QStringLiteral("5.1"));
    // The script drops the connection 50 ms after login, with no logout from the client.
    QVERIFY(f.waitDisconnected());
    // Compared letter for letter with what the library reports; a requested logout gives
    // UserRequest instead.
    QCOMPARE(f.reasons, QStringList{QStringLiteral("Unkown")});
}

// A reply for requests whose text holds a word; commands run on a live server.
void TestFakeCti::filteredRepliesAndCommands()
{
    FakeCtiScript script;
    QString error;
    // The word may contain markup. Below, line a is recorded without the reply, and line b, with
    // the same tag, gets it.
    QVERIFY2(script.parse(QStringLiteral("on PhoneCommand with <lineId>b</lineId> send <Held/>\n"), &error),
             qPrintable(error));
    FakeCtiServer server;
    script.apply(server);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    auto socket = connectRaw(server);
    QVERIFY(socket);
    // Throws away the greeting so that later reads hold only replies.
    readFor(*socket, 100);
    const auto command = [&](const char *line) {
        socket->write(QByteArray("<ZCTI><Request><PhoneCommand><putOnHold><lineId>") + line
                      + "</lineId></putOnHold></PhoneCommand></Request></ZCTI>");
    };
    command("a");
    QVERIFY(server.waitForRequest(QStringLiteral("PhoneCommand")));
    QVERIFY(!readFor(*socket, 200).contains(QStringLiteral("<Held/>")));
    command("b");
    QVERIFY(server.waitForRequest(QStringLiteral("PhoneCommand"), 5000, 2));
    // The script gives only the inner element; the Response wrapper is added on sending.
    QVERIFY(readFor(*socket, 200).contains(QStringLiteral("<Response><Held/></Response>")));

    // The non-ASCII letter checks that pushed text survives the trip as UTF-8.
    QVERIFY(FakeCtiScript::runCommand(server, QStringLiteral("send <Pushed>Zoë</Pushed>")));
    QVERIFY(readFor(*socket, 200).contains(QStringLiteral("<Response><Pushed>Zoë</Pushed></Response>")));
    QVERIFY(!FakeCtiScript::runCommand(server, QStringLiteral("push <Pushed/>"), &error));
    QCOMPARE(error, QStringLiteral("send <xml> | flood <bytes> | drop"));
    // A known command without its argument is refused as well.
    QVERIFY(!FakeCtiScript::runCommand(server, QStringLiteral("send"), &error));
    QVERIFY(FakeCtiScript::runCommand(server, QStringLiteral("drop")));
    QVERIFY(server.waitForDisconnection());
}

void TestFakeCti::programServesScript()
{
    const QString script =
        qEnvironmentVariable("ZCTI_SOURCE_DIR") + QStringLiteral("/tests/support/fakecti/session.script");
    QTemporaryDir recordDir;
    const QString record = recordDir.filePath(QStringLiteral("requests.bin"));
    FakeCtiProgram program;
    QVERIFY2(program.start(script, {QStringLiteral("--record"), record}), qPrintable(FakeCtiProgram::program()));
    QProcess &fakecti = program.process;
    const QString ca = program.ca;

    LinkoraFixture f;
    QVERIFY(f.init());
    f.linkora->setServerAddress(program.address);
    f.linkora->connectToServer(QStringLiteral("mario"),
                               QStringLiteral("secret"),
                               QString(),
                               LINKORA::APP_MODE_ZCTI_PRO);
    QVERIFY(f.waitLogged());
    QCOMPARE(f.logins.first().exten, QStringLiteral("201"));
    QCOMPARE(f.logins.first().ccRole, LINKORA::CC_ROLE_SUPERVISOR);
    // The server is in another process, so its printed output is the only sign that the request
    // arrived. Waiting before the logout ensures that MsgAck has been handled by then.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return fakecti.readAll().contains("request 1 MsgAck");
        },
        5000));
    f.linkora->logout();
    QVERIFY(f.waitDisconnected());
    QCOMPARE(f.reasons, QStringList{QStringLiteral("UserRequest")});
    fakecti.terminate();
    QVERIFY(fakecti.waitForFinished(5000));
    // A process killed by the signal itself would count as a crash on Unix, so the program has to
    // handle termination and exit on its own.
    QCOMPARE(fakecti.exitStatus(), QProcess::NormalExit);
    // Its temporary CA and keys go with it.
    QVERIFY(!QFileInfo::exists(ca));

    // The record holds the requests as sent, the password unmasked.
    const QByteArray recorded = LinkoraFixture::readFile(record).toUtf8();
    QVERIFY(recorded.startsWith("<ZCTI>"));
    QVERIFY(recorded.contains("<Login>"));
    QVERIFY(recorded.contains("<MsgAck>"));
    QVERIFY(recorded.contains("<Logoff/>"));
    // Masks out all but the group and other read bits and expects neither, as the file contains a
    // password.
    QCOMPARE(QFile::permissions(record) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
}

// Runs with a core application only: the sockets and waits need an event loop but no display.
QTEST_GUILESS_MAIN(TestFakeCti)
#include "tst_fakecti.moc"
