// The voice engine's public interface: every operation is handed unchanged to the engine core in
// the caller's thread, and every engine signal is repeated (automatic connections, so signals from
// the engine's threads arrive through this object's event loop).
// The operations are grouped by family, in the order of the engine's API reference.
#pragma once

#include "TALLogConfig.h"
#include "TalCallOptions.h"
#include "TalEnums.h"
#include "tal_global.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

// Drives SIP and IAX telephony for a Qt client through one object. A client constructs it with a
// log configuration, calls init(), sets up network, accounts and codecs, places or answers calls,
// and ends with shutdown() before deletion. Lines, accounts, devices, filter stages and raw
// network connections are named by plain int numbers, so the compiler cannot tell one kind from
// another. Results come back from the methods, while later events arrive as signals carrying the
// same kinds of number. The core's type is merely declared here, since a pointer member needs no
// more.
class TALCoreEngine;

// QObject forbids copying, so two wrappers can never end up deleting the same core. A long
// operation called from the thread this object lives in holds up that thread's event loop, and
// signals queued from the engine's threads are delivered only after it returns.
class TAL_EXPORT TALQtEngine : public QObject
{
    Q_OBJECT
public:
    // There is no parent parameter, so the object belongs to no QObject tree unless setParent() is
    // called, and the creator must delete it. Being explicit, it stops a TALLogConfig from turning
    // silently into an engine.
    explicit TALQtEngine(const TALLogConfig &config);
    // Deletes the engine without shutting it down: a client calls shutdown() first.
    ~TALQtEngine() override;

    // Life cycle, version and engine logging.
    int init();
    // The destructor does not make this call, so every path that deletes the object, including
    // error paths, has to make it first.
    int shutdown();
    bool initDone();
    QString getVersionInfo();
    QStringList getAvailableNetworkAddresses();
    int setModuleDebugLevel(TAL::LogLevelType level, TAL::ModuleNameType module);
    // Takes no device number and so covers the devices together; setDeviceDebugLevel, one letter
    // shorter, takes a device as its second argument.
    int setDevicesDebugLevel(TAL::LogLevelType level);
    int setLogfileMaxSize(int size);
    int setLogfileRotationRange(int count);

    // Error texts.
    QString getErrorMessage(int code);

    // Event callback and remote signalling.
    void registerCallback(TalEventCallback callback);
    int getRemoteSignalPort();
    int enableRemoteControl(bool enable, int port);
    int getRemoteControlPort();
    void setJavaApplicationPath(const QString &path);

    // SIP network configuration and accounts.
    int setLocalNetworkAddress(const QString &address);
    int setMediaExternalNetworkAddress(const QString &address);
    int setSipPort(int port);
    int setTlsPort(int port);
    int setTlsCertificateDir(const QString &dir);
    // The transport is a plain int, so any number compiles here, whereas
    // TalCallOptions::setTransportProtocol accepts only the enum type.
    int setDefaultSignalingTransportProtocol(int transport);
    int setStunServer(const QString &address, int port);
    int setNatTraversalMethod(TAL::NatTraversalMethodType method);
    // Gives an int although the setter takes the enum type, so a saved value needs a static_cast
    // before it can be passed back to setNatTraversalMethod.
    int getNatTraversalMethod();
    // The plain port comes before the TLS port. Both are int, so swapping them compiles. The
    // per-account variant, setSipProxyForAccount, has a single port.
    int setDefaultSipProxy(const QString &host, int port, int tlsPort);
    int setDefaultSipRegistrar(const QString &host, int port, int tlsPort);
    QString getDefaultSipProxy();
    QString getDefaultSipRegistrar();
    // Three strings in a row: a swapped pair compiles and can put the password in the place of the
    // display name.
    int addSipAccount(const QString &user, const QString &password, const QString &displayName);
    // User, password and display name must all be supplied again, even to change just one of them,
    // because no argument has a default.
    int modifySipAccount(int account, const QString &user, const QString &password, const QString &displayName);
    int deleteSipAccount(int account);
    int deleteAllSipAccounts();
    QString getSipAccountUri(int account);
    int setSipProxyForAccount(int account, const QString &host, int port);
    int setSipRegistrarForAccount(int account, const QString &host, int port);
    int registerSipAccount(int account);
    // Waits in the calling thread. If that is the thread this object lives in, registration
    // signals queued from the engine's threads reach their slots only after the wait ends, so a
    // slot cannot be used to cut it short.
    int registerSipAccountBlocking(int account, int timeout);
    int unregisterSipAccount(int account);

