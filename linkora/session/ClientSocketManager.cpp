/*
 * Runs a TCP server on the loopback interface and pushes session, call, directory, voicemail and
 * chat news as XML to its current client. initServer opens it; newClientConnected admits peers of
 * the same user, and the latest one admitted becomes m_client, the sole receiver. The send methods
 * build a document and hand it to sendMessage, which wraps and writes it, or logs it when no
 * client can take it. Input is only bounded, timed and logged. m_connections holds each socket's
 * timers and decoder, and closeServer empties it before the sockets go.
 */
#include "ClientSocketManager.h"

#include "CallAttribute.h"
#include "ClientSocketManagerTexts.h"
#include "LinkoraSessionTexts.h"
#include "LocalPeerCredentials.h"
#include "ProtocolConstants.h"
#include "RefusalReport.h"
#include "Tracewell.h"

#include <QtCore/QDebug>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextCodec>
#include <QtCore/QTextDecoder>
#include <QtCore/QTimer>
#include <QtCore/QXmlStreamWriter>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <initializer_list>
#include <utility>

using namespace ClientSocketManagerTexts;

namespace
{

const int kAcceptedLevel = 100000;
// A record written without a priority of its own.
const int kDefaultPriority = TRWL::PRIO_INFO;

using Leaves = std::initializer_list<std::pair<const char *, QString>>;

// Booleans go out as 1 or 0, except Missed in FinishedCall, which uses the words of trueFalse.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The writer escapes the text, so a value may hold markup characters. An empty text still yields
// the element, so the receiver finds each leaf in its place.
void leaf(QXmlStreamWriter &writer, const char *name, const QString &text)
{
    writer.writeTextElement(QLatin1String(name), text);
}

// Leaves is an initializer_list: passing it by value copies only a view of the caller's array,
// which lives until the end of the calling expression. Use it at once and never store it.
void leaves(QXmlStreamWriter &writer, Leaves items)
{
    for (const auto &item : items)
        leaf(writer, item.first, item.second);
}

// Elements nested in the order of `path`, the leaves inside the innermost
// one; without leaves it is written in the short form.
QString nested(std::initializer_list<const char *> path, Leaves items)
{
    // The writer appends straight to this string, so the text is complete once the last element is
    // closed. For the path Event, Logout and the leaf Reason, the result is Reason inside Logout
    // inside Event.
    QString text;
    QXmlStreamWriter writer(&text);
    for (const char *name : path)
        writer.writeStartElement(QLatin1String(name));
    leaves(writer, items);
    // Closes as many elements as the path opened, innermost first.
    for (size_t i = 0; i < path.size(); ++i)
        writer.writeEndElement();
    return text;
}

QString eventDocument(const char *element, Leaves items)
{
    return nested({"Event", element}, items);
}

QString chatDocument(const char *element, Leaves items)
{
    return nested({"ChatEvent", element}, items);
}

// Turns the numeric message type into the word the client reads. A number outside 0 to 3 becomes
// "invalid"; the message is still sent.
QString chatTypeText(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral("normal");
    case 1:
        return QStringLiteral("copy");
    case 2:
        return QStringLiteral("history");
    case 3:
        return QStringLiteral("feedback");
    default:
        return QStringLiteral("invalid");
    }
}

QString chatDirectionText(int direction)
{
    switch (direction) {
    case 0:
        return QStringLiteral("received");
    case 1:
        return QStringLiteral("sent");
    default:
        return QStringLiteral("invalid");
    }
}

// Works on its own copy, so the document that was to be sent stays as it was. The match runs up to
// the next opening bracket; the writer has escaped any such bracket inside a password, so the
// value cannot end the match early.
QString maskPasswords(QString document)
{
    static const QRegularExpression password(QStringLiteral("<Password>[^<]*</Password>"));
    return document.replace(password,
                            QLatin1String("<Password>") + QLatin1String(ClientSocketManager::passwordMask)
                                + QLatin1String("</Password>"));
}

const char *trueFalse(bool value)
{
    return value ? LinkoraSessionTexts::textTrue : LinkoraSessionTexts::textFalse;
}

// Lets callers log without testing m_logger, which stays null when the constructor gets no logger.
LogRecord record(Logger *logger, int priority)
{
    return logger ? (*logger << priority) : LogRecord(nullptr, priority);
}

} // namespace

ClientSocketManager::ClientSocketManager(const QString &logDirectory, QObject *parent)
    : QObject(parent)
    , m_apiVersion(QLatin1String(initialApiVersion))
{
    // The logger is set up once here and kept until the destructor. Its creation may give null, so
    // it is configured only when it is there.
    WriterConfig config;
    config.maxFileSize = 10;
    config.maxFileCount = 2;
    Tracewell *tracewell = Tracewell::instance(QLatin1String(tracewellInstance), 0);
    m_logger = tracewell->createFileLogger(QLatin1String(loggerName),
                                           logDirectory + QLatin1String(logFile),
                                           config,
                                           Tracewell::DEFAULT_OK);
    if (m_logger) {
        m_logger->setModuleName(QLatin1String(moduleName));
        m_logger->setVerbosityAcceptedLevel(kAcceptedLevel);
    }
}

