/*
 * Drives a ClientApiServer over TLS on a loopback port and checks the exact reply bytes, the
 * commands that reach a receiver and the log lines left behind. initTestCase() makes the
 * certificate, logger and server most tests share, and init() resets the receiver and the
 * deadline. Requests are built with document() and post(), sent by a Client or by an outside
 * program, and compared with what reply() builds. The server runs in the event loop of the test
 * thread, so whoever waits for an answer must keep that loop turning. The log grows over the whole
 * run, which is why tests compare counts taken before and after.
 */
#include "ApiServerIdentity.h"
#include "ApiServerTexts.h"
#include "ClientApiServer.h"
#include "LocalPeerCredentials.h"
#include "RefusalReport.h"
#include "TestCertificates.h"
#include "Tracewell.h"
#include "ZctiLogger.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslSocket>
#include <QtTest/QtTest>

#include <memory>

namespace
{

const char kUser[] = "201@tenant.example";
// 0xE4 is a letter in Latin-1 but two bytes in UTF-8, so the two encodings of this password hash
// differently, which the row with the UTF-8 hash relies on. The escape ends at the s because that
// is no hex digit; a letter from a to f there would become part of it.
const char kPassword[] = "p\xe4ss&word";

// toHex() writes lower-case digits, the only form the server takes: the row with the upper-case
// hash expects a refusal.
QByteArray md5Of(const QByteArray &latin1)
{
    return QCryptographicHash::hash(latin1, QCryptographicHash::Md5).toHex();
}

QByteArray goodMd5()
{
    return md5Of(QByteArray(kPassword));
}

// One request document with the credentials first, then `command`.
QByteArray document(const QByteArray &command, const QByteArray &user = kUser, const QByteArray &md5 = goodMd5())
{
    // The values go in as they are, so a caller writes &amp; where the text has an ampersand. With
    // the credentials in front, username is the first tag of the document, and that name comes
    // back in refusals and in the replies to setDND and pauseQueues.
    return "<zpbx_request><username>" + user + "</username><pwd_md5>" + md5 + "</pwd_md5>" + command
        + "</zpbx_request>";
}

// Content-Length counts the bytes of the body alone: post("<other>1</other>") announces 16 (7 + 1
// + 8). The Host line names a fixed port while the server listens on one the system picked; the
// expected replies do not depend on it.
QByteArray post(const QByteArray &body)
{
    return "POST /api HTTP/1.1\r\nHost: 127.0.0.1:5039\r\nContent-Type: text/xml\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// codeAndMessage and data are ready-made XML and are not escaped here. Empty data leaves the data
// element out altogether. The status and header lines end in a bare line feed and no length is
// given, so the end of a reply is the closing of the connection.
QByteArray reply(const QByteArray &element, const QByteArray &codeAndMessage, const QByteArray &data = QByteArray())
{
    QByteArray out = "HTTP/1.1 200 OK\nAccess-Control-Allow-Origin: *\n\n<?xml version=\"1.0\"?><zpbx_response><"
        + element + "><error_code>" + codeAndMessage + "</error_code>";
    if (!data.isEmpty())
        out += "<data>" + data + "</data>";
    return out + "</" + element + "></zpbx_response>\n";
}

const QByteArray kSuccess = "<code>0</code><message>Success</message>";
const QByteArray kAuthFailed = "<code>10</code><message>Error - Authentication failed</message>";
const QByteArray kUnknown = "<code>12</code><message>Unknown command</message>";
// A whole reply, unlike the three above, which are only the inside of error_code: one status line
// with nothing after it, compared without passing through reply().
const QByteArray kNotFound = "HTTP/1.1 404 Not Found\n";

// Stands where the main window's slots stand, with their signatures.
class Receiver : public QObject
{
    Q_OBJECT
public:
    // One entry for each slot run, in the order they ran; checkCommand() alone leaves none. Tests
    // compare the whole list, so a command run twice or one too many shows up as well.
    QStringList calls;
    ZctiCallDetails current; // lineId -1: no current call
    QueueStatus queue; // the one queue the panel knows
    QString refusal; // what the window says of every command it is asked about

    // The command signals are queued: their slots run from the event loop some time after the
    // emit, so a reply can be with the client while calls is still empty. Tests therefore wait for
    // the list instead of reading it straight after the reply.
    void connectTo(ClientApiServer *server)
    {
        connect(server,
                &ClientApiServer::sigHangupCallRequested,
                this,
                &Receiver::hangupActiveCall,
                Qt::QueuedConnection);
        connect(server,
                &ClientApiServer::sigTriggerRecCallRequested,
                this,
                &Receiver::triggerRecActiveCall,
                Qt::QueuedConnection);
        connect(server, &ClientApiServer::sigMakeCallRequested, this, &Receiver::startCall, Qt::QueuedConnection);
        connect(server,
                &ClientApiServer::sigBlindTransferCallRequested,
                this,
                &Receiver::unattendedTransferCall,
                Qt::QueuedConnection);
        connect(server,
                &ClientApiServer::sigAttendedTransferCallRequested,
                this,
                &Receiver::attendedTransferCall,
                Qt::QueuedConnection);
        connect(server, &ClientApiServer::sigDNDRequested, this, &Receiver::enableDnd, Qt::QueuedConnection);
        connect(server,
                &ClientApiServer::sigQueuesPauseRequested,
                this,
                &Receiver::pauseAllQueues,
                Qt::QueuedConnection);
        // This signal and the two after it pass a reference for the slot to fill in, and the
        // answer must be there when the emit returns. That takes a direct connection; a queued one
        // would run the slot too late.
        connect(server,
                &ClientApiServer::sigGetCurrentCallInfo,
                this,
                &Receiver::getActiveCallInfo,
                Qt::DirectConnection);
        connect(server, &ClientApiServer::sigGetQueuedCallInfo, this, &Receiver::getQueueInfo, Qt::DirectConnection);
        connect(server, &ClientApiServer::sigCheckCommand, this, &Receiver::checkCommand, Qt::DirectConnection);
    }

public slots:
    // An empty reason lets the command through. Any other text stops it and comes back to the
    // client as the message of a reply with code 1, as refusedCommands() checks.
    void checkCommand(const QString &, const QString &, QString &reason)
    {
        reason = refusal;
    }
    void hangupActiveCall()
    {
        calls << QStringLiteral("hangup");
    }
    void triggerRecActiveCall()
    {
        calls << QStringLiteral("record");
    }
    void startCall(QString number)
    {
        calls << QStringLiteral("call ") + number;
    }
    void unattendedTransferCall(const QString &number)
    {
        calls << QStringLiteral("blind ") + number;
    }
    void attendedTransferCall(const QString &number)
    {
        calls << QStringLiteral("attended ") + number;
    }
    void enableDnd(bool enable)
    {
        // arg() takes the bool as a number, so the entry reads "dnd 1" or "dnd 0", never "true" or
        // "false".
        calls << QStringLiteral("dnd %1").arg(enable);
    }
    void pauseAllQueues(bool pause)
    {
        calls << QStringLiteral("pause %1").arg(pause);
    }
    // The question is noted even when there is no call to tell of. The details are then left as
    // the server handed them over, which is how it comes to answer "No active calls".
    void getActiveCallInfo(ZctiCallDetails &details)
    {
        calls << QStringLiteral("call info");
        if (current.lineId != -1)
            details = current;
    }
    void getQueueInfo(QString name, QueueStatus &status)
    {
        calls << QStringLiteral("queue ") + name;
        // Without the first test an empty name would match while no queue is set, since queueName
        // is empty then too.
        if (!queue.queueName.isEmpty() && name == queue.queueName)
            status = queue;
    }
};

// A TLS client of the test thread; the server shares its event loop, so it never blocks.
class Client
{
public:
    explicit Client(const QSslCertificate &ca)
    {
        // The given certificate replaces the system's list of authorities, so the handshake
        // succeeds only with a server that proves itself by it.
        QSslConfiguration tls = socket.sslConfiguration();
        tls.setCaCertificates({ca});
        socket.setSslConfiguration(tls);
        // Gathered as it arrives, so that received holds the whole reply once the server has
        // closed. The lambda keeps this, so a Client must stay where it was made; tests with many
        // of them hold each by a unique_ptr.
        QObject::connect(&socket, &QIODevice::readyRead, [this] {
            received += socket.readAll();
        });
    }
    // Waiting ends at encryption or when the socket falls back to unconnected, so a failed
    // handshake is reported at once and not after ten seconds. The last test tells the two endings
    // apart.
    bool connectTo(quint16 port)
    {
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
        return QTest::qWaitFor(
                   [this] {
                       return socket.isEncrypted() || socket.state() == QAbstractSocket::UnconnectedState;
                   },
                   10000)
            && socket.isEncrypted();
    }
    // Each piece leaves in its own TLS record.
    bool send(const QByteArray &piece)
    {
        socket.write(piece);
        return QTest::qWaitFor(
            [this] {
                // The first count is plain text still to be encrypted, the second is encrypted
                // data not yet given to the system. Only when both are zero has the piece left, so
                // that the next write cannot share its record.
                return socket.bytesToWrite() == 0 && socket.encryptedBytesToWrite() == 0;
            },
            10000);
    }
    // Closing is how the server marks the end of a reply, and also how it drops a client, so a
    // caller looks at received to tell which it was.
    bool waitClosed(int timeoutMs = 10000)
    {
        return QTest::qWaitFor(
            [this] {
                return socket.state() == QAbstractSocket::UnconnectedState;
            },
            timeoutMs);
    }

    QSslSocket socket;
    QByteArray received;
};

// A program run without blocking the event loop the server needs.
struct Run {
    // False when the program did not start, and when it had to be killed after 30 seconds. Tests
    // check it before they trust the output.
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Writes the pieces to the program's input, closes it and collects both outputs. With pauseMs the
// event loop runs between two pieces, so each reaches the program before the next is written;
// without it they may arrive as one.
Run runTool(const QString &program, const QStringList &args, const QList<QByteArray> &input, int pauseMs = 0)
{
    QProcess process;
    process.start(program, args);
    Run run;
    if (!process.waitForStarted(10000))
        return run;
    for (const QByteArray &piece : input) {
        process.write(piece);
        if (pauseMs)
            QTest::qWait(pauseMs);
    }
    // The channel closes only once the input written so far has gone out, so no piece is lost.
    process.closeWriteChannel();
    run.finished = QTest::qWaitFor(
        [&] {
            return process.state() == QProcess::NotRunning;
        },
        30000);
    if (!run.finished) {
        // A QProcess must not be destroyed while its program runs, so the killed one is waited
        // for, if only for a second.
        process.kill();
        process.waitForFinished(1000);
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() before each test
// function and each data row. The server, receiver and log are shared, and logsCarryNoPassword()
// looks for what earlier tests sent, so it must stay behind them.
class TestClientApiServer : public QObject
{
    Q_OBJECT

private:
    // Holds the certificate, the key and the TLS log. As the first member it is destroyed last, so
    // the directory outlasts the objects that use files in it.
    QTemporaryDir m_dir;
    QString m_cert;
    QString m_key;
    QSslCertificate m_ca;
    std::shared_ptr<MemoryWriter> m_log;
    std::unique_ptr<Logger> m_logger;
    std::unique_ptr<ClientApiServer> m_server;
    Receiver m_receiver;

    // The configuration asks for port 0, so the port in use is known only from the server.
    quint16 port() const
    {
        return m_server->serverPort();
    }
    // Sends one request on a connection of its own and returns all that came before the server
    // closed. A failure comes back as text and not through QVERIFY, which returns without a value
    // and cannot stand in this function; the caller's comparison with the expected reply then
    // shows what went wrong.
    QByteArray exchange(const QList<QByteArray> &pieces)
    {
        Client client(m_ca);
        if (!client.connectTo(port()))
            return "handshake failed: " + client.socket.errorString().toUtf8();
        for (const QByteArray &piece : pieces) {
            if (!client.send(piece))
                return "send failed";
            QTest::qWait(30); // the next piece in a later read
        }
        if (!client.waitClosed())
            return "not closed: " + client.received;
        return client.received;
    }
    // Counts entries over the whole run so far, an entry once however often it holds the text. A
    // test that wants its own share takes the count first and compares the difference.
    int logCount(const QString &text) const
    {
        int n = 0;
        for (const QString &line : m_log->texts())
            n += line.contains(text) ? 1 : 0;
        return n;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void replies_data();
    void replies();
    void pieces_data();
    void pieces();
    void curlClient_data();
    void curlClient();
    void opensslClient();
    void servedIdentity_data();
    void servedIdentity();
    void idleClientIsDropped_data();
    void idleClientIsDropped();
    void oversizedRequestIsRefused();
    void waitingClientIsServed();
    void parallelRequestsAreAllAnswered();
    void tricklersDoNotLockOthersOut();
    void otherUserIsRefused();
    void requestIsLoggedEscapedAndCut();
    void refusedCommands_data();
    void refusedCommands();
    void logsCarryNoPassword();
    void servedAndOversizedLogLines();
    void identity_data();
    void identity();
};

void TestClientApiServer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_cert = m_dir.filePath(QLatin1String(ApiServerIdentity::certificateFileName));
    m_key = m_dir.filePath(QLatin1String(ApiServerIdentity::privateKeyFileName));
    QString error;
    QVERIFY2(ApiServerIdentity::ensure(m_cert, m_key, &error), qPrintable(error));
    const QList<QSslCertificate> certs = QSslCertificate::fromPath(m_cert);
    QCOMPARE(certs.size(), 1);
    // The certificate is self-signed, so the clients can be given the certificate itself as their
    // only authority.
    m_ca = certs.first();

    Tracewell *tw = Tracewell::instance(QStringLiteral("tst_clientapiserver"));
    m_log = tw->createMemoryWriter();
    m_logger.reset(tw->createLogger(QStringLiteral("main")));
    m_logger->addWriter(m_log);
    m_logger->setVerbosityAcceptedLevel(TRWL::PRIO_TRACE);
    // The global pointer only borrows the object m_logger owns. cleanupTestCase() sets it back to
    // null, after the server is gone and before m_logger frees the object.
    logger = m_logger.get();

    MvServerConfig config;
    config.address = QHostAddress(QHostAddress::LocalHost);
    // Port 0 lets the system pick a free one, so the tests run beside an installed server or
    // another run of themselves.
    config.port = 0;
    config.listenMode = 0;
    config.allowSelfSignedClientCert = true;
    config.certificateFile = m_cert;
    config.privateKeyFile = m_key;
    config.loggerName = QStringLiteral("APISERVER");
    config.logFileName = m_dir.filePath(QStringLiteral("apiServerLog.txt"));
    // The password goes through fromLatin1(), which makes the byte 0xE4 the one letter U+00E4.
    // Read as UTF-8 that byte would be invalid and the letter lost, and goodMd5() would no longer
    // match.
    m_server = std::make_unique<ClientApiServer>(QLatin1String(kUser), QString::fromLatin1(kPassword), config, nullptr);
    QVERIFY(m_server->isListening());
    QCOMPARE(m_server->serverAddress(), QHostAddress(QHostAddress::LocalHost));
    m_receiver.connectTo(m_server.get());
}

void TestClientApiServer::cleanupTestCase()
{
    // The server goes first, while the global logger pointer is still good, in case it logs as it
    // ends.
    m_server.reset();
    logger = nullptr;
}

// The deadline is put back here and not at the end of idleClientIsDropped(), because a check that
// fails leaves its test at once and would leave the short deadline to the tests that follow.
void TestClientApiServer::init()
{
    m_receiver.calls.clear();
    m_receiver.current = ZctiCallDetails();
    m_receiver.queue = QueueStatus();
    m_receiver.refusal.clear();
    m_server->setRequestDeadlineMs(ClientApiServer::defaultRequestDeadlineMs);
}

void TestClientApiServer::replies_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("calls");

    // Wraps the command in good credentials. Rows that need other credentials, another order of
    // tags or no document at all build their request themselves with newRow().
    const auto row = [](const char *name, const QByteArray &command, const QByteArray &expected, QStringList calls) {
        QTest::newRow(name) << post(document(command)) << expected << calls;
    };
    row("click2call",
        "<click2call><number_to_call>0612345678</number_to_call></click2call>",
        reply("click2call", kSuccess),
        {QStringLiteral("call 0612345678")});
    row("hang-up with content",
        "<hangupcall>1</hangupcall>",
        reply("hangupcall", kSuccess),
        {QStringLiteral("hangup")});
    // An element without content counts as no command, so this row and the next get the same
    // answer.
    row("hang-up without content", "<hangupcall></hangupcall>", reply("error", kUnknown), {});
    row("no command", "", reply("error", kUnknown), {});
    // Tag names are matched as written here, with their capitals, and the reply repeats the name
    // in the same form.
    row("record", "<triggerRecCall>1</triggerRecCall>", reply("triggerRecCall", kSuccess), {QStringLiteral("record")});
    row("blind transfer",
        "<transfercall><xferTo>204</xferTo></transfercall>",
        reply("transfercall", kSuccess),
        {QStringLiteral("blind 204")});
    row("attended transfer",
        "<attendedTransferCall><xferTo>205</xferTo></attendedTransferCall>",
        reply("attendedTransferCall", kSuccess),
        {QStringLiteral("attended 205")});
    // The first tag of the document names these replies.
    row("do not disturb after the credentials",
        "<setDND><DND>1</DND></setDND>",
        reply("username", kSuccess),
        {QStringLiteral("dnd 1")});
    row("pause",
        "<pauseQueues><paused>1</paused></pauseQueues>",
        reply("username", kSuccess),
        {QStringLiteral("pause 1")});
    // Text that is no number is taken as 0: the reply is still Success and the receiver is asked
    // to end the pause.
    row("pause with no number",
        "<pauseQueues><paused>yes</paused></pauseQueues>",
        reply("username", kSuccess),
        {QStringLiteral("pause 0")});
    // Written out by hand because document() puts the credentials first. Here setDND is the first
    // tag and so names the reply, and the credentials are found although they come after the
    // command.
    QTest::newRow("do not disturb first")
        << post("<zpbx_request><setDND><DND>0</DND></setDND><username>201@tenant.example</username><pwd_md5>"
                + goodMd5() + "</pwd_md5></zpbx_request>")
        << reply("setDND", kSuccess) << QStringList{QStringLiteral("dnd 0")};
    // Commands are tried in a fixed order: the first with content wins.
    row("two commands",
        "<hangupcall>1</hangupcall><click2call><number_to_call>7</number_to_call></click2call>",
        reply("click2call", kSuccess),
        {QStringLiteral("call 7")});
    // The query is passed on and noted, but init() has left no current call, so the reply has code
    // 1 and no data element. The next row does the same for a queue the receiver does not know.
    row("no current call",
        "<activeCallInfo>1</activeCallInfo>",
        reply("activeCallInfo", "<code>1</code><message>No active calls</message>"),
        {QStringLiteral("call info")});
    row("unknown queue",
        "<queuedCallsInfo><queue_name>sales</queue_name></queuedCallsInfo>",
        reply("queuedCallsInfo", "<code>1</code><message>No such queue</message>"),
        {QStringLiteral("queue sales")});

    // A refused request must leave the receiver untouched, hence the empty list of calls in each
    // of these rows.
    QTest::newRow("wrong user") << post(document("<hangupcall>1</hangupcall>", "202@tenant.example"))
                                << reply("username", kAuthFailed) << QStringList();
    QTest::newRow("wrong hash") << post(document("<hangupcall>1</hangupcall>", kUser, md5Of("other")))
                                << reply("username", kAuthFailed) << QStringList();
    QTest::newRow("upper-case hash") << post(document("<hangupcall>1</hangupcall>", kUser, goodMd5().toUpper()))
                                     << reply("username", kAuthFailed) << QStringList();
    // In UTF-8 the letter 0xE4 becomes the two bytes C3 A4, so this is the hash of another byte
    // string although the password reads the same.
    QTest::newRow("hash of the UTF-8 password")
        << post(document("<hangupcall>1</hangupcall>", kUser, md5Of(QString::fromLatin1(kPassword).toUtf8())))
        << reply("username", kAuthFailed) << QStringList();
    // A first tag that is no element name would break the reply document.
    QTest::newRow("comment first") << post("<zpbx_request><!-- x --><username>u</username></zpbx_request>")
                                   << reply("error", kAuthFailed) << QStringList();

    // Anything but an upper-case POST gets the 404, even with good credentials and a valid command
    // in it, as the next row shows. So does a POST whose body holds no zpbx_request.
    QTest::newRow("GET") << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") << kNotFound << QStringList();
    QTest::newRow("lower-case post") << QByteArray("post / HTTP/1.1\r\n\r\n" + document("<hangupcall>1</hangupcall>"))
                                     << kNotFound << QStringList();
    QTest::newRow("POST without request") << post("<other>1</other>") << kNotFound << QStringList();
}

void TestClientApiServer::replies()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, calls);
    QCOMPARE(exchange({request}), expected);
    // Commands run once the reply is out; give a wrong extra call time to show.
    QTRY_COMPARE(m_receiver.calls, calls);
    // The comparison above succeeds as soon as the list is right, so a second command still
    // waiting in the event loop would go unseen without this pause and the check after it.
    QTest::qWait(20);
    QCOMPARE(m_receiver.calls, calls);
}

void TestClientApiServer::pieces_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray request = post(document("<hangupcall>1</hangupcall>"));
    // The division drops the remainder, which the last piece takes up because it runs to the end:
    // 100 bytes would go out as 33, 33 and 34.
    const int third = request.size() / 3;
    QTest::newRow("three writes") << QList<QByteArray>{request.left(third),
                                                       request.mid(third, third),
                                                       request.mid(2 * third)}
                                  << reply("hangupcall", kSuccess);
    // The 4 is the length of the blank line's CR LF CR LF, so the first piece ends exactly where
    // the body begins.
    QTest::newRow("headers, then body") << QList<QByteArray>{request.left(request.indexOf("\r\n\r\n") + 4),
                                                             request.mid(request.indexOf("\r\n\r\n") + 4)}
                                        << reply("hangupcall", kSuccess);
    // A single P does not tell yet whether a POST is coming; the server has to wait for more
    // before it can answer 404.
    QTest::newRow("a byte of POST, then the rest")
        << QList<QByteArray>{request.left(1), request.mid(1)} << reply("hangupcall", kSuccess);
    const QByteArray other = post("<other>1</other>");
    // The first 20 bytes are exactly the request line with its CR LF (5 + 5 + 8 + 2). From them
    // alone the server cannot know that no zpbx_request follows.
    QTest::newRow("POST without request, in two writes")
        << QList<QByteArray>{other.left(20), other.mid(20)} << kNotFound;
}

// TLS may cut a request anywhere: it is gathered whole and answered once.
void TestClientApiServer::pieces()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QByteArray, expected);
    QCOMPARE(exchange(pieces), expected);
}

