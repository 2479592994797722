// The library object: construction, the thread body, start and shutdown,
// loggers, queries and the marshalling of calls into the library thread.
#include "Linkora.h"

#include "ClientSocketManager.h"
#include "LinkoraHelpers.h"
#include "LinkoraMetaTypes.h"
#include "LinkoraSessionTexts.h"
#include "LinkoraSignalQueue.h"
#include "MessageRedactor.h"
#include "Persistence.h"
#include "SimpleXmlParser.h"
#include "Tracewell.h"
#include "XmppClient.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QMutexLocker>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextCodec>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkInterface>
#include <QtNetwork/QSslSocket>

using namespace LinkoraSessionTexts;

namespace
{

const char kTracewellInstance[] = "Default Tracewell";
const char kTimeStampFormat[] = "yyyy-MM-dd hh:mm:ss.zzz";
const char kLoggerName[] = "Linkora";
const char kModuleName[] = "LINKORA";
const int kAcceptedLevel = 10000;
const char kLibraryVersion[] = "4.5.6";
// Step of the wait in shutdown() for the thread to end.
const int kPollMs = 50;
// The start waits on the host's thread, most often the GUI thread: in steps
// of 50 ms it would hold the window for one or two of them.
const int kStartPollMs = 1;
// How long the shutdown waits for the chat client's thread to end.
const int kChatThreadWaitMs = 1500;
// The library logs a line or two per server message: its records go out in
// batches, at most this long after they were logged (errors at once).
const int kLogFlushDelayMs = 100;

// Takes an int so that it serves both the atomic m_appMode and an AppMode argument.
bool isMobileMode(int mode)
{
    return mode == LINKORA::APP_MODE_ZCTI_MOBILE || mode == LINKORA::APP_MODE_ZCTI_MOBILE_PHONE;
}

} // namespace

// Runs in the host's thread and starts nothing; init() does that. Whether the host has an
// application object is noted here, because run() creates its own when there was none at this
// moment. Missing system data only gives warnings, which go to Qt's output since no logger exists
// yet; run() repeats them in the log file.
Linkora::Linkora(QString osType,
                 QString osVersion,
                 QString swType,
                 QString swVersion,
                 QString deviceId,
                 QString workingDir)
    : QThread(nullptr)
    , m_apiVersion(QStringLiteral("4.0"))
    , m_workingDir(workingDir.isEmpty() ? QStringLiteral(".") : workingDir)
    , m_hostHasApplication(QCoreApplication::instance() != nullptr)
    , m_osType(osType)
    , m_osVersion(osVersion)
    , m_swType(swType)
    , m_swVersion(swVersion)
    , m_deviceId(deviceId)
    , m_signalQueue(std::make_unique<LinkoraSignalQueue>(this))
{
    // The signals carry these types to the host over queued connections.
    registerLinkoraMetaTypes();
    initServiceDescriptions();
    if (m_osType.isEmpty() || m_osVersion.isEmpty() || m_swType.isEmpty() || m_swVersion.isEmpty())
        qWarning() << osSwInfoMissing;
    if (m_deviceId.isEmpty())
        qWarning() << deviceIdMissing;
    setObjectName(QLatin1String(threadName));
    qDebug() << ctorSig << sslSupported << (QSslSocket::supportsSsl() ? textTrue : textFalse) << builtWith
             << QSslSocket::sslLibraryBuildVersionString() << runningWith << QSslSocket::sslLibraryVersionString();
}

// Frees what shutdown() leaves behind, mainly the loggers and the tracked calls. It does not stop
// the thread, and Qt does not allow a running QThread to be destroyed, so shutdown() must have
// returned to its outside caller first. Pointers that shutdown() has cleared are null here, and
// deleting them does nothing.
Linkora::~Linkora()
{
    delete m_msgLogger;
    delete m_logger;
    qDeleteAll(m_retiredLoggers);
    for (auto &accounts : m_trackedCalls)
        qDeleteAll(accounts);
    delete m_persistence;
    delete m_socket;
    delete m_clientSocketManager; // still here only when the thread never ran
}

