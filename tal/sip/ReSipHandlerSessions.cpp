// INVITE sessions: placing, ringing, answering, refusing, redirecting, cancelling and ending
// calls, and the stack's session events turned into line states and notifier signals.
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
#include "TalCallOptions.h"
#include "Tracewell.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QHostInfo>

#include <sofia-sip/nua.h>
#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/su.h>

using SipMessageText::aorOf;
using SipMessageText::bodyOf;
using SipMessageText::contentTypeOf;

namespace
{
const char kSdpType[] = "application/sdp";

QString hostPart(const QString &address)
{
    QString s = address;
    if (s.startsWith(QLatin1String("sip:")))
        s = s.mid(4);
    s = s.mid(s.indexOf(QLatin1Char('@')) + 1);
    for (const QChar stop : {QLatin1Char(';'), QLatin1Char(':'), QLatin1Char('>')}) {
        if (s.indexOf(stop) >= 0)
            s = s.left(s.indexOf(stop));
    }
    return s;
}

void addResolved(QList<QHostAddress> &out, const QString &host)
{
    if (host.isEmpty() || host == QLatin1String("0.0.0.0"))
        return;
    const QHostAddress literal(host);
    if (!literal.isNull()) {
        out.append(literal);
        return;
    }
    out.append(QHostInfo::fromName(host).addresses());
}

// Our answer to the peer's offer lists only what the offer has; our own offer (a delayed
// offer's 200) lists everything.
QString answerBody(const ResipCallData *record, MoIpLine *line, const QString &sdp)
{
    if (!record->incoming || line->isDelayedOffer() || line->getRemoteSDP().isEmpty())
        return sdp;
    return ReSdpNegotiator::restrictAnswerToOffer(sdp, line->getRemoteSDP());
}
} // namespace

ResipCallData *ReSipHandler::callDataOf(MoIpLine *line) const
{
    if (!line)
        return nullptr;
    ResipCallData *record = line->getSipSessionHandle();
    // A record the stack no longer knows is not a dialog set of this handler.
    for (ResipCallData *known : m_calls) {
        if (known == record)
            return record;
    }
    return nullptr;
}

// The call record of a line, with the operation's log line when there is none.
ResipCallData *ReSipHandler::callDataOrLog(MoIpLine *line, const char *missing) const
{
    ResipCallData *record = callDataOf(line);
    if (!record)
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(missing) + QString::number(line ? line->getLineId() : -1));
    return record;
}