// The replies expected here carry the call and queue that curlClient() puts into the receiver, so
// the values in both places must be changed together.
void TestClientApiServer::curlClient_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("calls");

    // With --data-binary curl sends a POST and leaves the text as it is; the plus sign and the
    // spaces of the number must reach the receiver unchanged.
    QTest::newRow("click2call") << QStringList{QStringLiteral("--data-binary"),
                                               QString::fromLatin1(document("<click2call><number_to_call>+39 02 1234"
                                                                            "</number_to_call></click2call>"))}
                                << reply("click2call", kSuccess) << QStringList{QStringLiteral("call +39 02 1234")};
    // The name "Rossi & <Figli>" must come back escaped, as its plain characters would break the
    // XML of the reply.
    QTest::newRow("active call")
        << QStringList{QStringLiteral("--data-binary"),
                       QString::fromLatin1(document("<activeCallInfo>1</activeCallInfo>"))}
        << reply("activeCallInfo",
                 kSuccess,
                 "<uid>1700000000.42</uid><remote_num>0612345678</remote_num><remote_name>Rossi &amp; &lt;Figli&gt;"
                 "</remote_name><called_num>201</called_num><is_answered>1</is_answered>")
        << QStringList{QStringLiteral("call info")};
    QTest::newRow("queued calls")
        << QStringList{QStringLiteral("--data-binary"),
                       QString::fromLatin1(
                           document("<queuedCallsInfo><queue_name>sales</queue_name></queuedCallsInfo>"))}
        << reply("queuedCallsInfo",
                 kSuccess,
                 "<queued_calls>3</queued_calls><oldest_arrival>2026-12-17 09:05:07</oldest_arrival>")
        << QStringList{QStringLiteral("queue sales")};
    // Without --data-binary curl sends a GET, which the server answers with its 404.
    QTest::newRow("GET") << QStringList() << kNotFound << QStringList();
}

