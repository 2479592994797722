/*
 * Runs the TLS server against real clients on the loopback interface, both Qt sockets and the
 * openssl command line tool, and checks which connections it keeps and what it logs. The
 * certificates are generated once, before the first test, and the tests start from one base
 * configuration and change the fields they are about. Where client certificates matter, the
 * application-wide default TLS configuration is replaced before the server is built and put back
 * when the row ends. Log lines are read back through a memory writer attached to the server's own
 * logger.
 */
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

#include "SslServer.h"
#include "TestCertificates.h"
#include "TestTools.h"
#include "Tracewell.h"

namespace
{

// Exposes the server's file logger to a memory writer.
class CapturingServer : public SslServer
{
public:
    // The base constructor has to create fileLogger, since the body below uses it at once. Adding
    // the writer here, before a test can call listen(), makes the reasons for a refused listen()
    // readable afterwards.
    explicit CapturingServer(const MvServerConfig &config)
        : SslServer(config)
        , memory(std::make_shared<MemoryWriter>())
    {
        fileLogger->addWriter(memory);
    }
    // Matches by prefix, so a constant from SslServer also finds a line that goes on with details
    // such as an address. The position of the line in the log does not matter.
    bool logged(const QString &start) const
    {
        const QStringList texts = memory->texts();
        return std::any_of(texts.begin(), texts.end(), [&](const QString &t) {
            return t.startsWith(start);
        });
    }
    std::shared_ptr<MemoryWriter> memory;
};

// The application's default TLS configuration with client certificates required
// and checked against the test CA; the previous default comes back at scope end.
class ClientChecks
{
public:
    // The current default is saved even when the checks are off, so the destructor can restore it
    // without knowing which case it was.
    ClientChecks(bool on, const QSslCertificate &ca)
        : m_saved(QSslConfiguration::defaultConfiguration())
    {
        if (!on)
            return;
        // Starts from a copy, so settings other than the two changed below stay as they were.
        QSslConfiguration conf = m_saved;
        // On a server socket VerifyPeer asks for a client certificate and treats a missing one as
        // an error. The usual automatic mode asks but does not insist.
        conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
        // Replaces the whole CA list, so certificates from the system's own store do not count as
        // trusted during the row.
        conf.setCaCertificates({ca});
        QSslConfiguration::setDefaultConfiguration(conf);
    }
    // Restoring in a destructor matters because a failing QVERIFY returns from the test function
    // early. Without it the client checks would leak into the following rows.
    ~ClientChecks()
    {
        QSslConfiguration::setDefaultConfiguration(m_saved);
    }

private:
    QSslConfiguration m_saved;
};

} // namespace

class TestSslServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listenRange();
    void listenFixedPort();
    void unusableCredentialsStopListen_data();
    void unusableCredentialsStopListen();
    void qtClient_data();
    void qtClient();
    void opensslClient_data();
    void opensslClient();
    void plainTcpWhenSslDisabled();

private:
    MvServerConfig baseConfig() const;

    // Filled by initTestCase and then shared by the tests, which look certificates and keys up by
    // names such as "server", "ca" or "self-client".
    TestCertificates m_certs;
    // Holds the log file and is removed together with the test object.
    QTemporaryDir m_logDir;
};

void TestSslServer::initTestCase()
{
    // A skip inside initTestCase skips the remaining test functions too, so none of them runs
    // without certificates.
    if (!TestCertificates::opensslAvailable())
        QSKIP("openssl is not installed");
    QVERIFY2(m_certs.generate(), qPrintable(m_certs.errorString()));
    // Its purpose fits a TLS client, which leaves being self-signed as the one thing wrong with
    // it.
    QVERIFY(m_certs.makeSelfSigned(QStringLiteral("self-client"),
                                   QStringLiteral("zcti self-signed"),
                                   {QStringLiteral("extendedKeyUsage=clientAuth")}));
    // Self-signed and made for servers only: two errors, only one of them "self-signed".
    QVERIFY(m_certs.makeSelfSigned(QStringLiteral("self-server-purpose"),
                                   QStringLiteral("zcti self-signed server"),
                                   {QStringLiteral("extendedKeyUsage=serverAuth")}));
    // Serial and name of a certificate on the TLS library's blacklist.
    QVERIFY(m_certs.makeSelfSigned(QStringLiteral("blacklisted"),
                                   QStringLiteral("mail.google.com"),
                                   {},
                                   QStringLiteral("047ecbe9fca55f7bd09eae36e10cae1e")));
    // Guards the "blacklisted certificate" row: Qt compares serial number and common name, and if
    // the generated certificate did not match, that row would test an ordinary certificate.
    QVERIFY(m_certs.certificate(QStringLiteral("blacklisted")).isBlacklisted());
    QVERIFY(m_logDir.isValid());
}