// A handshake with run() in three steps: wait until the thread runs, move the object into it and
// set m_moved, then wait for m_threadStarted. The move happens here because Qt lets an object be
// pushed only from the thread it currently belongs to. When this returns true after a start, the
// timers and the framer exist.
bool Linkora::init()
{
    qDebug() << initSig << QThread::currentThread();
    // A repeated call starts nothing. It returns false while the thread runs but is not ready, or
    // when shutdown() has already cleared the flag.
    if (isRunning())
        return m_threadStarted;
    start(QThread::InheritPriority);
    while (!isRunning())
        QThread::msleep(kStartPollMs);
    qDebug() << movingToThread;
    moveToThread(this);
    // Set only after the move, since run() waits for it before it creates children of this object;
    // Qt refuses a parent that belongs to another thread.
    m_moved = true;
    while (!m_threadStarted)
        QThread::msleep(kStartPollMs);
    return true;
}

// The body of the library thread. The logger comes first so that the following steps can log; the
// timers and the framer come after the move, and the event loop last. It returns once shutdown()
// has ended that loop.
void Linkora::run()
{
    if (!m_hostHasApplication) {
        qDebug() << runSig << creatingApplication;
        // Static because QCoreApplication keeps references to argc and argv for as long as it
        // exists.
        static int argc = 1;
        static char arg0[] = "LinkoraApplication";
        static char *argv[] = {arg0, nullptr};
        m_ownApplication = new QCoreApplication(argc, argv);
    }

    WriterConfig config;
    config.maxFileSize = 10;
    config.maxFileCount = 2;
    createFileLogger(m_logger, m_workingDir + QLatin1String(mainLogFile), config, true);
    if (m_osType.isEmpty() || m_osVersion.isEmpty() || m_swType.isEmpty() || m_swVersion.isEmpty())
        log(TRWL::PRIO_WARNING) << osSwInfoNotSet << TRWL::endl;
    if (m_deviceId.isEmpty())
        log(TRWL::PRIO_WARNING) << deviceIdNotSet << TRWL::endl;
    log(TRWL::PRIO_INFO) << sslSupported << int(QSslSocket::supportsSsl()) << builtWith
                         << QSslSocket::sslLibraryBuildVersionString() << runningWith
                         << QSslSocket::sslLibraryVersionString() << TRWL::endl;

    m_xmppClient = nullptr;

    // The timers and the framer are children of the object and must belong
    // to this thread: wait until init() has moved the object here.
    while (!m_moved)
        QThread::msleep(1);

    m_keepAliveTimer = new QTimer(this);
    m_keepAliveAckTimer = new QTimer(this);
    // Single shot, so one start leads to at most one connectionTimedout().
    m_keepAliveAckTimer->setSingleShot(true);
    m_guiKeepAliveTimer = new QTimer(this);
    m_periodicDataTimer = new QTimer(this);
    m_phoneBookTimer = new QTimer(this);
    m_phoneBookTimer->setSingleShot(true);
    // The chain stops at the first connect that fails, which leaves the timers after it
    // unconnected; the one line below reports them all.
    const bool connected = connect(m_keepAliveTimer, &QTimer::timeout, this, &Linkora::sendKeepAlive)
        && connect(m_periodicDataTimer, &QTimer::timeout, this, &Linkora::getPeriodicData)
        && connect(m_phoneBookTimer, &QTimer::timeout, this, &Linkora::getPhoneBook)
        && connect(m_keepAliveAckTimer, &QTimer::timeout, this, &Linkora::connectionTimedout)
        && connect(m_guiKeepAliveTimer, &QTimer::timeout, this, &Linkora::sendGuiKeepAlive);
    if (!connected)
        qCritical() << runSig << connectionFailed;

    // Created without a parent, unlike the timers, so shutdown() has to delete it explicitly.
    m_xmlParser = new SimpleXmlParser(nullptr);
    m_xmlParser->rootTag = QStringLiteral("ZCTI");
    m_xmlParser->setMaxBufferSize(ServerMessageBound);
    if (!connect(m_xmlParser, &SimpleXmlParser::messageCompleted, this, &Linkora::handleServerMessages)
        || !connect(m_xmlParser,
                    &SimpleXmlParser::parseErrorFound,
                    this,
                    [this](SimpleXmlParser::ParseErrorEnumType e) {
                        // The slot takes an int, so the enum is converted here. Passing this
                        // object as the context makes the lambda run in the object's thread and
                        // ends the connection with the object.
                        handleFramerError(e);
                    }))
        qCritical() << runSig << connectionFailed;

    m_callCenterRole = LINKORA::CC_ROLE_NONE;
    m_features = 0;

    // Emitted before the flag is set: a directly connected slot runs while init() is still waiting
    // and while invokeBlocking() still refuses calls.
    emit sigThreadStarted();
    m_threadStarted = true;

    // An application's loop has to run in the thread that created the object, which is this one,
    // and the object is deleted here too. With a host application, the thread's own loop is
    // enough.
    if (m_ownApplication) {
        m_ownApplication->exec();
        delete m_ownApplication;
        m_ownApplication = nullptr;
    } else {
        exec();
    }
}

