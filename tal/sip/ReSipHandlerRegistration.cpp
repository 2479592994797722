// Registration of the accounts: user profiles, REGISTER and its removal, digest challenges,
// and the public address learned from a response.
#include "ReSipHandler.h"
#include "TalResultCodes.h"

#include "EngineSettings.h"
#include "NetworkUtils.h"
#include "SipAccount.h"
#include "SipQtNotifier.h"
#include "SipResolverConf.h"
#include "SipTexts.h"
#include "SipUriHost.h"
#include "TlsAddressCheckScope.h"
#include "Tracewell.h"

#include <QtCore/QDebug>
#include <QtCore/QRandomGenerator>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>

#include <sofia-sip/msg_header.h>
#include <sofia-sip/nua.h>
#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>

#include <cstdio>
#include <limits>

namespace
{
// Gives the value of one parameter, or an empty string when the list or the parameter is missing,
// so callers can compare without null checks. One pair of surrounding quotes is removed:
// "\"office\"" becomes "office".
QString paramValue(const msg_param_t *params, const char *name)
{
    const char *v = params ? msg_params_find(params, name) : nullptr;
    QString s = QString::fromLatin1(v ? v : "");
    // The size check keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
        s = s.mid(1, s.size() - 2);
    return s;
}

// Host of a "sip:user@host:port;params" address.
QString hostOf(const QString &uri)
{
    // Without an '@', indexOf gives -1 and mid(0) keeps the whole text. "sip:100@pbx:5060;lr"
    // shrinks to "pbx:5060;lr", then "pbx:5060", then "pbx".
    QString s = uri.mid(uri.indexOf(QLatin1Char('@')) + 1);
    s = s.left(s.indexOf(QLatin1Char(';')) < 0 ? s.size() : s.indexOf(QLatin1Char(';')));
    return s.left(s.indexOf(QLatin1Char(':')) < 0 ? s.size() : s.indexOf(QLatin1Char(':')));
}

// Text without an '@' has no user part here and gives an empty string, unlike
// extractUserFromFromHeader, which then returns the whole text.
QString userOf(const QString &uri)
{
    QString s = uri;
    if (s.startsWith(QLatin1String("sip:")))
        s = s.mid(4);
    return s.left(s.indexOf(QLatin1Char('@')) < 0 ? 0 : s.indexOf(QLatin1Char('@')));
}

// Flushed at once, because stdout is usually block-buffered when it goes to a pipe or a file and
// the line would otherwise appear late.
void printToStdout(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// Falls back to the bare number when there is no status line to take a phrase from, as may happen
// with a status that the stack made itself.
QString summary(int status, const sip_t *sip)
{
    if (!sip || !sip->sip_status)
        return QString::number(status);
    return QString(QLatin1String(SipTexts::statusSummary))
        .arg(status)
        .arg(QString::fromLatin1(sip->sip_status->st_phrase));
}
} // namespace

// Cuts at the '@' first and drops a leading "sip:" afterwards, so "sip:100@pbx", "100@pbx" and
// "100" all give "100". findSipAccountWithFrom relies on this to compare addresses written in
// different forms.
QString extractUserFromFromHeader(const QString &text)
{
    QString user = text.left(text.indexOf(QLatin1Char('@')) < 0 ? text.size() : text.indexOf(QLatin1Char('@')));
    if (user.startsWith(QLatin1String("sip:")))
        user = user.mid(4);
    return user;
}

// Builds the Route value for a proxy, or an empty one that tells the caller to leave the header
// out. A bare "sip:" counts as no proxy, since createUserProfileForAccount puts that prefix in
// front of an empty address too.
QByteArray ReSipHandler::outboundRoute(const QString &proxy)
{
    if (proxy.isEmpty() || proxy == QLatin1String("sip:"))
        return QByteArray();
    // "lr" marks a loose router: the request URI keeps its final target while the request travels
    // through the proxy.
    return '<' + proxy.toLatin1() + ";lr>";
}

QString ReSipHandler::buildUriFromFields(const QString &user, const QString &host, const QString &port)
{
    const QString uri = QLatin1String("sip:") + user + QLatin1Char('@') + host + QLatin1Char(':') + port;
    qDebug() << SipTexts::generatedUri << uri;
    return uri;
}

// Sets the public address in both places that advertise it: contactFor reads the host and port,
// decoratedVia uses the decorator. They have to change together, or Contact and Via would name
// different addresses.
void ReSipHandler::overrideProfileWithHostAndPort(SipUserProfile &profile, const QString &host, const QString &port)
{
    const QString uri = buildUriFromFields(QStringLiteral("user"), host, port);
    profile.overrideHost = hostOf(uri);
    profile.overridePort = port.toInt();
    profile.outboundDecorator.reset(new ResipViaDecorator(uri));
}

// Writes the Via that the request would carry with the local address and lets the profile's
// decorator rewrite it. The result is empty when the profile has no decorator, and the callers
// then leave the Via to the stack.
QByteArray ReSipHandler::decoratedVia(const SipUserProfile &profile) const
{
    if (!profile.outboundDecorator)
        return QByteArray();
    const auto protocol = m_settings->getSignalingTransportProtocol();
    const char *name = protocol == TAL::CallSignalingTransportProtocol::TLS ? "TLS"
        : protocol == TAL::CallSignalingTransportProtocol::TCP              ? "TCP"
                                                                            : "UDP";
    // The port depends on the transport; a negative result is written as 0 so that the header
    // stays well formed.
    const int port = getLocalSipPort(protocol);
    const QByteArray own = "SIP/2.0/" + QByteArray(name) + ' ' + m_stackHost.toLatin1() + ':'
        + QByteArray::number(port < 0 ? 0 : port) + ";rport";
    // The stack takes this Via as the request's own and adds the branch (and "rport" again:
    // without it the stack would put its local port back into the sent-by).
    return profile.outboundDecorator->decorateMessage(own);
}

// Empty without an overriding host, in which case registerNow passes no Contact and the stack
// forms its own.
QByteArray ReSipHandler::contactFor(const SipUserProfile &profile, const QByteArray &user) const
{
    if (profile.overrideHost.isEmpty())
        return QByteArray();
    return "<sip:" + user + '@' + profile.overrideHost.toLatin1() + ':' + QByteArray::number(profile.overridePort)
        + '>';
}

// The user part registered as contact: user name, '-', then m_contactToken. registerNow sends it
// and isFromPbxOrToContact compares incoming requests with it, so both have to get it from here.
// An index out of range gives an empty string.
QString ReSipHandler::contactUserFor(int account) const
{
    const QList<SipAccount *> &accounts = m_settings->getAccountList();
    if (account < 0 || account >= accounts.size())
        return QString();
    return accounts.at(account)->getUserName() + QLatin1Char('-') + m_contactToken;
}

// Builds a new profile from the current settings and NAT state without storing it; that is the
// caller's part. A public address learned later therefore reaches the requests only through a
// newly built profile, which is why registerNow builds one on every run.
QSharedPointer<SipUserProfile> ReSipHandler::createUserProfileForAccount(SipAccount *account)
{
    const QString proxy = calculateProxyAddressForAccount(account);
    QString registrarUri, aor;
    calculateRegisterStrings(account, registrarUri, aor);
    QSharedPointer<SipUserProfile> profile(new SipUserProfile);
    profile->digestRealm = hostOf(aor);
    profile->digestUser = userOf(aor);
    if (!account->getDigestUserName().isEmpty()) {
        m_logger->log(TRWL::PRIO_INFO,
                      QString::asprintf("Setting a different username for auth: %s",
                                        account->getDigestUserName().toLatin1().constData()));
        profile->digestUser = account->getDigestUserName();
    }
    profile->digestPassword = account->getPassword();
    profile->defaultFrom = aor;
    profile->userAgent = m_userAgent;
    profile->outboundProxy = QLatin1String("sip:") + proxy;
    // The public address comes from the answer to an earlier REGISTER (see onRegisterSuccess). The
    // first registration finds it empty and goes out without an override.
    if (m_natTraversalMethod == TAL::NAT_REREGISTER_RECEIVED_RPORT) {
        if (!m_natPublicAddress.isEmpty()) {
            m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::natRport));
            overrideProfileWithHostAndPort(*profile, m_natPublicAddress, QString::number(m_natPublicPort));
        } else {
            m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::natRportEmpty));
        }
    } else if (m_natTraversalMethod == TAL::NAT_STUN) {
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::natStun));
        const SipTuple mapped = getStunAddress();
        // Without an answer an override would advertise an empty host and port 0.
        if (mapped.port != 0)
            overrideProfileWithHostAndPort(*profile, mapped.address, QString::number(mapped.port));
        else
            m_logger->log(TRWL::PRIO_WARNING, QLatin1String(SipTexts::stunNoResult));
    } else {
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::natNone));
    }
    return profile;
}