// Returns a fresh value per call, so a test can change fields without affecting the others. Listen
// mode and port are not set here; tests set them or pass address and port to listen() directly.
MvServerConfig TestSslServer::baseConfig() const
{
    MvServerConfig config;
    config.address = QHostAddress(QHostAddress::LocalHost);
    config.certificateFile = m_certs.certificatePath(QStringLiteral("server"));
    config.privateKeyFile = m_certs.keyPath(QStringLiteral("server"));
    config.loggerName = QStringLiteral("tst_sslserver");
    config.logFileName = m_logDir.filePath(QStringLiteral("sslsrv.log"));
    return config;
}

void TestSslServer::listenRange()
{
    // Hold a port, then search a range starting at it.
    QTcpServer blocker;
    // Port 0 lets the system pick a free port, which avoids clashes with other programs.
    QVERIFY(blocker.listen(QHostAddress::LocalHost, 0));
    const quint16 taken = blocker.serverPort();
    // Keeps the sums below inside 16 bits: the largest port used is taken + 60, at most 64999 + 60
    // = 65059.
    QVERIFY(taken < 65000);

    MvServerConfig config = baseConfig();
    // Mode 1 makes listen() without arguments search the configured range.
    config.listenMode = 1;
    config.portRangeFrom = taken;
    config.portRangeTo = taken + 50;
    SslServer server(config);
    QVERIFY(server.listen());
    // The first port is held, so the search must move on, and the end of the range is exclusive.
    // With 40000 taken, the result has to lie between 40001 and 40049.
    QVERIFY(server.serverPort() > taken);
    QVERIFY(server.serverPort() < taken + 50);

    // A range whose start is not below its end tries nothing.
    SslServer empty(config);
    QVERIFY(!empty.listen(QHostAddress::LocalHost, taken + 60, taken + 60));
    QVERIFY(!empty.isListening());
    // Only the held port: nothing binds.
    QVERIFY(!empty.listen(QHostAddress::LocalHost, taken, taken + 1));
}

