/*
 * Gives applications a QObject front to the telephony engine: it creates one TALCoreEngine, passes
 * each call to the engine method of the same name, and repeats the engine's signals as its own.
 * Calls go straight through in the caller's thread with no check, lock or conversion here, so
 * values and refusals are the engine's. Events travel the other way through the connections made
 * in the constructor. A signal emitted in another thread is queued to the thread this object lives
 * in, which therefore needs a running event loop. Adding an operation means adding it to both
 * classes with the same argument order.
 */
#include "TALQtEngine.h"

#include "TALCoreEngine.h"

// Creates the engine without a parent, so the destructor has to delete it. All relays are in place
// before the constructor returns, hence before init() can be called, and no start-up event is
// missed.
TALQtEngine::TALQtEngine(const TALLogConfig &config)
    : QObject(nullptr)
    , m_engine(new TALCoreEngine(config))
{
    // Signal to signal, with the default automatic connection: emitted in this object's thread it
    // is passed on at once, emitted in the engine thread it is queued. Queued arguments are
    // copied, so their types must be known to Qt's meta-type system.
    connect(m_engine, &TALCoreEngine::sigRegistrationOk, this, &TALQtEngine::sigRegistrationOk);
    connect(m_engine, &TALCoreEngine::sigRegistrationFail, this, &TALQtEngine::sigRegistrationFail);
    // A failed secure handshake has its own signal, separate from sigRegistrationFail, so a
    // listener interested in both must connect to both.
    connect(m_engine,
            &TALCoreEngine::sigSecureHandshakeRegistrationFail,
            this,
            &TALQtEngine::sigSecureHandshakeRegistrationFail);
    connect(m_engine, &TALCoreEngine::sigRegistrationFailureCause, this, &TALQtEngine::sigRegistrationFailureCause);
    connect(m_engine, &TALCoreEngine::sigIncomingCall, this, &TALQtEngine::sigIncomingCall);
    connect(m_engine, &TALCoreEngine::sigIncomingSubscription, this, &TALQtEngine::sigIncomingSubscription);
    connect(m_engine, &TALCoreEngine::sigCallFinished, this, &TALQtEngine::sigCallFinished);
    connect(m_engine, &TALCoreEngine::sigCallTerminated, this, &TALQtEngine::sigCallTerminated);
    connect(m_engine, &TALCoreEngine::sigCallRefused, this, &TALQtEngine::sigCallRefused);
    connect(m_engine, &TALCoreEngine::sigCallCanceled, this, &TALQtEngine::sigCallCanceled);
    connect(m_engine, &TALCoreEngine::sigCallCancelAccepted, this, &TALQtEngine::sigCallCancelAccepted);
    connect(m_engine, &TALCoreEngine::sigCallEstablished, this, &TALQtEngine::sigCallEstablished);
    connect(m_engine, &TALCoreEngine::sigRinging, this, &TALQtEngine::sigRinging);
    connect(m_engine, &TALCoreEngine::sigSessionProgress, this, &TALQtEngine::sigSessionProgress);
    connect(m_engine, &TALCoreEngine::sigRecvdSipMessage, this, &TALQtEngine::sigRecvdSipMessage);
    connect(m_engine, &TALCoreEngine::sigRecvdSipInfo, this, &TALQtEngine::sigRecvdSipInfo);
    connect(m_engine, &TALCoreEngine::sigRecvdSipInfoResponse, this, &TALQtEngine::sigRecvdSipInfoResponse);
    connect(m_engine, &TALCoreEngine::sigRecvdRedirectRequest, this, &TALQtEngine::sigRecvdRedirectRequest);
    connect(m_engine, &TALCoreEngine::sigNewRegisteredUser, this, &TALQtEngine::sigNewRegisteredUser);
    connect(m_engine, &TALCoreEngine::sigRecvdDTMF, this, &TALQtEngine::sigRecvdDTMF);
    connect(m_engine, &TALCoreEngine::sigLostIncomingRTPPackets, this, &TALQtEngine::sigLostIncomingRTPPackets);
    connect(m_engine, &TALCoreEngine::sigMediaMissingOnLineFlow, this, &TALQtEngine::sigMediaMissingOnLineFlow);
    connect(m_engine, &TALCoreEngine::sigMediaRestartedOnLineFlow, this, &TALQtEngine::sigMediaRestartedOnLineFlow);
    connect(m_engine, &TALCoreEngine::sigNewDownstreamBWEstimation, this, &TALQtEngine::sigNewDownstreamBWEstimation);
    connect(m_engine, &TALCoreEngine::sigNewSeqNumAckAvailable, this, &TALQtEngine::sigNewSeqNumAckAvailable);
    connect(m_engine, &TALCoreEngine::sigOnHoldFail, this, &TALQtEngine::sigOnHoldFail);
    connect(m_engine, &TALCoreEngine::sigOnHoldOk, this, &TALQtEngine::sigOnHoldOk);
    connect(m_engine, &TALCoreEngine::sigSipError, this, &TALQtEngine::sigSipError);
    connect(m_engine, &TALCoreEngine::sigFileReadingFinished, this, &TALQtEngine::sigFileReadingFinished);
    connect(m_engine, &TALCoreEngine::sigOnIncomingNotify, this, &TALQtEngine::sigOnIncomingNotify);
    connect(m_engine,
            &TALCoreEngine::sigRawNetConnectionEstablished,
            this,
            &TALQtEngine::sigRawNetConnectionEstablished);
    connect(m_engine, &TALCoreEngine::sigRawNetConnectionFinished, this, &TALQtEngine::sigRawNetConnectionFinished);
    // First raised by the SIP notifier, repeated by the engine and repeated again here. The
    // application gives its answer through respondToSipInfo().
    connect(m_engine,
            &TALCoreEngine::sigRequestSipInfoManualResponse,
            this,
            &TALQtEngine::sigRequestSipInfoManualResponse);
    // The same path for messages; the matching answer is respondToSipMessage().
    connect(m_engine,
            &TALCoreEngine::sigRequestSipMessageManualResponse,
            this,
            &TALQtEngine::sigRequestSipMessageManualResponse);
    // The IAX events have signals of their own. A listener connected only to sigRinging,
    // sigCallEstablished or sigIncomingCall is not connected to these.
    connect(m_engine, &TALCoreEngine::sigIaxRinging, this, &TALQtEngine::sigIaxRinging);
    connect(m_engine, &TALCoreEngine::sigIaxCallEstablished, this, &TALQtEngine::sigIaxCallEstablished);
    connect(m_engine, &TALCoreEngine::sigIaxIncomingCall, this, &TALQtEngine::sigIaxIncomingCall);
    connect(m_engine, &TALCoreEngine::sigIaxRegistrationOk, this, &TALQtEngine::sigIaxRegistrationOk);
    connect(m_engine, &TALCoreEngine::sigIaxRegistrationFailure, this, &TALQtEngine::sigIaxRegistrationFailure);
    connect(m_engine, &TALCoreEngine::sigIaxCallRemotelyRejected, this, &TALQtEngine::sigIaxCallRemotelyRejected);
}

TALQtEngine::~TALQtEngine()
{
    // Done in the destructor body, while this object is still a complete receiver, so a signal the
    // engine emits directly during its own destruction does not reach a half-destroyed object.
    delete m_engine;
}

// Life cycle, version and engine logging.

int TALQtEngine::init()
{
    return m_engine->init();
}

// The engine object itself stays until the destructor runs, so calls made after a shutdown still
// reach a live engine, whose own start check can refuse them.
int TALQtEngine::shutdown()
{
    return m_engine->shutdown();
}

bool TALQtEngine::initDone()
{
    return m_engine->initDone();
}

QString TALQtEngine::getVersionInfo()
{
    return m_engine->getVersionInfo();
}

QStringList TALQtEngine::getAvailableNetworkAddresses()
{
    return m_engine->getAvailableNetworkAddresses();
}

int TALQtEngine::setModuleDebugLevel(TAL::LogLevelType level, TAL::ModuleNameType module)
{
    return m_engine->setModuleDebugLevel(level, module);
}