// Entry for a registration that was asked for, as opposed to a timed retry. Cancelling first stops
// a pending retry from registering a second time and resets the attempt count, so the delays start
// from the shortest again.
int ReSipHandler::doRegister(int index)
{
    return runSerialised([&] {
        cancelRegisterRetry(index);
        return registerNow(index);
    });
}

int ReSipHandler::doUnregister(int index)
{
    return runSerialised([&] {
        cancelRegisterRetry(index);
        // With the deadline still running, a timeout during the removal would report a failed
        // registration and schedule a retry, registering the account again against the request.
        stopRegisterDeadline(index);
        return unregisterNow(index);
    });
}

// Starts a registration and returns before its outcome is known: 0 means that the result follows
// through onRegisterResponse, the deadline or the handshake watch. TalOutOfRange and TalSipError
// mean that nothing was started and no result will follow.
int ReSipHandler::registerNow(int index)
{
    const QList<SipAccount *> &accounts = m_settings->getAccountList();
    if (index < 0 || index >= accounts.size())
        return TalOutOfRange;
    SipAccount *account = accounts.at(index);
    // Unregistered until a 2xx arrives, also when the account was registered before this call.
    account->setAccountState(SipAccount::ACCOUNT_UNREGISTERED);
    QSharedPointer<SipUserProfile> profile = createUserProfileForAccount(account);
    profile->defaultRegistrationTime = account->getRegisterExpireTime();
    profile->instanceId = m_registerInstanceId;
    // Each account its own id, so a registration's profile names its account.
    profile->regId = index + 1;
    const auto transport = m_settings->getSignalingTransportProtocol();
    if (transport != TAL::CallSignalingTransportProtocol::UDP)
        profile->fixedTransportPort = getLocalSipPort(transport);
    account->storeUserProfile(profile);

    QString registrarUri, aor;
    calculateRegisterStrings(account, registrarUri, aor);
    const QByteArray from = aor.toLatin1();
    const QByteArray registrar = registrarUri.toLatin1();
    const QByteArray route = outboundRoute(profile->outboundProxy);
    // The name that has to resolve is that of the first hop: the proxy when there is a Route,
    // otherwise the registrar.
    if (!nextHopResolvable(route.isEmpty() ? registrarUri : profile->outboundProxy)) {
        // Reported from the event loop, as a response from the stack would be.
        QMetaObject::invokeMethod(
            this,
            [this, index] {
                // The handler may have stopped between queueing this call and running it.
                if (m_status == STATUS_RUNNING)
                    registrationFailed(index,
                                       503,
                                       QLatin1String("503 ") + QLatin1String(SipTexts::regNoNameServer),
                                       TAL::REG_FAILURE_NO_ROUTE);
            },
            Qt::QueuedConnection);
        // Still 0, because the failure arrives through the queued call; an error code here would
        // report it twice.
        return 0;
    }
    const QByteArray expires = QByteArray::number(profile->defaultRegistrationTime);
    const QByteArray user = contactUserFor(index).toLatin1();
    const QByteArray features = "+sip.instance=\"" + profile->instanceId.toLatin1() + '"';
    const QByteArray contact = contactFor(*profile, user);
    const QByteArray via = decoratedVia(*profile);
    const QByteArray ua = profile->userAgent.toLatin1();

    nua_handle_t *nh = nua_handle(m_nua,
                                  nullptr,
                                  SIPTAG_FROM_STR(from.constData()),
                                  SIPTAG_TO_STR(from.constData()),
                                  TAG_IF(!route.isEmpty(), SIPTAG_ROUTE_STR(route.constData())),
                                  TAG_END());
    if (!nh)
        return TalSipError;
    nameBuildOn(nh);
    // Entered before nua_register, since onRegisterResponse drops a response whose handle it
    // cannot find here. The three tables filled here share the handle as key and are emptied
    // together by forgetRegistration.
    m_registrations.insert(nh, index);
    QSharedPointer<SipUsage> usage(new SipUsage);
    usage->handle = nh;
    m_registrationUsages.insert(nh, usage);
    // Counts the digest challenges answered on this handle; answerChallenge uses it to tell a
    // first challenge from refused credentials.
    m_challengesAnswered.insert(nh, 0);
    // m_registrationUsages keeps the usage alive. The account's handle only refers to it and turns
    // invalid once the table entry goes.
    account->storeRegisterHandle(SipUsageHandle(usage));

    // The stack runs in a thread of its own and may fail the handshake before nua_register
    // returns: the failures seen so far are counted first.
    const bool overTls = transport == TAL::CallSignalingTransportProtocol::TLS;
    const QString tlsHost = overTls ? nextHopHost(index) : QString();
    quint64 handshakeFailures = 0;
    if (overTls) {
        // What failed before this REGISTER is not its reason.
        int reason = 0;
        QString text;
        TlsAddressCheckScope::takeHandshakeFailure(tlsHost, reason, text);
        handshakeFailures = TlsAddressCheckScope::handshakeFailureCount(tlsHost);
    }
    qDebug() << SipTexts::registerContact << contactUserFor(index);
    printToStdout(
        QString(QLatin1String(SipTexts::sendingRegister)).arg(QString::asprintf("%p", static_cast<void *>(nh))));
    // Empty Contact, Via and User-Agent values are left out instead of being sent as empty
    // headers. The outbound options turn off the stack's own keepalive, validation and NAT
    // rewriting, so the Contact and Via given here stand as they are.
    nua_register(nh,
                 NUTAG_REGISTRAR(registrar.constData()),
                 SIPTAG_EXPIRES_STR(expires.constData()),
                 NUTAG_M_USERNAME(user.constData()),
                 NUTAG_M_FEATURES(features.constData()),
                 TAG_IF(!contact.isEmpty(), SIPTAG_CONTACT_STR(contact.constData())),
                 TAG_IF(!via.isEmpty(), SIPTAG_VIA_STR(via.constData())),
                 TAG_IF(!ua.isEmpty(), SIPTAG_USER_AGENT_STR(ua.constData())),
                 NUTAG_OUTBOUND("no-options-keepalive, no-validate, no-natify"),
                 TAG_END());
    // Limits the wait for the first answer; onRegisterSuccess later moves the same deadline past
    // the expiry.
    armRegisterDeadline(index, nh, kRegisterAnswerMs);
    if (overTls)
        watchRegisterHandshake(index, nh, tlsHost, handshakeFailures);
    return 0;
}