// A real HTTP client that checks the installation's certificate; it sends
// headers and body in separate writes.
void TestClientApiServer::curlClient()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, calls);
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty())
        QSKIP("curl is missing");

    // Any lineId but -1 makes the receiver report this call. The values are set here because
    // init() has just cleared them for the row.
    m_receiver.current.lineId = 3;
    m_receiver.current.uid = QStringLiteral("1700000000.42");
    m_receiver.current.remoteNum = QStringLiteral("0612345678");
    m_receiver.current.remoteName = QStringLiteral("Rossi & <Figli>");
    m_receiver.current.calledNum = QStringLiteral("201");
    m_receiver.current.answered = true;
    m_receiver.queue.queueName = QStringLiteral("sales");
    m_receiver.queue.callsWaiting = 3;
    // Hour, minute and second of one digit each show that the reply pads them with zeros:
    // 09:05:07.
    m_receiver.queue.oldestCallTime = QDateTime(QDate(2026, 12, 17), QTime(9, 5, 7));

    // --include: the status line and headers as they came, then the body.
    const QStringList common{QStringLiteral("--silent"),
                             QStringLiteral("--show-error"),
                             QStringLiteral("--include"),
                             QStringLiteral("--http1.1"),
                             QStringLiteral("--max-time"),
                             QStringLiteral("20"),
                             QStringLiteral("--cacert"),
                             m_cert};
    // curl gives up by itself after 20 seconds, before the 30 of runTool() are over, so a server
    // that hangs shows as wrong output and not as a killed program.
    const Run run = runTool(curl, common + args + QStringList{QStringLiteral("https://127.0.0.1:%1/").arg(port())}, {});
    QVERIFY2(run.finished, run.err.constData());
    QCOMPARE(run.out, expected);
    QTRY_COMPARE(m_receiver.calls, calls);
}

