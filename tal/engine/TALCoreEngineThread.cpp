// The engine thread: start-up in order, the notifier connections, then the event loop until shutdown.
#include "TALCoreEngine.h"
#include "TalResultCodes.h"

#include "AudioReaderThread.h"
#include "AudioWriterThread.h"
#include "EngineSettings.h"
#include "EngineTexts.h"
#include "LocalPeerCredentials.h"
#include "MoIpLineManager.h"
#include "NetworkUtils.h"
#include "ReSipHandler.h"
#include "RefusalReport.h"
#include "SipQtNotifier.h"
#include "SipTransportException.h"
#include "SlotListener.h"
#include "TalGlobals.h"
#include "TimeTicker.h"
#include "Tracewell.h"
#include "VirtualDeviceFactory.h"
#include "VirtualDeviceGlobalConfig.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

// Body of the engine thread. An incomplete configuration or a failed SIP set-up ends it before
// exec(), with m_startupFailed set; failures after that point are logged and the engine carries on
// without the part concerned.
void TALCoreEngine::run()
{
    // The engine object itself belongs to the thread that created it, so a queued call to it would
    // not run here. This helper is created in the engine thread and gives queued requests a
    // receiver that lives here.
    m_slotListener = new SlotListener();
    m_slotListener->moveToThread(QThread::currentThread());
    // Direct, so internal_shutdown() runs in whichever thread the listener emits from, which is
    // the engine thread for requests that come through the queue.
    connect(m_slotListener,
            &SlotListener::requestInternalShutdown,
            this,
            &TALCoreEngine::internal_shutdown,
            Qt::DirectConnection);
    // Queued, so a shutdown asked for from another thread waits for this thread's event loop
    // instead of running in the middle of start-up or of another event.
    connect(this,
            &TALCoreEngine::requestInternalShutdown,
            m_slotListener,
            &SlotListener::shutdown,
            Qt::QueuedConnection);
    muxCD = new QMutex();

    if (!m_settings->isConfigComplete()) {
        qWarning() << EngineTexts::configIncomplete;
        m_logger->log(TRWL::PRIO_WARNING, QLatin1String(EngineTexts::configIncomplete));
        // The reason is stored before m_startupFailed goes up, so it is already in place when the
        // flag is.
        m_lastInternalResult = TalMissingConfig;
        init_rollback_s1();
        m_startupFailed = true;
        return;
    }
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(EngineTexts::configComplete));
    // Lines and their RTP port range are prepared before the SIP handler is built, because the
    // handler receives m_lines in its constructor.
    m_lines->allocateLineMemory();
    m_lines->setRtpPortRange(m_lowestRtpPort, m_highestRtpPort);

    try {
        m_sipHandler = new ReSipHandler(m_lines, m_settings);
    } catch (const SipTransportException &e) {
        m_logger->log(TRWL::PRIO_ERROR, QString::fromStdString(e.what()));
        // Null lets the check below treat a throwing constructor and a handler that reports a
        // failed set-up as one case. Deleting the null pointer there is harmless.
        m_sipHandler = nullptr;
    }
    if (!m_sipHandler || m_sipHandler->getStatus() == MvSipHandlerIface::STATUS_SETUP_FAILED) {
        m_lastInternalResult = TalSipInitError;
        init_rollback_s1();
        delete m_sipHandler;
        m_sipHandler = nullptr;
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(EngineTexts::sipInitFailed));
        // Comes after the handler is deleted, since the handler was built on these lines.
        m_lines->deallocateLineMemory();
        m_startupFailed = true;
        return;
    }

    if (m_settings->getLocalSipPort() == 0) {
        // With port 0 in the settings the real port is not known at once. exec() is not running
        // yet, so pending events are delivered by hand on each turn, and the 50 ms sleep keeps the
        // wait from taking a whole processor core.
        while (m_sipHandler->getLocalSipPort(TAL::CallSignalingTransportProtocol::UDP) <= 0) {
            QCoreApplication::processEvents();
            QThread::msleep(50);
        }
    }

    // Media sockets listen where signalling does, never on every interface when a route is known.
    m_lines->setRtpBindIP(
        NetworkUtils::bindAddressToward(m_settings->getLocalBindingAddress(), m_settings->getDefaultProxyAddress()));
    m_sipHandler->enableSipOptionsKeepalives(m_optionsKeepAlives,
                                             unsigned(m_optionsKeepAliveMs),
                                             m_optionsKeepAliveMaxForwards);
    // Placed ahead of the audio start-up, so the configured log levels are already set when it
    // begins.
    applyConfiguredLogLevel();
    initAudioSubSystem();
    startMediaClock();
    takeDefaultAudioDevices();

    if (!connectNotifier())
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(EngineTexts::connectFailed));
    // A nonzero result leaves the engine usable: calls still work without the remote signalling
    // channel, so start-up goes on to sigInitDone.
    if (priv_enableRemoteSignaling(true) != 0) {
        qDebug() << EngineTexts::remoteServerCritical;
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(EngineTexts::remoteServerNotStarted));
    }

    // Emitted just before the event loop starts. Anything a receiver queues to this thread in
    // answer is kept and handled once exec() runs.
    Q_EMIT sigInitDone();
    exec();
}

