// One call line of the voice engine: the call's state and hold state, its dialog set, its SDP
// texts and codec parameters, and its media flows with their RTP sessions and network devices.
// The line pool creates every line once and owns it; a call occupies a line from reservation to
// release. MoIpLine.cpp holds state, SDP and codec parameters, MoIpLineMedia.cpp the flows and
// their set-up, MoIpLineFlowControls.cpp the per-flow controls and statistics.
#pragma once

#include "DeviceProfilingStats.h"
#include "MediaFlowParams.h"
#include "NetMediaFlowInfo.h"
#include "NetMediaFlowStats.h"
#include "SessionAttribute.h"
#include "TALLogConfig.h"
#include "TalEnums.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtNetwork/QHostAddress>

class CodecFactory;
class DtmfTone;
class EngineSettings;
class Logger;
class NetMediaFlow;
class NetworkAudioReaderThread;
class NetworkAudioWriterThread;
class QTimer;
class ResipCallData;
class SdpNegotiator;
class TALRtpSession;
class VirtualDeviceFactory;
class VirtualInputDevice;
class VirtualOutputDevice;

// Calls share this object one after another, so what outlives a call matters. Going to
// LineAvailable deletes the flows and clears the delayed-offer flag; reserveLine clears the call's
// identity and sets the hold state. Codec parameters, session attributes, port range, bind address
// and DSCP values are touched by neither and carry over to the next call unless changed.
class MoIpLine : public QObject
{
    Q_OBJECT
public:
    using CodecParamMap = QMap<QString, QMap<QString, QString>>;

    // LineAvailable ends the call and deletes its flows, CallInProgress starts the call clock, and
    // the two cancel states start the cancel timer. The others just stop that timer. A new value
    // also needs an entry in m_sLineStatusStringMap.
    enum LineStatusType : int {
        LineAvailable = 0,
        LineReserved = 1,
        LineSessionProgress = 2,
        LineToBeFreed = 3,
        CallInProgress = 4,
        CancelSent = 5,
        CancelSentSessionProgress = 6
    };
    // A line starts in FullDuplex, and both reserveLine and unreserveLine put it back there. The
    // numbers are the keys of m_sLineOnHoldStatusStringMap.
    enum LineOnHoldStatusType : int {
        LocalOnHold = 0,
        ReqRemoteOnHold = 1,
        RemoteOnHold = 2,
        ReqFullDuplex = 3,
        FullDuplex = 4,
        ReqInactive = 5,
        Inactive = 6
    };
    // 0: a device is connected to the line's first flow; anything else: none is.
    enum LineMediaStatusType { MediaConnected = 0, MediaNotConnected = 1 };

    static const QMap<int, QString> m_sLineStatusStringMap;
    static const QMap<int, QString> m_sLineOnHoldStatusStringMap;
    // Wait in milliseconds between entering a cancel state and sigCancelAckIsLate.
    static constexpr int cancelAckTimeoutMs = 500;

    // Each pointer may be null and none is deleted by the line. Without codecs, createLocalSDP
    // starts from an empty text.
    MoIpLine(int id,
             CodecFactory *codecs = nullptr,
             EngineSettings *settings = nullptr,
             VirtualDeviceFactory *deviceFactory = nullptr);
    ~MoIpLine() override;

    int getLineId() const
    {
        return m_lineId;
    }
    void setDebugLevel(int level);
    // Gives 0 when the line has no logger.
    int getDebugLevel() const;

