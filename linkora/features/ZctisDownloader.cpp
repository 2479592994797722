/*
 * Runs one download over its own TLS socket, from connecting to a single end state. start()
 * connects, startDownload() sends the subclass's request once the link is encrypted, and
 * readServerData() feeds decoded text to the parser, whose completed messages reach
 * handleResponseMsg(). The end signals set m_ended through markEnded(), and the slots test that
 * flag so that late events are dropped. An idle timer covers the wait for the server.
 */
#include "ZctisDownloader.h"

#include "ProtocolConstants.h"
#include "SimpleXmlParser.h"
#include "Tracewell.h"
#include "ZXmlMessage.h"

#include <QtCore/QDebug>
#include <QtCore/QTextCodec>
#include <QtCore/QTimer>
#include <QtNetwork/QSslSocket>

namespace
{

const char kSigStartDownload[] = "void ZctisDownloader::startDownload()";
const char kSigReadServerData[] = "void ZctisDownloader::readServerData()";
const char kSigTcpError[] = "void ZctisDownloader::onTcpError(QAbstractSocket::SocketError)";
const char kSigSslErrors[] = "void ZctisDownloader::onSslErrors(const QList<QSslError> &)";
const char kSigIdle[] = "void ZctisDownloader::onIdleTimeout()";
const char kSendingRequest[] = "Sending request:";
const char kServerReported[] = "Server reported:";
const char kTcpError[] = "TCP error:";
const char kSslError[] = "SSL error:";

} // namespace

ZctisDownloader::ZctisDownloader(const QString &apiVersion, Logger *logger, QObject *parent)
    : QObject(parent)
    , m_parser(new SimpleXmlParser(this))
    , m_logger(logger)
    , m_apiVersion(apiVersion)
    , m_idleTimer(new QTimer(this))
{
    // Queued connections copy their arguments by type name, so SocketError must be registered
    // before onTcpError can receive it that way.
    qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
    qRegisterMetaType<QList<QSslError>>("QList<QSslError>");
    m_parser->rootTag = QLatin1String(rootTag);
    connect(m_parser, &SimpleXmlParser::messageCompleted, this, &ZctisDownloader::handleData, Qt::DirectConnection);
    m_idleTimer->setSingleShot(true);
    connect(m_idleTimer, &QTimer::timeout, this, &ZctisDownloader::onIdleTimeout);
    // Made first, so they run before the owner hears of the end.
    connect(this, &ZctisDownloader::sigFinished, this, &ZctisDownloader::markEnded);
    connect(this, &ZctisDownloader::sigError, this, &ZctisDownloader::markEnded);
    connect(this, &ZctisDownloader::sigDisconnected, this, &ZctisDownloader::markEnded);
}

ZctisDownloader::~ZctisDownloader()
{
    destroySocket(true);
}

// Without a logger the record is built on null, so callers stream into it without testing m_logger
// themselves.
LogRecord ZctisDownloader::log(int priority) const
{
    return m_logger ? (*m_logger << priority) : LogRecord(nullptr, priority);
}

void ZctisDownloader::markEnded()
{
    m_ended = true;
    m_idleTimer->stop();
}