// Notices a refused TLS handshake sooner than the answer deadline would, by comparing the failure
// count of the host with the value taken before the REGISTER. With 50 polls of 100 ms it gives up
// after about 5 s and leaves the rest to the deadline.
void ReSipHandler::watchRegisterHandshake(int index, nua_handle_s *nh, const QString &host, quint64 seen)
{
    // A handshake is over well within this; a later failure is the answer deadline's.
    constexpr int pollMs = 100;
    constexpr int polls = 50;
    auto *poll = new QTimer(this);
    poll->setInterval(pollMs);
    // The lambda is mutable because it counts its own copy of "left" down from one timeout to the
    // next.
    connect(poll, &QTimer::timeout, this, [this, poll, index, nh, host, seen, left = polls]() mutable {
        const QList<SipAccount *> &accounts = m_settings->getAccountList();
        // Waiting ends when the handler stops, the handle is no longer registered for this
        // account, or the account has become registered. The handle serves as a mere table key
        // here, so looking it up is harmless after it has been destroyed.
        const bool waiting = m_status == STATUS_RUNNING && m_registrations.value(nh, -1) == index
            && index < accounts.size() && accounts.at(index)->getAccountState() != SipAccount::ACCOUNT_REGISTERED;
        const bool failed = waiting && TlsAddressCheckScope::handshakeFailureCount(host) != seen;
        if (waiting && !failed && --left > 0)
            return;
        // Stopped first so that it cannot fire again; deleteLater because this code runs inside
        // the timer's own signal.
        poll->stop();
        poll->deleteLater();
        if (!failed)
            return;
        // The handle goes before the failure is reported, so a late answer on it finds no entry
        // and cannot report the same registration again.
        forgetRegistration(nh);
        registrationFailed(index, 503, QLatin1String(SipTexts::regTlsRefused));
    });
    poll->start();
}