    // State
    LineStatusType getLineStatus() const
    {
        return m_status;
    }
    bool isLineAvailable() const
    {
        return m_status == LineAvailable;
    }
    QString getLineStatusString() const;
    // Carries out the side effects of a state change as well as storing it, and takes no lock
    // itself.
    void setLineStatus(LineStatusType status);
    // The collector's return of the line to LineAvailable, which deletes its flows: under the
    // line lock, which the per-flow getters take too.
    void setAvailable();
    // The pool checks availability under its lock; true once reserved.
    bool reserveLine();
    void unreserveLine();
    LineOnHoldStatusType getLineOnHoldStatus() const
    {
        return m_holdStatus;
    }
    QString getLineOnHoldStatusString() const;
    // Records the state and the SDP that went with the one before; no media is paused or resumed
    // by it.
    void setLineOnHoldStatus(LineOnHoldStatusType status);
    LineOnHoldStatusType revertOnHoldStatus();
    void setMediaStatus(LineMediaStatusType status);
    bool isMediaNotConnected() const
    {
        return m_mediaNotConnected;
    }
    int getCallDuration() const;

    // SIP side
    bool addSipSessionHandle(ResipCallData *dialogSet);
    ResipCallData *getSipSessionHandle() const
    {
        return m_dialogSet;
    }
    void setCallInfo(const QString &callId, const QString &caller, const QString &callee);
    QString getCallId() const
    {
        return m_callId;
    }
    QString getCaller() const
    {
        return m_caller;
    }
    QString getCallee() const
    {
        return m_callee;
    }
    void setRemoteContactHost(const QString &host)
    {
        m_remoteContactHost = host;
    }
    QString getRemoteContactHost() const
    {
        return m_remoteContactHost;
    }
    // Has to be set again for each call, because a return to LineAvailable clears it.
    void setDelayedOffer(bool on)
    {
        m_delayedOffer = on;
    }
    bool isDelayedOffer() const
    {
        return m_delayedOffer;
    }
    // Needed before negotiateSDP can succeed. The line keeps the bare pointer, so the negotiator
    // must stay alive as long as it is set.
    void setSdpNegotiator(SdpNegotiator *negotiator)
    {
        m_negotiator = negotiator;
    }

    // SDP texts
    void setLocalSDP(const QString &sdp);
    QString getLocalSDP() const;
    void setRemoteSDP(const QString &sdp);
    QString getRemoteSDP() const;
    // Overwrites the text without keeping the old one. To have it available from
    // getLastNegotiatedSDP, update the hold status first, since that is what takes the copy.
    void setNegotiatedSDP(const QString &sdp);
    QString getNegotiatedSDP() const;
    QString getLastNegotiatedSDP() const;
    // Takes the addresses from the settings passed here, not from those given to the constructor.
    // The result is also stored, so getLocalSDP returns the same text afterwards.
    QString createLocalSDP(int audio, int video, int data, EngineSettings *settings);
    QVector<NetMediaFlowInfo> negotiateSDP(int &error, int &telephoneEventPt);

    // Codec parameters: codec name -> parameter name -> value
    void setExtraCodecParams(const CodecParamMap &params);
    // Changes just the parameters named in the map, whereas setExtraCodecParams replaces
    // everything held.
    void mergeExtraCodecParams(const CodecParamMap &params);
    // The extra parameters stay in force until restoreOneCallCodecParams puts the earlier map
    // back.
    void setExtraCodecParamsOnlyForNextCall(const CodecParamMap &params);
    CodecParamMap getExtraCodecParams() const
    {
        return m_codecParams;
    }
    void setCodecParam(const QString &codec, const QString &name, const QString &value);
    void removeCodecParam(const QString &codec, const QString &name);
    QString getCodecParam(const QString &codec, const QString &name) const;

    // SDP session attributes, by name
    void addSdpSessionAttribute(const QString &name, const QString &value);
    void removeSdpSessionAttribute(const QString &name);
    QString getSdpSessionAttribute(const QString &name) const;

