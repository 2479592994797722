// Offers and answers within a session: the re-INVITE that carries a new local offer (hold,
// inactivity, resume), the answer that decides the call's hold state, and the answer to the
// initial INVITE that sets up the call's media.
#include "ReSipHandler.h"
#include "TalResultCodes.h"

#include "EngineSettings.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "ResipCallData.h"
#include "SipAccount.h"
#include "SipMessageText.h"
#include "SipQtNotifier.h"
#include "SipTexts.h"
#include "Tracewell.h"

#include <QtCore/QDebug>

#include <sofia-sip/nua.h>
#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>

namespace
{
const char kSdpType[] = "application/sdp";

// Every audio section in use carries one of the directions.
bool audioDirectionIn(const SdpSession &sdp, const QStringList &directions)
{
    // Stays false when no audio section is in use, so an answer that declines all its audio does
    // not count as agreeing to a hold. One section with another direction is enough to fail:
    // recvonly plus sendrecv gives false for {recvonly, inactive}.
    bool any = false;
    for (const SdpMedium &m : sdp.media()) {
        // Port 0 marks a declined section in SDP; its direction must not decide the result.
        if (m.port == 0 || m.name.compare(QLatin1String("audio"), Qt::CaseInsensitive) != 0)
            continue;
        if (!directions.contains(m.direction))
            return false;
        any = true;
    }
    return any;
}
} // namespace

void ReSipHandler::rememberOrigin(ResipCallData *record, const SdpSession &sent)
{
    // Every offer sent again in the session builds on this pair: the same id with the version one
    // higher.
    record->originId = sent.originSessionId();
    record->originVersion = sent.originVersion();
}

ReSipHandler::HoldState ReSipHandler::getLineHoldState(MoIpLine *line) const
{
    return line ? HoldState(line->getLineOnHoldStatus()) : FullDuplex;
}

void ReSipHandler::setLineHoldState(MoIpLine *line, HoldState state)
{
    // Called from another thread, this blocks until the handler's thread has run the lambda, which
    // is why capturing by reference works. The caller must not hold a lock that the handler's
    // thread may be waiting for.
    runSerialised([&] {
        if (line)
            line->setLineOnHoldStatus(MoIpLine::LineOnHoldStatusType(state));
        return 0;
    });
}

QString ReSipHandler::getRemoteContactHost(MoIpLine *line) const
{
    const ResipCallData *record = callDataOf(line);
    return record ? record->remoteContactHost : QString();
}

int ReSipHandler::updateLineOnHoldStatus(MoIpLine *)
{
    return 0;
}

// Returns 0 once the offer is handed to the stack, not when the peer agrees; the outcome comes
// later through onReInviteResponse. The hold state being asked for has to be on the line by the
// time the answer is judged, as judgeHoldAnswer reads it from there.
int ReSipHandler::sendReInvite(MoIpLine *line, const QString &sdp)
{
    return runSerialised([&]() -> int {
        ResipCallData *record = callDataOf(line);
        // The record is tested first, so the line is dereferenced only after a record was found
        // for it.
        if (!record || !record->session || line->getLineStatus() != MoIpLine::CallInProgress) {
            m_logger->log(TRWL::PRIO_ERROR,
                          QLatin1String(SipTexts::reInviteNoHandle) + QString::number(line ? line->getLineId() : -1));
            return TalSipError;
        }
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::creatingSdpOffer) + QString::number(line->getLineId()));
        SdpSession offer;
        ReSdpNegotiator::makeOffer(sdp, offer);
        // A new offer in the session: same origin, next version.
        if (record->originId)
            offer.setOriginIdAndVersion(record->originId, record->originVersion + 1);
        // Stored after the version was raised: with version 7 remembered, this offer carries 8 and
        // the next one 9. A refusal does not take the number back, so a version once sent is not
        // used again for different content.
        rememberOrigin(record, offer);
        // The bytes need a named owner, because the stack is given only a pointer to them.
        const QByteArray body = offer.encode();
        nua_invite(record->session, SIPTAG_CONTENT_TYPE_STR(kSdpType), SIPTAG_PAYLOAD_STR(body.constData()), TAG_END());
        return 0;
    });
}

