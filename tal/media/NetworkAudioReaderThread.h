// Input device bringing the remote party's audio of one media flow into the
// engine: one RTP packet per media-clock tick from the flow's session, analysed
// (sequence, loss, jitter, round-trip time), telephone events reported, audio
// decoded into the de-jitter ring with concealment of what was lost.
#pragma once

#include "CodecParams.h"
#include "NetMediaFlowStats.h"
#include "VirtualAudioInputDevice.h"

#include <QtCore/QSharedPointer>

#include <atomic>
#include <memory>
#include <vector>

class MediaCodec;
class NetMediaFlow;
class RawMediaNetworkAudioDevRingBuffer;
class TALNetworkEngine;
class TALRtpSession;

namespace talrtp
{
class RTPPacket;
class RTPSourceData;
} // namespace talrtp

// A current and a previous value; the first store fills both.
template<typename T>
struct TrackedPair {
    T current{};
    T previous{};
    bool set = false;
    void store(const T &value)
    {
        previous = set ? current : value;
        current = value;
        set = true;
    }
    void fill(const T &value)
    {
        previous = current = value;
        set = true;
    }
};

class NetworkAudioReaderThread : public VirtualAudioInputDevice
{
    Q_OBJECT
public:
    static const QString StatsRowStringFormat;

    NetworkAudioReaderThread(const QString &name, VirtualDeviceGlobalConfig *registry);
    ~NetworkAudioReaderThread() override;

    void setRtpFlowPointer(TALRtpSession *session)
    {
        m_rtpSession = session;
    }
    void setMediaFlowPointer(NetMediaFlow *flow)
    {
        m_mediaFlow = flow;
    }
    virtual int bindCodec(QSharedPointer<MediaCodec> codec, CodecParams *params, unsigned long usecs);
    // Minimum and maximum de-jitter buffer of the flow, in milliseconds.
    void setJitterBufferLimits(int minMs, int maxMs)
    {
        m_minJitterMs = minMs;
        m_maxJitterMs = maxMs;
    }
    void setDTMFPayloadType(int payloadType);
    int getDTMFPayloadType() const
    {
        return m_dtmfPayloadType;
    }
    void setWarningThresholdForMissingMedia(unsigned ms);
    void SetDynamicRingManagementeEnabled(bool enabled);
    void SetMaxDeltaTimeRange(unsigned long packets);
    // The concealment settings reach the ring in the reader's own thread, at its next packet.
    void enableAudioPlc(bool enabled);
    bool isAudioPLC_Enabled() const
    {
        return m_audioPlcEnabled;
    }
    void setPLC_Window_equal_to_UsecsPerPkt(bool enabled)
    {
        m_plcWindowEqualToUsecsPerPkt = enabled;
    }
    bool isPLC_Window_equal_to_UsecsPerPkt_Enabled() const
    {
        return m_plcWindowEqualToUsecsPerPkt;
    }
    void setAudioPLC_Window_Usec(unsigned usecs)
    {
        m_audioPlcWindowUsecs = usecs;
        m_plcSettingsPending = true;
    }
    unsigned getAudioPLC_Window_Usec() const
    {
        return m_audioPlcWindowUsecs;
    }
    void setAudioPLC_Type(int type)
    {
        m_audioPlcType = type;
        m_plcSettingsPending = true;
    }
    int getAudioPLC_Type() const
    {
        return m_audioPlcType;
    }
    void setOwningLine(int line);
    void updateCurrentPLoss();
    void updateRingDiscardRate();
    void followPacketTime(quint64 usecs);
    void updateCurrentRTTUSecs();
    static quint32 getSSRCFromRtpPacket(const unsigned char *packet, size_t length);
    void TransportProtocolMNGT();

