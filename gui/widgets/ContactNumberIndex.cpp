#include "ContactNumberIndex.h"

#include "DirectoryItemRole.h"
#include "PhoneBookEntry.h"
#include "ZctiExtenDetails.h"

#include <QtCore/QAbstractItemModel>

ContactNumberIndex ContactNumberIndex::of(const QAbstractItemModel *model)
{
    ContactNumberIndex index;
    index.m_hits.reserve(model->rowCount() * 2);
    for (int r = 0; r < model->rowCount(); ++r)
        index.addRow(*model, model->index(r, 0));
    return index;
}

void ContactNumberIndex::addRow(const QAbstractItemModel &model, const QModelIndex &first)
{
    const int numbers = first.isValid() ? model.rowCount(first) : 0;
    if (numbers == 0)
        return;
    Hit hit;
    bool filled = false;
    for (int c = 0; c < numbers; ++c) {
        const QString key = model.index(c, 0, first).data(NumberRole).toString().toCaseFolded();
        if (key.isEmpty() || m_hits.contains(key))
            continue;
        if (!filled) {
            const PhoneBookEntry entry = first.data(EntryRole).value<PhoneBookEntry>();
            hit.synced = !entry.contactUuid.isEmpty();
            if (hit.synced) {
                hit.details.name = QStringLiteral("%1 %2").arg(entry.firstName, entry.lastName);
                hit.details.company = entry.company;
                hit.details.department = entry.unit;
            }
            filled = true;
        }
        m_hits.insert(key, hit);
    }
}

QSharedPointer<ContactDetails> ContactNumberIndex::find(const QString &number) const
{
    if (number.isEmpty())
        return {};
    const auto hit = m_hits.constFind(number.toCaseFolded());
    if (hit == m_hits.cend() || !hit->synced)
        return {};
    return QSharedPointer<ContactDetails>::create(hit->details);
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
