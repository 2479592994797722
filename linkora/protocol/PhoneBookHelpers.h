// Prepare parsed directory data for the application: the extension list
// as a phonebook, and phonebooks without given extensions (the user's own).
#pragma once

#include "BuddyEntry.h"
#include "PhoneBook.h"

#include <QtCore/QStringList>

// A phonebook of type "exten" with one entry per buddy not excluded.
PhoneBook buddyListToPhoneBook(const BuddyList &buddies, const QStringList &excludedExtens);

// The entries whose extension is not excluded, in order.
QList<PhoneBookEntry> removeEntriesWithExten(const QList<PhoneBookEntry> &entries, const QStringList &excludedExtens);
