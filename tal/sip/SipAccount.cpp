/*
 * Holds one SIP identity as stored values and builds the From and Contact header texts from them.
 * The names, the password, the last failure pair and the registration wait are reached under one
 * mutex; the header builders go through the locking getters and take no lock themselves. A
 * repeating timer emits requestRegistration and leaves the sending to whoever listens. A
 * registering thread calls armRegistrationWait, sends its request, then calls
 * waitForRegistrationResponse; stopWaitingForRegistrationResponse releases it from another thread.
 */
#include "SipAccount.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QTimer>

namespace
{
QMap<int, QString> populateAcctStateString()
{
    return {{SipAccount::ACCOUNT_REGISTERED, QStringLiteral("REGISTERED")},
            {SipAccount::ACCOUNT_UNREGISTERED, QStringLiteral("UNREGISTERED")},
            {SipAccount::ACCOUNT_UNKNOWN, QStringLiteral("UNKNOWN")}};
}
} // namespace

// Filled during static initialisation, so constructors of static objects in other source files
// cannot count on it being ready.
const QMap<int, QString> SipAccount::mAccountStateStringMap = populateAcctStateString();

SipAccount::SipAccount()
    : m_registrationTimer(new QTimer(this))
{
    connect(m_registrationTimer, &QTimer::timeout, this, &SipAccount::requestRegistration);
    // The timer repeats and takes milliseconds: the default 3600 s becomes 3600000, one signal an
    // hour. m_expireTime already has its default here, as member initialisers run before the
    // constructor body.
    m_registrationTimer->start(m_expireTime * 1000);
}

SipAccount::~SipAccount()
{
    m_registrationTimer->stop();
}

void SipAccount::setDisplayName(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    m_displayName = name;
}

void SipAccount::setUserName(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    m_userName = name;
}

void SipAccount::setPassword(const QString &password)
{
    QMutexLocker lock(&m_mutex);
    m_password = password;
}

void SipAccount::setLocalAddress(const QString &address)
{
    m_localAddress = address;
}

QString SipAccount::getDisplayName() const
{
    QMutexLocker lock(&m_mutex);
    return m_displayName;
}

QString SipAccount::getUserName() const
{
    QMutexLocker lock(&m_mutex);
    return m_userName;
}

QString SipAccount::getPassword() const
{
    QMutexLocker lock(&m_mutex);
    return m_password;
}

QString SipAccount::getDigestUserName() const
{
    QMutexLocker lock(&m_mutex);
    return m_digestUserName;
}

void SipAccount::setDigestUserName(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    m_digestUserName = name;
}

void SipAccount::setExpireTime(int seconds)
{
    m_expireTime = seconds;
}

int SipAccount::getRegisterExpireTime() const
{
    return m_expireTime;
}

void SipAccount::setProxy(const RemoteSipServerInfo &proxy)
{
    m_proxy = proxy;
}

void SipAccount::setRegistrar(const RemoteSipServerInfo &registrar)
{
    m_registrar = registrar;
}

QString SipAccount::getProxyAddress() const
{
    return m_proxy.ipAddress();
}

QString SipAccount::getRegistrarAddress() const
{
    return m_registrar.ipAddress();
}

int SipAccount::getProxyPort(int protocol) const
{
    return m_proxy.getPort(protocol);
}

int SipAccount::getRegistrarPort(int protocol) const
{
    return m_registrar.getPort(protocol);
}

QString SipAccount::getProxyAddressWithPort(int protocol) const
{
    return m_proxy.getAddressWithPort(protocol);
}

QString SipAccount::getRegistrarAddressWithPort(int protocol) const
{
    return m_registrar.getAddressWithPort(protocol);
}

void SipAccount::setDefaultProxy(const QString &address, int port)
{
    m_defaultProxyAddress = address;
    m_defaultProxyPort = port;
}

void SipAccount::setDefaultRegistrar(const QString &address, int port)
{
    m_defaultRegistrarAddress = address;
    m_defaultRegistrarPort = port;
}

void SipAccount::setAccountState(AccountStateType state)
{
    m_state = state;
}

SipAccount::AccountStateType SipAccount::getAccountState() const
{
    return m_state;
}

QString SipAccount::getAccountStateString() const
{
    return mAccountStateStringMap.value(m_state);
}

bool SipAccount::hasBasicData() const
{
    // Each getter locks and unlocks on its own, so this must not be called with m_mutex held: the
    // mutex is not recursive and the thread would block on itself.
    return !getUserName().isEmpty() && !getPassword().isEmpty();
}

void SipAccount::storeRegisterCallId(const QString &callId)
{
    m_lastRegisterCallId = callId;
}

QString SipAccount::getLastRegisterCallId() const
{
    return m_lastRegisterCallId;
}