// Asks the registrar to drop the registration but does not wait: the tables are cleared when the
// answer reaches onRegisterRemoved. An account without a live registration is merely logged, and
// the result is still 0.
int ReSipHandler::unregisterNow(int index)
{
    const QList<SipAccount *> &accounts = m_settings->getAccountList();
    if (index < 0 || index >= accounts.size())
        return TalOutOfRange;
    SipAccount *account = accounts.at(index);
    account->setAccountState(SipAccount::ACCOUNT_UNREGISTERED);
    const QSharedPointer<SipUsage> usage = account->getRegisterHandle().usage();
    // The table lookup makes sure that the handle has not been destroyed, since forgetRegistration
    // removes the entry before destroying it.
    if (usage && usage->handle && m_registrations.contains(usage->handle)) {
        nua_unregister(usage->handle, TAG_END());
    } else {
        m_logger->log(TRWL::PRIO_ERROR,
                      QLatin1String(SipTexts::unregisterNoHandleHead) + QString::number(index)
                          + QLatin1String(SipTexts::unregisterNoHandleTail));
    }
    return 0;
}

// Answers a 401 or 407 with the account's credentials and returns true when the stack will repeat
// the request. False makes the response final for the caller. A first 401 raises the count from 0
// to 1 and is answered; a second one without "stale=true" finds 1 and is not.
bool ReSipHandler::answerChallenge(nua_handle_s *nh, const void *message, SipAccount *account)
{
    const sip_t *sip = static_cast<const sip_t *>(message);
    const msg_auth_t *challenge =
        sip ? (sip->sip_www_authenticate ? sip->sip_www_authenticate : sip->sip_proxy_authenticate) : nullptr;
    if (!challenge)
        return false;
    // A second challenge is answered only when the server says the nonce was stale: otherwise
    // the credentials were refused.
    const bool stale =
        paramValue(challenge->au_params, "stale=").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    // A reference into the table, so the increment below is kept; operator[] starts a missing
    // handle at 0.
    int &answered = m_challengesAnswered[nh];
    if (answered > 0 && !stale)
        return false;
    ++answered;
    const QSharedPointer<SipUserProfile> profile = account->getUserProfile();
    if (!profile)
        return false;
    // Answered under the realm the server names: a PBX's realm need not be the account's domain.
    const QString realm = paramValue(challenge->au_params, "realm=");
    // The stack expects scheme:"realm":user:password. paramValue removed the quotes around the
    // realm, so they are put back here.
    const QByteArray credentials =
        (QString::fromLatin1(challenge->au_scheme) + QLatin1String(":\"") + realm + QLatin1String("\":")
         + profile->digestUser + QLatin1Char(':') + profile->digestPassword)
            .toLatin1();
    // Repeats the request on the same handle, so its table entries have to stay for the next
    // response.
    nua_authenticate(nh, NUTAG_AUTH(credentials.constData()), TAG_END());
    return true;
}

