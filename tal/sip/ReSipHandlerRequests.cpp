// INFO within a call and MESSAGE within or outside one. Bodies are logged by type and length
// only: they may carry what the user types or keys in.
#include "ReSipHandler.h"
#include "TalResultCodes.h"

#include "DtmfTone.h"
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
#include <QtCore/QRegularExpression>

#include <sofia-sip/nua.h>
#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>

using SipMessageText::aorOf;
using SipMessageText::describe;

namespace
{
// The keypad character of a DTMF relay body; 0 when the body names none.
char dtmfSignalOf(const QString &body)
{
    // Multiline mode lets "Signal=" stand on any line, and the optional \r covers CRLF line ends.
    // "Signal=5\r\nDuration=160" gives '5', while "Signal=12" does not match because exactly one
    // character is allowed.
    static const QRegularExpression signal(QStringLiteral("^Signal=(.)\\r?$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = signal.match(body);
    return m.hasMatch() ? m.captured(1).at(0).toLatin1() : 0;
}
} // namespace

// Sends a body within the call of a line. 0 means that the request was handed to the stack;
// whether the peer took it shows later in onInfoResponse. Every refusal is logged and sends
// nothing.
int ReSipHandler::sendInfo(MoIpLine *line, const QString &body, const QString &contentType)
{
    return runSerialised([&]() -> int {
        // Taken before the null check so that the refusal can be logged for a missing line too, as
        // -1.
        const QString id = QString::number(line ? line->getLineId() : -1);
        if (!line || !line->getSipSessionHandle()) {
            m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::infoNoHandle) + id);
            return TalSipError;
        }
        ResipCallData *record = callDataOf(line);
        // A session handle on the line is not enough: the call must still have its record and
        // session and be in progress.
        if (!record || !record->session || line->getLineStatus() != MoIpLine::CallInProgress) {
            m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::infoInvalidHandle) + id);
            return TalSipError;
        }
        // Exactly one '/' is accepted: "text/plain" gives two parts, "text" one and "a/b/c" three.
        const QStringList parts = contentType.split(QLatin1Char('/'));
        if (parts.size() != 2) {
            m_logger->log(TRWL::PRIO_SEVERE,
                          QLatin1String(SipTexts::infoBadContentType) + parts.join(QLatin1Char(' ')));
            return TalInvalidParameter;
        }
        // A tone the keypad does not know is refused rather than sent to the peer.
        if (contentType == DtmfTone::DTMF_SIP_PAYLOAD && !DtmfTone(dtmfSignalOf(body), 100).valid) {
            m_logger->log(TRWL::PRIO_SEVERE, QLatin1String(SipTexts::infoBadTone) + id);
            return TalInvalidParameter;
        }
        // Kept in named variables because the tags below take bare pointers, which have to stay
        // valid throughout the call.
        const QByteArray type = contentType.toLatin1();
        const QByteArray payload = body.toLatin1();
        m_logger->log(TRWL::PRIO_DETAIL,
                      QLatin1String(SipTexts::sendingInfo) + id + QLatin1Char(' ')
                          + describe(contentType, body.size()));
        nua_info(record->session,
                 SIPTAG_CONTENT_TYPE_STR(type.constData()),
                 SIPTAG_PAYLOAD_STR(payload.constData()),
                 TAG_END());
        return 0;
    });
}

// Provisional and 2xx answers need no action. Anything from 300 up is logged and nothing more: the
// call goes on and the INFO is not repeated.
void ReSipHandler::onInfoResponse(int status, const void *message)
{
    const sip_t *sip = static_cast<const sip_t *>(message);
    if (status < 300)
        return;
    m_logger->log(TRWL::PRIO_WARNING,
                  QLatin1String(SipTexts::infoNotDelivered) + QString::number(status) + QLatin1Char(' ')
                      + QString::fromLatin1(sip && sip->sip_status ? sip->sip_status->st_phrase : ""));
}

