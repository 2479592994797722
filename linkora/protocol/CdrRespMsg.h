// The user's call history (reply to GetCDR).
#pragma once

#include "Cdr.h"
#include "ZXmlResponseMessage.h"

class CdrRespMsg : public ZXmlResponseMessage
{
public:
    static CdrRespMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~CdrRespMsg() override;

    Cdr cdr;
};
