// Event subscriptions by SUBSCRIBE and the NOTIFYs they bring. Each subscription's stack handle
// is kept from the SUBSCRIBE until it is ended by unsubscribing or by the notifier.
#include "ReSipHandler.h"
#include "TalResultCodes.h"

#include "EngineSettings.h"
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
// Key of one subscription in m_subscriptionHandles. The line break keeps the two parts apart, so
// that "ab" with "c" and "a" with "bc" give different keys.
QString subscriptionKey(const QString &event, const QString &uri)
{
    return event + QLatin1Char('\n') + uri;
}
} // namespace

QMultiMap<QString, QString> ReSipHandler::getSubscriptions() const
{
    return m_subscriptions;
}

// Checks the request, enters it in the registry and hands it to the stack. A return of 0 means
// only that the SUBSCRIBE was passed on; the server's answer arrives in onSubscribeResponse.
// TalInvalidParameter stands for a malformed accept type, a pair already registered or an account
// without a profile, and TalSipError for a handle that could not be made.
int ReSipHandler::sendSubscribe(int account,
                                const QString &target,
                                const QString &event,
                                const QString &accept,
                                unsigned short expiry)
{
    return runSerialised([&]() -> int {
        const QStringList parts = accept.split(QLatin1Char('/'));
        // Exactly one slash is required: "text/plain" splits into two parts and passes, while
        // "text" and "a/b/c" are refused.
        if (parts.size() != 2) {
            m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::acceptUnknown) + accept);
            return TalInvalidParameter;
        }
        const QString mime = parts.at(0) + QLatin1Char('/') + parts.at(1);
        {
            // The lock covers just the update of the accepted NOTIFY types and is released before
            // the stack is called. A type shared by several subscriptions is entered once.
            QMutexLocker lock(&m_methodsMutex);
            if (!m_contentTypes[QStringLiteral("NOTIFY")].contains(mime))
                m_contentTypes[QStringLiteral("NOTIFY")].append(mime);
        }
        // One event may have several target URIs, but each pair of event and target is registered
        // once. A pair the server refused is still listed here, so sendUnSubscribe must be called
        // before it can be subscribed again.
        const QList<QString> uris = m_subscriptions.values(event);
        if (uris.contains(target)) {
            m_logger->log(TRWL::PRIO_SEVERE,
                          QLatin1String(SipTexts::subscriptionExists) + event + QLatin1Char('/') + target);
            return TalInvalidParameter;
        }
        if (!uris.isEmpty()) {
            m_logger->log(TRWL::PRIO_INFO,
                          QLatin1String(SipTexts::subscriptionServiceHead) + event
                              + QLatin1String(SipTexts::subscriptionNewUri) + target
                              + QLatin1String(SipTexts::subscriptionAddingNow));
        } else {
            m_logger->log(TRWL::PRIO_INFO,
                          QLatin1String(SipTexts::addingSubscription) + event
                              + QLatin1String(SipTexts::subscriptionOnUri) + target
                              + QLatin1String(SipTexts::subscriptionForAccount) + QString::number(account));
            // sendUnSubscribe leaves the event in this set, so subscribing anew after the last URI
            // has gone takes the warning branch and still proceeds.
            if (m_subscriptionEvents.contains(event)) {
                m_logger->log(TRWL::PRIO_WARNING,
                              QLatin1String(SipTexts::handlerExistsHead) + event
                                  + QLatin1String(SipTexts::handlerExistsTail));
            } else {
                m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::addingHandler) + event + QLatin1Char('"'));
                m_subscriptionEvents.insert(event);
            }
        }
        const QSharedPointer<SipUserProfile> profile = profileFor(account, "SUBSCRIBE");
        if (!profile)
            return TalInvalidParameter;
        // The tags of nua_subscribe take raw pointers into these arrays, so they are named locals
        // that live until the call has returned.
        const QByteArray to = target.toLatin1();
        const QByteArray eventText = event.toLatin1();
        const QByteArray acceptText = mime.toLatin1();
        const QByteArray expires = QByteArray::number(expiry);
        const QByteArray contactUser = contactUserFor(account).toLatin1();
        const QByteArray via = decoratedVia(*profile);
        const QByteArray contact = contactFor(*profile, contactUser);
        // The last step that can fail comes before the registry is touched, so a failure leaves no
        // pair behind that would block a later attempt.
        nua_handle_t *nh = outOfDialogHandle(*profile, target, true);
        if (!nh)
            return TalSipError;
        // Registered before the request is sent, because onSubscribeResponse and onNotify ignore a
        // handle that m_subscriptionAccounts does not know.
        m_subscriptions.insert(event, target);
        m_subscriptionHandles.insert(subscriptionKey(event, target), nh);
        m_subscriptionAccounts.insert(nh, account);
        m_challengesAnswered.insert(nh, 0);
        // Contact and Via are passed only when there is text for them; otherwise the stack fills
        // in its own.
        nua_subscribe(nh,
                      NUTAG_URL(to.constData()),
                      NUTAG_M_USERNAME(contactUser.constData()),
                      TAG_IF(!contact.isEmpty(), SIPTAG_CONTACT_STR(contact.constData())),
                      TAG_IF(!via.isEmpty(), SIPTAG_VIA_STR(via.constData())),
                      SIPTAG_EVENT_STR(eventText.constData()),
                      SIPTAG_ACCEPT_STR(acceptText.constData()),
                      SIPTAG_EXPIRES_STR(expires.constData()),
                      TAG_END());
        return 0;
    });
}

