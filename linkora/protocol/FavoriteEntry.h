// One favourite contact.
#pragma once

#include "PhoneBookEntry.h"
#include <QtCore/QList>
#include <QtCore/QMetaType>

// The name is the entry's display name; of the other contact fields none
// takes part in equality or reaches the favourites file.
struct FavoriteEntry : PhoneBookEntry {
    QString type; // the caller's own classification
    QString number;

    bool operator==(const FavoriteEntry &other) const
    {
        return type == other.type && number == other.number && displayName == other.displayName;
    }
    bool operator!=(const FavoriteEntry &other) const
    {
        return !(*this == other);
    }
};

using FavoriteList = QList<FavoriteEntry>;

Q_DECLARE_METATYPE(FavoriteEntry)
Q_DECLARE_METATYPE(FavoriteList)