ClientSocketManager::~ClientSocketManager()
{
    // Deleted at once: the thread may be ending, with no event loop left to
    // carry out a deferred deletion.
    closeServer(false);
    // Comes after closeServer, which still logs through m_logger, both itself and through the
    // callback of the refusal report.
    if (m_logger) {
        m_logger->disconnect();
        delete m_logger;
        m_logger = nullptr;
    }
}

int ClientSocketManager::initServer()
{
    // A second call replaces the running server: the old one and its connections are closed first,
    // so the port changes and clients must connect anew.
    if (m_server)
        closeServer(true);
    // Has no parent, so closeServer is what frees it. The refusal report is created as its child
    // but is deleted ahead of it there.
    m_server = new QTcpServer(nullptr);
    m_refusals = new RefusalReport(
        [this](const QString &line) {
            record(m_logger, TRWL::PRIO_WARNING) << sigNewClient << line << TRWL::endl;
        },
        m_server);
    connect(m_server, &QTcpServer::newConnection, this, &ClientSocketManager::newClientConnected);
    connect(m_server, &QTcpServer::acceptError, this, &ClientSocketManager::serverSocketError);
    // Port 0 lets the system pick a free port, which is why the caller needs the returned number.
    // Only the loopback address is bound, so other machines cannot connect.
    if (!m_server->listen(QHostAddress::LocalHost, 0)) {
        // The server object stays after a failure: getServerPort then reports 0 with the "not
        // listening" warning, and the next initServer or closeServer clears it away.
        m_server->close();
        record(m_logger, TRWL::PRIO_ERROR) << sigInitServer << listenFailed << TRWL::endl;
        return 0;
    }
    return m_server->serverPort();
}

void ClientSocketManager::closeServer()
{
    closeServer(true);
}

// Deferred deletion leaves the objects to the event loop, which matters when the call comes from
// one of their own signals; immediate deletion is for the destructor. Calling it with no server
// open is harmless, since each pointer is tested and then set to null.
void ClientSocketManager::closeServer(bool deferred)
{
    record(m_logger, TRWL::PRIO_DETAIL) << sigCloseServer << closingTcpServer << TRWL::endl;
    qDebug() << sigCloseServer << closingTcpServer;

    // Every connection stops talking to the manager first: the ones that go
    // with the server must not report their closing into a half-closed
    // manager.
    for (auto &entry : m_connections) {
        QTcpSocket *socket = entry.second.socket;
        if (!socket)
            continue;
        socket->disconnect(this);
        // The timers are separate senders, so cutting the socket's signals does not silence them.
        // With deferred deletion they live on until the event loop runs, and one firing meanwhile
        // would call dropConnection for a socket no longer on record.
        if (entry.second.idleTimer)
            entry.second.idleTimer->stop();
        if (entry.second.requestDeadline)
            entry.second.requestDeadline->stop();
    }
    m_connections.clear();

    // Only the current client is aborted by hand. Without deferral it is not deleted here, because
    // as a child of m_server it goes with the server below; deleting it in both places would free
    // it twice.
    if (m_client) {
        m_client->disconnect();
        m_client->abort();
        if (deferred)
            m_client->deleteLater();
        m_client = nullptr;
    }
    // Told now, while the manager that logs them is sure to be there.
    delete m_refusals;
    m_refusals = nullptr;
    if (m_server) {
        qDebug() << sigCloseServer << closingServer;
        m_server->disconnect();
        m_server->close();
        if (deferred)
            m_server->deleteLater();
        else
            delete m_server; // the accepted connections, children, go with it
        m_server = nullptr;
    }
    qDebug() << sigCloseServer << serverClosed;
}

int ClientSocketManager::getServerPort()
{
    // 0 stands for "no port" in both failure cases, which cannot be confused with a real one: a
    // listening server has a port above 0.
    if (!m_server) {
        record(m_logger, TRWL::PRIO_WARNING) << sigGetServerPort << serverNull << TRWL::endl;
        return 0;
    }
    if (!m_server->isListening()) {
        record(m_logger, TRWL::PRIO_WARNING) << sigGetServerPort << serverNotListening << TRWL::endl;
        return 0;
    }
    return m_server->serverPort();
}

// Read when a connection is accepted, so a change applies to later connections; timers already set
// up keep their interval.
void ClientSocketManager::setIdleTimeoutMs(int ms)
{
    m_idleTimeoutMs = ms;
}

// Like the idle timeout, it takes effect for connections accepted afterwards.
void ClientSocketManager::setRequestDeadlineMs(int ms)
{
    m_requestDeadlineMs = ms;
}

