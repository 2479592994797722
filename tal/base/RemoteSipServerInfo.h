// A proxy or registrar of an account; the address "0.0.0.0" means none.
#pragma once

#include "SipServerNetInfo.h"

class RemoteSipServerInfo : public SipServerNetInfo
{
public:
    RemoteSipServerInfo(const QString &address = QStringLiteral("0.0.0.0"),
                        quint16 udpPort = 5060,
                        quint16 tcpPort = 5060,
                        quint16 tlsPort = 5061)
        : SipServerNetInfo(address, udpPort, tcpPort, tlsPort)
    {
    }

    bool isValid() const
    {
        return ipAddress() != QLatin1String("0.0.0.0");
    }
};