int ReSipHandler::sendInvite(MoIpLine *line,
                             const QString &destination,
                             const QString &sdp,
                             const TalCallOptions &options)
{
    return runSerialised([&]() -> int {
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::requestingCall) + destination);
        SdpSession offer;
        ReSdpNegotiator::makeOffer(sdp, offer);
        QString target = destination;
        const auto tcp = TAL::CallSignalingTransportProtocol::TCP;
        const auto tls = TAL::CallSignalingTransportProtocol::TLS;
        if (options.transportProtocol() == tcp || m_settings->getSignalingTransportProtocol() == tcp) {
            m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::forcingTcpCall) + destination);
            target += QLatin1String(";transport=tcp");
        } else if (options.transportProtocol() == tls || m_settings->getSignalingTransportProtocol() == tls) {
            target.replace(QLatin1String("sip:"), QLatin1String("sips:"));
        }
        const int index = getActiveSipAccount();
        const QList<SipAccount *> &accounts = m_settings->getAccountList();
        if (!line || index < 0 || index >= accounts.size())
            return TalNoActiveSipAccount;
        SipAccount *account = accounts.at(index);
        QSharedPointer<SipUserProfile> profile = account->getUserProfile();
        if (!profile) {
            m_logger->log(TRWL::PRIO_WARNING,
                          QLatin1String(SipTexts::noUserProfile) + QString::number(index)
                              + QLatin1String(SipTexts::creatingProfileInvite));
            profile = createUserProfileForAccount(account);
            account->storeUserProfile(profile);
        }
        // A direct call goes without the outbound proxy; the stored profile keeps it.
        SipUserProfile used = *profile;
        if (options.isDirectCall())
            used.outboundProxy.clear();
        QString from = used.defaultFrom;
        if (!options.specifiedFromAddress().isEmpty())
            from = options.specifiedFromAddress();

        const QByteArray to = target.toUtf8();
        const QByteArray fromText = from.toLatin1();
        const QByteArray route = outboundRoute(used.outboundProxy);
        const QByteArray priority = m_priorityTexts.value(options.priority());
        const QByteArray body = offer.encode();
        const QByteArray contactUser = contactUserFor(index).toLatin1();
        const QByteArray contact = contactFor(used, contactUser);
        const QByteArray via = decoratedVia(used);
        nua_handle_t *nh = nua_handle(m_nua,
                                      nullptr,
                                      SIPTAG_TO_STR(to.constData()),
                                      SIPTAG_FROM_STR(fromText.constData()),
                                      TAG_IF(!route.isEmpty(), SIPTAG_ROUTE_STR(route.constData())),
                                      TAG_END());
        if (!nh)
            return TalSipError;
        nameBuildOn(nh);
        auto *record = new ResipCallData;
        record->session = nh;
        record->lineId = line->getLineId();
        m_calls.insert(nh, record);
        m_challengesAnswered.insert(nh, 0);
        nua_invite(nh,
                   NUTAG_URL(to.constData()),
                   NUTAG_M_USERNAME(contactUser.constData()),
                   TAG_IF(!contact.isEmpty(), SIPTAG_CONTACT_STR(contact.constData())),
                   TAG_IF(!via.isEmpty(), SIPTAG_VIA_STR(via.constData())),
                   TAG_IF(!priority.isEmpty(), SIPTAG_PRIORITY_STR(priority.constData())),
                   TAG_IF(!m_userAgent.isEmpty(), SIPTAG_USER_AGENT_STR(m_userAgent.toLatin1().constData())),
                   SIPTAG_CONTENT_TYPE_STR(kSdpType),
                   SIPTAG_PAYLOAD_STR(body.constData()),
                   TAG_END());
        rememberOrigin(record, offer);
        line->addSipSessionHandle(record);
        line->setNegotiatedSDP(sdp);
        line->setLocalSDP(sdp);
        return 0;
    });
}

bool ReSipHandler::isTrustedSource(const void *message) const
{
    // The stack marks the top Via with "received" whenever its host is not where the request
    // came from, so this is the true source address.
    const sip_t *sip = static_cast<const sip_t *>(message);
    const sip_via_t *via = sip ? sip->sip_via : nullptr;
    if (!via || !via->v_host)
        return false;
    const QHostAddress source(QString::fromLatin1(via->v_received ? via->v_received : via->v_host));
    if (source.isNull())
        return false;
    QList<QHostAddress> trusted;
    addResolved(trusted, m_settings->getDefaultProxyAddress());
    addResolved(trusted, m_settings->getDefaultRegistrarAddress());
    for (SipAccount *account : m_settings->getAccountList()) {
        addResolved(trusted, hostPart(account->getProxyAddress()));
        addResolved(trusted, hostPart(account->getRegistrarAddress()));
    }
    for (const QHostAddress &a : trusted) {
        if (a.isEqual(source, QHostAddress::ConvertV4MappedToIPv4))
            return true;
    }
    return false;
}

void ReSipHandler::rejectIncoming(nua_handle_s *nh, int code)
{
    nua_respond(nh, code, sip_status_phrase(code), TAG_END());
}