// Spreads the one configured level over the input devices, the output devices and all modules.
// Devices and modules use different scales, hence the two mapping functions. The log file limits
// from the settings are applied here as well.
void TALCoreEngine::applyConfiguredLogLevel()
{
    const int level = m_settings->getLogLevel();
    m_registry->setVidLogLevel(deviceLogLevel(level));
    m_registry->setVodLogLevel(deviceLogLevel(level));
    applyModuleDebugLevel(moduleLogLevel(level), TAL::MODULE_ALL);
    setLogfileMaxSize(m_settings->getLogFileSize());
    setLogfileRotationRange(m_settings->getLogFileNum());
}

void TALCoreEngine::startMediaClock()
{
    // The ticker works on the clock counter and waiters of the device registry, so it is the
    // registry's clock that it drives.
    TimeTickerConfig config(m_registry->getClockCounter());
    config.waiters = m_registry->getClockWaiters();
    if (!m_timeTicker)
        m_timeTicker = new TimeTicker(config);
    // A ticker left from before is started again as it is; the config built above serves only a
    // new one. The highest priority keeps ticks from being delayed by other threads.
    m_timeTicker->start(QThread::TimeCriticalPriority);
}

// Both defaults are needed for the success path: if either is null or not valid, the error text is
// logged and no device id is. The null tests come first because isValid() is called through the
// pointers.
void TALCoreEngine::takeDefaultAudioDevices()
{
    m_defaultAudioInput = m_deviceFactory->getDefaultAudioInput();
    m_defaultAudioOutput = m_deviceFactory->getDefaultAudioOutput();
    if (m_defaultAudioInput && m_defaultAudioOutput && m_defaultAudioInput->isValid()
        && m_defaultAudioOutput->isValid()) {
        m_logger->log(TRWL::PRIO_INFO,
                      QString::asprintf(EngineTexts::defaultInputDevice, int(m_defaultAudioInput->getDeviceId())));
        m_logger->log(TRWL::PRIO_INFO,
                      QString::asprintf(EngineTexts::defaultOutputDevice, int(m_defaultAudioOutput->getDeviceId())));
        return;
    }
    // Start of each continuation line: a line break, a tab and 49 spaces. All the reasons go out
    // in one log call, so lines of other threads do not get between them.
    const QString indent = QLatin1String("\n\t") + QString(49, QLatin1Char(' '));
    m_logger->log(TRWL::PRIO_ERROR,
                  QLatin1String(EngineTexts::noDefaultDevices) + indent
                      + QLatin1String(EngineTexts::noDefaultDevicesReason1) + indent
                      + QLatin1String(EngineTexts::noDefaultDevicesReason2) + indent
                      + QLatin1String(EngineTexts::noDefaultDevicesReason3));
}

