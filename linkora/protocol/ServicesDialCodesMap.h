// For every PBX service, the code a user dials to reach it, ordered by type.
#pragma once

#include "LinkoraEnums.h"

#include <QtCore/QMap>
#include <QtCore/QMetaType>
#include <QtCore/QString>

typedef QMap<LINKORA::ServiceDialCodeType, QString> ServicesDialCodesMap;

Q_DECLARE_METATYPE(ServicesDialCodesMap)
