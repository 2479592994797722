#include "ReSdpNegotiator.h"

#include "Tracewell.h"

#include <QtCore/QDateTime>

namespace
{
TAL::NetMediaFlowType flowTypeOf(const QString &name)
{
    const QString upper = name.toUpper();
    if (upper == QLatin1String("AUDIO"))
        return TAL::FLOW_AUDIO;
    if (upper == QLatin1String("VIDEO"))
        return TAL::FLOW_VIDEO;
    return TAL::FLOW_OTHER;
}
} // namespace

bool isTelephoneEvent(const SdpCodec &codec)
{
    return codec.name == QLatin1String("telephone-event");
}

void ReSdpNegotiator::log(int priority, const QString &text) const
{
    if (m_logger)
        m_logger->log(priority, text);
}

void ReSdpNegotiator::makeOffer(const QString &text, SdpSession &out)
{
    out = SdpSession::parse(text.toLatin1());
    const quint64 now = quint64(QDateTime::currentMSecsSinceEpoch());
    out.setOriginIdAndVersion(now, now);
}

bool ReSdpNegotiator::findNegotiatedCodecs(QVector<NetMediaFlowInfo> &, MoIpLine *)
{
    return true;
}

QVector<NetMediaFlowInfo> ReSdpNegotiator::negotiateSdp(QString &offered, QString &answered, int &telephoneEventPt)
{
    SdpSession local, remote;
    makeOffer(offered, local);
    makeOffer(answered, remote);
    const QVector<NetMediaFlowInfo> flows = negotiateSdp(local, remote, telephoneEventPt);
    log(1000, QStringLiteral("Negotiated media flows follows..."));
    for (const NetMediaFlowInfo &f : flows) {
        log(1000, QStringLiteral("Flow to %1:%2 negotiated codecs follow...").arg(f.remoteAddress).arg(f.remotePort));
        for (const CodecParams &c : f.codecs)
            log(1000, QStringLiteral("%1 %2 %3 %4").arg(c.name).arg(c.clockRate).arg(c.payloadType).arg(c.notAudio));
    }
    return flows;
}

QVector<NetMediaFlowInfo>
ReSdpNegotiator::negotiateSdp(const SdpSession &offered, const SdpSession &answered, int &telephoneEventPt) const
{
    QVector<NetMediaFlowInfo> result;
    const QString address = answered.connectionAddress();
    const QVector<SdpMedium> answeredMedia = answered.media();
    const QVector<SdpMedium> offeredMedia = offered.media();
    log(10000, QLatin1String("There are # of answered media: ") + QString::number(answeredMedia.size()));
    log(10000, QLatin1String("There are # of offered media: ") + QString::number(offeredMedia.size()));

    for (int i = 0; i < answeredMedia.size(); ++i) {
        const SdpMedium &ans = answeredMedia.at(i);
        log(10000,
            QStringLiteral("Examining answered media session: %1 %2 %3 %4")
                .arg(ans.name, ans.protocol)
                .arg(ans.port)
                .arg(address));
        NetMediaFlowInfo flow(i, flowTypeOf(ans.name));
        flow.remoteAddress = address;
        flow.remotePort = ans.port;
        for (const SdpMedium &off : offeredMedia) {
            log(10000, QStringLiteral("Offer session: %1 %2 %3").arg(off.name, off.protocol).arg(off.port));
            if (off.name != ans.name) {
                log(10,
                    QLatin1String("This answered media is not compatible with the above: ") + off.name
                        + QLatin1String("(this)  vs  ") + ans.name + QLatin1String("(answered)"));
                continue;
            }
            log(10000, QStringLiteral("Ok this media is compatible with the answered one we're examining"));
            for (const SdpCodec &c : off.codecs)
                log(10000, QStringLiteral("Offer contains codec: %1 %2").arg(c.name).arg(c.rate));
            for (const SdpCodec &c : ans.codecs)
                log(10000, QStringLiteral("Answer contains codec: %1 %2").arg(c.name).arg(c.rate));

            telephoneEventPt = -1;
            for (const SdpCodec &c : ans.codecs) {
                if (isTelephoneEvent(c)) {
                    telephoneEventPt = c.payloadType;
                    break;
                }
            }
            if (telephoneEventPt >= 0)
                log(10000, QLatin1String("Offered TEL ptype is: ") + QString::number(telephoneEventPt));
            else
                log(100, QStringLiteral("Tel Event was NOT found in this SDP"));

            const SdpCodec match = off.findFirstMatchingCodec(ans.codecs);
            if (match.name.isEmpty()) {
                log(10, QStringLiteral("Did not find any matching codec"));
                continue;
            }
            log(10000,
                QStringLiteral("First matching codec is: %1 %2 %3")
                    .arg(match.name)
                    .arg(match.payloadType)
                    .arg(match.rate));
            CodecParams params;
            params.clockRate = match.rate;
            params.payloadType = match.payloadType;
            params.name = match.name;
            params.notAudio = ans.name == QLatin1String("audio") ? 0 : 1;
            flow.codecs.append(params);
        }
        result.append(flow);
    }
    return result;
}
