// One number or address of a contact.
#pragma once

#include <QtCore/QString>

struct ContactEntry {
    QString type; // "phone" or "email"
    QString label; // "exten", "home", "work", "mobile", "work_mobile", "fax", "main"
    QString value;
    bool isDefault = false; // the preferred contact of its type
};
