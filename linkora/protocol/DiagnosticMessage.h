// One log or diagnostic message of the PBX.
#pragma once

#include "LinkoraEnums.h"
#include <QtCore/QDateTime>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QStringList>

// A plain value that can travel in a QVariant.
struct DiagnosticMessage {
    QString tenantUuid;
    QString linkedId;
    QString uniqueId;
    QString messageId;
    QDateTime date;
    // Starts at a defined level, since an enum member without an initializer would be left
    // indeterminate.
    LINKORA::MsgLevel verbosity = LINKORA::MSG_LEVEL_NONE;
    QString message;
    QStringList fields;
};

Q_DECLARE_METATYPE(DiagnosticMessage)
