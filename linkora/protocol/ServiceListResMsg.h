// The dial codes of the PBX services (reply to GetServicesCode).
#pragma once

#include "ServicesDialCodesMap.h"
#include "ZXmlResponseMessage.h"

class ServiceListResMsg : public ZXmlResponseMessage
{
public:
    // Always valid: every code the reply lacks is empty, or for the in-call
    // codes of a reply without an in-call group, the built-in default.
    static ServiceListResMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~ServiceListResMsg() override;

    ServicesDialCodesMap servicesCodes;
};
