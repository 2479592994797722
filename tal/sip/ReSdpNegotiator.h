#pragma once

#include "SdpNegotiator.h"
#include "SdpSession.h"

class MoIpLine;

class ReSdpNegotiator : public SdpNegotiator
{
public:
    ReSdpNegotiator() = default;

    QVector<NetMediaFlowInfo> negotiateSdp(QString &offered, QString &answered, int &telephoneEventPt) override;
    // offered: the line's local SDP, answered: the peer's.
    QVector<NetMediaFlowInfo>
    negotiateSdp(const SdpSession &offered, const SdpSession &answered, int &telephoneEventPt) const;
    // Parses the text and stamps its origin with the current time, so each sent SDP is new.
    static void makeOffer(const QString &text, SdpSession &out);
    bool findNegotiatedCodecs(QVector<NetMediaFlowInfo> &flows, MoIpLine *line);

private:
    void log(int priority, const QString &text) const;
};

bool isTelephoneEvent(const SdpCodec &codec);