    // Engine behaviour settings, transports, active account and default call options.
    int setMaxUsableLines(int sipLines, int iaxLines);
    // The three numbers are all int and must keep this order. As a measure of size, 16000 samples
    // per second at 16 bits on 1 channel is 32000 bytes of uncompressed audio each second.
    int setInternalAudioFormat(int sampleRate, int bitsPerSample, int channels);
    int enableSipOptionsKeepalives(bool enable, int intervalMs, int maxForwards);
    int enableTlsUsage(bool on);
    // The answer is written to on; the int returned is a separate result. Testing the return value
    // as if it were the answer compiles but reads the wrong thing. The other methods with a bool
    // &on parameter follow the same pattern.
    int isTlsUsageEnabled(bool &on);
    int enableTcpUsage(bool on);
    int isTcpUsageEnabled(bool &on);
    int setActiveSipAccount(int account);
    int getActiveSipAccount();
    int setSipAccountExpirationTime(int account, int seconds);
    int setSipAccountDigestUsername(int account, const QString &name);
    QString getRegisteredUsers();
    int enableSipMethod(const QString &method, const QString &contentType);
    int disableSipMethod(const QString &method);
    QString getEnabledSipMethods();
    int enableSipDebug(bool on);
    int setSipUserAgentString(const QString &text);
    int enableDoNotDisturb(bool on);
    int isDoNotDisturbEnabled(bool &on);
    // The argument has the opposite sense to the value isAutomaticRingingEnabled reports: to
    // restore a state saved in on, pass !on, so a saved true becomes disable = false.
    int disableAutomaticRinging(bool disable);
    int isAutomaticRingingEnabled(bool &on);
    int setWarningThresholdForMissingMedia(int seconds);
    // Takes no time limit of its own; the threshold is the number of seconds given to
    // setWarningThresholdForMissingMedia.
    int hangupWhenMediaMissingOverThreshold(bool hangup);
    int setDeviceDebugLevel(TAL::LogLevelType level, int device);
    int setLogfilePath(const QString &path);
    // Returns a copy, so changing it has no effect on the engine until it is handed back through
    // setDefaultCallOptions. Read, change and write back to keep the options that should stay as
    // they are.
    TalCallOptions getDefaultCallOptions();
    void setDefaultCallOptions(const TalCallOptions &options);

    // Call placement and answering.
    int startAudioCall(const QString &destination);
    int startAudioCall(const QString &destination, const QString &from);
    int startAudioCall(const QString &destination, int line);
    // The destination is passed on as given, so the caller must have encoded it beforehand; this
    // interface offers no method for doing so.
    int startEncryptedAudioCall(const QString &encodedDestination);
    // The one start method that accepts options for a single call; the others have no parameter
    // for them.
    int startCall(const QString &destination, const TalCallOptions &options);
    int startVideoCall(const QString &destination);
    int startVideoCall(const QString &destination, const QString &from);
    int startVideoCall(const QString &destination, int line);
    int startAVCall(const QString &destination);
    int startAVCall(const QString &destination, const QString &from);
    int startAVCall(const QString &destination, int line);
    int startIaxAudioCall(const QString &destination);
    int answerAudioCall(int line);
    int answerVideoCall(int line);
    int answerAVCall(int line);
    int sendRinging(int line);
    int sendSessionProgress(int line);
    int refuseCall(int line);
    int cancelUnansweredCall(int line);
    int stopEstablishedCall(int line);
    int abortCall(int line);

