// The state of one PBX service.
#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

struct ServiceStatus {
    QString id;
    QString type;
    QString value;
    int status = 0;
};

using ServiceStatusList = QList<ServiceStatus>;

Q_DECLARE_METATYPE(ServiceStatus)
Q_DECLARE_METATYPE(ServiceStatusList)