void ZctisDownloader::start()
{
    // A second start() drops the earlier connection, its path and any half-received message, so
    // nothing of it mixes with the new reply.
    destroySocket(true);
    m_outputFilePath.clear();
    m_parser->emptyBuffer();
    m_ended = false;
    m_decoder.reset(QTextCodec::codecForName("UTF-8")->makeDecoder());

    m_socket = new QSslSocket();
    m_socket->setProtocol(QSsl::TlsV1_2OrLater);
    connect(m_socket, &QIODevice::readyRead, this, &ZctisDownloader::readServerData, Qt::QueuedConnection);
    connect(m_socket, &QSslSocket::encrypted, this, &ZctisDownloader::startDownload, Qt::QueuedConnection);
    connect(m_socket, &QAbstractSocket::disconnected, this, &ZctisDownloader::serverDisconnected, Qt::QueuedConnection);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &ZctisDownloader::onTcpError, Qt::QueuedConnection);
    // Direct: it runs inside the handshake. The errors are logged, never ignored.
    connect(m_socket,
            QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors),
            this,
            &ZctisDownloader::onSslErrors,
            Qt::DirectConnection);
    // Started before connecting, so the limit also covers the name lookup and the handshake.
    m_idleTimer->start(m_idleTimeoutMs);
    m_socket->connectToHostEncrypted(serverAddress, serverPort, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void ZctisDownloader::close()
{
    destroySocket(false);
}

void ZctisDownloader::abort()
{
    destroySocket(true);
}

// The only place that gives up the socket, which has no parent to delete it.
void ZctisDownloader::destroySocket(bool abort)
{
    if (!m_socket)
        return;
    // Cut first: otherwise the disconnect caused below would come back as serverDisconnected() and
    // be reported as an error.
    m_socket->disconnect(this);
    if (abort)
        m_socket->abort();
    else
        m_socket->disconnectFromHost();
    m_socket->deleteLater();
    // Null at once, though the object lives until the event loop deletes it. Slot calls already
    // queued recognise a dropped socket by this.
    m_socket = nullptr;
}

void ZctisDownloader::startDownload()
{
    if (!m_socket || m_ended)
        return;
    m_idleTimer->start(m_idleTimeoutMs);
    // What the server sends before the request (its banner) is not a reply.
    qDebug() << kSigStartDownload << m_decoder->toUnicode(m_socket->readAll());

    const QString request = getRequestMsg();
    QString logged = request;
    // Only the logged copy loses the token. The search text is entity-encoded because that is how
    // the token has to appear in the request for the replacement to match.
    if (!authToken.isEmpty()) {
        const QString tag = ZXML::AuthToken::Token();
        logged.replace(xmlStartTag(tag) + SimpleXmlParser::encodeEntities(authToken) + xmlEndTag(tag),
                       xmlStartTag(tag) + xmlEndTag(tag));
    }
    log(TRWL::PRIO_TRACE) << kSigStartDownload << kSendingRequest << logged << TRWL::endl;
    m_socket->write(request.toUtf8());
}

void ZctisDownloader::readServerData()
{
    if (!m_socket || m_ended)
        return;
    QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty())
        return;
    m_idleTimer->start(m_idleTimeoutMs);
    // Text ends at the first zero byte of a read: five bytes a, b, zero, c, d leave only ab.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    const QString text = m_decoder->toUnicode(bytes);
    log(TRWL::PRIO_TRACE) << kSigReadServerData << kServerReported << text << TRWL::endl;
    // Last: a completed reply may end the download and the socket with it.
    m_parser->addData(text);
}

void ZctisDownloader::handleData()
{
    // m_ended is tested before each message because a handler may emit sigFinished or sigError.
    // Messages still pending then stay unread until start() empties the parser.
    while (!m_ended && m_parser->hasPendingMessages())
        handleResponseMsg(m_parser->getNextMessage());
}

void ZctisDownloader::serverDisconnected()
{
    destroySocket(true);
    // After a finished download or a reported error, the server's disconnect is expected and stays
    // silent.
    if (m_ended)
        return;
    // The file was not stored: whatever came was not the whole reply.
    emit sigError(QLatin1String(errorClosedEarly));
    emit sigDisconnected();
}

void ZctisDownloader::onTcpError(QAbstractSocket::SocketError error)
{
    if (!m_socket || m_ended)
        return;
    // Taken before destroySocket(), which sets m_socket to null.
    const QString text = m_socket->errorString();
    qDebug() << kTcpError << text << error;
    log(TRWL::PRIO_TRACE) << kSigTcpError << kTcpError << text << int(error) << TRWL::endl;
    destroySocket(true);
    emit sigError(text);
}

// Since nothing here calls ignoreSslErrors(), Qt fails the handshake after this slot, and the
// failure reaches the owner through onTcpError().
void ZctisDownloader::onSslErrors(const QList<QSslError> &errList)
{
    for (const QSslError &error : errList) {
        qDebug() << kSslError << error.errorString();
        log(TRWL::PRIO_TRACE) << kSigSslErrors << kSslError << error.errorString() << TRWL::endl;
    }
}

// Limits silence, not total time: with the default of 60000 ms, a ten-minute download goes on as
// long as data arrives at least once a minute.
void ZctisDownloader::onIdleTimeout()
{
    if (m_ended)
        return;
    log(TRWL::PRIO_ERROR) << kSigIdle << errorTimedOut << TRWL::endl;
    destroySocket(true);
    emit sigError(QLatin1String(errorTimedOut));
}