    // Media settings used when flows are created
    void setRtpPortRange(int low, int high);
    int getRtpLowPort() const
    {
        return m_rtpLowPort;
    }
    int getRtpHighPort() const
    {
        return m_rtpHighPort;
    }
    void setRtpBindIP(const QString &address);
    QHostAddress getRtpBindIP() const
    {
        return m_rtpBindAddress;
    }
    void setMediaDSCP(unsigned char dscp, TAL::NetMediaFlowType type);
    void enableAudioPlc(bool on);
    bool isAudioPlcEnabled() const
    {
        return m_audioPlcEnabled;
    }
    void setAudioPlcType(TAL::PLCType type);
    TAL::PLCType getAudioPlcType() const
    {
        return m_audioPlcType;
    }
    // Returns a reference to the line's own copy, so writing through it changes the parameters in
    // place.
    MediaFlowParams &getAudioFlowParams()
    {
        return m_audioFlowParams;
    }

    // Media flows and their set-up
    int allocateMediaFlows(int audio, int video, int data);
    int createMediaFlow(TAL::NetMediaFlowType type, int localPort);
    virtual int negotiateMediaFlowsNumber(int requested, int offered, int &result);
    int answerCall(int audio, int video, int data, EngineSettings *settings);
    int setupRtpMediaForMediaFlow(const NetMediaFlowInfo &info);
    int setupRtpAudioFlow(const NetMediaFlowInfo &info, int index, NetMediaFlow *flow);
    int setupRtpVideoFlow(const NetMediaFlowInfo &info, int index, NetMediaFlow *flow);
    int addMediaDestination(TAL::NetMediaFlowType type, int index);
    int setDTMFPayloadType(int payloadType, int index);
    // The telephone-event payload type last given to the line's flows.
    int getDTMFPayloadType() const
    {
        return m_dtmfPayloadType;
    }
    int sendDtmf(const DtmfTone &tone, int index);
    int terminateRTP(int index);
    virtual void releaseLine();
    // Counts empty slots too, so it can exceed the number of live flows.
    int getNumberOfMediaFlows() const
    {
        return m_flows.size();
    }
    // The descriptions of the line's flows, in flow order.
    QVector<NetMediaFlowInfo> getMediaFlows() const;

    // Per-flow queries and controls (index -1: the default flow)
    NetMediaFlow *getMediaFlow(int index, int &error) const;
    int mediaStreamIsValid(int index) const;
    VirtualInputDevice *getNRT(int index) const;
    VirtualOutputDevice *getNWT(int index) const;
    QString getRemoteAddress(int index, int &error) const;
    int getRemoteRtpPort(int index) const;
    int getLocalRtpPort(int index) const;
    QString getRemoteMediaSourceAddress(int index) const;
    int pauseOutgoingAudio(bool pause, int index);
    int pauseIncomingAudio(bool pause, int index);
    int isOutgoingAudioPaused(int index, bool &paused) const;
    int isIncomingAudioPaused(int index, bool &paused) const;
    int isAudioPlcEnabledForFlow(int index) const;
    int enableAudioPlcForFlow(int index, bool on);
    int getAudioPlcTypeForFlow(int index) const;
    int setAudioPlcTypeForFlow(int index, TAL::PLCType type);
    int getAudioPlcWindowUsecsForFlow(int index) const;
    int setAudioPlcWindowUsecsForFlow(int index, int usecs);
    int isAudioPlcWindowSizeEqualToFlowUSecsPerPkt(int index) const;
    int keepAudioPlcWindowSizeEqualToFlowUSecsPerPkt(int index, bool keep);
    int setRttRequestViaDtmfForLineFlow(unsigned char code, int intervalMs, int index);
    int setRttResponseViaDtmfForLineFlow(unsigned char code, int reEnableMs, int index);
    double getInputMeanPeakLevel(int index, int channel);
    double getOutputMeanPeakLevel(int index, int channel);
    double getCallIncomingBytesPerSec(int index) const;
    double getCallOutgoingBytesPerSec(int index) const;
    int getLastSentExRTPSeqNum(int index, unsigned long long &value) const;
    QString getCallStats(TAL::CallStatNameType name, int index, TAL::CallStatValueType valueType, int &error);
    QString
    getVidProfilingStats(TAL::ProfilingStatNameType name, int index, TAL::CallStatValueType valueType, int &error);
    QString
    getVodProfilingStats(TAL::ProfilingStatNameType name, int index, TAL::CallStatValueType valueType, int &error);
    QString encapsuleJson(const QString &metrics, int index) const;