// Only logs the failed accept; the server is left as it is.
void ClientSocketManager::serverSocketError(QAbstractSocket::SocketError)
{
    const QString error = m_server ? m_server->errorString() : QString();
    record(m_logger, TRWL::PRIO_DETAIL) << sigServerError << QLatin1String(serverError) + error << TRWL::endl;
}

void ClientSocketManager::newClientConnected()
{
    record(m_logger, TRWL::PRIO_DETAIL) << sigNewClient << clientConnected << TRWL::endl;
    // Takes one waiting connection for each signal. The socket is a child of the server, so it
    // must not outlive it.
    QTcpSocket *socket = m_server ? m_server->nextPendingConnection() : nullptr;
    if (!socket)
        return;
    // The checks run before anything is recorded, so a refused peer neither takes a place in
    // m_connections nor displaces the current client.
    if (!socket->peerAddress().isLoopback()) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Loopback is open to every user of the machine: only our own may follow
    // the session.
    const std::optional<uint> uid = LocalPeerCredentials::peerUid(*socket);
    // An owner that cannot be determined is refused just like a foreign one: an empty uid counts
    // as a failure, not as a pass.
    if (!uid || *uid != LocalPeerCredentials::currentUid()) {
        if (m_refusals)
            m_refusals->note(QLatin1String(otherUserRefused) + QLatin1Char(' ')
                             + (uid ? QString::number(*uid) : QLatin1String(uidUnknown)));
        socket->abort();
        socket->deleteLater();
        return;
    }

    // Replaced clients that are still open count too. At the limit the newcomer is turned away and
    // the current client keeps its role.
    if (int(m_connections.size()) >= maxConnections) {
        record(m_logger, TRWL::PRIO_WARNING) << sigNewClient << logTooManyConnections << TRWL::endl;
        socket->abort();
        socket->deleteLater();
        return;
    }

    // A client that was current until now stays open but gets nothing more.
    m_client = socket;
    // Caps what Qt holds for this socket between reads, so one readAll returns at most
    // maxRequestBytes. handleClientData therefore tests with "at least": a full buffer reaches the
    // limit but never passes it.
    socket->setReadBufferSize(maxRequestBytes);
    Connection &connection = m_connections[socket];
    connection.socket = socket;
    // One decoder for each connection, because it remembers a UTF-8 character cut by a read
    // boundary: the two bytes of an accented letter may arrive in separate reads and still decode
    // as one.
    connection.decoder.reset(QTextCodec::codecForName("UTF-8")->makeDecoder());
    // Both timers are children of the socket and die with it, so the raw socket pointer captured
    // by their handlers is still good whenever they fire.
    connection.idleTimer = new QTimer(socket);
    connection.idleTimer->setSingleShot(true);
    connection.idleTimer->setInterval(m_idleTimeoutMs);
    connect(connection.idleTimer, &QTimer::timeout, this, [this, socket] {
        record(m_logger, TRWL::PRIO_WARNING) << sigIdle << closingIdle << TRWL::endl;
        dropConnection(socket);
    });
    // Runs from the moment of acceptance, so a client that never sends a byte is dropped as well.
    connection.idleTimer->start();
    // Each byte restarts the idle timer: a client trickling a request would stay for good.
    connection.requestDeadline = new QTimer(socket);
    // Not started here: handleClientData starts it when a read leaves a request unfinished and
    // stops it once the request is complete.
    connection.requestDeadline->setSingleShot(true);
    connection.requestDeadline->setInterval(m_requestDeadlineMs);
    connect(connection.requestDeadline, &QTimer::timeout, this, [this, socket] {
        record(m_logger, TRWL::PRIO_WARNING) << sigIdle << requestTooSlow << TRWL::endl;
        dropConnection(socket);
    });

    connect(socket, &QTcpSocket::disconnected, this, &ClientSocketManager::closeClient);
    // Queued, so the handler runs from the event loop and not inside the socket's own signal.
    // Several notices may be waiting for the same bytes; the first reads them all.
    connect(socket, &QTcpSocket::readyRead, this, &ClientSocketManager::handleClientData, Qt::QueuedConnection);
}

void ClientSocketManager::closeClient()
{
    // Looked up, never cast: only a connection still on record is touched.
    const auto found = m_connections.find(sender());
    if (found == m_connections.end() || !found->second.socket)
        return;
    // The pointer is passed by value, so it stays usable after dropConnection has erased the entry
    // it came from.
    dropConnection(found->second.socket);
}

// Ends one connection, current or replaced. It may run inside a signal of the socket or of its
// timer, hence deleteLater: deleting at once would destroy the sender while it is still emitting.
void ClientSocketManager::dropConnection(QTcpSocket *socket)
{
    m_connections.erase(socket);
    // Must come before abort, which would otherwise emit disconnected and lead back into
    // closeClient.
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
    // When a replaced client goes, the current one stays. When the current one goes, no older
    // connection is promoted: sends fail until a new client connects.
    if (socket == m_client)
        m_client = nullptr;
}

