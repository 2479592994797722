// Connection to the CTI server: address, TLS socket, login and its reply,
// logout, teardown, socket errors and access tokens.
#include "Linkora.h"
#include "LinkoraSignalQueue.h"

#include "LinkoraHelpers.h"
#include "LinkoraSessionTexts.h"
#include "LoginRespMsg.h"
#include "MessageRedactor.h"
#include "PersistenceSqlite.h"
#include "ServiceRequests.h"
#include "SessionRequests.h"
#include "SimpleXmlParser.h"
#include "Tracewell.h"
#include "XmlBodyWriter.h"
#include "XmppClient.h"
#include "ZctisDownloader.h"

#include <QtCore/QDebug>
#include <QtCore/QTextCodec>
#include <QtCore/QTimer>
#include <QtNetwork/QSslSocket>

using namespace LinkoraSessionTexts;

namespace
{

// Stands in for a domain the host left empty. sendAuth() uses it only when the server's API is
// below 4.2 and the mode is not a mobile one.
const char kDefaultDomain[] = "zedarazizid";
// Upper limit for negotiatedApiVersion(): the client formats no request for a newer API, even when
// the server offers one.
const char kMaxClientApi[] = "6.1";
// Shortest time between two login requests, measured from m_lastAuthTime. A second attempt after
// 999 ms is dropped, one after 1000 ms goes out.
const int kLoginThrottleMs = 1000;
// The keep-alive timer runs from a successful login until destroySocket() stops it. It does not
// run while connecting, when the acknowledgement timer guards the wait instead.
const int kKeepAliveIntervalMs = 30000;
const int kPeriodicDataIntervalMs = 300000;

// Takes an int because m_appMode is loaded as a plain number. The mobile modes get no default
// domain, no call record database, no phone book reset at login and no periodic data timer.
bool isMobileMode(int mode)
{
    return mode == LINKORA::APP_MODE_ZCTI_MOBILE || mode == LINKORA::APP_MODE_ZCTI_MOBILE_PHONE;
}

} // namespace

QString Linkora::negotiatedApiVersion(const QString &serverVersion, const QString &current)
{
    if (serverVersion.isEmpty())
        return current;
    const QString cap = QLatin1String(kMaxClientApi);
    return LINKORA::compareVersions(serverVersion, cap) < 0 ? serverVersion : cap;
}

// Takes "host" or "host:port" and stores it for later connects; an open connection is not touched.
// From another thread the call is only queued, so true then means accepted, not yet applied.
bool Linkora::setServerAddress(const QString &address)
{
    if (!inLibraryThread()) {
        invokeQueued("setServerAddress", nullptr, Q_ARG(QString, address));
        return true;
    }
    const int colon = address.indexOf(QLatin1Char(':'));
    const QString host = colon < 0 ? address : address.left(colon);
    // Stays false when there is no colon, so a missing port and an unreadable one meet in the same
    // test. "cti:7000" gives port 7000; "cti", "cti:", "cti:0" and "cti:70000" all get the default
    // port.
    bool ok = false;
    quint16 port = colon < 0 ? 0 : address.mid(colon + 1).toUShort(&ok);
    if (!ok || port == 0)
        port = defaultServerPort;
    setSessionText(m_serverAddress, host);
    m_serverPort = port;
    // The configured pair records what the host itself chose. connectTo() compares each target
    // with it to tell a redirect target from the host's own server.
    m_configuredAddress = host;
    m_configuredPort = port;
    return true;
}

// Entry point for the host. The result says only that the attempt was started or queued; the
// outcome comes later through loggedToServer or disconnectedFromServer.
bool Linkora::connectToServer(QString user,
                              QString password,
                              QString domain,
                              LINKORA::AppMode mode,
                              QString serverIp,
                              quint16 serverPort)
{
    if (!inLibraryThread()) {
        // A queued call carries its arguments through Qt's meta-type system, which cannot copy
        // AppMode until the type is registered under this name.
        qRegisterMetaType<LINKORA::AppMode>("LINKORA::AppMode");
        invokeQueued("connectToServer",
                     nullptr,
                     Q_ARG(QString, user),
                     Q_ARG(QString, password),
                     Q_ARG(QString, domain),
                     Q_ARG(LINKORA::AppMode, mode),
                     Q_ARG(QString, serverIp),
                     Q_ARG(quint16, serverPort));
        return true;
    }
    connectTo(user, password, domain, mode, serverIp, serverPort, false);
    return true;
}

