// The facade: every forwarder of the API reference has its engine twin's signature and hands back
// what the engine gives (results and out-parameters); every engine signal arrives once, relayed.
#include "MvSipHandlerIface.h"
#include "TALCoreEngine.h"
#include "TALQtEngine.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <functional>
#include <memory>
#include <type_traits>

namespace
{
// The plain function type of a member function, without its class or const.
template<typename T>
struct Plain;
// This form takes non-const member functions. The class C is matched but left out of the result,
// so int (TALQtEngine::*)(int) and int (TALCoreEngine::*)(int) both become int(int) and can be
// compared.
template<typename R, typename C, typename... A>
struct Plain<R (C::*)(A...)> {
    using type = R(A...);
};
// A const member function has a type of its own and would not match the form above. Dropping the
// const here also means that a getter that is const in one class and not in the other still counts
// as equal.
template<typename R, typename C, typename... A>
struct Plain<R (C::*)(A...) const> {
    using type = R(A...);
};
// The address of a static member function is an ordinary function pointer, so static operations
// need this third form; without it Plain would be incomplete for them and the assertions would not
// compile.
template<typename R, typename... A>
struct Plain<R (*)(A...)> {
    using type = R(A...);
};
// Return type and parameter types must agree exactly, so int against unsigned or QString against
// const QString & fails. Default arguments are not part of a function type and are not compared.
template<typename F, typename G>
constexpr bool sameSignature = std::is_same_v<typename Plain<F>::type, typename Plain<G>::type>;

// Turns a result into a QVariant, so that the rows below can hold and compare results of different
// types in one way. The type must be known to Qt's meta type system.
template<typename T>
QVariant toVariant(const T &value)
{
    return QVariant::fromValue(value);
}
// An exact non-template match wins over the template above, so call options arrive here and are
// compared by their text. What toString() leaves out, such as codec parameters, is not compared in
// the rows; forwardersWithoutResult() reads one codec parameter back instead.
QVariant toVariant(const TalCallOptions &options)
{
    return options.toString();
}
} // namespace

// The families of the API reference, one name per operation (the overloaded call starters follow them).
// clang-format off
// Life cycle, version and engine logging
#define FAMILY_0(X) \
    X(init) \
    X(shutdown) \
    X(initDone) \
    X(getVersionInfo) \
    X(getAvailableNetworkAddresses) \
    X(setModuleDebugLevel) \
    X(setDevicesDebugLevel) \
    X(setLogfileMaxSize) \
    X(setLogfileRotationRange)
// Error texts
#define FAMILY_1(X) \
    X(getErrorMessage)
// Event callback and remote signalling
#define FAMILY_2(X) \
    X(registerCallback) \
    X(getRemoteSignalPort) \
    X(enableRemoteControl) \
    X(getRemoteControlPort) \
    X(setJavaApplicationPath)
// SIP network configuration and accounts
#define FAMILY_3(X) \
    X(setLocalNetworkAddress) \
    X(setMediaExternalNetworkAddress) \
    X(setSipPort) \
    X(setTlsPort) \
    X(setTlsCertificateDir) \
    X(setDefaultSignalingTransportProtocol) \
    X(setStunServer) \
    X(setNatTraversalMethod) \
    X(getNatTraversalMethod) \
    X(setDefaultSipProxy) \
    X(setDefaultSipRegistrar) \
    X(getDefaultSipProxy) \
    X(getDefaultSipRegistrar) \
    X(addSipAccount) \
    X(modifySipAccount) \
    X(deleteSipAccount) \
    X(deleteAllSipAccounts) \
    X(getSipAccountUri) \
    X(setSipProxyForAccount) \
    X(setSipRegistrarForAccount) \
    X(registerSipAccount) \
    X(registerSipAccountBlocking) \
    X(unregisterSipAccount)
// Engine behaviour settings, transports, active account and default call options
#define FAMILY_4(X) \
    X(setMaxUsableLines) \
    X(setInternalAudioFormat) \
    X(enableSipOptionsKeepalives) \
    X(enableTlsUsage) \
    X(isTlsUsageEnabled) \
    X(enableTcpUsage) \
    X(isTcpUsageEnabled) \
    X(setActiveSipAccount) \
    X(getActiveSipAccount) \
    X(setSipAccountExpirationTime) \
    X(setSipAccountDigestUsername) \
    X(getRegisteredUsers) \
    X(enableSipMethod) \
    X(disableSipMethod) \
    X(getEnabledSipMethods) \
    X(enableSipDebug) \
    X(setSipUserAgentString) \
    X(enableDoNotDisturb) \
    X(isDoNotDisturbEnabled) \
    X(disableAutomaticRinging) \
    X(isAutomaticRingingEnabled) \
    X(setWarningThresholdForMissingMedia) \
    X(hangupWhenMediaMissingOverThreshold) \
    X(setDeviceDebugLevel) \
    X(setLogfilePath) \
    X(getDefaultCallOptions) \
    X(setDefaultCallOptions)
// Call placement and answering
#define FAMILY_5(X) \
    X(startEncryptedAudioCall) \
    X(startCall) \
    X(startIaxAudioCall) \
    X(answerAudioCall) \
    X(answerVideoCall) \
    X(answerAVCall) \
    X(sendRinging) \
    X(sendSessionProgress) \
    X(refuseCall) \
    X(cancelUnansweredCall) \
    X(stopEstablishedCall) \
    X(abortCall)
// In-call operations
#define FAMILY_6(X) \
    X(sendDtmf) \
    X(setDtmfDeliveryMode) \
    X(setRtpPortRange) \
    X(setLineOnHoldStatus) \
    X(getLineOnHoldStatus) \
    X(getLineStatus) \
    X(pauseLineIncomingAudio) \
    X(pauseLineOutgoingAudio) \
    X(isIncomingAudioLinePaused) \
    X(isOutgoingAudioLinePaused) \
    X(redirectIncomingCallToSipAddress) \
    X(redirectEstablishedCallToSipAddress) \
    X(bridgeLinesRemotely) \
    X(sendSipInfo) \
    X(sendSipMessage) \
    X(sendSipNotify) \
    X(sendNotifyUpdate) \
    X(subscribeToService) \
    X(unsubscribeFromService) \
    X(addServiceSubscriptionHandling) \
    X(removeServiceSubscriptionHandling)
// Manual SIP responses
#define FAMILY_7(X) \
    X(getManualSipMethods) \
    X(enableManualSipInfoResponse) \
    X(enableManualSipMessageResponse) \
    X(respondToSipInfo) \
    X(respondToSipMessage)
// Call statistics and call information
#define FAMILY_8(X) \
    X(getCallDuration) \
    X(getCallPacketLoss) \
    X(getCallJitBuffPktLossPercent) \
    X(getCallStats) \
    X(getCallCurrentRTTUSecs) \
    X(getCallDtmfRtt) \
    X(getCallJitterUSecs) \
    X(getCallRfc3550JitterMSecs) \
    X(getCallIncominBytesPerSec) \
    X(getCallOutgoingBytesPerSec) \
    X(getShadowPacket) \
    X(injectLostPacket) \
    X(getCallInfo) \
    X(getDeviceProfilingStats) \
    X(getLineIncomingProfilingStats) \
    X(getLineOutgoingProfilingStats)
// Device graph and connections
#define FAMILY_9(X) \
    X(connectDevices) \
    X(connectDeviceToLine) \
    X(connectDeviceToLineFlow) \
    X(connectLineToDevice) \
    X(connectLineFlowToDevice) \
    X(connectLineToLine) \
    X(disconnectDevice) \
    X(disconnectDevices) \
    X(disconnectDeviceFromLine) \
    X(disconnectDeviceFromLineFlow) \
    X(disconnectLineFromDevice) \
    X(disconnectLineFlowFromDevice) \
    X(disconnectLineFromLine) \
    X(connectLineToFilter) \
    X(connectFilterToLine) \
    X(connectFilterToFilter) \
    X(connectDeviceToFilter) \
    X(connectFilterToDevice) \
    X(disconnectLineFromFilter) \
    X(disconnectFilterFromLine) \
    X(disconnectFilterFromFilter) \
    X(disconnectDeviceFromFilter) \
    X(disconnectFilterFromDevice) \
    X(dumpConnections)
