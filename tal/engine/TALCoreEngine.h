// The core of the voice engine: owns the settings, codec catalogue, device registry, line pool,
// media clock and SIP handler; its own thread runs the SIP stack and the engine's event slots.
//
// Files: TALCoreEngine.cpp (construction, init, shutdown, destructor, log levels, version),
// TALCoreEngineThread.cpp (the engine thread's start-up and the notifier connections),
// TALCoreEngineErrors.cpp (error catalogue), TALCoreEngineDevices.cpp (device disconnection and disposal),
// TALCoreEngineEvents.cpp (the SIP and line event slots and event delivery),
// TALCoreEngineSip.cpp (SIP configuration and accounts), TALCoreEngineBehaviour.cpp (behaviour settings),
// TALCoreEngineCalls.cpp (placement and answering), TALCoreEngineInCall.cpp (in-call operations),
// TALCoreEngineStats.cpp (call statistics and call information),
// TALCoreEngineGraph.cpp (device graph), TALCoreEngineDevices.cpp also sound-card, file and filter devices,
// TALCoreEngineControls.cpp (audio controls), TALCoreEngineCodecs.cpp (codecs and per-line SDP),
// TALCoreEngineNetwork.cpp (network getters, binary media, IAX stubs).
#pragma once

#include "TALLogConfig.h"
#include "TalCallOptions.h"
#include "TalEnums.h"
#include "Tracewell.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>

#include <atomic>

// Presents the voice engine as one QThread subclass whose public face is plain ids, int result
// codes and Qt signals. Callers name lines, accounts, devices and filter stages by number, and
// private helpers turn some of those numbers into objects. SIP, RTP and line activity arrives
// through the received and reported slots and leaves as a signal, a registered callback or an
// encoded line on the remote signalling channel. Several threads touch this state, so startup and
// shutdown progress sits in atomics and device work has its own mutex. Settings, registry, line
// pool and SIP handler are shared with other classes through raw pointer getters.
class CodecFactory;
class EngineSettings;
class FilterDevice;
class FilterFactory;
class FilterInputDevice;
class FilterOutputDevice;
class Logger;
class MoIpLine;
class MoIpLineManager;
class MvAudioHwWrapperIface;
class MvSipHandlerIface;
// The network classes appear here as pointers alone, so a forward declaration is enough. Code that
// calls into them, or deletes them, needs the full headers: deleting through an incomplete type
// would not run the destructor properly.
class QTcpServer;
class QTcpSocket;
class SlotListener;
class TimeTicker;
class VirtualAudioDevice;
class VirtualAudioInputDevice;
class VirtualAudioOutputDevice;
class VirtualDevice;
class VirtualDeviceFactory;
class VirtualDeviceGlobalConfig;
class VirtualInputDevice;
class VirtualOutputDevice;

class RefusalReport;
// A QThread object belongs to the thread that created it, not to the thread it starts. A queued
// slot of this class therefore runs in the engine thread only if the object's affinity has been
// moved there; keep that in mind before connecting anything new to these slots.
class TALCoreEngine : public QThread
{
    Q_OBJECT
public:
    explicit TALCoreEngine(const TALLogConfig &logConfig);
    // Qt aborts the program when a QThread is destroyed while its thread is still running, so
    // run() must have returned before the base class destructor is reached.
    ~TALCoreEngine() override;

    int init();
    int shutdown();
    bool initDone() const;

    static QString getVersionInfo();
    QStringList getAvailableNetworkAddresses();
    int setDevicesDebugLevel(TAL::LogLevelType level);
    // The level comes first here and the target second, and setDeviceDebugLevel uses the same
    // order. The line setters further down mostly take the line first, so check the order before
    // copying a call.
    int setModuleDebugLevel(TAL::LogLevelType level, TAL::ModuleNameType module);
    int setLogfileMaxSize(int size);
    int setLogfileRotationRange(int count);
    int initAudioSubSystem();
    // The three arguments correspond to m_optionsKeepAlives, m_optionsKeepAliveMs and
    // m_optionsKeepAliveMaxForwards. The last is stored in an unsigned char, so a maxForwards
    // above 255 cannot be held: converted unchecked, 300 would become 44.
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
    // Takes the plain port and the TLS port side by side as two ints, so swapping them compiles
    // silently. setDefaultSipRegistrar has the same shape, and both match the private
    // setDefaultServer, which adds a flag to tell proxy from registrar.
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
    // Blocks the calling thread, unlike registerSipAccount. Registration results are delivered by
    // slots of the engine thread, so a wait made in that thread would hold up the very event that
    // should end it. Another thread can end the wait through
    // stopWaitingRegisterCompletionForAccount.
    int registerSipAccountBlocking(int account, int timeout);
    void stopWaitingRegisterCompletionForAccount(int account);