int TALQtEngine::setDevicesDebugLevel(TAL::LogLevelType level)
{
    return m_engine->setDevicesDebugLevel(level);
}

// Start-up calls the engine method of this name with the size from the settings, and does so again
// on each start of the engine thread.
int TALQtEngine::setLogfileMaxSize(int size)
{
    return m_engine->setLogfileMaxSize(size);
}

// Like the size limit, the rotation count is also applied from the settings during start-up.
int TALQtEngine::setLogfileRotationRange(int count)
{
    return m_engine->setLogfileRotationRange(count);
}

// Error texts.

QString TALQtEngine::getErrorMessage(int code)
{
    return m_engine->getErrorMessage(code);
}

// Event callback and remote signalling.

void TALQtEngine::registerCallback(TalEventCallback callback)
{
    m_engine->registerCallback(callback);
}

// Gives the loopback port of the signalling channel, or TalRemoteSignalingNotListening when there
// is no server. The port is picked by the system, so ask again after the engine has been
// restarted.
int TALQtEngine::getRemoteSignalPort()
{
    return m_engine->getRemoteSignalPort();
}

// The engine answers TalNotInitialised before start-up and TalModuleUnavailable afterwards,
// whatever the arguments are.
int TALQtEngine::enableRemoteControl(bool enable, int port)
{
    return m_engine->enableRemoteControl(enable, port);
}

// The answer is TalModuleUnavailable in every state, not a port number.
int TALQtEngine::getRemoteControlPort()
{
    return m_engine->getRemoteControlPort();
}

// The engine just stores the text; the path is not checked or opened at this point.
void TALQtEngine::setJavaApplicationPath(const QString &path)
{
    m_engine->setJavaApplicationPath(path);
}

// SIP network configuration and accounts.

int TALQtEngine::setLocalNetworkAddress(const QString &address)
{
    return m_engine->setLocalNetworkAddress(address);
}

int TALQtEngine::setMediaExternalNetworkAddress(const QString &address)
{
    return m_engine->setMediaExternalNetworkAddress(address);
}

// When the settings hold port 0, start-up waits until the SIP handler reports the UDP port it
// really got; getLocalSipPort() is the getter to use for it.
int TALQtEngine::setSipPort(int port)
{
    return m_engine->setSipPort(port);
}

int TALQtEngine::setTlsPort(int port)
{
    return m_engine->setTlsPort(port);
}

int TALQtEngine::setTlsCertificateDir(const QString &dir)
{
    return m_engine->setTlsCertificateDir(dir);
}

int TALQtEngine::setDefaultSignalingTransportProtocol(int transport)
{
    return m_engine->setDefaultSignalingTransportProtocol(transport);
}

int TALQtEngine::setStunServer(const QString &address, int port)
{
    return m_engine->setStunServer(address, port);
}

int TALQtEngine::setNatTraversalMethod(TAL::NatTraversalMethodType method)
{
    return m_engine->setNatTraversalMethod(method);
}

int TALQtEngine::getNatTraversalMethod()
{
    return m_engine->getNatTraversalMethod();
}

// Takes two ports, plain first and TLS second. Both are int, so swapping them compiles. Start-up
// also uses the default proxy address in the settings to choose the address the media sockets bind
// to.
int TALQtEngine::setDefaultSipProxy(const QString &host, int port, int tlsPort)
{
    return m_engine->setDefaultSipProxy(host, port, tlsPort);
}

int TALQtEngine::setDefaultSipRegistrar(const QString &host, int port, int tlsPort)
{
    return m_engine->setDefaultSipRegistrar(host, port, tlsPort);
}

QString TALQtEngine::getDefaultSipProxy()
{
    return m_engine->getDefaultSipProxy();
}

QString TALQtEngine::getDefaultSipRegistrar()
{
    return m_engine->getDefaultSipRegistrar();
}

int TALQtEngine::addSipAccount(const QString &user, const QString &password, const QString &displayName)
{
    return m_engine->addSipAccount(user, password, displayName);
}

// All three strings must be given even if just one changes, since this class keeps no copy from
// which to fill in the others. The account number comes first, unlike in addSipAccount(), which
// has none.
int TALQtEngine::modifySipAccount(int account, const QString &user, const QString &password, const QString &displayName)
{
    return m_engine->modifySipAccount(account, user, password, displayName);
}

int TALQtEngine::deleteSipAccount(int account)
{
    return m_engine->deleteSipAccount(account);
}

int TALQtEngine::deleteAllSipAccounts()
{
    return m_engine->deleteAllSipAccounts();
}

QString TALQtEngine::getSipAccountUri(int account)
{
    return m_engine->getSipAccountUri(account);
}

// Has a single port, where setDefaultSipProxy() takes a separate one for TLS.
int TALQtEngine::setSipProxyForAccount(int account, const QString &host, int port)
{
    return m_engine->setSipProxyForAccount(account, host, port);
}

int TALQtEngine::setSipRegistrarForAccount(int account, const QString &host, int port)
{
    return m_engine->setSipRegistrarForAccount(account, host, port);
}

int TALQtEngine::registerSipAccount(int account)
{
    return m_engine->registerSipAccount(account);
}

// Runs in the caller's thread. While it blocks the thread this object lives in, relayed signals
// such as sigRegistrationOk that come from the engine thread stay queued and are delivered only
// after it returns.
int TALQtEngine::registerSipAccountBlocking(int account, int timeout)
{
    return m_engine->registerSipAccountBlocking(account, timeout);
}

int TALQtEngine::unregisterSipAccount(int account)
{
    return m_engine->unregisterSipAccount(account);
}

// Engine behaviour settings, transports, active account and default call options.

int TALQtEngine::setMaxUsableLines(int sipLines, int iaxLines)
{
    return m_engine->setMaxUsableLines(sipLines, iaxLines);
}

// Order is rate, bits, channels, as in 16000, 16, 1. The audio device getters and
// setNetworkDeviceAudioParams() use the same order, and as all are int a mix-up is not caught by
// the compiler.
int TALQtEngine::setInternalAudioFormat(int sampleRate, int bitsPerSample, int channels)
{
    return m_engine->setInternalAudioFormat(sampleRate, bitsPerSample, channels);
}

// The interval is in milliseconds: 30 seconds is 30000. Start-up passes the engine's stored values
// for these three settings on to the new SIP handler.
int TALQtEngine::enableSipOptionsKeepalives(bool enable, int intervalMs, int maxForwards)
{
    return m_engine->enableSipOptionsKeepalives(enable, intervalMs, maxForwards);
}

int TALQtEngine::enableTlsUsage(bool on)
{
    return m_engine->enableTlsUsage(on);
}

// The state comes back through on, while the return value is a result code. Testing the return
// value does not tell whether TLS is in use.
int TALQtEngine::isTlsUsageEnabled(bool &on)
{
    return m_engine->isTlsUsageEnabled(on);
}

int TALQtEngine::enableTcpUsage(bool on)
{
    return m_engine->enableTcpUsage(on);
}

int TALQtEngine::isTcpUsageEnabled(bool &on)
{
    return m_engine->isTcpUsageEnabled(on);
}

int TALQtEngine::setActiveSipAccount(int account)
{
    return m_engine->setActiveSipAccount(account);
}

int TALQtEngine::getActiveSipAccount()
{
    return m_engine->getActiveSipAccount();
}

int TALQtEngine::setSipAccountExpirationTime(int account, int seconds)
{
    return m_engine->setSipAccountExpirationTime(account, seconds);
}

// The name for digest authentication is set apart from the user name given to addSipAccount(), for
// servers where the two differ.
int TALQtEngine::setSipAccountDigestUsername(int account, const QString &name)
{
    return m_engine->setSipAccountDigestUsername(account, name);
}

QString TALQtEngine::getRegisteredUsers()
{
    return m_engine->getRegisteredUsers();
}

int TALQtEngine::enableSipMethod(const QString &method, const QString &contentType)
{
    return m_engine->enableSipMethod(method, contentType);
}

