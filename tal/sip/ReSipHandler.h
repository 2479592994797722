// The SIP layer over sofia-sip's user-agent library. Stack events are processed in the thread
// that made the handler (by its GLib loop, else by a polling timer), so every callback and
// notifier signal runs there.
#pragma once

#include "MvSipHandlerIface.h"
#include "ReSdpNegotiator.h"
#include "SdpSession.h"
#include "SipTuple.h"
#include "SipUsage.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <memory>
#include <type_traits>

class QTimer;
class ResipCallData;
class SipResolverConf;
class TalResipSipLoggingHandler;
struct nua_s;
struct nua_handle_s;
struct su_root_s;

// The user part of a From address: before the first "@", without a leading "sip:".
QString extractUserFromFromHeader(const QString &text);

class ReSipHandler : public MvSipHandlerIface
{
    Q_OBJECT
public:
    // A call's hold state, valued as the line's hold-state type.
    enum HoldState {
        LocalOnHold = 0,
        ReqRemoteOnHold = 1,
        RemoteOnHold = 2,
        ReqFullDuplex = 3,
        FullDuplex = 4,
        ReqInactive = 5,
        Inactive = 6
    };

    // How long a transaction of the shutdown waits for a silent peer (64 x T1 for the rest).
    static constexpr unsigned shutdownTransactionTimeoutMs = 1000;

    // Throws SipTransportException when a transport cannot be bound.
    ReSipHandler(MoIpLineManager *lines, EngineSettings *settings);
    ~ReSipHandler() override;

    SipAccount *findSipAccountWithUserProfile(const QSharedPointer<SipUserProfile> *profile) const override;
    void setUserAgentString(const QString &userAgent) override;
    // The SIP message trace into "sip_debug.txt"; off until the host turns it on.
    int enableSipDebug(bool on);
    int prepareShutdown() override;
    int requestShutdown() override;
    QString getSipBindIP() const override;
    int getLocalSipPort(TAL::CallSignalingTransportProtocol::ProtocolType protocol) const override;
    int enableSipOptionsKeepalives(bool on, unsigned int intervalMs, unsigned char maxForwards) override;
    int doRegister(int account) override;
    int doUnregister(int account) override;
    int
    sendInvite(MoIpLine *line, const QString &destination, const QString &sdp, const TalCallOptions &options) override;
    int sendBusy(MoIpLine *line, int statusCode) override;
    int sendCancel(MoIpLine *line) override;
    int sendOK(MoIpLine *line, const QString &sdp) override;
    int sendBye(MoIpLine *line) override;
    int sendInfo(MoIpLine *line, const QString &body, const QString &contentType) override;
    int sendSessionProgress(MoIpLine *line, const QString &sdp) override;
    int sendSubscribe(int account,
                      const QString &target,
                      const QString &event,
                      const QString &accept,
                      unsigned short expiry) override;
    int sendUnSubscribe(int account, const QString &target, const QString &event) override;
    int sendRedirect(MoIpLine *line, const QString &target) override;
    int sendRefer(MoIpLine *line, const QString &target) override;
    int sendMessage(int account, const QString &destination, const QString &text) override;
    int sendNotify(int account,
                   const QString &target,
                   const QString &event,
                   const QString &contentType,
                   const QString &body) override;
    int bridgeLinesRemotely(MoIpLine *first, MoIpLine *second) override;
    int sendNotifyUpdate(int account, const QString &event, const QString &body) override;
    int addServiceSubscriptionHandling(const QString &event, const QString &contentType) override;
    int removeServiceSubscriptionHandling(const QString &event) override;
    int updateLineOnHoldStatus(MoIpLine *line) override;
    int enableMethod(const QString &method, const QString &contentType) override;
    int disableMethod(const QString &method) override;
    QString getEnabledSipMethods() const override;
    int enableManualInfoResponse(bool on) override;
    int enableManualMessageResponse(bool on) override;
    void listManualMethods() override;
    int respondToInfo(int line, int code, const QString &reason) override;
    int respondToMessage(int line, int code, const QString &reason) override;