void ReSipHandler::onIncomingInvite(nua_handle_s *nh, const void *message)
{
    const sip_t *sip = static_cast<const sip_t *>(message);
    auto *record = new ResipCallData;
    record->session = nh;
    record->incoming = true;
    m_calls.insert(nh, record);

    const QString requestUser = QString::fromLatin1(
        sip->sip_request && sip->sip_request->rq_url->url_user ? sip->sip_request->rq_url->url_user : "");
    const QList<SipAccount *> &accounts = m_settings->getAccountList();
    int contactAccount = -1;
    for (int i = 0; i < accounts.size() && contactAccount < 0; ++i) {
        if (requestUser == contactUserFor(i))
            contactAccount = i;
    }
    // Out of dialog only from our own PBX, or addressed to the contact we registered there.
    if (contactAccount < 0 && !isTrustedSource(sip)) {
        m_logger->log(TRWL::PRIO_WARNING, QLatin1String(SipTexts::inviteRefused));
        respondOutOfDialog(nh, 403, false);
        return;
    }
    nameBuildOn(nh);
    const QString toAor = aorOf(sip->sip_to ? sip->sip_to->a_url : nullptr);
    int toIndex = accounts.indexOf(findSipAccountWithFrom(toAor));
    int uriIndex = accounts.indexOf(findSipAccountWithFrom(requestUser + QLatin1String("@")));
    if (uriIndex < 0)
        uriIndex = contactAccount;
    m_logger->log(TRWL::PRIO_DETAIL, QLatin1String(SipTexts::inviteAccount) + QString::number(toIndex));
    if (toIndex < 0 && uriIndex < 0) {
        m_logger->log(TRWL::PRIO_WARNING,
                      QLatin1String(SipTexts::inviteForeignHead) + toAor + QLatin1String(SipTexts::inviteForeignTail));
        rejectIncoming(nh, 404);
        return;
    }
    MoIpLine *line = nullptr;
    if (record->lineId < 0) {
        if (isDNDEnabled()) {
            m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::dndReject));
            rejectIncoming(nh, 486);
            return;
        }
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::allocatingLine));
        line = m_lines ? m_lines->getFreeLine() : nullptr;
        if (!line) {
            m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::noLineReserved));
            rejectIncoming(nh, 486);
            return;
        }
        record->lineId = line->getLineId();
        record->callId = QString::fromLatin1(sip->sip_call_id ? sip->sip_call_id->i_id : "");
        record->remoteTag = QString::fromLatin1(sip->sip_from && sip->sip_from->a_tag ? sip->sip_from->a_tag : "");
        line->addSipSessionHandle(record);
        line->setCallInfo(record->callId, aorOf(sip->sip_from ? sip->sip_from->a_url : nullptr), toAor);
    }
    // The stack has answered "100 Trying" itself.
    if (isAutomaticRingingEnabled())
        nua_respond(nh, SIP_180_RINGING, TAG_END());
    if (line)
        armRingingLimit(nh);
    onOffer(record, line, sip);
}

void ReSipHandler::armRingingLimit(nua_handle_s *nh)
{
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, nh]() {
        onRingingLimit(nh);
    });
    m_ringingLimits.insert(nh, timer);
    timer->start(m_settings->getRingingLimitMs());
}

void ReSipHandler::stopRingingLimit(nua_handle_s *nh)
{
    if (QTimer *timer = m_ringingLimits.take(nh))
        timer->deleteLater();
}

void ReSipHandler::onRingingLimit(nua_handle_s *nh)
{
    stopRingingLimit(nh);
    ResipCallData *record = m_calls.value(nh);
    if (!record || !record->incoming || record->accepted)
        return;
    // A caller that neither cancels nor waits for an answer (gone, or never there) would hold
    // the line for good: the call ends as its CANCEL would end it, a missed call.
    m_logger->log(TRWL::PRIO_WARNING, QString(QLatin1String(SipTexts::ringingLimitReached)).arg(record->lineId));
    record->reason = ResipCallData::RemoteCancel;
    rejectIncoming(nh, 408);
}

// The offer of a new incoming call, or its absence (a delayed offer, answered by our offer in
// the 200 and the peer's answer in the ACK).
void ReSipHandler::onOffer(ResipCallData *record, MoIpLine *line, const void *message)
{
    const sip_t *sip = static_cast<const sip_t *>(message);
    if (!line) {
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::inviteNoLine));
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::inviteWithoutLine));
        return;
    }
    const QString body = bodyOf(sip);
    record->remoteContactHost = SipMessageText::contactHostOf(sip);
    record->hasRemoteOfferAnswer = false;
    line->setDelayedOffer(body.isEmpty());
    line->setRemoteSDP(body);
    if (!body.isEmpty()) {
        qDebug() << SipTexts::offeredSdpHeader;
        qDebug().noquote() << body;
        qDebug() << SipTexts::sdpFooter;
        qDebug().noquote() << SipTexts::offerFrom << line->getCaller() << SipTexts::offerTo << line->getCallee()
                           << SipTexts::offerContactIp << record->remoteContactHost;
    }
    Q_EMIT m_notifier->receivedInvite(line->getLineId(), line->getCaller(), line->getCallee());
}