// Wires the SIP notifier's signals to the engine and tells whether every connection was made.
// Connections that succeeded stay in place even if another one failed.
bool TALCoreEngine::connectNotifier()
{
    SipQtNotifier *n = m_sipHandler->getNotifier();
    // A direct slot runs at once in the emitting thread. With an automatic connection, a signal
    // emitted in the engine thread would be queued to the thread that owns the engine object and
    // wait for that thread's event loop.
    const auto direct = Qt::DirectConnection;
    // Used for just two signals, incomingNotify and registerRequestOk. Their slots are queued to
    // the owner thread of the engine object when the signal comes from another thread, so they may
    // run later than the direct ones.
    const auto automatic = Qt::AutoConnection;
    const QMetaObject::Connection connections[] = {
        connect(n, &SipQtNotifier::registerOK, this, &TALCoreEngine::sipReceivedRegisterOk, direct),
        connect(n, &SipQtNotifier::registerFail, this, &TALCoreEngine::sipReceivedRegisterFail, direct),
        connect(n, &SipQtNotifier::receivedBye, this, &TALCoreEngine::sipReceivedBye, direct),
        connect(n, &SipQtNotifier::receivedOK, this, &TALCoreEngine::sipReceivedCallAccepted, direct),
        connect(n, &SipQtNotifier::receivedInfo, this, &TALCoreEngine::sipReceivedInfo, direct),
        connect(n, &SipQtNotifier::receivedDtmf, this, &TALCoreEngine::sipReceivedDtmf, direct),
        connect(n, &SipQtNotifier::received183, this, &TALCoreEngine::sipReceivedSessionProgress, direct),
        connect(n, &SipQtNotifier::receivedRefer, this, &TALCoreEngine::sipReceivedReferTo, direct),
        connect(n, &SipQtNotifier::receivedCancelAck, this, &TALCoreEngine::sipReceivedCancelAck, direct),
        connect(n, &SipQtNotifier::receivedCancel, this, &TALCoreEngine::sipReceivedCallCancel, direct),
        connect(n, &SipQtNotifier::receivedBusy, this, &TALCoreEngine::sipReceivedCallRefusal, direct),
        connect(n, &SipQtNotifier::receivedMsg, this, &TALCoreEngine::sipReceivedMessage, direct),
        connect(n, &SipQtNotifier::receivedInfoResponse, this, &TALCoreEngine::sipReceivedInfoResponse, direct),
        connect(n, &SipQtNotifier::receivedInvite, this, &TALCoreEngine::sipReceivedInvite, direct),
        connect(n, &SipQtNotifier::receivedSubscribe, this, &TALCoreEngine::sipReceivedSubscribe, direct),
        connect(n, &SipQtNotifier::incomingNotify, this, &TALCoreEngine::sipReceivedNotify, automatic),
        connect(n, &SipQtNotifier::receivedCallActive, this, &TALCoreEngine::sipReceivedCallActive, direct),
        connect(n, &SipQtNotifier::receivedCallTerminated, this, &TALCoreEngine::sipReceivedCallTerminated, direct),
        connect(n, &SipQtNotifier::received180, this, &TALCoreEngine::sipReceived180, direct),
        connect(n, &SipQtNotifier::onHoldRequestOk, this, &TALCoreEngine::sipReceivedOnHoldRequestOk, direct),
        connect(n, &SipQtNotifier::onHoldRequestFail, this, &TALCoreEngine::sipReceivedOnHoldRequestFail, direct),
        connect(n, &SipQtNotifier::receivedError, this, &TALCoreEngine::sipReceivedErrorResponse, direct),
        connect(n, &SipQtNotifier::receivedNegotiationError, this, &TALCoreEngine::sipReceivedNegotiationError, direct),
        connect(n, &SipQtNotifier::sigListAllowedMethods, this, &TALCoreEngine::slotListEnabledMethods, direct),
        connect(n, &SipQtNotifier::registerRequestOk, this, &TALCoreEngine::sipReceivedUserRegistration, automatic),
        connect(n,
                &SipQtNotifier::sipShutdownRequestProcessed,
                this,
                &TALCoreEngine::slotSipShutdownRequestProcessed,
                direct),
        connect(n, &SipQtNotifier::sigListManualMethods, this, &TALCoreEngine::slotListManualMethods, direct),
        connect(n,
                &SipQtNotifier::manualInfoResponseRequested,
                this,
                &TALCoreEngine::sigRequestSipInfoManualResponse,
                direct),
        connect(n,
                &SipQtNotifier::manualMessageResponseRequested,
                this,
                &TALCoreEngine::sigRequestSipMessageManualResponse,
                direct),
    };
    // Adding or removing a connection means changing this number too, or the build stops. The last
    // two entries of the table lead to engine signals rather than slots, so those requests are
    // passed straight on.
    static_assert(sizeof(connections) / sizeof(connections[0]) == 29, "the engine listens to 29 notifier signals");
    bool all = true;
    for (const QMetaObject::Connection &c : connections)
        all = all && bool(c);
    return all;
}

