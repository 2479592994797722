/*
 * Builds a phonebook from the buddy list and filters entries by extension. Both functions compare
 * extensions as exact, case-sensitive text, and the filter relies on the exten shortcut that
 * addContact fills.
 */
#include "PhoneBookHelpers.h"

#include "ProtocolConstants.h"

#include <algorithm>

PhoneBook buddyListToPhoneBook(const BuddyList &buddies, const QStringList &excludedExtens)
{
    PhoneBook book;
    book.type = ZCONST::PHONEBOOK_TYPE_EXTEN();
    for (const BuddyEntry &buddy : buddies) {
        if (excludedExtens.contains(buddy.exten, Qt::CaseSensitive))
            continue;
        PhoneBookEntry entry;
        entry.firstName = buddy.first;
        entry.lastName = buddy.last;
        entry.displayName = buddy.displayName.isEmpty() ? buddy.exten : buddy.displayName;
        entry.contactUuid = buddy.contactUuid;
        entry.company = buddy.company;
        entry.unit = buddy.unit;
        ContactEntry extension;
        extension.type = ZCONST::CONTACT_TYPE_PHONE();
        extension.label = ZCONST::CONTACT_LABEL_EXTEN();
        extension.value = buddy.exten;
        // This also sets the shortcuts: extension 204 lands in both exten and phone. An empty
        // extension is refused, yet the entry is still appended, without contacts.
        entry.addContact(extension);
        book.entries.append(entry);
    }
    return book;
}

QList<PhoneBookEntry> removeEntriesWithExten(const QList<PhoneBookEntry> &entries, const QStringList &excludedExtens)
{
    // An entry without an extension has an empty exten, so it is dropped only if the excluded list
    // holds an empty string.
    const auto excluded = [&excludedExtens](const PhoneBookEntry &entry) {
        return excludedExtens.contains(entry.exten, Qt::CaseSensitive);
    };
    // The usual book holds none of them: it stays shared, not copied.
    if (std::none_of(entries.cbegin(), entries.cend(), excluded))
        return entries;
    QList<PhoneBookEntry> kept;
    for (const PhoneBookEntry &entry : entries) {
        if (!excludedExtens.contains(entry.exten, Qt::CaseSensitive))
            kept.append(entry);
    }
    return kept;
}