    virtual int sendRinging(MoIpLine *line);
    virtual int sendReInvite(MoIpLine *line, const QString &sdp);
    virtual MoIpLine *findLineForSipEvent(ResipCallData *dialogSet) const;
    virtual SipAccount *findSipAccountWithFrom(const QString &from) const;

    QSharedPointer<SipUserProfile> createUserProfileForAccount(SipAccount *account);
    void overrideProfileWithHostAndPort(SipUserProfile &profile, const QString &host, const QString &port);
    static QString buildUriFromFields(const QString &user, const QString &host, const QString &port);
    void handleCallEstablishedEvent(ResipCallData *record);
    ReSdpNegotiator *getSdpNegotiator()
    {
        return &m_sdpNegotiator;
    }
    // User part of the Contact this handler registers for an account: not guessable from outside.
    QString contactUserFor(int account) const;

    // Hold state of the call a line carries; FullDuplex for a line without a call. Setting it
    // keeps the previous state, to which a refused request returns.
    HoldState getLineHoldState(MoIpLine *line) const;
    void setLineHoldState(MoIpLine *line, HoldState state);
    // Host of the peer's Contact in its latest offer or answer; empty without a call.
    QString getRemoteContactHost(MoIpLine *line) const;
    // Event package and target of every subscription made and not yet ended.
    QMultiMap<QString, QString> getSubscriptions() const;

    // A STUN binding request from the SIP UDP socket to the configured STUN server.
    void sendStunTest();
    // The address and port the STUN server saw; asks and waits up to 15 s until it is known.
    // Empty (port 0) without a configured server or an answer.
    SipTuple getStunAddress();

    QString getRegisterInstanceId() const;
    // Content types registered for a method ("type/subtype").
    QStringList getSupportedContentTypes(const QString &method) const;

Q_SIGNALS:
    void registerRefreshRequested(int account);

public Q_SLOTS:
    void processStackEvents();
    void sendOptionsKA();
    void onInternalRegisterRefreshRequest(int account);

private:
    struct Transport {
        TAL::CallSignalingTransportProtocol::ProtocolType protocol;
        QString interfaceName;
        quint16 port;
    };

    friend struct ReSipHandlerStackCallback;
    void handleStackEvent(int event, int status, nua_handle_s *nh, const void *sip, const void *tags);
    // Stack handles of requests out of any dialog: answered when no case did, then freed.
    static bool isIncomingRequest(int event);
    bool holdsHandle(nua_handle_s *nh) const;
    void releaseRequestHandle(int event, int status, nua_handle_s *nh, const void *sip);
    // A response to a request out of a dialog; without User-Agent to anyone but the PBX.
    void respondOutOfDialog(nua_handle_s *nh, int code, bool toPbx);
    // What this handle sends, the stack's own answers included, names the build: only for the PBX.
    void nameBuildOn(nua_handle_s *nh) const;
    void onIncomingOptions(nua_handle_s *nh, int status, const void *sip);
    void determineRegisterInstanceId();
    QString readRegisterInstanceIdFromFile(const QString &path);
    void applyAllowedMethods();
    // Whether this event of the shutdown ends one of its requests or calls.
    static bool endsShutdownWork(int event, int status);
    void waitForStack(bool &flag, int timeoutMs);
    void openLogs();
    int sipUdpSocket() const;
    void sendStunTestNow();
    SipTuple stunAddressNow();
    bool readStunResponse(int fd);
    // The folder holding the TLS trust anchors; empty when it could not be written.
    QString prepareTrustAnchors();

