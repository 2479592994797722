// Under an OpenSSL policy that allows TLS 1.0 and 1.1, the CTI session and
// the file downloads still refuse a server that offers nothing newer.
#include "LinkoraFixture.h"
#include "OldTlsServer.h"
#include "VoicemailDownloader.h"

#include <QtTest/QSignalSpy>

class TestTlsFloor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void policyAllowsTls11();
    void sessionRefusesTls11();
    void downloadRefusesTls11();

private:
    OldTlsServer m_server;
    quint16 m_port = 0;
};

void TestTlsFloor::initTestCase()
{
    registerSessionTypes();
    QVERIFY2(qEnvironmentVariableIsSet("OPENSSL_CONF"), "the test runs under tests/support/openssl-permissive.cnf");
    if (!TestCertificates::opensslAvailable())
        QSKIP("openssl is not installed");
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_port = m_server.port();
}

// The control: a client that asks for TLS 1.1 gets it, so a refusal below
// comes from the program's own floor.
void TestTlsFloor::policyAllowsTls11()
{
    QVERIFY(m_server.acceptsTls11());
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
