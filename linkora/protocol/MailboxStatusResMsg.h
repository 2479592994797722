// The counters of the user's voicemail box (reply to GetMailboxStatus).
#pragma once

#include "MailboxStatus.h"
#include "ZXmlResponseMessage.h"

class MailboxStatusResMsg : public ZXmlResponseMessage
{
public:
    static MailboxStatusResMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~MailboxStatusResMsg() override;

    MailboxStatus mailboxStatus;
};