    // Video, bandwidth and raw-network operations: not available in this engine.
    int getNVRTCurrentDecodedFrameNumber(int index, unsigned long long &value);
    int getNVWTLastSentFrameNumber(int index, unsigned long long &value);
    int pauseOutgoingVideo(bool pause, int index);
    int setCheckRTPPacketsInNonRunningState(int index, bool check);
    int forceCodecKeyFrameOutput(int index);
    int getNVWTSendTimeOfFrame(int index, unsigned long long frame, QString &time);
    int enableNatPinholeDtmfSend(int index, double seconds);
    int setMaxOutgoingBW(int index, double bandwidth);
    int setLastRTPExtSeqNumAckedByReceiver(int index, unsigned long seqNum);
    int getShadowPacket(int index, unsigned long long seqNum, QByteArray &packet, bool &found);
    int injectLostPacket(int index, const char *data, int length, bool marker);
    int getLastAckedExRTPSeqNum(int index, unsigned long long &value);
    int setMinSendWinSizePkts(int index, unsigned int packets);
    int setMaxSendWinSizePkts(int index, unsigned int packets);

Q_SIGNALS:
    void sigCancelAckIsLate(int line);
    void sigRequestHangup(int line);
    // As sent by rtpDtmfStarted, digit is one of 0 to 9, *, #, A to D or R.
    void sigDtmfStarted(int line, char digit);
    void sigDtmfStopped(int line, char digit, int duration);
    void lostIncomingRTPPackets(int line, unsigned long long first, unsigned long long second);
    void newDownstreamBWEstimation(int line, double estimation);
    void newSeqNumAckAvailable(int line, unsigned long long seqNum);
    void missingMediaThresholdOverdue(int line, unsigned char flow);
    void missingMediaRestarted(int line, unsigned char flow);

public Q_SLOTS:
    // Called by the cancel timer's timeout.
    void sipRaceCancelAckLate();
    void rtpStopRequest();
    // Takes the event number, not a character: 10 stands for '*' and 11 for '#'.
    void rtpDtmfStarted(int event);
    void rtpDtmfStopped(int event, int duration);
    void onLostIncomingRTPPackets(unsigned long long first, unsigned long long second);
    void onNewBWEstimationAvailable(double estimation);
    void onNewSeqNumAckAvailable(unsigned long long seqNum);
    void onMissingMediaThresholdOverdue(unsigned char flow);
    void onMissingMediaRestarted(unsigned char flow);

private:
    // Index resolution of the per-flow operations: 0 and the flow (its slot may be empty),
    // -651 without a default flow for -1, -300 out of range.
    int resolveFlow(int index, NetMediaFlow *&flow) const;
    int bindFlowCodec(const NetMediaFlowInfo &info,
                      NetworkAudioReaderThread *reader,
                      NetworkAudioWriterThread *writer,
                      TALRtpSession *session);
    double peakLevel(int index, int channel, bool input);
    double bytesPerSec(int index, bool incoming) const;
    void restoreOneCallCodecParams();
    // The flow pointer must not be used after this call, even though the object may still exist
    // until the session's thread gets to it.
    void deleteFlow(NetMediaFlow *flow);
    // Shared by reserveLine, unreserveLine and setLineOnHoldStatus. Assigning m_holdStatus
    // directly would lose the state that revertOnHoldStatus goes back to.
    void updateHoldStatus(LineOnHoldStatusType status);