// Works in two roles. From another thread it calls itself in the library thread, blocks until the
// teardown is done, and then waits for run() to return. In the library thread it does the teardown
// and asks the loop to end. The thread check comes first because a blocking queued call from the
// library thread to itself would deadlock.
bool Linkora::shutdown()
{
    if (!inLibraryThread()) {
        // Without a running loop the blocking call would never be answered, so it is refused. A
        // second shutdown from outside after a successful one therefore returns false.
        if (!m_threadStarted || !isRunning()
            || !QMetaObject::invokeMethod(this, "shutdown", Qt::BlockingQueuedConnection)) {
            qCritical() << shutdownSig << invokeFailed;
            return false;
        }
        qDebug() << shutdownSig << shutdownWaiting;
        while (isRunning())
            QThread::msleep(kPollMs);
        qDebug() << shutdownSig << shutdownFinished;
        return true;
    }

    qDebug() << shutdownSig << destroyingLinkora;
    log(TRWL::PRIO_DETAIL) << destroyingLinkoraLog << TRWL::endl;
    m_connectionState = Disconnecting;

    forgetPendingRequests();

    qDebug() << shutdownSig << destroyingSocket;
    destroySocket();

    const struct {
        QTimer *timer;
        const char *line;
    } timers[] = {{m_keepAliveTimer, timerKeepAliveStop},
                  {m_keepAliveAckTimer, timerKeepAliveAckStop},
                  {m_guiKeepAliveTimer, timerGuiKeepAliveStop},
                  {m_periodicDataTimer, timerPeriodicDataStop},
                  {m_phoneBookTimer, timerPhoneBookStop}};
    // The table holds copies of the pointers, so the members can be cleared after the loop. A
    // timer is null when run() has not created it.
    for (const auto &entry : timers) {
        if (!entry.timer)
            continue;
        qDebug() << shutdownSig << entry.line;
        entry.timer->stop();
        entry.timer->deleteLater();
    }
    m_keepAliveTimer = m_keepAliveAckTimer = m_guiKeepAliveTimer = nullptr;
    m_periodicDataTimer = m_phoneBookTimer = nullptr;

    if (m_clientSocketManager) {
        qDebug() << shutdownSig << closingClientSocketManager;
        // Cuts the manager's signals off from their receivers before the server closes.
        // closeServer() is called directly because deleteLater() acts only later.
        m_clientSocketManager->disconnect();
        m_clientSocketManager->closeServer();
        m_clientSocketManager->deleteLater();
        m_clientSocketManager = nullptr;
    }
    if (m_xmppClient) {
        qDebug() << shutdownSig << closingXmppClient;
        // The chat client's thread must be over before the process runs its exit
        // handlers (OpenSSL's among them): a connection under way still uses them.
        const QPointer<QThread> chatThread = m_xmppClient->thread();
        m_xmppClient->disconnect();
        m_xmppClient->disconnectFromServer();
        m_xmppClient->deleteLater();
        m_xmppClient = nullptr;
        // The client may live in this very thread; quitting that one would end the library's own
        // loop, and a thread cannot wait for itself. The QPointer turns null if the thread object
        // is deleted meanwhile.
        if (chatThread && chatThread != QThread::currentThread()) {
            // Its loop ends; a thread that ends deletes what waits for deletion.
            chatThread->quit();
            // The wait is bounded: a thread that is still busy is logged, and the shutdown goes
            // on.
            if (!chatThread->wait(kChatThreadWaitMs))
                log(TRWL::PRIO_WARNING) << shutdownSig << chatThreadBusy << TRWL::endl;
        }
    }
    if (m_persistence) {
        qDebug() << shutdownSig << deletingPersistence;
        delete m_persistence;
        m_persistence = nullptr;
    }
    if (m_xmlParser) {
        qDebug() << shutdownSig << deletingXmlParser;
        m_xmlParser->disconnect();
        m_xmlParser->deleteLater();
        m_xmlParser = nullptr;
    }
    if (m_logger) {
        qDebug() << shutdownSig << stoppingTracewell;
        // Records may still be held back by the flush delay. The logger itself stays until the
        // destructor, so log() keeps working after this.
        m_logger->flush();
        m_logger->disconnect();
    }

    qDebug() << shutdownSig << beforeEventLoopExit;
    // From here on no call may wait for this thread.
    m_threadStarted = false;
    // This only marks the loop to end. The rest of the function still runs, and a caller blocked
    // in shutdown() gets its answer before run() returns.
    exit(0);
    if (m_ownApplication)
        QCoreApplication::exit(0);
    qDebug() << shutdownSig << afterEventLoopExit;
    return true;
}

