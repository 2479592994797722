/*
 * Plays the server side of the ZCTI protocol over TLS on localhost, for tests that drive a real
 * client. start() obtains the certificates and listens. Each accepted socket gets a Client record,
 * and its bytes pass through a decoder and two parsers. A finished message is recorded and
 * signalled first and answered afterwards, either by an automatic reply set by the test or by the
 * built-in login, keep-alive and logoff handling. The certificates are shared by the process under
 * a mutex, while the rest of the state belongs to one server object. The wait functions run the
 * event loop, so client and server can share a thread.
 */
#include "FakeCtiServer.h"

#include "MvServerConfig.h"
#include "SimpleXmlParser.h"
#include "SslServer.h"
#include "TestCertificates.h"
#include "TestTools.h"
#include "Tracewell.h"

#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextCodec>
#include <QtCore/QTimer>
#include <QtCore/QUuid>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslSocket>
#include <QtTest/QTest>

namespace
{

// The .invalid domain is reserved and never resolves, so this name can't match the host a client
// connects to.
const char kWrongHostName[] = "wrong-host.invalid";

// One set of certificates per process: making RSA keys takes a while, so the
// untrusted and wrong-host ones are made only once a server presents them.
struct Pki {
    TestCertificates certificates;
    bool ok = false;
    // Set once trustTestCa() has added the CA to the process-wide TLS defaults, so that it is not
    // added again.
    bool trusted = false;
    bool untrusted = false;
    bool wrongHost = false;
    QString error;
};

// An empty certificate path means that pki() makes a CA of its own instead of adopting one.
struct CaFiles {
    QString certificate;
    QString key;
};

CaFiles &caFiles()
{
    static CaFiles files;
    return files;
}

// Guards caFiles() and the Pki. QMutex is not recursive, so code that needs both calls pki(),
// which locks by itself, before taking the lock. The other order would deadlock.
QMutex &pkiMutex()
{
    static QMutex mutex;
    return mutex;
}

// Signs a certificate with the same CA as the normal one but for another host name, so the name is
// the only thing for a client to object to. The caller holds pkiMutex().
bool makeWrongHost(TestCertificates &certs, QString &error)
{
    const QString dir = certs.directory();
    const QString ext = dir + QStringLiteral("/wronghost.ext");
    QFile file(ext);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The extensions go into a file because "openssl x509 -req" takes them from -extfile here.
    // Host name checks look at the subjectAltName.
    file.write(
        "basicConstraints=critical,CA:FALSE\n"
        "keyUsage=critical,digitalSignature,keyEncipherment\n"
        "extendedKeyUsage=serverAuth\n"
        "subjectAltName=DNS:"
        + QByteArray(kWrongHostName) + "\n");
    file.close();
    const QString csr = dir + QStringLiteral("/wronghost.csr");
    const TestTools::Result request = TestTools::run(QStringLiteral("openssl"),
                                                     {QStringLiteral("req"),
                                                      QStringLiteral("-new"),
                                                      QStringLiteral("-newkey"),
                                                      QStringLiteral("rsa:2048"),
                                                      QStringLiteral("-nodes"),
                                                      QStringLiteral("-keyout"),
                                                      certs.keyPath(QStringLiteral("wronghost")),
                                                      QStringLiteral("-subj"),
                                                      QStringLiteral("/CN=") + QLatin1String(kWrongHostName),
                                                      QStringLiteral("-out"),
                                                      csr});
    if (!request.ok()) {
        error = QString::fromUtf8(request.describe());
        return false;
    }
    // A fixed serial number saves openssl from keeping a serial file next to the CA.
    const TestTools::Result sign = TestTools::run(QStringLiteral("openssl"),
                                                  {QStringLiteral("x509"),
                                                   QStringLiteral("-req"),
                                                   QStringLiteral("-in"),
                                                   csr,
                                                   QStringLiteral("-CA"),
                                                   certs.certificatePath(QStringLiteral("ca")),
                                                   QStringLiteral("-CAkey"),
                                                   certs.keyPath(QStringLiteral("ca")),
                                                   QStringLiteral("-set_serial"),
                                                   QStringLiteral("0x5151"),
                                                   QStringLiteral("-days"),
                                                   QStringLiteral("2"),
                                                   QStringLiteral("-sha256"),
                                                   QStringLiteral("-extfile"),
                                                   ext,
                                                   QStringLiteral("-out"),
                                                   certs.certificatePath(QStringLiteral("wronghost"))});
    if (!sign.ok()) {
        error = QString::fromUtf8(sign.describe());
        return false;
    }
    return true;
}

// Makes the CA and the normal server certificate on the first call. Later calls return the same
// object, whether that worked or not.
Pki &pki()
{
    static Pki instance;
    static bool made = false;
    QMutexLocker lock(&pkiMutex());
    if (made)
        return instance;
    // Set before the work starts, so a failure is remembered together with its error and openssl
    // is not run again on each call.
    made = true;
    if (!TestCertificates::opensslAvailable()) {
        instance.error = QStringLiteral("openssl is not installed");
        return instance;
    }
    TestCertificates &c = instance.certificates;
    const CaFiles &ca = caFiles();
    // The && makes the server certificate only if there is a CA to sign it, and errorString() then
    // tells which step failed.
    instance.ok = (ca.certificate.isEmpty() ? c.makeCa(QStringLiteral("ca"), QStringLiteral("zcti test CA"))
                                            : c.adoptCa(QStringLiteral("ca"), ca.certificate, ca.key))
        && c.makeSigned(QStringLiteral("server"),
                        QStringLiteral("localhost"),
                        QStringLiteral("ca"),
                        TestCertificates::ServerAuth);
    if (!instance.ok)
        instance.error = c.errorString();
    return instance;
}

// The certificate of a mode, made the first time; false with error set when it cannot be.
bool presentable(FakeCtiServer::CertificateMode mode, QString &error)
{
    // Called before the lock below, because pki() takes the same mutex.
    Pki &p = pki();
    if (!p.ok) {
        error = p.error;
        return false;
    }
    QMutexLocker lock(&pkiMutex());
    TestCertificates &c = p.certificates;
    // Trusted enters neither branch, as pki() has already made its certificate. The same goes for
    // a mode whose certificate exists.
    bool ok = true;
    if (mode == FakeCtiServer::Untrusted && !p.untrusted) {
        ok = c.makeCa(QStringLiteral("untrusted-ca"), QStringLiteral("zcti untrusted CA"))
            && c.makeSigned(QStringLiteral("untrusted-server"),
                            QStringLiteral("localhost"),
                            QStringLiteral("untrusted-ca"),
                            TestCertificates::ServerAuth);
        if (!ok)
            error = c.errorString();
        // Stays false after a failure, so the next attempt to present this mode tries again.
        p.untrusted = ok;
    } else if (mode == FakeCtiServer::WrongHost && !p.wrongHost) {
        ok = makeWrongHost(c, error);
        p.wrongHost = ok;
    }
    return ok;
}

// These names must match the ones used when the files were made, since listenNow() derives both
// the certificate and the key path from them.
QString certificateName(FakeCtiServer::CertificateMode mode)
{
    switch (mode) {
    case FakeCtiServer::Untrusted:
        return QStringLiteral("untrusted-server");
    case FakeCtiServer::WrongHost:
        return QStringLiteral("wronghost");
    default:
        return QStringLiteral("server");
    }
}

QString escaped(const QString &text)
{
    return SimpleXmlParser::encodeEntities(text);
}

// element("ExitCode", "0") gives "<ExitCode>0</ExitCode>". The value is passed through the entity
// encoder, the name is not.
QString element(const char *name, const QString &value)
{
    const QString tag = QLatin1String(name);
    return QLatin1Char('<') + tag + QLatin1Char('>') + escaped(value) + QLatin1String("</") + tag + QLatin1Char('>');
}

// The first element of a request's body: after Request (and its Token) or Info.
QString requestTag(const QString &message)
{
    // For "<Request><Token>t</Token><Login>" the second capture is "Login". A message without such
    // a body gives an empty tag: it is still recorded, but none of the built-in answers match it.
    static const QRegularExpression body(
        QStringLiteral("<(Request|Info)>(?:\\s*<Token>.*?</Token>)?\\s*<([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = body.match(message);
    return match.hasMatch() ? match.captured(2) : QString();
}

} // namespace

// Owned by m_clients through plain pointers and deleted only in stop() and onClientGone().
// Callbacks that may run later keep the id and look the client up with find().
struct FakeCtiServer::Client {
    // Becomes null by itself when the socket is destroyed, hence the checks before each use.
    QPointer<QSslSocket> socket;
    int id = 0;
    // Position of this connection's text in m_rawTexts, which stays there after the client has
    // gone.
    int rawIndex = 0;
    bool encrypted = false;
    // Keeps state between reads. A character split over two packets, such as 0xC3 in one and 0xA9
    // in the next, still comes out as one letter.
    std::unique_ptr<QTextDecoder> decoder;
    SimpleXmlParser messages; // ZCTI
    SimpleXmlParser bare; // the password change, which has no envelope
};

FakeCtiServer::LoginReply FakeCtiServer::LoginReply::accept(const QString &exten)
{
    LoginReply reply;
    reply.exten = exten;
    return reply;
}

FakeCtiServer::LoginReply FakeCtiServer::LoginReply::refuse(int exitCode, const QString &reason)
{
    LoginReply reply;
    reply.kind = Refuse;
    reply.exitCode = exitCode;
    reply.reason = reason;
    return reply;
}

FakeCtiServer::LoginReply FakeCtiServer::LoginReply::silent()
{
    LoginReply reply;
    reply.kind = Silent;
    return reply;
}

FakeCtiServer::LoginReply FakeCtiServer::LoginReply::rawText(const QString &xml)
{
    LoginReply reply;
    reply.kind = Raw;
    reply.raw = xml;
    return reply;
}

FakeCtiServer::AutoReply FakeCtiServer::AutoReply::whole(const QString &xml)
{
    AutoReply reply;
    reply.bytes = xml.toUtf8();
    return reply;
}

FakeCtiServer::FakeCtiServer(QObject *parent)
    : QObject(parent)
{
    // Makes the type known to the meta-object system, which signal spies and queued connections
    // need to copy a Request.
    qRegisterMetaType<FakeCtiServer::Request>();
}

FakeCtiServer::~FakeCtiServer()
{
    stop();
}

// Has to be called before anything uses pki(). That function reads the paths once, and a later
// change has no effect on the certificates.
void FakeCtiServer::useCa(const QString &certificateFile, const QString &keyFile)
{
    QMutexLocker lock(&pkiMutex());
    caFiles() = {certificateFile, keyFile};
}

QString FakeCtiServer::caCertificatePath()
{
    Pki &p = pki();
    return p.ok ? p.certificates.certificatePath(QStringLiteral("ca")) : QString();
}

QSslCertificate FakeCtiServer::caCertificate()
{
    Pki &p = pki();
    return p.ok ? p.certificates.certificate(QStringLiteral("ca")) : QSslCertificate();
}

QString FakeCtiServer::certificateError()
{
    return pki().error;
}

// Changes the default TLS configuration of the whole process. Sockets take over the defaults when
// they are created, so clients have to be created after this call.
bool FakeCtiServer::trustTestCa()
{
    Pki &p = pki();
    if (!p.ok)
        return false;
    QMutexLocker lock(&pkiMutex());
    if (p.trusted)
        return true;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(p.certificates.certificate(QStringLiteral("ca")));
    QSslConfiguration::setDefaultConfiguration(configuration);
    p.trusted = true;
    return true;
}

// Port 0 lets the system choose, and listenNow() stores the port that was given.
bool FakeCtiServer::start(quint16 port)
{
    if (!pki().ok) {
        m_error = pki().error;
        return false;
    }
    m_port = port;
    return listenNow();
}

// Shared by start() and setCertificateMode(). On failure m_error is set and the server is left not
// listening.
bool FakeCtiServer::listenNow()
{
    if (!presentable(m_mode, m_error))
        return false;
    Pki &p = pki();
    MvServerConfig config;
    config.address = QHostAddress(QHostAddress::LocalHost);
    config.listenMode = 0;
    config.port = m_port;
    config.certificateFile = p.certificates.certificatePath(certificateName(m_mode));
    config.privateKeyFile = p.certificates.keyPath(certificateName(m_mode));
    config.loggerName = QStringLiteral("FakeCtiServer");
    config.logFileName = p.certificates.directory() + QStringLiteral("/fakecti-ssl.log");
    m_server.reset(new SslServer(config));
    m_server->setLogLevel(TRWL::PRIO_ERROR);
    // Connected before listen(), so a client can't arrive while nobody handles the signal.
    connect(m_server.get(), &SslServer::connectedClient, this, &FakeCtiServer::onNewConnection);
    if (!m_server->listen(config.address, m_port)) {
        m_error = m_server->errorString();
        m_server.reset();
        return false;
    }
    // With port 0 this might become 40123. A restart by setCertificateMode() then listens on 40123
    // again, and address() stays valid for the clients.
    m_port = m_server->serverPort();
    return true;
}

void FakeCtiServer::stop()
{
    // The listening socket goes first, so no new client is added while the list is being emptied.
    if (m_server) {
        m_server->close();
        m_server.reset();
    }
    for (Client *client : qAsConst(m_clients)) {
        if (client->socket) {
            // Cut off before abort(), which can emit disconnected. The handlers here are not run
            // for these clients, and clientDisconnected is not emitted for them either.
            client->socket->disconnect(this);
            client->socket->abort();
            // Deleted later and not at once, because stop() may be running inside a signal of this
            // very socket.
            client->socket->deleteLater();
        }
        delete client;
    }
    m_clients.clear();
}

QString FakeCtiServer::address() const
{
    return host() + QLatin1Char(':') + QString::number(m_port);
}

void FakeCtiServer::setCertificateMode(CertificateMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // Only a running server is restarted. Connected clients keep their session, since their
    // sockets belong to this object and not to m_server. Before start() the mode is just noted, so
    // no certificate is made for it yet.
    if (m_server) {
        m_server.reset();
        listenNow();
    }
}

// Also switches a disabled banner back on. The API version is used again in keep-alive answers,
// and in login replies that bring none of their own.
void FakeCtiServer::setBanner(const QString &apiVersion, const QString &minApiVersion)
{
    m_bannerApi = apiVersion;
    m_bannerMinApi = minApiVersion;
    m_bannerEnabled = true;
}

void FakeCtiServer::setBannerEnabled(bool enabled)
{
    m_bannerEnabled = enabled;
}

void FakeCtiServer::setLoginReply(const LoginReply &reply)
{
    m_loginReply = reply;
}

// One reply per tag, with a new one replacing the old. An entry for "Login" takes the place of the
// built-in login answer, and loginAccepted is then not emitted.
void FakeCtiServer::setAutoReply(const QString &requestTag, const AutoReply &reply)
{
    m_autoReplies.insert(requestTag, reply);
}

void FakeCtiServer::clearAutoReplies()
{
    m_autoReplies.clear();
}

void FakeCtiServer::setAutoAckKeepAlive(bool enabled)
{
    m_autoAckKeepAlive = enabled;
}

void FakeCtiServer::setCloseOnLogout(bool close)
{
    m_closeOnLogout = close;
}

// Requests are still read, recorded and signalled, but the banner and the answers to them are held
// back. What was skipped is not made up for by resume(). Explicit sends still go out, as do the
// remaining pieces of an automatic reply.
void FakeCtiServer::stall()
{
    m_stalled = true;
}

void FakeCtiServer::resume()
{
    m_stalled = false;
}

void FakeCtiServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied. m_server is
    // looked at each time round because a slot of clientConnected may have stopped the server.
    while (QTcpSocket *pending = m_server ? m_server->nextPendingConnection() : nullptr) {
        auto *socket = qobject_cast<QSslSocket *>(pending);
        if (!socket) {
            pending->deleteLater();
            continue;
        }
        // Takes the socket away from the SslServer, whose destruction would otherwise delete it
        // along with its children.
        socket->setParent(this);
        auto *client = new Client;
        client->socket = socket;
        client->id = ++m_connectionCount;
        // Taken before the append below, so it is the index of the entry about to be added: with
        // two texts stored, the third connection gets 2.
        client->rawIndex = m_rawTexts.size();
        client->decoder.reset(QTextCodec::codecForName("UTF-8")->makeDecoder());
        // Both parsers see the same text and differ only in the root element they look for.
        client->messages.rootTag = QStringLiteral("ZCTI");
        client->bare.rootTag = QStringLiteral("ChangePWD");
        m_rawTexts.append(QString());
        m_clients.append(client);
        // By id: a notice may arrive after the client is gone. Queued, so a
        // client never goes away under its own handler.
        const int id = client->id;
        connect(socket, &QSslSocket::encrypted, this, [this, id] {
            if (Client *c = find(id))
                onEncrypted(c);
        });
        connect(socket, &QIODevice::readyRead, this, [this, id] {
            if (Client *c = find(id))
                onReadyRead(c);
        });
        connect(
            socket,
            &QAbstractSocket::disconnected,
            this,
            [this, id] {
                if (Client *c = find(id))
                    onClientGone(c);
            },
            Qt::QueuedConnection);
        emit clientConnected(id);
        // The connection may have broken before the handlers above were attached. No disconnected
        // signal would follow then, so the client is removed here.
        if (socket->state() != QAbstractSocket::ConnectedState)
            onClientGone(client);
    }
}

FakeCtiServer::Client *FakeCtiServer::find(int id) const
{
    for (Client *client : m_clients) {
        if (client->id == id)
            return client;
    }
    return nullptr;
}

void FakeCtiServer::onEncrypted(Client *client)
{
    // Until this is set, send(), sendBytes() and sendTo() pass the client over, and its loss
    // counts as a failed handshake.
    client->encrypted = true;
    emit clientEncrypted(client->id);
    if (m_bannerEnabled && !m_stalled) {
        // Built by hand because the banner has neither the UUID and time stamp nor the Response
        // element that envelope() adds.
        write(client,
              QStringLiteral("<ZCTI>") + element("API", m_bannerApi) + element("MinAPI", m_bannerMinApi)
                  + QStringLiteral("</ZCTI>"));
    }
}

void FakeCtiServer::onReadyRead(Client *client)
{
    if (!client->socket)
        return;
    const QByteArray bytes = client->socket->readAll();
    if (bytes.isEmpty())
        return;
    emit bytesReceived(client->id, bytes);
    const QString text = client->decoder->toUnicode(bytes);
    // Stored before parsing, so text that never becomes a complete message can still be inspected.
    m_rawTexts[client->rawIndex] += text;
    client->messages.addData(text);
    client->bare.addData(text);
    // Password changes are recorded and signalled but get no built-in answer. They are taken
    // first, so from a single read they are listed ahead of ZCTI messages that arrived earlier.
    while (client->bare.hasPendingMessages()) {
        Request request{QStringLiteral("ChangePWD"),
                        client->bare.getNextMessage(),
                        client->id,
                        QDateTime::currentDateTimeUtc()};
        m_requests.append(request);
        emit requestReceived(request);
    }
    while (client->messages.hasPendingMessages())
        handleMessage(client, client->messages.getNextMessage());
}

void FakeCtiServer::handleMessage(Client *client, const QString &message)
{
    const Request request{requestTag(message), message, client->id, QDateTime::currentDateTimeUtc()};
    m_requests.append(request);
    emit requestReceived(request);
    // Comes after the recording, so a test can still see what a client sends to a stalled server.
    if (m_stalled || !client->socket)
        return;
    // Automatic replies come first and replace the built-in behaviour for their tag, KeepAlive and
    // Logoff included.
    if (m_autoReplies.contains(request.tag)) {
        answerAuto(client, m_autoReplies.value(request.tag));
    } else if (request.tag == QLatin1String("Login")) {
        answerLogin(client);
    } else if (request.tag == QLatin1String("KeepAlive") && m_autoAckKeepAlive) {
        write(client, envelope(QStringLiteral("<KAACK/>"), m_bannerApi));
    } else if (request.tag == QLatin1String("Logoff") && m_closeOnLogout) {
        client->socket->disconnectFromHost();
    }
}

void FakeCtiServer::answerLogin(Client *client)
{
    // A copy, so a delayed answer uses the reply that was set when the login arrived, even if the
    // test changes it meanwhile.
    const LoginReply reply = m_loginReply;
    if (reply.kind == LoginReply::Silent)
        return;
    const int id = client->id;
    auto answer = [this, id, reply] {
        Client *c = find(id);
        // With a delay the client may have gone or the server may have been stalled by now, and
        // the answer is then dropped.
        if (!c || m_stalled)
            return;
        write(c, loginReplyText(reply));
        // Only for Accept. A Raw reply does not raise the signal even if its text is an
        // acceptance, so steps that wait for a login stay silent.
        if (reply.kind == LoginReply::Accept)
            emit loginAccepted(id);
    };
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, this, answer);
    else
        answer();
}

