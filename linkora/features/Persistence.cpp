/*
 * Holds call records, phone books and text messages in memory, with a marker for the newest of
 * each. Saving goes through the write method, which changes the list and then calls the update
 * method for its marker. Call records and messages are appended, while phone books are replaced.
 * The markers are set through methods that refuse to move backwards, and entry uids have an
 * ordering of their own for this, defined at the end.
 */
#include "Persistence.h"

#include <QtCore/QStringView>

namespace
{

// Reduces a comparison result of any size to -1, 0 or 1: for -3 it is 0 - 1 = -1.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // Only the ASCII digits count; QChar::isDigit would also accept those of other scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// 0 for the empty uid, 1 for digits only, 2 for any other text.
int uidClass(const QString &uid)
{
    return uid.isEmpty() ? 0 : allDigits(uid) ? 1 : 2;
}

// The digits without leading zeros, at least one digit kept.
QStringView significantDigits(const QString &digits)
{
    int start = 0;
    // Stops before the last character, so "007" gives "7" and "000" gives "0". The result is a
    // view into the given string, which must outlive it.
    while (start < digits.size() - 1 && digits.at(start) == QLatin1Char('0'))
        ++start;
    return QStringView(digits).mid(start);
}

} // namespace

Persistence::Persistence() = default;

Persistence::~Persistence() = default;

bool Persistence::open()
{
    updateLastCdrEntryUid();
    updateLastPbTime();
    return true;
}

void Persistence::close()
{
}

bool Persistence::readCdr()
{
    return true;
}

bool Persistence::writeCdr(const Cdr &list)
{
    // An empty list changes neither the records nor the marker.
    if (list.isEmpty())
        return true;
    m_cdr.append(list);
    updateLastCdrEntryUid();
    return true;
}

bool Persistence::readPhoneBook()
{
    return true;
}

bool Persistence::writePhoneBook(const PhoneBookList &list)
{
    // An empty list does not clear the stored phone books.
    if (list.isEmpty())
        return true;
    m_phoneBooks = list; // phonebooks always come as a whole set
    updateLastPbTime();
    return true;
}

bool Persistence::readSmsList()
{
    return true;
}

bool Persistence::writeSmsList(const SmsList &list)
{
    if (list.isEmpty())
        return true;
    m_smsList.append(list);
    updateLastSmsTime();
    return true;
}

void Persistence::updateLastCdrEntryUid()
{
    // last() must not be called on an empty list. The last record is taken as the newest.
    if (!m_cdr.isEmpty())
        setLastCdrEntryUid(m_cdr.last().entryUid);
}

void Persistence::updateLastPbTime()
{
}

void Persistence::updateLastSmsTime()
{
    // A send time that does not parse gives an invalid QDateTime, which cannot replace a valid
    // marker.
    if (!m_smsList.isEmpty())
        setLastSmsTime(QDateTime::fromString(m_smsList.last().sendTime, QLatin1String(smsTimeFormat)));
}

const Cdr &Persistence::getCdr()
{
    readCdr();
    return m_cdr;
}

bool Persistence::saveCdr(const Cdr &list)
{
    return writeCdr(list);
}

const QString &Persistence::lastCdrEntryUid() const
{
    return m_lastCdrEntryUid;
}

void Persistence::setLastCdrEntryUid(QString uid)
{
    if (entryUidLess(m_lastCdrEntryUid, uid))
        m_lastCdrEntryUid = uid;
}

const PhoneBookList &Persistence::getPhoneBook()
{
    readPhoneBook();
    return m_phoneBooks;
}

bool Persistence::savePhoneBook(const PhoneBookList &list)
{
    return writePhoneBook(list);
}

const QDateTime &Persistence::lastPhoneBookTime() const
{
    return m_lastPhoneBookTime;
}

void Persistence::setLastPhoneBookTime(QDateTime time)
{
    // A set marker only moves forward; an unset one takes whatever comes.
    if (!m_lastPhoneBookTime.isValid() || (time.isValid() && m_lastPhoneBookTime < time))
        m_lastPhoneBookTime = time;
}

const SmsList &Persistence::getSmsList()
{
    readSmsList();
    return m_smsList;
}

bool Persistence::saveSmsList(const SmsList &list)
{
    return writeSmsList(list);
}

const QDateTime &Persistence::lastSmsTime() const
{
    return m_lastSmsTime;
}

void Persistence::setLastSmsTime(QDateTime time)
{
    if (!m_lastSmsTime.isValid() || (time.isValid() && m_lastSmsTime < time))
        m_lastSmsTime = time;
}

// Works out class and digits once, so a key can be compared many times without scanning the text
// again.
Persistence::EntryUidKey Persistence::entryUidKey(const QString &uid)
{
    EntryUidKey key;
    key.uidClass = uidClass(uid);
    if (key.uidClass == 1)
        key.digits = significantDigits(uid);
    key.uid = uid;
    return key;
}

int Persistence::compareEntryUidKeys(const EntryUidKey &a, const EntryUidKey &b)
{
    // The empty uid comes first, then numbers, then other text.
    if (a.uidClass != b.uidClass)
        return a.uidClass < b.uidClass ? -1 : 1;
    if (a.uidClass == 1) {
        // Without leading zeros the longer number is the larger: "9" comes before "10". Nothing is
        // converted, so long uids cannot overflow.
        if (a.digits.size() != b.digits.size())
            return a.digits.size() < b.digits.size() ? -1 : 1;
        if (const int byValue = sign(a.digits.compare(b.digits)))
            return byValue;
        // Equal values ("010" and "10") still need an order of their own.
    }
    // Puts "010" before "10", so only identical texts compare as 0.
    return sign(a.uid.compare(b.uid));
}

int Persistence::compareEntryUids(const QString &a, const QString &b)
{
    return compareEntryUidKeys(entryUidKey(a), entryUidKey(b));
}