// openssl s_client checks the certificate and name, and sends each of its input reads as a record.
void TestClientApiServer::opensslClient()
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        QSKIP("openssl is missing");
    // The entity is decoded on the way in: the receiver must get "2&3".
    const QByteArray request = post(document("<transfercall><xferTo>2&amp;3</xferTo></transfercall>"));
    // Three pieces, 30 bytes, 40 bytes and the rest, written 200 ms apart so that s_client reads
    // each one by itself.
    const Run run = runTool(openssl,
                            {QStringLiteral("s_client"),
                             QStringLiteral("-connect"),
                             QStringLiteral("127.0.0.1:%1").arg(port()),
                             QStringLiteral("-CAfile"),
                             m_cert,
                             QStringLiteral("-verify_ip"),
                             QStringLiteral("127.0.0.1"),
                             QStringLiteral("-verify_return_error"),
                             QStringLiteral("-quiet")},
                            {request.left(30), request.mid(30, 40), request.mid(70)},
                            200);
    QVERIFY2(run.finished, run.err.constData());
    // With -quiet s_client prints nothing of the session, so its output is the reply and nothing
    // more. The option also keeps the connection open when its input ends, without which the reply
    // could be cut off.
    QCOMPARE(run.out, reply("transfercall", kSuccess));
    QTRY_COMPARE(m_receiver.calls, QStringList{QStringLiteral("blind 2&3")});
}

void TestClientApiServer::servedIdentity_data()
{
    QTest::addColumn<bool>("earlierRsa");
    QTest::addColumn<int>("algorithm"); // QSsl::KeyAlgorithm
    QTest::addColumn<QByteArray>("signatureType");
    // s_client names the kind of signature the server made in the handshake, which follows from
    // its key; so the test sees the key in use and not just the file on disk.
    QTest::newRow("fresh installation") << false << int(QSsl::Ec) << QByteArray("Peer signature type: ECDSA\n");
    QTest::newRow("RSA identity of an earlier installation")
        << true << int(QSsl::Rsa) << QByteArray("Peer signature type: RSA-PSS\n");
}