void FakeCtiServer::answerAuto(Client *client, const AutoReply &reply)
{
    AutoReply piece = reply;
    // closeAfter is the number of bytes to send before hanging up: 0 closes without sending
    // anything, and a negative value sends the whole reply and keeps the connection.
    if (reply.closeAfter >= 0)
        piece.bytes = reply.bytes.left(reply.closeAfter);
    // Without a chunk size the reply goes out in one piece. At least 1 is used, so the size stays
    // positive for an empty reply too.
    if (piece.chunkSize <= 0)
        piece.chunkSize = qMax(1, piece.bytes.size());
    writePiece(client->id, piece, 0);
}

// Writes one chunk and schedules the next. Ten bytes in chunks of four go out from offsets 0, 4
// and 8 as 4, 4 and 2 bytes. After the last one next is 12, which is past the end.
void FakeCtiServer::writePiece(int id, const AutoReply &reply, int from)
{
    // From the event loop: the client may have gone meanwhile.
    Client *client = find(id);
    if (!client || !client->socket)
        return;
    if (from < reply.bytes.size())
        client->socket->write(reply.bytes.mid(from, reply.chunkSize));
    const int next = from + reply.chunkSize;
    if (next < reply.bytes.size()) {
        QTimer::singleShot(reply.chunkIntervalMs, this, [this, id, reply, next] {
            writePiece(id, reply, next);
        });
        return;
    }
    // Reached only after the last chunk. disconnectFromHost() still sends what is waiting in the
    // socket's buffer before it closes.
    if (reply.closeAfter >= 0)
        client->socket->disconnectFromHost();
}

