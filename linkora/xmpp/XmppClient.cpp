// The chat engine's connection: set-up, input pump, keep-alive and close.
#include "XmppClient.h"
#include "XmppClientTexts.h"

#include "LinkoraSessionTexts.h"
#include "ProtocolConstants.h"
#include "StanzaExtensionIndex.h"
#include "Tracewell.h"
#include "TrustedCaFiles.h"
#include "XmppChatSession.h"
#include "XmppFTHandler.h"
#include "XmppHistory.h"
#include "XmppLog.h"
#include "XmppTls.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMetaObject>
#include <QtCore/QSocketNotifier>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <gloox/capabilities.h>
#include <gloox/carbons.h>
#include <gloox/chatstate.h>
#include <gloox/client.h>
#include <gloox/connectiontcpbase.h>
#include <gloox/delayeddelivery.h>
#include <gloox/disco.h>
#include <gloox/error.h>
#include <gloox/forward.h>
#include <gloox/iq.h>
#include <gloox/messageevent.h>
#include <gloox/simanager.h>
#include <gloox/siprofileft.h>
#include <gloox/softwareversion.h>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Runs a gloox client on a Qt thread of its own and turns its callbacks into state and signals.
// connectToServer builds a fresh client with its TLS layer, handlers and stanza extensions,
// startConnection opens the connection, and recvData then feeds the library, which calls back into
// onTLSConnect, onConnect and onDisconnect. Outgoing data may be held back for one event loop
// turn, so flushSends has to run before a client is closed or replaced. Calls from other threads
// are reposted to the engine's thread, or block until it answers.
constexpr int kRecvIntervalMs = 100;
// In microseconds, unlike its neighbours: the first read of a recvData run may wait 1 ms, later
// ones do not wait.
constexpr int kRecvTimeoutUs = 1000;
// Checked after each read, so a single slow read can take longer than this.
constexpr int kRecvSliceMs = 20;
constexpr int kKeepAliveDefaultMs = 120000;
// Shorter than the smallest ping interval of 60 s, so the wait for one reply ends before the next
// timed ping restarts the timer.
constexpr int kKeepAliveReplyMs = 15000;
constexpr int kKeepAliveMinSec = 60;
constexpr int kCloseWaitMs = 1500;
constexpr int kCloseTailMs = 200;
constexpr int kLingerMs = 30000;
const char kStreamEnd[] = "</stream:stream>";

QString fromStd(const std::string &text)
{
    // The length is passed along, so a zero byte inside the text does not cut it short.
    return QString::fromUtf8(text.data(), int(text.size()));
}

// A closed session's socket, kept open and read (and its input dropped)
// until the server ends it, or for kLingerMs at most: closed on unread
// input, the socket would be reset, and the server would drop what it has
// not handled yet of what was sent before the close.
class LingeringInput : public QObject
{
public:
    // Takes ownership of fd: the destructor closes it, so the caller must not.
    LingeringInput(int fd, QObject *parent)
        : QObject(parent)
        , m_fd(fd)
        , m_notifier(fd, QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &LingeringInput::drain);
        // With this object as the context, the timer's call is dropped if the server ended the
        // connection first and the object is already gone.
        QTimer::singleShot(kLingerMs, this, &QObject::deleteLater);
    }
    ~LingeringInput() override
    {
        // The notifier member is destroyed after this body, so without this it would still watch a
        // descriptor number that is already closed.
        m_notifier.setEnabled(false);
        ::close(m_fd);
    }

private:
    // Reads until the socket is empty and waits for the next activation. A result of 0, the
    // server's end, or a real error falls through to the deletion below.
    void drain()
    {
        char buffer[16384];
        for (;;) {
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0 || (got < 0 && errno == EINTR))
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            // A socket at its end stays readable, so the notifier would keep firing until the
            // deferred deletion runs.
            m_notifier.setEnabled(false);
            deleteLater();
            return;
        }
    }

    const int m_fd;
    QSocketNotifier m_notifier;
};
} // namespace

// Decides on the name alone and refuses what it cannot parse. "TLS1.3" gives 1 and 3 and passes,
// "TLS1.1" fails on the minor number, and "DTLS1.2" fails on the prefix.
bool XMPPENGINE::tlsProtocolAcceptable(const std::string &protocol)
{
    // GnuTLS names them "TLS1.2", "TLS1.3", "SSL3.0", "DTLS1.2": TLS 1.2 or later only.
    const QString name = fromStd(protocol);
    if (!name.startsWith(QLatin1String("TLS")))
        return false;
    const QStringList parts = name.mid(3).split(QLatin1Char('.'));
    bool majorOk = false;
    bool minorOk = false;
    const int major = parts.value(0).toInt(&majorOk);
    // A name without exactly two parts leaves minorOk false: "TLS1" and "TLS1.2.1" are both
    // refused.
    const int minor = parts.size() == 2 ? parts.at(1).toInt(&minorOk) : 0;
    return majorOk && minorOk && (major > 1 || (major == 1 && minor >= 2));
}