// What an installation has, or makes on first use, is what real clients get
// and verify against the stored certificate; an earlier RSA pair stays as it is.
void TestClientApiServer::servedIdentity()
{
    QFETCH(bool, earlierRsa);
    QFETCH(int, algorithm);
    QFETCH(QByteArray, signatureType);
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (openssl.isEmpty() || curl.isEmpty())
        QSKIP("openssl or curl is missing");

    // A directory of its own, so that the certificate the other tests trust stays as it is.
    QTemporaryDir dir;
    const QString cert = dir.filePath(QLatin1String(ApiServerIdentity::certificateFileName));
    const QString key = dir.filePath(QLatin1String(ApiServerIdentity::privateKeyFileName));
    TestCertificates earlier;
    // Puts an RSA pair under the names ensure() looks for before it is called. The other row
    // leaves the directory empty, so that ensure() has to make the pair.
    if (earlierRsa) {
        QVERIFY2(earlier.makeSelfSigned(QStringLiteral("api"),
                                        QStringLiteral("127.0.0.1"),
                                        {QStringLiteral("basicConstraints=critical,CA:FALSE"),
                                         QStringLiteral("keyUsage=critical,digitalSignature,keyEncipherment"),
                                         QStringLiteral("extendedKeyUsage=serverAuth"),
                                         QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")}),
                 qPrintable(earlier.errorString()));
        QVERIFY(QFile::copy(earlier.certificatePath(QStringLiteral("api")), cert));
        QVERIFY(QFile::copy(earlier.keyPath(QStringLiteral("api")), key));
        // The copied key gets the owner-only access that ensure() gives the keys it makes.
        QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // A file that cannot be opened reads as empty. On a fresh installation both earlier values are
    // therefore empty, and only the RSA row compares them.
    const auto contents = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray certBefore = contents(cert);
    const QByteArray keyBefore = contents(key);
    QString error;
    QVERIFY2(ApiServerIdentity::ensure(cert, key, &error), qPrintable(error));
    if (earlierRsa) {
        QCOMPARE(contents(cert), certBefore);
        QCOMPARE(contents(key), keyBefore);
    }
    // value(0) gives a null certificate when the file holds none, so the next check fails properly
    // where first() on an empty list would not be allowed.
    const QSslCertificate stored = QSslCertificate::fromPath(cert).value(0);
    QCOMPARE(int(stored.publicKey().algorithm()), algorithm);

    MvServerConfig config = m_server->config();
    config.certificateFile = cert;
    config.privateKeyFile = key;
    config.logFileName = dir.filePath(QStringLiteral("apiServerLog.txt"));
    // No receiver is connected to this second server. Its commands are answered with Success all
    // the same, since nobody gives a reason against them.
    ClientApiServer server(QLatin1String(kUser), QString::fromLatin1(kPassword), config, nullptr);
    QVERIFY(server.isListening());
    const QString address = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
    const QByteArray body = document("<click2call><number_to_call>201</number_to_call></click2call>");

    // Here -ign_eof stands in for -quiet: it also keeps the connection open after the input ends,
    // but leaves the session text in the output, which the checks below read.
    const Run tls = runTool(openssl,
                            {QStringLiteral("s_client"),
                             QStringLiteral("-connect"),
                             address,
                             QStringLiteral("-CAfile"),
                             cert,
                             QStringLiteral("-verify_ip"),
                             QStringLiteral("127.0.0.1"),
                             QStringLiteral("-verify_return_error"),
                             QStringLiteral("-ign_eof")},
                            {post(body)});
    QVERIFY2(tls.finished && tls.exitCode == 0, tls.err.constData());
    QVERIFY2(tls.out.contains("Verify return code: 0 (ok)\n"), tls.out.constData());
    QVERIFY2(tls.out.contains(signatureType), tls.out.constData());
    // fromData() finds the PEM block within the printed text, so this compares the certificate
    // sent over the wire with the stored one.
    QCOMPARE(QSslCertificate::fromData(tls.out).value(0), stored);
    QVERIFY2(tls.out.contains(reply("click2call", kSuccess)), tls.out.constData());

    const Run http = runTool(curl,
                             {QStringLiteral("--silent"),
                              QStringLiteral("--show-error"),
                              QStringLiteral("--include"),
                              QStringLiteral("--max-time"),
                              QStringLiteral("20"),
                              QStringLiteral("--cacert"),
                              cert,
                              QStringLiteral("--data-binary"),
                              QString::fromLatin1(body),
                              QStringLiteral("https://") + address + QLatin1Char('/')},
                             {});
    QVERIFY2(http.finished && http.exitCode == 0, http.err.constData());
    QCOMPARE(http.out, reply("click2call", kSuccess));
}

void TestClientApiServer::idleClientIsDropped_data()
{
    QTest::addColumn<bool>("handshake");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("trickle");
    // The deadline covers the handshake too: this client opens a plain TCP connection and never
    // speaks TLS.
    QTest::newRow("no handshake") << false << QByteArray() << false;
    QTest::newRow("nothing after the handshake") << true << QByteArray() << false;
    // The hash breaks off and its closing tag never comes. logsCarryNoPassword() later looks for
    // this 0123abcd in the logs.
    QTest::newRow("half a request")
        << true << QByteArray("POST / HTTP/1.1\r\n\r\n<zpbx_request><username>u</username><pwd_md5>0123abcd") << false;
    // Bytes keep coming, but the request never ends within its deadline.
    QTest::newRow("trickling") << true << QByteArray("POST / HTTP/1.1\r\n\r\n<zpbx_request><username>u") << true;
}

void TestClientApiServer::idleClientIsDropped()
{
    QFETCH(bool, handshake);
    QFETCH(QByteArray, sent);
    QFETCH(bool, trickle);
    m_server->setRequestDeadlineMs(300);
    const int before = logCount(QLatin1String(ApiServerTexts::logIdle));
    QElapsedTimer clock;
    clock.start();
    if (handshake) {
        Client client(m_ca);
        QVERIFY(client.connectTo(port()));
        // Declared after the client, so the timer is gone before the socket its lambda writes to.
        QTimer trickler;
        int next = 0;
        if (trickle) {
            QObject::connect(&trickler, &QTimer::timeout, [&] {
                if (next < sent.size())
                    client.socket.write(sent.mid(next++, 1));
            });
            // One byte every 40 ms: the 44 bytes would take about 1.8 seconds, far beyond the
            // deadline of 300 ms. Were the deadline to start anew with each byte, the client would
            // outlive it.
            trickler.start(40);
        } else if (!sent.isEmpty()) {
            QVERIFY(client.send(sent));
        }
        QVERIFY(client.waitClosed());
        // Had the whole text gone out first, the silence after it could have ended the connection,
        // and the row would prove nothing about trickling.
        if (trickle)
            QVERIFY2(next < sent.size(), "the whole text went out before the deadline");
        QVERIFY(client.received.isEmpty());
    } else {
        // A plain socket, as a QSslSocket told to encrypt would begin the handshake by itself.
        QTcpSocket plain;
        plain.connectToHost(QHostAddress(QHostAddress::LocalHost), port());
        QVERIFY(QTest::qWaitFor(
            [&] {
                return plain.state() == QAbstractSocket::ConnectedState;
            },
            10000));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return plain.state() == QAbstractSocket::UnconnectedState;
            },
            10000));
    }
    // The drop must come from the deadline and not from an earlier error. The 50 ms below the
    // deadline of 300 are slack for timing.
    QVERIFY(clock.elapsed() >= 250);
    QTRY_COMPARE(logCount(QLatin1String(ApiServerTexts::logIdle) + QLatin1String(" 127.0.0.1")), before + 1);
    // The place of the dropped client must be free again, or dropped clients would use up the
    // places in the end.
    QTRY_COMPARE(m_server->openConnections(), 0);
}

