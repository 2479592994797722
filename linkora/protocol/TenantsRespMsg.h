// The PBX tenants (reply to GetTenantList): tenant id to domain.
#pragma once

#include "ZXmlResponseMessage.h"

#include <QtCore/QMap>

class TenantsRespMsg : public ZXmlResponseMessage
{
public:
    static TenantsRespMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~TenantsRespMsg() override;

    QMap<QString, QString> tenantMap;
};