// Ties the thread's life to the engine's: destroying the engine quits the thread, and the finished
// thread deletes its own object. The QThread object itself lives in the calling thread, so with
// the engine destroyed in its own thread, quit arrives through the caller's event loop, which has
// to be running.
XmppClient *XmppClient::getNewInstance(const QString &logDir)
{
    static const char sig[] = "static XmppClient* XmppClient::getNewInstance(QString)";
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("XmppClientThread"));
    // Created without a parent, because moveToThread refuses an object that has one.
    auto *engine = new XmppClient(logDir);
    engine->moveToThread(thread);
    bool ok = connect(engine, SIGNAL(destroyed(QObject *)), thread, SLOT(quit()));
    ok = connect(thread, SIGNAL(finished()), thread, SLOT(deleteLater())) && ok;
    if (!ok)
        qCritical() << sig << XmppClientTexts::connectionFailed;
    thread->start(QThread::InheritPriority);
    return engine;
}

// The timers are children of the engine, so moveToThread takes them along and they fire in the
// engine's thread.
XmppClient::XmppClient(const QString &logDir, QObject *parent)
    : QObject(parent)
    , m_recvTimer(new QTimer(this))
    , m_keepAliveSendTimer(new QTimer(this))
    , m_keepAliveReplyTimer(new QTimer(this))
    , m_disconnectReason(QString::fromLatin1(XmppClientTexts::reasonNone))
    , m_logDir(logDir)
    , m_retryTimer(new QTimer(this))
{
    static const char sig[] = "XmppClient::XmppClient(QString, QObject*)";
    // Queued signals and calls copy their arguments by registered type name; an unregistered type
    // would make the delivery fail at run time.
    qRegisterMetaType<LINKORA::ChatPresence>("LINKORA::ChatPresence");
    qRegisterMetaType<PresenceMap>("PresenceMap");
    qRegisterMetaType<ChatMessage>("ChatMessage");
    m_recvTimer->setInterval(kRecvIntervalMs);
    if (!connect(m_recvTimer, SIGNAL(timeout()), this, SLOT(recvData())))
        qCritical() << sig << XmppClientTexts::connectionFailed;
    m_keepAliveSendTimer->setInterval(kKeepAliveDefaultMs);
    connect(m_keepAliveSendTimer, &QTimer::timeout, this, &XmppClient::sendKeepAliveMessage);
    m_keepAliveReplyTimer->setInterval(kKeepAliveReplyMs);
    m_keepAliveReplyTimer->setSingleShot(true);
    connect(m_keepAliveReplyTimer, &QTimer::timeout, this, &XmppClient::onKeepAliveReplyTimeout);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &XmppClient::onRetryTimeout);
    m_logger = XmppLog::createLogger(m_logDir, QStringLiteral("XmppClient"));
    log(TRWL::PRIO_INFO) << sig << XmppClientTexts::created << TRWL::endl;
}

// The order matters: cleanupOnClose still uses the timers, the helpers refer to the client, and
// flushSends needs the client to recognise its TLS layer. Each goes before what it depends on.
XmppClient::~XmppClient()
{
    qDebug() << XmppClientTexts::destructorSig << XmppClientTexts::destroying;
    cleanupOnClose();
    for (QTimer **timer : {&m_recvTimer, &m_keepAliveSendTimer, &m_keepAliveReplyTimer, &m_retryTimer}) {
        (*timer)->disconnect();
        (*timer)->deleteLater();
        *timer = nullptr;
    }
    releaseClientHelpers();
    flushSends();
    if (m_client) {
        qDebug() << XmppClientTexts::destructorSig << XmppClientTexts::destroyClient;
        delete m_client;
        m_client = nullptr;
    }
    XmppLog::releaseLogger(m_logger);
}

LogRecord XmppClient::log(int priority) const
{
    return XmppLog::record(m_logger, priority);
}

// May be called from other threads: onDisconnect writes the text under the same mutex.
QString XmppClient::lastDisconnectionReason() const
{
    QMutexLocker lock(&m_reasonMutex);
    return m_disconnectReason;
}

bool XmppClient::inEngineThread() const
{
    return QThread::currentThread() == thread();
}

// Connection.