void Linkora::onThreadStarted()
{
    log(TRWL::PRIO_DETAIL) << threadStarted << TRWL::endl;
    disconnect(this, &Linkora::sigThreadStarted, this, &Linkora::onThreadStarted);
    m_threadStarted = true;
}

// Leaves null in the slot when the logger cannot be created. The callers need no check of their
// own, since log() accepts a null logger.
void Linkora::createFileLogger(Logger *&slot, const QString &filePath, const WriterConfig &config, bool withConsole)
{
    Tracewell *tracewell = Tracewell::instance(QLatin1String(kTracewellInstance), 0);
    tracewell->setTimeStampFormat(QLatin1String(kTimeStampFormat));
    slot = tracewell->createFileLogger(QLatin1String(kLoggerName), filePath, config, Tracewell::DEFAULT_OK);
    if (!slot)
        return;
    slot->setModuleName(QLatin1String(kModuleName));
    slot->setVerbosityAcceptedLevel(kAcceptedLevel);
    if (withConsole)
        slot->addWriter(tracewell->createConsoleWriter(TRWL::DefaultColorScheme, WriterConfig()));
    slot->setFlushDelay(kLogFlushDelayMs);
}

// The new logger is set up in a local variable and stored in m_logger last, so the member never
// points to one that is half configured. If creation fails, the member becomes null and logging
// stops, while the old logger is still retired.
void Linkora::initLogger(QString filePath)
{
    // The library thread may be writing through the old logger right now:
    // it is kept until the destructor instead of being deleted here.
    Logger *previous = m_logger;
    Logger *next = nullptr;
    WriterConfig config;
    config.maxFileSize = 10;
    config.maxFileCount = 2;
    createFileLogger(next, filePath, config, true);
    m_logger = next;
    if (previous)
        m_retiredLoggers.append(previous);
}

// Replaces the message logger in the same way as initLogger(), but without a console writer and
// with up to five files instead of two.
void Linkora::initMsgLogger(const QString &filePath)
{
    Logger *previous = m_msgLogger;
    Logger *next = nullptr;
    WriterConfig config;
    config.maxFileSize = 10;
    config.maxFileCount = 5;
    createFileLogger(next, filePath, config, false);
    m_msgLogger = next;
    if (previous)
        m_retiredLoggers.append(previous);
}

LogRecord Linkora::log(int priority) const
{
    // The pointer is read once, so the test and the use concern the same logger even if
    // initLogger() swaps the member in between.
    Logger *logger = m_logger;
    return logger ? (*logger << priority) : LogRecord(nullptr, priority);
}

QString Linkora::getVersion()
{
    return QLatin1String(kLibraryVersion) + QLatin1String("-r") + LINKORA::getSrcRevision();
}

bool Linkora::hasOutlookSupportBuilt()
{
    return false;
}

bool Linkora::hasChatSupportBuilt()
{
    return true;
}

bool Linkora::enableOutlookSupport(bool, const QStringList &)
{
    log(TRWL::PRIO_WARNING) << outlookNotBuilt << TRWL::endl;
    return false;
}

