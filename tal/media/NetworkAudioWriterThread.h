// Output device sending the local audio of one media flow as RTP: one packet
// per play period, or an RFC 4733 telephone-event packet while a DTMF tone is
// queued; silent periods are suppressed with VAD; answers and sends the
// round-trip probes of its session.
#pragma once

#include "CodecParams.h"
#include "DtmfTone.h"
#include "VirtualAudioOutputDevice.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QSharedPointer>

#include <vector>

class MediaCodec;
class NetMediaFlow;
class TALNetworkEngine;
class TALRtpSession;

class NetworkAudioWriterThread : public VirtualAudioOutputDevice
{
    Q_OBJECT
public:
    NetworkAudioWriterThread(const QString &name, VirtualDeviceGlobalConfig *registry);
    ~NetworkAudioWriterThread() override;

    virtual int bindCodec(QSharedPointer<MediaCodec> codec, CodecParams *params, unsigned long usecs);
    int getClockIncrement() const;
    void sendDtmf(const DtmfTone &tone);
    void setDTMFPayloadType(int payloadType);
    int getDTMFPayloadType() const
    {
        return m_dtmfPayloadType;
    }
    void setOwningLine(int line);
    void setRtpFlowPointer(TALRtpSession *session)
    {
        m_rtpSession = session;
    }
    void setMediaFlowPointer(NetMediaFlow *flow)
    {
        m_mediaFlow = flow;
    }
    void setAudioPayloadType(int payloadType)
    {
        m_audioPayloadType = payloadType;
    }
    void setRemoteAddress(const QString &address, int port)
    {
        m_remoteAddress = address;
        m_remotePort = port;
    }
    QString getRemoteAddress() const
    {
        return m_remoteAddress;
    }
    int getRemotePort() const
    {
        return m_remotePort;
    }
    // Voice-activity suppression: silent periods send nothing.
    void setVadEnabled(bool enabled)
    {
        m_vadEnabled = enabled;
    }
    TALNetworkEngine *getNetworkMonitor() const
    {
        return m_networkMonitor;
    }
    int queuedTones() const;
    quint64 getSentPackets() const
    {
        return m_sentPackets;
    }

public Q_SLOTS:
    void sendRttMeasureResponse();
    void sendRttMeasureRequest();

protected:
    void run() override;
    void threadBody() override;
    int vdRealStartStream() override;
    virtual void write();
    // One packet of the mixed input, false when nothing delivered media (a silent period).
    // The output cycle of the device base takes this place once it mixes its inputs.
    virtual bool gatherInput(short *pcm, int samples);
    void encodePeriod();

    std::vector<short> m_pcm;
    std::vector<char> m_encoded;
    int m_encodedBytes = 0;
    bool m_silent = true;

private:
    QString m_remoteAddress;
    int m_remotePort = 0;
    QList<DtmfTone> m_dtmfQueue;
    mutable QMutex m_dtmfQueueMutex;
    TALRtpSession *m_rtpSession = nullptr;
    NetMediaFlow *m_mediaFlow = nullptr;
    bool m_markNextPacket = true;
    TALNetworkEngine *m_networkMonitor;
    int m_audioPayloadType = 0;
    int m_dtmfPayloadType = 101;

    QSharedPointer<MediaCodec> m_codec;
    CodecParams m_codecParams;
    unsigned long m_deviceUsecsPerPkt = 20000;
    bool m_vadEnabled = false;
    QElapsedTimer m_playClock;
    qint64 m_nextPlayNs = 0;
    quint64 m_sentPackets = 0;
};
