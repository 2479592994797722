// The server's order to connect to another CTI server. Request-based,
// although the server sends it.
#pragma once

#include "ZXmlRequestMessage.h"

class RedirectConnectionRespMsg : public ZXmlRequestMessage
{
public:
    RedirectConnectionRespMsg() = default;
    RedirectConnectionRespMsg(const QString &serverIp, quint16 serverPort);
    ~RedirectConnectionRespMsg() override;

    QString getXmlBody() const override;

    // Always valid, envelope fields untouched: the session decides what an
    // empty address or port 0 means.
    static RedirectConnectionRespMsg parseMessage(const QString &xml);

    QString serverIp;
    quint16 serverPort = 0;
};
