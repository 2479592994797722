/*
 * Serves one request per connection, for loopback clients that run under the same uid, and turns
 * it into signals and an XML reply. A new socket goes through admitWaiting(), acceptablePeer() and
 * admit(); its bytes gather in handleData() until isCompleteRequest() agrees, then answer() checks
 * the credentials and runCommand() emits the signal. m_connections holds the admitted sockets, and
 * a connection ends through drop(), which makes room for a waiting one. Socket signals arrive
 * queued and may outlast their socket, so a pointer is looked up in m_connections before it is
 * used.
 */
#include "ClientApiServer.h"

#include "ApiServerTexts.h"
#include "LocalPeerCredentials.h"
#include "RefusalReport.h"
#include "SimpleXmlParser.h"
#include "Tracewell.h"
#include "ZctiLogger.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtNetwork/QSslSocket>

using namespace ApiServerTexts;

namespace
{

// CodeNoData also answers a command that a slot of sigCheckCommand turned down, not just an empty
// look-up.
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
    // One pass over the input, so the ampersands written here are not escaped again. Quotes stay
    // as they are, which rules the result out for attribute values.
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

// Callers treat an empty result as a missing tag.
QString value(const QString &xml, const char *tag)
{
    return SimpleXmlParser::getDecodedTagValue(xml, QLatin1String(tag), 0, QString());
}

// Non-zero decimal; anything that is not a number reads 0.
bool flag(const QString &xml, const char *tag)
{
    // toUInt() gives 0 when it fails: "1" and "2" are true, "0", "true" and an empty text are
    // false.
    return value(xml, tag).toUInt() != 0;
}

// The first tag of the document names the reply; a name that is no plain XML
// name would break the reply document, so it gives "error".
QString firstTagName(const QString &document)
{
    // Takes everything up to the closing bracket, attributes included. A first tag of click2call
    // id="1" is therefore captured with its space, fails the name pattern below and ends as
    // "error".
    static const QRegularExpression tag(QStringLiteral("<([^>]+)>"));
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9._:-]*$"));
    const QRegularExpressionMatch match = tag.match(document);
    const QString found = match.hasMatch() ? match.captured(1) : QString();
    return name.match(found).hasMatch() ? found : QLatin1String(errorElement);
}

// The message is escaped here, but element and data go in as they are: element must be a valid XML
// name, and callers escape the values inside data.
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
    // Starting from the lengths makes unequal sizes fail even if the shared part agrees: 0 bytes
    // against 32 gives 32. The loop length depends on expected alone.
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
    // One accepted socket may wait here while every place is taken; with it
    // pending, the server stops accepting and later clients wait in the
    // listen backlog instead of being reset.
    setMaxPendingConnections(1);
    m_waitingTimer = new QTimer(this);
    // Checking every 200 ms means a connection past its busyIdleMs holds up a waiting client only
    // about that much longer.
    m_waitingTimer->setInterval(200);
    connect(m_waitingTimer, &QTimer::timeout, this, &ClientApiServer::evictIdle);
    m_refusals = new RefusalReport(
        [this](const QString &line) {
            mainLog(TRWL::PRIO_WARNING, sigConnection, line);
        },
        this);

    // Connected before listen(), so a client that comes as soon as the port is open finds its
    // slot.
    connect(this, &SslServer::connectedClient, this, &ClientApiServer::handleClientConnection);
    const bool listening = listen();
    if (!QSslSocket::supportsSsl())
        mainLog(TRWL::PRIO_ERROR, sigConstructor, logSslNotSupported);
    mainLog(TRWL::PRIO_INFO,
            sigConstructor,
            QLatin1String(logBinding) + QLatin1Char(' ') + QString::number(config.port));
    // A failed bind is only logged; the object lives on without serving anyone.
    if (!listening)
        mainLog(TRWL::PRIO_ERROR, sigConstructor, logCannotBind);
}

