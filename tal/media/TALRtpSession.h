// The RTP session of one media flow: the project's RTP/RTCP session plus its
// creation on a port range, one destination with the flow's defaults, DSCP
// marking, a log of its own, and the round-trip probes by telephone events.
#pragma once

#include "RTPSession.h"
#include "TosMarker.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>

#include <atomic>

class Logger;

class TALRtpSession : public QObject, public talrtp::RTPSession
{
    Q_OBJECT
public:
    TALRtpSession(const QString &lineName, const QString &logFile);
    ~TALRtpSession() override;

    int createNewRtpSession(int localPort,
                            int lowPort,
                            int highPort,
                            bool negativeBuffers,
                            const QHostAddress &bindAddress);
    int addRtpDestination(const QString &address, int port, int payloadType, unsigned timestampIncrement);
    int changeRtpDestination(const talrtp::RTPIPv4Address &address);
    int setRTPSessionDSCP(unsigned char dscp);
    int setRTPSessionDSCPForDestination(unsigned char dscp, const QString &address, int port);
    // The clock rate of the negotiated codec, which RTCP timestamps and jitter run at.
    void setTimestampClockRate(unsigned hz);

    static talrtp::RTPIPv4Address translateQString2RTPAddress(const QString &text, int port);
    static QString translateRTPAddress2QString(const talrtp::RTPIPv4Address &address);

    // Milliseconds in 32 bits: periods and pauses of minutes must not wrap.
    void enableRttDtmfMeasure(unsigned char code, quint32 intervalMs);
    void enableRttDtmfResponse(unsigned char code, quint32 reEnableMs);
    void startRttTimeMeasure();
    qint64 stopRttTimeMeasure();
    unsigned char getRttRequestDtmfVolume();
    bool isRttRequestPending() const
    {
        return m_rttRequestPending.load();
    }
    bool isRttResponseEnabled() const
    {
        return m_rttResponseEnabled.load();
    }
    unsigned char getRttRequestDtmfCode() const
    {
        return m_rttRequestDtmfCode.load();
    }
    unsigned char getRttResponseDtmfCode() const
    {
        return m_rttResponseDtmfCode.load();
    }
    void disableRttResponse()
    {
        m_rttResponseEnabled.store(false);
    }
    unsigned getTimestampIncrement() const
    {
        return m_timestampIncrement;
    }
    unsigned char getSessionDscp() const
    {
        return m_sessionDscp;
    }
    talrtp::RTPIPv4Address getCurrentDestination() const
    {
        return m_currentDestination;
    }
    // The local RTP port, valid after creation.
    int getLocalRtpPort() const
    {
        return m_transmissionParams.portbase;
    }
    bool isRttRequestTimerActive() const
    {
        return m_rttRequestTimer->isActive();
    }
    int getRttRequestIntervalMs() const
    {
        return m_rttRequestTimer->interval();
    }
    quint32 getRttResponseReEnableMs() const
    {
        return m_rttResponseReEnableMs;
    }
    void deleteCurrentPacket();
    Logger *getLogger() const
    {
        return m_logger;
    }

Q_SIGNALS:
    void rttMeasureResponseRequested();
    void rttMeasureRequested();

public Q_SLOTS:
    void reEnableRttResponse();
    void triggerReEnableRttResponse();

protected:
    void
    OnRTPPacket(talrtp::RTPPacket *packet, const talrtp::RTPTime &time, const talrtp::RTPIPv4Address *from) override;
    void OnSSRCCollision(talrtp::RTPSourceData *source, const talrtp::RTPIPv4Address *from, bool isRtp) override;
    void OnRTCPReceiverReport(talrtp::RTPSourceData *source) override;

private:
    Logger *m_logger;
    std::atomic<bool> m_rttRequestPending{false};
    std::atomic<bool> m_rttResponseEnabled{false};
    std::atomic<unsigned char> m_rttRequestDtmfCode{163};
    std::atomic<unsigned char> m_rttResponseDtmfCode{163};
    unsigned char m_rttRequestDtmfVolume = 0;
    QTimer *m_rttRequestTimer;
    quint32 m_rttResponseReEnableMs = 8000;
    unsigned m_timestampIncrement = 0;
    QElapsedTimer m_rttStopwatch; // only its reference point is used across threads
    std::atomic<qint64> m_rttStartNs{0};
    const TosMarker *m_tosMarker;
    unsigned char m_sessionDscp = 0;
    talrtp::RTPUDPv4TransmissionParams m_transmissionParams;
    talrtp::RTPSessionParams m_sessionParams;
    talrtp::RTPIPv4Address m_currentDestination;
};