// Reports an INFO to the listeners with the line of its call, or with -1 when it belongs to none.
// Requests outside a call first have to pass isFromPbxOrToContact.
void ReSipHandler::onIncomingInfo(nua_handle_s *nh, int status, const void *message)
{
    const sip_t *sip = static_cast<const sip_t *>(message);
    const ResipCallData *record = m_calls.value(nh);
    const int line = record ? record->lineId : -1;
    // Outside a call only from our own PBX, or addressed to the contact we registered there.
    if (!record && !isFromPbxOrToContact(sip)) {
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::infoRefused));
        // A status of 200 or more means that the stack has already answered; a second response to
        // the same request must not be sent. The same test guards the 200 below.
        if (status < 200)
            respondOutOfDialog(nh, 403, false);
        return;
    }
    if (status < 200) {
        nameBuildOn(nh);
        // NUTAG_WITH_THIS ties the response to the request being handled now, which matters when a
        // handle has more than one open.
        nua_respond(nh, SIP_200_OK, NUTAG_WITH_THIS(m_nua), TAG_END());
    }
    if (!record)
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::infoNoLine));
    // An empty body is logged but still reported, so listeners have to accept an empty text.
    const QString body = SipMessageText::bodyOf(sip);
    if (body.isEmpty())
        m_logger->log(TRWL::PRIO_WARNING, QLatin1String(SipTexts::infoBadBody) + QString::number(line));
    m_logger->log(TRWL::PRIO_DETAIL,
                  QLatin1String(SipTexts::infoReceived) + QString::number(line) + QLatin1String(": ")
                      + describe(SipMessageText::contentTypeOf(sip), body.size()));
    Q_EMIT m_notifier->receivedInfo(line, body);
}

// Accepts a request whose URI names one of our registered contact users, and otherwise leaves the
// decision to the source check. The comparison includes m_contactToken, so a bare user name such
// as "100" does not match.
bool ReSipHandler::isFromPbxOrToContact(const void *message) const
{
    const sip_t *sip = static_cast<const sip_t *>(message);
    const char *user = sip && sip->sip_request ? sip->sip_request->rq_url->url_user : nullptr;
    // The test of "user" in the loop condition skips the accounts altogether when there is no
    // request line or its URI has no user.
    for (int i = 0; user && i < m_settings->getAccountList().size(); ++i) {
        if (QString::fromLatin1(user) == contactUserFor(i))
            return true;
    }
    return isTrustedSource(sip);
}

// A MESSAGE inside a call goes out as receivedInfo with the line id, one outside as receivedMsg
// with -1 and both addresses. Either is answered with 200 before the signal, so the listeners'
// work does not hold up the response.
void ReSipHandler::onIncomingMessage(nua_handle_s *nh, const void *message)
{
    const sip_t *sip = static_cast<const sip_t *>(message);
    const QString type = SipMessageText::contentTypeOf(sip);
    if (const ResipCallData *record = m_calls.value(nh)) {
        // Within a call: reported like an INFO.
        const QString body = SipMessageText::decodedBodyOf(sip);
        m_logger->log(TRWL::PRIO_WARNING,
                      QLatin1String(SipTexts::messageInDialog) + QString::number(record->lineId) + QLatin1Char(' ')
                          + describe(type, body.size()));
        m_logger->log(TRWL::PRIO_WARNING, QLatin1String(SipTexts::messageAsInfo));
        nua_respond(nh, SIP_200_OK, NUTAG_WITH_THIS(m_nua), TAG_END());
        Q_EMIT m_notifier->receivedInfo(record->lineId, body);
        return;
    }
    // Outside a dialog only from our own PBX, or addressed to the contact we registered there.
    if (!isFromPbxOrToContact(sip)) {
        m_logger->log(TRWL::PRIO_WARNING, QLatin1String(SipTexts::messageRefused));
        // Refused with 403 and not reported to the listeners.
        respondOutOfDialog(nh, 403, false);
        return;
    }
    const QString from = aorOf(sip->sip_from ? sip->sip_from->a_url : nullptr);
    const QString to = aorOf(sip->sip_to ? sip->sip_to->a_url : nullptr);
    const QString body = SipMessageText::decodedBodyOf(sip);
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(SipTexts::messageNoDialog) + QLatin1String(SipTexts::messageFrom) + from
                      + QLatin1String(SipTexts::messageTo) + to + QLatin1String(SipTexts::messageBody)
                      + describe(type, body.size()));
    nameBuildOn(nh);
    nua_respond(nh, SIP_200_OK, NUTAG_WITH_THIS(m_nua), TAG_END());
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::messageAccepted));
    Q_EMIT m_notifier->receivedMsg(-1, from, to, body);
}

