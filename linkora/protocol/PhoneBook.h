// One phonebook: its contacts and where they come from.
#pragma once

#include "PhoneBookEntry.h"
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

struct PhoneBook {
    QList<PhoneBookEntry> entries;
    QString type;
    QString account;
    QString folder;
};

using PhoneBookList = QList<PhoneBook>;

Q_DECLARE_METATYPE(PhoneBook)
Q_DECLARE_METATYPE(PhoneBookList)
