// One contact of a phonebook, with shortcuts to its main numbers.
#pragma once

#include "ContactEntry.h"
#include "linkora_global.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

class QXmlStreamWriter;

class LINKORA_EXPORT PhoneBookEntry
{
public:
    // Refuses a contact without type or value; otherwise appends it (a
    // default contact takes the mark from the others of its type) and
    // refreshes the shortcuts.
    bool addContact(const ContactEntry &contact);
    void updateShortcutNumbers(const ContactEntry &contact);
    // The contact's one XML form: a complete "User" element.
    void writeXml(QXmlStreamWriter &writer) const;
    // Reads the inner text of one "User" element; never fails.
    static PhoneBookEntry fromXml(const QString &userXml);

    QList<ContactEntry> contacts;
    QString firstName;
    QString lastName;
    QString displayName;
    QString company;
    QString unit;
    QString address; // not part of the XML form
    QString contactUuid; // empty until stored on the server
    bool favourite = false;
    // Shortcuts, derived from `contacts` by updateShortcutNumbers.
    QString email;
    QString exten;
    QString phone;
    QString mobile;
    QString home;
};

Q_DECLARE_METATYPE(PhoneBookEntry)
