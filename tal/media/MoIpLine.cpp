#include "MoIpLine.h"

const QMap<int, QString> MoIpLine::m_sLineStatusStringMap = {{0, QStringLiteral("LineAvailable")},
                                                             {1, QStringLiteral("LineReserved")},
                                                             {2, QStringLiteral("LineSessionProgress")},
                                                             {3, QStringLiteral("LineToBeFreed")},
                                                             {4, QStringLiteral("CallInProgress")},
                                                             {5, QStringLiteral("CancelSent")},
                                                             {6, QStringLiteral("CancelSentSessionProgress")}};

MoIpLine::MoIpLine(int id, QObject *parent)
    : QObject(parent)
    , m_id(id)
{
}

QString MoIpLine::getLineStatusString() const
{
    return m_sLineStatusStringMap.value(int(m_status));
}

void MoIpLine::setLineStatus(LineStatusType status)
{
    m_status = status;
    if (status == LineAvailable) {
        m_delayedOffer = false;
        m_flows.clear();
    }
}

void MoIpLine::addSipSessionHandle(ResipCallData *dialogSet)
{
    m_dialogSet = dialogSet;
}

void MoIpLine::setCallInfo(const QString &callId, const QString &caller, const QString &callee)
{
    m_callId = callId;
    m_caller = caller;
    m_callee = callee;
}

void MoIpLine::setLocalSDP(const QString &sdp)
{
    m_localSdp = sdp;
}

QString MoIpLine::getLocalSDP() const
{
    return m_localSdp;
}

void MoIpLine::setRemoteSDP(const QString &sdp)
{
    m_remoteSdp = sdp;
}

QString MoIpLine::getRemoteSDP() const
{
    return m_remoteSdp;
}

void MoIpLine::setNegotiatedSDP(const QString &sdp)
{
    m_negotiatedSdp = sdp;
}

QString MoIpLine::getNegotiatedSDP() const
{
    return m_negotiatedSdp;
}

void MoIpLine::setDelayedOffer(bool on)
{
    m_delayedOffer = on;
}

bool MoIpLine::isDelayedOffer() const
{
    return m_delayedOffer;
}

void MoIpLine::setSdpNegotiator(SdpNegotiator *negotiator)
{
    m_negotiator = negotiator;
}

int MoIpLine::setupRtpMediaForMediaFlow(const NetMediaFlowInfo &flow)
{
    if (m_flows.isEmpty())
        m_flows.append(flow);
    else
        m_flows[0] = flow;
    return 0;
}

int MoIpLine::setDTMFPayloadType(int payloadType, int)
{
    m_dtmfPayloadType = payloadType;
    return 0;
}

bool MoIpLine::reserveLine()
{
    if (m_status != LineAvailable)
        return false;
    m_status = LineReserved;
    m_dialogSet = nullptr;
    m_callId.clear();
    m_caller.clear();
    m_callee.clear();
    m_localSdp.clear();
    m_remoteSdp.clear();
    m_negotiatedSdp.clear();
    return true;
}

// No devices yet: the line is available again at once.
void MoIpLine::releaseLine()
{
    setLineStatus(LineAvailable);
}
