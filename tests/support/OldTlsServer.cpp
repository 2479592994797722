/*
 * Runs openssl s_server as a child process limited to TLS 1.1, and checks with a Qt client that
 * this version can be negotiated. start() must succeed first: it makes the certificates, trusts
 * their CA, picks the port and waits for the server's ready text. That wait and later callers
 * share one growing log through output().
 */
#include "OldTlsServer.h"

#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpServer>
#include <QtTest/QTest>

OldTlsServer::~OldTlsServer()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.kill();
        m_server.waitForFinished();
    }
}

bool OldTlsServer::start()
{
    if (!TestCertificates::opensslAvailable()) {
        m_error = QStringLiteral("openssl is not installed");
        return false;
    }
    if (!m_certs.generate()) {
        m_error = m_certs.errorString();
        return false;
    }
    // Sockets created after this inherit the CA; the change is process-wide and outlasts this
    // object.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(m_certs.certificate(QStringLiteral("ca")));
    QSslConfiguration::setDefaultConfiguration(configuration);

    // Port 0 lets the system pick a free port; the probe must close before s_server can bind it.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost)) {
        m_error = probe.errorString();
        return false;
    }
    m_port = probe.serverPort();
    probe.close();
    // readAll() then returns stderr along with stdout.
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
    if (!m_server.waitForStarted()
        || !QTest::qWaitFor(
            [this] {
                return output().contains("ACCEPT");
            },
            10000)) {
        m_error = QStringLiteral("openssl s_server did not start: ") + QString::fromLocal8Bit(m_output);
        return false;
    }
    return true;
}

bool OldTlsServer::acceptsTls11()
{
    QSslSocket socket;
    socket.setProtocol(QSsl::TlsV1_1);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_port);
    // An encrypted link alone is not enough: the negotiated version must be TLS 1.1 too.
    const bool ok = socket.waitForEncrypted(10000) && socket.sessionProtocol() == QSsl::TlsV1_1;
    socket.disconnectFromHost();
    return ok;
}

QByteArray OldTlsServer::output()
{
    // readAll() empties the process's buffer, so earlier text survives only by appending.
    m_output += m_server.readAll();
    return m_output;
}