    // In-call operations.
    int sendDtmf(int line, char digit, int durationMs);
    // Has no line parameter, so a mode cannot be chosen for one call alone.
    void setDtmfDeliveryMode(TAL::DtmfDeliveryModeType mode);
    int setRtpPortRange(int lowest, int highest);
    int setLineOnHoldStatus(int line, TAL::LineOnHoldStatusType status);
    // Returns the status as an int; comparing it with, or passing it back as,
    // TAL::LineOnHoldStatusType calls for a cast.
    int getLineOnHoldStatus(int line);
    int getLineStatus(int line);
    int pauseLineIncomingAudio(bool pause, int line);
    int pauseLineOutgoingAudio(bool pause, int line);
    int isIncomingAudioLinePaused(int line);
    int isOutgoingAudioLinePaused(int line);
    int redirectIncomingCallToSipAddress(int line, const QString &address);
    int redirectEstablishedCallToSipAddress(int line, const QString &address);
    int bridgeLinesRemotely(int firstLine, int secondLine);
    int sendSipInfo(int line, const QString &body, const QString &contentType);
    int sendSipMessage(int account, const QString &destination, const QString &text);
    int sendSipNotify(int account, const QString &destination, const QString &body);
    int sendNotifyUpdate(int account, const QString &event, const QString &contentType, const QString &body);
    int subscribeToService(int account, const QString &uri, const QString &event, const QString &accept, int expiry);
    // The subscription is identified by account, uri and event, so a client must keep the values
    // it gave to subscribeToService; accept and expiry are not needed again.
    int unsubscribeFromService(int account, const QString &uri, const QString &event);
    int addServiceSubscriptionHandling(int account,
                                       const QString &event,
                                       const QString &contentType,
                                       const QString &body,
                                       int expiry);
    // Identifies the handling by account, event and contentType, the same values given to
    // addServiceSubscriptionHandling; body and expiry play no part in the match.
    int removeServiceSubscriptionHandling(int account, const QString &event, const QString &contentType);

    // Manual SIP responses.
    QString getManualSipMethods();
    int enableManualSipInfoResponse(bool enable);
    int enableManualSipMessageResponse(bool enable);
    int respondToSipInfo(int line, int code, const QString &reason, const QString &body);
    int respondToSipMessage(int line, int code, const QString &reason, const QString &body);

    // Call statistics and call information.
    int getCallDuration(int line);
    double getCallPacketLoss(int line);
    double getCallJitBuffPktLossPercent(int line);
    // Returns text whatever the kind of value asked for, and ok needs a bool variable to bind to.
    // Check ok before parsing the text into a number.
    QString getCallStats(TAL::CallStatNameType stat, int line, int flow, TAL::CallStatValueType value, bool &ok);
    qint64 getCallCurrentRTTUSecs(int line);
    qint64 getCallDtmfRtt(int line);
    // An integer in microseconds, while getCallRfc3550JitterMSecs gives fractional milliseconds:
    // 1500 here is the same length of time as 1.5 there. Convert before comparing the two.
    qint64 getCallJitterUSecs(int line);
    double getCallRfc3550JitterMSecs(int line);
    double getCallIncominBytesPerSec(int line);
    double getCallOutgoingBytesPerSec(int line);
    int getShadowPacket(int line, quint64 sequence, QByteArray &packet, bool &flag);
    // The buffer is described by pointer and length, so it may hold zero bytes and needs no
    // terminator. At least length bytes must be readable throughout the call.
    int injectLostPacket(int line, const char *data, int length, bool flag);
    QString getCallInfo(int line);
    QString
    getDeviceProfilingStats(TAL::ProfilingStatNameType stat, int device, TAL::CallStatValueType value, bool &ok);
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

    // Device graph and connections.
    int connectDevices(int inputId, int outputId);
    int connectDeviceToLine(int inputId, int line);
    // Addresses a single flow of the line, where connectDeviceToLine names the line alone. Undo it
    // with disconnectDeviceFromLineFlow and the same three numbers.
    int connectDeviceToLineFlow(int inputId, int line, int flow);
    int connectLineToDevice(int line, int outputId);
    int connectLineFlowToDevice(int line, int flow, int outputId);
    int connectLineToLine(int firstLine, int secondLine);
    int disconnectDevice(int deviceId);
    int disconnectDevices(int inputId, int outputId);
    int disconnectDeviceFromLine(int inputId, int line);
    int disconnectDeviceFromLineFlow(int inputId, int line, int flow);
    int disconnectLineFromDevice(int line, int outputId);
    int disconnectLineFlowFromDevice(int line, int flow, int outputId);
    int disconnectLineFromLine(int firstLine, int secondLine);
    int connectLineToFilter(int line, int stage);
    int connectFilterToLine(int stage, int line);
    int connectFilterToFilter(int sourceStage, int destinationStage);
    int connectDeviceToFilter(int inputId, int stage);
    int connectFilterToDevice(int stage, int outputId);
    int disconnectLineFromFilter(int line, int stage);
    int disconnectFilterFromLine(int stage, int line);
    int disconnectFilterFromFilter(int sourceStage, int destinationStage);
    int disconnectDeviceFromFilter(int inputId, int stage);
    int disconnectFilterFromDevice(int stage, int outputId);
    QString dumpConnections();

