// The dial codes of the PBX services, by kind.
#pragma once

#include "LinkoraEnums.h"
#include <QtCore/QMap>
#include <QtCore/QMetaType>
#include <QtCore/QString>

using ServicesDialCodesMap = QMap<LINKORA::ServiceDialCodeType, QString>;

Q_DECLARE_METATYPE(ServicesDialCodesMap)