// Common path of connectToServer(), reconnectToServer() and redirectTo(). The references may be
// the session's own fields, as when reconnectToServer() passes m_username, so nothing ahead of the
// assignments below may clear those fields.
void Linkora::connectTo(const QString &user,
                        const QString &password,
                        const QString &domain,
                        LINKORA::AppMode mode,
                        const QString &serverIp,
                        quint16 serverPort,
                        bool redirected)
{
    // Defaults are resolved first, so that the comparison with the running connection and the
    // values stored below both use the real target.
    const QString address = serverIp.isEmpty() ? m_serverAddress : serverIp;
    const quint16 port = serverPort == 0 ? m_serverPort : serverPort;

    switch (m_connectionState.load()) {
    case Connecting:
    case LoggedIn:
        // The same request repeated while connecting or logged in leaves the connection alone. The
        // domain is compared with m_requestedDomain because sendAuth() may have put the default
        // into m_domain.
        if (user == m_username && password == m_password && domain == m_requestedDomain && mode == m_appMode
            && address == m_serverAddress && port == m_serverPort)
            return;
        // A different target or login replaces the connection. Unlike disconnectFromServer(), this
        // step sends no disconnectedFromServer signal and keeps m_persistence.
        destroySocket();
        break;
    case Disconnecting:
        destroySocket();
        break;
    default:
        break;
    }

    setSessionText(m_serverAddress, address);
    m_serverPort = port;
    m_username = user;
    m_password = password;
    m_domain = domain;
    // Kept as the caller gave it, apart from m_domain, so that a reconnect can decide anew whether
    // the default domain applies.
    m_requestedDomain = domain;
    m_appMode = mode;
    // Only an address given explicitly and not by a redirect becomes the configured one. A
    // reconnect passes an empty address and so leaves the configured pair unchanged.
    if (!redirected && !serverIp.isEmpty()) {
        m_configuredAddress = address;
        m_configuredPort = port;
    }
    // Stored data may name a redirect target: only the host's own server
    // counts as configured.
    m_redirected = redirected || address != m_configuredAddress || port != m_configuredPort;

    log(TRWL::PRIO_WARNING) << connectToServerSig << connectingToServer << address << connectingPort << port
                            << connectingTail << TRWL::endl;
    initSslSocket();
    // Set after initSslSocket(), which may call destroySocket() and so reset the state to
    // Disconnected.
    m_connectionState = Connecting;
    // TLS starts with the connection itself. The encrypted signal then leads to
    // handleConnection(), which may send the login.
    m_socket->connectToHostEncrypted(address, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    // A server that never answers the login must not hold the session.
    if (m_keepAliveAckTimer)
        m_keepAliveAckTimer->start(connectionTimeoutMs);
}

// Uses m_requestedDomain, not the domain possibly filled in for the last server. If the stored
// address is a redirect target, it differs from the configured pair and connectTo() marks the
// connection as redirected again.
void Linkora::reconnectToServer()
{
    if (!inLibraryThread()) {
        invokeQueued("reconnectToServer", "void Linkora::reconnectToServer()");
        return;
    }
    // Empty address and port 0 stand for the stored ones.
    connectTo(m_username, m_password, m_requestedDomain, LINKORA::AppMode(m_appMode.load()), QString(), 0, false);
}

// Builds a fresh socket and resets what belongs to one connection's stream: the login flag, the
// decoder, the redactor and the parser's contents.
void Linkora::initSslSocket()
{
    if (m_socket)
        destroySocket();
    // Has no parent, so the session owns it until destroySocket() hands it to deleteLater().
    m_socket = new QSslSocket;
    // One login request per socket: sendAuth() sets the flag and refuses a second one.
    m_authSent = false;
    // Whatever the system's OpenSSL policy allows.
    m_socket->setProtocol(QSsl::TlsV1_2OrLater);
    // Limits how much received data Qt holds unread in this socket, so that a fast sender is
    // slowed down instead of filling memory.
    m_socket->setReadBufferSize(maxReadBytes);
    // The decoder keeps state between reads, so a UTF-8 character split over two reads comes out
    // whole. A new one per connection drops half a character left by the old stream.
    m_inboundDecoder.reset(QTextCodec::codecForName("UTF-8")->makeDecoder());
    m_inboundRedactor = std::make_unique<MessageRedactor>();
    // Nothing of the last connection's stream, framed or not, carries over.
    if (m_xmlParser) {
        // Clears the bytes not yet framed; the loop after it throws away messages already cut but
        // not yet handled.
        m_xmlParser->emptyBuffer();
        while (m_xmlParser->hasPendingMessages())
            m_xmlParser->getNextMessage();
    }
    qRegisterMetaType<QAbstractSocket::SocketError>("SocketError");
    // A queued slot can still run for a socket that has been replaced meanwhile. The connection
    // and error handlers therefore compare sender() with m_socket first.
    connect(m_socket, &QIODevice::readyRead, this, &Linkora::handleServerData, Qt::QueuedConnection);
    connect(m_socket, &QSslSocket::encrypted, this, &Linkora::handleConnection, Qt::QueuedConnection);
    connect(m_socket, &QAbstractSocket::disconnected, this, &Linkora::handleServerDisconnection, Qt::QueuedConnection);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &Linkora::handleTcpError, Qt::QueuedConnection);
    // Direct: the decision on certificate errors is taken inside the handshake.
    connect(m_socket,
            QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors),
            this,
            &Linkora::handleSslError,
            Qt::DirectConnection);
    // Mirrors the socket's state into m_socketConnected, which isSocketConnected() reads from
    // other threads without touching the socket. Being direct, it is current as soon as the state
    // changes.
    connect(
        m_socket,
        &QAbstractSocket::stateChanged,
        this,
        [this](QAbstractSocket::SocketState state) {
            m_socketConnected = state == QAbstractSocket::ConnectedState;
        },
        Qt::DirectConnection);
    log(TRWL::PRIO_INFO) << initSslSocketSig << socketOpen << int(m_socket->isOpen()) << socketValid
                         << int(m_socket->isValid()) << TRWL::endl;
}

