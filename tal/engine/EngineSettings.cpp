#include "EngineSettings.h"

#include "NetworkUtils.h"
#include "SipAccount.h"

#include <QtCore/QDebug>

namespace
{
int portIndex(int protocol)
{
    return (protocol == TAL::CallSignalingTransportProtocol::TCP
            || protocol == TAL::CallSignalingTransportProtocol::TLS)
        ? protocol
        : 0;
}
} // namespace

EngineSettings::EngineSettings(const TALLogConfig &logConfig)
    : m_logConfig(logConfig)
    , m_networkUtils(new NetworkUtils())
{
    connect(m_networkUtils, &NetworkUtils::networkConfigurationChanged, this, &EngineSettings::updateLocalIp);
}

EngineSettings::~EngineSettings()
{
    qDeleteAll(m_accounts);
    delete m_networkUtils;
}

TALLogConfig EngineSettings::getLogInfo() const
{
    return m_logConfig;
}

QString EngineSettings::getLogPath() const
{
    return m_logConfig.logDirectory;
}

QList<SipAccount *> &EngineSettings::getAccountList()
{
    return m_accounts;
}

bool EngineSettings::isConfigComplete() const
{
    for (const SipAccount *a : m_accounts) {
        if (!a->hasBasicData())
            return false;
    }
    return true;
}

quint16 EngineSettings::getLocalSipPort() const
{
    return m_localSipPort;
}

quint16 EngineSettings::getLocalTlsPort() const
{
    return m_localTlsPort;
}

QString EngineSettings::getLocalBindingAddress() const
{
    return m_bindingAddress;
}

bool EngineSettings::isTcpEnabled() const
{
    return m_tcpEnabled;
}

bool EngineSettings::isTlsEnabled() const
{
    return m_tlsEnabled;
}

QString EngineSettings::getCertDir() const
{
    return m_certDir;
}

TAL::CallSignalingTransportProtocol::ProtocolType EngineSettings::getSignalingTransportProtocol() const
{
    return m_transport;
}

QString EngineSettings::getDefaultProxyAddress() const
{
    return m_proxyAddress;
}

QString EngineSettings::getDefaultRegistrarAddress() const
{
    return m_registrarAddress;
}

quint16 EngineSettings::getDefaultProxyPort(int protocol) const
{
    return m_proxyPorts[portIndex(protocol)];
}

quint16 EngineSettings::getDefaultRegistrarPort(int protocol) const
{
    return m_registrarPorts[portIndex(protocol)];
}

QString EngineSettings::getLocalIp() const
{
    if (m_localIp.isEmpty() || m_localIp == QLatin1String("0.0.0.0"))
        m_localIp = NetworkUtils::findIpUsedToReachAddress(m_proxyAddress, 100);
    return m_localIp;
}

QString EngineSettings::getStunServerAddress() const
{
    return m_stunAddress;
}

quint16 EngineSettings::getStunServerPort() const
{
    return m_stunPort;
}

void EngineSettings::setLocalSipPort(quint16 port)
{
    m_localSipPort = port;
}

void EngineSettings::setLocalTlsPort(quint16 port)
{
    m_localTlsPort = port;
}

void EngineSettings::setLocalBindingAddress(const QString &address)
{
    m_bindingAddress = address;
}

void EngineSettings::setTcpEnabled(bool on)
{
    m_tcpEnabled = on;
}

void EngineSettings::setTlsEnabled(bool on)
{
    m_tlsEnabled = on;
}

void EngineSettings::setCertDir(const QString &dir)
{
    m_certDir = dir;
}

void EngineSettings::setSignalingTransportProtocol(TAL::CallSignalingTransportProtocol::ProtocolType protocol)
{
    m_transport = protocol;
}

void EngineSettings::setDefaultProxy(const QString &address, quint16 udpPort, quint16 tcpPort, quint16 tlsPort)
{
    m_proxyAddress = address;
    m_proxyPorts[0] = udpPort;
    m_proxyPorts[1] = tcpPort;
    m_proxyPorts[2] = tlsPort;
}

void EngineSettings::setDefaultRegistrar(const QString &address, quint16 udpPort, quint16 tcpPort, quint16 tlsPort)
{
    m_registrarAddress = address;
    m_registrarPorts[0] = udpPort;
    m_registrarPorts[1] = tcpPort;
    m_registrarPorts[2] = tlsPort;
}

void EngineSettings::setStunServer(const QString &address, quint16 port)
{
    m_stunAddress = address;
    m_stunPort = port;
}

unsigned char EngineSettings::getSipTos() const
{
    return m_tos.sipTos;
}

unsigned char EngineSettings::getAudioTos() const
{
    return m_tos.audioTos;
}

unsigned char EngineSettings::getVideoTos() const
{
    return m_tos.videoTos;
}

TAL::DscpAdjustmentPolicyType EngineSettings::getDscpPolicy() const
{
    return m_tos.dscpPolicy;
}

TosDefaultSettings EngineSettings::getTosDefaults() const
{
    return m_tos;
}

void EngineSettings::setQosDefaultValues(unsigned char sip, unsigned char audio, unsigned char video)
{
    m_tos.sipTos = sip;
    m_tos.audioTos = audio;
    m_tos.videoTos = video;
}

void EngineSettings::setQosAdjustPolicy(TAL::DscpAdjustmentPolicyType policy)
{
    m_tos.dscpPolicy = policy;
}

void EngineSettings::updateLocalIp()
{
    qDebug() << "void EngineSettings::updateLocalIp()";
    m_localIp.clear();
}
