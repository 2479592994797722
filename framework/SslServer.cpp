/*
 * Accepts TCP connections and queues each as a QSslSocket, encrypted unless the configuration
 * disables SSL. The listen overloads go through loadCredentials first, which fills the certificate
 * and key that incomingConnection later gives to the sockets. A queued socket reports its errors
 * to the two slots, which find it again through sender(). Both loggers are made in the constructor
 * and must outlive the sockets, since the slots write to them.
 */
#include "SslServer.h"

#include "MvLoggerFactory.h"
#include "Tracewell.h"

#include <QtCore/QFile>
#include <QtCore/QMetaType>
#include <QtCore/QtDebug>
#include <QtNetwork/QSslSocket>

namespace
{

// A file that cannot be opened gives the same empty array as an empty file; loadCredentials then
// ends up with a null certificate or key and reports that.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

SslServer::SslServer(const MvServerConfig &config, QObject *parent)
    : QTcpServer(parent)
    , m_config(config)
{
    fileLogger = MvLoggerFactory::fileLogger(m_config.loggerName,
                                             m_config.logFileName,
                                             m_config.writerConfig,
                                             QLatin1String(moduleName));
    consoleLogger = MvLoggerFactory::consoleLogger(m_config.loggerName, QLatin1String(moduleName));
}

SslServer::~SslServer()
{
    // Closed first, so that no new connection joins the queue while it is being emptied.
    close();
    // Queued sockets have no parent; the ones nobody took go with the server.
    while (QTcpSocket *socket = nextPendingConnection())
        delete socket;
    // The slots log through these, so they go after the sockets that can still call them.
    delete fileLogger;
    delete consoleLogger;
}

bool SslServer::listen()
{
    if (m_config.listenMode == 1)
        return listen(m_config.address, m_config.portRangeFrom, m_config.portRangeTo);
    return listen(m_config.address, m_config.port);
}

bool SslServer::listen(const QHostAddress &address, quint16 from, int to)
{
    // Loaded once for the whole range, not again for each port tried.
    if (!loadCredentials())
        return false;
    // The upper bound is exclusive, and the cap keeps the cast to quint16 from wrapping: from
    // 65534 with to 70000 tries 65534 and 65535, then stops. An empty range tries nothing and
    // returns false.
    const int end = qMin(to, 65536);
    for (int port = from; port < end; ++port) {
        if (QTcpServer::listen(address, quint16(port)))
            return true;
    }
    return false;
}

bool SslServer::listen(const QHostAddress &address, quint16 port)
{
    // The order matters: when the credentials fail, the port is never bound.
    return loadCredentials() && QTcpServer::listen(address, port);
}

void SslServer::setLogLevel(int level)
{
    // Only the file logger follows this level; the console logger keeps its own.
    fileLogger->setVerbosityAcceptedLevel(level);
}

// Certificate and key are read once, before listening: a server that could never
// complete a handshake does not listen at all.
bool SslServer::loadCredentials()
{
    if (m_config.disableSsl)
        return true;

    // Unreadable or non-PEM data gives an empty list. Of several certificates in the file only the
    // first is used.
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(readAll(m_config.certificateFile), QSsl::Pem);
    m_certificate = certificates.isEmpty() ? QSslCertificate() : certificates.first();
    const QByteArray keyPem = readAll(m_config.privateKeyFile);
    m_privateKey = QSslKey(keyPem, QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey, m_config.keyPassPhrase);
    // RSA, or else EC: the local API makes its identities on P-256.
    if (m_privateKey.isNull())
        m_privateKey = QSslKey(keyPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey, m_config.keyPassPhrase);

    // Certificate and key are both checked before returning, so one attempt logs the problems of
    // both.
    bool usable = true;
    if (m_certificate.isNull()) {
        log(TRWL::PRIO_ERROR, QLatin1String(logUnreadableCertificate) + m_config.certificateFile);
        usable = false;
    } else if (m_certificate.isBlacklisted()) {
        log(TRWL::PRIO_ERROR, QLatin1String(logBlacklisted) + m_config.certificateFile);
        usable = false;
    }
    if (m_privateKey.isNull()) {
        log(TRWL::PRIO_ERROR, QLatin1String(logInvalidKey) + QLatin1Char(' ') + m_config.privateKeyFile);
        usable = false;
    }
    if (!usable)
        log(TRWL::PRIO_ERROR, QLatin1String(logNotListening));
    return usable;
}

void SslServer::incomingConnection(qintptr socketDescriptor)
{
    auto *socket = new QSslSocket;
    // Has to be set before the handshake starts; clients that offer only older protocols are then
    // refused.
    socket->setProtocol(QSsl::TlsV1_2OrLater);

    if (!socket->setSocketDescriptor(socketDescriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        log(TRWL::PRIO_ERROR, QLatin1String(logBadDescriptor));
        qCritical() << criticalBadDescriptor;
        // Nothing is connected to the socket and it is not queued yet, so it can be deleted at
        // once.
        delete socket;
        return;
    }
    // A null peer address means that the client has already gone. The socket is dropped before it
    // is queued, so connectedClient is not emitted for it.
    if (socket->peerAddress().isNull()) {
        log(TRWL::PRIO_ERROR, QLatin1String(logDisconnected));
        qCritical() << criticalDisconnected;
        socket->abort();
        socket->close();
        socket->deleteLater();
        return;
    }

    qRegisterMetaType<QAbstractSocket::SocketError>();
    connect(socket, &QAbstractSocket::errorOccurred, this, &SslServer::onSocketError);

    // The error slot, certificate and key must all be in place before startServerEncryption,
    // because the handshake uses them.
    if (!m_config.disableSsl) {
        connect(socket, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), this, &SslServer::onSslErrors);
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_privateKey);
        socket->startServerEncryption();
    }

