// Under an OpenSSL policy that allows TLS 1.0 and 1.1, the TLS server still
// takes nothing older than TLS 1.2.
#include <QtCore/QProcess>
#include <QtNetwork/QSslSocket>
#include <QtTest/QtTest>

#include <memory>
#include <vector>

#include "SslServer.h"
#include "TestCertificates.h"

class TestSslServerTlsFloor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensslClient_data();
    void opensslClient();

private:
    TestCertificates m_certs;
    QTemporaryDir m_logDir;
};

void TestSslServerTlsFloor::initTestCase()
{
    // Under a stricter policy OpenSSL itself could refuse the old versions, and those rows would
    // pass whatever the server did. The variable must be set before the process starts; the
    // openssl client inherits it and can then offer TLS 1.0 and 1.1.
    QVERIFY2(qEnvironmentVariableIsSet("OPENSSL_CONF"), "the test runs under tests/support/openssl-permissive.cnf");
    if (!TestCertificates::opensslAvailable())
        QSKIP("openssl is not installed");
    QVERIFY2(m_certs.generate(), qPrintable(m_certs.errorString()));
    QVERIFY(m_logDir.isValid());
}

void TestSslServerTlsFloor::opensslClient_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("accepted");
    // Each switch pins s_client to one version, so it cannot fall back to a newer one and hide a
    // refusal.
    QTest::newRow("TLS 1.0") << "-tls1" << false;
    QTest::newRow("TLS 1.1") << "-tls1_1" << false;
    QTest::newRow("TLS 1.2") << "-tls1_2" << true;
    QTest::newRow("TLS 1.3") << "-tls1_3" << true;
}

void TestSslServerTlsFloor::opensslClient()
{
    QFETCH(QString, version);
    QFETCH(bool, accepted);

    MvServerConfig config;
    config.address = QHostAddress(QHostAddress::LocalHost);
    config.certificateFile = m_certs.certificatePath(QStringLiteral("server"));
    config.privateKeyFile = m_certs.keyPath(QStringLiteral("server"));
    config.loggerName = QStringLiteral("tst_sslserver_tls_floor");
    config.logFileName = m_logDir.filePath(QStringLiteral("sslsrv.log"));
    SslServer server(config);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    // Holds the server's sockets open while the client runs; dropping them early would break the
    // handshake.
    std::vector<std::unique_ptr<QTcpSocket>> peers;
    connect(&server, &SslServer::connectedClient, this, [&] {
        peers.emplace_back(server.nextPendingConnection());
    });

    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral("openssl"),
                 {QStringLiteral("s_client"),
                  version,
                  QStringLiteral("-connect"),
                  QStringLiteral("127.0.0.1:%1").arg(server.serverPort()),
                  QStringLiteral("-CAfile"),
                  m_certs.certificatePath(QStringLiteral("ca"))});
    QVERIFY(client.waitForStarted());
    // Without -ign_eof the end of its input makes s_client quit after the handshake, so the server
    // need not close the connection.
    client.closeWriteChannel();
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QProcess::NotRunning, 15000);
    const QByteArray out = client.readAll();
    // s_client prints this text when no cipher was agreed, so it must appear for refused versions
    // and be absent for accepted ones.
    QCOMPARE(out.contains("Cipher is (NONE)"), !accepted);
    if (accepted)
        QVERIFY2(out.contains("Verify return code: 0 (ok)"), out.constData());
}

QTEST_GUILESS_MAIN(TestSslServerTlsFloor)
#include "tst_sslserver_tls_floor.moc"
