// Keeps the session alive: "<KeepAlive/>".
#pragma once

#include "ZXmlInfoMessage.h"

class KeepAliveReqMsg : public ZXmlInfoMessage
{
public:
    KeepAliveReqMsg() = default;
    QString getXmlBody() const override;
    ~KeepAliveReqMsg() override;
};
