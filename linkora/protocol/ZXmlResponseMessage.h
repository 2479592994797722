// Base of every reply and event the server sends.
#pragma once

#include "ZXmlMessage.h"

class ZXmlResponseMessage : public ZXmlMessage
{
public:
    // A reply that is not valid carries its error text in the envelope.
    QString getXmlHeader() const override;
    QString getXmlFooter() const override;
    QString getXmlBody() const override = 0;
    ~ZXmlResponseMessage() override;
};
