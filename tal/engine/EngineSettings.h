// Network, SIP, QoS and account settings of the voice engine.
#pragma once

#include "TALLogConfig.h"
#include "TalEnums.h"
#include "TosDefaultSettings.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

class NetworkUtils;
class SipAccount;

class EngineSettings : public QObject
{
    Q_OBJECT
public:
    explicit EngineSettings(const TALLogConfig &logConfig = TALLogConfig());
    ~EngineSettings() override;

    TALLogConfig getLogInfo() const;
    QString getLogPath() const;

    QList<SipAccount *> &getAccountList();
    bool isConfigComplete() const;

    quint16 getLocalSipPort() const;
    quint16 getLocalTlsPort() const;
    QString getLocalBindingAddress() const;
    bool isTcpEnabled() const;
    bool isTlsEnabled() const;
    QString getCertDir() const;
    TAL::CallSignalingTransportProtocol::ProtocolType getSignalingTransportProtocol() const;
    QString getDefaultProxyAddress() const;
    QString getDefaultRegistrarAddress() const;
    quint16 getDefaultProxyPort(int protocol) const;
    quint16 getDefaultRegistrarPort(int protocol) const;
    QString getLocalIp() const;
    QString getStunServerAddress() const;
    quint16 getStunServerPort() const;

    void setLocalSipPort(quint16 port);
    void setLocalTlsPort(quint16 port);
    void setLocalBindingAddress(const QString &address);
    void setTcpEnabled(bool on);
    void setTlsEnabled(bool on);
    void setCertDir(const QString &dir);
    void setSignalingTransportProtocol(TAL::CallSignalingTransportProtocol::ProtocolType protocol);
    void setDefaultProxy(const QString &address, quint16 udpPort, quint16 tcpPort, quint16 tlsPort);
    void setDefaultRegistrar(const QString &address, quint16 udpPort, quint16 tcpPort, quint16 tlsPort);
    void setStunServer(const QString &address, quint16 port);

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
    TALLogConfig m_logConfig;
    NetworkUtils *m_networkUtils;
    QList<SipAccount *> m_accounts;
    quint16 m_localSipPort = 5080;
    quint16 m_localTlsPort = 5081;
    QString m_bindingAddress = QStringLiteral("0.0.0.0");
    bool m_tcpEnabled = true;
    bool m_tlsEnabled = false;
    QString m_certDir;
    TAL::CallSignalingTransportProtocol::ProtocolType m_transport = TAL::CallSignalingTransportProtocol::UDP;
    QString m_proxyAddress = QStringLiteral("0.0.0.0");
    quint16 m_proxyPorts[3] = {5060, 5060, 5061};
    QString m_registrarAddress = QStringLiteral("0.0.0.0");
    quint16 m_registrarPorts[3] = {5060, 5060, 5061};
    mutable QString m_localIp;
    // No public STUN server is built in: STUN needs a configured server.
    QString m_stunAddress;
    quint16 m_stunPort = 3478;
    TosDefaultSettings m_tos;
};