ClientApiServer::~ClientApiServer()
{
    // Closed first, so that no new connection joins while the existing ones are being deleted.
    close();
    m_refusals->flush();
    // These were never admitted, so the loop over m_connections below would miss them.
    while (hasPendingConnections())
        delete nextPendingConnection();
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        // Deleting an open socket can emit disconnected(), which must not reach a server that is
        // being destroyed. The hash keeps the dead keys, but nothing reads them afterwards.
        it.key()->disconnect(this);
        delete it.key();
    }
}

void ClientApiServer::setRequestDeadlineMs(int ms)
{
    m_requestDeadlineMs = ms;
}

bool ClientApiServer::isCompleteRequest(const QByteArray &data)
{
    const QByteArray post("POST");
    // The second test keeps a short start waiting: "PO" may still become "POST", and so may no
    // bytes at all, while "GET" can not.
    if (!data.startsWith(post) && !post.startsWith(data))
        return true; // answered with 404 at once
    if (data.contains(requestEnd))
        return true;

    // Headers may end with CRLF or bare LF line ends; separator is the length of the blank-line
    // mark found, to be left out of the body size.
    int headerEnd = data.indexOf("\r\n\r\n");
    int separator = 4;
    if (headerEnd < 0) {
        headerEnd = data.indexOf("\n\n");
        separator = 2;
    }
    if (headerEnd < 0)
        return false;
    // Lower case because header names ignore case. The line feed in front of the name ties it to
    // the start of a line, so X-Content-Length does not match.
    const QByteArray headers = data.left(headerEnd).toLower();
    const QByteArray name("\ncontent-length:");
    int pos = headers.indexOf(name);
    if (pos < 0)
        return false;
    pos += name.size();
    const int eol = headers.indexOf('\n', pos);
    bool ok = false;
    // With this header last there is no further line feed, and mid() with -1 takes the rest;
    // trimmed() removes a carriage return.
    const int length = headers.mid(pos, eol < 0 ? -1 : eol - pos).trimmed().toInt(&ok);
    // For 43 bytes with headerEnd 34 and a CRLF blank line, 43 - 34 - 4 = 5 body bytes satisfy a
    // length of 5. An unreadable or negative length leaves only the end tag, or the deadline, to
    // end the wait.
    return ok && length >= 0 && data.size() - headerEnd - separator >= length;
}

QString ClientApiServer::maskedRequest(const QString &request)
{
    QString out = request;
    const QLatin1String start(pwdStart);
    const QLatin1String end(pwdEnd);
    // Each pass goes on behind the start tag it found, so repeated elements are all emptied and
    // the loop ends.
    for (int pos = out.indexOf(start); pos >= 0; pos = out.indexOf(start, pos)) {
        pos += start.size();
        const int stop = out.indexOf(end, pos);
        // Without an end tag everything that follows goes, since a request cut off early may stop
        // in the middle of the hash.
        out.remove(pos, stop < 0 ? out.size() - pos : stop - pos);
    }
    return out;
}

QString ClientApiServer::loggedRequest(const QString &request)
{
    const QString masked = maskedRequest(request);
    const int shown = qMin(int(masked.size()), maxLoggedRequest);
    QString out;
    out.reserve(shown + 32);
    for (int i = 0; i < shown; ++i) {
        // A carriage return is escaped as well, so a request with CRLF line ends shows \x0d before
        // each break.
        const ushort c = masked.at(i).unicode();
        // Line breaks stay (a request is lines of text); nothing else that
        // could move the cursor or fake a line of its own reaches the log.
        if (c == '\n' || c == '\t' || (c >= 0x20 && c != 0x7f && (c < 0x80 || c >= 0xa0)))
            out += QChar(c);
        else
            out += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
    }
    // The size is that of the unmasked request in UTF-8 bytes, whereas the cut counts masked
    // characters, so the two figures need not add up.
    if (shown < masked.size())
        out += QStringLiteral("... (%1 %2)").arg(request.toUtf8().size()).arg(QLatin1String(logBytesInAll));
    return out;
}