// Called for bytes received and after each send, so traffic in either direction keeps a connection
// open. Starting a running timer begins its full interval again.
void ClientSocketManager::noteTraffic(QTcpSocket *socket)
{
    const auto found = m_connections.find(socket);
    if (found != m_connections.end() && found->second.idleTimer)
        found->second.idleTimer->start();
}

void ClientSocketManager::handleClientData()
{
    // A notice queued before its connection closed finds nothing on record.
    const auto found = m_connections.find(sender());
    if (found == m_connections.end() || !found->second.socket)
        return;
    QTcpSocket *socket = found->second.socket;
    QByteArray bytes = socket->readAll();
    if (bytes.isEmpty())
        return; // an earlier notice read it
    // Counted across reads: a request sent in small pieces is bounded too.
    const int lastEnd = bytes.lastIndexOf('>');
    // Bytes since the last closing bracket. A 10-byte read without one raises the count from 0 to
    // 10; a following 2-byte read ending in the bracket gives 2 - 1 - 1 = 0. This is a reference
    // into the connection's entry, so it must not be used after dropConnection.
    qint64 &unfinished = found->second.unfinishedBytes;
    unfinished = lastEnd < 0 ? unfinished + bytes.size() : bytes.size() - lastEnd - 1;
    // Two bounds: the first catches an unfinished request growing over many reads, the second a
    // single read that fills the buffer, even if it holds complete elements.
    if (unfinished >= maxRequestBytes || bytes.size() >= maxRequestBytes) {
        record(m_logger, TRWL::PRIO_WARNING) << sigHandleData << messageTooLarge << TRWL::endl;
        dropConnection(socket);
        return;
    }
    noteTraffic(socket);
    // Started only when not already running, so further pieces of the same request do not extend
    // it. The idle timer, in contrast, begins again at each read.
    if (QTimer *deadline = found->second.requestDeadline) {
        if (unfinished == 0)
            deadline->stop();
        else if (!deadline->isActive())
            deadline->start();
    }
    // Only the bytes before the first NUL are decoded. The size and deadline checks above have
    // already counted the whole read.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    const QString text = found->second.decoder->toUnicode(bytes);
    // Nothing is answered in either case, and unknown text does not end the connection. The idle
    // timer was restarted above whatever the bytes say, so this choice affects only the log.
    if (text.contains(QLatin1String("KeepAlive"))) {
        record(m_logger, TRWL::PRIO_DETAIL) << sigHandleData << keepAliveReceived << TRWL::endl;
    } else {
        // Cut to maxLoggedChars, so that a client cannot fill the log with one long message.
        record(m_logger, TRWL::PRIO_WARNING)
            << sigHandleData << unknownMessage << text.left(maxLoggedChars) << TRWL::endl;
    }
}

// Gives ZCTI holding first API, with the current version, and then the document. The version goes
// through the writer and is escaped; the document is inserted as it stands, so it must already be
// well-formed XML.
QString ClientSocketManager::envelope(const QString &document) const
{
    QString api;
    QXmlStreamWriter writer(&api);
    leaf(writer, "API", m_apiVersion);
    return QLatin1String("<ZCTI>") + api + document + QLatin1String("</ZCTI>");
}

void ClientSocketManager::sendMessage(const QString &document, bool inEnvelope)
{
    // The document goes to the current client or to nobody: nothing is queued, so a client that
    // connects later does not receive what was sent before.
    QTcpSocket *client = m_client;
    // The three states are kept apart so that the log can tell which one failed. Without a client
    // all three are false.
    const bool open = client && client->isOpen();
    const bool valid = client && client->isValid();
    const bool writable = client && client->isWritable();
    if (open && valid && writable) {
        client->write((inEnvelope ? envelope(document) : document).toUtf8());
        // Pushes the bytes towards the system now, without waiting for the event loop to do it.
        client->flush();
        // Counts as traffic, so a client that only listens stays connected as long as documents
        // reach it.
        noteTraffic(client);
        return;
    }
    // The whole document is logged, with passwords masked, since after a failed send the log is
    // the one place here that keeps it.
    record(m_logger, TRWL::PRIO_ERROR) << sigSendMessage << sendFailed
                                       << QString::asprintf("%8p", static_cast<void *>(client)) << sendFailedOpen
                                       << trueFalse(open) << sendFailedValid << trueFalse(valid) << sendFailedWritable
                                       << trueFalse(writable) << sendFailedMessage << maskPasswords(document)
                                       << TRWL::endl;
}

void ClientSocketManager::sendKeepAlive()
{
    // Sent more often than the idle timeout, it keeps a silent current client connected, because
    // sendMessage restarts the idle timer. Replaced clients do not get it and must send something
    // themselves to stay.
    record(m_logger, kDefaultPriority) << sigKeepAlive << sendingKeepAlive << TRWL::endl;
    sendMessage(QStringLiteral("<KeepAlive/>"));
}

// Session documents.