// Handles the answers to both REGISTER and its removal. Provisional responses are ignored; what
// remains is a challenge, the end of a removal, a success or a failure, tested in that order.
void ReSipHandler::onRegisterResponse(int event, int status, nua_handle_s *nh, const void *message)
{
    const sip_t *sip = static_cast<const sip_t *>(message);
    if (status < 200)
        return;
    const auto found = m_registrations.constFind(nh);
    const QList<SipAccount *> &accounts = m_settings->getAccountList();
    // The index was stored when the registration began, and the account list may have become
    // shorter since.
    if (found == m_registrations.constEnd() || *found >= accounts.size()) {
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::noAccountForRegistration));
        return;
    }
    const int index = *found;
    SipAccount *account = accounts.at(index);
    // Tested before the event type, so a challenged removal is answered as well. When
    // answerChallenge declines, the response goes on as an ordinary final one.
    if ((status == 401 || status == 407) && answerChallenge(nh, sip, account))
        return;
    // The status is not looked at: a removal that the registrar rejects also ends the registration
    // on this side.
    if (event == nua_r_unregister) {
        stopRegisterDeadline(index);
        onRegisterRemoved(nh, index, sip);
        return;
    }
    if (status < 300) {
        // A later refresh may be challenged with a new nonce; without this reset it would be taken
        // for refused credentials.
        m_challengesAnswered[nh] = 0;
        // The next failure starts again from the shortest retry delay.
        m_registerRetries.remove(index);
        int tlsReason = 0;
        QString tlsText;
        // A handshake refused before this one succeeded is no reason for a later failure.
        TlsAddressCheckScope::takeHandshakeFailure(nextHopHost(index), tlsReason, tlsText);
        onRegisterSuccess(nh, index, sip);
        return;
    }
    printToStdout(QLatin1String(SipTexts::regFailure) + summary(status, sip) + QLatin1Char('\n'));
    // Stored before registrationFailed emits its signal, so a listener that asks the account finds
    // the Call-ID of the failed attempt.
    account->storeRegisterCallId(sip && sip->sip_call_id ? QString::fromLatin1(sip->sip_call_id->i_id) : QString());
    // The stack's handle goes, and the account's handle turns invalid.
    forgetRegistration(nh);
    registrationFailed(index, status, summary(status, sip));
}

// The host that a REGISTER of this account is sent to first: the proxy if one is set, else the
// registrar. Handshake failures are counted and taken under this name, so the places that use them
// have to get it from here. The index must be valid; the callers check it.
QString ReSipHandler::nextHopHost(int index)
{
    SipAccount *account = m_settings->getAccountList().at(index);
    QString registrarUri, aor;
    calculateRegisterStrings(account, registrarUri, aor);
    const QString proxy = calculateProxyAddressForAccount(account);
    return sipUriHost(proxy.isEmpty() ? registrarUri : proxy);
}

// True means that no lack of a route could be shown, which covers every host given by name. False
// needs a literal address for which no local address was found.
bool ReSipHandler::routeTowardNextHop(int index)
{
    const QString host = nextHopHost(index);
    // A name is the resolver's matter (nextHopResolvable); an address asks the routing table.
    return QHostAddress(host).isNull() || !NetworkUtils::findIpUsedToReachAddress(host, 200).isEmpty();
}

// Literal addresses need no lookup and pass, as does everything when there is no resolver
// configuration to ask.
bool ReSipHandler::nextHopResolvable(const QString &uri)
{
    if (!m_resolverConf || !QHostAddress(sipUriHost(uri)).isNull())
        return true;
    // Read again for every check, so that name servers changed since the last attempt, for
    // instance by a new network, are taken into account.
    m_resolverConf->refresh();
    return m_resolverConf->hasReachableServer();
}