void ClientApiServer::handleClientConnection()
{
    // sender() is null in a plain call, which would end here; code in this class calls
    // admitWaiting() instead.
    if (sender() != this) {
        mainLog(TRWL::PRIO_ERROR, sigConnection, logBadServer);
        return;
    }
    admitWaiting();
}

void ClientApiServer::admitWaiting()
{
    // A refused or invalid socket takes no place, so the loop goes on to the next one.
    while (int(m_connections.size()) < maxConnections && hasPendingConnections()) {
        auto *socket = qobject_cast<QSslSocket *>(nextPendingConnection());
        if (!socket) {
            mainLog(TRWL::PRIO_ERROR, sigConnection, logInvalidSocket);
            continue;
        }
        if (acceptablePeer(socket))
            admit(socket);
    }
    if (hasPendingConnections()) {
        if (!m_waitingTimer->isActive())
            m_waitingTimer->start();
        // Tried at once too, as some connection may have been idle long enough already; the timer
        // repeats it until nobody waits.
        evictIdle();
    } else {
        m_waitingTimer->stop();
    }
}

// On false the socket has been aborted and scheduled for deletion, so the caller must not touch it
// again.
bool ClientApiServer::acceptablePeer(QSslSocket *socket)
{
    if (!socket->peerAddress().isLoopback()) {
        noteRefusal(QLatin1String(logNotLoopback) + QLatin1Char(' ') + socket->peerAddress().toString());
        refuse(socket);
        return false;
    }
    // Loopback is open to every user of the machine: only our own may place calls.
    const std::optional<uint> uid = LocalPeerCredentials::peerUid(*socket);
    // A uid that cannot be determined is refused just like a foreign one.
    if (!uid || *uid != LocalPeerCredentials::currentUid()) {
        noteRefusal(QLatin1String(logOtherUser) + QLatin1Char(' ')
                    + (uid ? QString::number(*uid) : QLatin1String(unknownUid)));
        refuse(socket);
        return false;
    }
    return true;
}

void ClientApiServer::noteRefusal(const QString &line)
{
    m_refusals->note(line);
}

void ClientApiServer::admit(QSslSocket *socket)
{
    mainLog(TRWL::PRIO_INFO, sigConnection, logConnectionRequested);
    const QString peer = socket->peerAddress().toString();
    socket->setParent(this);
    socket->setReadBufferSize(maxRequestBytes);
    // Inserts a fresh entry. The reference holds only while the hash is unchanged, so nothing may
    // be added or erased before the last use of it below.
    Connection &connection = m_connections[socket];
    // Age counts from admission; time spent waiting for a place is not held against the client.
    connection.opened.start();
    // From the handshake on, the whole request has one deadline: a client
    // that stalls, or trickles, is dropped.
    connection.deadline = new QTimer(socket);
    connection.deadline->setSingleShot(true);
    connection.deadline->setInterval(m_requestDeadlineMs);
    connect(connection.deadline, &QTimer::timeout, this, [this, socket, peer] {
        mainLog(TRWL::PRIO_WARNING, sigData, QLatin1String(logIdle) + QLatin1Char(' ') + peer);
        drop(socket);
    });
    connection.deadline->start();
    // Queued, so the handler runs from the event loop and not inside the socket's own code, and
    // may drop the socket.
    connect(socket, &QIODevice::readyRead, this, &ClientApiServer::handleClientData, Qt::QueuedConnection);
    connect(socket,
            &QAbstractSocket::disconnected,
            this,
            &ClientApiServer::handleClientDisconnection,
            Qt::QueuedConnection);
    // It may have waited: what came meanwhile, or its end, is handled now.
    QTimer::singleShot(0, this, [this, guarded = QPointer<QSslSocket>(socket)] {
        // The guard covers a socket already deleted, the look-up one that was dropped but still
        // awaits deletion.
        if (!guarded || !m_connections.contains(guarded))
            return;
        if (guarded->state() != QAbstractSocket::ConnectedState)
            drop(guarded);
        else if (guarded->bytesAvailable() > 0)
            handleData(guarded);
    });
}