// A re-INVITE from the peer is answered with the session's current SDP, unchanged: the call's
// hold state and media stay as they were.
void ReSipHandler::answerReInvite(ResipCallData *record, MoIpLine *line, const void *message)
{
    const sip_t *sip = static_cast<const sip_t *>(message);
    const QString current = line ? line->getNegotiatedSDP() : QString();
    if (current.isEmpty()) {
        rejectIncoming(record->session, 488);
        return;
    }
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(SipTexts::reInviteArrived) + QString::number(line->getLineId())
                      + QLatin1String(SipTexts::reInviteIgnored));
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::reInviteOk));
    if (!bodyOf(sip).isEmpty())
        line->setRemoteSDP(bodyOf(sip));
    const QString contact = SipMessageText::contactHostOf(sip);
    if (!contact.isEmpty())
        record->remoteContactHost = contact;
    SdpSession answer;
    ReSdpNegotiator::makeOffer(current, answer);
    // Unchanged: the same origin and version as last sent.
    if (record->originId)
        answer.setOriginIdAndVersion(record->originId, record->originVersion);
    const QByteArray body = answer.encode();
    nua_respond(record->session,
                SIP_200_OK,
                SIPTAG_CONTENT_TYPE_STR(kSdpType),
                SIPTAG_PAYLOAD_STR(body.constData()),
                TAG_END());
}

void ReSipHandler::onInviteResponse(int status, ResipCallData *record, const void *message)
{
    const sip_t *sip = static_cast<const sip_t *>(message);
    if (!record) {
        qCritical() << SipTexts::noDialogSetForError;
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::noDialogSetForError));
        return;
    }
    MoIpLine *line = m_lines ? m_lines->getLine(record->lineId) : nullptr;
    if (!line) {
        qCritical() << SipTexts::noLineForInvite;
        return;
    }
    // The dialog exists once a response carries the peer's tag.
    if (record->remoteTag.isEmpty() && sip && sip->sip_to && sip->sip_to->a_tag) {
        record->callId = QString::fromLatin1(sip->sip_call_id ? sip->sip_call_id->i_id : "");
        record->remoteTag = QString::fromLatin1(sip->sip_to->a_tag);
        record->localTag = QString::fromLatin1(sip->sip_from && sip->sip_from->a_tag ? sip->sip_from->a_tag : "");
        const QSharedPointer<SipUserProfile> profile =
            getActiveSipAccount() >= 0 && getActiveSipAccount() < m_settings->getAccountList().size()
            ? m_settings->getAccountList().at(getActiveSipAccount())->getUserProfile()
            : QSharedPointer<SipUserProfile>();
        line->setCallInfo(record->callId, profile ? profile->defaultFrom : QString(), aorOf(sip->sip_to->a_url));
    }
    if (status == 401 || status == 407) {
        const int index = getActiveSipAccount();
        if (index >= 0 && index < m_settings->getAccountList().size()
            && answerChallenge(record->session, sip, m_settings->getAccountList().at(index)))
            return;
    }
    if (status == 180) {
        Q_EMIT m_notifier->received180(line->getLineId());
    } else if (status == 183) {
        if (line->getLineStatus() == MoIpLine::LineSessionProgress) {
            m_logger->log(TRWL::PRIO_WARNING, QLatin1String(SipTexts::alreadyInProgress));
            return;
        }
        const QString body = bodyOf(sip);
        SdpSession local, remote;
        ReSdpNegotiator::makeOffer(line->getLocalSDP(), local);
        if (contentTypeOf(sip).compare(QLatin1String(kSdpType), Qt::CaseInsensitive) == 0)
            remote = SdpSession::parse(body.toLatin1());
        int telephoneEvent = 101;
        const QVector<NetMediaFlowInfo> flows = remote.isValid()
            ? m_sdpNegotiator.negotiateSdp(local, remote, telephoneEvent)
            : QVector<NetMediaFlowInfo>();
        // Without an SDP that yields a flow it is progress without early media, as a 180: the
        // media come from the final answer.
        if (flows.isEmpty() || flows.first().codecs.isEmpty()) {
            m_logger->log(TRWL::PRIO_INFO,
                          QLatin1String(SipTexts::progressWithoutMedia) + QString::number(line->getLineId()));
            Q_EMIT m_notifier->received180(line->getLineId());
            return;
        }
        line->setLineStatus(MoIpLine::LineSessionProgress);
        line->setRemoteSDP(body);
        // The early answer fixes the call's media: when they cannot be set up, the engine ends
        // the call.
        const int r = line->setupRtpMediaForMediaFlow(flows.first());
        if (r != 0) {
            reportNegotiationError(line, "early answer", r);
            return;
        }
        line->setDTMFPayloadType(telephoneEvent, -1);
        Q_EMIT m_notifier->received183(line->getLineId(), body);
    } else if (status >= 300) {
        line->setCallInfo(QString::fromLatin1(sip && sip->sip_call_id ? sip->sip_call_id->i_id : ""),
                          aorOf(sip && sip->sip_from ? sip->sip_from->a_url : nullptr),
                          aorOf(sip && sip->sip_to ? sip->sip_to->a_url : nullptr));
        const QString reason = QString::fromLatin1(sip && sip->sip_status ? sip->sip_status->st_phrase : "");
        Q_EMIT m_notifier->receivedError(line->getLineId(), status, reason);
        Q_EMIT m_notifier->receivedBusy(line->getLineId());
    } else if (status >= 200) {
        record->hasRemoteOfferAnswer = true;
        if (!bodyOf(sip).isEmpty())
            onAnswer(record, line, sip);
    }
}

