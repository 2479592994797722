// The live state of one extension, and the states by extension.
#pragma once

#include "LinkoraEnums.h"

#include <QtCore/QMap>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QStringList>

struct BuddyStatus {
    QString exten; // key
    // Filled by the chat layer, never by a message.
    LINKORA::ChatPresence presence = LINKORA::PRESENCE_NONE;
    QString presenceMsg;
    bool ctiLogged = false; // the user is logged in to the CTI service
    bool qPaused = false; // paused in the queues
    QString blfContext;
    // The PBX's busy-lamp code; BLF_UNKNOWN when the server's text was not
    // a number.
    LINKORA::BlfStatus blfStatus = LINKORA::BLF_NOTFOUND;
    QStringList extraInfo; // no message fills it
};

// In text order of the extensions: "100" before "99".
using BuddyStatusMap = QMap<QString, BuddyStatus>;

Q_DECLARE_METATYPE(BuddyStatus)
Q_DECLARE_METATYPE(BuddyStatusMap)
