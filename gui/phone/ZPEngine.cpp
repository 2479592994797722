/*
 * Configures and starts the voice engine, keeps one SIP account registered and takes it all down
 * again. The constructor already calls start(); init() comes after it to set up the devices,
 * request the registration and connect the engine's events. A positive answer arrives as a queued
 * event and arms the account's timer, whose timeout leads back to registerSipAccount(). The engine
 * pointer is shared by nearly everything here: it is null after a failed start and after
 * shutdown(), so methods test it before use.
 */
#include "ZPEngine.h"

#include "TALLogConfig.h"
#include "TALQtEngine.h"
#include "ZPEngineLog.h"
#include "ZPEngineTexts.h"
#include "ZSettings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>

namespace T = ZPEngineTexts;
using ZPEngineLog::tr;
using ZPEngineLog::zlog;

namespace
{

// The PBX's codec names to the engine's.
const QMap<QString, QString> &codecNameMap()
{
    // Keys are matched case-sensitively: "alaw" gives PCMA, while "ALAW" finds nothing and is
    // dropped by updateCodecsOrder().
    static const QMap<QString, QString> map{
        {QStringLiteral("gsm"), QStringLiteral("GSM")},
        {QStringLiteral("alaw"), QStringLiteral("PCMA")},
        {QStringLiteral("ulaw"), QStringLiteral("PCMU")},
        {QStringLiteral("g726"), QStringLiteral("G726")},
        {QStringLiteral("g722"), QStringLiteral("G7221")},
        {QStringLiteral("g729"), QStringLiteral("G729")},
    };
    return map;
}

// Only the modes listed here can be applied; updateDtmfMode() refuses the others with a warning.
const QMap<int, TAL::DtmfDeliveryModeType> &dtmfModeMap()
{
    static const QMap<int, TAL::DtmfDeliveryModeType> map{
        {LINKORA::DTMF_RFC2833, TAL::DTMF_RFC4733},
        {LINKORA::DTMF_SIPINFO, TAL::DTMF_SIP_INFO},
    };
    return map;
}

} // namespace

// Keeps the address of serviceCodes, not a copy, so the caller's map must outlive this object;
// config is copied. A failed start() is only logged here and leaves a usable object without an
// engine, which isStarted() reports.
ZPEngine::ZPEngine(const QMap<int, QString> &serviceCodes, const ZctiConfig &config, QObject *parent)
    : QObject(parent)
    , config(config)
    , serviceCodes(&serviceCodes)
{
    // The timers are created whether or not the engine starts, since the destructor uses them
    // without a null check. Each ends its tone after 3000 ms.
    busyToneTimer = new QTimer();
    busyToneTimer->setInterval(3000);
    busyToneTimer->setSingleShot(true);
    congestionToneTimer = new QTimer();
    congestionToneTimer->setInterval(3000);
    congestionToneTimer->setSingleShot(true);
    connect(busyToneTimer, &QTimer::timeout, this, &ZPEngine::stopBusyTone);
    connect(congestionToneTimer, &QTimer::timeout, this, &ZPEngine::stopCongestionTone);
    if (!start())
        zlog(TRWL::PRIO_ERROR, T::ctorSig, T::failedToStart);
}

// shutdown() has to come first, because it still uses the account and both tone timers.
ZPEngine::~ZPEngine()
{
    shutdown();
    if (account) {
        account->disconnect();
        account->sipUnregister();
        account->deleteLater();
        account = nullptr;
    }
    // The timers were created without a parent, so nothing else would delete them.
    for (QTimer *timer : {busyToneTimer, congestionToneTimer}) {
        timer->disconnect();
        timer->stop();
        timer->deleteLater();
    }
    releaseDeviceEntries(inputDevices);
    releaseDeviceEntries(outputDevices);
}

// Gives an empty text without an engine, so it has to be called before a failing path deletes the
// engine.
QString ZPEngine::errorText(int code) const
{
    return engine ? engine->getErrorMessage(code) : QString();
}