// The common end of a failed registration: finds the cause, stores it in the account, tells the
// listeners and decides on a retry. A negative cause is worked out from the status; registerNow
// passes its own when no name server is reachable.
void ReSipHandler::registrationFailed(int index, int status, const QString &reason, int cause)
{
    if (index < 0 || index >= m_settings->getAccountList().size())
        return;
    // The take call below comes before the transport test on purpose: a recorded failure is then
    // used up under any transport and cannot explain a later, unrelated one.
    int tlsReason = TAL::TLS_FAILURE_OTHER;
    QString tlsText;
    // A handshake that failed since the last answer is why the registration over TLS failed.
    const bool handshakeFailed = TlsAddressCheckScope::takeHandshakeFailure(nextHopHost(index), tlsReason, tlsText)
        && m_settings->getSignalingTransportProtocol() == TAL::CallSignalingTransportProtocol::TLS;
    // No answer, or the stack's own failure to send (7xx-9xx): the server is not reached, and
    // without a route toward it no network is either.
    const bool unreached = status == 408 || status == 503 || status == 504 || status >= 700;
    // The first match wins. A 503 after a refused handshake is a TLS failure and not a missing
    // answer; a 408 becomes NO_ROUTE or NO_ANSWER depending on the routing table; a 404 ends as
    // OTHER.
    if (cause < 0)
        cause = handshakeFailed                               ? TAL::REG_FAILURE_TLS_HANDSHAKE
            : status == 401 || status == 403 || status == 407 ? TAL::REG_FAILURE_REFUSED
            : unreached && !routeTowardNextHop(index)         ? TAL::REG_FAILURE_NO_ROUTE
            : unreached                                       ? TAL::REG_FAILURE_NO_ANSWER
                                                              : TAL::REG_FAILURE_OTHER;
    m_logger->log(TRWL::PRIO_WARNING,
                  QString(QLatin1String(SipTexts::regFailedBecause))
                      .arg(index)
                      .arg(cause == TAL::REG_FAILURE_TLS_HANDSHAKE
                               ? reason + QLatin1String(SipTexts::regTlsHandshakeFailed) + tlsText
                               : reason));
    // A refresh that fails leaves the account unregistered.
    SipAccount *account = m_settings->getAccountList().at(index);
    account->setAccountState(SipAccount::ACCOUNT_UNREGISTERED);
    account->storeRegisterFailure(cause, cause == TAL::REG_FAILURE_TLS_HANDSHAKE ? tlsReason : TAL::TLS_FAILURE_OTHER);
    stopRegisterDeadline(index);
    // Emitted once the state and the cause are stored, so a listener reads the values of this
    // failure.
    Q_EMIT m_notifier->registerFail(index, status);
    // A new registration is tried later unless the registrar refused the credentials, which
    // only the user can mend.
    if (status == 401 || status == 403 || status == 407) {
        m_logger->log(TRWL::PRIO_WARNING, QString(QLatin1String(SipTexts::regNotRetried)).arg(index).arg(status));
        // Dropping the count lets a registration started later by the user begin with the shortest
        // delay if it fails.
        m_registerRetries.remove(index);
    } else {
        scheduleRegisterRetry(index);
    }
}

// Plans the next attempt for an account, with one timer per account that is created on first use
// and restarted afterwards. A second failure therefore moves the pending retry instead of adding
// another.
void ReSipHandler::scheduleRegisterRetry(int index)
{
    if (m_status != STATUS_RUNNING)
        return;
    // The first attempt waits 5 s, the second 10 s, the sixth 160 s, and the seventh would reach
    // 320 s but is held at 300 s. The shift stops at 16 so that a long row of failures cannot
    // overflow the value before the cap applies.
    const int attempt = ++m_registerRetries[index];
    // 5 s, doubling up to 5 minutes, spread by a fifth either way.
    const qint64 base = qMin<qint64>(qint64(kRegisterRetryFirstMs) << qMin(attempt - 1, 16), kRegisterRetryMaxMs);
    // bounded(41) gives 0 to 40, so the factor runs from 80 to 120 percent: 5 s becomes 4 to 6 s,
    // and the 300 s cap 240 to 360 s. Clients that lost the same server thus do not all return at
    // once.
    const qint64 delay = base * (80 + qint64(QRandomGenerator::global()->bounded(41))) / 100;
    QTimer *&timer = m_registerRetryTimers[index];
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        // Calls registerNow and not doRegister, which would clear the attempt count and keep the
        // delay from growing.
        connect(timer, &QTimer::timeout, this, [this, index] {
            if (m_status == STATUS_RUNNING)
                registerNow(index);
        });
    }
    m_logger->log(TRWL::PRIO_WARNING,
                  QString(QLatin1String(SipTexts::regRetryIn)).arg(index).arg(delay / 1000.0, 0, 'f', 1));
    timer->start(int(delay));
}