void ReSipHandler::handleCallEstablishedEvent(ResipCallData *record)
{
    MoIpLine *line = record && m_lines ? m_lines->getLine(record->lineId) : nullptr;
    if (!line) {
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::noLineEstablished));
        return;
    }
    if (line->getLineStatus() == MoIpLine::CallInProgress) {
        m_logger->log(TRWL::PRIO_WARNING,
                      QString::asprintf("Line %d status was already CallInProgress!", line->getLineId()));
        return;
    }
    // The engine already ends this call (a failed negotiation): it is not reported as established.
    if (line->getLineStatus() == MoIpLine::LineToBeFreed) {
        m_logger->log(TRWL::PRIO_WARNING,
                      QString::asprintf("Line %d is being freed: not setting it CallInProgress", line->getLineId()));
        return;
    }
    m_logger->log(TRWL::PRIO_INFO, QString::asprintf("Setting line %d status to CallInProgress", line->getLineId()));
    line->setLineStatus(MoIpLine::CallInProgress);
    Q_EMIT m_notifier->receivedCallActive(line->getLineId());
}

void ReSipHandler::onCallState(nua_handle_s *nh, ResipCallData *record, const void *tags, const void *message)
{
    int state = nua_callstate_init;
    int offerRecv = 0;
    tl_gets(const_cast<tagi_t *>(static_cast<const tagi_t *>(tags)),
            NUTAG_CALLSTATE_REF(state),
            NUTAG_OFFER_RECV_REF(offerRecv),
            TAG_END());
    if (!record)
        return;
    if (state == nua_callstate_ready) {
        handleCallEstablishedEvent(record);
    } else if (state == nua_callstate_terminated) {
        stopRingingLimit(nh);
        onTerminated(record);
        m_calls.remove(nh);
        m_challengesAnswered.remove(nh);
        delete record;
        nua_handle_destroy(nh);
    }
    Q_UNUSED(message);
}