void TestSslServer::listenFixedPort()
{
    quint16 port = 0;
    {
        // The probe only finds a port number. Leaving this block destroys it and closes the port,
        // without which the server could not bind the same one.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    MvServerConfig config = baseConfig();
    // Mode 0 uses the single configured port, so the server must end up on exactly that one.
    config.listenMode = 0;
    config.port = port;
    SslServer server(config);
    QVERIFY(server.listen());
    QCOMPARE(server.serverPort(), port);
}

void TestSslServer::unusableCredentialsStopListen_data()
{
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("passPhrase");
    QTest::addColumn<QString>("expectedLine"); // empty: listens

    const QString cert = m_certs.certificatePath(QStringLiteral("server"));
    const QString key = m_certs.keyPath(QStringLiteral("server"));
    // An empty path means the encrypted copy could not be made. Both rows with an encrypted key
    // use this one file and differ only in the phrase.
    const QString encrypted = m_certs.encryptKey(QStringLiteral("server"), "s3cret pass");
    QVERIFY(!encrypted.isEmpty());
    const QString missing = m_logDir.filePath(QStringLiteral("missing.pem"));

    QTest::newRow("usable") << cert << key << QByteArray() << QString();
    QTest::newRow("encrypted key, right phrase") << cert << encrypted << QByteArray("s3cret pass") << QString();
    QTest::newRow("encrypted key, wrong phrase")
        << cert << encrypted << QByteArray("wrong") << QString::fromLatin1(SslServer::logInvalidKey);
    QTest::newRow("missing key") << cert << missing << QByteArray() << QString::fromLatin1(SslServer::logInvalidKey);
    // Here the key file exists and can be read but holds no private key. It must lead to the same
    // log line as a missing file.
    QTest::newRow("certificate as key") << cert << cert << QByteArray()
                                        << QString::fromLatin1(SslServer::logInvalidKey);
    QTest::newRow("missing certificate") << missing << key << QByteArray()
                                         << QString::fromLatin1(SslServer::logUnreadableCertificate);
    // Certificate and key belong together in this row, so the blacklist is the only ground for
    // refusing them.
    QTest::newRow("blacklisted certificate")
        << m_certs.certificatePath(QStringLiteral("blacklisted")) << m_certs.keyPath(QStringLiteral("blacklisted"))
        << QByteArray() << QString::fromLatin1(SslServer::logBlacklisted);
}

void TestSslServer::unusableCredentialsStopListen()
{
    QFETCH(QString, certificate);
    QFETCH(QString, key);
    QFETCH(QByteArray, passPhrase);
    QFETCH(QString, expectedLine);

    MvServerConfig config = baseConfig();
    config.certificateFile = certificate;
    config.privateKeyFile = key;
    config.keyPassPhrase = passPhrase;
    CapturingServer server(config);
    const bool listening = server.listen();
    // Rows without an expected line are the usable ones; for them it is enough that the server
    // listens.
    if (expectedLine.isEmpty()) {
        QVERIFY(listening);
        return;
    }
    QVERIFY(!listening);
    QVERIFY(!server.isListening());
    // Prints the whole captured log on failure, which shows the reason the server gave instead.
    QVERIFY2(server.logged(expectedLine), qPrintable(server.memory->texts().join(QLatin1Char('\n'))));
    QVERIFY(server.logged(QString::fromLatin1(SslServer::logNotListening)));
}

void TestSslServer::qtClient_data()
{
    QTest::addColumn<bool>("clientChecks");
    QTest::addColumn<QString>("clientCert"); // empty: none
    QTest::addColumn<bool>("allowSelfSigned");
    QTest::addColumn<bool>("ignoreAll");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("expectedLine"); // empty: none expected

    const QString some = QString::fromLatin1(SslServer::logIgnoreSome);
    const QString all = QString::fromLatin1(SslServer::logIgnoreAll);
    const QString selfOk = QString::fromLatin1(SslServer::logSelfSignedOk);

    QTest::newRow("no checks, no client certificate") << false << QString() << false << false << true << QString();
    QTest::newRow("checks, trusted client") << true << "client" << false << false << true << QString();
    QTest::newRow("checks, no client certificate") << true << QString() << false << false << false << some;
    QTest::newRow("checks, untrusted client") << true << "untrusted-client" << false << false << false << some;
    QTest::newRow("checks, untrusted client, ignore all") << true << "untrusted-client" << false << true << true << all;
    QTest::newRow("checks, self-signed") << true << "self-client" << false << false << false << some;
    // The self-signed error is the only one and is ignored, so the connection stands. In the next
    // row the same error is ignored and logged as well, but the wrong purpose remains as a second
    // error and the client is still dropped.
    QTest::newRow("checks, self-signed allowed") << true << "self-client" << true << false << true << selfOk;
    QTest::newRow("checks, self-signed allowed, wrong purpose")
        << true << "self-server-purpose" << true << false << false << selfOk;
}

void TestSslServer::qtClient()
{
    QFETCH(bool, clientChecks);
    QFETCH(QString, clientCert);
    QFETCH(bool, allowSelfSigned);
    QFETCH(bool, ignoreAll);
    QFETCH(bool, accepted);
    QFETCH(QString, expectedLine);

    const QSslCertificate ca = m_certs.certificate(QStringLiteral("ca"));
    // Has to exist before the server accepts the connection and stays in force until the function
    // returns, on early returns too.
    ClientChecks checks(clientChecks, ca);

    MvServerConfig config = baseConfig();
    config.allowSelfSignedClientCert = allowSelfSigned;
    config.ignoreAllSslErrors = ignoreAll;
    CapturingServer server(config);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));

    int queuedWhenSignalled = 0;
    // Counts signals that arrive with the connection already queued. If connectedClient came
    // before queueing, the counter would stay 0, and slots that call nextPendingConnection()
    // directly, as in opensslClient, would get null.
    connect(&server, &SslServer::connectedClient, this, [&] {
        queuedWhenSignalled += server.hasPendingConnections() ? 1 : 0;
    });

    QSslSocket client;
    QSslConfiguration clientConf = client.sslConfiguration();
    // The client must trust the test CA, otherwise it would reject the server first and the rows
    // would no longer show the server's decision.
    clientConf.setCaCertificates({ca});
    client.setSslConfiguration(clientConf);
    if (!clientCert.isEmpty()) {
        client.setLocalCertificate(m_certs.certificate(clientCert));
        client.setPrivateKey(m_certs.key(clientCert));
    }
    // Connects by address but checks the server certificate against the name localhost.
    client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.serverPort(), QStringLiteral("localhost"));

    // Client and server share this thread, so the waits must keep the event loop running. A
    // blocking wait on one side would stall the other half of the handshake.
    QTRY_VERIFY(server.hasPendingConnections());
    QCOMPARE(queuedWhenSignalled, 1);
    // Takes ownership of the socket. As peer is declared after server, it is destroyed first.
    std::unique_ptr<QSslSocket> peer(qobject_cast<QSslSocket *>(server.nextPendingConnection()));
    QVERIFY(peer);
    QCOMPARE(peer->mode(), QSslSocket::SslServerMode);

    // The server's view is final: encrypted, or dropped when an error was not ignored.
    QTRY_VERIFY(peer->isEncrypted() || peer->state() == QAbstractSocket::UnconnectedState);
    QCOMPARE(peer->isEncrypted(), accepted);
    if (accepted) {
        QTRY_VERIFY(client.isEncrypted());
        peer->write("ping\n");
        QTRY_VERIFY(client.canReadLine());
        QCOMPARE(client.readLine(), QByteArray("ping\n"));
    } else {
        // With TLS 1.3 a client can finish its own side before the server has judged its
        // certificate. The test therefore waits for the disconnect and does not ask whether the
        // client was ever encrypted.
        QTRY_COMPARE(client.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(server.logged(QString::fromLatin1(SslServer::logSslError)));
    }
    if (!expectedLine.isEmpty())
        QVERIFY2(server.logged(expectedLine), qPrintable(server.memory->texts().join(QLatin1Char('\n'))));
}