int TALQtEngine::disableSipMethod(const QString &method)
{
    return m_engine->disableSipMethod(method);
}

QString TALQtEngine::getEnabledSipMethods()
{
    return m_engine->getEnabledSipMethods();
}

int TALQtEngine::enableSipDebug(bool on)
{
    return m_engine->enableSipDebug(on);
}

int TALQtEngine::setSipUserAgentString(const QString &text)
{
    return m_engine->setSipUserAgentString(text);
}

int TALQtEngine::enableDoNotDisturb(bool on)
{
    return m_engine->enableDoNotDisturb(on);
}

// As with the TLS and TCP queries, the answer is in the reference and the return value is only a
// code.
int TALQtEngine::isDoNotDisturbEnabled(bool &on)
{
    return m_engine->isDoNotDisturbEnabled(on);
}

// The flag is reversed against isAutomaticRingingEnabled(): true here asks for ringing to be off,
// true there says that it is on.
int TALQtEngine::disableAutomaticRinging(bool disable)
{
    return m_engine->disableAutomaticRinging(disable);
}

int TALQtEngine::isAutomaticRingingEnabled(bool &on)
{
    return m_engine->isAutomaticRingingEnabled(on);
}

int TALQtEngine::setWarningThresholdForMissingMedia(int seconds)
{
    return m_engine->setWarningThresholdForMissingMedia(seconds);
}

// Takes only a yes or no. The time itself, in seconds, is given separately with
// setWarningThresholdForMissingMedia().
int TALQtEngine::hangupWhenMediaMissingOverThreshold(bool hangup)
{
    return m_engine->hangupWhenMediaMissingOverThreshold(hangup);
}

int TALQtEngine::setDeviceDebugLevel(TAL::LogLevelType level, int device)
{
    return m_engine->setDeviceDebugLevel(level, device);
}

int TALQtEngine::setLogfilePath(const QString &path)
{
    return m_engine->setLogfilePath(path);
}

// Returns a copy. Changing it has no effect on the engine until it is given back through
// setDefaultCallOptions(), so a change to one option is a read, an edit and a write.
TalCallOptions TALQtEngine::getDefaultCallOptions()
{
    return m_engine->getDefaultCallOptions();
}

void TALQtEngine::setDefaultCallOptions(const TalCallOptions &options)
{
    m_engine->setDefaultCallOptions(options);
}

// Call placement and answering.

int TALQtEngine::startAudioCall(const QString &destination)
{
    return m_engine->startAudioCall(destination);
}

// The type of the second argument selects the overload: a string is the from address, an int is a
// line. With "3" this version is called, with 3 the one below.
int TALQtEngine::startAudioCall(const QString &destination, const QString &from)
{
    return m_engine->startAudioCall(destination, from);
}

int TALQtEngine::startAudioCall(const QString &destination, int line)
{
    return m_engine->startAudioCall(destination, line);
}

// The destination must already be in its encoded form; nothing is encoded on the way to the
// engine.
int TALQtEngine::startEncryptedAudioCall(const QString &encodedDestination)
{
    return m_engine->startEncryptedAudioCall(encodedDestination);
}

// Takes options for this call, so the defaults set with setDefaultCallOptions() need not be
// changed for a single call.
int TALQtEngine::startCall(const QString &destination, const TalCallOptions &options)
{
    return m_engine->startCall(destination, options);
}

int TALQtEngine::startVideoCall(const QString &destination)
{
    return m_engine->startVideoCall(destination);
}

int TALQtEngine::startVideoCall(const QString &destination, const QString &from)
{
    return m_engine->startVideoCall(destination, from);
}

// The second int is a line, not an account; the video and AV overloads follow the same pattern as
// the audio ones.
int TALQtEngine::startVideoCall(const QString &destination, int line)
{
    return m_engine->startVideoCall(destination, line);
}

int TALQtEngine::startAVCall(const QString &destination)
{
    return m_engine->startAVCall(destination);
}

int TALQtEngine::startAVCall(const QString &destination, const QString &from)
{
    return m_engine->startAVCall(destination, from);
}

int TALQtEngine::startAVCall(const QString &destination, int line)
{
    return m_engine->startAVCall(destination, line);
}

int TALQtEngine::startIaxAudioCall(const QString &destination)
{
    return m_engine->startIaxAudioCall(destination);
}

int TALQtEngine::answerAudioCall(int line)
{
    return m_engine->answerAudioCall(line);
}

int TALQtEngine::answerVideoCall(int line)
{
    return m_engine->answerVideoCall(line);
}

int TALQtEngine::answerAVCall(int line)
{
    return m_engine->answerAVCall(line);
}

int TALQtEngine::sendRinging(int line)
{
    return m_engine->sendRinging(line);
}

int TALQtEngine::sendSessionProgress(int line)
{
    return m_engine->sendSessionProgress(line);
}

int TALQtEngine::refuseCall(int line)
{
    return m_engine->refuseCall(line);
}

int TALQtEngine::cancelUnansweredCall(int line)
{
    return m_engine->cancelUnansweredCall(line);
}

int TALQtEngine::stopEstablishedCall(int line)
{
    return m_engine->stopEstablishedCall(line);
}

int TALQtEngine::abortCall(int line)
{
    return m_engine->abortCall(line);
}

// In-call operations.

int TALQtEngine::sendDtmf(int line, char digit, int durationMs)
{
    return m_engine->sendDtmf(line, digit, durationMs);
}

void TALQtEngine::setDtmfDeliveryMode(TAL::DtmfDeliveryModeType mode)
{
    m_engine->setDtmfDeliveryMode(mode);
}

int TALQtEngine::setRtpPortRange(int lowest, int highest)
{
    return m_engine->setRtpPortRange(lowest, highest);
}

int TALQtEngine::setLineOnHoldStatus(int line, TAL::LineOnHoldStatusType status)
{
    return m_engine->setLineOnHoldStatus(line, status);
}

int TALQtEngine::getLineOnHoldStatus(int line)
{
    return m_engine->getLineOnHoldStatus(line);
}

int TALQtEngine::getLineStatus(int line)
{
    return m_engine->getLineStatus(line);
}

int TALQtEngine::pauseLineIncomingAudio(bool pause, int line)
{
    return m_engine->pauseLineIncomingAudio(pause, line);
}

int TALQtEngine::pauseLineOutgoingAudio(bool pause, int line)
{
    return m_engine->pauseLineOutgoingAudio(pause, line);
}

// Returns an int, not a bool. Compare the value instead of testing it for truth, because a nonzero
// result code would count as true as well.
int TALQtEngine::isIncomingAudioLinePaused(int line)
{
    return m_engine->isIncomingAudioLinePaused(line);
}

int TALQtEngine::isOutgoingAudioLinePaused(int line)
{
    return m_engine->isOutgoingAudioLinePaused(line);
}

// For a call that is still incoming; the method below is the one for a call already established.
int TALQtEngine::redirectIncomingCallToSipAddress(int line, const QString &address)
{
    return m_engine->redirectIncomingCallToSipAddress(line, address);
}

int TALQtEngine::redirectEstablishedCallToSipAddress(int line, const QString &address)
{
    return m_engine->redirectEstablishedCallToSipAddress(line, address);
}

int TALQtEngine::bridgeLinesRemotely(int firstLine, int secondLine)
{
    return m_engine->bridgeLinesRemotely(firstLine, secondLine);
}

int TALQtEngine::sendSipInfo(int line, const QString &body, const QString &contentType)
{
    return m_engine->sendSipInfo(line, body, contentType);
}

int TALQtEngine::sendSipMessage(int account, const QString &destination, const QString &text)
{
    return m_engine->sendSipMessage(account, destination, text);
}

// Needs no event name or content type. sendNotifyUpdate() takes both, ahead of the body.
int TALQtEngine::sendSipNotify(int account, const QString &destination, const QString &body)
{
    return m_engine->sendSipNotify(account, destination, body);
}

