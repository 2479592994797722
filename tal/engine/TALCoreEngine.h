// The core of the voice engine: owns the settings, codec catalogue, device registry, line pool,
// media clock and SIP handler; its own thread runs the SIP stack and the engine's event slots.
//
// Files: TALCoreEngine.cpp (construction, init, shutdown, destructor, log levels, version),
// TALCoreEngineThread.cpp (the engine thread's start-up and the notifier connections),
// TALCoreEngineErrors.cpp (error catalogue), TALCoreEngineDevices.cpp (device disconnection and disposal),
// TALCoreEngineEvents.cpp (the SIP and line event slots and event delivery),
// TALCoreEngineSip.cpp (SIP configuration and accounts), TALCoreEngineBehaviour.cpp (behaviour settings),
// TALCoreEngineCalls.cpp (placement and answering), TALCoreEngineInCall.cpp (in-call operations),
// TALCoreEngineStats.cpp (call statistics and call information).
#pragma once

#include "TALLogConfig.h"
#include "TalEnums.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>

#include <atomic>

class CodecFactory;
class EngineSettings;
class Logger;
class MoIpLine;
class MoIpLineManager;
class MvSipHandlerIface;
class QTcpServer;
class QTcpSocket;
class SlotListener;
class TalCallOptions;
class TimeTicker;
class VirtualAudioInputDevice;
class VirtualAudioOutputDevice;
class VirtualDevice;
class VirtualDeviceFactory;
class VirtualDeviceGlobalConfig;

using TalEventCallback = void (*)(TAL::TALEventType, int, const char *);

class TALCoreEngine : public QThread
{
    Q_OBJECT
public:
    explicit TALCoreEngine(const TALLogConfig &logConfig);
    ~TALCoreEngine() override;

    int init();
    int shutdown();
    bool initDone() const;

    static QString getVersionInfo();
    QStringList getAvailableNetworkAddresses();
    int setDevicesDebugLevel(TAL::LogLevelType level);
    int setModuleDebugLevel(TAL::LogLevelType level, TAL::ModuleNameType module);
    int setLogfileMaxSize(int size);
    int setLogfileRotationRange(int count);
    int initAudioSubSystem();
    int enableSipOptionsKeepalives(bool enable, int intervalMs, int maxForwards);

    // SIP configuration and accounts (TALCoreEngineSip.cpp).
    int setLocalNetworkAddress(const QString &address);
    int setSipPort(int port);
    int setTlsPort(int port);
    int setTlsCertificateDir(const QString &dir);
    int setMediaExternalNetworkAddress(const QString &address);
    int setDefaultSignalingTransportProtocol(int transport);
    int setStunServer(const QString &address, int port);
    int setNatTraversalMethod(TAL::NatTraversalMethodType method);
    int getNatTraversalMethod();
    int setDefaultSipProxy(const QString &host, int port, int tlsPort);
    int setDefaultSipRegistrar(const QString &host, int port, int tlsPort);
    QString getDefaultSipProxy() const;
    QString getDefaultSipRegistrar() const;
    int addSipAccount(const QString &user, const QString &password, const QString &displayName);
    int setSipProxyForAccount(int account, const QString &host, int port);
    int setSipRegistrarForAccount(int account, const QString &host, int port);
    int deleteSipAccount(int account);
    int deleteAllSipAccounts();
    QString getSipAccountUri(int account);
    int modifySipAccount(int account, const QString &user, const QString &password, const QString &displayName);
    int registerSipAccount(int account);
    int unregisterSipAccount(int account);

    // Behaviour settings (TALCoreEngineBehaviour.cpp).
    int setActiveSipAccount(int account);
    int getActiveSipAccount();
    int setSipAccountExpirationTime(int account, int seconds);
    int setSipAccountDigestUsername(int account, const QString &name);
    int enableSipMethod(const QString &method, const QString &contentType);
    int disableSipMethod(const QString &method);
    QString getEnabledSipMethods();
    int enableDoNotDisturb(bool on);
    int isDoNotDisturbEnabled(bool &on);
    int disableAutomaticRinging(bool disable);
    int isAutomaticRingingEnabled(bool &on);
    int enableTlsUsage(bool on);
    int enableTcpUsage(bool on);
    int isTlsUsageEnabled(bool &on);
    int isTcpUsageEnabled(bool &on);
    int setWarningThresholdForMissingMedia(int seconds);
    int hangupWhenMediaMissingOverThreshold(bool hangup);
    int setSipUserAgentString(const QString &text);
    int setDeviceDebugLevel(TAL::LogLevelType level, int device);
    int setLogfilePath(const QString &path);
    QString getRegisteredUsers();