    // Behaviour settings (TALCoreEngineBehaviour.cpp).
    int setMaxUsableLines(int sipLines, int iaxLines);
    int setInternalAudioFormat(int sampleRate, int bitsPerSample, int channels);
    int enableSipDebug(bool on);
    TalCallOptions getDefaultCallOptions();
    void setDefaultCallOptions(const TalCallOptions &options);
    int setActiveSipAccount(int account);
    int getActiveSipAccount();
    int setSipAccountExpirationTime(int account, int seconds);
    int setSipAccountDigestUsername(int account, const QString &name);
    int enableSipMethod(const QString &method, const QString &contentType);
    int disableSipMethod(const QString &method);
    QString getEnabledSipMethods();
    int enableDoNotDisturb(bool on);
    // The state comes back through the reference and the return value is left for the result code,
    // so look at the code before using on. The other getters here with a bool &on parameter follow
    // the same pattern.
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
    // Takes its options for this one call as an argument, whereas the shorter start methods have
    // no such parameter. Changing the stored defaults with setDefaultCallOptions is therefore not
    // needed to vary a single call.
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
    // Takes ints, but the limits are kept as quint16. A value must be checked before it is stored,
    // because conversion wraps: 70000 would turn into 4464.
    int setRtpPortRange(int lowest, int highest);
    int sendDtmf(int line, char digit, int durationMs);
    int sendSipInfo(int line, const QString &body, const QString &contentType);
    int subscribeToService(int account, const QString &uri, const QString &event, const QString &accept, int expiry);
    int unsubscribeFromService(int account, const QString &uri, const QString &event);
    int sendSipMessage(int account, const QString &destination, const QString &text);
    int sendSipNotify(int account, const QString &destination, const QString &body);
    int sendNotifyUpdate(int account, const QString &event, const QString &contentType, const QString &body);
    // Keyed by account, event and content type: removeServiceSubscriptionHandling takes exactly
    // these three, without the body and expiry. An entry can thus be removed without knowing the
    // body it was added with.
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
    // The answer is an int with no separate error argument, so a refusal such as an invalid line
    // can be told from the paused state only by the value itself. Do not reduce the result to a
    // bool at the call site.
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
    // Times in microseconds are returned as qint64 because a 32-bit int would overflow after 2147
    // seconds, roughly 36 minutes. getCallRfc3550JitterMSecs reports in milliseconds instead, so
    // the two jitter values differ in scale by 1000.
    qint64 getCallCurrentRTTUSecs(int line);
    qint64 getCallDtmfRtt(int line);
    qint64 getCallJitterUSecs(int line);
    double getCallRfc3550JitterMSecs(int line);
    double getCallIncominBytesPerSec(int line);
    double getCallOutgoingBytesPerSec(int line);
    // The result is text, which leaves no room for an error code, so ok reports whether the string
    // is usable. The statistic, the flow within the line and the kind of value are chosen
    // separately; flowZeroStat covers the frequent case of flow 0 with the last value.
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
    // The sequence is 64 bits wide, so it can go on counting past 65535, where the 16-bit sequence
    // number in an RTP header wraps to 0. The packet and its flag come back through the references
    // and the return value is the result code.
    int getShadowPacket(int line, quint64 sequence, QByteArray &packet, bool &flag);
    int injectLostPacket(int line, const char *data, int length, bool flag);
    // Hands out the same pointer as getLineManager. It is the engine's own pool and not a copy, so
    // a change made through it is seen by the engine at once.
    MoIpLineManager *getLinePool() const
    {
        return m_lines;
    }