    // Raw network connections and devices.
    int connectLineToRawNetwork(int line, int rawNet);
    int connectRawNetworkToLine(int rawNet, int line);
    int connectRawNetworkToRawNetwork(int sourceRawNet, int destinationRawNet);
    int connectDeviceToRawNetwork(int inputId, int rawNet);
    int connectRawNetworkToDevice(int rawNet, int outputId);
    int disconnectLineFromRawNetwork(int line, int rawNet);
    int disconnectRawNetworkFromLine(int rawNet, int line);
    int disconnectRawNetworkFromRawNetwork(int sourceRawNet, int destinationRawNet);
    int disconnectDeviceFromRawNetwork(int inputId, int rawNet);
    int disconnectRawNetworkFromDevice(int rawNet, int outputId);
    // The values together fix the size of a packet: 8000 samples per second, 16 bits, 1 channel
    // and 20 ms make 160 samples, or 320 bytes before any coding.
    int setNetworkDeviceAudioParams(int id, int sampleRate, int bitsPerSample, int channels, int msecsPerPacket);
    // Has the same parameter types as getNetworkClientDevice, but the final string is a codec here
    // and an address there, so exchanging the two methods compiles with the wrong meaning.
    int getNetworkServerDevice(TAL::NetworkProtocolType protocol, int port, const QString &codec);
    int getNetworkClientDevice(TAL::NetworkProtocolType protocol, int port, const QString &address);
    int getRawNetworkPort(int id);
    int skipRawNetworkOutgoingMilliSecs(int id, int msecs);

    // Audio devices, files, filters and lines.
    QStringList getAudioDeviceList(TAL::AudioDeviceType type);
    QStringList getAudioInputDeviceList();
    QStringList getAudioOutputDeviceList();
    QString listAudioDevices(TAL::AudioDeviceType type);
    QString listAudioInputDevices();
    QString listAudioOutputDevices();
    int getDefaultAudioInputDevice();
    int getDefaultAudioOutputDevice();
    int getAudioInputDevice(const QString &name, int sampleRate, int bitsPerSample, int channels);
    int getAudioOutputDevice(const QString &name, int sampleRate, int bitsPerSample, int channels);
    // The delay is in seconds, not milliseconds as in most of the audio settings. Flag and delay
    // convert into each other: (path, 5, true) means looping with a delay of 1 second.
    int getFileInputDevice(const QString &path, bool loop, int loopDelaySecs);
    int getFileOutputDevice(const QString &path);
    int disposeFileInputDevice(int id);
    int disposeFileOutputDevice(int id);
    // No other method here returns a stage number, so keep this result: the filter connections,
    // resetFilterDevice and disposeFilterDevice all ask for one.
    int createFilterDevice(const QString &type);
    int resetFilterDevice(int stage);
    int disposeFilterDevice(int stage);
    int pauseDevice(bool pause, int id);
    int isDevicePaused(int id);
    int getNumberOfFreeLines();
    int getNumberOfBusyLines();