void ReSipHandler::onTerminated(ResipCallData *record)
{
    if (!record) {
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::noLineTerminated));
        return;
    }
    MoIpLine *line = m_lines ? m_lines->getLine(record->lineId) : nullptr;
    if (!line) {
        m_logger->log(TRWL::PRIO_WARNING, QLatin1String(SipTexts::terminatedNoLine));
        return;
    }
    // After a local CANCEL the line went back to the pool and may carry another call now.
    if (line->getSipSessionHandle() != record) {
        m_logger->log(TRWL::PRIO_WARNING, QString(QLatin1String(SipTexts::terminatedNotOwner)).arg(line->getLineId()));
        return;
    }
    const int id = line->getLineId();
    const MoIpLine::LineStatusType status = line->getLineStatus();
    const QString statusText =
        QString::number(int(status)) + QLatin1String(" (") + line->getLineStatusString() + QLatin1Char(')');
    if (record->reason == ResipCallData::RemoteCancel) {
        m_logger->log(TRWL::PRIO_INFO, QString::asprintf("Arrived a CANCEL for line %d", id));
        if (status == MoIpLine::LineReserved)
            Q_EMIT m_notifier->receivedCancel(id);
        else
            m_logger->log(TRWL::PRIO_WARNING, QLatin1String(SipTexts::ignoringCancel) + statusText);
    } else if (record->reason == ResipCallData::RemoteBye) {
        m_logger->log(TRWL::PRIO_INFO, QString::asprintf("Arrived a BYE for line %d", id));
        if (status == MoIpLine::CallInProgress || status == MoIpLine::LineSessionProgress)
            Q_EMIT m_notifier->receivedBye(id);
        else
            m_logger->log(TRWL::PRIO_WARNING, QLatin1String(SipTexts::ignoringBye) + statusText);
    } else if (record->reason == ResipCallData::LocalBye) {
        m_logger->log(TRWL::PRIO_INFO,
                      QString::asprintf("Successful termination with locally sent BYE for line %d", id));
    }
    if (status == MoIpLine::CancelSent || status == MoIpLine::CancelSentSessionProgress)
        Q_EMIT m_notifier->receivedCancelAck(id);
    else
        Q_EMIT m_notifier->receivedCallTerminated(id);
    line->addSipSessionHandle(nullptr);
    m_lines->releaseLine(id);
}

int ReSipHandler::sendRinging(MoIpLine *line)
{
    return runSerialised([&]() -> int {
        ResipCallData *record = callDataOrLog(line, "Cannot find the handle for the call to send ringing on line ");
        if (!record)
            return TalSipError;
        if (!record->incoming || record->accepted) {
            m_logger->log(TRWL::PRIO_ERROR,
                          QLatin1String(SipTexts::ringingNoHandle) + QString::number(line->getLineId()));
            return 0;
        }
        nua_respond(record->session, SIP_180_RINGING, TAG_END());
        return 0;
    });
}

int ReSipHandler::sendSessionProgress(MoIpLine *line, const QString &sdp)
{
    return runSerialised([&]() -> int {
        ResipCallData *record = callDataOrLog(line, "Could not find the handle for the call to be answered on line");
        if (!record)
            return TalSipError;
        if (!record->incoming || record->accepted) {
            m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::answerNoHandle));
            return TalSipError;
        }
        SdpSession answer;
        ReSdpNegotiator::makeOffer(answerBody(record, line, sdp), answer);
        rememberOrigin(record, answer);
        const QByteArray body = answer.encode();
        nua_respond(record->session,
                    SIP_183_SESSION_PROGRESS,
                    SIPTAG_CONTENT_TYPE_STR(kSdpType),
                    SIPTAG_PAYLOAD_STR(body.constData()),
                    TAG_END());
        return 0;
    });
}

int ReSipHandler::sendOK(MoIpLine *line, const QString &offeredOrAnswered)
{
    return runSerialised([&]() -> int {
        ResipCallData *record = callDataOrLog(line, "Could not find the handle for the call to be answered on line");
        if (!record)
            return TalSipError;
        if (!record->incoming) {
            m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::answerNoHandle));
            return TalSipError;
        }
        const QString sdp = answerBody(record, line, offeredOrAnswered);
        SdpSession answer;
        ReSdpNegotiator::makeOffer(sdp, answer);
        // An answer within the session keeps the origin of what was sent before.
        if (record->accepted && record->originId)
            answer.setOriginIdAndVersion(record->originId, record->originVersion + 1);
        rememberOrigin(record, answer);
        if (line->isDelayedOffer())
            m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::providingOffer));
        else if (!record->hasRemoteOfferAnswer)
            m_logger->log(TRWL::PRIO_INFO,
                          QLatin1String(SipTexts::providingAnswer) + QString::number(line->getLineId()));
        if (!record->accepted) {
            m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::sendingOk) + QString::number(line->getLineId()));
            stopRingingLimit(record->session);
        } else
            m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::reInviteOk));
        record->accepted = true;
        line->setLocalSDP(sdp);
        line->setNegotiatedSDP(sdp);
        const QByteArray body = answer.encode();
        nua_respond(record->session,
                    SIP_200_OK,
                    SIPTAG_CONTENT_TYPE_STR(kSdpType),
                    SIPTAG_PAYLOAD_STR(body.constData()),
                    TAG_END());
        return 0;
    });
}