void ClientSocketManager::sendLoginMessage(const LoginDetails &loginDetails)
{
    // Set before sending, because the envelope of this very document already carries it. It stays
    // in force for all later documents, including those after a logout, until the next login;
    // before the first one initialApiVersion is used.
    m_apiVersion = loginDetails.apiVersion;
    // Login is the outermost element here, not wrapped in Event as the logout is. Features are
    // joined with commas, so two of them, a and b, arrive as "a,b".
    sendMessage(nested({"Login"},
                       {{"Exten", loginDetails.exten},
                        {"UserUuid", loginDetails.userUuid},
                        {"AppMode", LINKORA::appModeToString(loginDetails.appMode)},
                        {"MobileNumber", loginDetails.mobileNumber},
                        {"FirstName", loginDetails.firstName},
                        {"LastName", loginDetails.lastName},
                        {"CCRole", LINKORA::callCenterRoleToString(loginDetails.ccRole)},
                        {"Features", loginDetails.features.join(QLatin1Char(','))},
                        {"Firmware", loginDetails.zeltronaFirmwareVersion},
                        {"SerialNumber", loginDetails.zeltronaSerialNumber},
                        {"PartNumber", loginDetails.zeltronaPartNumber},
                        {"LoginMessage", loginDetails.loginMessage}}));
}

void ClientSocketManager::sendLogoutMessage(const QString &reason)
{
    // Only tells the client about the logout: the connection stays open and the API version is
    // kept.
    sendMessage(eventDocument("Logout", {{"Reason", reason}}));
}

// Call documents.

void ClientSocketManager::sendIncomingCallMessage(const QString &id, const QString &from, const QString &to, bool isC2C)
{
    sendMessage(eventDocument("IncomingCall", {{"Uid", id}, {"From", from}, {"To", to}, {"IsC2C", flag(isC2C)}}));
}

void ClientSocketManager::sendAnsweredCallMessage(const QString &id, const QString &from, const QString &to)
{
    sendMessage(eventDocument("AnsweredCall", {{"Uid", id}, {"From", from}, {"To", to}}));
}

void ClientSocketManager::sendFinishedCallMessage(const QString &id,
                                                  const QString &from,
                                                  const QString &to,
                                                  bool missed)
{
    // Missed is written with the words of trueFalse, while IsC2C in IncomingCall is 1 or 0; a
    // receiver has to parse the two differently.
    sendMessage(eventDocument("FinishedCall",
                              {{"Uid", id}, {"From", from}, {"To", to}, {"Missed", QLatin1String(trueFalse(missed))}}));
}

void ClientSocketManager::sendOriginateCallMessage(const QString &id, const QString &from, const QString &to)
{
    sendMessage(eventDocument("OriginateCall", {{"Uid", id}, {"From", from}, {"To", to}}));
}

void ClientSocketManager::sendMissedCallMessage(const QString &id, const QString &from)
{
    sendMessage(eventDocument("MissedCall", {{"Uid", id}, {"From", from}}));
}

void ClientSocketManager::sendCallTransferCanceledMessage(const QString &id, const QString &reason)
{
    sendMessage(eventDocument("TransferCanceled", {{"Uid", id}, {"Reason", reason}}));
}

void ClientSocketManager::sendCallTransferStartedMessage(const TransferStartedCallEvent &event)
{
    sendMessage(eventDocument("TransferStarted",
                              {{"Uid", event.uid},
                               {"LocalChannel", event.localChannel},
                               {"SipAccount", event.sipAccount},
                               {"CalledNum", event.calledNum}}));
}

void ClientSocketManager::sendCallTransferCompletedMessage(const TransferCompletedCallEvent &id)
{
    // The parameter called id is the whole event; the call's own id is its uid field.
    sendMessage(eventDocument("TransferCompleted",
                              {{"Uid", id.uid}, {"LocalChannel", id.localChannel}, {"SipAccount", id.sipAccount}}));
}

void ClientSocketManager::sendC2cOriginate(const QString &id, const QString &to, const QString &type)
{
    sendMessage(eventDocument("C2cOriginate", {{"Uid", id}, {"To", to}, {"Type", type}}));
}

void ClientSocketManager::sendC2cFinished(const QString &id)
{
    sendMessage(eventDocument("C2cFinished", {{"Uid", id}}));
}

void ClientSocketManager::sendDialCodesUpdateEvent()
{
    // Carries no data, so DialCodesUpdated goes out in its short form inside Event. It tells that
    // the codes changed, not what they are.
    sendMessage(eventDocument("DialCodesUpdated", {}));
}

// Directory documents.

