// The connection, schema and queries of PersistenceSqlite. Every operation
// takes the user's extension and reads or writes only the rows keyed by it,
// except the deletion of old data, which ages every extension's rows.
#pragma once

#include "EncryptedSqliteDbHandler.h"
#include "PersistenceSqlite.h"

#include <QtCore/QDateTime>

// A declaration is enough here because SqliteStatement appears only as a reference parameter of
// logStatementError; holding one by value would need its full definition.
class SqliteStatement;

// Nested in PersistenceSqlite, so that class has to be complete enough to declare it first, which
// is why its header is included. The private helpers take the caller's signature text and log text
// as arguments, so one helper can serve many operations and the log still names the public one.
class PersistenceSqlite::PersistenceSqliteDbHandler : public EncryptedSqliteDbHandler
{
public:
    // UNIQUE covers the whole table, not one extension's rows, so SQLite refuses a second row with
    // the same entryuid whoever it belongs to; it does allow several NULLs. There is no IF NOT
    // EXISTS, so the statement fails while the table is still there and a drop must come first.
    // The column callattributes and the UNIQUE rule each have a log text below for tables that
    // lack them.
    static constexpr char createCdrTable[] =
        "CREATE TABLE cdr_table ( entryuid VARCHAR UNIQUE, callid VARCHAR, caller VARCHAR, "
        "callername VARCHAR, callee VARCHAR, calleename VARCHAR, direction INT, status INT, "
        "starttime VARCHAR, duration INT, callattributes VARCHAR)";
    // An INTEGER PRIMARY KEY is SQLite's own row id, so an insert that leaves id out gets one
    // assigned.
    static constexpr char createPbTable[] =
        "CREATE TABLE pb_table ( id INTEGER PRIMARY KEY, type VARCHAR, account VARCHAR, "
        "folder VARCHAR, owner VARCHAR, lasttime VARCHAR )";
    // No foreign key ties pbid to pb_table.id, so SQLite neither checks the value nor deletes
    // entries along with their phone book; code that removes phone books has to remove the entries
    // itself.
    static constexpr char createPbEntryTable[] =
        "CREATE TABLE pbentry_table ( name VARCHAR, phone VARCHAR, mobile VARCHAR, email VARCHAR, "
        "company VARCHAR, address VARCHAR, favourite INTEGER, pbid INTEGER )";
    // There is no key or UNIQUE column, so the same message inserted twice makes two rows. The
    // time is text and compares character by character, which follows time order only if every row
    // uses the same form and zone.
    static constexpr char createSmsTable[] =
        "CREATE TABLE sms_table ( caller VARCHAR, callee VARCHAR, body VARCHAR, sendtime VARCHAR )";

    // These signatures are plain literals that the compiler does not check against the methods, so
    // renaming a method or changing its parameters means editing its text here too.
    static constexpr char sigOpen[] = "bool PersistenceSqlite::PersistenceSqliteDbHandler::open()";
    static constexpr char sigClose[] = "bool PersistenceSqlite::PersistenceSqliteDbHandler::close()";
    static constexpr char sigDeleteOlder[] =
        "bool PersistenceSqlite::PersistenceSqliteDbHandler::deleteDataOlderThan(QDateTime)";
    static constexpr char sigGetCdr[] =
        "bool PersistenceSqlite::PersistenceSqliteDbHandler::getCdrEntries(Cdr &, QString)";
    static constexpr char sigSaveCdr[] =
        "int PersistenceSqlite::PersistenceSqliteDbHandler::saveCdrEntries(const Cdr &, QString, QString)";
    static constexpr char sigLastUid[] =
        "bool PersistenceSqlite::PersistenceSqliteDbHandler::getLastEntryUid(QString &, QString)";
    static constexpr char sigGetPb[] =
        "bool PersistenceSqlite::PersistenceSqliteDbHandler::getPhoneBookEntries(PhoneBookList &, QString)";
    static constexpr char sigSavePb[] =
        "bool PersistenceSqlite::PersistenceSqliteDbHandler::savePhoneBookEntries(const PhoneBookList &, QString)";
    static constexpr char sigLastPbTime[] =
        "bool PersistenceSqlite::PersistenceSqliteDbHandler::getLastPhoneBookTime(QDateTime &, QString)";
    static constexpr char sigGetSms[] =
        "bool PersistenceSqlite::PersistenceSqliteDbHandler::getSmsEntries(SmsList &, QString)";
    static constexpr char sigSaveSms[] =
        "bool PersistenceSqlite::PersistenceSqliteDbHandler::saveSmsEntries(const SmsList &, QString)";
    static constexpr char sigLastSmsTime[] =
        "bool PersistenceSqlite::PersistenceSqliteDbHandler::getLastSmsTime(QDateTime &, QString)";

