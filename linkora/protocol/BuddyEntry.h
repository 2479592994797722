// One user of the extension list.
#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

struct BuddyEntry {
    QString first;
    QString last;
    QString displayName; // first and last, trimmed
    QString exten; // key
    QString contactUuid;
    QString company;
    QString unit;
    QString chatId; // lower case
};

using BuddyList = QList<BuddyEntry>;