void ReSipHandler::onAnswer(ResipCallData *record, MoIpLine *line, const void *message)
{
    const sip_t *sip = static_cast<const sip_t *>(message);
    if (!record || !line) {
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::noLineAnswered));
        return;
    }
    const QString answer = SipMessageText::bodyOf(sip);
    qDebug() << SipTexts::answeredSdpHeader;
    qDebug().noquote() << answer;
    qDebug() << SipTexts::sdpFooter;
    // Done before the switch so that re-INVITE answers update the host too; an answer without a
    // Contact host keeps the one already known.
    const QString contact = SipMessageText::contactHostOf(sip);
    if (!contact.isEmpty())
        record->remoteContactHost = contact;
    switch (line->getLineStatus()) {
    case MoIpLine::LineSessionProgress:
        // The media were set up on the early answer.
        return;
    case MoIpLine::CallInProgress:
        // With the call already up, this answers a re-INVITE, so only the hold state is at stake.
        judgeHoldAnswer(line, answer);
        return;
    default:
        break;
    }
    line->setRemoteSDP(answer);
    SdpSession local;
    ReSdpNegotiator::makeOffer(line->getLocalSDP(), local);
    const SdpSession remote = SdpSession::parse(answer.toLatin1());
    int telephoneEvent = 101;
    const QVector<NetMediaFlowInfo> flows = m_sdpNegotiator.negotiateSdp(local, remote, telephoneEvent);
    // An answer without a usable medium, or whose media cannot be set up, ends the call: the
    // engine is told of the failed negotiation.
    if (flows.isEmpty() || flows.first().codecs.isEmpty()) {
        m_logger->log(TRWL::PRIO_SEVERE,
                      QLatin1String(SipTexts::noMediumNegotiated) + QString::number(line->getLineId()));
        Q_EMIT m_notifier->receivedNegotiationError(line->getLineId());
        return;
    }
    const int r = line->setupRtpMediaForMediaFlow(flows.first());
    if (r != 0) {
        reportNegotiationError(line, "answer", r);
        return;
    }
    line->setDTMFPayloadType(telephoneEvent, -1);
}

void ReSipHandler::reportNegotiationError(MoIpLine *line, const char *answer, int result)
{
    m_logger->log(TRWL::PRIO_SEVERE,
                  QString::asprintf("The media of the %s on line %d could not be set up (%d)",
                                    answer,
                                    line->getLineId(),
                                    result));
    Q_EMIT m_notifier->receivedNegotiationError(line->getLineId());
}

// The answer to our re-INVITE decides the hold state; the media are not renegotiated.
void ReSipHandler::judgeHoldAnswer(MoIpLine *line, const QString &answer)
{
    const SdpSession sdp = SdpSession::parse(answer.toLatin1());
    // Read before the line's state is overwritten below, since the final choice of signal still
    // depends on what was asked for.
    const HoldState requested = HoldState(line->getLineOnHoldStatus());
    const int id = line->getLineId();
    const auto accept = [&](HoldState state, const char *text) {
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(text));
        // The new state is set before the signal goes out, so a directly connected slot that
        // queries the line already sees it.
        line->setLineOnHoldStatus(MoIpLine::LineOnHoldStatusType(state));
        Q_EMIT m_notifier->onHoldRequestOk(id, answer);
    };
    // A sendonly offer may be answered recvonly or inactive: either way the peer no longer sends.
    if (requested == ReqRemoteOnHold
        && audioDirectionIn(sdp, {QStringLiteral("recvonly"), QStringLiteral("inactive")})) {
        accept(RemoteOnHold,
               "Request to hold on the call has been accepted by peer, setting line's status to RemoteOnHold");
        return;
    }
    // Stricter than the hold case: a recvonly answer to an inactive request does not match and
    // falls through to the full-duplex path.
    if (requested == ReqInactive && audioDirectionIn(sdp, {QStringLiteral("inactive")})) {
        accept(Inactive,
               "Request to make inactive the call has been accepted by peer, setting line's status to Inactive");
        return;
    }
    // Reached by an accepted resume and by any answer that did not grant the request. For example,
    // ReqRemoteOnHold answered with sendrecv leaves the line in FullDuplex and emits
    // onHoldRequestFail, while ReqFullDuplex emits onHoldRequestOk.
    line->setLineOnHoldStatus(MoIpLine::FullDuplex);
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::lineFullDuplexAgain));
    if (requested == ReqFullDuplex)
        Q_EMIT m_notifier->onHoldRequestOk(id, answer);
    else
        Q_EMIT m_notifier->onHoldRequestFail(id);
}

void ReSipHandler::onReInviteResponse(int status, ResipCallData *record, MoIpLine *line, const void *message)
{
    const sip_t *sip = static_cast<const sip_t *>(message);
    // Provisional responses decide nothing; the requested state stays pending until a final one.
    if (status < 200)
        return;
    if (status == 401 || status == 407) {
        const int index = getActiveSipAccount();
        // When the challenge is answered, the hold state stays pending for the response to the
        // repeated request. Without a valid account, or when answerChallenge declines, the 401 or
        // 407 is handled as a refusal below.
        if (index >= 0 && index < m_settings->getAccountList().size()
            && answerChallenge(record->session, sip, m_settings->getAccountList().at(index)))
            return;
    }
    if (status < 300) {
        // The count covers one request; clearing it on each final outcome lets the next re-INVITE
        // on this session be challenged afresh.
        m_challengesAnswered[record->session] = 0;
        onAnswer(record, line, sip);
        return;
    }
    // Refused: the session goes on as before the request.
    m_challengesAnswered[record->session] = 0;
    // Takes the line back to the state it had before the request: a hold asked for in FullDuplex
    // and refused with 488 ends in FullDuplex again. The call itself is not ended here.
    const int reverted = line->revertOnHoldStatus();
    m_logger->log(TRWL::PRIO_WARNING,
                  QString(QLatin1String(SipTexts::reInviteRefused)).arg(line->getLineId()).arg(status).arg(reverted));
    Q_EMIT m_notifier->onHoldRequestFail(line->getLineId());
}