    // Calls: placement and answering (TALCoreEngineCalls.cpp).
    int startAudioCall(const QString &destination);
    int startAudioCall(const QString &destination, const QString &from);
    int startAudioCall(const QString &destination, int line);
    int startEncryptedAudioCall(const QString &encodedDestination);
    int startVideoCall(const QString &destination);
    int startVideoCall(const QString &destination, const QString &from);
    int startVideoCall(const QString &destination, int line);
    int startAVCall(const QString &destination);
    int startAVCall(const QString &destination, const QString &from);
    int startAVCall(const QString &destination, int line);
    int startCall(const QString &destination, const TalCallOptions &options);
    int startIaxAudioCall(const QString &destination);
    int answerAudioCall(int line);
    int answerVideoCall(int line);
    int answerAVCall(int line);
    int sendSessionProgress(int line);
    int sendRinging(int line);
    int refuseCall(int line);
    int stopEstablishedCall(int line);
    int cancelUnansweredCall(int line);
    int abortCall(int line);

    // Calls: in-call operations (TALCoreEngineInCall.cpp).
    void setDtmfDeliveryMode(TAL::DtmfDeliveryModeType mode);
    int setRtpPortRange(int lowest, int highest);
    int sendDtmf(int line, char digit, int durationMs);
    int sendSipInfo(int line, const QString &body, const QString &contentType);
    int subscribeToService(int account, const QString &uri, const QString &event, const QString &accept, int expiry);
    int unsubscribeFromService(int account, const QString &uri, const QString &event);
    int sendSipMessage(int account, const QString &destination, const QString &text);
    int sendSipNotify(int account, const QString &destination, const QString &body);
    int sendNotifyUpdate(int account, const QString &event, const QString &contentType, const QString &body);
    int addServiceSubscriptionHandling(int account,
                                       const QString &event,
                                       const QString &contentType,
                                       const QString &body,
                                       int expiry);
    int removeServiceSubscriptionHandling(int account, const QString &event, const QString &contentType);
    int redirectIncomingCallToSipAddress(int line, const QString &address);
    int redirectEstablishedCallToSipAddress(int line, const QString &address);
    int bridgeLinesRemotely(int firstLine, int secondLine);
    int pauseLineIncomingAudio(bool pause, int line);
    int pauseLineOutgoingAudio(bool pause, int line);
    int isIncomingAudioLinePaused(int line);
    int isOutgoingAudioLinePaused(int line);
    int setLineOnHoldStatus(int line, TAL::LineOnHoldStatusType status);
    int getLineOnHoldStatus(int line);
    int getLineStatus(int line);
    // The offer of a hold or resume re-INVITE: the SDP with its direction attributes set.
    static QString sdpWithDirection(const QString &sdp, TAL::LineOnHoldStatusType status);

    // Calls: statistics and call information (TALCoreEngineStats.cpp).
    int getCallDuration(int line);
    double getCallPacketLoss(int line);
    double getCallJitBuffPktLossPercent(int line);
    qint64 getCallCurrentRTTUSecs(int line);
    qint64 getCallDtmfRtt(int line);
    qint64 getCallJitterUSecs(int line);
    double getCallRfc3550JitterMSecs(int line);
    double getCallIncominBytesPerSec(int line);
    double getCallOutgoingBytesPerSec(int line);
    QString getCallStats(TAL::CallStatNameType stat, int line, int flow, TAL::CallStatValueType value, bool &ok);
    QString getLineIncomingProfilingStats(TAL::ProfilingStatNameType stat,
                                          int line,
                                          int flow,
                                          TAL::CallStatValueType value,
                                          bool &ok);
    QString getLineOutgoingProfilingStats(TAL::ProfilingStatNameType stat,
                                          int line,
                                          int flow,
                                          TAL::CallStatValueType value,
                                          bool &ok);
    QString
    getDeviceProfilingStats(TAL::ProfilingStatNameType stat, int device, TAL::CallStatValueType value, bool &ok);
    QString getCallInfo(int line);
    int getShadowPacket(int line, quint64 sequence, QByteArray &packet, bool &flag);
    int injectLostPacket(int line, const char *data, int length, bool flag);
    MoIpLineManager *getLinePool() const
    {
        return m_lines;
    }

    void disconnectAllVDs();
    int disconnectDevices(int inputId, int outputId);
    void disposeVDs();
    void disposeSingleVD(VirtualDevice *device);
    void init_rollback_s1();

    QString getErrorMessage(int code) const;
    QString generateXmlErrorMessage(int code) const;
    // Text content for the engine's XML documents: "<", ">" and "&" become entities.
    static QString xmlEscaped(const QString &text);