    // This group works at three widths: the whole graph, one input and output pair, and the
    // disposal of devices. Take a device out of its connections before disposing of it, or the
    // other end could be left with a pointer to a dead object.
    void disconnectAllVDs();
    int disconnectDevices(int inputId, int outputId);
    void disposeVDs();
    void disposeSingleVD(VirtualDevice *device);
    void init_rollback_s1();

    // Device graph (TALCoreEngineGraph.cpp).
    int connectDevices(int inputId, int outputId);
    int disconnectDevice(int deviceId);
    QString dumpConnections();
    int connectLineToDevice(int line, int outputId);
    int connectLineFlowToDevice(int line, int flow, int outputId);
    int connectLineToLine(int firstLine, int secondLine);
    int connectDeviceToLine(int inputId, int line);
    int connectDeviceToLineFlow(int inputId, int line, int flow);
    int disconnectLineFromDevice(int line, int outputId);
    int disconnectLineFlowFromDevice(int line, int flow, int outputId);
    int disconnectLineFromLine(int firstLine, int secondLine);
    int disconnectDeviceFromLine(int inputId, int line);
    int disconnectDeviceFromLineFlow(int inputId, int line, int flow);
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
    // Raw network endpoints have their own ids and their own connect and disconnect pairs. Undo a
    // connection with the method of the same direction, since line to network and network to line
    // are separate edges.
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
    // The lookups differ in the type they return. findVdById yields the common device type,
    // findVidById and findVodById yield one direction, and the audio variants narrow that to audio
    // devices. Use the narrowest that fits, so that a wrong kind of id is caught at the lookup and
    // not at a later cast.
    VirtualInputDevice *findVidById(int id);
    VirtualOutputDevice *findVodById(int id);
    VirtualDevice *findVdById(int id);
    VirtualAudioInputDevice *findVaidById(int id);
    VirtualAudioOutputDevice *findVaodById(int id);
    VirtualAudioDevice *findVadById(int id);
    FilterDevice *getFilterByFilterId(int id);
    // The names cross over: this Vid lookup returns a FilterOutputDevice, and the Vod lookup below
    // returns a FilterInputDevice. What leaves a filter is an input for whatever is connected
    // after it. Go by the return type when choosing between the two.
    FilterOutputDevice *getFilterVidByFilterId(int id);
    FilterInputDevice *getFilterVodByFilterId(int id);
    // Returns the stored counter and does not walk the graph, so code that adds or removes a
    // connection has to keep m_deviceConnectionCount in step.
    int getDeviceConnectionCount() const
    {
        return m_deviceConnectionCount;
    }

