// Base of the acknowledgement and the keep-alive.
#pragma once

#include "ZXmlMessage.h"

class ZXmlInfoMessage : public ZXmlMessage
{
public:
    QString getXmlHeader() const override;
    QString getXmlFooter() const override;
    QString getXmlBody() const override = 0;
    ~ZXmlInfoMessage() override;
};
