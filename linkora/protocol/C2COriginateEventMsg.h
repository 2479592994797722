// Event: the PBX started a click-to-call for the user.
#pragma once

#include "ZXmlResponseMessage.h"

class C2COriginateEventMsg : public ZXmlResponseMessage
{
public:
    static C2COriginateEventMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~C2COriginateEventMsg() override;

    QString uid;
    QString exten; // the extension the call is placed from
    QString c2cChannel;
    QString toNumber;
    QString type; // the kind of click-to-call, as the server names it
};