    // Video devices, frames and RTP sequence numbers.
    QStringList getVideoDeviceList();
    int getDefaultVideoInputDevice();
    int getDefaultVideoOutputDevice();
    int getVideoInputDevice(const QString &name);
    int getVideoOutputDevice(const QString &name, int width, int height);
    int getGenericFrameBufferVideoInputDevice(const QString &name, int width, int height, int format, int fps);
    int getFileVideoInputDevice(const QString &path, bool loop, int loopDelaySecs);
    int getFileVideoOutputDevice(const QString &path);
    int getFileMultimediaInputDevice(const QString &path, bool loop, int loopDelaySecs);
    int getFileMultimediaOutputDevice(const QString &path);
    // Takes no pixel format, so the bytes must already match what the device expects. A 640 by 480
    // picture at 3 bytes per pixel, for instance, needs a length of 921600. The buffer must stay
    // readable throughout the call.
    int setDeviceCurrentFrame(int id, const char *frame, int length, int width, int height);
    int getCurrentVideoFrame(int id);
    int getCurrentFrameNumber(int id);
    // The number goes to value and the int returned is a separate result. The reference binds only
    // to an unsigned long long variable, which quint64 is, but not to an int or an unsigned long.
    int getCurrentProgressiveFrameNumber(int line, int flow, unsigned long long &value);
    int getLastSentFrameNumber(int line, int flow, unsigned long long &value);
    int getLineSendTimeOfFrame(int line, int flow, unsigned long long frame, QString &time);
    int getVideoFrameWidth(int id);
    int getVideoFrameHeight(int id);
    int enableVideoResAdaptationForVideoOutputDevice(int id, bool enable);
    int forceCodecKeyFrameOutput(int line, int flow);
    int pauseLineOutgoingVideo(bool pause, int line, int flow);
    int setFlowMaxOutgoingBW(int line, int flow, double bandwidth);
    int enableNATPinholeDTMFSend(int line, int flow, bool enable);
    // RTP carries 16-bit sequence numbers that wrap after 65535. The extended form adds 65536 for
    // each wrap, so packet 5 after one wrap is 65541. Compare these 64-bit values with each other,
    // not with the number in a packet header.
    int getLastSentExRTPSeqNum(int line, int flow, unsigned long long &value);
    int getLastAckedExRTPSeqNum(int line, int flow, unsigned long long &value);
    int setCheckRTPPacketsInNonRunningState(int line, int flow, bool check);
    int setLineLastRTPExtSeqNumAckedByReceiver(int line, int flow, unsigned long long value);

    // Device and line audio controls.
    int setDeviceVolumeLevel(int id, int level);
    int getDeviceVolumeLevel(int id);
    // The level is the return value and result is a second, separate output, so a caller must
    // supply an int variable even if it wants the level alone.
    double getDevicePeakLevel(int id, TAL::AudioChannelType channel, int &result);
    int enableDeviceMediaCaching(int id, int msecs);
    int dumpDeviceCachedMedia(int id, const QString &path);
    // Takes both devices, but the later echo methods ask for the input device alone, so keep
    // inputId to query, pause or disable the cancelling.
    int enableEchoCancelBetweenDevices(int inputId, int outputId);
    int isDeviceEchoCancelEnabled(int inputId);
    int disableDeviceEchoCancel(int inputId);
    int pauseDeviceEchoCancel(bool pause, int inputId);
    int enableDeviceEchoSuppression(bool enable, int inputId);
    int enableDeviceEchoCancelLmsFilter(bool enable, int inputId);
    // The device comes last here, after two doubles and two ints, while
    // setInputDeviceMaxAudioTolerance takes it first.
    int setDeviceEchoSuppressionParameters(double lower, double upper, int switchMsecs, int maxDivider, int inputId);
    int setInputDeviceMaxAudioTolerance(int inputId, int msecs);
    int getInputDeviceMaxAudioTolerance(int inputId);
    int enableDeviceVad(bool enable, int id);
    int setDeviceVadPowerThreshold(int threshold, int inputId);
    int setDeviceVadTimeThreshold(int msecs, int inputId);
    int enableDeviceAgc(bool enable, int id);
    int setOutputDeviceAgcDynamicRangePercent(int outputId, double percent);
    int setOutputDeviceAgcMaxAmplificationRate(int outputId, double rate);
    int setOutputDeviceAgcAmplificationIncreaseStep(int outputId, double step);
    int enableDeviceNoiseReduction(bool enable, int inputId);
    int setLineIncomingVolumeLevel(int line, int level);
    int getLineIncomingVolumeLevel(int line);
    double getLineIncomingPeakLevel(int line, TAL::AudioChannelType channel, int &result);
    double getLineOutgoingPeakLevel(int line, TAL::AudioChannelType channel, int &result);
    int setLineMaxAudioToleranceForFlow(int line, int msecs, int flow);
    int getLineMaxAudioToleranceForFlow(int line, int flow);
    int setLineDefaultMaxAudioTolerance(int line, int msecs);
    int getLineDefaultMaxAudioTolerance(int line);
    int setLinesAudioJitterBufferSize(int minimum, int maximum);
    int setLineAudioJitterBufferSize(int line, int minimum, int maximum);
    int getLineAudioJitterBufferSize(int line, int &minimum, int &maximum);
    int setLinesVideoJitterBufferSize(int minimum, int maximum);
    int setLineVideoJitterBufferSize(int line, int minimum, int maximum);
    int getLineVideoJitterBufferSize(int line, int &minimum, int &maximum);
    int enableIncomingLineVad(bool enable, int line);
    int enableOutgoingLineVad(bool enable, int line);
    int enableIncomingLineAgc(bool enable, int line);
    int enableOutgoingLineAgc(bool enable, int line);
    int setOutgoingLineAgcDynamicRangePercent(int line, double percent);
    int setOutgoingLineAgcMaxAmplificationRate(int line, double rate);
    int setOutgoingLineAgcAmplificationIncreaseStep(int line, double step);
    int enableIncomingLineNoiseReduction(bool enable, int line);
    // The count is unsigned, so a negative int converts without an error: -1 becomes 4294967295
    // where unsigned has 32 bits. Check the sign before calling.
    int setOutputMinSendWinPkts(int line, int flow, unsigned packets);
    int setOutputMaxSendWinPkts(int line, int flow, unsigned packets);
    int setRttRequestViaDtmfForLineFlow(int event, int periodSecs, int line, int flow);
    int setRttResponseViaDtmfForLineFlow(int event, int pauseSecs, int line, int flow);
    int isLineAudioPlcEnabled(int line);
    int enableLineAudioPlc(int line, bool enable);
    int getLineAudioPlcType(int line);
    int setLineAudioPlcType(int line, int type);
    int isLineFlowAudioPlcEnabled(int line, int flow);
    int enableLineFlowAudioPlc(int line, int flow, bool enable);
    int getLineFlowAudioPlcType(int line, int flow);
    int setLineFlowAudioPlcType(int line, int flow, int type);
    // The window is in microseconds, so 20 ms has to be given as 20000.
    int setLineFlowAudioPlcWindowSize(int line, int flow, int usecs);
    int getLineCurrentAudioPLCWindowUsecs(int line, int flow);
    int isLineFlowAudioPlcWindowSizeEqualToFlowMillisecondsPerPacket(int line, int flow);
    // Ties the window to the flow's packet length, which is counted in milliseconds while the
    // window is in microseconds: 20 ms packets correspond to a window of 20000.
    int keepLineFlowAudioPlcWindowSizeEqualToFlowMillisecondsPerPacket(int line, int flow, bool keep);