void ClientApiServer::evictIdle()
{
    while (hasPendingConnections() && int(m_connections.size()) >= maxConnections) {
        QSslSocket *oldest = nullptr;
        // One less than the limit, because the comparison is strict: an age of 1999 ms stays, 2000
        // ms qualifies, and from there the oldest wins.
        qint64 oldestAge = busyIdleMs - 1;
        for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
            const qint64 age = it.value().opened.elapsed();
            // Answered connections are passed over: they are only sending their reply and closing.
            if (!it.value().answered && age > oldestAge) {
                oldest = it.key();
                oldestAge = age;
            }
        }
        if (!oldest)
            return;
        mainLog(TRWL::PRIO_WARNING,
                sigData,
                QLatin1String(logIdle) + QLatin1Char(' ') + oldest->peerAddress().toString());
        // Takes the entry out at once, so the loop condition sees the free place; the waiting
        // client is let in later, from the event loop.
        drop(oldest);
    }
}

void ClientApiServer::handleClientData()
{
    // Reads queued before their connection was dropped arrive once its socket is gone (no
    // sender left): they are for nobody and say nothing.
    if (sender())
        handleData(static_cast<QSslSocket *>(sender()));
}

void ClientApiServer::handleData(QSslSocket *sent)
{
    // Queued: the sender may be gone, so it is only looked up, never used blind.
    const auto it = m_connections.find(sent);
    if (it == m_connections.end())
        return;
    QSslSocket *socket = it.key();
    Connection &connection = it.value();
    // Read even when already answered, so that surplus bytes are taken off the socket and
    // discarded.
    const QByteArray bytes = socket->readAll();
    if (connection.answered || bytes.isEmpty())
        return;
    connection.data += bytes;
    const QString peer = socket->peerAddress().toString();
    // Exactly maxRequestBytes still passes; one byte more closes the connection without a reply.
    if (connection.data.size() > maxRequestBytes) {
        mainLog(TRWL::PRIO_WARNING, sigData, QLatin1String(logOversized) + QLatin1Char(' ') + peer);
        drop(socket);
        return;
    }
    if (!isCompleteRequest(connection.data))
        return;

    const int nul = connection.data.indexOf('\0');
    const QString text = QString::fromUtf8(nul < 0 ? connection.data : connection.data.left(nul));
    // A request that starts with a zero byte counts as complete but leaves no text; it gets no
    // reply and ends at its deadline.
    if (text.isEmpty())
        return;
    // Set before the command's signals go out: from here on further bytes are ignored and
    // evictIdle() leaves the connection alone.
    connection.answered = true;
    connection.data.clear();
    socket->write(answer(text, peer));
    // Closes only after the written reply has been sent; disconnected() then leads to drop(). The
    // deadline keeps running, so a client that does not read its reply is cut off too.
    socket->disconnectFromHost();
}