    // Registration
    void onRegisterResponse(int event, int status, nua_handle_s *nh, const void *sip);
    bool answerChallenge(nua_handle_s *nh, const void *sip, SipAccount *account);
    void onRegisterSuccess(nua_handle_s *nh, int index, const void *sip);
    void onRegisterRemoved(nua_handle_s *nh, int index, const void *sip);
    void forgetRegistration(nua_handle_s *nh);
    // The account's state, the window and the next try follow a failed registration.
    // cause: a TAL::RegistrationFailureCause, or -1 to take it from the status.
    void registrationFailed(int index, int status, const QString &reason, int cause = -1);
    // The host of the account's next hop; false when it is an address no route leads to.
    QString nextHopHost(int index);
    bool routeTowardNextHop(int index);
    // False when the next hop is a name and no name server has a route: asking the stack's
    // resolver then would spin.
    bool nextHopResolvable(const QString &uri);
    // A failed registration is tried again after a delay that grows with each failure.
    void scheduleRegisterRetry(int index);
    void cancelRegisterRetry(int index);
    // A registration whose request or refresh has no final answer by its deadline has failed:
    // the stack waits for ever on a name server that never answers.
    void armRegisterDeadline(int index, nua_handle_s *nh, qint64 ms);
    // Over TLS the stack keeps a connection whose handshake failed and the REGISTER queued on
    // it: a failed handshake seen soon after the REGISTER fails it at once. `seen` is the count
    // of failed handshakes with host taken before the REGISTER went to the stack.
    void watchRegisterHandshake(int index, nua_handle_s *nh, const QString &host, quint64 seen);
    void stopRegisterDeadline(int index);
    // How long past the transaction timeout a request waits for its final answer.
    static constexpr int kRegisterAnswerMs = 34000;
    static constexpr int kRegisterRetryFirstMs = 5000;
    static constexpr int kRegisterRetryMaxMs = 300000;

    // Sessions
    void onIncomingInvite(nua_handle_s *nh, const void *sip);
    bool isTrustedSource(const void *sip) const;
    void onInviteResponse(int status, ResipCallData *record, const void *sip);
    void onCallState(nua_handle_s *nh, ResipCallData *record, const void *tags, const void *sip);
    void onTerminated(ResipCallData *record);
    void onOffer(ResipCallData *record, MoIpLine *line, const void *sip);
    ResipCallData *callDataOf(MoIpLine *line) const;
    ResipCallData *callDataOrLog(MoIpLine *line, const char *missing) const;
    // Stack calls run in the handler's thread, serialised with the event processing.
    template<typename F>
    auto runSerialised(F &&work) -> decltype(work())
    {
        using Result = decltype(work());
        if (QThread::currentThread() == thread())
            return work();
        if constexpr (std::is_void_v<Result>) {
            QMetaObject::invokeMethod(this, std::forward<F>(work), Qt::BlockingQueuedConnection);
        } else {
            Result result{};
            QMetaObject::invokeMethod(
                this,
                [&] {
                    result = work();
                },
                Qt::BlockingQueuedConnection);
            return result;
        }
    }
    // A loose Route to the outbound proxy; empty without one.
    static QByteArray outboundRoute(const QString &proxy);
    // The first Via a request made with the profile carries; empty without an override.
    QByteArray decoratedVia(const SipUserProfile &profile) const;
    // Contact with the profile's override host and port; empty without one.
    QByteArray contactFor(const SipUserProfile &profile, const QByteArray &user) const;
    int registerNow(int account);
    int unregisterNow(int account);
    void rejectIncoming(nua_handle_s *nh, int code);
    // Timer C of an incoming call: a call still without a final answer when it fires is ended
    // as if its caller had cancelled it.
    void armRingingLimit(nua_handle_s *nh);
    void stopRingingLimit(nua_handle_s *nh);
    void onRingingLimit(nua_handle_s *nh);
    void answerReInvite(ResipCallData *record, MoIpLine *line, const void *sip);
    void rememberOrigin(ResipCallData *record, const SdpSession &sent);

    // Hold and re-INVITE answers
    void onAnswer(ResipCallData *record, MoIpLine *line, const void *sip);
    void onReInviteResponse(int status, ResipCallData *record, MoIpLine *line, const void *sip);
    void judgeHoldAnswer(MoIpLine *line, const QString &answer);
    // An answer whose media could not be set up (`result`): logged and reported to the engine,
    // which ends the call.
    void reportNegotiationError(MoIpLine *line, const char *answer, int result);

