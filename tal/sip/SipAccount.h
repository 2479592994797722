// One SIP identity of the softphone with its servers and registration state.
#pragma once

#include "RemoteSipServerInfo.h"
#include "SipUsage.h"
#include "SipUserProfile.h"

#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QSharedPointer>
#include <QtCore/QWaitCondition>

class QTimer;

// Being a QObject, an account cannot be copied and is passed by pointer or reference. Its From
// header depends on state, registrar and local address, which are set separately, so build the
// header when it is needed and do not keep it across a change of these.
class SipAccount : public QObject
{
    Q_OBJECT
public:
    // The values are the keys of mAccountStateStringMap; a new state needs an entry there, or
    // getAccountStateString returns an empty string for it.
    enum AccountStateType : int { ACCOUNT_REGISTERED = 0, ACCOUNT_UNREGISTERED = 1, ACCOUNT_UNKNOWN = 2 };
    // With an empty display name the first form comes out equal to the bracketed one.
    enum HeaderRepresentationType { HEADER_DISPLAYNAME_AND_URI = 0, HEADER_BRACKETED_URI = 1, HEADER_BARE_URI = 2 };

    SipAccount();
    ~SipAccount() override;

    void setDisplayName(const QString &name);
    void setUserName(const QString &name);
    void setPassword(const QString &password);
    void setLocalAddress(const QString &address);
    QString getDisplayName() const;
    QString getUserName() const;
    QString getPassword() const;
    QString getDigestUserName() const;
    void setDigestUserName(const QString &name);

    void setExpireTime(int seconds);
    int getRegisterExpireTime() const;

    void setProxy(const RemoteSipServerInfo &proxy);
    void setRegistrar(const RemoteSipServerInfo &registrar);
    QString getProxyAddress() const;
    QString getRegistrarAddress() const;
    int getProxyPort(int protocol) const;
    int getRegistrarPort(int protocol) const;
    QString getProxyAddressWithPort(int protocol) const;
    QString getRegistrarAddressWithPort(int protocol) const;
    void setDefaultProxy(const QString &address, int port);
    void setDefaultRegistrar(const QString &address, int port);

    void setAccountState(AccountStateType state);
    AccountStateType getAccountState() const;
    QString getAccountStateString() const;
    // True when user name and password are both non-empty; digest user name, servers and local
    // address are not looked at.
    bool hasBasicData() const;

    void storeRegisterCallId(const QString &callId);
    QString getLastRegisterCallId() const;
    // Why the last registration failed: a TAL::RegistrationFailureCause and, for a failed TLS
    // handshake, a TAL::TlsFailureReason.
    void storeRegisterFailure(int cause, int tlsReason);
    int getLastRegisterFailureCause() const;
    int getLastRegisterTlsFailureReason() const;
    void storeRegisterHandle(const SipUsageHandle &handle);
    SipUsageHandle getRegisterHandle() const;
    bool hasRegisterMessage() const;
    void storeUserProfile(const QSharedPointer<SipUserProfile> &profile);
    QSharedPointer<SipUserProfile> getUserProfile() const;
    bool hasUserProfile() const;
    // The account keeps the raw pointer and does not own it: the handle must outlive its entry's
    // last use.
    void storeSubscriptionHandleForEventAndUri(const QString &event, const QString &uri, SipUsageHandle *handle);
    SipUsageHandle *getSubscriptionHandleForEventAndUri(const QString &event, const QString &uri) const;

    bool operator==(const SipAccount &other) const;

    QString getQuotedDisplayName() const;
    QString getFromHeader(HeaderRepresentationType kind) const;
    QString getContactHeader() const;

    // Clears the answer flag before a REGISTER is sent, so the answer cannot come before the wait.
    void armRegistrationWait();
    // Blocks the calling thread for at most ms and returns true when an answer came; 0 just
    // reports the flag. Do not call it on the thread that has to deliver the answer, which would
    // then sleep until the deadline.
    bool waitForRegistrationResponse(unsigned long ms);
    // Says only that the wait is over. Store the outcome before calling it, as the waiter may read
    // it at once.
    void stopWaitingForRegistrationResponse();

    static const QMap<int, QString> mAccountStateStringMap;

Q_SIGNALS:
    // Emitted on each timeout of the registration timer, which needs a running event loop in the
    // account's thread.
    void requestRegistration();

private:
    QTimer *m_registrationTimer;
    QString m_displayName;
    QString m_userName;
    QString m_password;
    int m_expireTime = 3600;
    RemoteSipServerInfo m_proxy;
    RemoteSipServerInfo m_registrar;
    // Guards the identity fields, which the engine may change while the SIP stack reads them, and the
    // registration wait.
    mutable QMutex m_mutex;
    QWaitCondition m_registrationWait;
    // Starts false, so a first wait blocks even without armRegistrationWait.
    bool m_registrationAnswered = false;
    QString m_defaultProxyAddress;
    QString m_defaultRegistrarAddress;
    QString m_localAddress;
    int m_defaultProxyPort = 0;
    int m_defaultRegistrarPort = 0;
    QString m_lastRegisterCallId;
    int m_lastRegisterFailureCause = 0;
    int m_lastRegisterTlsFailureReason = 0;
    // A new account counts as unregistered, so its From header uses the local address.
    AccountStateType m_state = ACCOUNT_UNREGISTERED;
    QString m_digestUserName;
    SipUsageHandle m_registerHandle;
    QSharedPointer<SipUserProfile> m_userProfile;
    // Keyed by event and URI together: one event on two URIs makes two entries.
    QMap<QPair<QString, QString>, SipUsageHandle *> m_subscriptions;
};
