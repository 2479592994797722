// The state of the user's PBX services (reply to GetServiceStatus).
#pragma once

#include "ServiceStatus.h"
#include "ZXmlResponseMessage.h"

class ServiceStatusRespMsg : public ZXmlResponseMessage
{
public:
    static ServiceStatusRespMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~ServiceStatusRespMsg() override;

    ServiceStatusList serviceStatusList;
};