// Returns the hardware address of the interface that holds ipAddress. Without a match it returns
// the last usable one seen: with two usable interfaces and an unknown address, that of the second.
// The result is empty if there is none. Loopback is skipped, so asking for its address also gives
// the fallback.
QString Linkora::getInterfaceMacAddress(QString ipAddress)
{
    // Six pairs of hex digits in either case. Longer or empty hardware addresses never become the
    // fallback, but a matching interface returns its own in whatever form it has.
    static const QRegularExpression usable(QStringLiteral("^(?:[0-9A-F]{2}:){5}[0-9A-F]{2}$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString fallback;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        if (interface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const QString hardware = interface.hardwareAddress();
        if (usable.match(hardware).hasMatch() && hardware != QLatin1String("00:00:00:00:00:00"))
            fallback = hardware;
        const QList<QNetworkAddressEntry> entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            // Compares text, so the address must be written as QHostAddress writes it; an IPv6
            // address spelled out with its zeros does not match.
            if (entry.ip().toString() == ipAddress)
                return hardware;
        }
    }
    return fallback;
}

bool Linkora::isInMobileAppMode() const
{
    return isMobileMode(m_appMode);
}

bool Linkora::appModeIsMobile(LINKORA::AppMode mode) const
{
    return isMobileMode(mode);
}

QString Linkora::getDisplayedNum() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_exten;
}

QString Linkora::getSipRegistrarAddress() const
{
    QMutexLocker lock(&m_stateMutex);
    // Valid settings without a registrar mean the server of the session itself. Settings that are
    // not valid return their own field, which may be empty. The proxy getter follows the same
    // rule.
    if (m_sipSettings.isValid && m_sipSettings.registrarIp.isEmpty())
        return m_serverAddress;
    return m_sipSettings.registrarIp;
}

quint16 Linkora::getSipRegistrarPort() const
{
    // Locks on its own, so an address and a port read by two calls may come from different
    // settings if new ones arrive in between.
    QMutexLocker lock(&m_stateMutex);
    return m_sipSettings.registrarPort;
}

QString Linkora::getSipProxyAddress() const
{
    QMutexLocker lock(&m_stateMutex);
    if (m_sipSettings.isValid && m_sipSettings.proxyIp.isEmpty())
        return m_serverAddress;
    return m_sipSettings.proxyIp;
}

quint16 Linkora::getSipProxyPort() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_sipSettings.proxyPort;
}

int Linkora::getConnectionState()
{
    return m_connectionState;
}

LINKORA::ServerFeatures Linkora::getServerFeatures() const
{
    return LINKORA::ServerFeatures(m_features.load());
}

LINKORA::CallCenterRole Linkora::getCallCenterRole() const
{
    return LINKORA::CallCenterRole(m_callCenterRole.load());
}

// Writes a text that the getters copy under the same mutex. The mutex is not recursive, so a
// caller that already holds it would block forever.
void Linkora::setSessionText(QString &member, const QString &value)
{
    QMutexLocker lock(&m_stateMutex);
    member = value;
}

// Before init() the object still belongs to the thread that constructed it, so this is true there;
// after the move it is true only in the library thread.
bool Linkora::inLibraryThread() const
{
    return QThread::currentThread() == thread();
}

// Returns whether Qt accepted the call, not what the method returned, as it runs later. The method
// must be a slot or invokable, and the argument types must be known to the meta-type system,
// because the values are copied into the event.
bool Linkora::invokeQueued(const char *method,
                           const char *signature,
                           QGenericArgument a0,
                           QGenericArgument a1,
                           QGenericArgument a2,
                           QGenericArgument a3,
                           QGenericArgument a4,
                           QGenericArgument a5)
{
    const bool ok = QMetaObject::invokeMethod(this, method, Qt::QueuedConnection, a0, a1, a2, a3, a4, a5);
    if (!ok && signature)
        qCritical() << signature << invokeFailed;
    return ok;
}

// Waits until the library thread has run the method and filled ret; when it returns false, ret was
// not filled. It must not be called from the library thread, which would wait for itself.
bool Linkora::invokeBlocking(const char *method,
                             QGenericReturnArgument ret,
                             QGenericArgument a0,
                             QGenericArgument a1,
                             QGenericArgument a2)
{
    // A thread that has not started or has left its loop would never answer.
    if (!m_threadStarted || !isRunning())
        return false;
    return QMetaObject::invokeMethod(this, method, Qt::BlockingQueuedConnection, ret, a0, a1, a2);
}