// Creates a handle for a single request outside a call, from the profile's address to the target.
// Without viaProxy no Route is set and the request goes straight to the target. The caller has to
// enter the handle in a table and destroy it in the end; for MESSAGE, onMessageResponse does so.
nua_handle_s *ReSipHandler::outOfDialogHandle(const SipUserProfile &profile, const QString &target, bool viaProxy)
{
    const QByteArray route = viaProxy ? outboundRoute(profile.outboundProxy) : QByteArray();
    const QByteArray to = target.toLatin1();
    const QByteArray from = profile.defaultFrom.toLatin1();
    nua_handle_t *nh = nua_handle(m_nua,
                                  nullptr,
                                  SIPTAG_TO_STR(to.constData()),
                                  SIPTAG_FROM_STR(from.constData()),
                                  TAG_IF(!route.isEmpty(), SIPTAG_ROUTE_STR(route.constData())),
                                  TAG_END());
    nameBuildOn(nh);
    return nh;
}

// Returns the account's profile and builds one if it has none yet. The new profile is stored, so
// the next call finds it. The result is null for an index out of range.
QSharedPointer<SipUserProfile> ReSipHandler::profileFor(int account, const char *purpose)
{
    const QList<SipAccount *> &accounts = m_settings->getAccountList();
    if (account < 0 || account >= accounts.size())
        return QSharedPointer<SipUserProfile>();
    SipAccount *sipAccount = accounts.at(account);
    QSharedPointer<SipUserProfile> profile = sipAccount->getUserProfile();
    if (!profile) {
        m_logger->log(TRWL::PRIO_WARNING,
                      QLatin1String(SipTexts::noUserProfile) + QString::number(getActiveSipAccount())
                          + QLatin1String(SipTexts::creatingProfileFor) + QLatin1String(purpose)
                          + QLatin1String("..."));
        profile = createUserProfileForAccount(sipAccount);
        sipAccount->storeUserProfile(profile);
    }
    return profile;
}

// Sends a text outside any call. 0 means that it was handed to the stack; the outcome is only
// logged, by onMessageResponse.
int ReSipHandler::sendMessage(int account, const QString &destination, const QString &text)
{
    return runSerialised([&]() -> int {
        // Has to be read before profileFor, which stores a missing profile and would make this
        // true every time. The first message of an account without a profile thus goes out
        // directly, the next one through the proxy.
        const bool hadProfile = account >= 0 && account < m_settings->getAccountList().size()
            && m_settings->getAccountList().at(account)->getUserProfile();
        const QSharedPointer<SipUserProfile> profile = profileFor(account, "MESSAGE");
        if (!profile)
            return TalInvalidParameter;
        // A MESSAGE on a new profile goes straight to its destination; the stored profile keeps
        // its outbound proxy for the calls.
        const QByteArray to = destination.toLatin1();
        // UTF-8 to match the charset named in the Content-Type below.
        const QByteArray body = text.toUtf8();
        const QByteArray via = decoratedVia(*profile);
        nua_handle_t *nh = outOfDialogHandle(*profile, destination, hadProfile);
        if (!nh)
            return TalSipError;
        // Entered before nua_message so that the response finds its account, whose credentials a
        // challenge needs.
        m_pagerHandles.insert(nh, account);
        m_challengesAnswered.insert(nh, 0);
        nua_message(nh,
                    NUTAG_URL(to.constData()),
                    TAG_IF(!via.isEmpty(), SIPTAG_VIA_STR(via.constData())),
                    SIPTAG_CONTENT_TYPE_STR("text/plain;charset=UTF-8"),
                    SIPTAG_PAYLOAD_STR(body.constData()),
                    TAG_END());
        return 0;
    });
}

// Ignores provisional answers and handles that sendMessage did not create. An answered challenge
// returns early and keeps the handle, because the stack repeats the message on it.
void ReSipHandler::onMessageResponse(int status, nua_handle_s *nh, const void *message)
{
    const auto found = m_pagerHandles.constFind(nh);
    if (found == m_pagerHandles.constEnd() || status < 200)
        return;
    const QList<SipAccount *> &accounts = m_settings->getAccountList();
    if ((status == 401 || status == 407) && *found < accounts.size()
        && answerChallenge(nh, message, accounts.at(*found)))
        return;
    if (status < 300)
        qDebug() << SipTexts::messageDelivered;
    else
        qDebug() << SipTexts::messageNotDelivered << status;
    // The handle served one message and ends with its final answer, delivered or not. The entries
    // go first, so no table is left holding a destroyed handle.
    m_pagerHandles.remove(nh);
    m_challengesAnswered.remove(nh);
    nua_handle_destroy(nh);
}