    void registerCallback(TalEventCallback callback);
    int getRemoteSignalPort();
    void setJavaApplicationPath(const QString &path);
    int enableRemoteControl(bool enable, int port);
    int getRemoteControlPort();
    QString
    generateXmlSignalEventMessage(int sipCode, const QString &sipMessage, int line, TAL::TALEventType event) const;
    // One channel line: the document's Latin-1 bytes padded to 8, Blowfish ECB, Base64, CRLF.
    static QByteArray encodeRemoteSignal(const QString &document, const QString &key);

    EngineSettings *getSettings() const
    {
        return m_settings;
    }
    VirtualDeviceGlobalConfig *getDeviceRegistry() const
    {
        return m_registry;
    }
    MvSipHandlerIface *getSipHandler() const
    {
        return m_sipHandler;
    }
    TimeTicker *getMediaClock() const
    {
        return m_timeTicker;
    }

    // The accepted levels of the logging library for an engine level.
    static int deviceLogLevel(int level);
    static int moduleLogLevel(int level);

Q_SIGNALS:
    void sigInitDone();
    void requestInternalShutdown();

    void sigIncomingCall(int line, QString caller, QString callee);
    void sigRinging(int line);
    void sigCallEstablished(int line);
    void sigCallFinished(int line);
    void sigCallTerminated(int line);
    void sigCallCanceled(int line);
    void sigCallRefused(int line);
    void sigCallCancelAccepted(int line);
    void sigSessionProgress(int line);
    void sigRecvdRedirectRequest(int line, QString target);
    void sigRecvdSipInfo(int line, QString text);
    void sigRecvdSipInfoResponse(int line, QString text);
    void sigRecvdSipMessage(int line, QString from, QString to, QString body);
    void sigRecvdDTMF(int line, char digit);
    void sigRegistrationOk(int account, int seconds, QString callId);
    void sigRegistrationFail(int account, int code, QString callId);
    void sigSecureHandshakeRegistrationFail(int account, int code, QString callId);
    void sigNewRegisteredUser(QString contact);
    void sigOnHoldOk(int line);
    void sigOnHoldFail(int line);
    void sigOnIncomingNotify(int account, QString event, QString uri, QString body);
    void sigSipError(int line, int code, QString text);
    void sigMediaMissingOnLineFlow(int line, int flow);
    void sigMediaRestartedOnLineFlow(int line, int flow);
    void sigFileReadingFinished(int device);

    void sigLostIncomingRTPPackets(int line, unsigned long long lost, unsigned long long total);
    void sigNewDownstreamBWEstimation(int line, double estimate);
    void sigNewSeqNumAckAvailable(int line, unsigned long long seq);
    void sigRequestSipInfoManualResponse(int line);
    void sigRequestSipMessageManualResponse(int line);

    void sigIncomingSubscription(int line, QString from, QString event);
    void sigIaxIncomingCall(int line, QString caller, QString callee);
    void sigIaxRinging(int line);
    void sigIaxCallEstablished(int line);
    void sigIaxCallRemotelyRejected(int line, QString reason, int code);
    void sigIaxRegistrationOk(int account);
    void sigIaxRegistrationFailure(int account);
    void sigRawNetConnectionEstablished(int connection);
    void sigRawNetConnectionFinished(int connection);

public Q_SLOTS:
    void slotInitDone();
    void slotShutdownDone();
    void slotSipShutdownRequestProcessed();
    void internal_shutdown();
    void slotListEnabledMethods(const QString &methods);
    void slotListManualMethods(const QString &methods);