// Ends the connection without telling the host. It clears what this server reported and what was
// negotiated with it, so the next connection starts from the same values as the first.
void Linkora::destroySocket()
{
    // Comes first, so that a handler still queued for this socket finds Disconnected and returns.
    m_connectionState = Disconnected;
    for (QTimer *timer : {m_keepAliveTimer, m_keepAliveAckTimer, m_periodicDataTimer, m_phoneBookTimer}) {
        if (timer)
            timer->stop();
    }
    // These tables hold chat ids, identities and accounts as one server named them; entries left
    // over would mix with the next server's lists.
    m_chatIdToExten.clear();
    m_extenToChatId.clear();
    m_identityToExten.clear();
    m_extenToIdentities.clear();
    m_callAccountsSeen.clear();
    m_c2cAccountsSeen.clear();
    m_chatThreads.clear();
    // Acknowledgements not yet written belong to this connection.
    writePendingAcks();
    if (m_socket) {
        // Signals are cut before the socket is closed, so closing it does not call back into this
        // object. That cuts the state mirror too, which is why m_socketConnected is reset by hand
        // below.
        m_socket->disconnect();
        m_socket->disconnectFromHost();
        // Deletion waits for the event loop, because this can run beneath code still working with
        // the socket, such as the direct certificate error slot.
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    m_socketConnected = false;
    m_inboundDecoder.reset();
    // Emptied because onLoginResponse() negotiates a version only when no banner has supplied one
    // on this connection.
    m_serverApiVersion.clear();
    m_serverMinApiVersion.clear();
    // The version used until a banner or a login reply allows a higher one.
    m_apiVersion = QStringLiteral("4.0");
}

// Runs inside the handshake. Unless ignoreSslErrors() is called on the socket before this returns,
// Qt ends the connection.
void Linkora::handleSslError(const QList<QSslError> &errors)
{
    auto *socket = qobject_cast<QSslSocket *>(sender());
    if (!socket || socket != m_socket)
        return;
    // Every error is logged, even when the connection is then allowed to go on.
    for (const QSslError &error : errors) {
        qDebug() << sslError << error.errorString();
        log(TRWL::PRIO_ERROR) << sslErrorSig << sslError << error.errorString() << TRWL::endl;
    }
    // The switch covers the server the host configured, never a server that
    // a redirect named: that one must prove it is the host it claims to be.
    if (m_ignoreSslErrors && !m_redirected)
        socket->ignoreSslErrors();
}

void Linkora::ignoreSslErrors(bool ignore)
{
    // Read when a handshake reports errors, so a change affects later handshakes and not a
    // connection already encrypted.
    m_ignoreSslErrors = ignore;
}

void Linkora::handleConnection()
{
    if (!m_socket || sender() != m_socket)
        return;
    // If data is already waiting, the login is left to handleApiBanner(), which first negotiates
    // the version from the banner. Otherwise it goes out now with the starting version.
    if (m_socket->isOpen() && m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesAvailable() == 0)
        sendAuth();
}

// Reached from handleConnection() and from handleApiBanner(). The checks let one request through
// per socket and keep a minimum time between requests over all sockets.
void Linkora::sendAuth()
{
    static const char sig[] = "void Linkora::sendAuth()";
    if (!inLibraryThread()) {
        invokeQueued("sendAuth", sig);
        return;
    }
    if (m_connectionState == LoggedIn) {
        log(TRWL::PRIO_WARNING) << sig << authWhenConnected << TRWL::endl;
        return;
    }
    // A banner can arrive after handleConnection() has already sent the login; its call ends here.
    if (m_authSent) {
        log(TRWL::PRIO_WARNING) << sig << authAlreadySent << TRWL::endl;
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    // m_lastAuthTime outlives the socket, so quick reconnects are held back too. After a login at
    // 12:00:00.000, one at 12:00:00.400 is refused and one at 12:00:01.000 passes. redirectTo()
    // clears the time.
    if (m_lastAuthTime.isValid() && m_lastAuthTime.msecsTo(now) < kLoginThrottleMs) {
        log(TRWL::PRIO_WARNING) << sig
                                << QString::fromLatin1(authTooEarly)
                                       .arg(m_lastAuthTime.toString(QStringLiteral("HH:mm:ss.zzz")),
                                            now.toString(QStringLiteral("HH:mm:ss.zzz")))
                                << TRWL::endl;
        return;
    }
    if (LINKORA::compareVersions(m_serverApiVersion, QStringLiteral("4.2")) < 0 && m_domain.isEmpty()
        && !isMobileMode(m_appMode))
        m_domain = QLatin1String(kDefaultDomain);

    LoginReqMsg request(m_username,
                        m_password,
                        m_domain,
                        LINKORA::AppMode(m_appMode.load()),
                        m_osType,
                        m_osVersion,
                        m_swType,
                        m_swVersion,
                        m_deviceId);
    m_connectionState = Connecting;
    log(TRWL::PRIO_INFO) << sig << sendingAuth << m_username << sendingAuthOs << m_osType << m_osVersion
                         << sendingAuthSoftware << m_swType << m_swVersion << sendingAuthDevice << m_deviceId
                         << TRWL::endl;
    sendRequest(request.toXml(m_apiVersion), false);
    // Recorded only for a request handed over for sending; a refused attempt does not lengthen the
    // wait.
    m_lastAuthTime = now;
    m_authSent = true;
}

// Turns a reply into a logged-in session or a disconnection. The order matters: the extension and
// the API version must be set before the database, the features and the follow-up requests that
// use them.
bool Linkora::onLoginResponse(const QString &message)
{
    static const char sig[] = "bool Linkora::onLoginResponse(const QString &)";
    // A further login reply in a running session is ignored, so it cannot reset calls, phone books
    // or timers.
    if (m_connectionState == LoggedIn)
        return true;

    const LoginRespMsg reply = LoginRespMsg::parseMessage(message);
    // A reply that cannot be parsed counts as a refusal, and its reason text reaches the host
    // through disconnectedFromServer.
    if (!reply.valid || reply.exitCode != 0) {
        log(TRWL::PRIO_INFO) << sig
                             << QLatin1String(loginFailedExitCode) + QString::number(reply.exitCode)
                + QLatin1String(loginFailedReason) + reply.reason
                             << TRWL::endl;
        disconnectFromServer(reply.reason);
        return false;
    }
    if (reply.capabilities == LINKORA::APP_MODE_INVALID) {
        log(TRWL::PRIO_ERROR) << sig << noCapabilities << TRWL::endl;
        disconnectFromServer(QLatin1String(reasonNoCapability));
        return false;
    }

    // Calls tracked before this login belong to an earlier session, whose end events may have been
    // missed.
    clearTrackedCalls();
    setSessionText(m_exten, reply.exten);
    m_firstName = reply.firstName;
    m_lastName = reply.lastName;
    log(TRWL::PRIO_INFO) << sig << loginSucceeded << m_exten << loginMode << m_appMode.load() << TRWL::endl;

    const int mode = m_appMode;
    if (mode != LINKORA::APP_MODE_ZLOGGER && !isMobileMode(mode)) {
        // The old database is closed before the same file is opened for the extension set above.
        // The host gets the stored records at once, without waiting for the server's.
        delete m_persistence;
        m_persistence = new PersistenceSqlite(m_workingDir + QLatin1String("/cdr.db"), m_exten);
        m_signalQueue->emitSignal(&Linkora::sigCdrChanged, m_persistence->getCdr());
        m_contactsBook.clear();
        // With no part marked as received, the signal below tells the host that the book is empty
        // because its lists are still to come.
        m_receivedPhoneBookFlags = LINKORA::PhonebookTypeFlags();
        m_signalQueue->emitSignal(&Linkora::sigPhonebookChanged, m_contactsBook, m_receivedPhoneBookFlags);
    }

    // No banner came, so the version is first known here. It must be negotiated before
    // applyLoginFeatures() and the requests below, which depend on it.
    if (m_serverApiVersion.isEmpty()) {
        m_serverApiVersion = reply.apiVersion;
        m_apiVersion = negotiatedApiVersion(m_serverApiVersion, m_apiVersion);
        qDebug() << apiVersionOnLogin << m_serverApiVersion << apiVersionClient << m_apiVersion;
        log(TRWL::PRIO_INFO) << apiVersionOnLogin << m_serverApiVersion << apiVersionClient << m_apiVersion
                             << TRWL::endl;
    }

    log(TRWL::PRIO_INFO) << loginInfo << LINKORA::callCenterRoleToString(reply.ccRole) << loginFeatures
                         << reply.features.join(QLatin1Char(',')) << TRWL::endl;
    m_callCenterRole = reply.ccRole;
    applyLoginFeatures(reply.features);

    // Servers below 5.3 put the chat id and port in the login reply. From 5.3 they are asked for,
    // and the CtiConfiguration row passes them to the same onChatConfigReceived().
    if (LINKORA::compareVersions(m_serverApiVersion, QStringLiteral("5.3")) < 0) {
        ChatConfiguration chat;
        chat.chatId = reply.chatId;
        chat.chatPort = reply.chatPort;
        onChatConfigReceived(chat);
    } else {
        getCtiConfiguration();
    }

    // Ends the login timeout that connectTo() started on this timer, which from now on serves the
    // keep-alive exchange.
    if (m_keepAliveAckTimer)
        m_keepAliveAckTimer->stop();
    if (m_keepAliveTimer)
        m_keepAliveTimer->start(kKeepAliveIntervalMs);
    if (m_periodicDataTimer && !isMobileMode(mode))
        m_periodicDataTimer->start(kPeriodicDataIntervalMs);

    LoginDetails details = reply.getLoginDetails();
    details.apiVersion = m_serverApiVersion;
    getServiceCodeList();
    // Set before the signal, so a slot of loggedToServer that asks for the state sees a completed
    // login.
    m_connectionState = LoggedIn;
    m_phoneBookTooLargeTold = false;
    m_signalQueue->emitSignal(&Linkora::loggedToServer, details);
    // Acknowledged here because the Login row returns no UUID to the dispatch loop.
    ackServerMessage(reply.uuid);
    return true;
}

// A feature is on when the server names its word or when its version implies it. Version 5.0 alone
// gives MSGACK, CCREPORT and DTMFSEQUENCE, but CUMULATIVE_STATS needs 5.2 or the word. SEND_CMD is
// the reverse: implied only below 4.2.
void Linkora::applyLoginFeatures(const QStringList &words)
{
    const QString &api = m_serverApiVersion;
    auto atLeast = [&api](const char *version) {
        return LINKORA::compareVersions(api, QLatin1String(version)) >= 0;
    };
    // Strictly newer: a server at exactly 4.5 still has to name DTMFSEQUENCE, one at 4.6 does not.
    auto above = [&api](const char *version) {
        return LINKORA::compareVersions(api, QLatin1String(version)) > 0;
    };
    const struct {
        LINKORA::ServerFeature bit;
        const char *word;
        bool byVersion;
    } table[] = {
        {LINKORA::FEATURE_SMS, "SMS", false},
        {LINKORA::FEATURE_CCREPORT, "CCREPORT", above("4.4")},
        {LINKORA::FEATURE_DTMFSEQUENCE, "DTMFSEQUENCE", above("4.5")},
        {LINKORA::FEATURE_INCALLSERVICECODES, "INCALLSERVICECODES", above("4.7")},
        {LINKORA::FEATURE_ONDCALLRECORDING, "ONDCALLRECORDING", above("4.6")},
        {LINKORA::FEATURE_MSGACK, "MSGACK", atLeast("5.0")},
        {LINKORA::FEATURE_CUMULATIVE_STATS, "CUMULATIVE_STATS", atLeast("5.2")},
        {LINKORA::FEATURE_SUBSCRIBE_TENANT_EVENTS, "SUBSCRIBE_TENANT_EVENTS", false},
        {LINKORA::FEATURE_SEND_CMD, "SEND_CMD", !atLeast("4.2")},
        {LINKORA::FEATURE_OPERATOR_PENALTY, "OPERATOR_PENALTY", atLeast("5.5")},
        {LINKORA::FEATURE_REBRANDING, "REBRANDING", false},
        {LINKORA::FEATURE_PUSH_DTMF_TOS_CODECS, "PUSH_DTMF_TOS_CODECS", false},
        {LINKORA::FEATURE_EDIT_PRIVATE_CONTACTS, "EDIT_PRIVATE_CONTACTS", atLeast("6.4")},
        {LINKORA::FEATURE_INLINE_ATTENDEDXFER_CANCEL_NOTIF, "INLINE_ATTENDEDXFER_CANCEL_NOTIF", atLeast("6.7")},
    };
    int features = 0;
    for (const auto &row : table) {
        if (row.byVersion || words.contains(QLatin1String(row.word)))
            features |= row.bit;
    }
    // Assigned once at the end, so that features of an earlier login are dropped and no half-built
    // set is ever stored.
    m_features = features;
}

// Only sends the request; the codes arrive later in the ServiceCodes row, which stores them and
// informs the host.
void Linkora::getServiceCodeList()
{
    static const char sig[] = "void Linkora::getServiceCodeList()";
    if (!inLibraryThread()) {
        invokeQueued("getServiceCodeList", sig);
        return;
    }
    qDebug() << sig << gettingServiceCodes;
    sendRequest(GetServiceListReqMsg().toXml(m_apiVersion), false);
}

// Asks the server to end the session and leaves the socket open. When the server then closes it,
// handleServerDisconnection() completes the teardown.
bool Linkora::logout()
{
    static const char sig[] = "bool Linkora::logout()";
    if (!inLibraryThread())
        return invokeQueued("logout", sig);
    // Without a socket there is no session to end: staying Disconnected
    // keeps the state honest.
    if (!m_socket)
        return true;
    // Set before sending, so that a close or an error from here on is reported as the user's
    // request.
    m_connectionState = Disconnecting;
    log(TRWL::PRIO_INFO) << sig << sendingLogout << TRWL::endl;
    sendRequest(LogoutReqMsg().toXml(m_apiVersion), true);
    return true;
}

// Full end of a session: socket, pending requests and database go first, then the host is told. A
// slot of the signal can therefore start a new connection without this function undoing it.
void Linkora::disconnectFromServer(const QString &reason)
{
    static const char sig[] = "void Linkora::disconnectFromServer(const QString &)";
    if (!inLibraryThread()) {
        invokeQueued("disconnectFromServer", sig, Q_ARG(QString, reason));
        return;
    }
    // A second call for the same connection does nothing, so the host hears of its end once.
    if (m_connectionState == Disconnected)
        return;
    if (m_connectionState == LoggedIn) {
        m_connectionState = Disconnecting;
        log(TRWL::PRIO_INFO) << sig << disconnectingReason << reason << TRWL::endl;
    }
    destroySocket();
    forgetPendingRequests();
    delete m_persistence;
    m_persistence = nullptr;
    m_signalQueue->emitSignal(&Linkora::disconnectedFromServer, reason);
}

// Drops the connection without a disconnectedFromServer signal and without releasing the database
// or the pending requests.
bool Linkora::abortConnection()
{
    if (!inLibraryThread())
        return invokeQueued("abortConnection", "bool Linkora::abortConnection()");
    destroySocket();
    return true;
}

void Linkora::handleServerDisconnection()
{
    if (!m_socket || sender() != m_socket || m_connectionState == Disconnected)
        return;
    QString reason = QLatin1String(reasonUnknown);
    // The last bytes may hold a logoff or a refused login, whose handler disconnects with the
    // server's own reason. The state is tested again afterwards, so that reason is not followed by
    // a general one.
    readData();
    if (m_connectionState == Disconnected)
        return;
    // After logout() the closing is expected, so the user's request replaces the unknown reason.
    if (m_connectionState == Disconnecting)
        reason = QLatin1String(reasonUserRequest);
    log(TRWL::PRIO_ERROR) << serverDisconnectionSig << socketDisconnected << TRWL::endl;
    disconnectFromServer(reason);
}

void Linkora::handleTcpError()
{
    if (!m_socket || sender() != m_socket || m_connectionState == Disconnected)
        return;
    // A peer that closed the connection is a closed connection, not an
    // error: its disconnected notice follows and gives the reason.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError)
        return;
    // The text and the code are copied before readData(), which may handle a message that destroys
    // the socket and sets m_socket to null.
    QString reason = m_socket->errorString();
    const int code = m_socket->error();
    if (m_socket->error() == QAbstractSocket::NetworkError)
        reason = QLatin1String(reasonNetworkError);
    readData();
    if (m_connectionState == Disconnected)
        return;
    if (m_connectionState == Disconnecting)
        reason = QLatin1String(reasonUserRequest);
    log(TRWL::PRIO_ERROR) << tcpErrorSig << tcpError << reason << tcpErrorSeparator << code << TRWL::endl;
    disconnectFromServer(reason);
}

void Linkora::changePassword(const QString &oldpwd, const QString &newpwd)
{
    // Built and written in the library thread, which owns the socket and
    // the user name.
    if (!inLibraryThread()) {
        // A lambda carries copies of both passwords, while m_username is read only when it runs in
        // the library thread.
        QMetaObject::invokeMethod(
            this,
            [this, oldpwd, newpwd] {
                changePassword(oldpwd, newpwd);
            },
            Qt::QueuedConnection);
        return;
    }
    // Escaped: a password holding markup cannot change the message.
    const QString text = XmlBodyWriter::textElements(QStringLiteral("ChangePWD"),
                                                     {{QStringLiteral("Username"), m_username},
                                                      {QStringLiteral("OldPWD"), oldpwd},
                                                      {QStringLiteral("NewPWD"), newpwd}});
    sendRequest(text, false);
}

bool Linkora::requestAccessToken()
{
    static const char sig[] = "bool Linkora::requestAccessToken()";
    log(TRWL::PRIO_INFO) << sig << requestingAccessToken << TRWL::endl;
    if (!inLibraryThread())
        return invokeQueued("requestAccessToken", sig);
    // A null entry marks a request made by the host, so the reply goes out as a signal instead of
    // starting a download. It is queued before the request is sent, so the reply finds it.
    m_downloaders.append(nullptr);
    requestAccessToken_internal();
    return true;
}

// Sends the request without queueing an entry. The caller must already have appended its own to
// m_downloaders, or the replies no longer match the requests.
bool Linkora::requestAccessToken_internal()
{
    static const char sig[] = "bool Linkora::requestAccessToken_internal()";
    if (!inLibraryThread()) {
        invokeQueued("requestAccessToken_internal", sig);
        return true;
    }
    log(TRWL::PRIO_INFO) << sig << gettingAuthToken << TRWL::endl;
    sendRequest(AuthTokenReqMsg().toXml(m_apiVersion), false);
    return true;
}

void Linkora::onAuthTokenReceived(const QString &token, const QDateTime &validuntil)
{
    qDebug() << authTokenSig << authTokenArrived;
    // Replies come in the order of the requests: this one answers the oldest.
    ZctisDownloader *downloader = m_downloaders.isEmpty() ? nullptr : m_downloaders.takeFirst();
    if (!downloader) {
        m_signalQueue->emitSignal(&Linkora::sigAuthTokenReceived, token, validuntil);
        return;
    }
    // The download learns its server and token here, when the token arrives, so both have to be
    // set before start().
    downloader->serverAddress = m_serverAddress;
    downloader->serverPort = m_serverPort;
    downloader->authToken = token;
    downloader->start();
}

void Linkora::onAuthTokenError(const QString &errorMsg)
{
    // A refusal answers the oldest request as well; left waiting, its
    // download would take the token that the next request asked for.
    ZctisDownloader *downloader = m_downloaders.isEmpty() ? nullptr : m_downloaders.takeFirst();
    if (!downloader) {
        m_signalQueue->emitSignal(&Linkora::sigAuthTokenError, errorMsg);
        return;
    }
    log(TRWL::PRIO_INFO) << authTokenErrorSig << authTokenDropped << errorMsg << TRWL::endl;
    // Its signals are cut first, so that aborting does not report a result to slots connected to
    // the download.
    downloader->disconnect();
    downloader->abort();
    downloader->deleteLater();
}

// True only after login, not for a mere open socket. From another thread it waits for the library
// thread to answer, and false also covers a call that could not be made.
bool Linkora::isConnected()
{
    if (!inLibraryThread()) {
        bool result = false;
        if (!invokeBlocking("isConnected", Q_RETURN_ARG(bool, result)))
            return false;
        return result;
    }
    return m_connectionState == LoggedIn && m_socket && m_socket->isOpen()
        && m_socket->state() == QAbstractSocket::ConnectedState;
}

// Unlike isConnected(), it never waits: other threads get the mirrored flag, which says nothing
// about the login.
bool Linkora::isSocketConnected() const
{
    if (!inLibraryThread())
        return m_socketConnected;
    return m_socket && m_socket->isOpen() && m_socket->state() == QAbstractSocket::ConnectedState;
}

// Asks the chat client in the library thread; another thread waits for the answer. False also
// covers a missing chat client or a failed call.
bool Linkora::isChatConnected()
{
    if (!inLibraryThread()) {
        bool result = false;
        if (!invokeBlocking("isChatConnected", Q_RETURN_ARG(bool, result)))
            return false;
        return result;
    }
    return m_xmppClient && m_xmppClient->isConnected();
}
