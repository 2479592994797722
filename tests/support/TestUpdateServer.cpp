/*
 * Serves canned HTTPS answers to one request per connection. start() prepares a certificate set
 * shared by the whole process and opens the listener; onNewConnection() wraps each socket in a
 * Client, onReadyRead() gathers bytes until a request is complete, and answer() looks up the reply
 * and hands its body to writeBody(). Everything runs on the event loop of the owning thread, so a
 * test has to keep that loop turning, for example with waitForRequests(). Client records live
 * until stop().
 */
#include "TestUpdateServer.h"

#include "MvServerConfig.h"
#include "SslServer.h"
#include "TestCertificates.h"
#include "Tracewell.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslSocket>
#include <QtTest/QTest>

namespace
{

// One set per process, kept in a static so that its temporary folder outlasts every server. The CA
// paths are inputs from useCa(); ok and error keep the outcome of the single generation.
struct Pki {
    TestCertificates certificates;
    bool ok = false;
    QString error;
    QString caCertificate;
    QString caKey;
};

// Gives access to the data without generating anything, so useCa() can set the paths before pki()
// reads them.
Pki &pkiData()
{
    static Pki p;
    return p;
}

// Generates the certificates on the first call only. A failure is remembered too: later calls
// return the same ok and error without trying again.
Pki &pki()
{
    Pki &p = pkiData();
    static bool made = false;
    if (!made) {
        made = true;
        p.ok =
            p.caCertificate.isEmpty() ? p.certificates.generate() : p.certificates.generate(p.caCertificate, p.caKey);
        p.error = p.certificates.errorString();
        if (p.ok) {
            // Changes the default for TLS sockets created from now on in this process, so clients
            // accept the "server" certificate. The "untrusted-ca" is left out on purpose of the
            // set.
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.addCaCertificate(p.certificates.certificate(QStringLiteral("ca")));
            QSslConfiguration::setDefaultConfiguration(configuration);
        }
    }
    return p;
}

// Limit for header and body together, as they share one buffer.
constexpr int maxRequestBytes = 1024 * 1024;

} // namespace

// Owned by m_clients and deleted in stop(). The QPointer turns null if the socket is destroyed
// earlier, so it is checked before use.
struct TestUpdateServer::Client {
    QPointer<QSslSocket> socket;
    QByteArray buffer;
    bool answered = false;
};

TestUpdateServer::Reply TestUpdateServer::Reply::xml(const QByteArray &text)
{
    Reply reply;
    reply.body = text;
    reply.contentType = "text/xml";
    return reply;
}

TestUpdateServer::Reply TestUpdateServer::Reply::file(const QByteArray &data)
{
    Reply reply;
    reply.body = data;
    return reply;
}

TestUpdateServer::Reply TestUpdateServer::Reply::notFound()
{
    Reply reply;
    reply.status = 404;
    reply.body = "not found";
    reply.contentType = "text/plain";
    return reply;
}

// Names and texts go in unescaped and in list order: ("Name", "a") becomes <Name>a</Name>. Text
// with markup characters has to be escaped by the caller.
QByteArray TestUpdateServer::fileInfoReply(const QList<QPair<QString, QString>> &elements)
{
    QByteArray inner;
    for (const auto &element : elements)
        inner += '<' + element.first.toUtf8() + '>' + element.second.toUtf8() + "</" + element.first.toUtf8() + '>';
    return "<MVUPFW><API>1.1</API><Response><FileInfoRoot>" + inner + "</FileInfoRoot></Response></MVUPFW>";
}

// Only stores the paths. pki() reads them once, so a call after the first start() has no effect.
void TestUpdateServer::useCa(const QString &caCertificate, const QString &caKey)
{
    pkiData().caCertificate = caCertificate;
    pkiData().caKey = caKey;
}

TestUpdateServer::TestUpdateServer(QObject *parent)
    : QObject(parent)
{
}

TestUpdateServer::~TestUpdateServer()
{
    stop();
}

bool TestUpdateServer::start()
{
    Pki &p = pki();
    if (!p.ok) {
        m_error = p.error;
        return false;
    }
    MvServerConfig config;
    config.address = QHostAddress(QHostAddress::LocalHost);
    config.listenMode = 0;
    // Port 0 lets the system choose a free port; the real number is read back after listen().
    config.port = 0;
    config.certificateFile = p.certificates.certificatePath(QStringLiteral("server"));
    config.privateKeyFile = p.certificates.keyPath(QStringLiteral("server"));
    config.loggerName = QStringLiteral("TestUpdateServer");
    config.logFileName = p.certificates.directory() + QStringLiteral("/updateserver-ssl.log");
    m_server.reset(new SslServer(config));
    m_server->setLogLevel(TRWL::PRIO_ERROR);
    connect(m_server.get(), &SslServer::connectedClient, this, &TestUpdateServer::onNewConnection);
    if (!m_server->listen(config.address, quint16(0))) {
        // Copy the message before the reset destroys the server that holds it.
        m_error = m_server->errorString();
        m_server.reset();
        return false;
    }
    m_port = m_server->serverPort();
    return true;
}

// Closes the listener before the clients, so no new connection comes in meanwhile. Replies and
// recorded requests are kept.
void TestUpdateServer::stop()
{
    if (m_server) {
        m_server->close();
        m_server.reset();
    }
    for (Client *client : qAsConst(m_clients)) {
        if (client->socket) {
            // The readyRead handler holds the raw Client pointer, so it must be cut off before the
            // Client is deleted below.
            client->socket->disconnect(this);
            client->socket->abort();
            client->socket->deleteLater();
        }
        delete client;
    }
    m_clients.clear();
}

