/*
 * Copies the six arguments into their fields and leaves connectionName and timeZone empty; the
 * logging fields and verbosity keep the defaults from their declarations.
 */
#include "DbhConfig.h"

DbhConfig::DbhConfig(const QString &hostName,
                     const QString &databaseName,
                     const QString &userName,
                     const QString &password,
                     const QString &driver,
                     quint16 port)
    : driver(driver)
    , connectionName()
    , timeZone()
    , userName(userName)
    , password(password)
    , databaseName(databaseName)
    , hostName(hostName)
    , port(port)
{
}
