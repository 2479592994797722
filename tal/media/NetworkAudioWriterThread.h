// Output device sending the local audio of one media flow as RTP: the output
// cycle mixes and encodes its inputs once per play period, and the writer sends
// the packet, or an RFC 4733 telephone-event packet while a DTMF tone is queued;
// silent periods are suppressed with VAD; answers and sends the round-trip
// probes of its session.
#pragma once

#include "CodecParams.h"
#include "DtmfTone.h"
#include "VirtualAudioOutputDevice.h"

#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QSharedPointer>

#include <atomic>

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

    int bindCodec(QSharedPointer<MediaCodec> codec, CodecParams *params, unsigned long usecs) override;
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
    TALNetworkEngine *getNetworkMonitor() const
    {
        return m_networkMonitor;
    }
    int queuedTones() const;
    quint64 getSentPackets() const
    {
        return m_sentPackets.load(std::memory_order_relaxed);
    }

public Q_SLOTS:
    void sendRttMeasureResponse();
    void sendRttMeasureRequest();

protected:
    void run() override;
    void threadBody() override;
    int vdRealStartStream() override;
    void write() override;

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
    std::atomic<quint64> m_sentPackets{0};
};