    static constexpr char logNoConnection[] = "Unable to open connection to SQLite db...";
    static constexpr char logNoDecrypt[] = "Unable to decrypt SQLite db...";
    static constexpr char logNoEncrypt[] = "Unable to encrypt SQLite db...";
    static constexpr char logDamaged[] = "SQLite db failed its integrity check:";
    static constexpr char logNoCallAttributes[] =
        "Column callattributes not present in cdr_table, re-create it adding the missing column!";
    static constexpr char logDuplicates[] =
        "Duplicated entries in cdr_entry, re-create it forcing UNIQUE entryuid field!";
    static constexpr char logRebuildCdr[] = "Dropping and re-creating cdr_table";
    static constexpr char logRebuildPb[] = "Dropping and re-creating pb_table";
    static constexpr char logRebuildSms[] = "Dropping and re-creating sms_table";
    static constexpr char logNoCdrTable[] =
        "Error initializing SQLite db... Unable to create cdr_table table. - error:";
    static constexpr char logNoPbTable[] = "Error initializing SQLite db... Unable to create pb_table table. - error:";
    static constexpr char logNoPbEntryTable[] =
        "Error initializing SQLite db... Unable to create pbentry_table table. - error:";
    // Unlike the three texts before it, this one does not end in "- error:", so an SQL error
    // appended to it would have no label.
    static constexpr char logNoSmsTable[] = "Error initializing SQLite db... Unable to create sms_table table.";
    static constexpr char warnCdrTable[] = "Creation of cdr_table is failed!";
    static constexpr char warnPbTables[] = "Creation of pb_table/pbentry_table is failed!";
    static constexpr char warnSmsTable[] = "Creation of sms_table is failed!";
    static constexpr char logDeleteCdr[] = "Error deleting CDR entries from SQLite db...";
    static constexpr char logDeleteSms[] = "Error deleting SMS entries from SQLite db...";
    static constexpr char logGetCdr[] = "Error retrieving entries from SQLite db... user:";
    static constexpr char logSaveCdr[] = "Error storing entries into SQLite db... user:";
    static constexpr char logSaveCdrUndone[] = "Storing of entries undone, nothing written... user:";
    static constexpr char logForeign[] = "filtering out CdrEntry not related to localNum - entryuid: ";
    // Read with logNotNewer, the line states the test it reports: last uid >= entry uid. An entry
    // whose uid equals the last stored one therefore counts as old too.
    static constexpr char logOld[] =
        "filtering out CdrEntry having entryuid older than last one stored - lastEntryUid: ";
    static constexpr char logCallId[] = " callid: ";
    static constexpr char logCaller[] = " caller: ";
    static constexpr char logCallee[] = " callee: ";
    static constexpr char logNotNewer[] = " >= entryuid: ";
    static constexpr char logLastUid[] = "Error retrieving last CDR entry UID from SQLite db... user:";
    static constexpr char logGetPbList[] = "Error retrieving PB list from SQLite db... user:";
    static constexpr char logGetPbEntries[] = "Error retrieving PB entries from SQLite db... user:";
    static constexpr char logDeletePbEntries[] = "Error deleting PB entries from SQLite db... user:";
    static constexpr char logDeletePbs[] = "Error deleting PBs from SQLite db... user:";
    static constexpr char logSavePbs[] = "Error storing PBs into SQLite db... user:";
    static constexpr char logSavePbEntries[] = "Error storing PB entries into SQLite db... user:";
    static constexpr char logLastPbTime[] = "Error retrieving last PB time from SQLite db... user:";
    static constexpr char logGetSms[] = "Error retrieving SMS entries from SQLite db... user:";
    static constexpr char logSaveSms[] = "Error storing SMS entries into SQLite db... user:";
    static constexpr char logLastSmsTime[] = "Error retrieving last SMS entry time from SQLite db... user:";
    static constexpr char logTransaction[] = "Unable to begin or commit a transaction... user:";
    static constexpr char logErrorSep[] = "- error:";