int ReSipHandler::sendBusy(MoIpLine *line, int statusCode)
{
    return runSerialised([&]() -> int {
        ResipCallData *record = callDataOrLog(line, "Cannot find the handle for the call to refuse on line ");
        if (!record)
            return TalSipError;
        if (!record->incoming || record->accepted) {
            m_logger->log(TRWL::PRIO_ERROR,
                          QLatin1String(SipTexts::refuseNoHandle) + QString::number(line->getLineId()));
            return 0;
        }
        rejectIncoming(record->session, statusCode);
        return 0;
    });
}

int ReSipHandler::sendRedirect(MoIpLine *line, const QString &target)
{
    return runSerialised([&]() -> int {
        ResipCallData *record = callDataOrLog(line, "Cannot find the handle for the call to redirect on line ");
        if (!record)
            return TalSipError;
        if (!record->incoming || record->accepted) {
            m_logger->log(TRWL::PRIO_ERROR,
                          QLatin1String(SipTexts::redirectNoHandle) + QString::number(line->getLineId())
                              + QLatin1String(SipTexts::redirectTo) + target);
            return 0;
        }
        const QByteArray contact = (QLatin1Char('<') + target + QLatin1Char('>')).toLatin1();
        nua_respond(record->session, SIP_302_MOVED_TEMPORARILY, SIPTAG_CONTACT_STR(contact.constData()), TAG_END());
        return 0;
    });
}

int ReSipHandler::sendCancel(MoIpLine *line)
{
    return runSerialised([&]() -> int {
        ResipCallData *record = callDataOf(line);
        if (!record) {
            m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::cancelNoHandle));
            return TalSipError;
        }
        MoIpLine::LineStatusType next;
        switch (line->getLineStatus()) {
        case MoIpLine::LineReserved:
            next = MoIpLine::CancelSent;
            break;
        case MoIpLine::LineSessionProgress:
            next = MoIpLine::CancelSentSessionProgress;
            break;
        case MoIpLine::LineAvailable:
            m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::cancelFromAvailable));
            return TalWrongLineStatus;
        default:
            m_logger->log(TRWL::PRIO_WARNING,
                          QLatin1String(SipTexts::cancelFromStatus) + QString::number(int(line->getLineStatus()))
                              + QLatin1String(" (") + line->getLineStatusString() + QLatin1Char(')'));
            return TalWrongLineStatus;
        }
        line->setLineStatus(next);
        nua_cancel(record->session, TAG_END());
        m_lines->releaseLine(line->getLineId());
        return 0;
    });
}

int ReSipHandler::sendBye(MoIpLine *line)
{
    return runSerialised([&]() -> int {
        ResipCallData *record = line ? line->getSipSessionHandle() : nullptr;
        if (!record) {
            m_logger->log(TRWL::PRIO_ERROR,
                          QLatin1String(SipTexts::terminateNoHandle) + QString::number(line ? line->getLineId() : -1));
            return TalSipError;
        }
        if (!callDataOf(line)) {
            qCritical() << SipTexts::invalidAdsh;
            m_logger->log(TRWL::PRIO_ERROR,
                          QLatin1String(SipTexts::terminateInvalidHead) + QString::number(line->getLineId())
                              + QLatin1String(SipTexts::terminateInvalidTail));
            return TalWrongLineStatus;
        }
        // An unanswered incoming call is refused, an unanswered outgoing one cancelled.
        if (record->incoming && !record->accepted)
            rejectIncoming(record->session, 480);
        else
            nua_bye(record->session, TAG_END());
        return 0;
    });
}
