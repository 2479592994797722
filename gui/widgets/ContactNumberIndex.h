#pragma once

#include "ContactDetails.h"

#include <QtCore/QMap>
#include <QtCore/QMetaType>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QVector>

class QAbstractItemModel;
class QModelIndex;
class ZctiExtenDetails;

// Caller names by number, taken from the contact model: the first number row
// in model order whose text equals the number in any letter case names it.
// Built with the model in its worker; a copy is cheap and may be read in
// another thread, so the call history can name its callers off the GUI thread.
class ContactNumberIndex
{
public:
    static ContactNumberIndex of(const QAbstractItemModel *model);

    // Adds the number rows of one contact row (its column 0); numbers already known keep their first contact.
    void addRow(const QAbstractItemModel &model, const QModelIndex &first);

    // Null when the number is unknown or its contact is not synchronised yet.
    QSharedPointer<ContactDetails> find(const QString &number) const;

    // The caller lookup: an extension record with exactly that number first, then the contacts.
    static QSharedPointer<ContactDetails>
    resolve(const QMap<QString, ZctiExtenDetails> &extens, const ContactNumberIndex &contacts, const QString &number);

private:
    // One a contact, shared by its numbers; the name is made when asked.
    struct Contact {
        QString firstName;
        QString lastName;
        QString company;
        QString unit;
        bool synced = false;
    };
    // A number and its contact: a sorted vector, not a hash, since a hash
    // node and its bucket cost three times as much for tens of thousands of
    // numbers.
    struct Hit {
        QString key; // case folded
        uint hash; // of the key: the order compares it first
        int slot; // into m_contacts
    };
    static bool hitLess(const Hit &a, const Hit &b);
    const Hit *findHit(const QString &key) const;
    // Appends the contact of a row; its slot.
    int addContact(const QModelIndex &first);

    QVector<Contact> m_contacts;
    QVector<Hit> m_hits; // by key, one for each number
};

Q_DECLARE_METATYPE(ContactNumberIndex)