// Creates the engine, applies the settings from config and initialises it. Must be called only
// while there is no engine, because the pointer is overwritten. On each failure the engine is
// deleted, the pointer is set to null, sigError is emitted and false is returned, so a later
// start() begins afresh.
bool ZPEngine::start()
{
    static const char *sig = T::startSig;
    zlog(TRWL::PRIO_INFO, sig, "Initializing ZPhoneLib...");

    TALLogConfig log;
    log.logDirectory = ZSETTINGS::getSettingsDirPath();
    log.maxLogFileSize = 10;
    log.logFileCount = 3;
    engine = new TALQtEngine(log);

    // The registrar address may carry a port: "pbx:5070" gives host "pbx" and port 5070, "pbx"
    // alone gives port 5060. The same pair serves as proxy and registrar.
    const QStringList parts = config.sipRegistrarAddress.value.split(QLatin1Char(':'));
    const QString host = parts.value(0);
    const int port = parts.size() >= 2 ? parts.at(1).toInt() : 5060;
    engine->setDefaultSipProxy(host, port, 5061);
    engine->setDefaultSipRegistrar(host, port, 5061);
    engine->setLocalNetworkAddress(QStringLiteral("0.0.0.0"));
    // A configured 0 counts as not set and is replaced by the default, so 0 itself cannot be
    // passed on to the engine.
    const uint sipTos = config.sipTos.value != 0 ? config.sipTos.value : 40;
    const uint audioTos = config.audioTos.value != 0 ? config.audioTos.value : 56;
    engine->setQosDefaultValues(sipTos, audioTos, 0);

    // The transport setting is read case-insensitively; a value the engine cannot use, or a
    // transport it refuses, stops the start rather than falling back to another transport.
    if (config.sipProtocol.isSet) {
        const QString transport = config.sipProtocol.value.trimmed().toUpper();
        int rc = 0;
        QString reason;
        if (transport == QLatin1String("TLS")) {
            rc = engine->enableTlsUsage(true);
            // Each step runs only if the one before it succeeded, so rc holds the first failure.
            // Only the certificate directory sets its own reason; the other failures get the
            // general text with the code further down.
            if (rc >= 0)
                rc = engine->setDefaultSignalingTransportProtocol(2);
            if (rc >= 0) {
                const QString certs = ZSETTINGS::getCertsDirPath();
                rc = engine->setTlsCertificateDir(certs);
                if (rc < 0)
                    reason = tr(T::certDirUnreadableText).arg(QDir::toNativeSeparators(certs));
            }
        } else if (transport == QLatin1String("TCP")) {
            rc = engine->setDefaultSignalingTransportProtocol(1);
        } else if (transport != QLatin1String("UDP") && !transport.isEmpty()) {
            zlog(TRWL::PRIO_ERROR, sig, T::unknownTransport, config.sipProtocol.value);
            delete engine;
            engine = nullptr;
            emit sigError(3, tr(T::unknownTransportText).arg(config.sipProtocol.value));
            return false;
        }
        // The texts are built before the engine is deleted, as errorText() needs it. UDP takes
        // none of the branches above and arrives here with rc still 0, which leaves the engine's
        // own default transport in place.
        if (rc < 0) {
            zlog(TRWL::PRIO_ERROR, sig, T::transportFailed, transport, errorText(rc));
            if (reason.isEmpty())
                reason = tr(T::transportRefusedText).arg(rc);
            const QString text = tr(T::transportFailedText).arg(transport, reason);
            delete engine;
            engine = nullptr;
            emit sigError(3, text);
            return false;
        }
    }

    engine->setSipPort(0);
    engine->addSipAccount(config.sipUser, config.sipPassword, config.sipDisplayName);

    // 0 leaves both the warning and the automatic hangup unset. An error in either call is logged
    // and the start goes on, unlike a transport failure.
    const int missing = config.secondsWithoutMediaBeforeHangup;
    if (missing != 0) {
        zlog(TRWL::PRIO_INFO, nullptr, "Setting TAL warning threshold for missing media to ", missing, " seconds ");
        int rc = engine->setWarningThresholdForMissingMedia(missing);
        if (rc != 0)
            zlog(TRWL::PRIO_SEVERE,
                 nullptr,
                 "There was an error setting the warning threshold on missing media: ",
                 errorText(rc));
        zlog(TRWL::PRIO_INFO, nullptr, "Enabling auto-hangup on TAL when missing media threshold is overdue");
        rc = engine->hangupWhenMediaMissingOverThreshold(true);
        if (rc != 0)
            zlog(TRWL::PRIO_SEVERE,
                 nullptr,
                 "There was an error enabling the auto-hangup on missing media: ",
                 errorText(rc));
    }

    engine->setMaxUsableLines(4, 0);

    // Only a negative result is a failure. The deleted engine can no longer explain it, so the log
    // and the user's message carry the bare number.
    const int r = engine->init();
    if (r < 0) {
        delete engine;
        engine = nullptr;
        zlog(TRWL::PRIO_WARNING, sig, "TAL initialization failed with error", r);
        emit sigError(3, tr(T::initFailedText).arg(r));
        return false;
    }
    zlog(TRWL::PRIO_INFO, sig, "TAL initialized - version:", engine->getVersionInfo());

    for (const char *method : {"PRACK", "SUBSCRIBE", "NOTIFY", "UPDATE"})
        engine->disableSipMethod(QLatin1String(method));
    // The message trace holds every number dialled: only when the setting asks for it.
    engine->enableSipDebug(config.sipMessageTrace);
    engine->setSipUserAgentString(
        QStringLiteral("%1 v%2").arg(ZSETTINGS::getApplicationName(), ZSETTINGS::getApplicationVersion()));

    const int minJitter = config.minJitterBufferMillis;
    const int maxJitter = config.maxJitterBufferMillis;
    // The maximum must exceed the minimum by more than 20: with a minimum of 40, a maximum of 60
    // is refused (60 < 60 is false) and 61 is accepted. Refused or missing values leave the
    // engine's own buffer sizes.
    if (minJitter > 0 && maxJitter > 0 && minJitter + 20 < maxJitter) {
        const int rc = engine->setLinesAudioJitterBufferSize(minJitter, maxJitter);
        if (rc == 0)
            zlog(TRWL::PRIO_INFO,
                 nullptr,
                 "Changed TAL Audio JitterBuffer dimensions for all lines to: ",
                 minJitter,
                 " <-> ",
                 maxJitter);
        else
            zlog(TRWL::PRIO_WARNING, nullptr, "TAL failed settings jitter buffer dimensions: ", errorText(rc));
    } else {
        zlog(TRWL::PRIO_WARNING, nullptr, T::jitterValuesNotOk);
    }

    // Both calls return at once without an engine, so they belong after its creation. They write
    // the setting back to config when the engine takes it.
    updateDtmfMode(LINKORA::DtmfMode(config.dtmfMode));
    updateCodecsOrder(config.codecOrder);
    return true;
}