    explicit PersistenceSqliteDbHandler(const DbhConfig &config);

    bool open();
    bool close();
    bool deleteDataOlderThan(QDateTime cutoff);

    // The rows come back through the reference and the outcome through the return value, so an
    // empty list need not be mistaken for a failed read.
    bool getCdrEntries(Cdr &list, QString exten);
    // Returns an int where the other save methods return bool. Used directly as a condition, any
    // non-zero value, even a negative one, would count as true, so compare it explicitly.
    int saveCdrEntries(const Cdr &list, QString exten, QString lastUid);
    // The entryuid column is text, so a plain text ordering puts "9" after "10"; keep that in mind
    // when changing how the last uid is found.
    bool getLastEntryUid(QString &uid, QString exten);
    bool getPhoneBookEntries(PhoneBookList &list, QString exten);
    bool savePhoneBookEntries(const PhoneBookList &list, QString exten);
    bool getLastPhoneBookTime(QDateTime &time, QString exten);
    bool getSmsEntries(SmsList &list, QString exten);
    bool saveSmsEntries(const SmsList &list, QString exten);
    bool getLastSmsTime(QDateTime &time, QString exten);

    // A stored time text as UTC ISO text, so times sent in any form compare
    // alike; null when the text is no date and time.
    static QString normalisedTime(const QString &text);
    // Times bound into a query must have the same form as the stored ones, because the columns
    // compare as text. For example, 12:00 at +02:00 and 10:00 UTC are one instant and must not
    // sort apart.
    static QString utcText(const QDateTime &time);

private:
    // CheckFailed keeps a query that could not run apart from a table that is really missing,
    // which matters because rebuilding drops data. Present has the value 0, so compare with the
    // names: used as a plain condition, Present would be false and the other two true.
    enum Presence { Present, Absent, CheckFailed };

    bool connectionReady(const char *signature);
    bool passesIntegrityCheck();
    // The connection's PRAGMA synchronous level, or -1 when it cannot be read.
    int syncMode();
    // Whether exactly `count` of the named tables exist.
    Presence tablesPresent(const QString &names, int count);
    // Shares the three-way result, so a layout that could not be read is not taken for a wrong
    // one.
    Presence cdrLayout();
    // Drops and creates one table; logs `failure` (with the SQL error when asked) if it cannot.
    bool recreate(const char *table, const char *create, const char *failure, bool withError);
    bool rebuildCdrTable();
    // Both tables belong together. Ids in an emptied pb_table start again at 1, so entries left
    // behind with pbid 1 would seem to belong to the first new phone book.
    bool rebuildPhoneBookTables();
    bool rebuildSmsTable();
    // Takes finished SQL text with no bindings and reports only success or failure, so values that
    // vary belong in a prepared query instead.
    bool run(const QString &statement);
    // Prepares `statement`, binds the extension to :exten and runs it; logs `what` on failure.
    bool queryForExten(QSqlQuery &query,
                       const char *statement,
                       const char *signature,
                       const char *what,
                       const QString &exten);
    // The statement, signature and log text are parameters, so queries that yield a single time
    // can share this reading step.
    bool
    readTime(QDateTime &time, const char *statement, const char *signature, const char *what, const QString &exten);
    // Pairs with commit. Without a transaction SQLite commits each statement by itself, and a
    // failure halfway through a save would leave part of the list stored. A failed commit has
    // already rolled back, so the caller need not do so again.
    bool begin(const char *signature, const QString &exten);
    // Commits, or rolls back when the commit fails.
    bool commit(const char *signature, const QString &exten);
    bool prepared(QSqlQuery &query, const char *statement);
    // Lets a uid be looked up before an insert that the UNIQUE rule would refuse.
    bool uidStored(const QString &uid);
    // SQL cannot bind table or column names as parameters, so these two have to become part of the
    // statement text; pass only names fixed in the code.
    int deleteOlderRows(const char *table, const char *column, const QDateTime &cutoff);
    // The error is read from the query object, so call this before that query is prepared or run
    // again. The overload by another name below does the same for a SqliteStatement.
    void logQueryError(const char *signature, const char *what, const QString &exten, const QSqlQuery &query);
    void
    logStatementError(const char *signature, const char *what, const QString &exten, const SqliteStatement &statement);
};