void ClientSocketManager::sendContacts(const PhoneBookList &phonebookList,
                                       const LINKORA::PhonebookTypeFlags &availPbTypes)
{
    // Told apart by their type, not by their place: the contacts book puts
    // the extension book first, and every PBX book after it is sent.
    if (availPbTypes.testFlag(LINKORA::PB_TYPE_EXTEN)) {
        for (const PhoneBook &book : phonebookList) {
            // Only the first extension book is sent. If there is none, no ExtenList goes out,
            // although the flag is set.
            if (book.type == ZCONST::PHONEBOOK_TYPE_EXTEN()) {
                sendExtenList(book);
                break;
            }
        }
    }
    if (availPbTypes.testFlag(LINKORA::PB_TYPE_ZELTRONA)) {
        PhoneBookList pbxBooks;
        for (const PhoneBook &book : phonebookList) {
            if (book.type == ZCONST::PHONEBOOK_TYPE_ZELTRONA())
                pbxBooks.append(book);
        }
        // All PBX books travel in one document, after the extension list. With no such book
        // sendPhonebook sends nothing, so the client is not told that the list is empty.
        sendPhonebook(pbxBooks);
    }
}

void ClientSocketManager::sendExtenList(const PhoneBook &extenList)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartElement(QStringLiteral("ExtenList"));
    for (const PhoneBookEntry &entry : extenList.entries) {
        writer.writeStartElement(QStringLiteral("Exten"));
        // Number is the value of the first contact only: with contacts 101 and 102 the client gets
        // 101. An entry without contacts gets an empty Number, and the test keeps first() from
        // being called on an empty list.
        leaves(writer,
               {{"ContactUuid", entry.contactUuid},
                {"FirstName", entry.firstName},
                {"LastName", entry.lastName},
                {"Name", entry.displayName},
                {"Company", entry.company},
                {"Number", entry.contacts.isEmpty() ? QString() : entry.contacts.first().value}});
        writer.writeEndElement();
    }
    writer.writeEndElement();
    sendMessage(text);
}