QString FakeCtiServer::loginReplyText(const LoginReply &reply, QString *uuid) const
{
    // A version set in the reply wins over the banner's, so a test can let the two differ.
    const QString api = reply.apiVersion.isEmpty() ? m_bannerApi : reply.apiVersion;
    switch (reply.kind) {
    case LoginReply::Raw:
        // Sent exactly as given, without an envelope, and uuid is left untouched.
        return reply.raw;
    case LoginReply::Refuse:
        return envelope(QStringLiteral("<Authenticated>") + element("ExitCode", QString::number(reply.exitCode))
                            + element("Reason", reply.reason) + QStringLiteral("</Authenticated>"),
                        api,
                        uuid);
    default:
        break;
    }
    // The accepted login, marked by exit code 0. Fields the test did not set are still sent, as
    // empty elements or with their defaults.
    return envelope(QStringLiteral("<Authenticated>") + element("ExitCode", QStringLiteral("0"))
                        + element("Exten", reply.exten) + element("Capabilities", reply.capabilities)
                        + element("CcRole", reply.ccRole) + element("Features", reply.features.join(QLatin1Char(',')))
                        + element("UserUuid", reply.userUuid) + element("MobileNumber", reply.mobileNumber)
                        + element("ChatID", reply.chatId) + element("FirstName", reply.firstName)
                        + element("LastName", reply.lastName) + element("SeenIpAddress", reply.seenIpAddress)
                        + element("LoginMessage", reply.loginMessage)
                        + element("ZeltronaFirmwareVersion", reply.firmwareVersion)
                        + element("ZeltronaSerialNumber", QStringLiteral("ZT000001"))
                        + element("ZeltronaPartNumber", QStringLiteral("ZT-PN-1")) + QStringLiteral("</Authenticated>"),
                    api,
                    uuid);
}

