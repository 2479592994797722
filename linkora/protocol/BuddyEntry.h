// One user of the extension list.
#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

struct BuddyEntry {
    QString first;
    QString last;
    QString displayName;
    QString exten;
    QString contactUuid;
    QString company;
    QString unit;
    QString chatId;
};

using BuddyList = QList<BuddyEntry>;

Q_DECLARE_METATYPE(BuddyEntry)