// Second stage after start(). Without an engine or devices it returns before anything is
// connected. It should run once per engine: the connections are not unique, so a second call would
// deliver each event twice.
bool ZPEngine::init()
{
    if (!engine || !setupDevices())
        return false;
    loadAccounts();
    const auto q = Qt::QueuedConnection;
    // Connections made with SIGNAL and SLOT are matched by text at run time: after a renamed
    // signal or slot the code still compiles, but the event no longer arrives.
    connect(engine, SIGNAL(sigCallEstablished(int)), this, SLOT(onCallEstablished(int)), q);
    connect(engine, SIGNAL(sigCallCanceled(int)), this, SLOT(onCallCanceled(int)), q);
    connect(engine, SIGNAL(sigRinging(int)), this, SLOT(onRemoteRinging(int)), q);
    connect(engine, SIGNAL(sigOnHoldOk(int)), this, SLOT(onHoldOk(int)), q);
    connect(engine, SIGNAL(sigOnHoldFail(int)), this, SLOT(onHoldFailed(int)), q);
    connect(engine, SIGNAL(sigSessionProgress(int)), this, SLOT(onSessionProgress(int)), q);
    connect(engine, SIGNAL(sigFileReadingFinished(int)), this, SLOT(onFileReadingFinished(int)), q);
    connect(engine, SIGNAL(sigCallTerminated(int)), this, SLOT(onCallTerminated(int)), q);
    // Queued in the order the engine emits them: the cause is known when the failure comes.
    connect(engine, &TALQtEngine::sigRegistrationFailureCause, this, &ZPEngine::onRegistrationFailureCause, q);
    // The slot takes fewer arguments than the signal, which Qt allows; the details come through
    // onRegistrationFailureCause() instead.
    connect(engine, SIGNAL(sigRegistrationFail(int, int, QString)), this, SLOT(onRegisterAccountFailed()), q);
    connect(engine,
            SIGNAL(sigSecureHandshakeRegistrationFail(int, int, QString)),
            this,
            SLOT(onTlsRegisterAccountFailed()),
            q);
    connect(engine,
            SIGNAL(sigIncomingCall(int, QString, QString)),
            this,
            SLOT(onIncomingCall(int, QString, QString)),
            q);
    connect(engine, SIGNAL(sigSipError(int, int, QString)), this, SLOT(onSipErrorReceived(int, int, QString)), q);
    connect(engine, &TALQtEngine::sigRegistrationOk, this, &ZPEngine::onRegisterAccountOk, q);
    return true;
}

