#pragma once

#include <QtCore/QString>

// What the directory knows of a caller: a phonebook contact or an extension.
struct ContactDetails {
    QString name; // display name
    QString company;
    QString department;
};
