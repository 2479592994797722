/*
 * Keeps one address with a port per transport; getPort chooses among the ports by protocol number
 * and getAddressWithPort builds on that choice.
 */
#include "SipServerNetInfo.h"

SipServerNetInfo::SipServerNetInfo(const QString &address, quint16 udpPort, quint16 tcpPort, quint16 tlsPort)
    : m_address(address)
    , m_udpPort(udpPort)
    , m_tcpPort(tcpPort)
    , m_tlsPort(tlsPort)
{
}

QString SipServerNetInfo::ipAddress() const
{
    return m_address;
}

quint16 SipServerNetInfo::udpPort() const
{
    return m_udpPort;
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
    // With the default ports, protocol 2 (TLS) turns "host" into "host:5061".
    return m_address + QLatin1Char(':') + QString::number(getPort(protocol));
}
