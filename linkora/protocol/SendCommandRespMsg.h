// The result of a server command (reply to SendCommand).
#pragma once

#include "ServerCommandResponse.h"
#include "ZXmlResponseMessage.h"

class SendCommandRespMsg : public ZXmlResponseMessage
{
public:
    SendCommandRespMsg() = default;
    explicit SendCommandRespMsg(const ServerCommandResponse &response);
    static SendCommandRespMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~SendCommandRespMsg() override;

    ServerCommandResponse srvCommandResponse;
};
