#include "ClientApiServer.h"

#include "ApiServerTexts.h"
#include "LocalPeerCredentials.h"
#include "SimpleXmlParser.h"
#include "Tracewell.h"
#include "ZctiLogger.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtNetwork/QSslSocket>

using namespace ApiServerTexts;

namespace
{

enum ReplyCode { CodeSuccess = 0, CodeNoData = 1, CodeAuthFailed = 10, CodeUnknownCommand = 12 };

void mainLog(int priority, const char *signature, const QString &text)
{
    if (logger)
        *logger << priority << signature << text << TRWL::endl;
}

void mainLog(int priority, const char *signature, const char *text)
{
    mainLog(priority, signature, QString::fromLatin1(text));
}

// Element content: only the characters XML reserves there.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString value(const QString &xml, const char *tag)
{
    return SimpleXmlParser::getDecodedTagValue(xml, QLatin1String(tag), 0, QString());
}

// Non-zero decimal; anything that is not a number reads 0.
bool flag(const QString &xml, const char *tag)
{
    return value(xml, tag).toUInt() != 0;
}

// The first tag of the document names the reply; a name that is no plain XML
// name would break the reply document, so it gives "error".
QString firstTagName(const QString &document)
{
    static const QRegularExpression tag(QStringLiteral("<([^>]+)>"));
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9._:-]*$"));
    const QRegularExpressionMatch match = tag.match(document);
    const QString found = match.hasMatch() ? match.captured(1) : QString();
    return name.match(found).hasMatch() ? found : QLatin1String(errorElement);
}

QByteArray reply(const QString &element, int code, const char *message, const QString &data = QString())
{
    QString body = QLatin1String(replyHead) + QLatin1String("<zpbx_response><") + element
        + QLatin1String("><error_code><code>") + QString::number(code) + QLatin1String("</code><message>")
        + escaped(QString::fromUtf8(message)) + QLatin1String("</message></error_code>");
    if (!data.isEmpty())
        body += QLatin1String("<data>") + data + QLatin1String("</data>");
    body += QLatin1String("</") + element + QLatin1String("></zpbx_response>\n");
    return body.toUtf8();
}

// Takes as long for a near miss as for a far one.
bool equalInConstantTime(const QByteArray &given, const QByteArray &expected)
{
    unsigned diff = unsigned(given.size() ^ expected.size());
    for (int i = 0; i < expected.size(); ++i)
        diff |= quint8(expected.at(i)) ^ quint8(i < given.size() ? given.at(i) : 0);
    return diff == 0;
}

} // namespace

ClientApiServer::ClientApiServer(const QString &username,
                                 const QString &password,
                                 const MvServerConfig &config,
                                 QObject *parent)
    : SslServer(config, parent)
    , m_username(username)
    , m_pwdMd5(QString::fromLatin1(QCryptographicHash::hash(password.toLatin1(), QCryptographicHash::Md5).toHex()))
{
    connect(this, &SslServer::connectedClient, this, &ClientApiServer::handleClientConnection);
    const bool listening = listen();
    if (!QSslSocket::supportsSsl())
        mainLog(TRWL::PRIO_ERROR, sigConstructor, logSslNotSupported);
    mainLog(TRWL::PRIO_INFO,
            sigConstructor,
            QLatin1String(logBinding) + QLatin1Char(' ') + QString::number(config.port));
    if (!listening)
        mainLog(TRWL::PRIO_ERROR, sigConstructor, logCannotBind);
}

ClientApiServer::~ClientApiServer()
{
    close();
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        it.key()->disconnect(this);
        delete it.key();
    }
}

void ClientApiServer::setIdleTimeoutMs(int ms)
{
    m_idleTimeoutMs = ms;
}

bool ClientApiServer::isCompleteRequest(const QByteArray &data)
{
    const QByteArray post("POST");
    if (!data.startsWith(post) && !post.startsWith(data))
        return true; // answered with 404 at once
    if (data.contains(requestEnd))
        return true;

    int headerEnd = data.indexOf("\r\n\r\n");
    int separator = 4;
    if (headerEnd < 0) {
        headerEnd = data.indexOf("\n\n");
        separator = 2;
    }
    if (headerEnd < 0)
        return false;
    const QByteArray headers = data.left(headerEnd).toLower();
    const QByteArray name("\ncontent-length:");
    int pos = headers.indexOf(name);
    if (pos < 0)
        return false;
    pos += name.size();
    const int eol = headers.indexOf('\n', pos);
    bool ok = false;
    const int length = headers.mid(pos, eol < 0 ? -1 : eol - pos).trimmed().toInt(&ok);
    return ok && length >= 0 && data.size() - headerEnd - separator >= length;
}