int TALQtEngine::sendNotifyUpdate(int account, const QString &event, const QString &contentType, const QString &body)
{
    return m_engine->sendNotifyUpdate(account, event, contentType, body);
}

// Has two adjacent strings that are easy to mix up, event and accept. unsubscribeFromService() is
// given the same account, uri and event again to name the subscription.
int TALQtEngine::subscribeToService(int account,
                                    const QString &uri,
                                    const QString &event,
                                    const QString &accept,
                                    int expiry)
{
    return m_engine->subscribeToService(account, uri, event, accept, expiry);
}

int TALQtEngine::unsubscribeFromService(int account, const QString &uri, const QString &event)
{
    return m_engine->unsubscribeFromService(account, uri, event);
}

// This is the answering side, for subscriptions made by others, while subscribeToService() is the
// asking side. The removal method takes the same first three arguments, so keep them at hand.
int TALQtEngine::addServiceSubscriptionHandling(int account,
                                                const QString &event,
                                                const QString &contentType,
                                                const QString &body,
                                                int expiry)
{
    return m_engine->addServiceSubscriptionHandling(account, event, contentType, body, expiry);
}

int TALQtEngine::removeServiceSubscriptionHandling(int account, const QString &event, const QString &contentType)
{
    return m_engine->removeServiceSubscriptionHandling(account, event, contentType);
}

// Manual SIP responses.

QString TALQtEngine::getManualSipMethods()
{
    return m_engine->getManualSipMethods();
}

// Requests left to the application arrive as sigRequestSipInfoManualResponse, so connect to that
// signal before turning this on.
int TALQtEngine::enableManualSipInfoResponse(bool enable)
{
    return m_engine->enableManualSipInfoResponse(enable);
}

int TALQtEngine::enableManualSipMessageResponse(bool enable)
{
    return m_engine->enableManualSipMessageResponse(enable);
}

// The code and reason make up the SIP status of the answer, such as 200 and "OK".
int TALQtEngine::respondToSipInfo(int line, int code, const QString &reason, const QString &body)
{
    return m_engine->respondToSipInfo(line, code, reason, body);
}

int TALQtEngine::respondToSipMessage(int line, int code, const QString &reason, const QString &body)
{
    return m_engine->respondToSipMessage(line, code, reason, body);
}

// Call statistics and call information.

int TALQtEngine::getCallDuration(int line)
{
    return m_engine->getCallDuration(line);
}

// Latest figure of flow 0. A failed read gives -1.0, and a refusal gives the engine's code as a
// double.
double TALQtEngine::getCallPacketLoss(int line)
{
    return m_engine->getCallPacketLoss(line);
}

double TALQtEngine::getCallJitBuffPktLossPercent(int line)
{
    return m_engine->getCallJitBuffPktLossPercent(line);
}

// The general form of the getters around it, which ask for flow 0 and, where they go through the
// text figures, the latest value. Use it for another flow or value type. Note that stat comes
// before line, and that errors come back as XML text.
QString
TALQtEngine::getCallStats(TAL::CallStatNameType stat, int line, int flow, TAL::CallStatValueType value, bool &ok)
{
    return m_engine->getCallStats(stat, line, flow, value, ok);
}

// Returns the engine's error code in place of the time when the read fails, so not every number is
// a round trip.
qint64 TALQtEngine::getCallCurrentRTTUSecs(int line)
{
    return m_engine->getCallCurrentRTTUSecs(line);
}

// Any fraction in the figure is cut off by the engine: 12.7 is returned as 12.
qint64 TALQtEngine::getCallDtmfRtt(int line)
{
    return m_engine->getCallDtmfRtt(line);
}

qint64 TALQtEngine::getCallJitterUSecs(int line)
{
    return m_engine->getCallJitterUSecs(line);
}

// Named in milliseconds and keeps its fraction, while getCallJitterUSecs() is named in
// microseconds and whole. No layer converts, so 1.5 here is the same length of time as 1500 there.
double TALQtEngine::getCallRfc3550JitterMSecs(int line)
{
    return m_engine->getCallRfc3550JitterMSecs(line);
}

// Bytes, not bits, and flow 0 only: 8000 here is a stream of 64000 bits per second.
double TALQtEngine::getCallIncominBytesPerSec(int line)
{
    return m_engine->getCallIncominBytesPerSec(line);
}

double TALQtEngine::getCallOutgoingBytesPerSec(int line)
{
    return m_engine->getCallOutgoingBytesPerSec(line);
}

int TALQtEngine::getShadowPacket(int line, quint64 sequence, QByteArray &packet, bool &flag)
{
    return m_engine->getShadowPacket(line, sequence, packet, flag);
}

// The pointer and length are passed on as given; the engine makes its own copy during the call and
// treats null or a length below 1 as empty data. The caller keeps ownership of the buffer.
int TALQtEngine::injectLostPacket(int line, const char *data, int length, bool flag)
{
    return m_engine->injectLostPacket(line, data, length, flag);
}

// Returns XML text whose caller, callee and call id are escaped by the engine, so unescape them
// before display. Without a started engine or a valid line the text is an error message instead.
QString TALQtEngine::getCallInfo(int line)
{
    return m_engine->getCallInfo(line);
}

// Takes a device id where the two line versions take a line and a flow. An unknown device, like an
// engine not started, sets ok to false and gives an error message.
QString TALQtEngine::getDeviceProfilingStats(TAL::ProfilingStatNameType stat,
                                             int device,
                                             TAL::CallStatValueType value,
                                             bool &ok)
{
    return m_engine->getDeviceProfilingStats(stat, device, value, ok);
}

// Argument order is that of getCallStats(), but the figures are named by a ProfilingStatNameType.
// A missing line sets ok to false.
QString TALQtEngine::getLineIncomingProfilingStats(TAL::ProfilingStatNameType stat,
                                                   int line,
                                                   int flow,
                                                   TAL::CallStatValueType value,
                                                   bool &ok)
{
    return m_engine->getLineIncomingProfilingStats(stat, line, flow, value, ok);
}

QString TALQtEngine::getLineOutgoingProfilingStats(TAL::ProfilingStatNameType stat,
                                                   int line,
                                                   int flow,
                                                   TAL::CallStatValueType value,
                                                   bool &ok)
{
    return m_engine->getLineOutgoingProfilingStats(stat, line, flow, value, ok);
}

// Device graph and connections.

int TALQtEngine::connectDevices(int inputId, int outputId)
{
    return m_engine->connectDevices(inputId, outputId);
}

int TALQtEngine::connectDeviceToLine(int inputId, int line)
{
    return m_engine->connectDeviceToLine(inputId, line);
}

// The flow stands directly after its line, so the order is device, line, flow here and line, flow,
// device in connectLineFlowToDevice().
int TALQtEngine::connectDeviceToLineFlow(int inputId, int line, int flow)
{
    return m_engine->connectDeviceToLineFlow(inputId, line, flow);
}

int TALQtEngine::connectLineToDevice(int line, int outputId)
{
    return m_engine->connectLineToDevice(line, outputId);
}

int TALQtEngine::connectLineFlowToDevice(int line, int flow, int outputId)
{
    return m_engine->connectLineFlowToDevice(line, flow, outputId);
}

int TALQtEngine::connectLineToLine(int firstLine, int secondLine)
{
    return m_engine->connectLineToLine(firstLine, secondLine);
}

// Takes a single id and no other end, while disconnectDevices() names both ends of one connection.
int TALQtEngine::disconnectDevice(int deviceId)
{
    return m_engine->disconnectDevice(deviceId);
}

int TALQtEngine::disconnectDevices(int inputId, int outputId)
{
    return m_engine->disconnectDevices(inputId, outputId);
}

int TALQtEngine::disconnectDeviceFromLine(int inputId, int line)
{
    return m_engine->disconnectDeviceFromLine(inputId, line);
}

int TALQtEngine::disconnectDeviceFromLineFlow(int inputId, int line, int flow)
{
    return m_engine->disconnectDeviceFromLineFlow(inputId, line, flow);
}