// Uses the address, which the server certificate lists as an IP entry. A path that is not empty
// needs its leading slash, or the QUrl is invalid.
QUrl TestUpdateServer::url(const QString &path) const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    url.setPath(path);
    return url;
}

// The key is the method, a space and the path, as in "GET /a.xml"; setting the same pair again
// replaces the reply.
void TestUpdateServer::setReply(const QByteArray &method, const QString &path, const Reply &reply)
{
    m_replies.insert(method + ' ' + path.toUtf8(), reply);
}

void TestUpdateServer::clearReplies()
{
    m_replies.clear();
}

int TestUpdateServer::requestCount(const QString &path) const
{
    int count = 0;
    for (const Request &request : m_requests)
        count += request.path == path ? 1 : 0;
    return count;
}

// The count is the total since this object was created, not the number of new requests. qWait()
// runs the event loop that serves the requests; a plain sleep would block the server in this same
// thread.
bool TestUpdateServer::waitForRequests(const QString &path, int count, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (requestCount(path) < count && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    return requestCount(path) >= count;
}

void TestUpdateServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so take them until none is left.
    while (QTcpSocket *pending = m_server ? m_server->nextPendingConnection() : nullptr) {
        auto *socket = qobject_cast<QSslSocket *>(pending);
        if (!socket) {
            pending->deleteLater();
            continue;
        }
        // Takes the socket from the listener, which would otherwise delete it as its child when
        // stop() resets the server.
        socket->setParent(this);
        auto *client = new Client;
        client->socket = socket;
        m_clients.append(client);
        connect(socket, &QSslSocket::readyRead, this, [this, client] {
            onReadyRead(client);
        });
        // Data that arrived before the connect above has already given its signal, so it is read
        // here.
        if (socket->bytesAvailable() > 0)
            onReadyRead(client);
    }
}

// Runs for each piece of data that arrives and returns early until the header and the whole body
// are there. After the answer further bytes are read but ignored.
void TestUpdateServer::onReadyRead(Client *client)
{
    if (!client->socket)
        return;
    client->buffer += client->socket->readAll();
    if (client->answered)
        return;
    if (client->buffer.size() > maxRequestBytes) {
        client->socket->abort();
        return;
    }
    const int headerEnd = client->buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = client->buffer.left(headerEnd).split('\n');
    Request request;
    // "GET /a?b=1 HTTP/1.1" gives method GET, path "/a" and query "b=1". Missing parts become
    // empty through value(). The path is not percent-decoded.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    const QByteArray target = first.value(1);
    const int question = target.indexOf('?');
    request.path = QString::fromUtf8(question < 0 ? target : target.left(question));
    request.query = question < 0 ? QString() : QString::fromUtf8(target.mid(question + 1));
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    const int length = request.headers.value("content-length", "0").toInt();
    // The 4 is the blank line's "\r\n\r\n": with headerEnd 50 and length 5 the request is complete
    // at 59 bytes.
    if (client->buffer.size() < headerEnd + 4 + length)
        return;
    request.body = client->buffer.mid(headerEnd + 4, length);
    // Marked and recorded before the answer, so requests that get a stalled reply are counted too.
    client->answered = true;
    m_requests.append(request);
    answer(client, request);
}

void TestUpdateServer::answer(Client *client, const Request &request)
{
    const Reply reply = m_replies.value(request.method + ' ' + request.path.toUtf8(), Reply::notFound());
    if (reply.stall)
        return;
    // Content-Length announces the full body even when cutAfter sends less; that is how the client
    // can tell that the body was cut short.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + (reply.status == 200 ? " OK" : " Error")
        + "\r\nContent-Type: " + reply.contentType + "\r\nContent-Length: " + QByteArray::number(reply.body.size())
        + "\r\nConnection: close\r\n\r\n";
    client->socket->write(head);
    writeBody(client->socket, reply.body, reply.chunkSize, reply.chunkIntervalMs, reply.cutAfter);
}

// Sends one piece and schedules itself for the rest. The timers use the socket as their context,
// so they do not fire once it is destroyed.
void TestUpdateServer::writeBody(QSslSocket *socket,
                                 const QByteArray &body,
                                 int chunkSize,
                                 int intervalMs,
                                 int cutAfter)
{
    const QByteArray sent = cutAfter >= 0 ? body.left(cutAfter) : body;
    const bool cut = cutAfter >= 0;
    if (chunkSize <= 0 || sent.size() <= chunkSize) {
        socket->write(sent);
        if (cut) {
            // abort() drops unsent data, so push the bytes out and leave them 100 ms before
            // breaking the connection. disconnectFromHost() in the other branch sends pending data
            // by itself.
            socket->flush();
            QTimer::singleShot(100, socket, [socket] {
                socket->abort();
            });
        } else {
            socket->disconnectFromHost();
        }
        return;
    }
    socket->write(sent.left(chunkSize));
    socket->flush();
    // With 10 bytes, pieces of 4 and cutAfter 9, sent is 9 bytes: 4 go out and 5 remain with
    // cutAfter 5, then 4 more and 1 remains with cutAfter 1. That last byte is written and the
    // connection aborted. Passing -1 instead would end it with a normal close.
    QTimer::singleShot(intervalMs, socket, [socket, sent, chunkSize, intervalMs, cut] {
        // The rest as if it were the whole body, cut where the first call cut it.
        writeBody(socket, sent.mid(chunkSize), chunkSize, intervalMs, cut ? sent.size() - chunkSize : -1);
    });
}