    // Audio devices, files and filters (TALCoreEngineDevices.cpp).
    int getDefaultAudioInputDevice();
    int getDefaultAudioOutputDevice();
    // The three numbers describe linear audio and fix its data rate. At 8000 Hz, 16 bits and one
    // channel, a second takes 8000 * 2 * 1 = 16000 bytes.
    int getAudioInputDevice(const QString &name, int sampleRate, int bitsPerSample, int channels);
    int getAudioOutputDevice(const QString &name, int sampleRate, int bitsPerSample, int channels);
    int getFileInputDevice(const QString &path, bool loop, int loopDelaySecs);
    int getFileOutputDevice(const QString &path);
    int disposeFileInputDevice(int id);
    int disposeFileOutputDevice(int id);
    int createFilterDevice(const QString &type);
    int resetFilterDevice(int stage);
    int disposeFilterDevice(int stage);
    QStringList getAudioDeviceList(TAL::AudioDeviceType type);
    QStringList getAudioInputDeviceList();
    QStringList getAudioOutputDeviceList();
    QString listAudioDevices(TAL::AudioDeviceType type);
    QString listAudioInputDevices();
    QString listAudioOutputDevices();
    QStringList getVideoDeviceList();
    int pauseDevice(bool pause, int id);
    int isDevicePaused(int id);
    int getNumberOfFreeLines();
    int getNumberOfBusyLines();
    int getDefaultVideoInputDevice();
    int getDefaultVideoOutputDevice();
    int getVideoInputDevice(const QString &name);
    int getVideoOutputDevice(const QString &name, int width, int height);
    int getGenericFrameBufferVideoInputDevice(const QString &name, int width, int height, int format, int fps);
    // The call carries no pixel format; that is a parameter of
    // getGenericFrameBufferVideoInputDevice, where the device is obtained. The length is passed
    // explicitly because the buffer is a raw pointer that may contain zero bytes.
    int setDeviceCurrentFrame(int id, const char *frame, int length, int width, int height);
    int getFileVideoInputDevice(const QString &path, bool loop, int loopDelaySecs);
    int getFileVideoOutputDevice(const QString &path);
    int getFileMultimediaInputDevice(const QString &path, bool loop, int loopDelaySecs);
    int getFileMultimediaOutputDevice(const QString &path);
    int getVideoFrameWidth(int id);
    int getVideoFrameHeight(int id);
    int enableVideoResAdaptationForVideoOutputDevice(int id, bool enable);
    int forceCodecKeyFrameOutput(int line, int flow);
    int enableNATPinholeDTMFSend(int line, int flow, bool enable);
    int setCheckRTPPacketsInNonRunningState(int line, int flow, bool check);
    // The counter is returned through the reference because it needs 64 bits, and the int return
    // carries the result code. Do not read value when the call reports an error.
    int getCurrentProgressiveFrameNumber(int line, int flow, unsigned long long &value);
    int getLastSentExRTPSeqNum(int line, int flow, unsigned long long &value);
    int getCurrentVideoFrame(int id);
    int getCurrentFrameNumber(int id);
    int getNetworkServerDevice(TAL::NetworkProtocolType protocol, int port, const QString &codec);
    int getNetworkClientDevice(TAL::NetworkProtocolType protocol, int port, const QString &address);
    // Takes one id and returns another: a network endpoint has an input and an output side, and
    // connectDevices expects the id of a side. getNetworkOutputDevice is the counterpart for the
    // other direction.
    int getNetworkInputDevice(int id);
    int getNetworkOutputDevice(int id);
    int getRawNetworkPort(int id);
    int skipRawNetworkOutgoingMilliSecs(int id, int msecs);
    // Unlike the sound-card getters, this also takes the packet length. For linear audio at 8000
    // Hz, 16 bits, one channel and 20 ms, a packet holds 16000 * 20 / 1000 = 320 bytes.
    int setNetworkDeviceAudioParams(int id, int sampleRate, int bitsPerSample, int channels, int msecsPerPacket);
    int getLastAckedExRTPSeqNum(int line, int flow, unsigned long long &value);
    int getLastSentFrameNumber(int line, int flow, unsigned long long &value);
    int setLineLastRTPExtSeqNumAckedByReceiver(int line, int flow, unsigned long long value);
    int pauseLineOutgoingVideo(bool pause, int line, int flow);
    int getLineSendTimeOfFrame(int line, int flow, unsigned long long frame, QString &time);
    int setFlowMaxOutgoingBW(int line, int flow, double bandwidth);