    // Queued before the signal, so that a slot on connectedClient can take the socket with
    // nextPendingConnection straight away.
    addPendingConnection(socket);
    emit connectedClient();
}

// Runs while the handshake waits for a verdict: ignoreSslErrors counts only if it is called before
// this slot returns, so the connection must stay a direct one.
void SslServer::onSslErrors(const QList<QSslError> &errors)
{
    QList<QSslError> toIgnore;
    for (const QSslError &error : errors) {
        if (error.error() == QSslError::NoError)
            continue;
        log(TRWL::PRIO_ERROR, QLatin1String(logSslError) + error.errorString());
        const bool selfSigned = error.error() == QSslError::SelfSignedCertificate
            || error.error() == QSslError::SelfSignedCertificateInChain;
        // With the option on, a self-signed certificate that has also expired puts only the first
        // error on the list, so the handshake still ends.
        if (selfSigned && m_config.allowSelfSignedClientCert) {
            log(TRWL::PRIO_INFO, QLatin1String(logSelfSignedOk));
            toIgnore.append(error);
        }
    }

    // sender() is null when the slot is called directly and not through a signal; there is no
    // socket to decide about then.
    auto *socket = qobject_cast<QSslSocket *>(sender());
    if (!socket)
        return;
    if (m_config.ignoreAllSslErrors) {
        log(TRWL::PRIO_WARNING, QLatin1String(logIgnoreAll));
        socket->ignoreSslErrors();
    } else {
        // Any error not on the list ends the handshake.
        log(TRWL::PRIO_WARNING, QLatin1String(logIgnoreSome));
        if (!toIgnore.isEmpty())
            socket->ignoreSslErrors(toIgnore);
    }
}

void SslServer::onSocketError(QAbstractSocket::SocketError)
{
    auto *socket = qobject_cast<QAbstractSocket *>(sender());
    if (!socket) {
        log(TRWL::PRIO_ERROR, QLatin1String(logNullSocket));
        return;
    }
    log(TRWL::PRIO_WARNING,
        QString::fromLatin1(logSocketError)
            .arg(socket->errorString(), socket->peerAddress().toString())
            .arg(socket->peerPort()));
}

void SslServer::log(int priority, const QString &text)
{
    *fileLogger << priority << text << TRWL::endl;
    *consoleLogger << priority << text << TRWL::endl;
}