void TestSslServer::opensslClient_data()
{
    QTest::addColumn<QString>("trustedCa");
    QTest::addColumn<QString>("clientCert"); // empty: none
    QTest::addColumn<bool>("clientChecks");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("server verifies") << "ca" << QString() << false << true;
    // The server checks nothing in this row; the client ends the handshake because its CA file did
    // not issue the server certificate.
    QTest::newRow("server not trusted by client") << "untrusted-ca" << QString() << false << false;
    QTest::newRow("checks, trusted client") << "ca"
                                            << "client" << true << true;
    QTest::newRow("checks, untrusted client") << "ca"
                                              << "untrusted-client" << true << false;
}

void TestSslServer::opensslClient()
{
    QFETCH(QString, trustedCa);
    QFETCH(QString, clientCert);
    QFETCH(bool, clientChecks);
    QFETCH(bool, accepted);

    ClientChecks checks(clientChecks, m_certs.certificate(QStringLiteral("ca")));
    SslServer server(baseConfig());
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));

    // Greet each client once its handshake has passed on the server side.
    std::vector<std::unique_ptr<QTcpSocket>> peers;
    // The encrypted signal is connected as soon as the socket is taken from the queue. Since the
    // greeting is written only on that signal, finding it in the client's output proves that the
    // server accepted the handshake.
    connect(&server, &SslServer::connectedClient, this, [&] {
        auto *socket = qobject_cast<QSslSocket *>(server.nextPendingConnection());
        peers.emplace_back(socket);
        connect(socket, &QSslSocket::encrypted, socket, [socket] {
            socket->write("hello from zcti\n");
        });
    });

    // By default s_client only reports a failed verification and carries on; -verify_return_error
    // makes it stop. -ign_eof keeps it running although its input is closed below, so it can still
    // receive the greeting.
    QStringList args = {QStringLiteral("s_client"),
                        QStringLiteral("-connect"),
                        QStringLiteral("127.0.0.1:%1").arg(server.serverPort()),
                        QStringLiteral("-CAfile"),
                        m_certs.certificatePath(trustedCa),
                        QStringLiteral("-verify_return_error"),
                        QStringLiteral("-verify_hostname"),
                        QStringLiteral("localhost"),
                        QStringLiteral("-servername"),
                        QStringLiteral("localhost"),
                        QStringLiteral("-ign_eof")};
    if (!clientCert.isEmpty())
        args << QStringLiteral("-cert") << m_certs.certificatePath(clientCert) << QStringLiteral("-key")
             << m_certs.keyPath(clientCert);

    QProcess client;
    client.start(QStringLiteral("openssl"), args);
    QVERIFY(client.waitForStarted());
    client.closeWriteChannel();
    // s_client stays until the server closes; wait for the greeting or for its end.
    QTRY_VERIFY_WITH_TIMEOUT(client.state() == QProcess::NotRunning || client.peek(1 << 20).contains("hello from zcti"),
                             15000);
    // An accepted client would wait forever because of -ign_eof, so the server side has to close.
    // A refused one ends by itself.
    if (accepted) {
        for (auto &peer : peers)
            peer->disconnectFromHost();
    }
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QProcess::NotRunning, 15000);
    // The wait above only peeked at the output, so the greeting is still in the buffer and is read
    // here with the rest.
    const QByteArray out = client.readAllStandardOutput();
    QCOMPARE(out.contains("hello from zcti"), accepted);
    if (accepted)
        QVERIFY2(out.contains("Verify return code: 0 (ok)"), out.constData());
}