// Event and target alone select the subscription; the account appears only in the log. The handle
// is not destroyed here but in onSubscribeResponse, once the final answer to the unsubscribe
// arrives.
int ReSipHandler::sendUnSubscribe(int account, const QString &target, const QString &event)
{
    return runSerialised([&]() -> int {
        if (!m_subscriptions.contains(event)) {
            m_logger->log(TRWL::PRIO_SEVERE, QLatin1String(SipTexts::notSubscribedService) + event);
            return TalInvalidParameter;
        }
        if (!m_subscriptions.contains(event, target)) {
            m_logger->log(TRWL::PRIO_SEVERE,
                          QLatin1String(SipTexts::notSubscribedUri) + target
                              + QLatin1String(SipTexts::notSubscribedUriService) + event);
            return TalInvalidParameter;
        }
        // The pair goes at once, without waiting for the server, so it can be subscribed again
        // straight away on a new handle. After a refusal the handle is already gone; take then
        // gives null and only the registry changes.
        m_subscriptions.remove(event, target);
        m_logger->log(TRWL::PRIO_INFO,
                      QLatin1String(SipTexts::removingSubscription) + event + QLatin1Char('/') + target
                          + QLatin1String(SipTexts::subscriptionForAccount) + QString::number(account));
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::unsubscribing));
        // The subscription's own dialog is ended: a SUBSCRIBE with expiry 0 within it.
        if (nua_handle_t *nh = m_subscriptionHandles.take(subscriptionKey(event, target)))
            nua_unsubscribe(nh, SIPTAG_EXPIRES_STR("0"), TAG_END());
        if (!m_subscriptions.contains(event))
            m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::noMoreUris) + event + QLatin1Char('"'));
        return 0;
    });
}

// Takes the answers to both SUBSCRIBE and unsubscribe. Provisional answers and unknown handles are
// ignored, a challenge is answered if possible, and any other final answer either keeps the
// subscription or releases its handle.
void ReSipHandler::onSubscribeResponse(int event, int status, nua_handle_s *nh, const void *message)
{
    const auto found = m_subscriptionAccounts.constFind(nh);
    if (found == m_subscriptionAccounts.constEnd() || status < 200)
        return;
    const QList<SipAccount *> &accounts = m_settings->getAccountList();
    // The account number is an index into the list, which may have become shorter since the
    // SUBSCRIBE, hence the bounds check. When the challenge is answered the handle must survive,
    // as the repeated request uses it. When it is not, the 401 or 407 counts as a refusal below.
    if ((status == 401 || status == 407) && *found < accounts.size()
        && answerChallenge(nh, message, accounts.at(*found)))
        return;
    m_challengesAnswered[nh] = 0;
    // A 200 to a SUBSCRIBE keeps the subscription, a 200 to an unsubscribe ends it, and a status
    // such as 489 ends it in both cases.
    const bool ended = event == nua_r_unsubscribe || status >= 300;
    if (status >= 300)
        m_logger->log(TRWL::PRIO_WARNING, QString(QLatin1String(SipTexts::subscribeRefused)).arg(status));
    if (!ended)
        return;
    // A refused subscription stays in the registry until it is unsubscribed; its handle goes.
    qDebug() << SipTexts::subscriptionEnded << status;
    // The map is keyed by event and URI, so the handle is searched by value. After sendUnSubscribe
    // its entry is already gone, and the same key may belong to a newer subscription; comparing
    // handles leaves that one alone.
    for (auto it = m_subscriptionHandles.begin(); it != m_subscriptionHandles.end(); ++it) {
        if (it.value() == nh) {
            m_subscriptionHandles.erase(it);
            break;
        }
    }
    // The entries go before the handle is destroyed, so that no map keeps a dangling key. The
    // iterator found is invalid from here on.
    m_subscriptionAccounts.remove(nh);
    m_challengesAnswered.remove(nh);
    nua_handle_destroy(nh);
}

// Recognises the subscription by its handle, which also yields the account number passed on with
// the signal.
void ReSipHandler::onNotify(nua_handle_s *nh, const void *message, const void *tags)
{
    const sip_t *sip = static_cast<const sip_t *>(message);
    // The stack answers the NOTIFY with 200; only those of an active subscription are reported.
    if (!m_subscriptionAccounts.contains(nh) || !sip)
        return;
    // Starts as a state other than active, and tl_gets leaves it unchanged when the tag is
    // missing, so a NOTIFY without a state is not reported.
    int state = nua_substate_embryonic;
    tl_gets(const_cast<tagi_t *>(static_cast<const tagi_t *>(tags)), NUTAG_SUBSTATE_REF(state), TAG_END());
    // Pending and terminated NOTIFYs end here, without a log entry or a signal.
    if (state != nua_substate_active)
        return;
    const QString body = SipMessageText::bodyOf(sip);
    const QString from = SipMessageText::aorOf(sip->sip_from ? sip->sip_from->a_url : nullptr);
    // The Event header may be absent; the name is then reported as an empty string.
    const QString event = QString::fromLatin1(sip->sip_event && sip->sip_event->o_type ? sip->sip_event->o_type : "");
    // The body (a mailbox's counts, a presence document) is logged by type and length only.
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(SipTexts::notifyReceived) + QLatin1String(SipTexts::notifyUri) + from
                      + QLatin1String(SipTexts::notifyEvent) + event + QLatin1String(SipTexts::messageBody)
                      + SipMessageText::describe(SipMessageText::contentTypeOf(sip), body.size()));
    // Reported to the account whose subscription it belongs to.
    Q_EMIT m_notifier->incomingNotify(m_subscriptionAccounts.value(nh), event, from, body);
}
