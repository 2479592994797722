/*
 * Finds a caller's details by number through a vector of hashes sorted for binary search. of()
 * collects the hits of every contact row and sorts them once, while addRow() inserts a single
 * row's hits in place. A hash only narrows the search: find() compares the number itself before it
 * accepts a contact. resolve() puts the extensions ahead of this index.
 */
#include "ContactNumberIndex.h"

#include "ContactsModel.h"
#include "ZctiExtenDetails.h"

#include <algorithm>

bool ContactNumberIndex::byHash(const Hit &a, const Hit &b)
{
    return a.hash < b.hash;
}

const PhoneBookEntry &ContactNumberIndex::entryOf(const Hit &hit) const
{
    const Contact &contact = m_contacts.at(hit.contact);
    return m_lists.at(contact.list).at(contact.index);
}

void ContactNumberIndex::hitsOf(const ContactsModel &model, int row, QVector<Hit> &hits)
{
    const PhoneBookEntry &entry = model.entry(row);
    // The contact gets its slot at its first usable number, and its further numbers share it. A
    // contact without one takes no place in m_contacts.
    int slot = -1;
    for (const ContactEntry &contact : entry.contacts) {
        uint hash;
        if (!ContactsModel::numberHash(contact, &hash))
            continue;
        if (slot < 0) {
            slot = m_contacts.size();
            m_contacts.append({model.listOf(row), model.indexOf(row)});
        }
        hits.append({hash, slot});
    }
}

ContactNumberIndex ContactNumberIndex::of(const ContactsModel &model)
{
    ContactNumberIndex index;
    index.m_lists = model.entryLists();
    const int rows = model.rowCount();
    index.m_contacts.reserve(rows);
    // Three numbers a contact is only an estimate to limit reallocation; the squeeze below gives
    // back what was not used.
    index.m_hits.reserve(rows * 3);
    for (int r = 0; r < rows; ++r)
        index.hitsOf(model, r, index.m_hits);
    // Sorted stably: the hits of a hash stay in model order.
    std::stable_sort(index.m_hits.begin(), index.m_hits.end(), byHash);
    index.m_hits.squeeze();
    index.m_contacts.squeeze();
    return index;
}

void ContactNumberIndex::addRow(const ContactsModel &model, int row)
{
    if (row < 0 || row >= model.rowCount())
        return;
    // The model only ever appends lists: its kept ones are shared, not copied.
    m_lists = model.entryLists();
    QVector<Hit> added;
    // With hashes 5, 9, 9, 12, a new 9 goes in before the 12.
    hitsOf(model, row, added);
    // Each after the hits of its hash: the rows before it keep their numbers.
    for (const Hit &hit : qAsConst(added))
        m_hits.insert(std::upper_bound(m_hits.begin(), m_hits.end(), hit, byHash), hit);
}

QSharedPointer<ContactDetails> ContactNumberIndex::find(const QString &number) const
{
    if (number.isEmpty())
        return {};
    const QString key = number.toCaseFolded();
    // The key must be folded and hashed just as numberHash() does it, or equal numbers would not
    // meet. The contact 0 is a filler, since byHash() compares hashes only.
    const auto range = std::equal_range(m_hits.cbegin(), m_hits.cend(), Hit{qHash(QStringView(key)), 0}, byHash);
    for (auto hit = range.first; hit != range.second; ++hit) {
        const PhoneBookEntry &entry = entryOf(*hit);
        const bool has = std::any_of(entry.contacts.cbegin(), entry.contacts.cend(), [&key](const ContactEntry &c) {
            return ContactsModel::numberIs(c, key);
        });
        // Different numbers can share a hash, so a hit whose contact lacks the number is passed
        // over.
        if (!has)
            continue;
        // The first contact with the number decides: when it has no uuid the search ends, and
        // later contacts with the same number are not tried.
        if (entry.contactUuid.isEmpty())
            return {};
        auto details = QSharedPointer<ContactDetails>::create();
        details->name = QStringLiteral("%1 %2").arg(entry.firstName, entry.lastName);
        details->company = entry.company;
        details->department = entry.unit;
        return details;
    }
    return {};
}

QSharedPointer<ContactDetails> ContactNumberIndex::resolve(const QMap<QString, ZctiExtenDetails> &extens,
                                                           const ContactNumberIndex &contacts,
                                                           const QString &number)
{
    // The extension is matched exactly, letter case included, unlike the contacts. A found
    // extension wins even if its name is empty.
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