    // Device and line audio controls (TALCoreEngineControls.cpp).
    int setDeviceVolumeLevel(int id, int level);
    int getDeviceVolumeLevel(int id);
    int enableDeviceMediaCaching(int id, int msecs);
    int dumpDeviceCachedMedia(int id, const QString &path);
    int enableEchoCancelBetweenDevices(int inputId, int outputId);
    int isDeviceEchoCancelEnabled(int inputId);
    int disableDeviceEchoCancel(int inputId);
    int pauseDeviceEchoCancel(bool pause, int inputId);
    int enableDeviceEchoSuppression(bool enable, int inputId);
    int enableDeviceEchoCancelLmsFilter(bool enable, int inputId);
    int setDeviceEchoSuppressionParameters(double lower, double upper, int switchMsecs, int maxDivider, int inputId);
    // The roles are reversed compared with the other getters: the level is the return value and
    // the result code goes into the reference. A level of 0.0 alone therefore does not tell
    // silence from a refused call.
    double getDevicePeakLevel(int id, TAL::AudioChannelType channel, int &result);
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
    int setLineAudioJitterBufferSize(int line, int minimum, int maximum);
    // Both bounds come back by reference so that a minimum and maximum are read together, with the
    // return value kept for the code. The setter takes them in the same order, minimum first.
    int getLineAudioJitterBufferSize(int line, int &minimum, int &maximum);
    int setLinesAudioJitterBufferSize(int minimum, int maximum);
    int enableIncomingLineVad(bool enable, int line);
    int enableOutgoingLineVad(bool enable, int line);
    int enableIncomingLineAgc(bool enable, int line);
    int enableOutgoingLineAgc(bool enable, int line);
    int setOutgoingLineAgcDynamicRangePercent(int line, double percent);
    int setOutgoingLineAgcMaxAmplificationRate(int line, double rate);
    int setOutgoingLineAgcAmplificationIncreaseStep(int line, double step);
    int enableIncomingLineNoiseReduction(bool enable, int line);
    int isLineAudioPlcEnabled(int line);
    int enableLineAudioPlc(int line, bool enable);
    int getLineAudioPlcType(int line);
    int setLineAudioPlcType(int line, int type);
    int isLineFlowAudioPlcEnabled(int line, int flow);
    // Addresses a single flow, while enableLineAudioPlc names only the line. The size, type and
    // window calls below come in the same flow-level form, so settings can differ between the
    // flows of one line.
    int enableLineFlowAudioPlc(int line, int flow, bool enable);
    int getLineFlowAudioPlcType(int line, int flow);
    int setLineFlowAudioPlcType(int line, int flow, int type);
    int setLineFlowAudioPlcWindowSize(int line, int flow, int usecs);
    int getLineCurrentAudioPLCWindowUsecs(int line, int flow);
    int isLineFlowAudioPlcWindowSizeEqualToFlowMillisecondsPerPacket(int line, int flow);
    int keepLineFlowAudioPlcWindowSizeEqualToFlowMillisecondsPerPacket(int line, int flow, bool keep);
    int setRttRequestViaDtmfForLineFlow(int event, int periodSecs, int line, int flow);
    int setRttResponseViaDtmfForLineFlow(int event, int pauseSecs, int line, int flow);
    int setLineVideoJitterBufferSize(int line, int minimum, int maximum);
    int getLineVideoJitterBufferSize(int line, int &minimum, int &maximum);
    int setLinesVideoJitterBufferSize(int minimum, int maximum);
    int setOutputMinSendWinPkts(int line, int flow, unsigned packets);
    int setOutputMaxSendWinPkts(int line, int flow, unsigned packets);
    QString getManualSipMethods();
    int enableManualSipInfoResponse(bool enable);
    int enableManualSipMessageResponse(bool enable);
    // Belongs to the manual response mode: sigRequestSipInfoManualResponse names the line that is
    // waiting, and this call supplies the code, reason and body for it. respondToSipMessage plays
    // the same part for sigRequestSipMessageManualResponse.
    int respondToSipInfo(int line, int code, const QString &reason, const QString &body);
    int respondToSipMessage(int line, int code, const QString &reason, const QString &body);

    // Codecs and per-line SDP (TALCoreEngineCodecs.cpp).
    int enableAudioCodec(const QString &name);
    int disableAudioCodec(const QString &name);
    int enableAllAudioCodecs();
    int disableAllAudioCodecs();
    QString getAvailableAudioCodecs();
    // The priority is expressed by the position of a name in the list, so the order of the strings
    // matters and must survive any copying or filtering on the way here.
    int setAudioCodecPriority(const QStringList &names);
    int enableVideoCodec(const QString &name);
    int disableVideoCodec(const QString &name);
    int enableAllVideoCodecs();
    int disableAllVideoCodecs();
    QString getAvailableVideoCodecs();
    int setSdpCustomAttributeForLine(const QString &name, const QString &value, int line);
    int removeSdpCustomAttributeForLine(const QString &name, int line);
    QString getSdpCustomAttributeForLine(const QString &name, int line);
    // The value is keyed by codec, parameter name and line together. The remove and get calls need
    // the same three, so the same parameter can hold different values on two lines.
    int setCodecParamForLine(const QString &codec, const QString &param, const QString &value, int line);
    int removeCodecParamForLine(const QString &codec, const QString &param, int line);
    QString getCodecParamForLine(const QString &codec, const QString &param, int line);
    // The parameters are named for TOS, while setMediaQosDscpForLine takes a DSCP. In the IP
    // header the DSCP is the upper six bits of the TOS byte, so DSCP 46 corresponds to TOS 46 * 4
    // = 184. Convert before moving a value from one call to the other.
    int setQosDefaultValues(unsigned int sipTos, unsigned int audioTos, unsigned int videoTos);
    int setDscpAdjustPolicy(int policy);
    int setMediaQosDscpForLine(int line, int mediaType, unsigned int dscp);