int TALQtEngine::disconnectLineFromDevice(int line, int outputId)
{
    return m_engine->disconnectLineFromDevice(line, outputId);
}

int TALQtEngine::disconnectLineFlowFromDevice(int line, int flow, int outputId)
{
    return m_engine->disconnectLineFlowFromDevice(line, flow, outputId);
}

int TALQtEngine::disconnectLineFromLine(int firstLine, int secondLine)
{
    return m_engine->disconnectLineFromLine(firstLine, secondLine);
}

// Filters are addressed by a stage number, which is a plain int like line and device ids; the
// compiler does not keep them apart.
int TALQtEngine::connectLineToFilter(int line, int stage)
{
    return m_engine->connectLineToFilter(line, stage);
}

int TALQtEngine::connectFilterToLine(int stage, int line)
{
    return m_engine->connectFilterToLine(stage, line);
}

int TALQtEngine::connectFilterToFilter(int sourceStage, int destinationStage)
{
    return m_engine->connectFilterToFilter(sourceStage, destinationStage);
}

int TALQtEngine::connectDeviceToFilter(int inputId, int stage)
{
    return m_engine->connectDeviceToFilter(inputId, stage);
}

int TALQtEngine::connectFilterToDevice(int stage, int outputId)
{
    return m_engine->connectFilterToDevice(stage, outputId);
}

int TALQtEngine::disconnectLineFromFilter(int line, int stage)
{
    return m_engine->disconnectLineFromFilter(line, stage);
}

int TALQtEngine::disconnectFilterFromLine(int stage, int line)
{
    return m_engine->disconnectFilterFromLine(stage, line);
}

int TALQtEngine::disconnectFilterFromFilter(int sourceStage, int destinationStage)
{
    return m_engine->disconnectFilterFromFilter(sourceStage, destinationStage);
}

int TALQtEngine::disconnectDeviceFromFilter(int inputId, int stage)
{
    return m_engine->disconnectDeviceFromFilter(inputId, stage);
}

int TALQtEngine::disconnectFilterFromDevice(int stage, int outputId)
{
    return m_engine->disconnectFilterFromDevice(stage, outputId);
}

// Returns the engine's connection listing as text, which helps when checking what a series of
// connect calls has left behind.
QString TALQtEngine::dumpConnections()
{
    return m_engine->dumpConnections();
}

// Raw network connections and devices.

int TALQtEngine::connectLineToRawNetwork(int line, int rawNet)
{
    return m_engine->connectLineToRawNetwork(line, rawNet);
}

int TALQtEngine::connectRawNetworkToLine(int rawNet, int line)
{
    return m_engine->connectRawNetworkToLine(rawNet, line);
}

int TALQtEngine::connectRawNetworkToRawNetwork(int sourceRawNet, int destinationRawNet)
{
    return m_engine->connectRawNetworkToRawNetwork(sourceRawNet, destinationRawNet);
}

int TALQtEngine::connectDeviceToRawNetwork(int inputId, int rawNet)
{
    return m_engine->connectDeviceToRawNetwork(inputId, rawNet);
}

int TALQtEngine::connectRawNetworkToDevice(int rawNet, int outputId)
{
    return m_engine->connectRawNetworkToDevice(rawNet, outputId);
}

int TALQtEngine::disconnectLineFromRawNetwork(int line, int rawNet)
{
    return m_engine->disconnectLineFromRawNetwork(line, rawNet);
}

int TALQtEngine::disconnectRawNetworkFromLine(int rawNet, int line)
{
    return m_engine->disconnectRawNetworkFromLine(rawNet, line);
}

int TALQtEngine::disconnectRawNetworkFromRawNetwork(int sourceRawNet, int destinationRawNet)
{
    return m_engine->disconnectRawNetworkFromRawNetwork(sourceRawNet, destinationRawNet);
}

int TALQtEngine::disconnectDeviceFromRawNetwork(int inputId, int rawNet)
{
    return m_engine->disconnectDeviceFromRawNetwork(inputId, rawNet);
}

int TALQtEngine::disconnectRawNetworkFromDevice(int rawNet, int outputId)
{
    return m_engine->disconnectRawNetworkFromDevice(rawNet, outputId);
}

// After the id come rate, bits and channels, and last the packet length in milliseconds. At 8000,
// 16, 1 and 20 a packet holds 160 samples, or 320 bytes of uncompressed audio.
int TALQtEngine::setNetworkDeviceAudioParams(int id,
                                             int sampleRate,
                                             int bitsPerSample,
                                             int channels,
                                             int msecsPerPacket)
{
    return m_engine->setNetworkDeviceAudioParams(id, sampleRate, bitsPerSample, channels, msecsPerPacket);
}

// The third argument is a codec here and an address in getNetworkClientDevice(). Both are strings,
// so calling the wrong one of the two compiles.
int TALQtEngine::getNetworkServerDevice(TAL::NetworkProtocolType protocol, int port, const QString &codec)
{
    return m_engine->getNetworkServerDevice(protocol, port, codec);
}

int TALQtEngine::getNetworkClientDevice(TAL::NetworkProtocolType protocol, int port, const QString &address)
{
    return m_engine->getNetworkClientDevice(protocol, port, address);
}

int TALQtEngine::getRawNetworkPort(int id)
{
    return m_engine->getRawNetworkPort(id);
}

// The length is in milliseconds, while the loop delays of the file devices are in seconds.
int TALQtEngine::skipRawNetworkOutgoingMilliSecs(int id, int msecs)
{
    return m_engine->skipRawNetworkOutgoingMilliSecs(id, msecs);
}

// Audio devices, files, filters and lines.

QStringList TALQtEngine::getAudioDeviceList(TAL::AudioDeviceType type)
{
    return m_engine->getAudioDeviceList(type);
}

QStringList TALQtEngine::getAudioInputDeviceList()
{
    return m_engine->getAudioInputDeviceList();
}

QStringList TALQtEngine::getAudioOutputDeviceList()
{
    return m_engine->getAudioOutputDeviceList();
}

QString TALQtEngine::listAudioDevices(TAL::AudioDeviceType type)
{
    return m_engine->listAudioDevices(type);
}

QString TALQtEngine::listAudioInputDevices()
{
    return m_engine->listAudioInputDevices();
}

QString TALQtEngine::listAudioOutputDevices()
{
    return m_engine->listAudioOutputDevices();
}

int TALQtEngine::getDefaultAudioInputDevice()
{
    return m_engine->getDefaultAudioInputDevice();
}

int TALQtEngine::getDefaultAudioOutputDevice()
{
    return m_engine->getDefaultAudioOutputDevice();
}

// The format follows in the order rate, bits, channels, and it is required: there is no overload
// here that fills in the internal audio format.
int TALQtEngine::getAudioInputDevice(const QString &name, int sampleRate, int bitsPerSample, int channels)
{
    return m_engine->getAudioInputDevice(name, sampleRate, bitsPerSample, channels);
}

int TALQtEngine::getAudioOutputDevice(const QString &name, int sampleRate, int bitsPerSample, int channels)
{
    return m_engine->getAudioOutputDevice(name, sampleRate, bitsPerSample, channels);
}

// The loop delay is in whole seconds; passing 500 for half a second would mean more than eight
// minutes.
int TALQtEngine::getFileInputDevice(const QString &path, bool loop, int loopDelaySecs)
{
    return m_engine->getFileInputDevice(path, loop, loopDelaySecs);
}

int TALQtEngine::getFileOutputDevice(const QString &path)
{
    return m_engine->getFileOutputDevice(path);
}

// Input and output files have separate dispose methods, so the caller has to remember which getter
// an id came from.
int TALQtEngine::disposeFileInputDevice(int id)
{
    return m_engine->disposeFileInputDevice(id);
}

int TALQtEngine::disposeFileOutputDevice(int id)
{
    return m_engine->disposeFileOutputDevice(id);
}

int TALQtEngine::createFilterDevice(const QString &type)
{
    return m_engine->createFilterDevice(type);
}

