// Chat servers whose TLS handshake fails after <proceed/>: a prosody without a
// certificate, a server that sends one fatal alert, one that sends garbage.
// The engine (and the test process) stays up, says why, and tries again.
#include "ProsodyServer.h"
#include "TestTools.h"
#include "XmppClient.h"
#include "XmppClientTexts.h"
#include "XmppTestEngine.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QtTest>

#include <memory>
#include <vector>

namespace
{
// Speaks XMPP up to <proceed/>, then answers the ClientHello with `reply`.
class StartTlsServer : public QObject
{
public:
    explicit StartTlsServer(QByteArray reply)
        : m_reply(std::move(reply))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                auto state = std::make_shared<int>(0);
                auto input = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, state, input] {
                    *input += socket->readAll();
                    if (*state == 0 && input->contains("<stream:stream") && input->contains('>')) {
                        *state = 1;
                        input->clear();
                        socket->write(
                            "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                            "xmlns:stream='http://etherx.jabber.org/streams' id='s1' from='localhost' "
                            "version='1.0'><stream:features><starttls "
                            "xmlns='urn:ietf:params:xml:ns:xmpp-tls'><required/></starttls>"
                            "</stream:features>");
                    } else if (*state == 1 && input->contains("<starttls")) {
                        *state = 2;
                        input->clear();
                        socket->write("<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>");
                    } else if (*state == 2 && !input->isEmpty()) {
                        *state = 3;
                        socket->write(m_reply);
                    }
                });
            }
        });
    }
    quint16 port() const
    {
        return m_server.serverPort();
    }
    int connections = 0;

private:
    QTcpServer m_server;
    QByteArray m_reply;
};

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    // Not by chance a valid record header.
    bytes[0] = char(0x47);
    return bytes;
}
} // namespace

class TstXmppTlsFailure : public QObject
{
    Q_OBJECT

    // Connects, sees the handshake fail, retries with the back-off and fails again.
    void failsAndRetries(quint16 port, const std::function<int()> &attempts)
    {
        const int before = attempts(); // the server's start-up probe counts for prosody
        QTemporaryDir logDir;
        XmppTestEngine engine(logDir.path());
        engine.client->connectToServer(QStringLiteral("alice@localhost"),
                                       QStringLiteral("s3cret-pw"),
                                       QStringLiteral("127.0.0.1"),
                                       port,
                                       QStringLiteral("desk"));
        QVERIFY(engine.disconnected.wait(20000));
        const QString reason = engine.disconnected.first().at(0).toString();
        QVERIFY2(reason.startsWith(QLatin1String("ConnectionError ")), qPrintable(reason));
        QVERIFY2(reason.contains(QLatin1String("TLS")), qPrintable(reason));
        qInfo() << "reason:" << reason;
        QVERIFY(engine.connected.isEmpty());
        QVERIFY(!engine.client->isConnected() && !engine.client->isConnecting());
        // The server may log its side of the failure after the client has seen it.
        QTRY_COMPARE_WITH_TIMEOUT(attempts() - before, 1, 10000);
        const QByteArray log = TestTools::readFile(logDir.filePath(QStringLiteral("xmppEngine.log")));
        QVERIFY2(log.contains(XmppClientTexts::tlsHandshakeFailed), log.right(2000).constData());

        // As the library does after such a disconnection: the back-off's first delay, then again.
        QElapsedTimer retried;
        retried.start();
        engine.client->retryConnection(false);
        QVERIFY(engine.disconnected.wait(ChatReconnectBackoff::firstDelayMs * 2 + 20000));
        QVERIFY2(retried.elapsed() >= ChatReconnectBackoff::firstDelayMs * (1 - ChatReconnectBackoff::spread) - 100,
                 qPrintable(QString::number(retried.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(attempts() - before, 2, 10000);
        QVERIFY(engine.connected.isEmpty());
        // The engine's thread still answers.
        bool alive = false;
        engine.inEngine([&] {
            alive = !engine.client->isConnected();
        });
        QVERIFY(alive);
    }

private slots:
    void handshakeFails_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("one fatal alert") << QByteArray::fromHex("15030300020228");
        QTest::newRow("512 random bytes") << randomBytes(512);
    }

    void handshakeFails()
    {
        QFETCH(QByteArray, reply);
        StartTlsServer server(reply);
        QVERIFY(server.port() != 0);
        failsAndRetries(server.port(), [&] {
            return server.connections;
        });
    }

    void prosodyWithoutCertificate()
    {
        if (!ProsodyServer::available())
            QSKIP("prosody is not installed");
        ProsodyServer server;
        server.withoutCertificate();
        QVERIFY2(server.setUp({QStringLiteral("alice")}, QStringLiteral("s3cret-pw")),
                 qPrintable(server.errorString()));
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        failsAndRetries(server.port(), [&] {
            // Each attempt met the handshake failure of the issue.
            return server.logCount("no shared cipher");
        });
    }
};

QTEST_GUILESS_MAIN(TstXmppTlsFailure)
#include "tst_xmpp_tls_failure.moc"
