#pragma once

#include "ContactDetails.h"
#include "PhoneBookEntry.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMetaType>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QVector>

class ContactsModel;
class ZctiExtenDetails;

// Caller names by number, taken from the contact model: the first number row
// in model order whose text equals the number in any letter case names it.
// Built with the model in its worker; a copy is cheap and may be read in
// another thread, so the call history can name its callers off the GUI thread.
class ContactNumberIndex
{
public:
    static ContactNumberIndex of(const ContactsModel &model);

    // Adds the number rows of one contact row; numbers already known keep their first contact.
    void addRow(const ContactsModel &model, int row);

    // Null when the number is unknown or its contact is not synchronised yet.
    QSharedPointer<ContactDetails> find(const QString &number) const;

    // The caller lookup: an extension record with exactly that number first, then the contacts.
    static QSharedPointer<ContactDetails>
    resolve(const QMap<QString, ZctiExtenDetails> &extens, const ContactNumberIndex &contacts, const QString &number);

private:
    // The entry of a contact row, in the model's lists, which the index
    // shares: the numbers and names are read from it, not copied.
    struct Contact {
        int list;
        int index;
    };
    // A number's hash and its contact, in a vector sorted by hash, equal
    // hashes in model order: a hash node and its bucket, or the number's
    // own text, would cost several times as much for tens of thousands of
    // numbers.
    struct Hit {
        uint hash; // of the case-folded number text
        int contact; // into m_contacts
    };
    static bool byHash(const Hit &a, const Hit &b);
    const PhoneBookEntry &entryOf(const Hit &hit) const;
    // Appends the hits of one row's numbers to `hits`, adding the row's contact when it has any.
    void hitsOf(const ContactsModel &model, int row, QVector<Hit> &hits);

    QVector<QList<PhoneBookEntry>> m_lists;
    QVector<Contact> m_contacts;
    QVector<Hit> m_hits;
};

Q_DECLARE_METATYPE(ContactNumberIndex)