    // Codecs, per-line SDP and QoS.
    int enableAudioCodec(const QString &name);
    int disableAudioCodec(const QString &name);
    int enableAllAudioCodecs();
    int disableAllAudioCodecs();
    QString getAvailableAudioCodecs();
    // The whole ranking goes in one list. getAvailableAudioCodecs returns one text, not a list, so
    // it has to be split before its names can be used here.
    int setAudioCodecPriority(const QStringList &names);
    int enableVideoCodec(const QString &name);
    int disableVideoCodec(const QString &name);
    int enableAllVideoCodecs();
    int disableAllVideoCodecs();
    QString getAvailableVideoCodecs();
    int setSdpCustomAttributeForLine(const QString &name, const QString &value, int line);
    int removeSdpCustomAttributeForLine(const QString &name, int line);
    QString getSdpCustomAttributeForLine(const QString &name, int line);
    int setCodecParamForLine(const QString &codec, const QString &param, const QString &value, int line);
    int removeCodecParamForLine(const QString &codec, const QString &param, int line);
    QString getCodecParamForLine(const QString &codec, const QString &param, int line);
    // These are whole TOS bytes, whereas setMediaQosDscpForLine takes a DSCP, which fills the
    // upper six bits of that byte. DSCP 46 is therefore TOS 184, 46 shifted left by two; passing
    // one for the other marks packets wrongly.
    int setQosDefaultValues(unsigned int sipTos, unsigned int audioTos, unsigned int videoTos);
    int setDscpAdjustPolicy(int policy);
    int setMediaQosDscpForLine(int line, int mediaType, unsigned int dscp);