void TestClientApiServer::oversizedRequestIsRefused()
{
    const int before = logCount(QLatin1String(ApiServerTexts::logOversized));
    Client client(m_ca);
    QVERIFY(client.connectTo(port()));
    // Never a closing tag; each piece well under a TLS record.
    QByteArray head = "POST / HTTP/1.1\r\n\r\n<zpbx_request><username>";
    QVERIFY(client.send(head));
    const QByteArray filler(8 * 1024, 'x');
    // Counts the bytes sent, the head included, and goes on until they exceed maxRequestBytes or
    // the server has closed. The result of send() is ignored because the server may close in the
    // middle of a piece.
    for (int sent = head.size();
         sent <= ClientApiServer::maxRequestBytes && client.socket.state() == QAbstractSocket::ConnectedState;
         sent += filler.size())
        client.send(filler);
    QVERIFY(client.waitClosed());
    // The refusal shows only in the log; the client is cut off without a reply.
    QVERIFY(client.received.isEmpty());
    QTRY_COMPARE(logCount(QLatin1String(ApiServerTexts::logOversized)), before + 1);
    QTRY_COMPARE(m_server->openConnections(), 0);

    // The server still answers.
    QCOMPARE(exchange({post(document("<hangupcall>1</hangupcall>"))}), reply("hangupcall", kSuccess));
}

// Fills all places with clients that stay silent after their handshake, then checks the two ways
// one more gets in: a served client leaves its place, or an idle one is dropped for it.
void TestClientApiServer::waitingClientIsServed()
{
    std::vector<std::unique_ptr<Client>> open;
    for (int i = 0; i < ClientApiServer::maxConnections; ++i) {
        open.push_back(std::make_unique<Client>(m_ca));
        QVERIFY(open.back()->connectTo(port()));
    }
    QTRY_COMPARE(m_server->openConnections(), ClientApiServer::maxConnections);

    // Past the limit a client waits; it is neither reset nor refused.
    const int idleBefore = logCount(QLatin1String(ApiServerTexts::logIdle));
    QElapsedTimer clock;
    clock.start();
    Client waiting(m_ca);
    // Client::connectTo() would not do here: it waits for the handshake, which cannot end before
    // the server takes the client in.
    waiting.socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port());
    // This blocks the event loop, which does no harm: the system completes the TCP connection from
    // the listening socket without the server's code having to run.
    QVERIFY(waiting.socket.waitForConnected(5000));
    // The socket holds this back until the handshake is done, so the request goes out by itself
    // once the client gets its place.
    waiting.socket.write(post(document("<hangupcall>1</hangupcall>")));
    QTest::qWait(300);
    QVERIFY(waiting.received.isEmpty());
    QCOMPARE(waiting.socket.state(), QAbstractSocket::ConnectedState);

    // One that was let in is still served, and its place goes to the one waiting.
    QVERIFY(open.front()->send(post(document("<triggerRecCall>1</triggerRecCall>"))));
    QVERIFY(open.front()->waitClosed());
    QCOMPARE(open.front()->received, reply("triggerRecCall", kSuccess));
    QVERIFY(waiting.waitClosed());
    QCOMPARE(waiting.received, reply("hangupcall", kSuccess));
    QVERIFY2(clock.elapsed() < ClientApiServer::busyIdleMs, "served only once an idle client was dropped");
    // No idle client may have been dropped up to here: the place came from the client just served.
    QCOMPARE(logCount(QLatin1String(ApiServerTexts::logIdle)), idleBefore);

    // With every place idle, one more waits no longer than the idle grace.
    for (int i = 0; i < 2; ++i) {
        // The served client and the one that waited are both gone, so one place is free. The first
        // new client takes it; the second is one too many and gets its place only within the wait
        // of connectTo().
        open.push_back(std::make_unique<Client>(m_ca));
        QVERIFY(open.back()->connectTo(port()));
    }
    QTRY_COMPARE(m_server->openConnections(), ClientApiServer::maxConnections);
    clock.restart();
    QCOMPARE(exchange({post(document("<setDND>1</setDND>"))}), reply("username", kSuccess));
    // The 1500 ms on top of the grace leave time for the handshake and the reply.
    QVERIFY(clock.elapsed() < ClientApiServer::busyIdleMs + 1500);
    QVERIFY(logCount(QLatin1String(ApiServerTexts::logIdle)) > idleBefore);
}

void TestClientApiServer::parallelRequestsAreAllAnswered()
{
    constexpr int clients = 50;
    std::vector<std::unique_ptr<Client>> all;
    const QByteArray request = post(document("<hangupcall>1</hangupcall>"));
    for (int i = 0; i < clients; ++i) {
        all.push_back(std::make_unique<Client>(m_ca));
        Client *client = all.back().get();
        // The request is sent from the signal, so the handshakes of all clients run at the same
        // time in one loop. The pointer stays good as the vector grows: only the unique_ptrs move,
        // not the clients.
        QObject::connect(&client->socket, &QSslSocket::encrypted, [client, request] {
            client->socket.write(request);
        });
        client->socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port());
    }
    QVERIFY(QTest::qWaitFor(
        [&] {
            return std::all_of(all.begin(), all.end(), [](const std::unique_ptr<Client> &c) {
                return c->socket.state() == QAbstractSocket::UnconnectedState;
            });
        },
        20000));
    // Counted instead of compared one by one, so that a failure tells how many clients went
    // without their reply.
    int answered = 0;
    for (const auto &client : all)
        answered += client->received == reply("hangupcall", kSuccess) ? 1 : 0;
    QCOMPARE(answered, clients);
    // Each request must also have run its command, and just once; the slots are queued, hence the
    // wait.
    QTRY_COMPARE(m_receiver.calls.size(), clients);
}

void TestClientApiServer::tricklersDoNotLockOthersOut()
{
    // Every place taken by a client that sends one byte now and then.
    std::vector<std::unique_ptr<Client>> tricklers;
    for (int i = 0; i < ClientApiServer::maxConnections; ++i) {
        tricklers.push_back(std::make_unique<Client>(m_ca));
        QVERIFY(tricklers.back()->connectTo(port()));
    }
    // These 61 bytes hold no closing tag, and the index starts again at 0 after the last one, so
    // the request never becomes complete however long the test takes.
    const QByteArray slow = "POST / HTTP/1.1\r\n\r\n<zpbx_request><username>201@tenant.example";
    int sent = 0;
    QTimer trickle;
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        for (const auto &client : tricklers) {
            // A trickler the server has dropped is passed over.
            if (client->socket.state() == QAbstractSocket::ConnectedState)
                client->socket.write(slow.mid(sent % slow.size(), 1));
        }
        ++sent;
    });
    trickle.start(300);
    // By now each trickler has been connected for longer than the grace, yet its last byte is only
    // about 300 ms old. The new client must get a place all the same, and within a second.
    QTest::qWait(ClientApiServer::busyIdleMs + 200);

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(exchange({post(document("<hangupcall>1</hangupcall>"))}), reply("hangupcall", kSuccess));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
}

