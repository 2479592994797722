// One identity of another user.
#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

struct BuddyIdentityEntry {
    QString name; // key
    QString type;
    QString exten;
};

using BuddyIdentityList = QList<BuddyIdentityEntry>;
