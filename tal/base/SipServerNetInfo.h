// Address and UDP/TCP/TLS ports of a SIP server or of the local interface.
#pragma once

#include "TalEnums.h"

#include <QtCore/QString>

class SipServerNetInfo
{
public:
    SipServerNetInfo() = default;
    SipServerNetInfo(const QString &address, quint16 udpPort, quint16 tcpPort, quint16 tlsPort);

    // "0.0.0.0" with 5060, 5060, 5061.
    void reset();

    QString ipAddress() const;
    void setIpAddress(const QString &address);
    quint16 udpPort() const;
    void setUdpPort(const quint16 &port);
    quint16 tcpPort() const;
    void setTcpPort(const quint16 &port);
    quint16 tlsPort() const;
    void setTlsPort(const quint16 &port);

    // TCP port for 1, TLS port for 2, the UDP port for any other value.
    quint16 getPort(int protocol) const;
    QString getAddressWithPort(int protocol) const;
    // TLS is "sips:" and TCP carries ";transport=tcp", so the URL reaches the server on the transport it names.
    QString getUrl(int protocol) const;

private:
    QString m_address;
    quint16 m_udpPort = 5060;
    quint16 m_tcpPort = 5060;
    quint16 m_tlsPort = 5061;
};