// Stops audio and tones, then the engine, and deletes it. Returns 0 when there is no engine, -1
// when called again while the engine is shutting down, and otherwise the engine's own result. The
// engine is deleted even if that result is an error.
int ZPEngine::shutdown()
{
    static const char *sig = T::shutdownSig;
    if (!engine)
        return 0;
    if (shutdownInProgress) {
        zlog(TRWL::PRIO_ERROR,
             sig,
             "ZPhoneLib shutdown requested when it's already in progress!!! Bad things may happen...");
        return -1;
    }
    zlog(TRWL::PRIO_INFO, sig, "Shutting down ZPhoneLib...");
    // Walks a copy, so the loop stays valid even if disconnectLineAudio() changes the member list.
    const QList<int> lines = spkLines;
    for (int line : lines)
        disconnectLineAudio(line);
    // Lines fed by the microphone only (early media gone) are disconnected too.
    const QList<int> micOnly = micLines;
    for (int line : micOnly)
        disconnectLineAudio(line);
    micLines.clear();
    spkLines.clear();
    stopRingingSound();
    stopCallNotice();
    ringSoundDevices.clear();
    ringingLines.clear();
    stopRemoteRinging();
    remoteRingingLines.clear();
    // The timer is stopped before its tone, so no later timeout tries to end a tone already ended
    // here.
    busyToneTimer->stop();
    stopBusyTone();
    congestionToneTimer->stop();
    stopCongestionTone();
    if (account)
        account->sipUnregister();
    // Set only around the engine's own shutdown, so a call that comes in meanwhile is turned away.
    // The disconnect() keeps signals emitted during that time from reaching this object.
    shutdownInProgress = true;
    engine->disconnect();
    const int r = engine->shutdown();
    if (r < 0)
        zlog(TRWL::PRIO_ERROR, sig, "Failed to shutdown ZPhoneLib - errorNo:", r);
    delete engine;
    engine = nullptr;
    shutdownInProgress = false;
    return r;
}

// Tells only that an engine exists; devices and registration may still be lacking, as between
// start() and init().
bool ZPEngine::isStarted() const
{
    return engine != nullptr;
}

bool ZPEngine::isShutdownInProgress() const
{
    return engine && shutdownInProgress;
}

// Applies the codec order in three steps: read the engine's catalogue, translate and filter the
// names, set the priorities. For "alaw", "gsm" and a catalogue holding only PCMA, the engine gets
// just PCMA.
void ZPEngine::updateCodecsOrder(QStringList codecsList)
{
    if (!engine)
        return;
    // Names the engine's catalogue does not hold are dropped before the order is applied.
    QStringList known;
    static const QRegularExpression nameRx(QStringLiteral("<Name>([^<]*)</Name>"));
    // The catalogue is text with one Name element per codec; "<Name>PCMA</Name>" yields "PCMA".
    // Both sides are compared in upper case.
    auto it = nameRx.globalMatch(engine->getAvailableAudioCodecs());
    while (it.hasNext())
        known << it.next().captured(1).toUpper();
    QStringList engineList;
    for (const QString &name : codecsList) {
        const QString mapped = codecNameMap().value(name);
        if (!mapped.isEmpty() && known.contains(mapped.toUpper()))
            engineList << mapped;
    }
    engine->disableAudioCodec(QStringLiteral("SPEEX"));
    engine->disableAudioCodec(QStringLiteral("ILBC"));
    const int r = engine->setAudioCodecPriority(engineList);
    if (r < 0) {
        zlog(TRWL::PRIO_WARNING, T::codecsSig, "Got error setting audio codec priority -", errorText(r));
        return;
    }
    // Stores the list as requested, not as filtered, and only after the engine accepted it; after
    // an error the former order stays in config.
    config.codecOrder = codecsList;
}

