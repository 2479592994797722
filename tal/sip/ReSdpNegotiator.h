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
    // Our answer to an offer, restricted to what the offer also has: per medium, the formats
    // whose codec the offer's medium at the same position holds, in the offer's order, without
    // the attribute lines of the others. A medium with nothing in common stays as it is.
    static QString restrictAnswerToOffer(const QString &answer, const QString &offer);
    bool findNegotiatedCodecs(QVector<NetMediaFlowInfo> &flows, MoIpLine *line);

private:
    void log(int priority, const QString &text) const;
};

bool isTelephoneEvent(const SdpCodec &codec);
