// The voice engine's configuration: log files, local address and SIP ports, transports, default
// proxy and registrar, STUN, TOS bytes, CA folder, missing-media policy and the SIP accounts.
#pragma once

#include "RemoteSipServerInfo.h"
#include "SipServerNetInfo.h"
#include "TALLogConfig.h"
#include "TalEnums.h"
#include "TosDefaultSettings.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

class Logger;
class NetworkUtils;
class SipAccount;

class EngineSettings : public QObject
{
    Q_OBJECT
public:
    explicit EngineSettings(const TALLogConfig &logConfig = TALLogConfig());
    ~EngineSettings() override;

    // Empties the CA folder, resets the default proxy and registrar and deletes the accounts.
    void disposeSettings();
    void deleteSipAccounts();
    bool isConfigComplete() const;

    TALLogConfig getLogInfo() const;
    QString getLogPath() const;
    int getLogFileSize() const;
    int getLogFileNum() const;
    int getLogLevel() const;
    void setLogPath(const QString &path);
    void setLogfileSize(int size);
    void setLogfileRotationNumber(int count);
    void setDebugLevel(int level);

    QString getLocalIp() const;
    QString getLocalBindingAddress() const;
    quint16 getLocalSipPort() const;
    quint16 getLocalTlsPort() const;
    QString getExternalIp() const;
    QString adjustWin32LocalIpAny(const QString &address) const;
    void setLocalIpAddress(const QString &address);
    void setExternalIpAddress(const QString &address);
    void setLocalUdpPort(quint16 port);
    void setLocalTlsPort(quint16 port);

    bool isTlsEnabled() const;
    bool isTcpEnabled() const;
    void enableTls(bool on);
    void enableTcp(bool on);
    TAL::CallSignalingTransportProtocol::ProtocolType getSignalingTransportProtocol() const;
    void setDefaultSignalingTransportProtocol(TAL::CallSignalingTransportProtocol::ProtocolType protocol);

    QString getDefaultProxyAddress() const;
    QString getDefaultRegistrarAddress() const;
    quint16 getDefaultProxyPort(int protocol) const;
    quint16 getDefaultRegistrarPort(int protocol) const;
    QString getDefaultProxyUrl(int protocol) const;
    QString getDefaultRegistrarUrl(int protocol) const;
    void setDefaultProxy(const SipServerNetInfo &proxy);
    void setDefaultRegistrar(const SipServerNetInfo &registrar);

    QString getStunServerAddress() const;
    quint16 getStunServerPort() const;
    void setStunServer(const QString &address, quint16 port);

    QString getCertDir() const;
    void setCertDir(const QString &dir);

    quint32 getMissingMediaMillisThreshold() const;
    bool getMissingMediaHangupPolicy() const;
    void setMissingMediaMillisThreshold(quint32 ms);
    void setMissingMediaHangupPolicy(bool hangup);

    // Key of the remote-signal channel; its client must use the same.
    QString getRemoteSignalKey() const;
    // A channel client with no traffic either way for this long is closed.
    int getRemoteSignalIdleMs() const;
    void setRemoteSignalIdleMs(int ms);

    // An incoming call still ringing this long after its INVITE, with neither a final answer
    // nor a CANCEL, is ended (RFC 3261's Timer C).
    int getRingingLimitMs() const;
    void setRingingLimitMs(int ms);

    QList<SipAccount *> &getAccountList();
    int getNumberOfAccounts() const;

    unsigned char getSipTos() const;
    unsigned char getAudioTos() const;
    unsigned char getVideoTos() const;
    TAL::DscpAdjustmentPolicyType getDscpPolicy() const;
    TosDefaultSettings getTosDefaults() const;
    void setQosDefaultValues(unsigned char sip, unsigned char audio, unsigned char video);
    void setQosAdjustPolicy(TAL::DscpAdjustmentPolicyType policy);

public Q_SLOTS:
    void updateLocalIp();

private:
    void logChange(const char *what, int from, int to);

    TALLogConfig m_logConfig;
    Logger *m_logger;
    bool m_tcpEnabled = true;
    bool m_tlsEnabled = false;
    QString m_externalIp;
    QString m_stunAddress;
    // No public STUN host is built in: STUN works only with a configured server.
    QString m_builtinStunAddress;
    QString m_certDir;
    SipServerNetInfo m_localInfo{QStringLiteral("0.0.0.0"), 5080, 5080, 5081};
    RemoteSipServerInfo m_defaultProxy;
    RemoteSipServerInfo m_defaultRegistrar;
    int m_logLevel = 2;
    quint16 m_stunPort = 0;
    quint16 m_builtinStunPort = 3478;
    TAL::CallSignalingTransportProtocol::ProtocolType m_transport = TAL::CallSignalingTransportProtocol::UDP;
    QList<SipAccount *> m_accounts;
    TosDefaultSettings m_tos;
    quint32 m_missingMediaMs = 10000;
    bool m_missingMediaHangup = false;
    QString m_remoteSignalKey = QStringLiteral("QMWPTZOXHB");
    int m_remoteSignalIdleMs = 10 * 60 * 1000;
    int m_ringingLimitMs = 180 * 1000;
    NetworkUtils *m_networkUtils;
};
