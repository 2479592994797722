// The state of one PBX service of the user.
#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

struct ServiceStatus {
    QString id;
    QString type; // "forktomobile", "ufwd", ...
    QString value; // the service's setting, such as the mobile number
    int status = 0; // 2 is active
};

typedef QList<ServiceStatus> ServiceStatusList;

Q_DECLARE_METATYPE(ServiceStatus)