// Opens or closes the local signalling channel. Repeating a request is answered with a code and
// changes nothing: closing without a server gives TalRemoteSignalingInactive, opening when there
// is one gives TalRemoteSignalingActive.
int TALCoreEngine::priv_enableRemoteSignaling(bool enable)
{
    if (!enable) {
        if (!m_remoteSignalServer) {
            qDebug() << EngineTexts::remoteServerAlreadyNull;
            return TalRemoteSignalingInactive;
        }
        closeRemoteSignalServer();
        return 0;
    }
    if (m_remoteSignalServer)
        return TalRemoteSignalingActive;
    m_remoteSignalServer = new QTcpServer();
    m_remoteSignalServer->moveToThread(QThread::currentThread());
    // Loopback address and port 0: only programs on this machine can connect, and the system picks
    // a free port. getRemoteSignalPort() is the way to learn which one.
    if (!m_remoteSignalServer->listen(QHostAddress::LocalHost, 0)) {
        m_logger->log(TRWL::PRIO_WARNING, QLatin1String(EngineTexts::remoteServerNotListeningLog));
        qDebug() << EngineTexts::remoteServerNotListening;
        return TalRemoteSignalingNotListening;
    }
    qDebug() << EngineTexts::remoteServerListening;
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(EngineTexts::remoteServerOpened));
    // Created with the server as its second argument and not deleted on its own anywhere here:
    // closeRemoteSignalServer() deletes the server and afterwards just clears this pointer.
    m_remoteSignalRefusals = new RefusalReport(
        [this](const QString &line) {
            m_logger->log(TRWL::PRIO_WARNING, line);
        },
        m_remoteSignalServer);
    // Direct, so sockets are accepted in the thread the server lives in. Queued to the engine
    // object, the slot would handle them from a different thread, which Qt sockets do not allow.
    connect(m_remoteSignalServer,
            &QTcpServer::newConnection,
            this,
            &TALCoreEngine::handleIncomingRemoteSignalConnection,
            Qt::DirectConnection);
    return 0;
}

// Takes the channel down in order: client first, then the server. Does nothing when there is no
// server, so it may be called more than once.
void TALCoreEngine::closeRemoteSignalServer()
{
    if (!m_remoteSignalServer)
        return;
    if (m_remoteSignalClient) {
        // Must come before abort(). Otherwise the disconnected signal would run
        // handleIncomingRemoteSignalDisconnection() inside abort(), set m_remoteSignalClient to
        // null, and the deleteLater() call below would go through a null pointer.
        m_remoteSignalClient->disconnect(this);
        m_remoteSignalClient->abort();
        m_remoteSignalClient->deleteLater();
        m_remoteSignalClient = nullptr;
        m_hasRemoteSignalClient = false;
    }
    disconnect(m_remoteSignalServer,
               &QTcpServer::newConnection,
               this,
               &TALCoreEngine::handleIncomingRemoteSignalConnection);
    m_remoteSignalServer->close();
    // Sockets handed out by nextPendingConnection() are children of the server, so a client still
    // waiting for its deferred deletion goes with it.
    delete m_remoteSignalServer;
    m_remoteSignalServer = nullptr;
    m_remoteSignalRefusals = nullptr;
}

namespace
{
// The channel's client only listens: what it sends is read and dropped, up to this much.
constexpr qint64 maxRemoteSignalInput = 64 * 1024;
} // namespace