int TALQtEngine::resetFilterDevice(int stage)
{
    return m_engine->resetFilterDevice(stage);
}

int TALQtEngine::disposeFilterDevice(int stage)
{
    return m_engine->disposeFilterDevice(stage);
}

// The flag comes first, then the id. With the two swapped, 5 and true would pause device 1.
int TALQtEngine::pauseDevice(bool pause, int id)
{
    return m_engine->pauseDevice(pause, id);
}

// An int result, so a result code must not be read as a plain yes.
int TALQtEngine::isDevicePaused(int id)
{
    return m_engine->isDevicePaused(id);
}

int TALQtEngine::getNumberOfFreeLines()
{
    return m_engine->getNumberOfFreeLines();
}

int TALQtEngine::getNumberOfBusyLines()
{
    return m_engine->getNumberOfBusyLines();
}

// Video devices, frames and RTP sequence numbers.

QStringList TALQtEngine::getVideoDeviceList()
{
    return m_engine->getVideoDeviceList();
}

int TALQtEngine::getDefaultVideoInputDevice()
{
    return m_engine->getDefaultVideoInputDevice();
}

int TALQtEngine::getDefaultVideoOutputDevice()
{
    return m_engine->getDefaultVideoOutputDevice();
}

int TALQtEngine::getVideoInputDevice(const QString &name)
{
    return m_engine->getVideoInputDevice(name);
}

int TALQtEngine::getVideoOutputDevice(const QString &name, int width, int height)
{
    return m_engine->getVideoOutputDevice(name, width, height);
}

// Four int values in a row: width, height, format, frames per second. A mistake in their order is
// not found by the compiler.
int TALQtEngine::getGenericFrameBufferVideoInputDevice(const QString &name, int width, int height, int format, int fps)
{
    return m_engine->getGenericFrameBufferVideoInputDevice(name, width, height, format, fps);
}

int TALQtEngine::getFileVideoInputDevice(const QString &path, bool loop, int loopDelaySecs)
{
    return m_engine->getFileVideoInputDevice(path, loop, loopDelaySecs);
}

int TALQtEngine::getFileVideoOutputDevice(const QString &path)
{
    return m_engine->getFileVideoOutputDevice(path);
}

int TALQtEngine::getFileMultimediaInputDevice(const QString &path, bool loop, int loopDelaySecs)
{
    return m_engine->getFileMultimediaInputDevice(path, loop, loopDelaySecs);
}

int TALQtEngine::getFileMultimediaOutputDevice(const QString &path)
{
    return m_engine->getFileMultimediaOutputDevice(path);
}

// Only the pointer travels through this layer, so the frame memory must stay valid and unchanged
// at least until the call returns. Length, width and height are not compared with each other here.
int TALQtEngine::setDeviceCurrentFrame(int id, const char *frame, int length, int width, int height)
{
    return m_engine->setDeviceCurrentFrame(id, frame, length, width, height);
}

// The return value is an int, not image data; do not look for the pixels in it.
int TALQtEngine::getCurrentVideoFrame(int id)
{
    return m_engine->getCurrentVideoFrame(id);
}

int TALQtEngine::getCurrentFrameNumber(int id)
{
    return m_engine->getCurrentFrameNumber(id);
}

// The number comes back through value and the return value is a result code. Use value only after
// checking the code, and give it a starting value, as this layer does not set one.
int TALQtEngine::getCurrentProgressiveFrameNumber(int line, int flow, unsigned long long &value)
{
    return m_engine->getCurrentProgressiveFrameNumber(line, flow, value);
}

int TALQtEngine::getLastSentFrameNumber(int line, int flow, unsigned long long &value)
{
    return m_engine->getLastSentFrameNumber(line, flow, value);
}

// frame is an input and time the output. The time is text, so it needs parsing before any
// arithmetic.
int TALQtEngine::getLineSendTimeOfFrame(int line, int flow, unsigned long long frame, QString &time)
{
    return m_engine->getLineSendTimeOfFrame(line, flow, frame, time);
}

int TALQtEngine::getVideoFrameWidth(int id)
{
    return m_engine->getVideoFrameWidth(id);
}

int TALQtEngine::getVideoFrameHeight(int id)
{
    return m_engine->getVideoFrameHeight(id);
}

// The id comes first here and the flag second, the reverse of pauseDevice() and enableDeviceVad().
int TALQtEngine::enableVideoResAdaptationForVideoOutputDevice(int id, bool enable)
{
    return m_engine->enableVideoResAdaptationForVideoOutputDevice(id, enable);
}

int TALQtEngine::forceCodecKeyFrameOutput(int line, int flow)
{
    return m_engine->forceCodecKeyFrameOutput(line, flow);
}

int TALQtEngine::pauseLineOutgoingVideo(bool pause, int line, int flow)
{
    return m_engine->pauseLineOutgoingVideo(pause, line, flow);
}

int TALQtEngine::setFlowMaxOutgoingBW(int line, int flow, double bandwidth)
{
    return m_engine->setFlowMaxOutgoingBW(line, flow, bandwidth);
}

int TALQtEngine::enableNATPinholeDTMFSend(int line, int flow, bool enable)
{
    return m_engine->enableNATPinholeDTMFSend(line, flow, enable);
}

// Extended RTP sequence numbers go past the 16-bit field of the packet header: after 65535 comes
// 65536, not 0. That is why a 64-bit value is used.
int TALQtEngine::getLastSentExRTPSeqNum(int line, int flow, unsigned long long &value)
{
    return m_engine->getLastSentExRTPSeqNum(line, flow, value);
}

int TALQtEngine::getLastAckedExRTPSeqNum(int line, int flow, unsigned long long &value)
{
    return m_engine->getLastAckedExRTPSeqNum(line, flow, value);
}

int TALQtEngine::setCheckRTPPacketsInNonRunningState(int line, int flow, bool check)
{
    return m_engine->setCheckRTPPacketsInNonRunningState(line, flow, check);
}

// Takes value as a plain argument, where the getters for sequence numbers fill a reference. The
// caller supplies the acknowledgement it got from the receiver.
int TALQtEngine::setLineLastRTPExtSeqNumAckedByReceiver(int line, int flow, unsigned long long value)
{
    return m_engine->setLineLastRTPExtSeqNumAckedByReceiver(line, flow, value);
}

// Device and line audio controls.

int TALQtEngine::setDeviceVolumeLevel(int id, int level)
{
    return m_engine->setDeviceVolumeLevel(id, level);
}

int TALQtEngine::getDeviceVolumeLevel(int id)
{
    return m_engine->getDeviceVolumeLevel(id);
}

// The level is the return value and the code goes into result, the other way round from the
// getters that fill a reference with the value. Check result before using the level.
double TALQtEngine::getDevicePeakLevel(int id, TAL::AudioChannelType channel, int &result)
{
    return m_engine->getDevicePeakLevel(id, channel, result);
}

int TALQtEngine::enableDeviceMediaCaching(int id, int msecs)
{
    return m_engine->enableDeviceMediaCaching(id, msecs);
}

int TALQtEngine::dumpDeviceCachedMedia(int id, const QString &path)
{
    return m_engine->dumpDeviceCachedMedia(id, path);
}

// Echo cancelling concerns a pair of devices, so it is turned on with both ids. The query, pause
// and disable methods name it by the input device alone.
int TALQtEngine::enableEchoCancelBetweenDevices(int inputId, int outputId)
{
    return m_engine->enableEchoCancelBetweenDevices(inputId, outputId);
}

int TALQtEngine::isDeviceEchoCancelEnabled(int inputId)
{
    return m_engine->isDeviceEchoCancelEnabled(inputId);
}

int TALQtEngine::disableDeviceEchoCancel(int inputId)
{
    return m_engine->disableDeviceEchoCancel(inputId);
}

// Pausing is separate from disableDeviceEchoCancel(), which takes no flag and has to be undone by
// naming both devices again.
int TALQtEngine::pauseDeviceEchoCancel(bool pause, int inputId)
{
    return m_engine->pauseDeviceEchoCancel(pause, inputId);
}