void TestClientApiServer::otherUserIsRefused()
{
    // Only root may start a program under another uid, so the test is skipped for everyone else.
    if (LocalPeerCredentials::currentUid() != 0)
        QSKIP("running a client as another user needs root");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        QSKIP("setpriv is missing");

    QTest::qWait(1100); // no refusal of an earlier test still being counted
    const int before = logCount(QLatin1String(ApiServerTexts::logOtherUser) + QLatin1String(" 4242"));
    const int countedBefore = logCount(QLatin1String(RefusalReport::countedText));
    const int requestedBefore = logCount(QLatin1String(ApiServerTexts::logConnectionRequested));
    // Clients of a throw-away uid: each prints whatever comes back. The refusal
    // may come before its write, and a reset connection must not end the script.
    const QString script = QStringLiteral(
        "trap '' PIPE; for i in $(seq 20); do exec 3<>/dev/tcp/127.0.0.1/$0 || exit 9; echo connected; "
        "printf 'POST / HTTP/1.1\\r\\n\\r\\n%s' \"$1\" >&3; cat <&3; exec 3<&-; done; echo end");
    // bash -c takes the first argument after the script as $0 and the next as $1, so inside the
    // script $0 is the port and $1 the request document. It has to be bash, because /dev/tcp is a
    // feature of that shell.
    const Run run = runTool(setpriv,
                            {QStringLiteral("--reuid=4242"),
                             QStringLiteral("--regid=4242"),
                             QStringLiteral("--clear-groups"),
                             QStringLiteral("bash"),
                             QStringLiteral("-c"),
                             script,
                             QString::number(port()),
                             QString::fromLatin1(document("<hangupcall>1</hangupcall>"))},
                            {});
    QVERIFY2(run.finished, run.err.constData());
    // Nothing may stand between the "connected" lines: cat would have printed any byte the server
    // sent. The "end" shows that no connection attempt failed, as the script would have left with
    // exit code 9.
    QCOMPARE(run.out, QByteArray("connected\n").repeated(20) + "end\n");
    // Twenty refusals: the first logged, the rest counted in one line a second.
    QCOMPARE(logCount(QLatin1String(ApiServerTexts::logOtherUser) + QLatin1String(" 4242")), before + 1);
    QTRY_VERIFY(logCount(QLatin1String(RefusalReport::countedText)) > countedBefore);
    int counted = 0;
    for (const QString &line : m_log->texts()) {
        // The number follows the counted text at the end of the line, and toInt() gives 0 for
        // anything else. The sum runs over the whole log, so it can be more than this test's own
        // 19 and is only checked from below.
        const int at = line.indexOf(QLatin1String(RefusalReport::countedText));
        if (at >= 0)
            counted += line.mid(at + int(qstrlen(RefusalReport::countedText))).trimmed().toInt();
    }
    QVERIFY(counted >= 19);
    // Twenty refusals may add four lines at most: the first in full and up to three with counts.
    QVERIFY(logCount(QLatin1String(ApiServerTexts::logOtherUser)) + logCount(QLatin1String(RefusalReport::countedText))
            <= before + 1 + countedBefore + 3);
    // The refusal comes before the server logs a requested connection, so that count stays where
    // it was.
    QCOMPARE(logCount(QLatin1String(ApiServerTexts::logConnectionRequested)), requestedBefore);
    QTest::qWait(50);
    QVERIFY(m_receiver.calls.isEmpty());
    QCOMPARE(m_server->openConnections(), 0);
}

void TestClientApiServer::requestIsLoggedEscapedAndCut()
{
    // Seven control and plain bytes: ESC [ 2 J, which clears a terminal, then BEL, 0x01 and DEL.
    // They stand before the document and do not keep the command from being served.
    const QByteArray binary = QByteArray("\x1b[2J\x07\x01\x7f", 7) + QByteArray(2000, 'A');
    const QByteArray request = post(binary + document("<hangupcall>1</hangupcall>"));
    QCOMPARE(exchange({request}), reply("hangupcall", kSuccess));
    QString line;
    // No break on a match, so the last one stays: the entry of the request just sent, not of an
    // earlier test's.
    for (const QString &text : m_log->texts()) {
        if (text.contains(QLatin1String(ApiServerTexts::logRequestFrom)))
            line = text;
    }
    // The doubled backslashes make this the text \x1b, four printable characters in place of the
    // one byte; [2J stays as it is.
    QVERIFY(line.contains(QLatin1String("\\x1b[2J\\x07\\x01\\x7f")));
    // DEL is 0x7f and would pass this test; the check above is the one that covers it.
    for (const QChar c : line)
        QVERIFY2(c.unicode() >= 0x20 || c == QLatin1Char('\n') || c == QLatin1Char('\t'), qPrintable(line));
    // The 200 are room for what the entry says around the request: where it came from and how long
    // it was in all.
    QVERIFY2(line.size() < ClientApiServer::maxLoggedRequest + 200, qPrintable(QString::number(line.size())));
    QVERIFY(line.contains(QString::number(request.size()) + QLatin1Char(' ')
                          + QLatin1String(ApiServerTexts::logBytesInAll)));
}

void TestClientApiServer::refusedCommands_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("click-to-call, accepted")
        << QByteArray("<click2call><number_to_call>0612</number_to_call></click2call>") << QString()
        << reply("click2call", kSuccess);
    QTest::newRow("click-to-call, not connected")
        << QByteArray("<click2call><number_to_call>0612</number_to_call></click2call>")
        << QString::fromLatin1(ApiServerTexts::msgNotConnected)
        << reply("click2call", "<code>1</code><message>Not connected</message>");
    QTest::newRow("recording, not available")
        << QByteArray("<triggerRecCall>1</triggerRecCall>") << QString::fromLatin1(ApiServerTexts::msgNotAvailable)
        << reply("triggerRecCall", "<code>1</code><message>Not available</message>");
}

void TestClientApiServer::refusedCommands()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, refusal);
    QFETCH(QByteArray, expected);
    // Handed to the server by Receiver::checkCommand() when it asks about the command.
    m_receiver.refusal = refusal;
    QCOMPARE(exchange({post(document(command))}), expected);
    QTest::qWait(50);
    // The command must have run exactly when nothing was said against it: an empty refusal goes
    // with a call in the list, any text with none.
    QCOMPARE(m_receiver.calls.isEmpty(), !refusal.isEmpty());
}

// Every request so far carried the hash; no log line may.
void TestClientApiServer::logsCarryNoPassword()
{
    // Sent again here so that the two checks below have a request to find even when this test is
    // run alone.
    QCOMPARE(exchange({post(document("<hangupcall>1</hangupcall>"))}), reply("hangupcall", kSuccess));
    const QStringList lines = m_log->texts();
    // Shows that requests are logged at all; without that, the absence of the hash would mean
    // nothing.
    QVERIFY(logCount(QLatin1String(ApiServerTexts::logRequestFrom) + QLatin1String(" 127.0.0.1:\nPOST")) > 0);
    // The element is still in the log with its content taken out, so the entry was masked and not
    // just cut off before it.
    QVERIFY(logCount(QStringLiteral("<pwd_md5></pwd_md5>")) > 0);
    const QByteArray tlsLog = QFile(m_dir.filePath(QStringLiteral("apiServerLog.txt"))).exists()
        ? [this] {
              QFile f(m_dir.filePath(QStringLiteral("apiServerLog.txt")));
              f.open(QIODevice::ReadOnly);
              return f.readAll();
          }()
        : QByteArray();
    // The full hash, the broken-off one from the half request in idleClientIsDropped_data(), which
    // has no closing tag to mark its end, and the plain password.
    for (const QByteArray &secret : {goodMd5(), QByteArray("0123abcd"), QByteArray(kPassword)}) {
        QVERIFY2(!lines.join(QLatin1Char('\n')).contains(QString::fromLatin1(secret)), secret.constData());
        QVERIFY(!tlsLog.contains(secret));
    }
}

