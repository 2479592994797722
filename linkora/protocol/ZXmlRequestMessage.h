// Base of every request the client sends.
#pragma once

#include "ZXmlMessage.h"

class ZXmlRequestMessage : public ZXmlMessage
{
public:
    QString getXmlHeader() const override;
    QString getXmlFooter() const override;
    QString getXmlBody() const override = 0;
    ~ZXmlRequestMessage() override;

    QString token; // access token; written only when set
};
