// The library's local store of call history, phonebooks and SMS, for one
// extension. This class keeps everything in memory; PersistenceSqlite backs
// the same caches with a file. Library thread only.
//
// Users call the get/save operations; the read/write steps and the marker
// updates are what an implementation provides.
#pragma once

#include "Cdr.h"
#include "PhoneBook.h"
#include "SmsEntry.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringView>

class Persistence
{
public:
    // Format of SmsEntry::sendTime.
    static constexpr char smsTimeFormat[] = "yyyy-MM-ddThh:mm:ss.zzz";

    Persistence();
    virtual ~Persistence();

    virtual bool open();
    virtual void close();
    virtual bool readCdr();
    virtual bool writeCdr(const Cdr &list);
    virtual bool readPhoneBook();
    virtual bool writePhoneBook(const PhoneBookList &list);
    virtual bool readSmsList();
    virtual bool writeSmsList(const SmsList &list);
    virtual void updateLastCdrEntryUid();
    virtual void updateLastPbTime();
    virtual void updateLastSmsTime();

    // The user's call records, ordered by entry uid (compareEntryUids).
    const Cdr &getCdr();
    bool saveCdr(const Cdr &list);
    // The newest stored entry uid; empty while there is none.
    const QString &lastCdrEntryUid() const;
    void setLastCdrEntryUid(QString uid);

    const PhoneBookList &getPhoneBook();
    bool savePhoneBook(const PhoneBookList &list);
    const QDateTime &lastPhoneBookTime() const;
    void setLastPhoneBookTime(QDateTime time);

    const SmsList &getSmsList();
    bool saveSmsList(const SmsList &list);
    const QDateTime &lastSmsTime() const;
    void setLastSmsTime(QDateTime time);

    // The one order of call-record uids: two uids of digits only compare by
    // value (uid 10 comes after uid 9), any other pair as text. To keep the
    // order total, the empty uid comes first and uids of digits come before
    // other texts. Negative, zero or positive like QString::compare.
    static int compareEntryUids(const QString &a, const QString &b);
    static bool entryUidLess(const QString &a, const QString &b)
    {
        return compareEntryUids(a, b) < 0;
    }
    // A uid's place in that order, worked out once to sort many records; it
    // refers to the uid's text, which must outlive it.
    struct EntryUidKey {
        int uidClass = 0;
        QStringView digits;
        QStringView uid;
    };
    static EntryUidKey entryUidKey(const QString &uid);
    static int compareEntryUidKeys(const EntryUidKey &a, const EntryUidKey &b);

protected:
    Cdr m_cdr;
    PhoneBookList m_phoneBooks;
    SmsList m_smsList;

private:
    QString m_lastCdrEntryUid;
    QDateTime m_lastPhoneBookTime;
    QDateTime m_lastSmsTime;
};