int TALQtEngine::enableDeviceEchoSuppression(bool enable, int inputId)
{
    return m_engine->enableDeviceEchoSuppression(enable, inputId);
}

int TALQtEngine::enableDeviceEchoCancelLmsFilter(bool enable, int inputId)
{
    return m_engine->enableDeviceEchoCancelLmsFilter(enable, inputId);
}

// The device id is last, behind four numbers. int converts to double silently, so an id put first
// would be taken as the lower limit.
int TALQtEngine::setDeviceEchoSuppressionParameters(double lower,
                                                    double upper,
                                                    int switchMsecs,
                                                    int maxDivider,
                                                    int inputId)
{
    return m_engine->setDeviceEchoSuppressionParameters(lower, upper, switchMsecs, maxDivider, inputId);
}

int TALQtEngine::setInputDeviceMaxAudioTolerance(int inputId, int msecs)
{
    return m_engine->setInputDeviceMaxAudioTolerance(inputId, msecs);
}

int TALQtEngine::getInputDeviceMaxAudioTolerance(int inputId)
{
    return m_engine->getInputDeviceMaxAudioTolerance(inputId);
}

int TALQtEngine::enableDeviceVad(bool enable, int id)
{
    return m_engine->enableDeviceVad(enable, id);
}

// The threshold precedes the id, unlike setDeviceVolumeLevel(), where the id is first. Both are
// int, so take the order from the signature.
int TALQtEngine::setDeviceVadPowerThreshold(int threshold, int inputId)
{
    return m_engine->setDeviceVadPowerThreshold(threshold, inputId);
}

int TALQtEngine::setDeviceVadTimeThreshold(int msecs, int inputId)
{
    return m_engine->setDeviceVadTimeThreshold(msecs, inputId);
}

int TALQtEngine::enableDeviceAgc(bool enable, int id)
{
    return m_engine->enableDeviceAgc(enable, id);
}

// Gain control settings have the id first and a double after it, whereas enableDeviceAgc() has the
// flag first and the id second.
int TALQtEngine::setOutputDeviceAgcDynamicRangePercent(int outputId, double percent)
{
    return m_engine->setOutputDeviceAgcDynamicRangePercent(outputId, percent);
}

int TALQtEngine::setOutputDeviceAgcMaxAmplificationRate(int outputId, double rate)
{
    return m_engine->setOutputDeviceAgcMaxAmplificationRate(outputId, rate);
}

int TALQtEngine::setOutputDeviceAgcAmplificationIncreaseStep(int outputId, double step)
{
    return m_engine->setOutputDeviceAgcAmplificationIncreaseStep(outputId, step);
}

int TALQtEngine::enableDeviceNoiseReduction(bool enable, int inputId)
{
    return m_engine->enableDeviceNoiseReduction(enable, inputId);
}

int TALQtEngine::setLineIncomingVolumeLevel(int line, int level)
{
    return m_engine->setLineIncomingVolumeLevel(line, level);
}

int TALQtEngine::getLineIncomingVolumeLevel(int line)
{
    return m_engine->getLineIncomingVolumeLevel(line);
}

// Result code through the reference, level as return value, as in getDevicePeakLevel().
double TALQtEngine::getLineIncomingPeakLevel(int line, TAL::AudioChannelType channel, int &result)
{
    return m_engine->getLineIncomingPeakLevel(line, channel, result);
}

double TALQtEngine::getLineOutgoingPeakLevel(int line, TAL::AudioChannelType channel, int &result)
{
    return m_engine->getLineOutgoingPeakLevel(line, channel, result);
}

int TALQtEngine::setLineMaxAudioToleranceForFlow(int line, int msecs, int flow)
{
    return m_engine->setLineMaxAudioToleranceForFlow(line, msecs, flow);
}

int TALQtEngine::getLineMaxAudioToleranceForFlow(int line, int flow)
{
    return m_engine->getLineMaxAudioToleranceForFlow(line, flow);
}

int TALQtEngine::setLineDefaultMaxAudioTolerance(int line, int msecs)
{
    return m_engine->setLineDefaultMaxAudioTolerance(line, msecs);
}

int TALQtEngine::getLineDefaultMaxAudioTolerance(int line)
{
    return m_engine->getLineDefaultMaxAudioTolerance(line);
}

// Sets the bounds for lines in general, minimum first. The singular setLineAudioJitterBufferSize()
// takes a line in front, and the different number of arguments lets the compiler catch a mix-up.
int TALQtEngine::setLinesAudioJitterBufferSize(int minimum, int maximum)
{
    return m_engine->setLinesAudioJitterBufferSize(minimum, maximum);
}

int TALQtEngine::setLineAudioJitterBufferSize(int line, int minimum, int maximum)
{
    return m_engine->setLineAudioJitterBufferSize(line, minimum, maximum);
}

// Both bounds come back through references, minimum first, and the return value is only a code.
int TALQtEngine::getLineAudioJitterBufferSize(int line, int &minimum, int &maximum)
{
    return m_engine->getLineAudioJitterBufferSize(line, minimum, maximum);
}

int TALQtEngine::setLinesVideoJitterBufferSize(int minimum, int maximum)
{
    return m_engine->setLinesVideoJitterBufferSize(minimum, maximum);
}

int TALQtEngine::setLineVideoJitterBufferSize(int line, int minimum, int maximum)
{
    return m_engine->setLineVideoJitterBufferSize(line, minimum, maximum);
}

int TALQtEngine::getLineVideoJitterBufferSize(int line, int &minimum, int &maximum)
{
    return m_engine->getLineVideoJitterBufferSize(line, minimum, maximum);
}

int TALQtEngine::enableIncomingLineVad(bool enable, int line)
{
    return m_engine->enableIncomingLineVad(enable, line);
}

int TALQtEngine::enableOutgoingLineVad(bool enable, int line)
{
    return m_engine->enableOutgoingLineVad(enable, line);
}

int TALQtEngine::enableIncomingLineAgc(bool enable, int line)
{
    return m_engine->enableIncomingLineAgc(enable, line);
}

int TALQtEngine::enableOutgoingLineAgc(bool enable, int line)
{
    return m_engine->enableOutgoingLineAgc(enable, line);
}

int TALQtEngine::setOutgoingLineAgcDynamicRangePercent(int line, double percent)
{
    return m_engine->setOutgoingLineAgcDynamicRangePercent(line, percent);
}

int TALQtEngine::setOutgoingLineAgcMaxAmplificationRate(int line, double rate)
{
    return m_engine->setOutgoingLineAgcMaxAmplificationRate(line, rate);
}

int TALQtEngine::setOutgoingLineAgcAmplificationIncreaseStep(int line, double step)
{
    return m_engine->setOutgoingLineAgcAmplificationIncreaseStep(line, step);
}

int TALQtEngine::enableIncomingLineNoiseReduction(bool enable, int line)
{
    return m_engine->enableIncomingLineNoiseReduction(enable, line);
}

// The count is unsigned, so a negative int passed in turns into a very large number: -1 becomes
// 4294967295 with a 32-bit unsigned. Check the sign before calling.
int TALQtEngine::setOutputMinSendWinPkts(int line, int flow, unsigned packets)
{
    return m_engine->setOutputMinSendWinPkts(line, flow, packets);
}

int TALQtEngine::setOutputMaxSendWinPkts(int line, int flow, unsigned packets)
{
    return m_engine->setOutputMaxSendWinPkts(line, flow, packets);
}

// Event and period come before line and flow. The period is in seconds, although the round trip
// figures elsewhere are in finer units.
int TALQtEngine::setRttRequestViaDtmfForLineFlow(int event, int periodSecs, int line, int flow)
{
    return m_engine->setRttRequestViaDtmfForLineFlow(event, periodSecs, line, flow);
}

int TALQtEngine::setRttResponseViaDtmfForLineFlow(int event, int pauseSecs, int line, int flow)
{
    return m_engine->setRttResponseViaDtmfForLineFlow(event, pauseSecs, line, flow);
}