void XmppClient::connectToServer(QString username, QString password, QString server, int port, QString resource)
{
    static const char sig[] = "void XmppClient::connectToServer(QString, QString, QString, int, QString)";
    // The lambda captures copies, since it may run after the caller has returned. When repost
    // takes the call over, the rest must not run in the calling thread.
    if (repost([=] {
            connectToServer(username, password, server, port, resource);
        }))
        return;
    log(TRWL::PRIO_DETAIL) << sig << XmppClientTexts::connectingTo << server << TRWL::endl;
    qDebug() << sig << XmppClientTexts::connectingToDebug << server;
    if (m_connected) {
        qWarning() << sig << XmppClientTexts::alreadyConnected;
        return;
    }
    const Account account{username, password, server, port, resource};
    // onDisconnect sets this after a failed authentication, and it stays until a call brings other
    // credentials, so timed retries that build a fresh client end here too.
    if (m_refused && m_refused->sameCredentials(account)) {
        // Trying them again would only count against the account on the server.
        log(TRWL::PRIO_WARNING) << sig << XmppClientTexts::credentialsRefused << TRWL::endl;
        return;
    }
    // A repeated call for the same account keeps the back-off reached so far; new credentials
    // start again from the beginning.
    if (!m_account.sameCredentials(account)) {
        m_backoff.reset();
        m_refused.reset();
    }
    m_account = account;
    // A retry still pending would otherwise fire in the middle of the attempt started here.
    m_retryTimer->stop();
    gloox::JID jid(username.toUtf8().toStdString());
    jid.setResource(resource.toUtf8().toStdString());

    // Sessions and helpers refer to the old client and must be gone before it is deleted.
    // flushSends comes before the deletion as well, because it looks up the TLS layer through the
    // client.
    endAllSessions();
    releaseClientHelpers();
    flushSends();
    dropRecvNotifier();
    delete m_client;
    m_client = nullptr;
    // The old client owned the index, so this pointer is dangling once the client is deleted.
    m_extensionIndex = nullptr;
    m_connecting = false;

    m_client = new gloox::Client(jid, password.toUtf8().toStdString(), port);
    m_client->setServer(server.toUtf8().toStdString());
    log(TRWL::PRIO_TRACE) << sig << XmppClientTexts::createdWithJid << fromStd(m_client->jid().bare()) << TRWL::endl;
    qDebug() << sig << XmppClientTexts::createdToServer << server << "/" << port;

    m_client->setTls(gloox::TLSRequired);
    // Fills m_caFiles, which both the client and the TLS layer take below, so it has to run before
    // them.
    writeTrustedCaFiles();
    m_client->setCACerts(m_caFiles);
    // The TLS layer checks the certificate's name against the account's
    // domain, not against the host the client connects to.
    auto *tls = new XmppTlsClient(m_client, jid.server());
    tls->init(std::string(), std::string(), m_caFiles);
    // The client owns the layer from here on; tls() finds it again by its type.
    m_client->setEncryptionImpl(tls);
    m_client->setSasl(true);

    m_client->registerConnectionListener(this);
    m_client->registerPresenceHandler(this);
    // The 0 is a type mask and registers the handler for all message types.
    m_client->registerMessageSessionHandler(this, 0);

    gloox::Disco *disco = m_client->disco();
    disco->registerDiscoHandler(this);
    disco->addFeature(gloox::XMLNS_CHAT_STATES);
    disco->addFeature(gloox::XMLNS_DELAY);
    disco->addFeature(gloox::XMLNS_X_EVENT);
    disco->addFeature(gloox::XMLNS_X_DATA);

    // The client takes ownership through release(), while the raw pointer stays for adding
    // prototypes later. The index has to be in place before the registerExtension calls, which
    // would otherwise go straight to the library.
    auto index = std::make_unique<StanzaExtensionIndex>();
    m_extensionIndex = index.get();
    m_client->registerStanzaExtension(index.release());
    for (gloox::ChatStateType state : XMPPENGINE::chatStatePrototypes)
        registerExtension(new gloox::ChatState(state));
    registerExtension(new gloox::DelayedDelivery());
    registerExtension(new gloox::MessageEvent(gloox::MessageEventOffline | gloox::MessageEventDelivered
                                              | gloox::MessageEventDisplayed | gloox::MessageEventComposing
                                              | gloox::MessageEventCancel));
    registerExtension(new gloox::Forward());
    registerExtension(new gloox::Carbons());
    registerArchiveExtensions();

    m_client->logInstance().registerLogHandler(gloox::LogLevelDebug, gloox::LogAreaAll, this);

    // Given no managers, the profile creates its own, which registers further prototypes with the
    // client.
    m_ft = new gloox::SIProfileFT(m_client, this, nullptr, nullptr);
    m_ft->registerSIProfileFTHandler(this);
    // Comes after SIProfileFT, whose SI manager registers the SI prototype: run earlier, the
    // library's own filter for it would be added back afterwards.
    indexLibraryPrototypes();

    startConnection();
}

// Returns newly allocated objects that the caller owns; indexLibraryPrototypes passes each one to
// the index or deletes it.
std::vector<gloox::StanzaExtension *> XMPPENGINE::libraryPrototypes()
{
    return {new gloox::Capabilities(),
            new gloox::SoftwareVersion(),
            new gloox::Disco::Items(),
            new gloox::SIManager::SI()};
}