QString ClientApiServer::maskedRequest(const QString &request)
{
    QString out = request;
    const QLatin1String start(pwdStart);
    const QLatin1String end(pwdEnd);
    for (int pos = out.indexOf(start); pos >= 0; pos = out.indexOf(start, pos)) {
        pos += start.size();
        const int stop = out.indexOf(end, pos);
        out.remove(pos, stop < 0 ? out.size() - pos : stop - pos);
    }
    return out;
}

void ClientApiServer::handleClientConnection()
{
    mainLog(TRWL::PRIO_INFO, sigConnection, logConnectionRequested);
    if (sender() != this) {
        mainLog(TRWL::PRIO_ERROR, sigConnection, logBadServer);
        return;
    }
    auto *socket = qobject_cast<QSslSocket *>(nextPendingConnection());
    if (!socket) {
        mainLog(TRWL::PRIO_ERROR, sigConnection, logInvalidSocket);
        return;
    }
    const QString peer = socket->peerAddress().toString();
    if (!socket->peerAddress().isLoopback()) {
        mainLog(TRWL::PRIO_WARNING, sigConnection, QLatin1String(logNotLoopback) + QLatin1Char(' ') + peer);
        refuse(socket);
        return;
    }
    // Loopback is open to every user of the machine: only our own may place calls.
    const std::optional<uint> uid = LocalPeerCredentials::peerUid(*socket);
    if (!uid || *uid != LocalPeerCredentials::currentUid()) {
        mainLog(TRWL::PRIO_WARNING,
                sigConnection,
                QLatin1String(logOtherUser) + QLatin1Char(' ')
                    + (uid ? QString::number(*uid) : QLatin1String(unknownUid)));
        refuse(socket);
        return;
    }
    if (m_connections.size() >= maxConnections) {
        mainLog(TRWL::PRIO_WARNING, sigConnection, logTooManyConnections);
        refuse(socket);
        return;
    }

    socket->setParent(this);
    socket->setReadBufferSize(maxRequestBytes);
    Connection &connection = m_connections[socket];
    // From the handshake on: a client that stalls anywhere is dropped.
    connection.idleTimer = new QTimer(socket);
    connection.idleTimer->setSingleShot(true);
    connection.idleTimer->setInterval(m_idleTimeoutMs);
    connect(connection.idleTimer, &QTimer::timeout, this, [this, socket, peer] {
        mainLog(TRWL::PRIO_WARNING, sigData, QLatin1String(logIdle) + QLatin1Char(' ') + peer);
        drop(socket);
    });
    connection.idleTimer->start();
    connect(socket, &QIODevice::readyRead, this, &ClientApiServer::handleClientData, Qt::QueuedConnection);
    connect(socket,
            &QAbstractSocket::disconnected,
            this,
            &ClientApiServer::handleClientDisconnection,
            Qt::QueuedConnection);
}

void ClientApiServer::handleClientData()
{
    // Queued: the sender may be gone, so it is only looked up, never used blind.
    const auto it = m_connections.find(static_cast<QSslSocket *>(sender()));
    if (it == m_connections.end()) {
        mainLog(TRWL::PRIO_WARNING, sigData, logNullSocket);
        return;
    }
    QSslSocket *socket = it.key();
    Connection &connection = it.value();
    const QByteArray bytes = socket->readAll();
    if (connection.answered || bytes.isEmpty())
        return;
    connection.idleTimer->start();
    connection.data += bytes;
    const QString peer = socket->peerAddress().toString();
    if (connection.data.size() > maxRequestBytes) {
        mainLog(TRWL::PRIO_WARNING, sigData, QLatin1String(logOversized) + QLatin1Char(' ') + peer);
        drop(socket);
        return;
    }
    if (!isCompleteRequest(connection.data))
        return;

    const int nul = connection.data.indexOf('\0');
    const QString text = QString::fromUtf8(nul < 0 ? connection.data : connection.data.left(nul));
    if (text.isEmpty())
        return;
    connection.answered = true;
    connection.data.clear();
    socket->write(answer(text, peer));
    socket->disconnectFromHost();
}

