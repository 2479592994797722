// The live state of one extension.
#pragma once

#include "LinkoraEnums.h"
#include <QtCore/QMap>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QStringList>

struct BuddyStatus {
    QString exten;
    LINKORA::ChatPresence presence = LINKORA::PRESENCE_NONE;
    QString presenceMsg;
    bool ctiLogged = false;
    bool qPaused = false;
    QString blfContext;
    LINKORA::BlfStatus blfStatus = LINKORA::BLF_NOTFOUND;
    QStringList extraInfo;
};

// Keyed by extension.
using BuddyStatusMap = QMap<QString, BuddyStatus>;

Q_DECLARE_METATYPE(BuddyStatus)
Q_DECLARE_METATYPE(BuddyStatusMap)
