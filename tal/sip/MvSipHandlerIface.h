// The engine core's only view of the SIP layer: requests as virtual operations, events as
// signals of the notifier.
#pragma once

#include "SipUserProfile.h"
#include "TalEnums.h"
#include "TosMarker.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

class EngineSettings;
class Logger;
class MoIpLine;
class MoIpLineManager;
class SipAccount;
class SipQtNotifier;
class TalCallOptions;

// Abstract base for a SIP implementation. It supplies the address helpers, the simple switches and
// the shared protected state, while the operations that talk to the network are pure virtual.
// Calls that act on a conversation take its line; registration, subscription, messages and
// notifications take an account number.
class MvSipHandlerIface : public QObject
{
    Q_OBJECT
public:
    // getStatus() hands these out as plain int, so the numbers are part of the interface and
    // should not be reordered.
    enum StatusType {
        STATUS_CONSTRUCTED = 0,
        STATUS_SETUP_FAILED = 1,
        STATUS_RUNNING = 2,
        STATUS_SHUTDOWN_REQUESTED = 3,
        STATUS_STOPPED = 4
    };
    static constexpr int NOT_OFFERED = -800;

    MvSipHandlerIface(MoIpLineManager *lines, EngineSettings *settings, QObject *parent = nullptr);
    ~MvSipHandlerIface() override;

    // Takes the address of the caller's shared pointer, so passing it takes no share in the
    // profile; the pointer has to stay alive during the call.
    virtual SipAccount *findSipAccountWithUserProfile(const QSharedPointer<SipUserProfile> *profile) const = 0;
    // This and getStatus() have a default body returning the stored member, so a derived class may
    // keep or override them.
    virtual SipQtNotifier *getNotifier();
    virtual int getStatus();
    virtual void setUserAgentString(const QString &userAgent) = 0;
    virtual int prepareShutdown() = 0;
    virtual int requestShutdown() = 0;
    virtual QString getSipBindIP() const = 0;
    virtual int getLocalSipPort(TAL::CallSignalingTransportProtocol::ProtocolType protocol) const = 0;
    // An unsigned char covers 0 to 255, the range of the SIP Max-Forwards header.
    virtual int enableSipOptionsKeepalives(bool on, unsigned int intervalMs, unsigned char maxForwards) = 0;
    virtual int doRegister(int account) = 0;
    virtual int doUnregister(int account) = 0;
    virtual int
    sendInvite(MoIpLine *line, const QString &destination, const QString &sdp, const TalCallOptions &options) = 0;
    virtual int sendBusy(MoIpLine *line, int statusCode) = 0;
    virtual int sendCancel(MoIpLine *line) = 0;
    virtual int sendOK(MoIpLine *line, const QString &sdp) = 0;
    virtual int sendBye(MoIpLine *line) = 0;
    virtual int sendInfo(MoIpLine *line, const QString &body, const QString &contentType) = 0;
    virtual int sendSessionProgress(MoIpLine *line, const QString &sdp) = 0;
    // The unsigned short limits the expiry to 65535; a larger value would be cut silently on
    // conversion.
    virtual int sendSubscribe(int account,
                              const QString &target,
                              const QString &event,
                              const QString &accept,
                              unsigned short expiry) = 0;
    virtual int sendUnSubscribe(int account, const QString &target, const QString &event) = 0;
    virtual int sendRedirect(MoIpLine *line, const QString &target) = 0;
    virtual int sendRefer(MoIpLine *line, const QString &target) = 0;
    virtual int sendMessage(int account, const QString &destination, const QString &text) = 0;
    virtual int sendNotify(int account,
                           const QString &target,
                           const QString &event,
                           const QString &contentType,
                           const QString &body) = 0;
    virtual int bridgeLinesRemotely(MoIpLine *first, MoIpLine *second) = 0;
    virtual int sendNotifyUpdate(int account, const QString &event, const QString &body) = 0;
    // Removal names the event alone, without the content type.
    virtual int addServiceSubscriptionHandling(const QString &event, const QString &contentType) = 0;
    virtual int removeServiceSubscriptionHandling(const QString &event) = 0;
    virtual int updateLineOnHoldStatus(MoIpLine *line) = 0;
    virtual int enableMethod(const QString &method, const QString &contentType) = 0;
    virtual int disableMethod(const QString &method) = 0;
    virtual QString getEnabledSipMethods() const = 0;
    virtual int enableManualInfoResponse(bool on) = 0;
    virtual int enableManualMessageResponse(bool on) = 0;
    virtual void listManualMethods() = 0;
    // This and respondToMessage() identify the line by number, not by the MoIpLine pointer that
    // the send operations take.
    virtual int respondToInfo(int line, int code, const QString &reason) = 0;
    virtual int respondToMessage(int line, int code, const QString &reason) = 0;

    static bool isTelephoneUsername(const QString &user);
    static bool isValidPort(int port);
    // The address builders are not static because they read m_settings and write to m_logger.
    QString calculateProxyAddressForAccount(SipAccount *account);
    QString calculateRegistrarAddressForAccount(SipAccount *account);
    // Overwrites both strings; their earlier content does not matter.
    void calculateRegisterStrings(SipAccount *account, QString &registrarUri, QString &addressOfRecord);
    // With defaultPort set, ":5060" is added when the URI has no port and its host looks like an
    // IPv4 address.
    QString parseSipAddress(const QString &address, bool defaultPort);

    int setActiveSipAccount(int account);
    int getActiveSipAccount() const;
    int enableDND(bool on);
    bool isDNDEnabled() const;
    // Takes the negated sense: pass true to switch ringing off.
    int disableAutomaticRinging(bool disable);
    bool isAutomaticRingingEnabled() const;
    int setDebugLevel(int level);
    void setNatTraversalMethod(int method);
    int getNatTraversalMethod() const;

protected:
    // Owned: created by the constructor and deleted by the destructor; getNotifier() lends it out.
    SipQtNotifier *m_notifier;
    // Handed to deleteLater() by the destructor, so a derived class must not delete it.
    Logger *m_logger;
    // Not owned, merely stored; whoever uses it relies on the line manager outliving this object.
    MoIpLineManager *m_lines;
    // Not owned. It is dereferenced in the constructor and by the address builders, so it must not
    // be null and must outlive this object.
    EngineSettings *m_settings;
    QMap<int, QByteArray> m_priorityTexts;
    // -1 stands for no account chosen yet.
    int m_activeAccount = -1;
    quint16 m_localSipPort = 0;
    quint16 m_localTlsPort = 0;
    quint16 m_natPublicPort = 0;
    QString m_natPublicAddress;
    bool m_dnd = false;
    int m_natTraversalMethod = TAL::NAT_NONE;
    // The base class leaves this at STATUS_CONSTRUCTED; a derived class has to advance it, or
    // getStatus() keeps reporting the initial state.
    int m_status = STATUS_CONSTRUCTED;
    TosMarker m_tosMarker;
    unsigned int m_keepAliveIntervalMs = 0;
    // 70 is the initial Max-Forwards value recommended by RFC 3261.
    unsigned char m_keepAliveMaxForwards = 70;
    bool m_keepAliveEnabled = false;
    bool m_automaticRinging = true;
};
