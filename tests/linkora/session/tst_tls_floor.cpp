// Under an OpenSSL policy that allows TLS 1.0 and 1.1, the CTI session and
// the file downloads still refuse a server that offers nothing newer.
#include "LinkoraFixture.h"
#include "TestCertificates.h"
#include "VoicemailDownloader.h"

#include <QtCore/QProcess>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpServer>
#include <QtTest/QSignalSpy>

class TestTlsFloor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void policyAllowsTls11();
    void sessionRefusesTls11();
    void downloadRefusesTls11();

private:
    TestCertificates m_certs;
    QProcess m_server;
    quint16 m_port = 0;
};

void TestTlsFloor::initTestCase()
{
    registerSessionTypes();
    QVERIFY2(qEnvironmentVariableIsSet("OPENSSL_CONF"), "the test runs under tests/support/openssl-permissive.cnf");
    if (!TestCertificates::opensslAvailable())
        QSKIP("openssl is not installed");
    QVERIFY2(m_certs.generate(), qPrintable(m_certs.errorString()));
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(m_certs.certificate(QStringLiteral("ca")));
    QSslConfiguration::setDefaultConfiguration(configuration);

    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    m_port = probe.serverPort();
    probe.close();
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.start(QStringLiteral("openssl"),
                   {QStringLiteral("s_server"),
                    QStringLiteral("-tls1_1"),
                    QStringLiteral("-accept"),
                    QStringLiteral("127.0.0.1:%1").arg(m_port),
                    QStringLiteral("-cert"),
                    m_certs.certificatePath(QStringLiteral("server")),
                    QStringLiteral("-key"),
                    m_certs.keyPath(QStringLiteral("server"))});
    QVERIFY(m_server.waitForStarted());
    QVERIFY(QTest::qWaitFor(
        [&] {
            return m_server.peek(1 << 16).contains("ACCEPT");
        },
        10000));
}

void TestTlsFloor::cleanupTestCase()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.kill();
        m_server.waitForFinished();
    }
}

// The control: a client that asks for TLS 1.1 gets it, so a refusal below
// comes from the program's own floor.
void TestTlsFloor::policyAllowsTls11()
{
    QSslSocket socket;
    socket.setProtocol(QSsl::TlsV1_1);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_port);
    QVERIFY2(socket.waitForEncrypted(10000), qPrintable(socket.errorString()));
    QCOMPARE(socket.sessionProtocol(), QSsl::TlsV1_1);
    socket.disconnectFromHost();
}

void TestTlsFloor::sessionRefusesTls11()
{
    LinkoraFixture f;
    QVERIFY(f.init());
    f.linkora->connectToServer(QStringLiteral("mario"),
                               QStringLiteral("secret"),
                               QString(),
                               LINKORA::APP_MODE_ZCTI_PRO,
                               QStringLiteral("127.0.0.1"),
                               m_port);
    QVERIFY(f.waitDisconnected());
    QVERIFY(f.logins.isEmpty());
    QCOMPARE(f.linkora->getConnectionState(), int(Linkora::Disconnected));
}

void TestTlsFloor::downloadRefusesTls11()
{
    VoicemailDownloader downloader(QStringLiteral("6.1"), nullptr);
    QTemporaryDir out;
    downloader.serverAddress = QStringLiteral("127.0.0.1");
    downloader.serverPort = m_port;
    downloader.authToken = QStringLiteral("token");
    downloader.outputDirectory = out.path();
    QSignalSpy errors(&downloader, &ZctisDownloader::sigError);
    QSignalSpy finished(&downloader, &ZctisDownloader::sigFinished);
    downloader.start();
    QVERIFY(errors.wait(10000));
    QCOMPARE(finished.count(), 0);
}

QTEST_GUILESS_MAIN(TestTlsFloor)
#include "tst_tls_floor.moc"
