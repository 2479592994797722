// One favourite contact.
#pragma once

#include "PhoneBookEntry.h"
#include <QtCore/QList>
#include <QtCore/QMetaType>

struct FavoriteEntry : PhoneBookEntry {
};

using FavoriteList = QList<FavoriteEntry>;

Q_DECLARE_METATYPE(FavoriteEntry)
Q_DECLARE_METATYPE(FavoriteList)
