// One named list of contacts, and the list of them.
#pragma once

#include "PhoneBookEntry.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

struct PhoneBook {
    QList<PhoneBookEntry> entries;
    QString type; // "zeltrona" (the PBX's directory), "exten" (the extension list), ...
    QString account; // within the source
    QString folder; // "Public"/"Private" for the PBX's directory
};

using PhoneBookList = QList<PhoneBook>;

Q_DECLARE_METATYPE(PhoneBook)
Q_DECLARE_METATYPE(PhoneBookList)