// Puts body inside Response as it is. Values in it must already be encoded, which element() does.
QString FakeCtiServer::envelope(const QString &body, const QString &apiVersion, QString *uuid)
{
    const QString id = QUuid::createUuid().toString();
    if (uuid)
        *uuid = id;
    return QStringLiteral("<ZCTI>") + element("API", apiVersion) + element("UUID", id)
        + element("Timestamp", QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")))
        + QStringLiteral("<Response>") + body + QStringLiteral("</Response></ZCTI>");
}

void FakeCtiServer::write(Client *client, const QString &text)
{
    if (client->socket)
        client->socket->write(text.toUtf8());
}

void FakeCtiServer::send(const QString &xml)
{
    sendBytes(xml.toUtf8());
}

void FakeCtiServer::sendBytes(const QByteArray &bytes)
{
    // Clients still in their handshake are left out, so they get neither this text nor a later
    // copy of it.
    for (Client *client : qAsConst(m_clients)) {
        if (client->socket && client->encrypted)
            client->socket->write(bytes);
    }
}

// An unknown or departed connection is ignored without any notice to the caller.
void FakeCtiServer::sendTo(int connection, const QString &xml)
{
    Client *client = find(connection);
    if (client && client->socket && client->encrypted)
        client->socket->write(xml.toUtf8());
}

// abort() discards unsent data, while the other way sends it before closing. The clients leave
// m_clients only later, through the queued handler, so clientCount() does not drop at once.
void FakeCtiServer::dropConnection(bool abort)
{
    // Loops over a copy, so a change to m_clients caused by closing a socket can't disturb the
    // iteration.
    const QList<Client *> clients = m_clients;
    for (Client *client : clients) {
        if (!client->socket)
            continue;
        if (abort)
            client->socket->abort();
        else
            client->socket->disconnectFromHost();
    }
}

void FakeCtiServer::onClientGone(Client *client)
{
    // A client that is no longer in the list has been dealt with already. This keeps it from being
    // counted or deleted twice.
    if (!m_clients.removeOne(client))
        return;
    // Gone before encryption was up, for instance because the client refused the certificate.
    if (!client->encrypted)
        ++m_failedHandshakes;
    if (client->socket) {
        client->socket->disconnect(this);
        client->socket->deleteLater();
    }
    // Noted before the delete. The signal goes out last, when the lists no longer contain the
    // client.
    const int id = client->id;
    delete client;
    emit clientDisconnected(id);
}

// In order of arrival and with an exact match of the tag. clearRequests() starts the record
// afresh, which also resets the counts seen by waitForRequest().
QList<FakeCtiServer::Request> FakeCtiServer::requests(const QString &tag) const
{
    QList<Request> found;
    for (const Request &request : m_requests) {
        if (request.tag == tag)
            found.append(request);
    }
    return found;
}

int FakeCtiServer::requestCount(const QString &tag) const
{
    return requests(tag).size();
}

void FakeCtiServer::clearRequests()
{
    m_requests.clear();
}

int FakeCtiServer::clientCount() const
{
    return m_clients.size();
}

// Keeps running the event loop while it waits, without which a server in this thread could neither
// accept nor read anything.
bool FakeCtiServer::spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

// Counts what has been recorded since the last clearRequests(), so a request that came before the
// call counts as well.
bool FakeCtiServer::waitForRequest(const QString &tag, int timeoutMs, int count)
{
    return spinUntil(
        [this, &tag, count] {
            return requestCount(tag) >= count;
        },
        timeoutMs);
}

// Compares with the total of connections accepted so far, including closed ones. To wait for a
// first reconnect, pass a count of 2.
bool FakeCtiServer::waitForConnection(int timeoutMs, int count)
{
    return spinUntil(
        [this, count] {
            return m_connectionCount >= count;
        },
        timeoutMs);
}

// Waits until no client is left, so it returns true at once if none has connected yet.
bool FakeCtiServer::waitForDisconnection(int timeoutMs)
{
    return spinUntil(
        [this] {
            return m_clients.isEmpty();
        },
        timeoutMs);
}