    // Network and miscellaneous call API (TALCoreEngineNetwork.cpp).
    QString lookupDnsName(const QString &hostName);
    int getLocalSipPort();
    int getLocalRtpPort(int line);
    int getRemoteRtpPort(int line);
    QString getRemoteAddress(int line);
    QString getRemoteSignalingAddress(int line);
    int terminateRTP(int line);
    int enableBinaryMiddleware(bool enable);
    bool isBinaryMiddlewareEnabled() const;
    int IAXRegister(const QString &user, const QString &password, const QString &host, const QString &port);
    int answerIaxCall(int line, int audio, int video, int data);
    int answerIaxAudioCall(int line);
    MoIpLineManager *getLineManager() const
    {
        return m_lines;
    }

    // Const, like generateXmlErrorMessage, so looking up an unknown code must leave m_errorStrings
    // as it is. The catalogue is filled by populateErrorStrings, which has to run before a text
    // can be found.
    QString getErrorMessage(int code) const;
    QString generateXmlErrorMessage(int code) const;
    // Text content for the engine's XML documents: "<", ">" and "&" become entities.
    static QString xmlEscaped(const QString &text);

    // There is a single slot, m_callback, so the engine serves one callback at a time, and a new
    // registration takes the place of the earlier one.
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
    // Null until the handler has been created. The SIP stack lives in the engine thread, and
    // inSipThread, which carries work over to it, is private; an outside user of this pointer has
    // to mind the thread on its own.
    MvSipHandlerIface *getSipHandler() const
    {
        return m_sipHandler;
    }
    // Null before the media clock exists, so a caller that may run early must test the pointer.
    TimeTicker *getMediaClock() const
    {
        return m_timeTicker;
    }

    // The accepted levels of the logging library for an engine level.
    static int deviceLogLevel(int level);
    // Static and free of engine state: the result depends on the number passed in.
    // applyModuleDebugLevel takes a level that has already been through this kind of mapping, so
    // do not hand it a raw engine level.
    static int moduleLogLevel(int level);

Q_SIGNALS:
    void sigInitDone();
    void requestInternalShutdown();