// Raw network connections and devices
#define FAMILY_10(X) \
    X(connectLineToRawNetwork) \
    X(connectRawNetworkToLine) \
    X(connectRawNetworkToRawNetwork) \
    X(connectDeviceToRawNetwork) \
    X(connectRawNetworkToDevice) \
    X(disconnectLineFromRawNetwork) \
    X(disconnectRawNetworkFromLine) \
    X(disconnectRawNetworkFromRawNetwork) \
    X(disconnectDeviceFromRawNetwork) \
    X(disconnectRawNetworkFromDevice) \
    X(setNetworkDeviceAudioParams) \
    X(getNetworkServerDevice) \
    X(getNetworkClientDevice) \
    X(getRawNetworkPort) \
    X(skipRawNetworkOutgoingMilliSecs)
// Audio devices, files, filters and lines
#define FAMILY_11(X) \
    X(getAudioDeviceList) \
    X(getAudioInputDeviceList) \
    X(getAudioOutputDeviceList) \
    X(listAudioDevices) \
    X(listAudioInputDevices) \
    X(listAudioOutputDevices) \
    X(getDefaultAudioInputDevice) \
    X(getDefaultAudioOutputDevice) \
    X(getAudioInputDevice) \
    X(getAudioOutputDevice) \
    X(getFileInputDevice) \
    X(getFileOutputDevice) \
    X(disposeFileInputDevice) \
    X(disposeFileOutputDevice) \
    X(createFilterDevice) \
    X(resetFilterDevice) \
    X(disposeFilterDevice) \
    X(pauseDevice) \
    X(isDevicePaused) \
    X(getNumberOfFreeLines) \
    X(getNumberOfBusyLines)
// Video devices, frames and RTP sequence numbers
#define FAMILY_12(X) \
    X(getVideoDeviceList) \
    X(getDefaultVideoInputDevice) \
    X(getDefaultVideoOutputDevice) \
    X(getVideoInputDevice) \
    X(getVideoOutputDevice) \
    X(getGenericFrameBufferVideoInputDevice) \
    X(getFileVideoInputDevice) \
    X(getFileVideoOutputDevice) \
    X(getFileMultimediaInputDevice) \
    X(getFileMultimediaOutputDevice) \
    X(setDeviceCurrentFrame) \
    X(getCurrentVideoFrame) \
    X(getCurrentFrameNumber) \
    X(getCurrentProgressiveFrameNumber) \
    X(getLastSentFrameNumber) \
    X(getLineSendTimeOfFrame) \
    X(getVideoFrameWidth) \
    X(getVideoFrameHeight) \
    X(enableVideoResAdaptationForVideoOutputDevice) \
    X(forceCodecKeyFrameOutput) \
    X(pauseLineOutgoingVideo) \
    X(setFlowMaxOutgoingBW) \
    X(enableNATPinholeDTMFSend) \
    X(getLastSentExRTPSeqNum) \
    X(getLastAckedExRTPSeqNum) \
    X(setCheckRTPPacketsInNonRunningState) \
    X(setLineLastRTPExtSeqNumAckedByReceiver)
// Device and line audio controls
#define FAMILY_13(X) \
    X(setDeviceVolumeLevel) \
    X(getDeviceVolumeLevel) \
    X(getDevicePeakLevel) \
    X(enableDeviceMediaCaching) \
    X(dumpDeviceCachedMedia) \
    X(enableEchoCancelBetweenDevices) \
    X(isDeviceEchoCancelEnabled) \
    X(disableDeviceEchoCancel) \
    X(pauseDeviceEchoCancel) \
    X(enableDeviceEchoSuppression) \
    X(enableDeviceEchoCancelLmsFilter) \
    X(setDeviceEchoSuppressionParameters) \
    X(setInputDeviceMaxAudioTolerance) \
    X(getInputDeviceMaxAudioTolerance) \
    X(enableDeviceVad) \
    X(setDeviceVadPowerThreshold) \
    X(setDeviceVadTimeThreshold) \
    X(enableDeviceAgc) \
    X(setOutputDeviceAgcDynamicRangePercent) \
    X(setOutputDeviceAgcMaxAmplificationRate) \
    X(setOutputDeviceAgcAmplificationIncreaseStep) \
    X(enableDeviceNoiseReduction) \
    X(setLineIncomingVolumeLevel) \
    X(getLineIncomingVolumeLevel) \
    X(getLineIncomingPeakLevel) \
    X(getLineOutgoingPeakLevel) \
    X(setLineMaxAudioToleranceForFlow) \
    X(getLineMaxAudioToleranceForFlow) \
    X(setLineDefaultMaxAudioTolerance) \
    X(getLineDefaultMaxAudioTolerance) \
    X(setLinesAudioJitterBufferSize) \
    X(setLineAudioJitterBufferSize) \
    X(getLineAudioJitterBufferSize) \
    X(setLinesVideoJitterBufferSize) \
    X(setLineVideoJitterBufferSize) \
    X(getLineVideoJitterBufferSize) \
    X(enableIncomingLineVad) \
    X(enableOutgoingLineVad) \
    X(enableIncomingLineAgc) \
    X(enableOutgoingLineAgc) \
    X(setOutgoingLineAgcDynamicRangePercent) \
    X(setOutgoingLineAgcMaxAmplificationRate) \
    X(setOutgoingLineAgcAmplificationIncreaseStep) \
    X(enableIncomingLineNoiseReduction) \
    X(setOutputMinSendWinPkts) \
    X(setOutputMaxSendWinPkts) \
    X(setRttRequestViaDtmfForLineFlow) \
    X(setRttResponseViaDtmfForLineFlow) \
    X(isLineAudioPlcEnabled) \
    X(enableLineAudioPlc) \
    X(getLineAudioPlcType) \
    X(setLineAudioPlcType) \
    X(isLineFlowAudioPlcEnabled) \
    X(enableLineFlowAudioPlc) \
    X(getLineFlowAudioPlcType) \
    X(setLineFlowAudioPlcType) \
    X(setLineFlowAudioPlcWindowSize) \
    X(getLineCurrentAudioPLCWindowUsecs) \
    X(isLineFlowAudioPlcWindowSizeEqualToFlowMillisecondsPerPacket) \
    X(keepLineFlowAudioPlcWindowSizeEqualToFlowMillisecondsPerPacket)
// Codecs, per-line SDP and QoS
#define FAMILY_14(X) \
    X(enableAudioCodec) \
    X(disableAudioCodec) \
    X(enableAllAudioCodecs) \
    X(disableAllAudioCodecs) \
    X(getAvailableAudioCodecs) \
    X(setAudioCodecPriority) \
    X(enableVideoCodec) \
    X(disableVideoCodec) \
    X(enableAllVideoCodecs) \
    X(disableAllVideoCodecs) \
    X(getAvailableVideoCodecs) \
    X(setSdpCustomAttributeForLine) \
    X(removeSdpCustomAttributeForLine) \
    X(getSdpCustomAttributeForLine) \
    X(setCodecParamForLine) \
    X(removeCodecParamForLine) \
    X(getCodecParamForLine) \
    X(setQosDefaultValues) \
    X(setDscpAdjustPolicy) \
    X(setMediaQosDscpForLine)
