/*
 * Keeps one address with a port per transport and builds SIP URLs from them. getUrl() picks the
 * scheme, getAddressWithPort() joins address and port, and getPort() chooses the port, all from
 * the same protocol number. Setters store values unchecked.
 */
#include "SipServerNetInfo.h"

SipServerNetInfo::SipServerNetInfo(const QString &address, quint16 udpPort, quint16 tcpPort, quint16 tlsPort)
    : m_address(address)
    , m_udpPort(udpPort)
    , m_tcpPort(tcpPort)
    , m_tlsPort(tlsPort)
{
}

void SipServerNetInfo::reset()
{
    *this = SipServerNetInfo(QStringLiteral("0.0.0.0"), 5060, 5060, 5061);
}

QString SipServerNetInfo::ipAddress() const
{
    return m_address;
}

void SipServerNetInfo::setIpAddress(const QString &address)
{
    m_address = address;
}

quint16 SipServerNetInfo::udpPort() const
{
    return m_udpPort;
}

void SipServerNetInfo::setUdpPort(const quint16 &port)
{
    m_udpPort = port;
}

quint16 SipServerNetInfo::tcpPort() const
{
    return m_tcpPort;
}

void SipServerNetInfo::setTcpPort(const quint16 &port)
{
    m_tcpPort = port;
}

quint16 SipServerNetInfo::tlsPort() const
{
    return m_tlsPort;
}

void SipServerNetInfo::setTlsPort(const quint16 &port)
{
    m_tlsPort = port;
}

quint16 SipServerNetInfo::getPort(int protocol) const
{
    switch (protocol) {
    case TAL::CallSignalingTransportProtocol::TCP:
        return m_tcpPort;
    case TAL::CallSignalingTransportProtocol::TLS:
        return m_tlsPort;
    default:
        return m_udpPort;
    }
}

QString SipServerNetInfo::getAddressWithPort(int protocol) const
{
    return m_address + QLatin1Char(':') + QString::number(getPort(protocol));
}

// With address "host" and the default ports, TLS gives "sips:host:5061", TCP
// "sip:host:5060;transport=tcp" and any other value "sip:host:5060".
QString SipServerNetInfo::getUrl(int protocol) const
{
    switch (protocol) {
    case TAL::CallSignalingTransportProtocol::TCP:
        return QLatin1String("sip:") + getAddressWithPort(protocol) + QLatin1String(";transport=tcp");
    case TAL::CallSignalingTransportProtocol::TLS:
        return QLatin1String("sips:") + getAddressWithPort(protocol);
    default:
        return QLatin1String("sip:") + getAddressWithPort(protocol);
    }
}