int TALQtEngine::isLineAudioPlcEnabled(int line)
{
    return m_engine->isLineAudioPlcEnabled(line);
}

// Line first and flag second, the opposite of enableIncomingLineVad() and its relatives above.
int TALQtEngine::enableLineAudioPlc(int line, bool enable)
{
    return m_engine->enableLineAudioPlc(line, enable);
}

int TALQtEngine::getLineAudioPlcType(int line)
{
    return m_engine->getLineAudioPlcType(line);
}

int TALQtEngine::setLineAudioPlcType(int line, int type)
{
    return m_engine->setLineAudioPlcType(line, type);
}

// The per-flow form of the query. Use it when the flows of a line are set differently, since
// isLineAudioPlcEnabled() has no way to name one.
int TALQtEngine::isLineFlowAudioPlcEnabled(int line, int flow)
{
    return m_engine->isLineFlowAudioPlcEnabled(line, flow);
}

int TALQtEngine::enableLineFlowAudioPlc(int line, int flow, bool enable)
{
    return m_engine->enableLineFlowAudioPlc(line, flow, enable);
}

int TALQtEngine::getLineFlowAudioPlcType(int line, int flow)
{
    return m_engine->getLineFlowAudioPlcType(line, flow);
}

int TALQtEngine::setLineFlowAudioPlcType(int line, int flow, int type)
{
    return m_engine->setLineFlowAudioPlcType(line, flow, type);
}

// The window is in microseconds, while packet lengths are usually given in milliseconds: a window
// of one 20 ms packet is 20000.
int TALQtEngine::setLineFlowAudioPlcWindowSize(int line, int flow, int usecs)
{
    return m_engine->setLineFlowAudioPlcWindowSize(line, flow, usecs);
}

int TALQtEngine::getLineCurrentAudioPLCWindowUsecs(int line, int flow)
{
    return m_engine->getLineCurrentAudioPLCWindowUsecs(line, flow);
}

int TALQtEngine::isLineFlowAudioPlcWindowSizeEqualToFlowMillisecondsPerPacket(int line, int flow)
{
    return m_engine->isLineFlowAudioPlcWindowSizeEqualToFlowMillisecondsPerPacket(line, flow);
}

// Ties the window to the packet length of the flow instead of a fixed size. The flag is last,
// after line and flow.
int TALQtEngine::keepLineFlowAudioPlcWindowSizeEqualToFlowMillisecondsPerPacket(int line, int flow, bool keep)
{
    return m_engine->keepLineFlowAudioPlcWindowSizeEqualToFlowMillisecondsPerPacket(line, flow, keep);
}

// Codecs, per-line SDP and QoS.

int TALQtEngine::enableAudioCodec(const QString &name)
{
    return m_engine->enableAudioCodec(name);
}

int TALQtEngine::disableAudioCodec(const QString &name)
{
    return m_engine->disableAudioCodec(name);
}

int TALQtEngine::enableAllAudioCodecs()
{
    return m_engine->enableAllAudioCodecs();
}

int TALQtEngine::disableAllAudioCodecs()
{
    return m_engine->disableAllAudioCodecs();
}

QString TALQtEngine::getAvailableAudioCodecs()
{
    return m_engine->getAvailableAudioCodecs();
}

// Takes the names as one list whose order carries the meaning, so give the complete order in a
// single call.
int TALQtEngine::setAudioCodecPriority(const QStringList &names)
{
    return m_engine->setAudioCodecPriority(names);
}

int TALQtEngine::enableVideoCodec(const QString &name)
{
    return m_engine->enableVideoCodec(name);
}

int TALQtEngine::disableVideoCodec(const QString &name)
{
    return m_engine->disableVideoCodec(name);
}

int TALQtEngine::enableAllVideoCodecs()
{
    return m_engine->enableAllVideoCodecs();
}

int TALQtEngine::disableAllVideoCodecs()
{
    return m_engine->disableAllVideoCodecs();
}

QString TALQtEngine::getAvailableVideoCodecs()
{
    return m_engine->getAvailableVideoCodecs();
}

// The line comes last, after the strings, in all the SDP attribute and codec parameter methods.
int TALQtEngine::setSdpCustomAttributeForLine(const QString &name, const QString &value, int line)
{
    return m_engine->setSdpCustomAttributeForLine(name, value, line);
}

int TALQtEngine::removeSdpCustomAttributeForLine(const QString &name, int line)
{
    return m_engine->removeSdpCustomAttributeForLine(name, line);
}

QString TALQtEngine::getSdpCustomAttributeForLine(const QString &name, int line)
{
    return m_engine->getSdpCustomAttributeForLine(name, line);
}

// Three strings in a row, codec, parameter, value; exchanged names compile and are not checked in
// this layer.
int TALQtEngine::setCodecParamForLine(const QString &codec, const QString &param, const QString &value, int line)
{
    return m_engine->setCodecParamForLine(codec, param, value, line);
}

int TALQtEngine::removeCodecParamForLine(const QString &codec, const QString &param, int line)
{
    return m_engine->removeCodecParamForLine(codec, param, line);
}

QString TALQtEngine::getCodecParamForLine(const QString &codec, const QString &param, int line)
{
    return m_engine->getCodecParamForLine(codec, param, line);
}

// These are TOS values, while setMediaQosDscpForLine() takes a DSCP, and nothing is converted
// here. The DSCP is the upper six bits of the TOS byte, so DSCP 46 corresponds to TOS 184.
int TALQtEngine::setQosDefaultValues(unsigned int sipTos, unsigned int audioTos, unsigned int videoTos)
{
    return m_engine->setQosDefaultValues(sipTos, audioTos, videoTos);
}

int TALQtEngine::setDscpAdjustPolicy(int policy)
{
    return m_engine->setDscpAdjustPolicy(policy);
}

// Line, media type, then DSCP. A DSCP has six bits and so lies between 0 and 63.
int TALQtEngine::setMediaQosDscpForLine(int line, int mediaType, unsigned int dscp)
{
    return m_engine->setMediaQosDscpForLine(line, mediaType, dscp);
}

// Network queries and miscellaneous.

QString TALQtEngine::lookupDnsName(const QString &hostName)
{
    return m_engine->lookupDnsName(hostName);
}

int TALQtEngine::getLocalSipPort()
{
    return m_engine->getLocalSipPort();
}

int TALQtEngine::getLocalRtpPort(int line)
{
    return m_engine->getLocalRtpPort(line);
}

int TALQtEngine::getRemoteRtpPort(int line)
{
    return m_engine->getRemoteRtpPort(line);
}

// The signalling peer has a getter of its own below, because media and signalling of one call may
// go to different hosts.
QString TALQtEngine::getRemoteAddress(int line)
{
    return m_engine->getRemoteAddress(line);
}

QString TALQtEngine::getRemoteSignalingAddress(int line)
{
    return m_engine->getRemoteSignalingAddress(line);
}

int TALQtEngine::terminateRTP(int line)
{
    return m_engine->terminateRTP(line);
}

int TALQtEngine::enableBinaryMiddleware(bool enable)
{
    return m_engine->enableBinaryMiddleware(enable);
}

// Returns the state directly as a bool, unlike the TLS and TCP queries, which fill a reference.
bool TALQtEngine::isBinaryMiddlewareEnabled()
{
    return m_engine->isBinaryMiddlewareEnabled();
}

// The port is text here, while the SIP methods take it as an int. All four arguments are strings,
// so their order is not checked by the compiler.
int TALQtEngine::IAXRegister(const QString &user, const QString &password, const QString &host, const QString &port)
{
    return m_engine->IAXRegister(user, password, host, port);
}

// Audio, video and data are three int values after the line, in this order. answerIaxAudioCall()
// takes the line alone.
int TALQtEngine::answerIaxCall(int line, int audio, int video, int data)
{
    return m_engine->answerIaxCall(line, audio, video, data);
}

int TALQtEngine::answerIaxAudioCall(int line)
{
    return m_engine->answerIaxAudioCall(line);
}