    // Strings are passed by value, and in a queued connection Qt copies the arguments, so a
    // receiver in another thread does not depend on the lifetime of the emitter's variables.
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
    // Carries one digit, whatever the route. DTMF reaches the engine as text through
    // sipReceivedDtmf and as a digit through the two rtpReceivedDtmf slots, so the SIP text has to
    // be reduced to a character first.
    void sigRecvdDTMF(int line, char digit);
    void sigRegistrationOk(int account, int seconds, QString callId);
    void sigRegistrationFail(int account, int code, QString callId);
    void sigSecureHandshakeRegistrationFail(int account, int code, QString callId);
    // Just before sigRegistrationFail: why it failed (a TAL::RegistrationFailureCause and, for
    // a failed TLS handshake, a TAL::TlsFailureReason).
    void sigRegistrationFailureCause(int account, int code, int cause, int tlsReason);
    void sigNewRegisteredUser(QString contact);
    void sigOnHoldOk(int line);
    void sigOnHoldFail(int line);
    void sigOnIncomingNotify(int account, QString event, QString uri, QString body);
    void sigSipError(int line, int code, QString text);
    // The flow is an int here, but lineReportedMissingMedia receives it as an unsigned char. The
    // widening loses nothing, since 0 to 255 fits.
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
    // Public slots are also ordinary methods. A direct call runs in the caller's thread, while a
    // queued connection runs the slot in the thread this object belongs to, so the way of calling
    // decides which thread touches the state.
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
    // The first number is an account, not a line as in the call slots around it. Both are plain
    // ints, so the compiler will not notice if one is passed on in place of the other.
    void sipReceivedSubscribe(int account, QString from, QString event);
    // Takes const references where neighbouring slots take values. Qt normalises both forms to the
    // same signature, so a connection made by signature string matches either one.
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
    // One key press gives two calls, this one and rtpReceivedDtmfStop, and the duration is known
    // only at the second. Code that reports a digit from both would announce the same press twice.
    void rtpReceivedDtmfStart(int line, char digit);
    void rtpReceivedDtmfStop(int line, char digit, int duration);
    void lineReportedMissingMedia(int line, unsigned char flow);
    void lineReportedMediaRestarted(int line, unsigned char flow);
    void lineRequestedHangup(int line);

private Q_SLOTS:
    // Audio devices, files and filters (TALCoreEngineDevices.cpp).
    void fileReadingFinished();
    // IAX (TALCoreEngineNetwork.cpp): nothing is connected to these in this engine.
    void iaxReceivedRinging(int lid);
    void iaxRemotePartyAnswered(int lid);
    void onIncomingIaxCall(int line);
    void onIaxReceivedHangUp(int line, uchar causeCode, QString reason);
    void onIaxRegisterOK(int line);
    void onIaxRegisterFailure(int line);
    void onIaxCallRemoteReject(int line, QString i_reason, uchar i_causecode);

protected:
    // Entered through QThread::start(). Calling run() directly would execute the whole engine loop
    // in the caller's thread and never create the engine's own.
    void run() override;

private:
    void populateErrorStrings();
    void openMainLogger(const TALLogConfig &logConfig);
    bool connectNotifier();
    void applyConfiguredLogLevel();
    int applyModuleDebugLevel(int accepted, int module);
    // placeholder
    int priv_enableRemoteSignaling(bool enable);
    void closeRemoteSignalServer();
    // The priority defaults to severe, so pass a lower one explicitly for refusals that are part
    // of normal use. The text and the operation are separate C strings, which lets several methods
    // share one message and still name themselves.
    void logRefused(const char *text, const char *operation, int priority = TRWL::PRIO_SEVERE);
    void emitTalSignal(TAL::TALEventType event, int line, const QString &text);
    void sendRemoteSignal(TAL::TALEventType event, int line, const QString &text);
    // Expects a finished channel line, not a document. By the encoding above, a document of 13
    // bytes is padded to 16, becomes 24 Base64 characters and ends as 26 bytes with its CRLF.
    void writeRemoteSignal(const QByteArray &line);
    void restartRemoteSignalIdleTimer(QTcpSocket *client);
    // A line event without text: its log line, its Qt signal and its engine event.
    void reportLineEvent(const char *format, int line, void (TALCoreEngine::*signal)(int), TAL::TALEventType event);
    void startMediaClock();
    QString registerCallId(int account) const;
    bool isValidAccount(int account) const;
    // Serves the proxy and the registrar alike. The bool decides which of them is set and kind is
    // text, so the two arguments must agree at the call site or a message would name the wrong
    // server.
    int setDefaultServer(const char *kind, const QString &host, int port, int tlsPort, bool proxy);
    // Runs f in the engine thread, where the SIP stack lives, and returns its result.
    template<typename F>
    auto inSipThread(F f) -> decltype(f());
    // The counterpart of the wait in registerSipAccountBlocking. Success and failure both have to
    // lead here, otherwise the blocked caller would sit out its timeout although the outcome is
    // already known.
    void wakeRegistrationWaiter(int account);
    void takeDefaultAudioDevices();