void ZPEngine::updateDtmfMode(LINKORA::DtmfMode dtmfMode)
{
    if (!engine)
        return;
    // An unsupported mode returns before config is touched, so dtmfMode() goes on reporting the
    // last mode applied.
    const auto it = dtmfModeMap().constFind(int(dtmfMode));
    if (it == dtmfModeMap().constEnd()) {
        zlog(TRWL::PRIO_WARNING, T::dtmfSig, "TAL doesn't support DTMF mode", LINKORA::dtmfModeToString(dtmfMode));
        return;
    }
    engine->setDtmfDeliveryMode(it.value());
    config.dtmfMode = int(dtmfMode);
}

// Replaces any former account and requests a registration. The result is true even if that request
// fails; the outcome is told by the registration signals.
bool ZPEngine::loadAccounts()
{
    if (account) {
        // Disconnected at once because deleteLater() keeps the old account alive for a while, and
        // its timer could otherwise still ask for a renewal.
        account->disconnect();
        account->deleteLater();
        account = nullptr;
    }
    account = new ZPAccount();
    account->userName = config.sipUser;
    account->registrar = config.sipRegistrarAddress.value;
    connect(account, &ZPAccount::sigRegisterRefreshNeeded, this, &ZPEngine::registerSipAccount);
    registerSipAccount();
    if (engine)
        engine->setActiveSipAccount(0);
    return true;
}

// Serves both the first registration and the timed renewals. A result of 0 or more means only that
// the request went out; the account's registered flag changes when the answer arrives.
int ZPEngine::registerSipAccount()
{
    static const char *sig = T::registerSig;
    // Counted before the engine check, so requests made without an engine count too.
    ++registrationCount;
    if (!engine)
        return -1;
    const QString user = account ? account->userName : config.sipUser;
    const int r = engine->registerSipAccount(0);
    if (r < 0)
        zlog(TRWL::PRIO_ERROR, sig, "Failed to register account", user, "- Error Details:", errorText(r));
    else
        zlog(TRWL::PRIO_INFO, sig, "Account", user, "registration requested");
    return r;
}

// Returns -1 without asking the engine when no registration is in force. On success the account's
// timer is stopped, or its next timeout would register the account again.
int ZPEngine::unregisterSipAccount()
{
    static const char *sig = T::unregisterSig;
    if (!engine || !account || !account->registered)
        return -1;
    const int r = engine->unregisterSipAccount(0);
    if (r >= 0) {
        zlog(TRWL::PRIO_INFO, sig, "Account", account->userName, "unregistration succeded");
        account->sipUnregister();
        emit sigUnregistrationOk();
    } else {
        zlog(TRWL::PRIO_WARNING,
             sig,
             "Failed to unregister account",
             account->userName,
             "- Error Details:",
             errorText(r));
    }
    return r;
}

ZPAccount *ZPEngine::getAccount() const
{
    return account;
}

// Marks the account as registered and restarts its renewal timer before the signal goes out, so
// receivers already see the new state.
void ZPEngine::onRegisterAccountOk()
{
    zlog(TRWL::PRIO_INFO, "void ZPEngine::onRegisterAccountOk()", "SIP account has been registered successfully");
    if (account)
        account->sipRegister();
    emit sigRegistrationOk();
}

// Clears the registered flag and stops the renewal timer, so the account asks for no further
// registration by itself.
void ZPEngine::onRegisterAccountFailed()
{
    zlog(TRWL::PRIO_ERROR, "void ZPEngine::onRegisterAccountFailed()", "SIP account registration failed");
    if (account)
        account->sipUnregister();
    emit sigRegistrationFail();
}

// Keeps the latest cause for lastRegistrationFailure(). A later success does not clear it, so it
// means something only after a failure signal.
void ZPEngine::onRegistrationFailureCause(int, int code, int cause, int tlsReason)
{
    registrationFailure = {code, cause, tlsReason};
}

// Same clean-up as for an ordinary failure, but with its own signal, so that receivers can tell a
// failed handshake from a refused registration.
void ZPEngine::onTlsRegisterAccountFailed()
{
    zlog(TRWL::PRIO_ERROR, "void ZPEngine::onTlsRegisterAccountFailed()", "SIP account TLS negotiation failed");
    if (account)
        account->sipUnregister();
    emit sigRegistrationTlsFail();
}

// Busy takes precedence should both flags be set.
QString ZPEngine::playingTone() const
{
    if (remoteBusy)
        return QStringLiteral("busy");
    if (remoteCongestion)
        return QStringLiteral("congestion");
    return QString();
}