    TALNetworkEngine *getNetworkMonitor() const
    {
        return m_networkMonitor;
    }
    RawMediaNetworkAudioDevRingBuffer *getRing() const
    {
        return m_ring;
    }
    // Figures of the analysis, read by the line and by tests once the device has stopped.
    const NetMediaFlowStats &getNetStats() const
    {
        return m_netStats;
    }
    quint32 getLostPackets() const
    {
        return m_numberOfLostRTPPkts;
    }
    double getJitterRfc3550Ms() const
    {
        return m_jitterRfc3550Ms;
    }
    quint32 getJitterUsecs() const
    {
        return m_jitterUsecs;
    }
    quint64 getRttUsecs() const
    {
        return m_rttUsecs;
    }
    quint32 getDtmfRttUsecs() const
    {
        return m_dtmfRttUsecs;
    }
    quint64 getReceivedPackets() const
    {
        return m_numberOfReceivedRTPPkts;
    }
    quint64 getDisplacedUsecsTotal() const
    {
        return m_displacedUsecsTotal;
    }

Q_SIGNALS:
    void sigDtmfStarted(int event);
    void sigDtmfStopped(int event, int duration);
    void missingMediaThresholdOverdue(unsigned char flow);
    void missingMediaRestarted(unsigned char flow);

public Q_SLOTS:
    void onMissingMediaTimerElapsed();
    void onMissingMediaRestarted();

protected:
    void run() override;
    void postTBodyStatsOperations() override;
    void threadBody() override;
    int vdRealStartStream() override;
    int vdRealStopStream() override;
    // Resets of a thread start and the ring; run() calls them around the device loop.
    void startOfThread();
    void endOfThread();
    void initializeAll() override;
    void decode() override;
    void read() override;
    virtual int appendMediaToRing(const char *pcm, quint64 usecs);
    void applyPlcSettings();

private:
    void handleTelephoneEvent();
    void returnCurrentPacket();
    quint32 sampleRate() const;

    TALRtpSession *m_rtpSession = nullptr;
    NetMediaFlow *m_mediaFlow = nullptr;
    TrackedPair<quint32> m_seqNum;
    TrackedPair<quint32> m_rtpTimestamp;
    TrackedPair<double> m_arrivalTime;
    double m_jitterSeconds = 0;
    double m_jitterRfc3550Ms = 0;
    TALNetworkEngine *m_networkMonitor;
    bool m_waitingFirstPacket = true;
    bool m_restartPending = true;
    bool m_eventTimedOut = false;
    int m_eventActive = 0;
    quint64 m_lastInSeqTimestamp = 0;
    quint64 m_eventTimestamp = 0;
    quint64 m_eventSeqNum = 0;
    quint16 m_lastInSeqSeqNum = 0;
    int m_dtmfPayloadType = 101;
    int m_lastEventCode = 1000000;
    int m_lastEventDuration = 0;
    int m_codecPayloadType = -1;
    talrtp::RTPPacket *m_currentPacket = nullptr;
    quint64 m_rttUsecs = 0;
    quint32 m_dtmfRttUsecs = 0;
    float m_packetLossPercent = 0;
    quint32 m_numberOfLostRTPPkts = 0;
    quint32 usecsToDisplace = 0;
    float m_ringDiscardPercent = 0;
    quint32 m_jitterUsecs = 0;
    quint64 m_firstJRTPLIBSeqNum = 0;
    quint64 m_numberOfReceivedRTPPkts = 0;
    talrtp::RTPSourceData *m_currentSourceInfo = nullptr;
    quint64 m_currentPacketLength = 0;
    quint64 m_currentArrivalUsecs = 0; // receive stamp of the current packet, for the arrival trace
    TrackedPair<quint32> m_ssrc;
    quint64 m_ringDiscardedPkts = 0;
    std::atomic<bool> m_audioPlcEnabled{true};
    std::atomic<bool> m_plcSettingsPending{false};
    std::atomic<bool> m_plcWindowEqualToUsecsPerPkt{true};
    std::atomic<unsigned> m_audioPlcWindowUsecs{0};
    std::atomic<int> m_audioPlcType{3};

    // Loss from the highest sequence number seen and the packets counted (RFC 3550 A.3).
    quint32 m_highestSeqNum = 0;
    quint32 m_highestTimestamp = 0;
    quint64 m_duplicatePkts = 0;
    quint64 m_countedSinceFirst = 0;
    quint32 m_lostCarried = 0; // loss of the sources before the last SSRC change
    quint64 m_displacedUsecsTotal = 0;
    quint64 m_decodedPackets = 0;

    NetMediaFlowStats m_netStats;
    // The input ring output devices read; owned by the adapted-audio element ring it is installed in.
    RawMediaNetworkAudioDevRingBuffer *m_ring = nullptr;
    QSharedPointer<MediaCodec> m_codec;
    CodecParams m_codecParams;
    unsigned long m_deviceUsecsPerPkt = 20000;
    // The RTP timestamp clock of the negotiated codec (Opus: 48 kHz whatever it decodes to).
    quint32 m_rtpClockRate = 0;
    // Samples of one packet in the ring's (internal) format, the unit of its skipped samples.
    quint64 m_AudioUnencodedBufferSizeInSamples = 0;
    unsigned long m_unbindablePacketUsecs = 0;
    std::vector<short> m_pcm;
    std::vector<char> m_convertedPcm; // a decoded packet in the internal format, when that differs
    const char *m_encodedBuffer = nullptr;
    int m_encodedBytes = 0;
    bool m_endOfCycle = false;
    int m_minJitterMs = 40;
    int m_maxJitterMs = 200;
};
