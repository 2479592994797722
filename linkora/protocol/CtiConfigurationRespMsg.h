// The chat server and SIP settings for the user (reply to GetCtiConfiguration).
#pragma once

#include "ChatConfiguration.h"
#include "SipConfiguration.h"
#include "ZXmlResponseMessage.h"

class CtiConfigurationRespMsg : public ZXmlResponseMessage
{
public:
    static CtiConfigurationRespMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~CtiConfigurationRespMsg() override;

    ChatConfiguration chatConfiguration;
    SipConfiguration sipConfiguration;
};