void XmppClient::indexLibraryPrototypes()
{
    // Each filter the library keeps is parsed anew for every stanza that
    // arrives: in a burst that is most of what a message costs.
    for (gloox::StanzaExtension *prototype : XMPPENGINE::libraryPrototypes()) {
        // Read before add, since the index owns the prototype once it has accepted it.
        const int kind = prototype->extensionType();
        // The library's prototype of the same kind is removed only after the index has taken the
        // replacement, so the kind stays recognised either way.
        if (m_extensionIndex && m_extensionIndex->add(prototype))
            m_client->removeStanzaExtension(kind);
        else
            delete prototype; // the library's own stays
    }
}

void XmppClient::registerExtension(gloox::StanzaExtension *prototype)
{
    // The library would match each one against every stanza on its own filter.
    if (!m_extensionIndex) {
        m_client->registerStanzaExtension(prototype);
        return;
    }
    // The callback lets the index pass an extension on to the library's own list.
    m_extensionIndex->place(prototype, [this](gloox::StanzaExtension *extension) {
        m_client->registerStanzaExtension(extension);
    });
}

// On failure both the path list and the shared set are emptied, so paths from an earlier
// connection are not used again.
bool XmppClient::writeTrustedCaFiles()
{
    static const char sig[] = "bool XmppClient::writeTrustedCaFiles()";
    std::shared_ptr<const TrustedCaFiles> files = TrustedCaFiles::current();
    if (!files) {
        m_caFiles.clear();
        m_trustedCas.reset();
        log(TRWL::PRIO_ERROR) << sig << XmppClientTexts::caNotWritten << TRWL::endl;
        return false;
    }
    m_caFiles.assign(files->paths().begin(), files->paths().end());
    // Holding the shared set keeps it alive for as long as m_caFiles names its paths.
    m_trustedCas = std::move(files);
    return true;
}

// Connects the client that already exists, so a plain retry keeps its handlers and extensions;
// connectToServer comes here after building a new one.
void XmppClient::startConnection()
{
    static const char sig[] = "void XmppClient::startConnection()";
    if (m_connected) {
        qWarning() << sig << XmppClientTexts::alreadyConnected;
        log(TRWL::PRIO_ERROR) << sig << XmppClientTexts::alreadyConnected << TRWL::endl;
        return;
    }
    if (!m_client) {
        qDebug() << sig << XmppClientTexts::invalidClientOnStart;
        log(TRWL::PRIO_FATAL) << sig << XmppClientTexts::invalidClientOnStart << TRWL::endl;
        return;
    }
    // A counter rather than a flag, because library calls can nest: a callback may itself call
    // back into the library.
    ++m_inLibraryCall;
    // With false the call does not enter the library's blocking receive loop; recvData does the
    // reading from the event loop instead.
    const bool accepted = m_client->connect(false);
    --m_inLibraryCall;
    qDebug() << sig << XmppClientTexts::clientConnection << (accepted ? "true" : "false");
    // Callbacks can run inside connect, so the client is checked again before use.
    if (accepted && m_client) {
        // An active timer also serves as the sign that reading is allowed: recvData gives up once
        // cleanupOnClose has stopped it.
        m_recvTimer->start();
        m_connecting = true;
        // A burst arrives as the server relays it: each piece is read when it
        // comes, the timer only catches what the library may still hold.
        const auto *tcp = dynamic_cast<const gloox::ConnectionTCPBase *>(m_client->connectionImpl());
        // A retry on the same client can have a new socket, so a notifier for the old one must not
        // stay.
        dropRecvNotifier();
        if (tcp && tcp->socket() >= 0) {
            // A program started from ours must not hold the connection open after its close.
            ::fcntl(tcp->socket(), F_SETFD, ::fcntl(tcp->socket(), F_GETFD) | FD_CLOEXEC);
            m_recvNotifier = new QSocketNotifier(tcp->socket(), QSocketNotifier::Read, this);
            connect(m_recvNotifier, &QSocketNotifier::activated, this, &XmppClient::recvData);
        }
    }
}

// Called by the timer, by the socket notifier and by its own zero timer. It reads until nothing is
// waiting, the connection has closed, an error occurs or the time slice is used up.
void XmppClient::recvData()
{
    static const char sig[] = "void XmppClient::recvData()";
    // Cleared at the start so that this run can schedule a continuation of its own.
    m_recvRescheduled = false;
    // A drain left for the next turn finds the connection closed in between: nothing to read.
    if (!m_client || !m_recvTimer->isActive())
        return;
    // The library reads one buffer per call: everything that has arrived is
    // taken, not one buffer per tick, so a burst is not held back by the
    // tick and the server's sending window does not close.
    QElapsedTimer spent;
    spent.start();
    // The answers to what is read (receipts, pongs) go out together at the end of the turn.
    gatherSendsForTurn();
    int timeoutUs = kRecvTimeoutUs;
    for (;;) {
        ++m_inLibraryCall;
        // The library handles the input inside this call, so onConnect, onDisconnect and the
        // message handlers may have run by the time it returns.
        const gloox::ConnectionError error = m_client->recv(timeoutUs);
        --m_inLibraryCall;
        if (error != gloox::ConnNoError) {
            qDebug() << sig << XmppClientTexts::recvFailed << int(error);
            log(TRWL::PRIO_ERROR) << sig << XmppClientTexts::recvFailed << int(error) << TRWL::endl;
            return;
        }
        // A callback may have closed the connection, which stops the timer, so the state is
        // checked anew after each read.
        if (!m_client || !m_recvTimer->isActive() || !inputWaiting())
            return;
        // Re-posted calls and the keep-alive get their turn between slices of a long burst.
        if (spent.elapsed() >= kRecvSliceMs) {
            if (!m_recvRescheduled) {
                m_recvRescheduled = true;
                QTimer::singleShot(0, this, &XmppClient::recvData);
            }
            return;
        }
        // inputWaiting has just seen input, so the next read need not wait for it.
        timeoutUs = 0;
    }
}