// Sets the time by which this handle must have had an answer, replacing any earlier deadline of
// the account. When it passes, the registration is given up as a 408.
void ReSipHandler::armRegisterDeadline(int index, nua_handle_s *nh, qint64 ms)
{
    QTimer *&timer = m_registerDeadlines[index];
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
    }
    // The timer is reused, and its old connection still holds the previous handle. Without this,
    // one timeout would run the old and the new handler.
    timer->disconnect();
    connect(timer, &QTimer::timeout, this, [this, index, nh] {
        // The registration may have been removed or replaced by one on another handle in the
        // meantime.
        if (m_status != STATUS_RUNNING || m_registrations.value(nh, -1) != index)
            return;
        forgetRegistration(nh);
        registrationFailed(index, 408, QLatin1String(SipTexts::regNoAnswer));
    });
    // QTimer takes an int of milliseconds, which ends near 24.8 days; a registrar granting
    // 3,000,000 s would exceed it, so the value is capped.
    timer->start(int(qMin<qint64>(ms, std::numeric_limits<int>::max())));
}

void ReSipHandler::stopRegisterDeadline(int index)
{
    if (QTimer *timer = m_registerDeadlines.value(index))
        timer->stop();
}

// Clears the attempt count as well as the timer, so the next failure counts as the first. The
// timer object stays for reuse.
void ReSipHandler::cancelRegisterRetry(int index)
{
    m_registerRetries.remove(index);
    if (QTimer *timer = m_registerRetryTimers.value(index))
        timer->stop();
}

// Runs for the first success and for later refreshes. It records the state, may learn the public
// address, moves the deadline and then tells the listeners.
void ReSipHandler::onRegisterSuccess(nua_handle_s *nh, int index, const void *message)
{
    const sip_t *sip = static_cast<const sip_t *>(message);
    printToStdout(QLatin1String(SipTexts::regSuccess) + summary(200, sip) + QLatin1Char('\n'));
    SipAccount *account = m_settings->getAccountList().at(index);
    account->setAccountState(SipAccount::ACCOUNT_REGISTERED);
    const QString callId = sip && sip->sip_call_id ? QString::fromLatin1(sip->sip_call_id->i_id) : QString();
    // Taken from the first Contact of the answer. It stays 0 when that has no expires parameter,
    // and then no deadline is kept below.
    int expiry = 0;
    if (sip && sip->sip_contact && sip->sip_contact->m_expires)
        expiry = QByteArray(sip->sip_contact->m_expires).toInt();

    // A known address is kept. This also ends the cycle: the registration repeated with the public
    // address lands in the first branch and asks for no further one.
    if (m_natTraversalMethod == TAL::NAT_REREGISTER_RECEIVED_RPORT) {
        if (!m_natPublicAddress.isEmpty()) {
            m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::publicIpAlreadySet) + m_natPublicAddress);
        } else if (sip && sip->sip_via) {
            // The response returns our own Via, to which the server has added the address
            // (received) and the port (rport) that it saw the request come from.
            const sip_via_t *via = sip->sip_via;
            const QString sentHost = QString::fromLatin1(via->v_host);
            const int sentPort = via->v_port ? QByteArray(via->v_port).toInt() : 5060;
            const QString received = QString::fromLatin1(via->v_received ? via->v_received : "");
            // An rport that is absent or came back without a value counts as not reported.
            const int rport = via->v_rport && *via->v_rport ? QByteArray(via->v_rport).toInt() : -1;
            if (received.isEmpty() || received == sentHost) {
                qDebug() << SipTexts::publicIpEqual;
            } else {
                qDebug() << SipTexts::overridePublicIp << sentHost << SipTexts::overrideTo << received
                         << SipTexts::overrideTail;
                m_natPublicAddress = received;
            }
            // Sent from 5060 and seen as 40000, the port becomes 40000. When both agree or none
            // was reported, the sent port is used, but without replacing one that is already
            // known.
            if (rport == -1 || rport == sentPort) {
                if (m_natPublicPort == 0)
                    m_natPublicPort = quint16(sentPort);
            } else {
                qDebug() << SipTexts::overridePublicPort << sentPort << SipTexts::overrideTo << rport
                         << SipTexts::overrideTail;
                m_natPublicPort = quint16(rport);
            }
            // The address alone decides: a differing port with an unchanged host does not cause a
            // new registration.
            if (!m_natPublicAddress.isEmpty()) {
                qDebug() << SipTexts::publicIpDifferent;
                // Remembered under the Call-ID before the refresh is requested, so the entry is in
                // place however soon the removal is answered. onRegisterRemoved finds it there and
                // registers again with the public address.
                m_pendingReRegistrations.insert(callId, index);
                Q_EMIT registerRefreshRequested(index);
            } else {
                qDebug() << SipTexts::noReRegisterNeeded;
            }
        }
    }
    account->storeRegisterCallId(callId);
    account->storeRegisterHandle(SipUsageHandle(m_registrationUsages.value(nh)));
    // The stack refreshes the registration before it expires; a refresh that never ends fails
    // it.
    if (expiry > 0)
        armRegisterDeadline(index, nh, expiry * 1000LL + kRegisterAnswerMs);
    else
        stopRegisterDeadline(index);
    // Last, so that listeners find the state, Call-ID and handle already stored.
    Q_EMIT m_notifier->registerOK(index, expiry);
}