void SipAccount::storeRegisterFailure(int cause, int tlsReason)
{
    QMutexLocker lock(&m_mutex);
    m_lastRegisterFailureCause = cause;
    m_lastRegisterTlsFailureReason = tlsReason;
}

int SipAccount::getLastRegisterFailureCause() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastRegisterFailureCause;
}

int SipAccount::getLastRegisterTlsFailureReason() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastRegisterTlsFailureReason;
}

void SipAccount::storeRegisterHandle(const SipUsageHandle &handle)
{
    m_registerHandle = handle;
}

SipUsageHandle SipAccount::getRegisterHandle() const
{
    return m_registerHandle;
}

bool SipAccount::hasRegisterMessage() const
{
    return m_registerHandle.isValid();
}

void SipAccount::storeUserProfile(const QSharedPointer<SipUserProfile> &profile)
{
    m_userProfile = profile;
}

QSharedPointer<SipUserProfile> SipAccount::getUserProfile() const
{
    return m_userProfile;
}

bool SipAccount::hasUserProfile() const
{
    return !m_userProfile.isNull();
}

void SipAccount::storeSubscriptionHandleForEventAndUri(const QString &event, const QString &uri, SipUsageHandle *handle)
{
    // A second store for the same event and URI replaces the pointer without deleting the old
    // handle; nothing in this class frees these objects.
    m_subscriptions.insert(qMakePair(event, uri), handle);
}

SipUsageHandle *SipAccount::getSubscriptionHandleForEventAndUri(const QString &event, const QString &uri) const
{
    // Both strings must match exactly, case included; an unknown pair gives a null pointer.
    return m_subscriptions.value(qMakePair(event, uri), nullptr);
}

bool SipAccount::operator==(const SipAccount &other) const
{
    // Compares user, password, proxy address and proxy UDP port; accounts that differ just in
    // registrar or display name count as equal. Each getter releases its lock before the next one
    // runs, so comparing an account with itself does not block.
    return getPassword() == other.getPassword() && getUserName() == other.getUserName()
        && m_proxy.ipAddress() == other.m_proxy.ipAddress() && m_proxy.udpPort() == other.m_proxy.udpPort();
}

QString SipAccount::getQuotedDisplayName() const
{
    const QString name = getDisplayName();
    // Without a name there are no quotes and no space either, so the header then starts with its
    // bracket.
    if (name.isEmpty())
        return QString();
    return QLatin1Char('"') + name + QLatin1String("\" ");
}

QString SipAccount::getFromHeader(HeaderRepresentationType kind) const
{
    // Before registration the host is the local address; afterwards it is the registrar's, or the
    // default registrar's when that one is empty or 0.0.0.0. User 100 with local address pc1, not
    // registered, gives sip:100@pc1 bare, the same in angle brackets, or the brackets with the
    // quoted name in front.
    QString uri = QLatin1String("sip:") + getUserName() + QLatin1Char('@');
    if (m_state != ACCOUNT_REGISTERED)
        uri += m_localAddress;
    else if (m_registrar.ipAddress().isEmpty() || m_registrar.ipAddress() == QLatin1String("0.0.0.0"))
        uri += m_defaultRegistrarAddress;
    else
        uri += m_registrar.ipAddress();
    if (kind == HEADER_BARE_URI)
        return uri;
    uri = QLatin1Char('<') + uri + QLatin1Char('>');
    if (kind == HEADER_DISPLAYNAME_AND_URI)
        uri.prepend(getQuotedDisplayName());
    return uri;
}

QString SipAccount::getContactHeader() const
{
    // The host is the local address in each state, unlike the From header's: a Contact tells the
    // peer where to reach this machine itself.
    return QLatin1String("<sip:") + getUserName() + QLatin1Char('@') + m_localAddress + QLatin1Char('>');
}

void SipAccount::armRegistrationWait()
{
    QMutexLocker lock(&m_mutex);
    m_registrationAnswered = false;
}

bool SipAccount::waitForRegistrationResponse(unsigned long ms)
{
    QMutexLocker lock(&m_mutex);
    // One deadline covers the whole wait, so a spurious wake-up does not start the time again:
    // woken after 200 of 500 ms, the loop has 300 ms left.
    const QDeadlineTimer deadline{qint64(ms)};
    while (!m_registrationAnswered) {
        // wait() takes the mutex again before it returns, also on a timeout. The answer may have
        // come in that gap, so the flag is returned and not a plain false.
        if (!m_registrationWait.wait(&m_mutex, deadline))
            return m_registrationAnswered;
    }
    return true;
}

void SipAccount::stopWaitingForRegistrationResponse()
{
    QMutexLocker lock(&m_mutex);
    // Set under the mutex before the wake-up, so a waiter either sees the flag or is already
    // asleep and gets woken. It stays set: later waits return true at once until
    // armRegistrationWait clears it.
    m_registrationAnswered = true;
    m_registrationWait.wakeAll();
}
