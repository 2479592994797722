// The local store on one SQLite file, "cdr.db", kept scrambled at rest and
// used through a private working copy while open; rows are keyed by the
// user's extension. Opened by the constructor, which first takes back the
// working copy a killed run left; written back to the stored file shortly
// after each committed batch, and by close() and the destructor. Library thread only.
#pragma once

#include "DbhConfig.h"
#include "Persistence.h"

#include <memory>

class Logger;
class QTimer;

class PersistenceSqlite : public Persistence
{
public:
    class PersistenceSqliteDbHandler;

    static constexpr char logFileName[] = "linkoraDbLog.txt";
    static constexpr char moduleName[] = "PERSISTENCE";
    // A damaged stored file is kept beside it under this suffix and a time.
    static constexpr char damagedSuffix[] = ".corrupt-";
    // Set-aside copies kept, the newest ones.
    static constexpr int keptAsideCopies = 3;
    // Delay of the write-back after a committed batch; later batches meanwhile join it.
    static constexpr int writeBackDelayMs = 1000;

    static constexpr char sigOpen[] = "virtual bool PersistenceSqlite::open()";
    static constexpr char sigWriteCdr[] = "virtual bool PersistenceSqlite::writeCdr(const Cdr &)";
    static constexpr char sigDeleteOldData[] = "bool PersistenceSqlite::deleteOldData()";
    static constexpr char sigWriteBack[] = "bool PersistenceSqlite::writeBack()";
    static constexpr char logRetryOpen[] =
        "Failed to initilize persistence db. Trying again after dropping existent files...";
    static constexpr char logKeptAside[] = "Damaged persistence db kept aside as";
    static constexpr char logNotKeptAside[] = "Unable to keep the persistence db aside, not opening it:";
    static constexpr char logPutBack[] = "An empty persistence db fails as well, stored db put back:";
    static constexpr char logRecovered[] = "Persistence db recovered from the working copy of an earlier run:";
    static constexpr char logNotWrittenBack[] = "Unable to write the persistence db back to";
    static constexpr char logEmptyCdr[] = "Entry list is empty, nothing to write";
    static constexpr char logNoHandler[] = "Persistence Db handler not initialized! Cannot write Cdr entries";
    static constexpr char logWriteErrors[] = "Errors occurred in writing entries to persistence Db. Written";
    static constexpr char logDeleting[] = "Deleting data older than";
    static constexpr char logEllipsis[] = "...";
    static constexpr char logOf[] = "of";
    static constexpr char logEntries[] = "entries";

    PersistenceSqlite(const QString &filePath, const QString &exten);
    ~PersistenceSqlite() override;

    bool open() override;
    void close() override;
    bool readCdr() override;
    bool writeCdr(const Cdr &list) override;
    bool readPhoneBook() override;
    bool writePhoneBook(const PhoneBookList &list) override;
    bool readSmsList() override;
    bool writeSmsList(const SmsList &list) override;
    void updateLastCdrEntryUid() override;
    void updateLastPbTime() override;
    void updateLastSmsTime() override;

    // Deletes call records and SMS older than one month, of every extension.
    bool deleteOldData();
    // One calendar month before `now` (the last day of a shorter month).
    static QDateTime oldDataCutoff(const QDateTime &now);

    bool isOpen() const
    {
        return m_handler != nullptr;
    }
    // Writes the working copy back over the stored file now.
    bool writeBack();

private:
    void scheduleWriteBack();

    // Moves the stored file aside; true also when there is none.
    bool keepStoredFileAside(QString &asidePath);

    Logger *m_logger = nullptr;
    DbhConfig m_config;
    QString m_filePath;
    PersistenceSqliteDbHandler *m_handler = nullptr;
    std::unique_ptr<QTimer> m_writeBackTimer;
    QString m_exten;
    bool m_cdrStale = true;
    bool m_pbStale = true;
    bool m_smsStale = true;
};