// Ends a removal: releases the handle and, if the Call-ID was noted by onRegisterSuccess,
// registers again. The index parameter is unused because the noted entry carries its own. Any
// other removal stops here.
void ReSipHandler::onRegisterRemoved(nua_handle_s *nh, int, const void *message)
{
    const sip_t *sip = static_cast<const sip_t *>(message);
    printToStdout(QLatin1String(SipTexts::regRemoved));
    if (sip)
        for (const sip_contact_t *m = sip->sip_contact; m; m = m->m_next)
            qDebug() << SipTexts::removedContact << QString::fromLatin1(m->m_url->url_user)
                     << QString::fromLatin1(m->m_url->url_host);
    forgetRegistration(nh);
    if (!sip || !sip->sip_call_id)
        return;
    const QString callId = QString::fromLatin1(sip->sip_call_id->i_id);
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(SipTexts::registerCallIdHead) + callId + QLatin1String(SipTexts::registerCallIdTail));
    const auto pending = m_pendingReRegistrations.find(callId);
    if (pending != m_pendingReRegistrations.end()) {
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::reRegisterNow));
        // Copied out and erased first: erasing invalidates the iterator, and the entry must not
        // trigger a second registration.
        const int index = *pending;
        m_pendingReRegistrations.erase(pending);
        registerNow(index);
    }
}

// Clears every table of registrations keyed by the handle and then destroys it. The caller must
// not use the handle afterwards, and later events for it are dropped by onRegisterResponse.
void ReSipHandler::forgetRegistration(nua_handle_s *nh)
{
    m_registrations.remove(nh);
    m_registrationUsages.remove(nh); // its account's weak handle turns invalid
    m_challengesAnswered.remove(nh);
    nua_handle_destroy(nh);
}

// Removes a registration so that it can be made anew. Called from another thread, it queues itself
// to the handler's own thread, where the second run passes the check and goes on.
void ReSipHandler::onInternalRegisterRefreshRequest(int index)
{
    if (QThread::currentThread() != thread()) {
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::refreshWrongThread));
        QMetaObject::invokeMethod(
            this,
            [this, index] {
                onInternalRegisterRefreshRequest(index);
            },
            Qt::QueuedConnection);
        return;
    }
    // Unlike doUnregister this leaves the deadline alone, so a removal that gets no answer can
    // still end as a failed registration and be retried.
    unregisterNow(index);
}

// Compares the registration id and not the pointer, so a copy or an older profile of the same
// account matches too. registerNow gives each account the id index + 1. A null argument or an
// empty pointer finds nothing.
SipAccount *ReSipHandler::findSipAccountWithUserProfile(const QSharedPointer<SipUserProfile> *profile) const
{
    const QList<SipAccount *> &accounts = m_settings->getAccountList();
    for (int i = 0; i < accounts.size(); ++i) {
        m_logger->log(TRWL::PRIO_DETAIL, QString::asprintf("\tExamining account %d...", i));
        const QSharedPointer<SipUserProfile> own = accounts.at(i)->getUserProfile();
        if (own && profile && *profile && own->regId == (*profile)->regId) {
            m_logger->log(TRWL::PRIO_DETAIL, QString::asprintf("\tEvent is for registration of account %d", i));
            return accounts.at(i);
        }
    }
    return nullptr;
}

// Only the user parts are compared, not the hosts; with equal user names the first account in the
// list is returned.
SipAccount *ReSipHandler::findSipAccountWithFrom(const QString &from) const
{
    const QList<SipAccount *> &accounts = m_settings->getAccountList();
    const QString wanted = extractUserFromFromHeader(from);
    for (int i = 0; i < accounts.size(); ++i) {
        m_logger->log(TRWL::PRIO_DETAIL, QString::asprintf("\tExamining account %d...", i));
        if (extractUserFromFromHeader(accounts.at(i)->getFromHeader(SipAccount::HEADER_BARE_URI)) == wanted) {
            m_logger->log(TRWL::PRIO_DETAIL, QString::asprintf("\tfound from in account %d", i));
            return accounts.at(i);
        }
    }
    return nullptr;
}