// What clients of the user's own leave in the logs: the two lines of each served request,
// and for an oversized one its refusal, nothing about its socket once it is gone.
void TestClientApiServer::servedAndOversizedLogLines()
{
    // Gives late lines of the tests before time to arrive, so that they are not counted here.
    QTest::qWait(100);
    const QString tlsPath = m_dir.filePath(QStringLiteral("apiServerLog.txt"));
    const auto tlsLog = [&tlsPath] {
        QFile f(tlsPath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // A length in characters of the decoded text, not in bytes, because mid() is applied to the
    // same decoded text further down.
    const int tlsBefore = tlsLog().size();
    int mainBefore = m_log->texts().size();
    constexpr int served = 6;
    for (int i = 0; i < served / 2; ++i)
        QCOMPARE(exchange({post(document("<hangupcall>1</hangupcall>"))}), reply("hangupcall", kSuccess));
    // curl sends its close_notify and closes first.
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    // Without curl only the three requests of the Client are made, and the expected line counts
    // below shrink with them.
    const int curlRuns = curl.isEmpty() ? 0 : served / 2;
    for (int i = 0; i < curlRuns; ++i) {
        const Run run = runTool(curl,
                                {QStringLiteral("--silent"),
                                 QStringLiteral("--include"),
                                 QStringLiteral("--http1.1"),
                                 QStringLiteral("--cacert"),
                                 m_cert,
                                 QStringLiteral("--data-binary"),
                                 QString::fromLatin1(document("<hangupcall>1</hangupcall>")),
                                 QStringLiteral("https://127.0.0.1:%1/").arg(port())},
                                {});
        QVERIFY(run.finished);
        QCOMPARE(run.out, reply("hangupcall", kSuccess));
    }
    QTest::qWait(300);
    const int requests = served / 2 + curlRuns;
    QStringList lines = m_log->texts().mid(mainBefore);
    QCOMPARE(lines.filter(QLatin1String(ApiServerTexts::logConnectionRequested)).size(), requests);
    QCOMPARE(lines.filter(QLatin1String(ApiServerTexts::logRequestFrom)).size(), requests);
    // Each request has its two lines by the checks above, so this allows for nothing else in the
    // log.
    QVERIFY2(lines.size() <= 2 * requests, qPrintable(lines.join(QLatin1String("\n|"))));

    mainBefore = m_log->texts().size();
    {
        // The block ends the client's life before the log is read, so whatever the server says
        // about the closed socket is already in it.
        Client client(m_ca);
        QVERIFY(client.connectTo(port()));
        QVERIFY(client.send("POST / HTTP/1.1\r\n\r\n<zpbx_request><username>"));
        const QByteArray filler(8 * 1024, 'x');
        // Goes on for up to twice the limit, so data may still be on its way when the server
        // refuses; that is when lines about a lost socket could turn up.
        for (int sent = 0;
             sent <= 2 * ClientApiServer::maxRequestBytes && client.socket.state() == QAbstractSocket::ConnectedState;
             sent += filler.size())
            client.send(filler);
        QVERIFY(client.waitClosed());
    }
    QTest::qWait(300);
    lines = m_log->texts().mid(mainBefore);
    QCOMPARE(lines.filter(QLatin1String(ApiServerTexts::logOversized)).size(), 1);
    QVERIFY2(lines.size() <= 2, qPrintable(lines.join(QLatin1String("\n|"))));
    // Both texts are looked for in both logs. The part of the TLS log checked starts before the
    // served requests, so those are covered as well.
    for (const QString stale : {QLatin1String(SslServer::logNullSocket), QLatin1String(ApiServerTexts::logNullSocket)})
        QVERIFY2(lines.filter(stale).isEmpty() && !tlsLog().mid(tlsBefore).contains(stale),
                 qPrintable(lines.join(QLatin1String("\n|"))));
}

void TestClientApiServer::identity_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("renewed");
    QTest::newRow("usable pair") << QString() << false;
    // Only the access rights are put right in this case; the pair itself is kept.
    QTest::newRow("key readable by all") << QStringLiteral("chmod") << false;
    QTest::newRow("no key") << QStringLiteral("remove key") << true;
    QTest::newRow("garbage certificate") << QStringLiteral("garbage") << true;
    QTest::newRow("key of another pair") << QStringLiteral("other key") << true;
}

// Made on first use, owner-only, kept while usable, made again when not.
void TestClientApiServer::identity()
{
    QFETCH(QString, damage);
    QFETCH(bool, renewed);
    QTemporaryDir dir;
    // The directory sub does not exist yet, so ensure() has to make it too.
    const QString cert = dir.filePath(QStringLiteral("sub/cert.pem"));
    const QString key = dir.filePath(QStringLiteral("sub/key.pem"));
    QVERIFY(ApiServerIdentity::ensure(cert, key));
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // On Unix permissions() also reports what the current user may do, in flags of their own; the
    // mask leaves only those for owner, group and others.
    QCOMPARE(QFile::permissions(key) & (ownerOnly | others), ownerOnly);
    const QSslCertificate made = QSslCertificate::fromPath(cert).value(0);
    QVERIFY(!made.isNull());
    // Two days of slack, so that the exact start of the validity does not matter.
    QVERIFY(made.expiryDate() > QDateTime::currentDateTimeUtc().addDays(ApiServerIdentity::validityDays - 2));
    QCOMPARE(made.subjectAlternativeNames().values(QSsl::IpAddressEntry), QStringList{QStringLiteral("127.0.0.1")});

    if (damage == QLatin1String("chmod")) {
        QFile::setPermissions(key, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    } else if (damage == QLatin1String("remove key")) {
        QFile::remove(key);
    } else if (damage == QLatin1String("garbage")) {
        QFile f(cert);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The PEM markers are right but what they enclose is not, so the file has to be parsed to
        // be found unusable.
        f.write("-----BEGIN CERTIFICATE-----\nnot a certificate\n-----END CERTIFICATE-----\n");
    } else if (damage == QLatin1String("other key")) {
        // Writes a new certificate elsewhere and its key over the present one. Each file is then
        // sound by itself, but the two no longer belong together.
        QVERIFY(ApiServerIdentity::generate(dir.filePath(QStringLiteral("other.pem")), key));
    }
    QVERIFY(ApiServerIdentity::ensure(cert, key));
    QVERIFY(ApiServerIdentity::isUsable(cert, key));
    QCOMPARE(QFile::permissions(key) & (ownerOnly | others), ownerOnly);
    // Both sides are bools: the certificate must differ from the first one exactly in the rows
    // that expect a new pair.
    QCOMPARE(QSslCertificate::fromPath(cert).value(0) != made, renewed);
}

// Makes a QCoreApplication, which gives the tests their event loop without needing a display. The
// include after it is needed because classes with Q_OBJECT are defined in a source file and not in
// a header.
QTEST_GUILESS_MAIN(TestClientApiServer)
#include "tst_clientapiserver.moc"
