// The chat connection's TLS floor against a prosody that speaks TLS 1.1 only,
// under an OpenSSL policy that would allow it: no connection, nothing sent.
#include "ProsodyServer.h"
#include "TestTools.h"
#include "XmppClient.h"
#include "XmppClientTexts.h"
#include "XmppTestEngine.h"

#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslConfiguration>
#include <QtTest/QtTest>

// Checks the floor at two levels: the pure name predicate first, then a full connection attempt
// against a live server, where a refusal must also show in the signals and in both logs.
class TstXmppTlsFloor : public QObject
{
    Q_OBJECT

private slots:
    void protocolNames_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("TLS 1.3") << "TLS1.3" << true;
        QTest::newRow("TLS 1.2") << "TLS1.2" << true;
        QTest::newRow("TLS 1.1") << "TLS1.1" << false;
        QTest::newRow("TLS 1.0") << "TLS1.0" << false;
        QTest::newRow("SSL 3") << "SSL3.0" << false;
        // Carries the same 1.2 as an accepted row, so a check that looked only at the version
        // number would fail here.
        QTest::newRow("DTLS 1.2") << "DTLS1.2" << false;
        QTest::newRow("unknown") << "" << false;
    }

    void protocolNames()
    {
        QFETCH(QString, protocol);
        QFETCH(bool, acceptable);
        QCOMPARE(XMPPENGINE::tlsProtocolAcceptable(protocol.toStdString()), acceptable);
    }

    void tls11ServerIsRefused()
    {
        if (!ProsodyServer::available())
            QSKIP("prosody is not installed");
        // Only proves that some policy file is set; the probe further down shows that the policy
        // in force really allows TLS 1.1.
        QVERIFY2(qEnvironmentVariableIsSet("OPENSSL_CONF"), "the test runs under tests/support/openssl-permissive.cnf");
        const QString password = QStringLiteral("s3cret-pw");
        ProsodyServer server;
        server.limitTls(QStringLiteral("tlsv1_1"));
        QVERIFY2(server.setUp({QStringLiteral("alice")}, password), qPrintable(server.errorString()));
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        // The server's CA joins the existing ones in the process-wide default before the engine is
        // created, so that an unknown issuer is not a second possible reason for the failed
        // connection.
        conf.setCaCertificates(conf.caCertificates() + QSslCertificate::fromPath(server.caPath()));
        QSslConfiguration::setDefaultConfiguration(conf);

        // The server really offers TLS 1.1 under this policy.
        const TestTools::Result probe = TestTools::run(QStringLiteral("openssl"),
                                                       {QStringLiteral("s_client"),
                                                        QStringLiteral("-connect"),
                                                        QStringLiteral("127.0.0.1:%1").arg(server.port()),
                                                        QStringLiteral("-starttls"),
                                                        QStringLiteral("xmpp"),
                                                        QStringLiteral("-xmpphost"),
                                                        QStringLiteral("localhost"),
                                                        QStringLiteral("-tls1_1")},
                                                       QByteArray("Q\n"));
        // Without this proof a server that offered no TLS at all would also make the connection
        // fail, and the refusal would say nothing about the version. The Q on standard input ends
        // s_client after the handshake.
        QVERIFY2(probe.out.contains("Protocol  : TLSv1.1"), (probe.out + probe.err).right(2000).constData());

        QTemporaryDir logDir;
        XmppTestEngine engine(logDir.path());
        engine.client->connectToServer(QStringLiteral("alice@localhost"),
                                       password,
                                       QStringLiteral("127.0.0.1"),
                                       server.port(),
                                       QStringLiteral("desk"));
        QVERIFY(engine.disconnected.wait(20000));
        QVERIFY2(engine.disconnected.first().at(0).toString().startsWith(QLatin1String("ConnectionError ")),
                 qPrintable(engine.disconnected.first().at(0).toString()));
        // A disconnection alone could also follow a session that came up and then dropped; the
        // empty spy rules that out.
        QVERIFY(engine.connected.isEmpty());
        QVERIFY(!engine.client->isConnected());
        // The account's password would have gone out as the next step: the server saw no login.
        QTest::qWait(300);
        // Read only after the pause, since the server writes its log in its own time.
        const QByteArray serverLog = TestTools::readFile(server.directory() + QStringLiteral("/prosody.log"));
        // The first letter is left out so that both Authenticated and authenticated match.
        QVERIFY2(!serverLog.contains("uthenticated"), serverLog.right(2000).constData());
        // Refused inside the handshake itself, with OpenSSL's reason in the log.
        const QByteArray engineLog = TestTools::readFile(logDir.filePath(QStringLiteral("xmppEngine.log")));
        // Both texts are needed: the first places the failure in the handshake, the second ties it
        // to the version and not, say, to the certificate.
        QVERIFY2(engineLog.contains(XmppClientTexts::tlsHandshakeFailed) && engineLog.contains("protocol version"),
                 engineLog.right(2000).constData());
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TstXmppTlsFloor)
#include "tst_xmpp_tls_floor.moc"