// Network queries and miscellaneous
#define FAMILY_15(X) \
    X(lookupDnsName) \
    X(getLocalSipPort) \
    X(getLocalRtpPort) \
    X(getRemoteRtpPort) \
    X(getRemoteAddress) \
    X(getRemoteSignalingAddress) \
    X(terminateRTP) \
    X(enableBinaryMiddleware) \
    X(isBinaryMiddlewareEnabled) \
    X(IAXRegister) \
    X(answerIaxCall) \
    X(answerIaxAudioCall)
// clang-format on

#define SAME_SIGNATURE(name)                                                                                           \
    static_assert(sameSignature<decltype(&TALQtEngine::name), decltype(&TALCoreEngine::name)>, #name);
// Each name adds +1, so a list expands to a sum the compiler can check: a list of two names gives
// 0 +1 +1, which is 2. A name added to or lost from a list then breaks the build until the
// expected total is changed too.
#define COUNT_ONE(name) +1
// Expands to one static_assert per name, so a forwarder whose signature differs from its engine
// twin stops the build and the message shows the name. The sixteen lists hold 298 names; the three
// overloaded call starters cannot be in them, because decltype of the address of an overloaded
// name is ambiguous. With them the count is 298 + 3 = 301 operations, or 298 + 9 = 307 signatures.
FAMILY_0(SAME_SIGNATURE)
FAMILY_1(SAME_SIGNATURE)
FAMILY_2(SAME_SIGNATURE)
FAMILY_3(SAME_SIGNATURE)
FAMILY_4(SAME_SIGNATURE)
FAMILY_5(SAME_SIGNATURE)
FAMILY_6(SAME_SIGNATURE)
FAMILY_7(SAME_SIGNATURE)
FAMILY_8(SAME_SIGNATURE)
FAMILY_9(SAME_SIGNATURE)
FAMILY_10(SAME_SIGNATURE)
FAMILY_11(SAME_SIGNATURE)
FAMILY_12(SAME_SIGNATURE)
FAMILY_13(SAME_SIGNATURE)
FAMILY_14(SAME_SIGNATURE)
FAMILY_15(SAME_SIGNATURE)
static_assert(0 FAMILY_0(COUNT_ONE) FAMILY_1(COUNT_ONE) FAMILY_2(COUNT_ONE) FAMILY_3(COUNT_ONE) FAMILY_4(COUNT_ONE)
                          FAMILY_5(COUNT_ONE) FAMILY_6(COUNT_ONE) FAMILY_7(COUNT_ONE) FAMILY_8(COUNT_ONE)
                              FAMILY_9(COUNT_ONE) FAMILY_10(COUNT_ONE) FAMILY_11(COUNT_ONE) FAMILY_12(COUNT_ONE)
                                  FAMILY_13(COUNT_ONE) FAMILY_14(COUNT_ONE) FAMILY_15(COUNT_ONE)
                      + 3
                  == 301,
              "the reference names 301 operations, 307 with the overloads");

// The overloads of the call starters.
#define SAME_OVERLOAD(name, R, ...)                                                                                    \
    static_assert(std::is_same_v<R (TALQtEngine::*)(__VA_ARGS__),                                                      \
                                 decltype(static_cast<R (TALQtEngine::*)(__VA_ARGS__)>(&TALQtEngine::name))>);         \
    static_assert(std::is_same_v<R (TALCoreEngine::*)(__VA_ARGS__),                                                    \
                                 decltype(static_cast<R (TALCoreEngine::*)(__VA_ARGS__)>(&TALCoreEngine::name))>);
// The cast picks one overload by its exact signature and does not compile when the class has none,
// so it is the cast that catches a missing overload. Three starters with three overloads each make
// nine lines.
SAME_OVERLOAD(startAudioCall, int, const QString &)
SAME_OVERLOAD(startAudioCall, int, const QString &, const QString &)
SAME_OVERLOAD(startAudioCall, int, const QString &, int)
SAME_OVERLOAD(startVideoCall, int, const QString &)
SAME_OVERLOAD(startVideoCall, int, const QString &, const QString &)
SAME_OVERLOAD(startVideoCall, int, const QString &, int)
SAME_OVERLOAD(startAVCall, int, const QString &)
SAME_OVERLOAD(startAVCall, int, const QString &, const QString &)
SAME_OVERLOAD(startAVCall, int, const QString &, int)

// What the main program calls.
// clang-format off
#define USED_BY_PROGRAM(X) \
    X(abortCall) \
    X(addSipAccount) \
    X(answerAudioCall) \
    X(bridgeLinesRemotely) \
    X(cancelUnansweredCall) \
    X(connectDeviceToLine) \
    X(connectDevices) \
    X(connectLineToDevice) \
    X(disableAudioCodec) \
    X(disableSipMethod) \
    X(disconnectDeviceFromLine) \
    X(disconnectDevices) \
    X(disconnectLineFromDevice) \
    X(enableDeviceEchoCancelLmsFilter) \
    X(enableDeviceEchoSuppression) \
    X(enableDeviceMediaCaching) \
    X(enableDoNotDisturb) \
    X(enableEchoCancelBetweenDevices) \
    X(enableSipDebug) \
    X(enableTlsUsage) \
    X(getAudioInputDevice) \
    X(getAudioInputDeviceList) \
    X(getAudioOutputDevice) \
    X(getAudioOutputDeviceList) \
    X(getCallDuration) \
    X(getDefaultAudioInputDevice) \
    X(getDefaultAudioOutputDevice) \
    X(getDevicePeakLevel) \
    X(getDeviceVolumeLevel) \
    X(getErrorMessage) \
    X(getFileInputDevice) \
    X(getLineOnHoldStatus) \
    X(getNumberOfBusyLines) \
    X(getNumberOfFreeLines) \
    X(getVersionInfo) \
    X(hangupWhenMediaMissingOverThreshold) \
    X(init) \
    X(pauseLineIncomingAudio) \
    X(pauseLineOutgoingAudio) \
    X(redirectEstablishedCallToSipAddress) \
    X(redirectIncomingCallToSipAddress) \
    X(refuseCall) \
    X(registerSipAccount) \
    X(sendDtmf) \
    X(setActiveSipAccount) \
    X(setAudioCodecPriority) \
    X(setDefaultSignalingTransportProtocol) \
    X(setDefaultSipProxy) \
    X(setDefaultSipRegistrar) \
    X(setDeviceEchoSuppressionParameters) \
    X(setDeviceVolumeLevel) \
    X(setDtmfDeliveryMode) \
    X(setLineIncomingVolumeLevel) \
    X(setLineOnHoldStatus) \
    X(setLinesAudioJitterBufferSize) \
    X(setLocalNetworkAddress) \
    X(setMaxUsableLines) \
    X(setQosDefaultValues) \
    X(setSipPort) \
    X(setSipUserAgentString) \
    X(setTlsCertificateDir) \
    X(setWarningThresholdForMissingMedia) \
    X(shutdown) \
    X(unregisterSipAccount)
// clang-format on

USED_BY_PROGRAM(SAME_SIGNATURE)
static_assert(0 USED_BY_PROGRAM(COUNT_ONE) + 1 == 65, "the main program uses 65 operations");

// Counts the deliveries of a signal and notes the thread they ran in.
class ThreadProbe : public QObject
{
    Q_OBJECT
public:
    int hits = 0;
    QThread *thread = nullptr;
public Q_SLOTS:
    // Takes no arguments, so it can be connected to a signal with any parameter list. It records
    // the thread it is run in, which is why the connection has to be direct for that thread to
    // mean something.
    void hit()
    {
        ++hits;
        thread = QThread::currentThread();
    }
};

// The static checks above cover the signatures; this class checks behaviour at run time. It puts a
// TALQtEngine next to a separate TALCoreEngine, makes the same calls on both and compares the
// results, then covers what cannot be compared that way: the signals, the operations without a
// result and the deletion of the engine.
class TestTALQtEngine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Handed to every engine in this class. Its directory is set once in initTestCase(), so the
    // engines start with their log files in the temporary directory.
    TALLogConfig m_log;

    // One operation to compare. call is the source text of the call, used for the failure message
    // and for skipping by name; facade and core run that call on the two engines. Creating a row
    // runs nothing, the calls happen in compareRows().
    struct Row {
        QString call;
        std::function<QVariant()> facade;
        std::function<QVariant()> core;
    };

    // Only builds a name inside the temporary directory and creates nothing, so a name such as
    // missing.wav stays without a file until something writes one.
    QString path(const QString &name) const
    {
        return m_dir.filePath(name);
    }

    // Reaches into the facade for the engine it wraps, so this class needs access to m_engine. The
    // pointer is borrowed: the engine goes with its facade, and the pointer must not be used after
    // that.
    static TALCoreEngine *coreOf(TALQtEngine &q)
    {
        return q.m_engine;
    }

    // One call of every forwarder that returns a value, on the facade and on a twin engine.
    QList<Row> rowsFor(TALQtEngine &q, TALCoreEngine &c)
    {
        // The closures capture by reference and run after this method has returned. They may use
        // q, c and this, which live longer than the list, but not a local variable of this method.
        QList<Row> rows;
        char buffer[8] = "abcdefg";
        Q_UNUSED(buffer)
#define UNBRACE(...) __VA_ARGS__
#define ROW(call)                                                                                                      \
    rows.append({QStringLiteral(#call),                                                                                \
                 [&] {                                                                                                 \
                     return toVariant(q.call);                                                                         \
                 },                                                                                                    \
                 [&] {                                                                                                 \
                     return toVariant(c.call);                                                                         \
                 }})
#define OUTROW(name, decls, call, ...)                                                                                 \
    rows.append({QStringLiteral(#call),                                                                                \
                 [&] {                                                                                                 \
                     UNBRACE decls return QVariantList{toVariant(q.call), __VA_ARGS__};                                \
                 },                                                                                                    \
                 [&] {                                                                                                 \
                     UNBRACE decls return QVariantList{toVariant(c.call), __VA_ARGS__};                                \
                 }})
        ROW(init());
        // The rows run in the order in which they are listed, and a call may change the state the
        // later ones meet. In forwardersBeforeInit() the first two calls on both engines are
        // therefore init() and shutdown(), made before a server or an account has been set.
        ROW(shutdown());
        ROW(initDone());
        ROW(getVersionInfo());
        ROW(getAvailableNetworkAddresses());
        ROW(setModuleDebugLevel(TAL::LogLevelType(1), TAL::ModuleNameType(1)));
        ROW(setDevicesDebugLevel(TAL::LogLevelType(1)));
        ROW(setLogfileMaxSize(1));
        ROW(setLogfileRotationRange(1));
        ROW(getErrorMessage(1));
        ROW(getRemoteSignalPort());
        ROW(enableRemoteControl(true, 1));
        ROW(getRemoteControlPort());
        ROW(setLocalNetworkAddress(QStringLiteral("x")));
        ROW(setMediaExternalNetworkAddress(QStringLiteral("x")));
        ROW(setSipPort(1));
        ROW(setTlsPort(1));
        // A folder that is not created here, so the row compares how both sides answer a path that
        // leads nowhere.
        ROW(setTlsCertificateDir(path(QStringLiteral("missing"))));
        ROW(setDefaultSignalingTransportProtocol(1));
        ROW(setStunServer(QStringLiteral("x"), 1));
        // The setter comes before its getter, so the next row can read back what this one passed
        // on. A forwarder that loses or changes the argument can then show up there even if both
        // setters return the same code.
        ROW(setNatTraversalMethod(TAL::NatTraversalMethodType(1)));
        ROW(getNatTraversalMethod());
        ROW(setDefaultSipProxy(QStringLiteral("x"), 1, 1));
        ROW(setDefaultSipRegistrar(QStringLiteral("x"), 1, 1));
        ROW(getDefaultSipProxy());
        ROW(getDefaultSipRegistrar());
        // The account rows build on each other: one is added, index 1 is changed and deleted, then
        // all are removed. The rows from getSipAccountUri() on therefore ask for an account after
        // the call that clears the list, and both sides must answer alike.
        ROW(addSipAccount(QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")));
        ROW(modifySipAccount(1, QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")));
        ROW(deleteSipAccount(1));
        ROW(deleteAllSipAccounts());
        ROW(getSipAccountUri(1));
        ROW(setSipProxyForAccount(1, QStringLiteral("x"), 1));
        ROW(setSipRegistrarForAccount(1, QStringLiteral("x"), 1));
        ROW(registerSipAccount(1));
        ROW(registerSipAccountBlocking(0, 10));
        ROW(unregisterSipAccount(1));
        ROW(setMaxUsableLines(1, 1));
        ROW(setInternalAudioFormat(8000, 16, 1));
        ROW(enableSipOptionsKeepalives(true, 1, 1));
        // TLS and TCP use are switched on here, and two rows near the end of the list read the
        // flags back through their out-parameters.
        ROW(enableTlsUsage(true));
        ROW(enableTcpUsage(true));
        ROW(setActiveSipAccount(1));
        ROW(getActiveSipAccount());
        ROW(setSipAccountExpirationTime(1, 1));
        ROW(setSipAccountDigestUsername(1, QStringLiteral("x")));
        ROW(getRegisteredUsers());
        ROW(enableSipMethod(QStringLiteral("x"), QStringLiteral("x")));
        ROW(disableSipMethod(QStringLiteral("x")));
        ROW(getEnabledSipMethods());
        ROW(enableSipDebug(true));
        ROW(setSipUserAgentString(QStringLiteral("x")));
        ROW(enableDoNotDisturb(true));
        ROW(disableAutomaticRinging(true));
        ROW(setWarningThresholdForMissingMedia(1));
        ROW(hangupWhenMediaMissingOverThreshold(true));
        ROW(setDeviceDebugLevel(TAL::LogLevelType(1), 1));
        // The directory already in use is passed again, so the log files stay in the temporary
        // directory and later tests can still find them through m_log.
        ROW(setLogfilePath(m_log.logDirectory));
        ROW(getDefaultCallOptions());
        // The call starters have overloads that differ in the second argument, which is absent, a
        // string or a number. Each has its own row, because a forwarder could pick the wrong
        // overload in the engine and still compile.
        ROW(startAudioCall(QStringLiteral("x")));
        ROW(startAudioCall(QStringLiteral("x"), QStringLiteral("x")));
        ROW(startAudioCall(QStringLiteral("x"), 1));
        ROW(startEncryptedAudioCall(QStringLiteral("x")));
        ROW(startCall(QStringLiteral("x"), TalCallOptions()));
        ROW(startVideoCall(QStringLiteral("x")));
        ROW(startVideoCall(QStringLiteral("x"), QStringLiteral("x")));
        ROW(startVideoCall(QStringLiteral("x"), 1));
        ROW(startAVCall(QStringLiteral("x")));
        ROW(startAVCall(QStringLiteral("x"), QStringLiteral("x")));
        ROW(startAVCall(QStringLiteral("x"), 1));
        ROW(startIaxAudioCall(QStringLiteral("x")));
        ROW(answerAudioCall(1));
        ROW(answerVideoCall(1));
        ROW(answerAVCall(1));
        ROW(sendRinging(1));
        ROW(sendSessionProgress(1));
        ROW(refuseCall(1));
        ROW(cancelUnansweredCall(1));
        ROW(stopEstablishedCall(1));
        ROW(abortCall(1));
        ROW(sendDtmf(1, '5', 1));
        ROW(setRtpPortRange(1, 1));
        ROW(setLineOnHoldStatus(1, TAL::LineOnHoldStatusType(1)));
        ROW(getLineOnHoldStatus(1));
        ROW(getLineStatus(1));
        ROW(pauseLineIncomingAudio(true, 1));
        ROW(pauseLineOutgoingAudio(true, 1));
        ROW(isIncomingAudioLinePaused(1));
        ROW(isOutgoingAudioLinePaused(1));
        ROW(redirectIncomingCallToSipAddress(1, QStringLiteral("x")));
        ROW(redirectEstablishedCallToSipAddress(1, QStringLiteral("x")));
        ROW(bridgeLinesRemotely(1, 1));
        ROW(sendSipInfo(1, QStringLiteral("x"), QStringLiteral("x")));
        ROW(sendSipMessage(1, QStringLiteral("x"), QStringLiteral("x")));
        ROW(sendSipNotify(1, QStringLiteral("x"), QStringLiteral("x")));
        ROW(sendNotifyUpdate(1, QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")));
        ROW(subscribeToService(1, QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), 1));
        ROW(unsubscribeFromService(1, QStringLiteral("x"), QStringLiteral("x")));
        ROW(addServiceSubscriptionHandling(1, QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), 1));
        ROW(removeServiceSubscriptionHandling(1, QStringLiteral("x"), QStringLiteral("x")));
        ROW(getManualSipMethods());
        ROW(enableManualSipInfoResponse(true));
        ROW(enableManualSipMessageResponse(true));
        ROW(respondToSipInfo(1, 1, QStringLiteral("x"), QStringLiteral("x")));
        ROW(respondToSipMessage(1, 1, QStringLiteral("x"), QStringLiteral("x")));
        ROW(getCallDuration(1));
        ROW(getCallPacketLoss(1));
        ROW(getCallJitBuffPktLossPercent(1));
        ROW(getCallCurrentRTTUSecs(1));
        ROW(getCallDtmfRtt(1));
        ROW(getCallJitterUSecs(1));
        ROW(getCallRfc3550JitterMSecs(1));
        ROW(getCallIncominBytesPerSec(1));
        ROW(getCallOutgoingBytesPerSec(1));
        // 4 is the length of the literal without its terminating zero, so the length passed stays
        // within the text.
        ROW(injectLostPacket(1, "abcd", 4, true));
        ROW(getCallInfo(1));
        // Identifier 1 stands for device, line, flow and filter alike. The rows that connect come
        // before the rows that disconnect the same pairs, so that a disconnect has something to
        // undo if the connect was accepted.
        ROW(connectDevices(1, 1));
        ROW(connectDeviceToLine(1, 1));
        ROW(connectDeviceToLineFlow(1, 1, 1));
        ROW(connectLineToDevice(1, 1));
        ROW(connectLineFlowToDevice(1, 1, 1));
        ROW(connectLineToLine(1, 1));
        ROW(disconnectDevice(1));
        ROW(disconnectDevices(1, 1));
        ROW(disconnectDeviceFromLine(1, 1));
        ROW(disconnectDeviceFromLineFlow(1, 1, 1));
        ROW(disconnectLineFromDevice(1, 1));
        ROW(disconnectLineFlowFromDevice(1, 1, 1));
        ROW(disconnectLineFromLine(1, 1));
        ROW(connectLineToFilter(1, 1));
        ROW(connectFilterToLine(1, 1));
        ROW(connectFilterToFilter(1, 1));
        ROW(connectDeviceToFilter(1, 1));
        ROW(connectFilterToDevice(1, 1));
        ROW(disconnectLineFromFilter(1, 1));
        ROW(disconnectFilterFromLine(1, 1));
        ROW(disconnectFilterFromFilter(1, 1));
        ROW(disconnectDeviceFromFilter(1, 1));
        ROW(disconnectFilterFromDevice(1, 1));
        ROW(dumpConnections());
        ROW(connectLineToRawNetwork(1, 1));
        ROW(connectRawNetworkToLine(1, 1));
        ROW(connectRawNetworkToRawNetwork(1, 1));
        ROW(connectDeviceToRawNetwork(1, 1));
        ROW(connectRawNetworkToDevice(1, 1));
        ROW(disconnectLineFromRawNetwork(1, 1));
        ROW(disconnectRawNetworkFromLine(1, 1));
        ROW(disconnectRawNetworkFromRawNetwork(1, 1));
        ROW(disconnectDeviceFromRawNetwork(1, 1));
        ROW(disconnectRawNetworkFromDevice(1, 1));
        ROW(setNetworkDeviceAudioParams(1, 1, 1, 1, 1));
        ROW(getNetworkServerDevice(TAL::NetworkProtocolType(1), 1, QStringLiteral("x")));
        ROW(getNetworkClientDevice(TAL::NetworkProtocolType(1), 1, QStringLiteral("x")));
        ROW(getRawNetworkPort(1));
        ROW(skipRawNetworkOutgoingMilliSecs(1, 1));
        ROW(getAudioDeviceList(TAL::AudioDeviceType(1)));
        ROW(getAudioInputDeviceList());
        ROW(getAudioOutputDeviceList());
        ROW(listAudioDevices(TAL::AudioDeviceType(1)));
        ROW(listAudioInputDevices());
        ROW(listAudioOutputDevices());
        ROW(getDefaultAudioInputDevice());
        ROW(getDefaultAudioOutputDevice());
        ROW(getAudioInputDevice(QStringLiteral("x"), 1, 1, 1));
        ROW(getAudioOutputDevice(QStringLiteral("x"), 1, 1, 1));
        ROW(getFileInputDevice(path(QStringLiteral("missing.wav")), false, 0));
        // If an output file is created it lands in the temporary directory and goes away with it.
        // Both sides are given the same path, one after the other.
        ROW(getFileOutputDevice(path(QStringLiteral("out.wav"))));
        ROW(disposeFileInputDevice(1));
        ROW(disposeFileOutputDevice(1));
        ROW(createFilterDevice(QStringLiteral("x")));
        ROW(resetFilterDevice(1));
        ROW(disposeFilterDevice(1));
        ROW(pauseDevice(true, 1));
        ROW(isDevicePaused(1));
        ROW(getNumberOfFreeLines());
        ROW(getNumberOfBusyLines());
        ROW(getVideoDeviceList());
        ROW(getDefaultVideoInputDevice());
        ROW(getDefaultVideoOutputDevice());
        ROW(getVideoInputDevice(QStringLiteral("x")));
        ROW(getVideoOutputDevice(QStringLiteral("x"), 1, 1));
        ROW(getGenericFrameBufferVideoInputDevice(QStringLiteral("x"), 1, 1, 1, 1));
        ROW(getFileVideoInputDevice(QStringLiteral("x"), true, 1));
        ROW(getFileVideoOutputDevice(QStringLiteral("x")));
        ROW(getFileMultimediaInputDevice(QStringLiteral("x"), true, 1));
        ROW(getFileMultimediaOutputDevice(QStringLiteral("x")));
        ROW(setDeviceCurrentFrame(1, "abcd", 4, 2, 2));
        ROW(getCurrentVideoFrame(1));
        ROW(getCurrentFrameNumber(1));
        ROW(getVideoFrameWidth(1));
        ROW(getVideoFrameHeight(1));
        ROW(enableVideoResAdaptationForVideoOutputDevice(1, true));
        ROW(forceCodecKeyFrameOutput(1, 1));
        ROW(pauseLineOutgoingVideo(true, 1, 1));
        ROW(setFlowMaxOutgoingBW(1, 1, 0.5));
        ROW(enableNATPinholeDTMFSend(1, 1, true));
        ROW(setCheckRTPPacketsInNonRunningState(1, 1, true));
        ROW(setLineLastRTPExtSeqNumAckedByReceiver(1, 1, 7ull));
        ROW(setDeviceVolumeLevel(1, 1));
        ROW(getDeviceVolumeLevel(1));
        ROW(enableDeviceMediaCaching(1, 1));
        ROW(dumpDeviceCachedMedia(1, path(QStringLiteral("dump.wav"))));
        ROW(enableEchoCancelBetweenDevices(1, 1));
        ROW(isDeviceEchoCancelEnabled(1));
        ROW(disableDeviceEchoCancel(1));
        ROW(pauseDeviceEchoCancel(true, 1));
        ROW(enableDeviceEchoSuppression(true, 1));
        ROW(enableDeviceEchoCancelLmsFilter(true, 1));
        ROW(setDeviceEchoSuppressionParameters(0.5, 0.5, 1, 1, 1));
        ROW(setInputDeviceMaxAudioTolerance(1, 1));
        ROW(getInputDeviceMaxAudioTolerance(1));
        ROW(enableDeviceVad(true, 1));
        ROW(setDeviceVadPowerThreshold(1, 1));
        ROW(setDeviceVadTimeThreshold(1, 1));
        ROW(enableDeviceAgc(true, 1));
        ROW(setOutputDeviceAgcDynamicRangePercent(1, 0.5));
        ROW(setOutputDeviceAgcMaxAmplificationRate(1, 0.5));
        ROW(setOutputDeviceAgcAmplificationIncreaseStep(1, 0.5));
        ROW(enableDeviceNoiseReduction(true, 1));
        ROW(setLineIncomingVolumeLevel(1, 1));
        ROW(getLineIncomingVolumeLevel(1));
        ROW(setLineMaxAudioToleranceForFlow(1, 1, 1));
        ROW(getLineMaxAudioToleranceForFlow(1, 1));
        ROW(setLineDefaultMaxAudioTolerance(1, 1));
        ROW(getLineDefaultMaxAudioTolerance(1));
        ROW(setLinesAudioJitterBufferSize(1, 1));
        ROW(setLineAudioJitterBufferSize(1, 1, 1));
        ROW(setLinesVideoJitterBufferSize(1, 1));
        ROW(setLineVideoJitterBufferSize(1, 1, 1));
        ROW(enableIncomingLineVad(true, 1));
        ROW(enableOutgoingLineVad(true, 1));
        ROW(enableIncomingLineAgc(true, 1));
        ROW(enableOutgoingLineAgc(true, 1));
        ROW(setOutgoingLineAgcDynamicRangePercent(1, 0.5));
        ROW(setOutgoingLineAgcMaxAmplificationRate(1, 0.5));
        ROW(setOutgoingLineAgcAmplificationIncreaseStep(1, 0.5));
        ROW(enableIncomingLineNoiseReduction(true, 1));
        ROW(setOutputMinSendWinPkts(1, 1, 3u));
        ROW(setOutputMaxSendWinPkts(1, 1, 3u));
        ROW(setRttRequestViaDtmfForLineFlow(1, 1, 1, 1));
        ROW(setRttResponseViaDtmfForLineFlow(1, 1, 1, 1));
        ROW(isLineAudioPlcEnabled(1));
        ROW(enableLineAudioPlc(1, true));
        ROW(getLineAudioPlcType(1));
        ROW(setLineAudioPlcType(1, 1));
        ROW(isLineFlowAudioPlcEnabled(1, 1));
        ROW(enableLineFlowAudioPlc(1, 1, true));
        ROW(getLineFlowAudioPlcType(1, 1));
        ROW(setLineFlowAudioPlcType(1, 1, 1));
        ROW(setLineFlowAudioPlcWindowSize(1, 1, 1));
        ROW(getLineCurrentAudioPLCWindowUsecs(1, 1));
        ROW(isLineFlowAudioPlcWindowSizeEqualToFlowMillisecondsPerPacket(1, 1));
        ROW(keepLineFlowAudioPlcWindowSizeEqualToFlowMillisecondsPerPacket(1, 1, true));
        ROW(enableAudioCodec(QStringLiteral("x")));
        ROW(disableAudioCodec(QStringLiteral("x")));
        ROW(enableAllAudioCodecs());
        ROW(disableAllAudioCodecs());
        ROW(getAvailableAudioCodecs());
        ROW(setAudioCodecPriority(QStringList{QStringLiteral("PCMU")}));
        ROW(enableVideoCodec(QStringLiteral("x")));
        ROW(disableVideoCodec(QStringLiteral("x")));
        ROW(enableAllVideoCodecs());
        ROW(disableAllVideoCodecs());
        ROW(getAvailableVideoCodecs());
        // These three rows set, remove and then read the same attribute, so the last one compares
        // how both sides answer for an entry after its removal. The codec parameter rows below
        // follow the same pattern.
        ROW(setSdpCustomAttributeForLine(QStringLiteral("x"), QStringLiteral("x"), 1));
        ROW(removeSdpCustomAttributeForLine(QStringLiteral("x"), 1));
        ROW(getSdpCustomAttributeForLine(QStringLiteral("x"), 1));
        ROW(setCodecParamForLine(QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), 1));
        ROW(removeCodecParamForLine(QStringLiteral("x"), QStringLiteral("x"), 1));
        ROW(getCodecParamForLine(QStringLiteral("x"), QStringLiteral("x"), 1));
        ROW(setQosDefaultValues(3u, 3u, 3u));
        ROW(setDscpAdjustPolicy(1));
        ROW(setMediaQosDscpForLine(1, 1, 3u));
        // localhost is normally resolved on the machine itself, so the row needs no outside name
        // server.
        ROW(lookupDnsName(QStringLiteral("localhost")));
        ROW(getLocalSipPort());
        ROW(getLocalRtpPort(1));
        ROW(getRemoteRtpPort(1));
        ROW(getRemoteAddress(1));
        ROW(getRemoteSignalingAddress(1));
        ROW(terminateRTP(1));
        ROW(enableBinaryMiddleware(true));
        ROW(isBinaryMiddlewareEnabled());
        ROW(IAXRegister(QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")));
        ROW(answerIaxCall(1, 1, 1, 1));
        ROW(answerIaxAudioCall(1));
        // Out-parameter rows declare fresh variables in each closure and return the result
        // together with them. A braced list is evaluated from left to right, so the call is made
        // before o0 is copied; in an ordinary argument list that order would not be fixed. The
        // declarations stand in parentheses to pass as one macro argument, and UNBRACE takes these
        // off.
        OUTROW(isTlsUsageEnabled, (bool o0 = true;), isTlsUsageEnabled(o0), o0);
        OUTROW(isTcpUsageEnabled, (bool o0 = true;), isTcpUsageEnabled(o0), o0);
        OUTROW(isDoNotDisturbEnabled, (bool o0 = true;), isDoNotDisturbEnabled(o0), o0);
        OUTROW(isAutomaticRingingEnabled, (bool o0 = true;), isAutomaticRingingEnabled(o0), o0);
        // The number in a variable's name is the position of the out-parameter in the call,
        // counted from 0: here o4 is the fifth argument.
        OUTROW(getCallStats,
               (bool o4 = true;),
               getCallStats(TAL::CallStatNameType(1), 1, 1, TAL::CallStatValueType(1), o4),
               o4);
        // The word unset serves as a marker: if the engine fills the packet but the facade fails
        // to pass on the caller's variable, the marker is left on one side only and the row
        // differs.
        OUTROW(getShadowPacket,
               (QByteArray o2 = QByteArrayLiteral("unset"); bool o3 = true;),
               getShadowPacket(1, 7ull, o2, o3),
               o2,
               o3);
        OUTROW(getDeviceProfilingStats,
               (bool o3 = true;),
               getDeviceProfilingStats(TAL::ProfilingStatNameType(1), 1, TAL::CallStatValueType(1), o3),
               o3);
        OUTROW(getLineIncomingProfilingStats,
               (bool o4 = true;),
               getLineIncomingProfilingStats(TAL::ProfilingStatNameType(1), 1, 1, TAL::CallStatValueType(1), o4),
               o4);
        OUTROW(getLineOutgoingProfilingStats,
               (bool o4 = true;),
               getLineOutgoingProfilingStats(TAL::ProfilingStatNameType(1), 1, 1, TAL::CallStatValueType(1), o4),
               o4);
        // 77 is a marker like the word above. If both sides leave the value alone both return 77,
        // so an operation that gives up without writing still compares equal.
        OUTROW(getCurrentProgressiveFrameNumber,
               (unsigned long long o2 = 77;),
               getCurrentProgressiveFrameNumber(1, 1, o2),
               o2);
        OUTROW(getLastSentFrameNumber, (unsigned long long o2 = 77;), getLastSentFrameNumber(1, 1, o2), o2);
        OUTROW(getLineSendTimeOfFrame,
               (QString o3 = QStringLiteral("unset");),
               getLineSendTimeOfFrame(1, 1, 7ull, o3),
               o3);
        OUTROW(getLastSentExRTPSeqNum, (unsigned long long o2 = 77;), getLastSentExRTPSeqNum(1, 1, o2), o2);
        OUTROW(getLastAckedExRTPSeqNum, (unsigned long long o2 = 77;), getLastAckedExRTPSeqNum(1, 1, o2), o2);
        OUTROW(getDevicePeakLevel, (int o2 = -77;), getDevicePeakLevel(1, TAL::AudioChannelType(1), o2), o2);
        OUTROW(getLineIncomingPeakLevel,
               (int o2 = -77;),
               getLineIncomingPeakLevel(1, TAL::AudioChannelType(1), o2),
               o2);
        OUTROW(getLineOutgoingPeakLevel,
               (int o2 = -77;),
               getLineOutgoingPeakLevel(1, TAL::AudioChannelType(1), o2),
               o2);
        // Both out-parameters start at -77 and both are compared, so each of them must be written,
        // or left alone, in the same way on the two sides.
        OUTROW(getLineAudioJitterBufferSize,
               (int o1 = -77; int o2 = -77;),
               getLineAudioJitterBufferSize(1, o1, o2),
               o1,
               o2);
        OUTROW(getLineVideoJitterBufferSize,
               (int o1 = -77; int o2 = -77;),
               getLineVideoJitterBufferSize(1, o1, o2),
               o1,
               o2);
#undef ROW
#undef OUTROW
        // 284 plain rows and 19 rows with out-parameters make 303. That is the 307 signatures less
        // the four operations without a result, which forwardersWithoutResult() calls:
        // registerCallback, setJavaApplicationPath, setDtmfDeliveryMode and setDefaultCallOptions.
        return rows;
    }

    // Works on either class, because both offer the same operations, and gives both the same
    // starting point before init(). A failed check returns only from this helper, so the calling
    // test is marked as failed but goes on.
    template<typename E>
    void configure(E &e)
    {
        QCOMPARE(e.setLogfilePath(m_log.logDirectory), 0);
        QCOMPARE(e.setLocalNetworkAddress(QStringLiteral("127.0.0.1")), 0);
        // Port 0 leaves the choice of a port open, so two engines can run side by side without
        // asking for the same one.
        QCOMPARE(e.setSipPort(0), 0);
        QCOMPARE(e.enableTcpUsage(false), 0);
        // Nothing listens there: the engine starts without a peer.
        QCOMPARE(e.setDefaultSipProxy(QStringLiteral("127.0.0.1"), 9, 9), 0);
        QCOMPARE(e.setDefaultSipRegistrar(QStringLiteral("127.0.0.1"), 9, 9), 0);
        // Servers and an account with user name and password are what EngineSettings asks for
        // before it calls a configuration complete, so they are all set before init().
        QCOMPARE(e.addSipAccount(QStringLiteral("201"), QStringLiteral("pw-facade-secret"), QStringLiteral("Ann")), 0);
    }

    // Runs each row on the facade first and on the engine right after, so both have seen the same
    // calls before it. It stops at the first difference, since QVERIFY2 returns from this method;
    // the calling test then still goes on to its next line.
    void compareRows(const QList<Row> &rows, const QStringList &skipped)
    {
        int compared = 0;
        for (const Row &row : rows) {
            // The name is the text before the first parenthesis, so the three startAudioCall rows
            // all become startAudioCall and one entry skips them together. The whole name has to
            // match: startCall does not skip startIaxAudioCall.
            if (skipped.contains(row.call.section(QLatin1Char('('), 0, 0)))
                continue;
            const QVariant mine = row.facade();
            const QVariant twin = row.core();
            QVERIFY2(
                mine == twin,
                qPrintable(row.call + QLatin1String(": ") + mine.toString() + QLatin1String(" / ") + twin.toString()));
            // Not reached for skipped rows, so the number printed tells how much was compared: 303
            // before init and 303 - 18 = 285 after it.
            ++compared;
        }
        qInfo() << compared << "forwarders compared";
    }

private Q_SLOTS:
    // Qt Test runs this once before the other tests. The directory must be set before the first
    // engine is made from m_log, otherwise the logs would go to TALLogConfig's default, the
    // current directory.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_log.logDirectory = m_dir.path();
    }

    // No server or account is set before the rows run, so this pass compares the answers of
    // engines that start out without a usable configuration. The list itself begins with init()
    // and shutdown(), so the later rows run after these two calls.
    void forwardersBeforeInit()
    {
        TALQtEngine q(m_log);
        TALCoreEngine c(m_log);
        const QList<Row> rows = rowsFor(q, c);
        // Guards the list itself: a row that was deleted by mistake would otherwise go unnoticed,
        // because compareRows() only sees the rows it is given.
        QCOMPARE(rows.size(), 303);
        compareRows(rows, {});
    }

    // The same calls on two started engines; what would place calls, stop the engine or name a
    // port that each engine picks for itself is left out.
    void forwardersAfterInit()
    {
        TALQtEngine q(m_log);
        TALCoreEngine c(m_log);
        configure(q);
        configure(c);
        // configure() must come first, and 0 is the code for success. Both engines have to be
        // started, because a row compared between a running and a stopped engine could differ for
        // that reason alone.
        QCOMPARE(q.init(), 0);
        QCOMPARE(c.init(), 0);
        QVERIFY(q.initDone());
        // Twelve names drop 18 of the 303 rows, because startAudioCall, startVideoCall and
        // startAVCall have three rows each. The registration calls are among them, as no registrar
        // answers at the address that configure() sets.
        const QStringList skipped = {
            QStringLiteral("init"),
            QStringLiteral("shutdown"),
            QStringLiteral("startAudioCall"),
            QStringLiteral("startEncryptedAudioCall"),
            QStringLiteral("startCall"),
            QStringLiteral("startVideoCall"),
            QStringLiteral("startAVCall"),
            QStringLiteral("registerSipAccount"),
            QStringLiteral("registerSipAccountBlocking"),
            QStringLiteral("unregisterSipAccount"),
            QStringLiteral("getRemoteSignalPort"),
            QStringLiteral("getLocalSipPort"),
        };
        compareRows(rowsFor(q, c), skipped);
        // Each engine reports its own channel and SIP port through its own twin.
        QVERIFY(q.getRemoteSignalPort() > 0);
        // Only the sign is checked here: the number itself belongs to this one engine and cannot
        // be compared with the twin's.
        QVERIFY(q.getLocalSipPort() > 0);
        QCOMPARE(q.shutdown(), 0);
        QCOMPARE(c.shutdown(), 0);
        // After shutdown() the same getter returns the error code -506 instead of a port, so
        // callers must test for a negative value before they use the result.
        QCOMPARE(q.getRemoteSignalPort(), -506);
    }

    // The 40 signals in their order; each engine signal emitted in the engine thread arrives once, in
    // the facade's thread, through its event loop; the engine's internal signals are not relayed.
    void relayedSignals()
    {
        // This is the order of declaration in the facade, since the meta-object numbers signals
        // that way and the loop below addresses them by position. A signal added or moved there
        // needs the same change here and in the count of 40.
        static const char *const names[] = {
            "sigRegistrationOk",
            "sigRegistrationFail",
            "sigSecureHandshakeRegistrationFail",
            "sigRegistrationFailureCause",
            "sigIncomingCall",
            "sigIncomingSubscription",
            "sigCallFinished",
            "sigCallTerminated",
            "sigCallRefused",
            "sigCallCanceled",
            "sigCallCancelAccepted",
            "sigCallEstablished",
            "sigRinging",
            "sigSessionProgress",
            "sigRecvdSipMessage",
            "sigRecvdSipInfo",
            "sigRecvdSipInfoResponse",
            "sigRecvdRedirectRequest",
            "sigNewRegisteredUser",
            "sigRecvdDTMF",
            "sigLostIncomingRTPPackets",
            "sigMediaMissingOnLineFlow",
            "sigMediaRestartedOnLineFlow",
            "sigNewDownstreamBWEstimation",
            "sigNewSeqNumAckAvailable",
            "sigOnHoldFail",
            "sigOnHoldOk",
            "sigSipError",
            "sigFileReadingFinished",
            "sigOnIncomingNotify",
            "sigRawNetConnectionEstablished",
            "sigRawNetConnectionFinished",
            "sigRequestSipInfoManualResponse",
            "sigRequestSipMessageManualResponse",
            "sigIaxRinging",
            "sigIaxCallEstablished",
            "sigIaxIncomingCall",
            "sigIaxRegistrationOk",
            "sigIaxRegistrationFailure",
            "sigIaxCallRemotelyRejected",
        };
        TALQtEngine q(m_log);
        const QMetaObject *mo = q.metaObject();
        // methodOffset() skips what the base class brings along, so this counts the class's own
        // signals, slots and invokable methods. As the loop below finds 40 signals, the facade has
        // no slots or invokable methods of its own.
        QCOMPARE(mo->methodCount() - mo->methodOffset(), 40);
        QCOMPARE(mo->propertyCount() - mo->propertyOffset(), 0);
        configure(q);
        // The engine has to be running, because the emissions below are carried out in the thread
        // of its SIP handler.
        QCOMPARE(q.init(), 0);
        TALCoreEngine *core = coreOf(q);
        const QMetaObject *engineMo = core->metaObject();
        for (int i = 0; i < 40; ++i) {
            const QMetaMethod relay = mo->method(mo->methodOffset() + i);
            QCOMPARE(relay.methodType(), QMetaMethod::Signal);
            QCOMPARE(relay.name(), QByteArray(names[i]));
            // The lookup uses the full signature, name and parameter types, so a relay whose
            // parameters differ from the engine's signal yields -1 and fails here before anything
            // is emitted.
            const int at = engineMo->indexOfSignal(relay.methodSignature().constData());
            QVERIFY2(at >= 0, relay.methodSignature().constData());
            const QMetaMethod source = engineMo->method(at);

            // A new probe for each signal: it starts with 0 hits, and its destruction at the end
            // of the pass removes the connection, so nothing carries over to the next signal.
            ThreadProbe probe;
            // A direct connection runs hit() in whatever thread the facade emits in. With a queued
            // one the probe would run in its own thread, and a relay that emits in the engine
            // thread would go unnoticed.
            QVERIFY(connect(&q,
                            relay,
                            &probe,
                            probe.metaObject()->method(probe.metaObject()->indexOfSlot("hit()")),
                            Qt::DirectConnection));
            // Default values of the signal's parameter types.
            QList<QVariant> values;
            // A QVariant built from a type and a null pointer holds a default value of that type.
            // This needs each parameter type to be registered with Qt's meta type system.
            for (int p = 0; p < source.parameterCount(); ++p)
                values.append(QVariant(source.parameterType(p), nullptr));
            // QGenericArgument keeps only pointers to the type name and the data, so values must
            // stay unchanged until the emission is over. Unused entries stay empty and are ignored
            // by invoke(). Four entries match the four arguments passed below, so a relayed signal
            // may have at most four parameters.
            QGenericArgument args[4];
            for (int p = 0; p < values.size(); ++p)
                args[p] = QGenericArgument(values[p].typeName(), values[p].constData());
            // The lambda runs in the thread of the SIP handler, and the call returns only when it
            // has finished. That keeps args and values alive for the emission; it would deadlock
            // if the handler lived in this thread.
            QMetaObject::invokeMethod(
                core->getSipHandler(),
                [&] {
                    // Direct invocation emits the signal at once in the thread the lambda runs in;
                    // a queued one would leave the choice of thread to where core belongs.
                    source.invoke(core, Qt::DirectConnection, args[0], args[1], args[2], args[3]);
                },
                Qt::BlockingQueuedConnection);
            // Not yet delivered: the relay waits for this thread's event loop.
            QCOMPARE(probe.hits, 0);
            // Runs the event loop for up to 10000 ms and goes on as soon as the relayed signal has
            // arrived, so a slow machine only makes the test slower.
            QTRY_COMPARE_WITH_TIMEOUT(probe.hits, 1, 10000);
            // A second delivery could come a little later, so the loop keeps running for 20 ms
            // more before the count is checked again. For 40 signals this adds about 800 ms.
            QTest::qWait(20);
            QCOMPARE(probe.hits, 1);
            QCOMPARE(probe.thread, QThread::currentThread());
        }
        // indexOfSignal() also searches the base classes, so -1 shows that a client cannot connect
        // to these two engine signals through the facade.
        QCOMPARE(mo->indexOfSignal("sigInitDone()"), -1);
        QCOMPARE(mo->indexOfSignal("requestInternalShutdown()"), -1);
        QCOMPARE(q.shutdown(), 0);
    }

    // The operations without a result reach the engine.
    void forwardersWithoutResult()
    {
        TALQtEngine q(m_log);
        TalCallOptions options;
        options.setCodecParam(QStringLiteral("OPUS"), QStringLiteral("useinbandfec"), QStringLiteral("1"));
        q.setDefaultCallOptions(options);
        // The options' text does not include codec parameters, so the parameter is read back by
        // itself. It only gets here if both the setter and the getter pass the options on.
        QCOMPARE(q.getDefaultCallOptions().codecParam(QStringLiteral("OPUS"), QStringLiteral("useinbandfec")),
                 QStringLiteral("1"));
        // This call and the next one return nothing that could be compared; they only have to run
        // on an engine that has not been started.
        q.setDtmfDeliveryMode(TAL::DtmfDeliveryModeType(0));
        q.setJavaApplicationPath(QStringLiteral("/opt/app"));
        // Before start-up the callback is refused with the engine's log line.
        q.registerCallback([](TAL::TALEventType, int, const char *) {});
        // The file is read right after the call, so the log line must have been written by the
        // time registerCallback() returns.
        QFile log(m_log.getMainLoggerFile());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("Cannot register callback: init not done"));
    }

    // Deleting a facade that was never started deletes its engine with it.
    void deleteUnstarted()
    {
        auto *q = new TALQtEngine(m_log);
        // The engine has to be fetched and watched before the delete. A count of 1 right after it
        // means that the engine goes within the delete itself; a deletion left to the event loop
        // would not have happened yet.
        QSignalSpy gone(coreOf(*q), &QObject::destroyed);
        delete q;
        QCOMPARE(gone.size(), 1);
    }
};

// An application object without a GUI is enough here: the event loop that relayedSignals() waits
// in needs a QCoreApplication, not a window system.
QTEST_GUILESS_MAIN(TestTALQtEngine)
#include "tst_talqtengine.moc"
