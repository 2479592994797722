// One call line: what the SIP layer reads and writes of it so far (state, dialog set, call
// information, SDP texts). Media flows come with the line's own work.
#pragma once

#include "NetMediaFlowInfo.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>

class ResipCallData;
class SdpNegotiator;

class MoIpLine : public QObject
{
    Q_OBJECT
public:
    enum LineStatusType {
        LineAvailable = 0,
        LineReserved = 1,
        LineSessionProgress = 2,
        LineToBeFreed = 3,
        CallInProgress = 4,
        CancelSent = 5,
        CancelSentSessionProgress = 6
    };
    static const QMap<int, QString> m_sLineStatusStringMap;

    explicit MoIpLine(int id, QObject *parent = nullptr);

    int getLineId() const
    {
        return m_id;
    }
    LineStatusType getLineStatus() const
    {
        return m_status;
    }
    bool isLineAvailable() const
    {
        return m_status == LineAvailable;
    }
    QString getLineStatusString() const;
    void setLineStatus(LineStatusType status);

    void addSipSessionHandle(ResipCallData *dialogSet);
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

    void setLocalSDP(const QString &sdp);
    QString getLocalSDP() const;
    void setRemoteSDP(const QString &sdp);
    QString getRemoteSDP() const;
    void setNegotiatedSDP(const QString &sdp);
    QString getNegotiatedSDP() const;
    void setDelayedOffer(bool on);
    bool isDelayedOffer() const;
    void setSdpNegotiator(SdpNegotiator *negotiator);

    int setupRtpMediaForMediaFlow(const NetMediaFlowInfo &flow);
    int setDTMFPayloadType(int payloadType, int flow);
    int getDTMFPayloadType() const
    {
        return m_dtmfPayloadType;
    }
    QVector<NetMediaFlowInfo> getMediaFlows() const
    {
        return m_flows;
    }

    bool reserveLine();
    virtual void releaseLine();

private:
    int m_id;
    LineStatusType m_status = LineAvailable;
    ResipCallData *m_dialogSet = nullptr;
    QString m_callId;
    QString m_caller;
    QString m_callee;
    QString m_localSdp;
    QString m_remoteSdp;
    QString m_negotiatedSdp;
    bool m_delayedOffer = false;
    SdpNegotiator *m_negotiator = nullptr;
    QVector<NetMediaFlowInfo> m_flows;
    int m_dtmfPayloadType = 101;
};