    void sipReceivedRegisterOk(int account, int seconds);
    void sipReceivedRegisterFail(int account, int code);
    void sipReceivedBye(int line);
    void sipReceivedCallAccepted(int line, QString sdp);
    void sipReceivedInfo(int line, QString text);
    void sipReceivedDtmf(int line, QString text);
    void sipReceivedSessionProgress(int line, QString sdp);
    void sipReceivedReferTo(int line, QString target);
    void sipReceivedCancelAck(int line);
    void sipReceivedCallCancel(int line);
    void sipReceivedCallRefusal(int line);
    void sipReceivedMessage(int line, QString from, QString to, QString body);
    void sipReceivedInfoResponse(int line, QString text);
    void sipReceivedInvite(int line, QString caller, QString callee);
    void sipReceivedSubscribe(int account, QString from, QString event);
    void sipReceivedNotify(int account, const QString &event, const QString &uri, const QString &body);
    void sipReceivedCallActive(int line);
    void sipReceivedCallTerminated(int line);
    void sipReceived180(int line);
    void sipReceivedOnHoldRequestOk(int line, QString sdp);
    void sipReceivedOnHoldRequestFail(int line);
    void sipReceivedErrorResponse(int line, int code, QString text);
    void sipReceivedNegotiationError(int line);
    void sipReceivedUserRegistration(QString contact);
    void handleIncomingRemoteSignalConnection();
    void handleIncomingRemoteSignalDisconnection();
    void handleIncomingRemoteCommandConnection();
    void handleIncomingRemoteCommandDisconnection();
    void handleRemoteCommand();
    void rtpReceivedDtmfStart(int line, char digit);
    void rtpReceivedDtmfStop(int line, char digit, int duration);
    void lineReportedMissingMedia(int line, unsigned char flow);
    void lineReportedMediaRestarted(int line, unsigned char flow);

protected:
    void run() override;

private:
    void populateErrorStrings();
    void openMainLogger(const TALLogConfig &logConfig);
    bool connectNotifier();
    void applyConfiguredLogLevel();
    int applyModuleDebugLevel(int accepted, int module);
    int priv_enableRemoteSignaling(bool enable);
    void closeRemoteSignalServer();
    void logRefused(const char *text, const char *operation, int priority = 50);
    void emitTalSignal(TAL::TALEventType event, int line, const QString &text);
    void sendRemoteSignal(TAL::TALEventType event, int line, const QString &text);
    void writeRemoteSignal(const QByteArray &line);
    // A line event without text: its log line, its Qt signal and its engine event.
    void reportLineEvent(const char *format, int line, void (TALCoreEngine::*signal)(int), TAL::TALEventType event);
    void startMediaClock();
    QString registerCallId(int account) const;
    bool isValidAccount(int account) const;
    int setDefaultServer(const char *kind, const QString &host, int port, int tlsPort, bool proxy);
    // Runs f in the engine thread, where the SIP stack lives, and returns its result.
    template<typename F>
    auto inSipThread(F f) -> decltype(f());
    void wakeRegistrationWaiter(int account);
    void takeDefaultAudioDevices();

    EngineSettings *m_settings;
    CodecFactory *m_codecs;
    VirtualDeviceGlobalConfig *m_registry;
    MvSipHandlerIface *m_sipHandler = nullptr;
    MoIpLineManager *m_lines;
    VirtualAudioOutputDevice *m_defaultAudioOutput = nullptr;
    VirtualAudioInputDevice *m_defaultAudioInput = nullptr;
    Logger *m_logger = nullptr;
    TimeTicker *m_timeTicker = nullptr;
    SlotListener *m_slotListener = nullptr;
    QMutex m_deviceOpMutex;
    QMutex *m_shutdownLock;
    int m_dtmfDeliveryMode = 1;
    QString m_applicationPath;
    QString m_separator;
    quint16 m_highestRtpPort = 65534;
    quint16 m_lowestRtpPort = 15000;
    int m_deviceConnectionCount = 0;
    std::atomic<int> m_lastInternalResult{0};
    std::atomic<bool> m_initialised{false};
    std::atomic<bool> m_startupFailed{false};
    std::atomic<bool> m_shutdownDone{false};
    std::atomic<bool> m_waitingForSipShutdown{false};
    bool m_shutdownInProgress = false;
    bool m_optionsKeepAlives = true;
    int m_optionsKeepAliveMs = 120000;
    unsigned char m_optionsKeepAliveMaxForwards = 70;
    std::atomic<TalEventCallback> m_callback{nullptr};
    QMap<int, QString> m_errorStrings;
    QMap<int, int> m_holdStatus;
    QTcpServer *m_remoteSignalServer = nullptr;
    QTcpSocket *m_remoteSignalClient = nullptr;
    std::atomic<bool> m_hasRemoteSignalClient{false};
    qint64 m_remoteSignalInput = 0;

    // Calls (TALCoreEngineCalls.cpp, TALCoreEngineInCall.cpp, TALCoreEngineStats.cpp).
    int placeSipCall(MoIpLine *line, const QString &destination, const TalCallOptions &options);
    int placeCall(const QString &destination, int line, const QString &from, unsigned audio, unsigned video);
    int answerCall(int line, int audio, int video, int data);
    int rejectForMedia(MoIpLine *line, int error);
    // BYE for an established call; a BYE that cannot go gives the line back to the pool.
    int endEstablishedCall(MoIpLine *line);
    // The line of a valid id; null after logging the refusal for an invalid one.
    MoIpLine *lineOrLog(int line, const char *operation);
    // The statistic text of flow 0 with the value "last", and the line's code.
    QString flowZeroStat(int line, TAL::CallStatNameType stat, int &error);
    bool isValidLine(int line) const;
    VirtualDeviceFactory *m_deviceFactory = nullptr;
};