// Null without a client or when its encryption layer is of another type; callers have to check.
XmppTlsClient *XmppClient::tls() const
{
    return m_client ? dynamic_cast<XmppTlsClient *>(m_client->encryptionImpl()) : nullptr;
}

// The first call in a turn corks the TLS layer and queues the flush; later ones find it corked and
// return. Without a TLS layer nothing is held back.
void XmppClient::gatherSendsForTurn()
{
    if (m_corkedTls)
        return;
    m_corkedTls = tls();
    if (!m_corkedTls)
        return;
    m_corkedTls->cork();
    // Posted after the calls already queued: a burst of sends shares the write.
    QTimer::singleShot(0, this, &XmppClient::flushSends);
}

// Does nothing when nothing is corked, so the queued call does no harm after an earlier explicit
// flush.
void XmppClient::flushSends()
{
    XmppTlsClient *corked = m_corkedTls;
    // Cleared before uncork, so a send triggered while it writes can start a new gathering.
    m_corkedTls = nullptr;
    // Only the current client's layer: one replaced since is gone with its connection.
    if (corked && corked == tls()) {
        ++m_inLibraryCall;
        corked->uncork();
        --m_inLibraryCall;
    }
}

// Polls with a timeout of 0, so it only looks and never blocks the event loop.
bool XmppClient::inputWaiting() const
{
    const auto *tcp = dynamic_cast<const gloox::ConnectionTCPBase *>(m_client ? m_client->connectionImpl() : nullptr);
    if (!tcp || tcp->socket() < 0)
        return false;
    pollfd wait{tcp->socket(), POLLIN, 0};
    // A hang-up or socket error counts as input too, so that recv is called and can report it.
    return ::poll(&wait, 1, 0) > 0 && (wait.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void XmppClient::onConnect()
{
    static const char sig[] = "virtual void XmppClient::onConnect()";
    m_connecting = false;
    m_connected = true;
    // Read only now because the server may bind a resource other than the one asked for.
    m_ownJid = fromStd(m_client->jid().full());
    // onDisconnect gives this running time to the back-off, which learns from it how long the
    // connection held.
    m_upSince.start();
    log(TRWL::PRIO_INFO) << sig << XmppClientTexts::connectedAs << m_ownJid << TRWL::endl;

    // An IQ needs an id: the server refuses one without, and carbons would stay off.
    gloox::IQ enable(gloox::IQ::Set, gloox::JID(), m_client->getID());
    // The IQ takes ownership of the extension and deletes it with itself.
    enable.addExtension(new gloox::Carbons(gloox::Carbons::Enable));
    m_client->send(enable);

    m_client->disco()->getDiscoInfo(gloox::JID(), std::string(), this, 0);

    m_keepAliveSendTimer->start();
    emit sigConnected();
}

// Returning false makes the library drop the connection, which then reaches onDisconnect as a TLS
// failure.
bool XmppClient::onTLSConnect(const gloox::CertInfo &info)
{
    static const char sig[] = "virtual bool XmppClient::onTLSConnect(const gloox::CertInfo&)";
    // The status holds the path validation against the trusted CAs
    // (validity, CA signer) and the name check against the account's domain.
    // The handshake is over but nothing has been sent inside it yet: a
    // protocol below TLS 1.2 ends the connection here.
    const bool protocolOk = XMPPENGINE::tlsProtocolAcceptable(info.protocol);
    if (!protocolOk)
        log(TRWL::PRIO_ERROR) << sig << XmppClientTexts::protocolRefused << fromStd(info.protocol) << TRWL::endl;
    // Both checks must pass: a certificate without a single status flag is still refused over TLS
    // 1.1, and so is a flagged one over TLS 1.3.
    const bool ok = info.status == gloox::CertOk && protocolOk;
    qDebug() << sig << XmppClientTexts::certificateStatus << info.status << XmppClientTexts::subject
             << fromStd(info.server);
    log(ok ? TRWL::PRIO_DETAIL : TRWL::PRIO_ERROR)
        << sig << XmppClientTexts::certificate
        << (ok ? XmppClientTexts::certificateAccepted : XmppClientTexts::certificateRefused) << XmppClientTexts::status
        << info.status << XmppClientTexts::issuer << fromStd(info.issuer) << XmppClientTexts::subject
        << fromStd(info.server) << TRWL::endl;
    return ok;
}

// Turns the error into a reason text, stores it, resets the connection state and only then tells
// the listeners.
void XmppClient::onDisconnect(gloox::ConnectionError error)
{
    static const char sig[] = "virtual void XmppClient::onDisconnect(gloox::ConnectionError)";
    QString reason;
    switch (error) {
    case gloox::ConnNoError:
        reason = QString::fromLatin1(XmppClientTexts::reasonNoError);
        break;
    case gloox::ConnStreamError:
        reason = QString::fromLatin1(XmppClientTexts::reasonStream).arg(int(m_client->streamError()));
        break;
    case gloox::ConnStreamClosed:
        reason = ZCONST::DISCONNECT_SERVER_REFUSED();
        break;
    case gloox::ConnAuthenticationFailed:
        reason = QString::fromLatin1(XmppClientTexts::reasonAuthentication).arg(int(m_client->authError()));
        // Keeps the refused account, so that connectToServer does not try the same credentials
        // again.
        m_refused = m_account;
        break;
    case gloox::ConnUserDisconnected:
        // A keep-alive timeout closes through disconnectFromServer and so arrives with the same
        // error as a user's request; the flag tells them apart. It is cleared so that the next
        // ordinary disconnect is not reported as a timeout.
        reason = m_keepAliveTimedOut ? ZCONST::DISCONNECT_KEEPALIVE_TIMEOUT() : ZCONST::DISCONNECT_USER_REQUEST();
        m_keepAliveTimedOut = false;
        break;
    case gloox::ConnTlsFailed: {
        // Why, for the log and for whoever shows the reason.
        const auto *tls = dynamic_cast<const XmppTlsClient *>(m_client->encryptionImpl());
        const QString why =
            tls && !tls->failure().empty() ? fromStd(tls->failure()) : QString::fromLatin1(XmppClientTexts::tlsRefused);
        log(TRWL::PRIO_ERROR) << sig << XmppClientTexts::tlsHandshakeFailed << why << TRWL::endl;
        // The free text goes in last: were it first, a place marker inside it would be filled by
        // the number.
        reason = QString::fromLatin1(XmppClientTexts::reasonTls).arg(int(error)).arg(why);
        break;
    }
    default:
        reason = QString::fromLatin1(XmppClientTexts::reasonConnection).arg(int(error));
        break;
    }
    {
        // Held for the assignment only, so a slot on sigDisconnected can call
        // lastDisconnectionReason without blocking on this mutex.
        QMutexLocker lock(&m_reasonMutex);
        m_disconnectReason = reason;
    }
    // The clock is valid only after onConnect, so an attempt that never got that far counts as 0
    // ms.
    m_backoff.connectionEnded(m_upSince.isValid() ? m_upSince.elapsed() : 0);
    m_upSince.invalidate();
    qDebug() << sig << XmppClientTexts::disconnected << reason;
    log(TRWL::PRIO_ERROR) << sig << XmppClientTexts::disconnected << reason << TRWL::endl;
    // Before the signal, so a slot that connects again at once is not turned away as already
    // connected.
    cleanupOnClose();
    emit sigDisconnected(reason);
}

void XmppClient::disconnectFromServer()
{
    static const char sig[] = "void XmppClient::disconnectFromServer()";
    if (repost([this] {
            disconnectFromServer();
        }))
        return;
    qDebug() << sig << XmppClientTexts::disconnecting;
    log(TRWL::PRIO_INFO) << sig << XmppClientTexts::disconnecting << TRWL::endl;
    // Otherwise a pending retry would open the connection again after it was closed on request.
    m_retryTimer->stop();
    closeConnection();
}

void XmppClient::closeConnection()
{
    // What was sent before the close goes out before the stream's end.
    flushSends();
    // Stops the timer and the notifier first, so endStreamGracefully alone reads the socket from
    // here on. The client itself stays for a later startConnection.
    cleanupOnClose();
    if (m_client) {
        qDebug() << XmppClientTexts::closeConnectionSig << XmppClientTexts::disconnectingClient;
        endStreamGracefully();
        ++m_inLibraryCall;
        // Can call onDisconnect before it returns, which runs cleanupOnClose a second time.
        m_client->disconnect();
        --m_inLibraryCall;
    }
}

// Blocks the engine's thread for up to about 1.5 s while the server finishes. Without a secured
// TLS layer or an open socket it returns at once, and the library's own disconnect does the rest.
void XmppClient::endStreamGracefully()
{
    XmppTlsClient *layer = tls();
    const auto *tcp = dynamic_cast<const gloox::ConnectionTCPBase *>(m_client->connectionImpl());
    if (!layer || !layer->isSecure() || !tcp || tcp->socket() < 0)
        return;
    const int socket = tcp->socket();
    layer->endStream(kStreamEnd);
    // Input is read to the server's end: closed on unread input, the socket
    // would be reset, and the server may drop what it has not handled yet.
    QElapsedTimer waited;
    waited.start();
    // Total time, counted from the stream's end, and shortened once the server has ended its side.
    // An end seen after 300 ms lowers it to 500, so 200 ms remain; one seen after 1400 ms leaves
    // it at 1500.
    int limitMs = kCloseWaitMs;
    char buffer[16384];
    for (;;) {
        // Recomputed on each pass, so interrupted polls and small pieces of input do not extend
        // the wait.
        const int left = limitMs - int(waited.elapsed());
        pollfd wait{socket, POLLIN, 0};
        const int ready = left > 0 ? ::poll(&wait, 1, left) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            // The server is still busy with what came before the end: the
            // socket outlives the library's close, without blocking here.
            const int spare = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
            if (spare >= 0)
                new LingeringInput(spare, this);
            return;
        }
        if (ready < 0)
            return;
        // Read directly from the socket, past the library, so these bytes are still encrypted;
        // drainUntilEnd gets them to find the server's end of the stream.
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (got <= 0)
            return;
        // After the server's end of the stream, only its TCP end is still awaited.
        if (layer->drainUntilEnd(std::string(buffer, size_t(got))))
            limitMs = qMin(limitMs, int(waited.elapsed()) + kCloseTailMs);
    }
}

void XmppClient::dropRecvNotifier()
{
    if (!m_recvNotifier)
        return;
    // Off before the library closes the socket it watches.
    m_recvNotifier->setEnabled(false);
    // Deferred, because this can run inside the notifier's own signal: recvData reads, the library
    // reports the end, and onDisconnect cleans up.
    m_recvNotifier->deleteLater();
    m_recvNotifier = nullptr;
}

// Has to stand repeated calls, since closeConnection runs it and the library's disconnect can then
// reach it through onDisconnect. It leaves m_client, m_account and the retry timer alone, so a
// retry can still follow.
void XmppClient::cleanupOnClose()
{
    m_recvTimer->stop();
    dropRecvNotifier();
    m_keepAliveSendTimer->stop();
    m_keepAliveReplyTimer->stop();
    endAllSessions();
    disposeAllFTHandlers();
    m_resources.clear();
    m_connecting = false;
    m_connected = false;
    m_ownJid.clear();
}

void XmppClient::reconnect(int waitMs)
{
    if (repost([=] {
            reconnect(waitMs);
        }))
        return;
    // Reuses the existing client after exactly the given time; the back-off is neither asked nor
    // advanced.
    armRetry(waitMs, false);
}

// With a fresh client, the first attempt after a back-off reset goes ahead at once; other attempts
// wait for the delay the back-off gives.
void XmppClient::retryConnection(bool freshClient)
{
    static const char sig[] = "void XmppClient::retryConnection(bool)";
    if (repost([=] {
            retryConnection(freshClient);
        }))
        return;
    if (freshClient && m_backoff.atStart()) {
        // Counted before connecting, so that a quick failure makes the next attempt take the
        // delayed path.
        m_backoff.countImmediate();
        log(TRWL::PRIO_INFO) << sig << XmppClientTexts::resettingClient << TRWL::endl;
        const Account account = m_account;
        connectToServer(account.username, account.password, account.server, account.port, account.resource);
        return;
    }
    armRetry(m_backoff.nextDelayMs(), freshClient);
}

void XmppClient::armRetry(int waitMs, bool freshClient)
{
    static const char sig[] = "void XmppClient::reconnect(int)";
    const QString text = QString::fromLatin1(XmppClientTexts::reconnectingIn).arg(waitMs);
    qDebug() << sig << text;
    log(TRWL::PRIO_INFO) << sig << text << TRWL::endl;
    // Kept for onRetryTimeout. There is one retry timer, so a later call replaces both the waiting
    // time and the kind of a pending retry.
    m_retryFresh = freshClient;
    m_retryTimer->start(waitMs);
}

void XmppClient::onRetryTimeout()
{
    if (!m_retryFresh) {
        startConnection();
        return;
    }
    const Account account = m_account;
    connectToServer(account.username, account.password, account.server, account.port, account.resource);
}

// Keep-alive.

void XmppClient::sendKeepAliveMessage()
{
    static const char sig[] = "void XmppClient::sendKeepAliveMessage()";
    if (repost([this] {
            sendKeepAliveMessage();
        }))
        return;
    // The method can also be called directly, not just by the timer, so the connection is checked
    // here.
    if (!m_connected || !m_client) {
        log(TRWL::PRIO_WARNING) << sig << XmppClientTexts::pingNotConnected << TRWL::endl;
        return;
    }
    log(TRWL::PRIO_DETAIL) << sig << XmppClientTexts::pingSending << TRWL::endl;
    // The ping goes to the server's domain, and passing this object brings the answer to
    // handleEvent.
    m_client->xmppPing(gloox::JID(m_client->jid().server()), this);
    m_keepAliveReplyTimer->start();
}

// An error reply also stops the reply timer: it shows that the server is still answering, even if
// it does not support pings.
void XmppClient::handleEvent(const gloox::Event &event)
{
    static const char sig[] = "virtual void XmppClient::handleEvent(const gloox::Event&)";
    if (event.eventType() == gloox::Event::PingPong) {
        log(TRWL::PRIO_DETAIL) << sig << XmppClientTexts::pongReceived << TRWL::endl;
    } else if (event.eventType() == gloox::Event::PingError) {
        const gloox::Error *error = event.stanza() ? event.stanza()->error() : nullptr;
        if (error)
            log(TRWL::PRIO_WARNING) << sig << XmppClientTexts::pingError << fromStd(error->text()) << TRWL::endl;
        else
            log(TRWL::PRIO_WARNING) << sig << XmppClientTexts::pingUndefinedError << TRWL::endl;
    }
    // Any answer is a sign of life.
    m_keepAliveReplyTimer->stop();
}

void XmppClient::onKeepAliveReplyTimeout()
{
    static const char sig[] = "void XmppClient::onKeepAliveReplyTimeout()";
    log(TRWL::PRIO_WARNING) << sig << XmppClientTexts::pingUnanswered << TRWL::endl;
    // Set before disconnecting, because onDisconnect can run inside that call and reads the flag
    // to choose its reason.
    m_keepAliveTimedOut = true;
    disconnectFromServer();
}

// From another thread the caller blocks until the engine's event loop has answered, so that loop
// must be running. The thread check comes first because a blocking call from the engine's own
// thread would deadlock.
int XmppClient::getKeepAliveSendIntervalSec()
{
    static const char sig[] = "int XmppClient::getKeepAliveSendIntervalSec()";
    if (!inEngineThread()) {
        int result = 0;
        if (!QMetaObject::invokeMethod(this,
                                       "getKeepAliveSendIntervalSec",
                                       Qt::BlockingQueuedConnection,
                                       Q_RETURN_ARG(int, result))) {
            log(TRWL::PRIO_ERROR) << sig << LinkoraSessionTexts::invokeFailed << TRWL::endl;
            return 0;
        }
        return result;
    }
    if (!m_keepAliveSendTimer) {
        log(TRWL::PRIO_ERROR) << sig << XmppClientTexts::noTimer << TRWL::endl;
        return 0;
    }
    // The timer counts in milliseconds: the default of 120000 is returned as 120.
    return m_keepAliveSendTimer->interval() / 1000;
}

// Runs in the engine's thread like the getter, because a QTimer may only be changed in the thread
// it belongs to.
bool XmppClient::setKeepAliveSendIntervalSec(int seconds)
{
    static const char sig[] = "bool XmppClient::setKeepAliveSendIntervalSec(int)";
    if (!inEngineThread()) {
        bool result = false;
        if (!QMetaObject::invokeMethod(this,
                                       "setKeepAliveSendIntervalSec",
                                       Qt::BlockingQueuedConnection,
                                       Q_RETURN_ARG(bool, result),
                                       Q_ARG(int, seconds))) {
            log(TRWL::PRIO_ERROR) << sig << LinkoraSessionTexts::invokeFailed << TRWL::endl;
            return false;
        }
        return result;
    }
    if (!m_keepAliveSendTimer) {
        log(TRWL::PRIO_ERROR) << sig << XmppClientTexts::noTimer << TRWL::endl;
        return false;
    }
    // Setting the interval of a running timer starts its count anew, so the next ping is a full
    // new interval away.
    if (m_keepAliveSendTimer->isActive())
        log(TRWL::PRIO_WARNING) << sig << XmppClientTexts::timerRestarted << TRWL::endl;
    // 60 is accepted and 59 is refused; after a refusal the old interval stays in force.
    if (seconds < kKeepAliveMinSec) {
        log(TRWL::PRIO_WARNING) << sig << XmppClientTexts::intervalTooShort << seconds
                                << XmppClientTexts::intervalMinimum << kKeepAliveMinSec << XmppClientTexts::seconds
                                << TRWL::endl;
        return false;
    }
    m_keepAliveSendTimer->setInterval(seconds * 1000);
    log(TRWL::PRIO_INFO) << sig << XmppClientTexts::intervalSet << seconds << XmppClientTexts::seconds << TRWL::endl;
    return true;
}

// Library log.

void XmppClient::handleLog(gloox::LogLevel, gloox::LogArea, const std::string &)
{
    // The library's traffic would carry message texts: none of it is kept.
}
