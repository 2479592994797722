#include "ContactNumberIndex.h"

#include "DirectoryItemRole.h"
#include "PhoneBookEntry.h"
#include "ZctiExtenDetails.h"

#include <QtCore/QAbstractItemModel>

#include <algorithm>

ContactNumberIndex ContactNumberIndex::of(const QAbstractItemModel *model)
{
    ContactNumberIndex index;
    const int rows = model->rowCount();
    index.m_hits.reserve(rows * 3);
    index.m_contacts.reserve(rows);
    // Appended in model order, then sorted stably: the first row of a number
    // stays ahead of its later ones, which are dropped.
    for (int r = 0; r < rows; ++r) {
        const QModelIndex first = model->index(r, 0);
        const int numbers = model->rowCount(first);
        int slot = -1;
        for (int c = 0; c < numbers; ++c) {
            QString key = model->index(c, 0, first).data(NumberRole).toString().toCaseFolded();
            if (key.isEmpty())
                continue;
            if (slot < 0)
                slot = index.addContact(first);
            const uint hash = qHash(key);
            index.m_hits.append({std::move(key), hash, slot});
        }
    }
    std::stable_sort(index.m_hits.begin(), index.m_hits.end(), hitLess);
    const auto end = std::unique(index.m_hits.begin(), index.m_hits.end(), [](const Hit &a, const Hit &b) {
        return a.key == b.key;
    });
    index.m_hits.erase(end, index.m_hits.end());
    index.m_hits.squeeze();
    return index;
}

int ContactNumberIndex::addContact(const QModelIndex &first)
{
    const PhoneBookEntry entry = first.data(EntryRole).value<PhoneBookEntry>();
    Contact contact;
    contact.synced = !entry.contactUuid.isEmpty();
    if (contact.synced) {
        contact.firstName = entry.firstName;
        contact.lastName = entry.lastName;
        contact.company = entry.company;
        contact.unit = entry.unit;
    }
    m_contacts.append(contact);
    return m_contacts.size() - 1;
}

bool ContactNumberIndex::hitLess(const Hit &a, const Hit &b)
{
    return a.hash != b.hash ? a.hash < b.hash : a.key < b.key;
}

const ContactNumberIndex::Hit *ContactNumberIndex::findHit(const QString &key) const
{
    const Hit wanted{key, qHash(key), 0};
    const auto at = std::lower_bound(m_hits.cbegin(), m_hits.cend(), wanted, hitLess);
    return at != m_hits.cend() && at->hash == wanted.hash && at->key == key ? at : nullptr;
}

void ContactNumberIndex::addRow(const QAbstractItemModel &model, const QModelIndex &first)
{
    const int numbers = first.isValid() ? model.rowCount(first) : 0;
    int slot = -1;
    for (int c = 0; c < numbers; ++c) {
        QString key = model.index(c, 0, first).data(NumberRole).toString().toCaseFolded();
        if (key.isEmpty() || findHit(key))
            continue;
        if (slot < 0)
            slot = addContact(first);
        const uint hash = qHash(key);
        const Hit hit{std::move(key), hash, slot};
        m_hits.insert(std::lower_bound(m_hits.begin(), m_hits.end(), hit, hitLess), hit);
    }
}

QSharedPointer<ContactDetails> ContactNumberIndex::find(const QString &number) const
{
    if (number.isEmpty())
        return {};
    const Hit *hit = findHit(number.toCaseFolded());
    if (!hit)
        return {};
    const Contact &contact = m_contacts.at(hit->slot);
    if (!contact.synced)
        return {};
    auto details = QSharedPointer<ContactDetails>::create();
    details->name = QStringLiteral("%1 %2").arg(contact.firstName, contact.lastName);
    details->company = contact.company;
    details->department = contact.unit;
    return details;
}

QSharedPointer<ContactDetails> ContactNumberIndex::resolve(const QMap<QString, ZctiExtenDetails> &extens,
                                                           const ContactNumberIndex &contacts,
                                                           const QString &number)
{
    const auto exten = extens.constFind(number);
    if (exten != extens.cend()) {
        auto contact = QSharedPointer<ContactDetails>::create();
        contact->name = exten->name;
        contact->company = exten->company;
        contact->department = exten->department;
        return contact;
    }
    return contacts.find(number);
}
