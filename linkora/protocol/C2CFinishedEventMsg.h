// Event: a click-to-call ended.
#pragma once

#include "ZXmlResponseMessage.h"

class C2CFinishedEventMsg : public ZXmlResponseMessage
{
public:
    static C2CFinishedEventMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~C2CFinishedEventMsg() override;

    // Required: parseMessage() rejects a message without it, while the other two fields may be
    // empty.
    QString uid;
    QString exten;
    QString c2cChannel;
};