void ClientSocketManager::sendPhonebook(const PhoneBookList &phonebookList)
{
    // Stops only when there are no books at all. A book without entries is still sent, with its
    // Account and Folder.
    if (phonebookList.isEmpty())
        return;
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartElement(QStringLiteral("PhonebookList"));
    for (const PhoneBook &book : phonebookList) {
        writer.writeStartElement(QStringLiteral("Phonebook"));
        leaves(writer, {{"Account", book.account}, {"Folder", book.folder}});
        for (const PhoneBookEntry &entry : book.entries) {
            writer.writeStartElement(QStringLiteral("Entry"));
            leaves(writer,
                   {{"ContactUuid", entry.contactUuid},
                    {"First", entry.firstName},
                    {"Last", entry.lastName},
                    {"DisplayName", entry.displayName},
                    {"Company", entry.company},
                    {"MobileNumber", entry.mobile}});
            // Written even when the entry has no contacts, as an empty element. Unlike ExtenList,
            // this document carries all numbers of an entry, each with its label and type.
            writer.writeStartElement(QStringLiteral("Contacts"));
            for (const ContactEntry &contact : entry.contacts) {
                writer.writeStartElement(QStringLiteral("Contact"));
                leaves(writer, {{"Label", contact.label}, {"Type", contact.type}, {"Value", contact.value}});
                writer.writeEndElement();
            }
            // Each call closes the innermost open element: first Contacts, then Entry. Adding or
            // moving a start element means adding or moving its end in mirrored order.
            writer.writeEndElement();
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    sendMessage(text);
}

// Writes one ExtenStatus into a document the caller has begun, so the list and the single update
// describe an extension in the same form.
void ClientSocketManager::writeBuddyStatus(QXmlStreamWriter &writer, const BuddyStatus &bs)
{
    writer.writeStartElement(QStringLiteral("ExtenStatus"));
    leaves(writer,
           {{"Exten", bs.exten},
            {"Presence", LINKORA::chatPresenceToString(bs.presence)},
            {"PresenceMsg", bs.presenceMsg},
            {"CtiLogged", flag(bs.ctiLogged)},
            {"QPaused", flag(bs.qPaused)},
            {"BlfContext", bs.blfContext},
            {"BlfStatus", LINKORA::blfStatusToString(bs.blfStatus)}});
    writer.writeEndElement();
}

void ClientSocketManager::sendExtenStatusMap(const BuddyStatusMap &buddyStatusMap)
{
    // An empty map sends nothing, so it does not clear what the client knew before.
    if (buddyStatusMap.isEmpty())
        return;
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartElement(QStringLiteral("ExtenStatusList"));
    for (const BuddyStatus &bs : buddyStatusMap)
        writeBuddyStatus(writer, bs);
    writer.writeEndElement();
    sendMessage(text);
}

void ClientSocketManager::sendExtenStatus(const BuddyStatus &bs)
{
    // The single status is its own outermost element, without ExtenStatusList around it, so the
    // client must accept both forms.
    QString text;
    QXmlStreamWriter writer(&text);
    writeBuddyStatus(writer, bs);
    sendMessage(text);
}

void ClientSocketManager::sendCdr(const Cdr &cdr)
{
    // An empty call list is not sent; the client then keeps the list it has.
    if (cdr.isEmpty())
        return;
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartElement(QStringLiteral("CallList"));
    for (const CdrEntry &entry : cdr) {
        writer.writeStartElement(QStringLiteral("Call"));
        // Status is narrowed to two values: "ok" stays "ok", and any other text, such as "busy",
        // becomes "noanswer". Date and Direction are passed on as stored.
        leaves(writer,
               {{"EntryUid", entry.entryUid},
                {"Caller", entry.caller},
                {"CallerName", entry.callerName},
                {"Called", entry.called},
                {"CalledName", entry.calledName},
                {"Date", entry.date},
                {"Status", entry.statusText == QLatin1String("ok") ? QStringLiteral("ok") : QStringLiteral("noanswer")},
                {"Direction", entry.inOut},
                {"Duration", QString::number(entry.duration)},
                {"CallAttributes", LINKORA::getCallAttributeString(entry.callAttributes)}});
        writer.writeEndElement();
    }
    writer.writeEndElement();
    sendMessage(text);
}

void ClientSocketManager::sendServiceStatus(const ServiceStatusList &list)
{
    QString text;
    QXmlStreamWriter writer(&text);
    // An empty list is sent too, as an empty ServiceStatusList, unlike the phonebook, call and
    // extension status lists, which are then skipped.
    writer.writeStartElement(QStringLiteral("ServiceStatusList"));
    for (const ServiceStatus &status : list) {
        writer.writeStartElement(QStringLiteral("ServiceStatus"));
        leaves(writer,
               {{"Id", status.id},
                {"Type", status.type},
                {"Status", QString::number(status.status)},
                {"Value", status.value}});
        writer.writeEndElement();
    }
    writer.writeEndElement();
    sendMessage(text);
}

void ClientSocketManager::sendIdentities(const IdentityList &list)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartElement(QStringLiteral("IdentityList"));
    for (const IdentityEntry &identity : list) {
        writer.writeStartElement(QStringLiteral("Identity"));
        // The client receives the password as stored. Keep the element name Password:
        // maskPasswords looks for exactly that name before a failed send is logged, and under
        // another name the value would land in the log.
        leaves(writer,
               {{"Name", identity.name},
                {"Type", identity.type},
                {"AppAccount", flag(identity.appAccount)},
                {"User", identity.user},
                {"Password", identity.pwd},
                {"Codecs", identity.sipCodecs.join(QLatin1Char(','))},
                {"SipTos", QString::number(identity.sipTos)},
                {"AudioTos", QString::number(identity.audioTos)},
                {"VideoTos", QString::number(identity.videoTos)},
                {"DtmfMode", LINKORA::dtmfModeToString(identity.dtmfMode)},
                {"Status", identity.status}});
        writer.writeEndElement();
    }
    writer.writeEndElement();
    sendMessage(text);
}

// Voicemail, rebranding and mailbox documents.

void ClientSocketManager::sendVoicemailList(const VoicemailMessageList &list)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartElement(QStringLiteral("VoicemailMessageList"));
    for (const VoicemailMessage &message : list) {
        writer.writeStartElement(QStringLiteral("VoicemailMessage"));
        // The date is formatted in whatever time zone it carries, without the conversion to UTC
        // that chat messages get.
        leaves(writer,
               {{"ID", message.id},
                {"MsgID", message.msgId},
                {"CallerName", message.callerName},
                {"CallerNum", message.callerNum},
                {"Date", message.date.toString(QLatin1String(dateFormat))},
                {"Duration", QString::number(message.duration)},
                {"isNew", flag(message.isNew)},
                {"isUrgent", flag(message.isUrgent)},
                {"OriginMailbox", message.originMailbox}});
        writer.writeEndElement();
    }
    writer.writeEndElement();
    sendMessage(text);
}

void ClientSocketManager::sendVoicemailMessageDownloadCompleted(const QString &messageId,
                                                                const QString &messageUuid,
                                                                const QString &filepath)
{
    // Stands as its own outermost element, whereas the notice for a rebranding pack is wrapped in
    // Event. The file is given by its path; its content is not sent.
    sendMessage(
        nested({"VoicemailMessageDownloadComplete"}, {{"ID", messageId}, {"MsgID", messageUuid}, {"File", filepath}}));
}

void ClientSocketManager::sendRebrandingPackDownloadCompleted(const QString &filepath)
{
    sendMessage(eventDocument("RebrandingPackDownloadComplete", {{"File", filepath}}));
}

void ClientSocketManager::sendMailboxStatus(const MailboxStatus &status)
{
    // Waiting is passed on as given, not derived from the counts, so the two need not agree.
    sendMessage(nested({"MailboxStatus"},
                       {{"Mailbox", status.mailbox},
                        {"Waiting", flag(status.waiting)},
                        {"NewMsgCount", QString::number(status.newMsgCount)},
                        {"OldMsgCount", QString::number(status.oldMsgCount)},
                        {"UrgentMsgCount", QString::number(status.urgentMsgCount)}}));
}

// Chat documents.

