/*
 * Compares an SDP offer with its answer and works out, for each answered medium, where to send and
 * with which codec. The text form of negotiateSdp() parses both sides through makeOffer(), passes
 * them to the form that works on parsed sessions, and logs the flows it returns.
 * restrictAnswerToOffer() is a separate step on the text: it cuts an answer's formats down to
 * those the offer has and puts them in the offer's order. No state is carried from one negotiation
 * to the next.
 */
#include "ReSdpNegotiator.h"

#include "SipTexts.h"
#include "Tracewell.h"

#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtCore/QSet>

namespace
{
// The media name is compared without regard to case; anything but audio and video becomes
// FLOW_OTHER.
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

// Goes by name because the payload type of telephone events is dynamic and may differ between the
// two sides.
bool isTelephoneEvent(const SdpCodec &codec)
{
    return codec.name == QLatin1String("telephone-event");
}

void ReSdpNegotiator::log(int priority, const QString &text) const
{
    // The logger is optional: without one the text is dropped and negotiation goes on.
    if (m_logger)
        m_logger->log(priority, text);
}

void ReSdpNegotiator::makeOffer(const QString &text, SdpSession &out)
{
    out = SdpSession::parse(text.toLatin1());
    const quint64 now = quint64(QDateTime::currentMSecsSinceEpoch());
    // Replaces the parsed origin with the current time in milliseconds, as both id and version;
    // the input text is not changed.
    out.setOriginIdAndVersion(now, now);
}

// Edits the text line by line instead of writing it anew from the parsed form, so lines it does
// not touch keep their content and order. Offer "8 0" and answer "0 8 18" give "8 0", and the
// rtpmap and fmtp lines of 18 go.
QString ReSdpNegotiator::restrictAnswerToOffer(const QString &answer, const QString &offer)
{
    const QByteArray answerText = answer.toLatin1();
    const SdpSession ours = SdpSession::parse(answerText);
    const SdpSession theirs = SdpSession::parse(offer.toLatin1());
    // If either side cannot be parsed there is nothing to compare, and the answer goes back as it
    // came.
    if (!ours.isValid() || !theirs.isValid())
        return answer;
    QList<QByteArray> lines = answerText.split('\n');
    // Index of the current m= line, used to look up both parsed sessions; -1 while still in the
    // session part.
    int medium = -1;
    QSet<QByteArray> dropped;
    for (auto it = lines.begin(); it != lines.end();) {
        QByteArray &line = *it;
        // Splitting at '\n' leaves the '\r' on the line; it is set aside for the comparisons and
        // put back when the line is rewritten.
        const bool cr = line.endsWith('\r');
        const QByteArray content = cr ? line.chopped(1) : line;
        if (content.startsWith("m=")) {
            ++medium;
            // Payload numbers hold within one medium only, so the list must not carry over to the
            // next.
            dropped.clear();
            const QVector<SdpMedium> &mine = ours.media();
            const QVector<SdpMedium> &offered = theirs.media();
            QList<QByteArray> fields = content.mid(2).split(' ');
            // Needs a partner with the same position and name in the offer, and at least one
            // format after media, port and protocol; otherwise the medium stays as it is.
            if (medium < mine.size() && medium < offered.size() && fields.size() > 3
                && mine.at(medium).name == offered.at(medium).name) {
                // Rank of each kept format: where the offer lists its codec.
                QMap<int, QByteArray> kept;
                for (const QByteArray &format : fields.mid(3)) {
                    // -1 means that the offer has no matching codec, or that the format has no
                    // parsed codec entry.
                    int rank = -1;
                    for (const SdpCodec &c : mine.at(medium).codecs) {
                        if (QByteArray::number(c.payloadType) != format)
                            continue;
                        // Stops at the first match, so a codec offered twice takes its earlier
                        // place.
                        for (int k = 0; k < offered.at(medium).codecs.size() && rank < 0; ++k) {
                            if (c.matches(offered.at(medium).codecs.at(k)))
                                rank = k;
                        }
                    }
                    // Two formats matching the same offered codec share a rank; the first one in
                    // the answer stays and the later one is dropped.
                    if (rank >= 0 && !kept.contains(rank))
                        kept.insert(rank, format);
                    else
                        dropped.insert(format);
                }
                if (!kept.isEmpty()) {
                    // The map returns its values by ascending rank, which is the offer's order. In
                    // the example 8 has rank 0 and 0 has rank 1, so the line ends in "8 0".
                    line = "m=" + fields.mid(0, 3).join(' ') + ' ' + kept.values().join(' ') + (cr ? "\r" : "");
                } else {
                    // An m= line needs at least one format, so with nothing in common the line
                    // stays whole, and its attributes must then stay too.
                    dropped.clear();
                }
            }
        } else if (!dropped.isEmpty() && (content.startsWith("a=rtpmap:") || content.startsWith("a=fmtp:"))) {
            // The payload type is the text between the colon and the first space: "a=fmtp:18
            // annexb=no" gives "18".
            const QByteArray format = content.mid(content.indexOf(':') + 1).split(' ').value(0);
            if (dropped.contains(format)) {
                // erase() already returns the next line, so the increment below has to be skipped
                // or that line would go unchecked.
                it = lines.erase(it);
                continue;
            }
        }
        ++it;
    }
    return QString::fromLatin1(lines.join('\n'));
}

bool ReSdpNegotiator::findNegotiatedCodecs(QVector<NetMediaFlowInfo> &, MoIpLine *)
{
    return true;
}

// Both texts are left unchanged, although they are passed as non-const references; only the parsed
// copies get new origins.
QVector<NetMediaFlowInfo> ReSdpNegotiator::negotiateSdp(QString &offered, QString &answered, int &telephoneEventPt)
{
    SdpSession local, remote;
    makeOffer(offered, local);
    makeOffer(answered, remote);
    const QVector<NetMediaFlowInfo> flows = negotiateSdp(local, remote, telephoneEventPt);
    log(TRWL::PRIO_INFO, QLatin1String(SipTexts::negotiatedFlows));
    for (const NetMediaFlowInfo &f : flows) {
        log(TRWL::PRIO_INFO, QString(QLatin1String(SipTexts::flowCodecsFollow)).arg(f.remoteAddress).arg(f.remotePort));
        for (const CodecParams &c : f.codecs)
            log(TRWL::PRIO_INFO,
                QString(QLatin1String(SipTexts::codecRow))
                    .arg(c.name)
                    .arg(c.clockRate)
                    .arg(c.payloadType)
                    .arg(c.notAudio));
    }
    return flows;
}

// Returns one flow per answered medium, in the answer's order. telephoneEventPt is written only
// when a media name occurs on both sides, so the caller should give it a value beforehand.
QVector<NetMediaFlowInfo>
ReSdpNegotiator::negotiateSdp(const SdpSession &offered, const SdpSession &answered, int &telephoneEventPt) const
{
    QVector<NetMediaFlowInfo> result;
    // This one address is used for all flows; only the port differs by medium.
    const QString address = answered.connectionAddress();
    const QVector<SdpMedium> answeredMedia = answered.media();
    const QVector<SdpMedium> offeredMedia = offered.media();
    log(TRWL::PRIO_DETAIL, QLatin1String(SipTexts::answeredMediaCount) + QString::number(answeredMedia.size()));
    log(TRWL::PRIO_DETAIL, QLatin1String(SipTexts::offeredMediaCount) + QString::number(offeredMedia.size()));

    for (int i = 0; i < answeredMedia.size(); ++i) {
        const SdpMedium &ans = answeredMedia.at(i);
        log(TRWL::PRIO_DETAIL,
            QString(QLatin1String(SipTexts::examiningAnswered)).arg(ans.name, ans.protocol).arg(ans.port).arg(address));
        // The position in the answer identifies the flow.
        NetMediaFlowInfo flow(i, flowTypeOf(ans.name));
        flow.remoteAddress = address;
        flow.remotePort = ans.port;
        // Pairs media by name, not by position, so each offered medium with the answered name can
        // add a codec to this flow.
        for (const SdpMedium &off : offeredMedia) {
            log(TRWL::PRIO_DETAIL,
                QString(QLatin1String(SipTexts::offerSession)).arg(off.name, off.protocol).arg(off.port));
            if (off.name != ans.name) {
                log(TRWL::PRIO_ERROR,
                    QLatin1String(SipTexts::answeredNotCompatible) + off.name + QLatin1String(SipTexts::answeredVsThis)
                        + ans.name + QLatin1String(SipTexts::answeredTail));
                continue;
            }
            log(TRWL::PRIO_DETAIL, QLatin1String(SipTexts::mediaCompatible));
            for (const SdpCodec &c : off.codecs)
                log(TRWL::PRIO_DETAIL, QString(QLatin1String(SipTexts::offerCodec)).arg(c.name).arg(c.rate));
            for (const SdpCodec &c : ans.codecs)
                log(TRWL::PRIO_DETAIL, QString(QLatin1String(SipTexts::answerCodec)).arg(c.name).arg(c.rate));

            // -1 stands for no telephone events; otherwise the answer's first such entry gives the
            // number.
            telephoneEventPt = -1;
            for (const SdpCodec &c : ans.codecs) {
                if (isTelephoneEvent(c)) {
                    telephoneEventPt = c.payloadType;
                    break;
                }
            }
            if (telephoneEventPt >= 0)
                log(TRWL::PRIO_DETAIL, QLatin1String(SipTexts::offeredTelPt) + QString::number(telephoneEventPt));
            else
                log(TRWL::PRIO_WARNING, QLatin1String(SipTexts::telEventMissing));

            // The answer's order and numbers: an SDP's payload types are what its author
            // receives, so the writer sends with the answer's number.
            const SdpCodec match = ans.findFirstMatchingCodec(off.codecs);
            // An empty name is how the search reports that nothing matched; this pair then adds no
            // codec.
            if (match.name.isEmpty()) {
                log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::noMatchingCodec));
                continue;
            }
            log(TRWL::PRIO_DETAIL,
                QString(QLatin1String(SipTexts::firstMatchingCodec))
                    .arg(match.name)
                    .arg(match.payloadType)
                    .arg(match.rate));
            CodecParams params;
            params.clockRate = match.rate;
            params.payloadType = match.payloadType;
            params.name = match.name;
            params.notAudio = ans.name == QLatin1String("audio") ? 0 : 1;
            // Format parameters of both sides, the answer's winning: a peer's iLBC "mode" says
            // which frame length it takes.
            for (const SdpCodec &ours : off.codecs) {
                if (ours.matches(match)) {
                    params.fmtpParams = ours.formatParameters;
                    break;
                }
            }
            // Must follow the copy above, since insert() replaces the value of an existing key:
            // mode 20 in the offer and 30 in the answer end as 30, and keys found only in the
            // offer remain.
            for (auto it = match.formatParameters.cbegin(); it != match.formatParameters.cend(); ++it)
                params.fmtpParams.insert(it.key(), it.value());
            flow.codecs.append(params);
        }
        // Appended even when no codec was found, so the result keeps one entry per answered
        // medium; callers have to check for an empty codec list.
        result.append(flow);
    }
    return result;
}
