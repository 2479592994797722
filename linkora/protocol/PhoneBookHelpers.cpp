#include "PhoneBookHelpers.h"

#include "ProtocolConstants.h"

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
        entry.addContact(extension);
        book.entries.append(entry);
    }
    return book;
}

QList<PhoneBookEntry> removeEntriesWithExten(const QList<PhoneBookEntry> &entries, const QStringList &excludedExtens)
{
    QList<PhoneBookEntry> kept;
    for (const PhoneBookEntry &entry : entries) {
        if (!excludedExtens.contains(entry.exten, Qt::CaseSensitive))
            kept.append(entry);
    }
    return kept;
}
