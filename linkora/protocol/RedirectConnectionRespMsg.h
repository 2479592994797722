// The server's order to connect to another CTI server.
#pragma once

#include "ZXmlRequestMessage.h"

class RedirectConnectionRespMsg : public ZXmlRequestMessage
{
public:
    QString getXmlBody() const override;
    ~RedirectConnectionRespMsg() override;

    static RedirectConnectionRespMsg parseMessage(const QString &text);

    QString serverIp;
    quint16 serverPort = 0;
};