void ClientSocketManager::writeChatMessage(QXmlStreamWriter &writer, const ChatMessage &msg)
{
    // The Z promises UTC: the time is converted first.
    const QString delivered =
        msg.deliveredTime.isValid() ? msg.deliveredTime.toUTC().toString(QLatin1String(utcDateFormat)) : QString();
    writer.writeStartElement(QStringLiteral("ChatMessage"));
    // A message without a valid delivery time gets an empty DeliveredTime. With one, 12:00 in a
    // zone two hours ahead of UTC is written as 10:00. Type and Direction go out as words,
    // "invalid" for unknown numbers.
    leaves(writer,
           {{"Id", msg.id},
            {"Exten", msg.exten},
            {"ThreadId", msg.threadId},
            {"Message", msg.text},
            {"Type", chatTypeText(msg.type)},
            {"Direction", chatDirectionText(msg.direction)},
            {"DeliveredTime", delivered}});
    writer.writeEndElement();
}

void ClientSocketManager::sendChatMessage(const ChatMessage &msg)
{
    QString text;
    QXmlStreamWriter writer(&text);
    // A single message sits directly in ChatEvent; those of a history have a History element
    // between, which lets the client tell new messages from old ones.
    writer.writeStartElement(QStringLiteral("ChatEvent"));
    writeChatMessage(writer, msg);
    writer.writeEndElement();
    sendMessage(text);
}

void ClientSocketManager::sendChatHistory(const QList<ChatMessage> &msgList)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartElement(QStringLiteral("ChatEvent"));
    writer.writeStartElement(QStringLiteral("History"));
    // Messages keep the order of the given list. An empty list still sends ChatEvent with an empty
    // History, so the client learns that there is none.
    for (const ChatMessage &msg : msgList)
        writeChatMessage(writer, msg);
    writer.writeEndElement();
    writer.writeEndElement();
    sendMessage(text);
}

void ClientSocketManager::sendChatContactComposing(const QString &exten, const QString &threadId, bool composingFlag)
{
    sendMessage(chatDocument("ComposingStatus",
                             {{"Exten", exten}, {"ThreadId", threadId}, {"Composing", flag(composingFlag)}}));
}

void ClientSocketManager::sendChatMessageEvent(const QString &exten, const QString &event)
{
    sendMessage(chatDocument("MessageEvent", {{"Exten", exten}, {"Event", event}}));
}

void ClientSocketManager::sendChatConnected()
{
    // Login inside ChatEvent reports the chat connection. It is distinct from the outermost Login
    // of the session and does not touch the API version.
    sendMessage(chatDocument("Login", {}));
}

void ClientSocketManager::sendChatDisconnected(const QString &reason)
{
    sendMessage(chatDocument("Logout", {{"Reason", reason}}));
}

void ClientSocketManager::sendChatHistoryEnabled(bool enabled)
{
    sendMessage(chatDocument("ChatServices", {{"History", flag(enabled)}}));
}

void ClientSocketManager::sendChatFtRequest(const QString &sid,
                                            const QString &from,
                                            const QString &filename,
                                            const QString &mimetype)
{
    // The SID goes into this and each later transfer document, from FTStart to FTProgress, and is
    // what lets the client match them when several transfers run at once.
    sendMessage(
        chatDocument("FTRequest", {{"SID", sid}, {"From", from}, {"Filename", filename}, {"Mimetype", mimetype}}));
}

void ClientSocketManager::sendChatFtStart(const QString &sid)
{
    sendMessage(chatDocument("FTStart", {{"SID", sid}}));
}

void ClientSocketManager::sendChatFtSent(const QString &sid)
{
    sendMessage(chatDocument("FTSent", {{"SID", sid}}));
}

void ClientSocketManager::sendChatFtComplete(const QString &sid, const QString &filepath)
{
    // Gives the path of the file, not its content, so the client has to read it from the same file
    // system.
    sendMessage(chatDocument("FTComplete", {{"SID", sid}, {"Filepath", filepath}}));
}

void ClientSocketManager::sendChatVCardComplete(const QString &sid, const QByteArray &data)
{
    // Text ends at the first NUL, a character XML cannot carry: the bytes A, B, NUL, C give "AB".
    // Without a NUL the whole array is decoded as UTF-8. The card itself travels in the document,
    // unlike a received file.
    const int nul = data.indexOf('\0');
    const QString vcard = QString::fromUtf8(nul >= 0 ? data.left(nul) : data);
    sendMessage(chatDocument("VCardComplete", {{"SID", sid}, {"Data", vcard}}));
}

void ClientSocketManager::sendChatFtError(const QString &sid)
{
    sendMessage(chatDocument("FTError", {{"SID", sid}}));
}

void ClientSocketManager::sendChatFtProgress(const QString &sid, float progress)
{
    // Up to six significant digits, with a point whatever the locale. They also hide the noise of
    // widening the float: 0.1 is written as "0.1", a third as "0.333333". Very small values take
    // exponent form, such as "1e-05", which the receiver must be able to parse.
    sendMessage(chatDocument("FTProgress", {{"SID", sid}, {"Progress", QString::number(double(progress), 'g', 6)}}));
}