    // Transfers, INFO, MESSAGE and subscriptions
    void onIncomingInfo(nua_handle_s *nh, int status, const void *sip);
    void onInfoResponse(int status, const void *sip);
    void onIncomingMessage(nua_handle_s *nh, const void *sip);
    void onMessageResponse(int status, nua_handle_s *nh, const void *sip);
    void onSubscribeResponse(int event, int status, nua_handle_s *nh, const void *sip);
    void onNotify(nua_handle_s *nh, const void *sip, const void *tags);
    bool isFromPbxOrToContact(const void *sip) const;
    QSharedPointer<SipUserProfile> profileFor(int account, const char *purpose);
    nua_handle_s *outOfDialogHandle(const SipUserProfile &profile, const QString &target, bool viaProxy);

    std::unique_ptr<QTemporaryDir> m_caDir;
    // The name servers the stack's resolver is given, checked again every few seconds.
    std::unique_ptr<SipResolverConf> m_resolverConf;
    QTimer *m_resolverTimer = nullptr;
    static constexpr int kResolverCheckMs = 2000;
    QByteArray m_stunTransaction;
    SipTuple m_stunResult;
    // Stack callbacks under way: the stack must not be stepped from inside one.
    int m_stackCallbackDepth = 0;
    Logger *m_traceLogger = nullptr;
    Logger *m_libraryLogger = nullptr;
    std::unique_ptr<TalResipSipLoggingHandler> m_messageLogging;
    su_root_s *m_root = nullptr;
    // The root's GSource when a GLib loop drives the stack; null when it is polled.
    struct _GSource *m_rootSource = nullptr;
    nua_s *m_nua = nullptr;
    bool m_shutdownDone = false;
    // The stack has begun its shutdown (its first nua_r_shutdown came).
    bool m_stackShuttingDown = false;
    bool m_shutdownWaitLogged = false;
    // Since the shutdown was asked for; it ends after kShutdownLimitMs whether or not the
    // stack has finished.
    QElapsedTimer m_shutdownClock;
    static constexpr qint64 kShutdownLimitMs = 1500;
    bool m_paramsRead = false;
    QTimer *m_eventTimer;
    QTimer *m_keepAliveTimer;
    QList<Transport> m_transports;
    QString m_stackHost;
    QString m_registerInstanceId;
    QString m_userAgent;
    QMap<QString, int> m_pendingReRegistrations;
    // Allowed methods and their content types, guarded: callers live in the engine API's thread.
    mutable QMutex m_methodsMutex;
    QStringList m_allowedMethods;
    QMap<QString, QStringList> m_contentTypes;
    QSet<nua_handle_s *> m_keepAliveHandles;
    ReSdpNegotiator m_sdpNegotiator;
    QString m_contactToken;
    // Registrations by stack handle: every result goes to the account it answers.
    QHash<nua_handle_s *, int> m_registrations;
    QHash<nua_handle_s *, QSharedPointer<SipUsage>> m_registrationUsages;
    QHash<nua_handle_s *, int> m_challengesAnswered;
    // Failed registrations in a row per account, and the timer of each account's next try.
    QHash<int, int> m_registerRetries;
    QHash<int, QTimer *> m_registerRetryTimers;
    QHash<int, QTimer *> m_registerDeadlines;
    // Call records by session handle; a record lives until its session is terminated.
    QHash<nua_handle_s *, ResipCallData *> m_calls;
    QHash<nua_handle_s *, QTimer *> m_ringingLimits;
    // Out-of-dialog MESSAGEs in flight, freed at their final response.
    QHash<nua_handle_s *, int> m_pagerHandles;
    // Subscriptions: event package to target, and the stack's handle of each, ended on
    // unsubscribe.
    QMultiMap<QString, QString> m_subscriptions;
    QHash<QString, nua_handle_s *> m_subscriptionHandles;
    QHash<nua_handle_s *, int> m_subscriptionAccounts;
    QSet<QString> m_subscriptionEvents;
};
