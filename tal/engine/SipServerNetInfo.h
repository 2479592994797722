// Address and UDP/TCP/TLS ports of a SIP server.
#pragma once

#include "TalEnums.h"

#include <QtCore/QString>

class SipServerNetInfo
{
public:
    SipServerNetInfo() = default;
    SipServerNetInfo(const QString &address, quint16 udpPort, quint16 tcpPort, quint16 tlsPort);

    QString ipAddress() const;
    quint16 udpPort() const;
    // TCP port for 1, TLS port for 2, the UDP port for any other value.
    quint16 getPort(int protocol) const;
    QString getAddressWithPort(int protocol) const;

private:
    QString m_address;
    quint16 m_udpPort = 5060;
    quint16 m_tcpPort = 5060;
    quint16 m_tlsPort = 5061;
};