QByteArray ClientApiServer::answer(const QString &request, const QString &peer)
{
    mainLog(TRWL::PRIO_DETAIL,
            sigData,
            QLatin1String(logRequestFrom) + QLatin1Char(' ') + peer + QLatin1String(":\n") + maskedRequest(request));
    if (!request.startsWith(QLatin1String("POST"))) {
        mainLog(TRWL::PRIO_WARNING, sigData, logNotPost);
        return QByteArray(replyNotFound);
    }
    if (!request.contains(QLatin1String(requestStart))) {
        mainLog(TRWL::PRIO_WARNING, sigData, logNoRequestTag);
        return QByteArray(replyNotFound);
    }
    const QString document = value(request, "zpbx_request");
    const QString element = firstTagName(document);
    if (!authenticated(document))
        return reply(element, CodeAuthFailed, msgAuthFailed);
    return runCommand(document, element);
}

bool ClientApiServer::authenticated(const QString &document) const
{
    // Both checks always run: the time taken says nothing about which failed.
    const bool hashMatches = equalInConstantTime(value(document, "pwd_md5").toUtf8(), m_pwdMd5.toLatin1());
    const bool userMatches = value(document, "username") == m_username;
    return hashMatches && userMatches;
}

QByteArray ClientApiServer::runCommand(const QString &document, QString element)
{
    QString content;
    const auto command = [&](const char *tag) {
        content = value(document, tag);
        return !content.isEmpty();
    };
    const auto success = [](const char *name) {
        return reply(QLatin1String(name), CodeSuccess, msgSuccess);
    };

    if (command("click2call")) {
        emit sigMakeCallRequested(value(content, "number_to_call"));
        return success("click2call");
    }
    if (command("pauseQueues")) {
        emit sigQueuesPauseRequested(flag(content, "paused"));
        return reply(element, CodeSuccess, msgSuccess);
    }
    if (command("setDND")) {
        emit sigDNDRequested(flag(content, "DND"));
        return reply(element, CodeSuccess, msgSuccess);
    }
    if (command("hangupcall")) {
        emit sigHangupCallRequested();
        return success("hangupcall");
    }
    if (command("triggerRecCall")) {
        emit sigTriggerRecCallRequested();
        return success("triggerRecCall");
    }
    if (command("transfercall")) {
        emit sigBlindTransferCallRequested(value(content, "xferTo"));
        return success("transfercall");
    }
    if (command("attendedTransferCall")) {
        emit sigAttendedTransferCallRequested(value(content, "xferTo"));
        return success("attendedTransferCall");
    }
    if (command("activeCallInfo")) {
        element = QStringLiteral("activeCallInfo");
        ZctiCallDetails details;
        emit sigGetCurrentCallInfo(details);
        if (details.lineId == -1)
            return reply(element, CodeNoData, msgNoActiveCalls);
        const QString data = QStringLiteral(
                                 "<uid>%1</uid><remote_num>%2</remote_num><remote_name>%3</remote_name>"
                                 "<called_num>%4</called_num><is_answered>%5</is_answered>")
                                 .arg(escaped(details.uid),
                                      escaped(details.remoteNum),
                                      escaped(details.remoteName),
                                      escaped(details.calledNum),
                                      details.answered ? QStringLiteral("1") : QStringLiteral("0"));
        return reply(element, CodeSuccess, msgSuccess, data);
    }
    if (command("queuedCallsInfo")) {
        element = QStringLiteral("queuedCallsInfo");
        const QString queue = value(content, "queue_name");
        mainLog(TRWL::PRIO_INFO, sigData, QLatin1String(logQueueInfo) + QLatin1Char(' ') + queue);
        QueueStatus status;
        emit sigGetQueuedCallInfo(queue, status);
        if (status.queueName.isEmpty())
            return reply(element, CodeNoData, msgNoSuchQueue);
        const uint waiting = uint(qMax(0, status.callsWaiting));
        const QString oldest =
            waiting ? status.oldestCallTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
        const QString data = QStringLiteral("<queued_calls>%1</queued_calls><oldest_arrival>%2</oldest_arrival>")
                                 .arg(QString::number(waiting), escaped(oldest));
        return reply(element, CodeSuccess, msgSuccess, data);
    }
    return reply(QLatin1String(errorElement), CodeUnknownCommand, msgUnknownCommand);
}

void ClientApiServer::handleClientDisconnection()
{
    const auto it = m_connections.find(static_cast<QSslSocket *>(sender()));
    if (it == m_connections.end()) {
        mainLog(TRWL::PRIO_WARNING, sigDisconnection, logNullSocket);
        return;
    }
    drop(it.key());
}

void ClientApiServer::refuse(QSslSocket *socket)
{
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}

void ClientApiServer::drop(QSslSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it.value().idleTimer->stop();
    m_connections.erase(it);
    refuse(socket);
}