void TestSslServer::plainTcpWhenSslDisabled()
{
    MvServerConfig config = baseConfig();
    // With TLS disabled the server must listen without credentials, which is why both paths are
    // cleared.
    config.disableSsl = true;
    config.certificateFile.clear();
    config.privateKeyFile.clear();
    CapturingServer server(config);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QTRY_VERIFY(server.hasPendingConnections());
    std::unique_ptr<QSslSocket> peer(qobject_cast<QSslSocket *>(server.nextPendingConnection()));
    QVERIFY(peer);
    // The server hands out a QSslSocket here too, but one that never started a handshake.
    QCOMPARE(peer->mode(), QSslSocket::UnencryptedMode);

    client.write("plain hello\n");
    QTRY_VERIFY(peer->canReadLine());
    QCOMPARE(peer->readLine(), QByteArray("plain hello\n"));
    peer->write("plain answer\n");
    QTRY_VERIFY(client.canReadLine());
    QCOMPARE(client.readLine(), QByteArray("plain answer\n"));
    QVERIFY(!peer->isEncrypted());

    // A client going away is reported by the socket-error slot, with its address.
    client.disconnectFromHost();
    // Qt signals a close by the remote end as a socket error, so even an orderly disconnect
    // reaches the error slot.
    QTRY_VERIFY(server.logged(QStringLiteral("Server reports error: ")));
    // The check stops after the colon because the system chooses the client's port.
    QVERIFY(server.memory->texts().last().contains(QStringLiteral("/ peer address: 127.0.0.1:")));
    QVERIFY(!server.logged(QString::fromLatin1(SslServer::logSslError)));
}

// A QCoreApplication is enough: the sockets need an event loop but no display.
QTEST_GUILESS_MAIN(TestSslServer)
#include "tst_sslserver.moc"