    // Network queries and miscellaneous.
    QString lookupDnsName(const QString &hostName);
    int getLocalSipPort();
    int getLocalRtpPort(int line);
    int getRemoteRtpPort(int line);
    QString getRemoteAddress(int line);
    QString getRemoteSignalingAddress(int line);
    int terminateRTP(int line);
    int enableBinaryMiddleware(bool enable);
    bool isBinaryMiddlewareEnabled();
    // The port is text here, unlike the int ports of the SIP methods; convert a number with
    // QString::number.
    int IAXRegister(const QString &user, const QString &password, const QString &host, const QString &port);
    int answerIaxCall(int line, int audio, int video, int data);
    int answerIaxAudioCall(int line);

Q_SIGNALS:
    // The signals use only types Qt already knows, so they can be queued between threads without
    // registration; a custom argument type may need qRegisterMetaType. Changing a parameter type
    // breaks string-based connections at run time, not at compile time.
    void sigRegistrationOk(int accountnum, int expirationTime, QString callId);
    void sigRegistrationFail(int accountnum, int errorCode, QString callId);
    void sigSecureHandshakeRegistrationFail(int accountnum, int errorCode, QString callId);
    // Just before sigRegistrationFail: why it failed (a TAL::RegistrationFailureCause and, for
    // a failed TLS handshake, a TAL::TlsFailureReason).
    void sigRegistrationFailureCause(int accountnum, int errorCode, int cause, int tlsReason);
    // A queued signal describes a moment already past. The caller may have hung up before the slot
    // runs, so check the result when answering or refusing the line.
    void sigIncomingCall(int line, QString caller, QString callee);
    void sigIncomingSubscription(int line, QString caller, QString event);
    void sigCallFinished(int line);
    void sigCallTerminated(int line);
    void sigCallRefused(int line);
    void sigCallCanceled(int line);
    void sigCallCancelAccepted(int line);
    void sigCallEstablished(int line);
    void sigRinging(int line);
    void sigSessionProgress(int line);
    void sigRecvdSipMessage(int line, QString sender, QString recipient, QString msg);
    void sigRecvdSipInfo(int line, QString msg);
    void sigRecvdSipInfoResponse(int line, QString msg);
    void sigRecvdRedirectRequest(int line, QString redirectTo);
    void sigNewRegisteredUser(QString contact);
    void sigRecvdDTMF(int line, char dtmf);
    // Reports a range of sequence numbers in one signal instead of one signal per packet, so a
    // slot that counts losses must work from both ends.
    void sigLostIncomingRTPPackets(int line, qulonglong start, qulonglong stop);
    void sigMediaMissingOnLineFlow(int line, int flow);
    void sigMediaRestartedOnLineFlow(int line, int flow);
    // The estimate is in kilobits per second: 1500.0 stands for 1.5 megabits per second.
    void sigNewDownstreamBWEstimation(int line, double _bwKbps);
    void sigNewSeqNumAckAvailable(int line, qulonglong ackedSN);
    void sigOnHoldFail(int line);
    void sigOnHoldOk(int line);
    void sigSipError(int line, int errcode, QString msg);
    void sigFileReadingFinished(int fileidx);
    void sigOnIncomingNotify(int account, QString event, QString subscription_uri, QString message);
    void sigRawNetConnectionEstablished(int rawNetId);
    void sigRawNetConnectionFinished(int rawNetId);
    void sigRequestSipInfoManualResponse(int msgId);
    void sigRequestSipMessageManualResponse(int msgId);
    void sigIaxRinging(int line);
    void sigIaxCallEstablished(int line);
    // Separate from sigIncomingCall, so a client serving both protocols must connect to both and
    // pick the answer methods to match, such as answerIaxCall for this one.
    void sigIaxIncomingCall(int line, QString caller, QString callee);
    void sigIaxRegistrationOk(int line);
    void sigIaxRegistrationFailure(int line);
    void sigIaxCallRemotelyRejected(int line, QString reason, int causecode);

private:
    // Lets that test class reach the private m_engine. The name is part of the arrangement:
    // renaming the class on one side alone removes its access.
    friend class TestTALQtEngine;
    // Owned here and deleted by the destructor, whose body must see the full TALCoreEngine
    // definition, because deleting an incomplete type can skip its destructor. It has no
    // initializer, so any constructor added later must set it.
    TALCoreEngine *m_engine;
};
