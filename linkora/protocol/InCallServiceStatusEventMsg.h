// Event: an in-call service (such as on-demand recording) changed state on
// a call.
#pragma once

#include "InCallServiceStatus.h"
#include "ZXmlResponseMessage.h"

class InCallServiceStatusEventMsg : public ZXmlResponseMessage
{
public:
    static InCallServiceStatusEventMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~InCallServiceStatusEventMsg() override;

    InCallServiceStatus inCallServiceStatus;
};