// Takes in waiting connections and keeps at most one client, the latest accepted. One
// newConnection signal may stand for several sockets, so the loop runs until none is pending.
void TALCoreEngine::handleIncomingRemoteSignalConnection()
{
    qDebug() << EngineTexts::remoteConnection;
    while (QTcpSocket *socket = m_remoteSignalServer->nextPendingConnection()) {
        // The loopback port can be reached by other users of the machine, so the peer's user is
        // compared first. A refused socket is dropped before it can displace the current client.
        if (!LocalPeerCredentials::isSameUser(*socket)) {
            m_remoteSignalRefusals->note(QLatin1String(EngineTexts::remoteConnectionRefused));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A new client replaces the old one, which is closed.
        if (m_remoteSignalClient) {
            // Cut off before abort() for the same reason as on closing: the disconnection slot
            // must not clear the pointer while it is still in use here.
            m_remoteSignalClient->disconnect(this);
            m_remoteSignalClient->abort();
            m_remoteSignalClient->deleteLater();
        }
        m_remoteSignalClient = socket;
        // The input count belongs to one client, so a new one starts from zero whatever its
        // predecessor sent.
        m_remoteSignalInput = 0;
        m_hasRemoteSignalClient = true;
        // A client with no traffic either way for too long is closed; events and input restart the timer.
        auto *idle = new QTimer(socket);
        // A name by which the timer can be found among the socket's children. As a child it is
        // also deleted together with the socket.
        idle->setObjectName(QStringLiteral("remoteSignalIdle"));
        idle->setSingleShot(true);
        // The limit is read from the settings for each new client, so a changed value does not
        // affect a timer that already exists.
        idle->setInterval(m_settings->getRemoteSignalIdleMs());
        connect(
            idle,
            &QTimer::timeout,
            this,
            [this, socket] {
                m_logger->log(TRWL::PRIO_WARNING, QLatin1String(EngineTexts::remoteClientIdle));
                // The timer may belong to a socket that has been replaced meanwhile; in that case
                // the current client's pointer and flag must stay.
                if (socket == m_remoteSignalClient) {
                    m_remoteSignalClient = nullptr;
                    m_hasRemoteSignalClient = false;
                }
                // The disconnection slot would repeat this clean-up if it were still connected
                // when abort() runs.
                socket->disconnect(this);
                socket->abort();
                socket->deleteLater();
            },
            Qt::DirectConnection);
        // Started before any traffic, so a client that connects and then stays silent is timed out
        // too.
        idle->start();
        connect(socket,
                &QTcpSocket::disconnected,
                this,
                &TALCoreEngine::handleIncomingRemoteSignalDisconnection,
                Qt::DirectConnection);
        connect(
            socket,
            &QTcpSocket::readyRead,
            this,
            [this, socket] {
                // Reading empties the socket's buffer, and only the size is kept. The sum runs
                // over the whole connection, not per read: 40000 bytes and then 30000 make 70000,
                // which is over the limit of 65536, while exactly 65536 still passes.
                m_remoteSignalInput += socket->readAll().size();
                if (m_remoteSignalInput > maxRemoteSignalInput) {
                    m_logger->log(TRWL::PRIO_WARNING, QLatin1String(EngineTexts::remoteClientTooMuch));
                    // The socket is still connected to the engine here, so abort() leads to
                    // handleIncomingRemoteSignalDisconnection(), which clears the pointer and
                    // schedules the deletion. Returning at once keeps the idle timer from being
                    // restarted for a closed socket.
                    socket->abort();
                    return;
                }
                restartRemoteSignalIdleTimer(socket);
            },
            Qt::DirectConnection);
    }
}

// Runs when a client closes the connection or is aborted for sending too much. Replacing a client,
// closing the server and the idle timeout disconnect this slot first and clean up themselves.
void TALCoreEngine::handleIncomingRemoteSignalDisconnection()
{
    // sender() is null when the slot is called as a plain function, and then there is no socket to
    // deal with.
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket)
        return;
    socket->disconnect(this);
    // Deferred, because the socket is still in the middle of emitting the signal that led here.
    socket->deleteLater();
    // An old client going away must not take the current one with it.
    if (socket == m_remoteSignalClient) {
        m_remoteSignalClient = nullptr;
        m_hasRemoteSignalClient = false;
    }
}

// Gives the port the system chose when the server was opened. Without a server the result is a
// code, so callers must tell the two apart before connecting.
int TALCoreEngine::getRemoteSignalPort()
{
    if (!m_remoteSignalServer) {
        qDebug() << EngineTexts::remoteServerNull;
        return TalRemoteSignalingNotListening;
    }
    qDebug() << EngineTexts::remoteServerPort;
    return m_remoteSignalServer->serverPort();
}

void TALCoreEngine::setJavaApplicationPath(const QString &path)
{
    m_applicationPath = path;
}

// This engine has no remote-control module.
int TALCoreEngine::enableRemoteControl(bool, int)
{
    // The start check comes first, so before init() the answer is TalNotInitialised, and
    // TalModuleUnavailable is seen only on a started engine. Both arguments are ignored.
    if (!m_initialised) {
        logRefused(EngineTexts::initNotCalled, "enableRemoteControl");
        return TalNotInitialised;
    }
    return TalModuleUnavailable;
}

int TALCoreEngine::getRemoteControlPort()
{
    return TalModuleUnavailable;
}

void TALCoreEngine::handleIncomingRemoteCommandConnection()
{
}

void TALCoreEngine::handleIncomingRemoteCommandDisconnection()
{
}

void TALCoreEngine::handleRemoteCommand()
{
}