QByteArray ClientApiServer::answer(const QString &request, const QString &peer)
{
    mainLog(TRWL::PRIO_DETAIL,
            sigData,
            QLatin1String(logRequestFrom) + QLatin1Char(' ') + peer + QLatin1String(":\n") + loggedRequest(request));
    if (!request.startsWith(QLatin1String("POST"))) {
        mainLog(TRWL::PRIO_WARNING, sigData, logNotPost);
        return QByteArray(replyNotFound);
    }
    if (!request.contains(QLatin1String(requestStart))) {
        mainLog(TRWL::PRIO_WARNING, sigData, logNoRequestTag);
        return QByteArray(replyNotFound);
    }
    const QString document = value(request, "zpbx_request");
    // Whatever tag comes first names the reply, even a failed login: a document that opens with
    // username is answered under username.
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

// Commands are tried in the order below and the first with content wins, so a document with two
// runs just one. A command element without content counts as absent and can end as an unknown
// command.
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

    // The number goes to passedOn() first; the call signal is emitted only if no slot objected.
    if (command("click2call")) {
        const QString number = value(content, "number_to_call");
        const QByteArray refused = passedOn("click2call", QStringLiteral("click2call"), number);
        if (refused.isEmpty())
            emit sigMakeCallRequested(number);
        return refused.isEmpty() ? success("click2call") : refused;
    }
    if (command("pauseQueues")) {
        // No sigCheckCommand here, so success means that the signal was emitted, not that the
        // queues are paused.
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
        const QByteArray refused = passedOn("triggerRecCall", QStringLiteral("triggerRecCall"), QString());
        if (refused.isEmpty())
            emit sigTriggerRecCallRequested();
        return refused.isEmpty() ? success("triggerRecCall") : refused;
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
        // Filled in through the reference while the signal is emitted, hence the need for a direct
        // slot. A lineId of -1 afterwards is read as no call.
        ZctiCallDetails details;
        emit sigGetCurrentCallInfo(details);
        if (details.lineId == -1)
            return reply(element, CodeNoData, msgNoActiveCalls);
        // All values go into one arg() call, which replaces the markers in a single pass: a remote
        // name containing "%4" stays as it is.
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
        // The slot reports a known queue by setting its name; an empty one means nobody recognised
        // it.
        if (status.queueName.isEmpty())
            return reply(element, CodeNoData, msgNoSuchQueue);
        // A negative count is reported as 0, and the arrival time is then left empty.
        const uint waiting = uint(qMax(0, status.callsWaiting));
        const QString oldest =
            waiting ? status.oldestCallTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
        const QString data = QStringLiteral("<queued_calls>%1</queued_calls><oldest_arrival>%2</oldest_arrival>")
                                 .arg(QString::number(waiting), escaped(oldest));
        return reply(element, CodeSuccess, msgSuccess, data);
    }
    return reply(QLatin1String(errorElement), CodeUnknownCommand, msgUnknownCommand);
}

// An empty result means go ahead, which is also the outcome when no slot is connected. Otherwise
// the result is the finished refusal, to be sent in place of the success reply.
QByteArray ClientApiServer::passedOn(const char *name, const QString &command, const QString &argument)
{
    QString refusal;
    emit sigCheckCommand(command, argument, refusal);
    if (refusal.isEmpty())
        return QByteArray();
    // Kept in a variable so that the pointer from constData() stays valid throughout reply().
    const QByteArray message = refusal.toUtf8();
    return reply(QLatin1String(name), CodeNoData, message.constData());
}

// The sender serves purely as a key for the look-up and is not dereferenced, as it may be null or
// gone.
void ClientApiServer::handleClientDisconnection()
{
    // A connection already dropped, its socket gone or not, has nothing left to close.
    const auto it = m_connections.find(static_cast<QSslSocket *>(sender()));
    if (it != m_connections.end())
        drop(it.key());
}

void ClientApiServer::refuse(QSslSocket *socket)
{
    // Signals are cut before abort(), whose disconnected() would otherwise come back to this
    // object.
    socket->disconnect();
    socket->abort();
    // Not deleted directly: drop() may be running from the deadline timer, a child of this socket,
    // which would be destroyed during its own timeout.
    socket->deleteLater();
}

// May be called twice for one socket; the second call finds no entry and does nothing.
void ClientApiServer::drop(QSslSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    // The timer lives until the socket is deleted; left running, it could still log an idle
    // connection that is already closed.
    it.value().deadline->stop();
    m_connections.erase(it);
    refuse(socket);
    // Queued, so that admission does not change m_connections under evictIdle() or another caller
    // still at work on it.
    if (hasPendingConnections())
        QMetaObject::invokeMethod(this, &ClientApiServer::admitWaiting, Qt::QueuedConnection);
}