    // This pointer, m_codecs, m_registry, m_lines and m_shutdownLock have no initialiser here,
    // unlike the pointers set to nullptr below. The constructor must assign them before anything
    // reads them, since their value is indeterminate until then.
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
    // A QMutex is not recursive by default, so a method that holds it must not call another that
    // locks it again: the thread would wait for itself.
    QMutex m_deviceOpMutex;
    QMutex *m_shutdownLock;
    int m_dtmfDeliveryMode = 1;
    QString m_applicationPath;
    QString m_separator;
    // With RTCP on the port after RTP, as is customary, an upper limit of 65534 leaves 65535, the
    // last valid port, for RTCP. Together with the lower limit the default range spans 65534 -
    // 15000 + 1 = 50535 ports.
    quint16 m_highestRtpPort = 65534;
    quint16 m_lowestRtpPort = 15000;
    int m_deviceConnectionCount = 0;
    std::atomic<int> m_lastInternalResult{0};
    // Read together with m_startupFailed: while both are false the startup is still undecided. A
    // thread that waits for the engine must test both, because waiting for this flag alone would
    // not end after a failed start.
    std::atomic<bool> m_initialised{false};
    std::atomic<bool> m_startupFailed{false};
    std::atomic<bool> m_shutdownDone{false};
    std::atomic<bool> m_waitingForSipShutdown{false};
    // A plain bool among atomics, so it gives no protection between threads. Reads and writes have
    // to stay in one thread or under one common lock.
    bool m_shutdownInProgress = false;
    bool m_optionsKeepAlives = true;
    // The interval is in milliseconds: 120000 is two minutes.
    int m_optionsKeepAliveMs = 120000;
    unsigned char m_optionsKeepAliveMaxForwards = 70;
    // Load it into a local variable once, test that for null and call through it. Loading it a
    // second time for the call could yield null if another thread changes the callback in between.
    std::atomic<TalEventCallback> m_callback{nullptr};
    QMap<int, QString> m_errorStrings;
    TalCallOptions m_defaultCallOptions;
    // QMap::value returns 0 for a key that was never stored, so a missing entry reads the same as
    // a stored 0. Use contains where that difference matters.
    QMap<int, int> m_holdStatus;
    QTcpServer *m_remoteSignalServer = nullptr;
    RefusalReport *m_remoteSignalRefusals = nullptr; // child of the server
    // Holds one client, so a further connection has to be refused or must replace this one. A
    // socket taken from QTcpServer::nextPendingConnection is a child of the server and dies with
    // it, so this pointer must be cleared when the server goes.
    QTcpSocket *m_remoteSignalClient = nullptr;
    // Lets another thread find out whether there is a client without touching the socket, which
    // may be used only in its own thread. It has to change together with m_remoteSignalClient.
    std::atomic<bool> m_hasRemoteSignalClient{false};
    qint64 m_remoteSignalInput = 0;

    // Calls (TALCoreEngineCalls.cpp, TALCoreEngineInCall.cpp, TALCoreEngineStats.cpp).
    int placeSipCall(MoIpLine *line, const QString &destination, const TalCallOptions &options);
    // The argument list is wide enough for the start variants: destination, a chosen line, a from
    // identity, and audio and video given separately. Both media arguments are unsigned and
    // adjacent, so keep audio before video.
    int placeCall(const QString &destination, int line, const QString &from, unsigned audio, unsigned video);
    int answerCall(int line, int audio, int video, int data);
    int rejectForMedia(MoIpLine *line, int error);
    // BYE for an established call; a BYE that cannot go gives the line back to the pool.
    int endEstablishedCall(MoIpLine *line);
    // The statistic text of flow 0 with the value "last", and the line's code.
    QString flowZeroStat(int line, TAL::CallStatNameType stat, int &error);
    // Device graph, devices and filters (TALCoreEngineGraph.cpp, TALCoreEngineDevices.cpp).
    // The line of a valid id; null after logging the refusal for an invalid one.
    MoIpLine *validLine(int line, const char *operation);
    // Adds to validLine what the peak level getters need: they return a double, so the refusal
    // code has to go through result. On a null return the caller should stop and leave result as
    // set here.
    MoIpLine *peakLevelLine(int line, const char *operation, int &result);
    int connectPair(int inputId, int outputId, const QList<MoIpLine *> &lines);
    // Turns a filter stage into the device id of one of its sides, chosen by inputSide, so that
    // filter connections can go through the same id-based calls as other devices. The warning is
    // optional and null by default, so test it before logging.
    int findFilterSide(int stage, bool inputSide, const char *notFound, const char *warning = nullptr);
    // Takes the common device type, so the input and output disposal methods can share it. The
    // caller has to make sure that the device really is a file device, because the parameter type
    // does not show it.
    int disposeFileDevice(VirtualDevice *device);
    void disposeFilterStages();
    // This pointer and the two factories below start as null, so a device method must not use them
    // before the audio subsystem has been set up.
    MvAudioHwWrapperIface *m_audioHardware = nullptr;
    VirtualDeviceFactory *m_deviceFactory = nullptr;
    FilterFactory *m_filterFactory = nullptr;
    QList<FilterDevice *> glistFilter;
    bool m_audioInitialised = false;
};