    QString m_callId;
    QString m_caller;
    QString m_callee;
    // Last statistics of each flow by flow number, saved on the return to LineAvailable so that
    // they outlast the flow itself.
    QMap<int, NetMediaFlowStats> m_finalFlowStats;
    QMap<int, DeviceProfilingStats> m_finalReadProfiling;
    QMap<int, DeviceProfilingStats> m_finalWriteProfiling;
    quint8 m_lineId;
    TALLogConfig m_logConfig;
    LineStatusType m_status = LineAvailable;
    LineOnHoldStatusType m_holdStatus = FullDuplex;
    LineOnHoldStatusType m_previousHoldStatus = FullDuplex;
    // Starts true, and setMediaStatus makes it false only for MediaConnected.
    bool m_mediaNotConnected = true;
    bool m_delayedOffer = false;
    // In seconds. Reset when a call begins and written when the line becomes available; during a
    // call getCallDuration works from m_callStartTime instead.
    int m_callDuration = 0;
    // These bounds hold until setRtpPortRange, which stores its arguments as given, so the caller
    // must pass the lower one first.
    int m_rtpLowPort = 15000;
    int m_rtpHighPort = 65534;
    // A null address until setRtpBindIP is called.
    QHostAddress m_rtpBindAddress;
    MediaFlowParams m_audioFlowParams;
    // setCodecParam, getCodecParam and removeCodecParam look codecs up in upper case, while the
    // map setters store keys unchanged. Maps passed to those should therefore use upper-case codec
    // names.
    CodecParamMap m_codecParams;
    // Has meaning only while m_nextCallOnly is true; restoring empties it.
    CodecParamMap m_savedCodecParams;
    // Borrowed, like m_negotiator and m_deviceFactory; the destructor leaves all three alone.
    CodecFactory *m_codecs;
    SdpNegotiator *m_negotiator = nullptr;
    VirtualDeviceFactory *m_deviceFactory;
    // This and the next three are read from the engine's settings once, at construction, so later
    // changes there do not reach an existing line.
    unsigned char m_defaultSipDscp = 0;
    unsigned char m_defaultAudioDscp = 0;
    unsigned char m_defaultVideoDscp = 0;
    int m_defaultDscpPolicy = 2;
    // Written by setMediaDSCP, which leaves the engine's default for audio untouched; the video
    // pair works the same way.
    unsigned char m_audioDscp = 0;
    unsigned char m_videoDscp = 0;
    // In milliseconds.
    unsigned m_missingMediaThresholdMs = 0;
    bool m_hangupOnMissingMedia = false;
    bool m_audioPlcEnabled = false;
    TAL::PLCType m_audioPlcType = TAL::PLC_NONE;
    // Mutable so that const per-flow getters can lock it. It keeps setAvailable from deleting
    // flows while one of them is being read.
    mutable QMutex m_lineLock;
    ResipCallData *m_dialogSet = nullptr;
    // Owned by the line, which deletes whatever is left in its destructor. The position is the
    // flow index, and a slot may be null, so test it before use.
    QVector<NetMediaFlow *> m_flows;
    // Refers to a flow in m_flows and owns nothing. It has to be cleared whenever that flow leaves
    // the list, or index -1 would lead to a deleted object.
    NetMediaFlow *m_defaultFlow = nullptr;
    QString m_localSdp;
    QString m_remoteSdp;
    QString m_negotiatedSdp;
    // The negotiated text as it stood at the latest hold update.
    QString m_lastNegotiatedSdp;
    QString m_remoteContactHost;
    // At most one entry per name, in the order in which createLocalSDP writes them.
    QList<SessionAttribute> m_sessionAttributes;
    // A child of the line, so QObject deletes it with its parent.
    QTimer *m_cancelAckTimer;
    // Invalid until the first CallInProgress, hence the isValid() tests before elapsed() is read.
    QElapsedTimer m_callStartTime;
    // True from setExtraCodecParamsOnlyForNextCall until the saved parameters are restored.
    bool m_nextCallOnly = false;
    // The initial 101 lies in RTP's dynamic payload type range, 96 to 127.
    int m_dtmfPayloadType = 101;
    // Owned and deleted by the line. The MediaLog functions accept a null logger, but direct calls
    // on it need their own test, as in setDebugLevel.
    Logger *m_logger;
};
