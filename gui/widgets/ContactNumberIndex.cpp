#include "ContactNumberIndex.h"

#include "DirectoryItemRole.h"
#include "PhoneBookEntry.h"
#include "ZctiExtenDetails.h"

#include <QtCore/QAbstractItemModel>

ContactNumberIndex ContactNumberIndex::of(const QAbstractItemModel *model)
{
    ContactNumberIndex index;
    index.m_hits.reserve(model->rowCount() * 2);
    index.m_contacts.reserve(model->rowCount());
    for (int r = 0; r < model->rowCount(); ++r)
        index.addRow(*model, model->index(r, 0));
    return index;
}

void ContactNumberIndex::addRow(const QAbstractItemModel &model, const QModelIndex &first)
{
    const int numbers = first.isValid() ? model.rowCount(first) : 0;
    int slot = -1;
    for (int c = 0; c < numbers; ++c) {
        const QString key = model.index(c, 0, first).data(NumberRole).toString().toCaseFolded();
        if (key.isEmpty() || m_hits.contains(key))
            continue;
        if (slot < 0) {
            const PhoneBookEntry entry = first.data(EntryRole).value<PhoneBookEntry>();
            Contact contact;
            contact.synced = !entry.contactUuid.isEmpty();
            if (contact.synced) {
                contact.firstName = entry.firstName;
                contact.lastName = entry.lastName;
                contact.company = entry.company;
                contact.unit = entry.unit;
            }
            slot = m_contacts.size();
            m_contacts.append(contact);
        }
        m_hits.insert(key, slot);
    }
}

QSharedPointer<ContactDetails> ContactNumberIndex::find(const QString &number) const
{
    if (number.isEmpty())
        return {};
    const auto hit = m_hits.constFind(number.toCaseFolded());
    if (hit == m_hits.cend())
        return {};
    const Contact &contact = m_contacts.at(*hit);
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
