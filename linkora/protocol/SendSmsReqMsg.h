// Asks the CTI server to send a text message (SMS) to a phone number.
#pragma once

#include "ZXmlRequestMessage.h"

class SendSmsReqMsg : public ZXmlRequestMessage
{
public:
    SendSmsReqMsg(const QString &destination, const QString &text, const QString &recipientName);
    QString getXmlBody() const override;
    ~SendSmsReqMsg() override;

    QString destination;
    QString text;
    QString recipientName;
};
