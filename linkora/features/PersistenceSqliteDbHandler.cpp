/*
 * Runs the SQL behind the store. open() decrypts the stored file to a working copy, checks it and
 * rebuilds missing or outdated tables; close() drops the connection and encrypts the copy again.
 * In between, a read or save first makes sure of the connection, then prepares, binds and
 * executes, with call records going through SqliteStatement and the rest through QSqlQuery. Saves
 * and the trimming of old rows run in a transaction on the shared connection db, so a failure
 * leaves the tables unchanged. The reads pick their rows by extension, as caller, callee or owner.
 */
#include "PersistenceSqliteDbHandler.h"

#include "CallAttribute.h"
#include "SqliteStatement.h"
#include "Tracewell.h"
#include "Utils.h"

#include <QtCore/QDebug>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <algorithm>
#include <numeric>
#include <vector>

namespace
{

using Handler = PersistenceSqlite::PersistenceSqliteDbHandler;

// The reads ask for caller = x OR callee = x; with one index for each side SQLite can answer both
// halves without scanning the table.
const char kCdrIndexCaller[] = "CREATE INDEX IF NOT EXISTS cdr_caller_idx ON cdr_table (caller)";
const char kCdrIndexCallee[] = "CREATE INDEX IF NOT EXISTS cdr_callee_idx ON cdr_table (callee)";
const char kPbIndexOwner[] = "CREATE INDEX IF NOT EXISTS pb_owner_idx ON pb_table (owner)";
const char kPbEntryIndexPbid[] = "CREATE INDEX IF NOT EXISTS pbentry_pbid_idx ON pbentry_table (pbid)";
const char kSmsIndexCaller[] = "CREATE INDEX IF NOT EXISTS sms_caller_idx ON sms_table (caller)";
const char kSmsIndexCallee[] = "CREATE INDEX IF NOT EXISTS sms_callee_idx ON sms_table (callee)";

// Each text is a ready list for IN (...), so the quotes are part of it, and the count given to
// tablesPresent() must match the number of names.
const char kCdrTableName[] = "'cdr_table'";
const char kPbTableNames[] = "'pb_table','pbentry_table'";
const char kSmsTableName[] = "'sms_table'";

// getCdrEntries() reads the columns by position, 0 to 10, so a change of order here must be made
// there too. There is no ORDER BY because SQL does not know the uid order of compareEntryUids().
const char kSelectCdr[] =
    "SELECT callid, caller, callername, callee, calleename, direction, status, starttime, duration, "
    "entryuid, callattributes FROM cdr_table WHERE caller = :exten OR callee = :exten";
const char kInsertCdr[] =
    "INSERT INTO cdr_table (callid, caller, callername, callee, calleename, direction, status, starttime, "
    "duration, entryuid, callattributes) VALUES (:callid, :caller, :callername, :callee, :calleename, "
    ":direction, :status, :starttime, :duration, :entryuid, :callattributes)";
const char kSelectUids[] = "SELECT entryuid FROM cdr_table WHERE caller = :exten OR callee = :exten";
// Looks across all extensions, since a record may already be stored for another one.
const char kUidStored[] = "SELECT 1 FROM cdr_table WHERE entryuid = :entryuid";

const char kSelectPbs[] = "SELECT id, type FROM pb_table WHERE owner = :exten ORDER BY id";
const char kSelectPbEntries[] =
    "SELECT name, phone, mobile, email, address, favourite FROM pbentry_table WHERE pbid = :pbid "
    "ORDER BY name ASC";
// Has to run before kDeletePbs: the subselect finds the entries through the owner's rows in
// pb_table, and with those gone the entries would stay behind.
const char kDeletePbEntries[] =
    "DELETE FROM pbentry_table WHERE pbid IN (SELECT id FROM pb_table WHERE owner = :exten)";
const char kDeletePbs[] = "DELETE FROM pb_table WHERE owner = :exten";
const char kInsertPb[] =
    "INSERT INTO pb_table (type, account, folder, owner, lasttime) VALUES (:type, :account, :folder, "
    ":exten, :lasttime)";
const char kInsertPbEntry[] =
    "INSERT INTO pbentry_table (name, phone, mobile, email, address, favourite, pbid) VALUES (:name, "
    ":phone, :mobile, :email, :address, :favourite, :pbid)";
const char kLastPbTime[] = "SELECT max(lasttime) FROM pb_table WHERE owner = :exten";

// sendtime is sorted as text, which is also time order as long as the stored times share the
// fixed-width form of smsTimeFormat. The same holds for max(sendtime) below.
const char kSelectSms[] =
    "SELECT caller, callee, body, sendtime FROM sms_table WHERE caller = :exten OR callee = :exten "
    "ORDER BY sendtime ASC";
const char kInsertSms[] =
    "INSERT INTO sms_table (caller, callee, body, sendtime) VALUES (:caller, :callee, :body, :sendtime)";
const char kLastSmsTime[] = "SELECT max(sendtime) FROM sms_table WHERE caller = :exten OR callee = :exten";

QString placeholder(const char *name)
{
    return QLatin1String(name);
}

} // namespace

Handler::PersistenceSqliteDbHandler(const DbhConfig &dbhConfig)
    : EncryptedSqliteDbHandler(dbhConfig)
{
}

// One zone and one format for each time, so that deleteOlderRows() can compare two results as
// plain text.
QString Handler::utcText(const QDateTime &time)
{
    return time.toUTC().toString(QLatin1String(Utils::isoDateTimeFormat));
}

QString Handler::normalisedTime(const QString &text)
{
    const QDateTime time = Utils::parseIsoDateTime(text);
    return time.isValid() ? utcText(time) : QString();
}

bool Handler::connectionReady(const char *signature)
{
    if (openDbConn())
        return true;
    *logger << TRWL::PRIO_WARNING << signature << logNoConnection << TRWL::endl;
    return false;
}

void Handler::logQueryError(const char *signature, const char *what, const QString &exten, const QSqlQuery &query)
{
    *logger << TRWL::PRIO_ERROR << signature << what << exten << logErrorSep << query.lastError().text() << TRWL::endl;
}

void Handler::logStatementError(const char *signature,
                                const char *what,
                                const QString &exten,
                                const SqliteStatement &statement)
{
    *logger << TRWL::PRIO_ERROR << signature << what << exten << logErrorSep << statement.errorText() << TRWL::endl;
}

// On failure the query still holds the error, which callers log. Forward-only has to be set before
// execution; the results can then only be walked with next().
bool Handler::prepared(QSqlQuery &query, const char *statement)
{
    query = createNewQuery();
    query.setForwardOnly(true);
    return prepareQuery(query, QLatin1String(statement));
}

bool Handler::queryForExten(QSqlQuery &query,
                            const char *statement,
                            const char *signature,
                            const char *what,
                            const QString &exten)
{
    if (!prepared(query, statement)) {
        logQueryError(signature, what, exten, query);
        return false;
    }
    query.bindValue(placeholder(":exten"), exten);
    if (executeQuery(query))
        return true;
    logQueryError(signature, what, exten, query);
    return false;
}

bool Handler::readTime(QDateTime &time,
                       const char *statement,
                       const char *signature,
                       const char *what,
                       const QString &exten)
{
    if (!connectionReady(signature))
        return false;
    QSqlQuery query;
    if (!queryForExten(query, statement, signature, what, exten))
        return false;
    // max() without GROUP BY returns one row even when nothing matches, with a null value. So true
    // means that the query gave a row, not that `time` is valid.
    const bool found = query.next();
    if (found)
        time = Utils::parseIsoDateTime(query.value(0).toString());
    query.finish();
    return found;
}

bool Handler::begin(const char *signature, const QString &exten)
{
    if (db.transaction())
        return true;
    *logger << TRWL::PRIO_ERROR << signature << logTransaction << exten << logErrorSep << db.lastError().text()
            << TRWL::endl;
    return false;
}

bool Handler::commit(const char *signature, const QString &exten)
{
    if (db.commit())
        return true;
    *logger << TRWL::PRIO_ERROR << signature << logTransaction << exten << logErrorSep << db.lastError().text()
            << TRWL::endl;
    // A commit that fails can leave the transaction open; without the rollback the next begin()
    // would fail.
    db.rollback();
    return false;
}

// For statements without parameters. The query ends with the call, so a select run here only tells
// whether it could be executed, not what it found.
bool Handler::run(const QString &statement)
{
    QSqlQuery query = createNewQuery();
    return prepareQuery(query, statement) && executeQuery(query);
}

// --- Opening, schema, closing ---------------------------------------------

bool Handler::open()
{
    if (!decryptDb()) {
        *logger << TRWL::PRIO_WARNING << sigOpen << logNoDecrypt << TRWL::endl;
        return false;
    }
    if (!openDbConn()) {
        *logger << TRWL::PRIO_WARNING << sigOpen << logNoConnection << TRWL::endl;
        return false;
    }
    // A damaged file must fail here, not look like a table to rebuild: rebuilding
    // would drop what can still be recovered from it.
    if (!passesIntegrityCheck())
        return false;

    // Each group is judged and rebuilt by itself, so a missing sms_table costs no call records.
    // The two phonebook tables form one group: if either is missing, both are made anew.
    const bool rebuildCdr = cdrLayout() != Present;
    const bool rebuildPb = tablesPresent(QLatin1String(kPbTableNames), 2) != Present;
    const bool rebuildSms = tablesPresent(QLatin1String(kSmsTableName), 1) != Present;

    // The working copy reaches the stored file only at close, and a copy a
    // crash leaves behind is checked before it is recovered: the statements
    // of a rebuild, each committing on its own, need not each wait for the
    // journal, the file and the folder to be synced (dozens of syncs on a
    // first start). Later writes sync as before.
    // Nothing but this connection opens a live handler's copy, so it may keep
    // its lock meanwhile: each statement's journal is then zeroed rather than
    // created and deleted, and stays on disk for a crash to be rolled back.
    const bool rebuild = rebuildCdr || rebuildPb || rebuildSms;
    // -1 stands for no rebuild or an unreadable setting, and 0 is already OFF; in both cases the
    // setting is left alone. A 2 is saved here and put back as 2 after the rebuild.
    const int synchronous = rebuild ? syncMode() : -1;
    if (synchronous > 0)
        run(QStringLiteral("PRAGMA synchronous = OFF"));
    if (rebuild)
        run(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    bool ok = true;
    if (rebuildCdr && !rebuildCdrTable())
        ok = false;
    if (rebuildPb && !rebuildPhoneBookTables())
        ok = false;
    if (rebuildSms && !rebuildSmsTable())
        ok = false;
    // The lock and the journal go with the next statement (the checks below).
    if (rebuild)
        run(QStringLiteral("PRAGMA locking_mode = NORMAL"));
    // The setting belongs to the connection, which stays in use after open(), so later writes
    // depend on this reset.
    if (synchronous > 0)
        run(QStringLiteral("PRAGMA synchronous = %1").arg(synchronous));

    // The result rests on what is in the database now: a table still missing makes open() fail,
    // and PersistenceSqlite::open() then sets the stored file aside and tries an empty one.
    if (tablesPresent(QLatin1String(kCdrTableName), 1) != Present) {
        qWarning() << sigOpen << warnCdrTable;
        ok = false;
    }
    if (tablesPresent(QLatin1String(kPbTableNames), 2) != Present) {
        qWarning() << sigOpen << warnPbTables;
        ok = false;
    }
    if (tablesPresent(QLatin1String(kSmsTableName), 1) != Present) {
        qWarning() << sigOpen << warnSmsTable;
        ok = false;
    }
    return ok;
}

int Handler::syncMode()
{
    QSqlQuery query = createNewQuery();
    if (!prepareQuery(query, QStringLiteral("PRAGMA synchronous")) || !executeQuery(query) || !query.next())
        return -1;
    bool ok = false;
    const int mode = query.value(0).toInt(&ok);
    return ok ? mode : -1;
}

// quick_check skips the comparison of indexes with their tables that integrity_check makes, which
// keeps the cost of each open down.
bool Handler::passesIntegrityCheck()
{
    QSqlQuery query = createNewQuery();
    if (!prepareQuery(query, QStringLiteral("PRAGMA quick_check")) || !executeQuery(query)) {
        *logger << TRWL::PRIO_WARNING << sigOpen << logDamaged << errorText() << TRWL::endl;
        return false;
    }
    // A sound file gives the single row "ok", a damaged one rows that describe problems, of which
    // the first is logged. No row at all gives the query's error text.
    const QString verdict = query.next() ? query.value(0).toString() : query.lastError().text();
    if (verdict == QLatin1String("ok"))
        return true;
    *logger << TRWL::PRIO_WARNING << sigOpen << logDamaged << verdict << TRWL::endl;
    return false;
}

// Absent also covers a partial find: for two names with one table there, count(*) is 1 and not 2.
// CheckFailed means the query itself did not work.
Handler::Presence Handler::tablesPresent(const QString &names, int count)
{
    // `names` is one of the literals above, never outside input.
    QSqlQuery query = createNewQuery();
    const QString statement =
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' and name IN (%1)").arg(names);
    if (!prepareQuery(query, statement) || !executeQuery(query) || !query.next())
        return CheckFailed;
    return query.value(0).toInt() == count ? Present : Absent;
}

// Asks more than whether the table is there: the callattributes column must exist and no uid may
// occur twice. Absent makes open() drop the table with its records, so a stricter test here costs
// stored history.
Handler::Presence Handler::cdrLayout()
{
    if (tablesPresent(QLatin1String(kCdrTableName), 1) != Present)
        return Absent;
    // Naming a column the table lacks makes the statement fail; an empty table passes, since only
    // execution counts.
    if (!run(QStringLiteral("SELECT callattributes FROM cdr_table LIMIT 1"))) {
        *logger << TRWL::PRIO_WARNING << logNoCallAttributes << TRWL::endl;
        return Absent;
    }
    QSqlQuery duplicates = createNewQuery();
    // count(entryuid) leaves out nulls, so several rows without a uid do not count as duplicates.
    if (!prepareQuery(duplicates,
                      QStringLiteral("SELECT 1 FROM cdr_table GROUP BY entryuid "
                                     "HAVING count(entryuid) > 1 LIMIT 1"))
        || !executeQuery(duplicates) || duplicates.next()) {
        *logger << TRWL::PRIO_WARNING << logDuplicates << TRWL::endl;
        return Absent;
    }
    return Present;
}

bool Handler::recreate(const char *table, const char *create, const char *failure, bool withError)
{
    run(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(table));
    if (run(QLatin1String(create)))
        return true;
    if (withError)
        *logger << TRWL::PRIO_ERROR << failure << errorText() << TRWL::endl;
    else
        *logger << TRWL::PRIO_ERROR << failure << TRWL::endl;
    return false;
}

bool Handler::rebuildCdrTable()
{
    *logger << TRWL::PRIO_INFO << logRebuildCdr << TRWL::endl;
    const bool ok = recreate("cdr_table", createCdrTable, logNoCdrTable, true);
    // Dropping the table took its indexes along. Their results are not part of `ok`: queries work
    // without an index, only slower.
    run(QLatin1String(kCdrIndexCaller));
    run(QLatin1String(kCdrIndexCallee));
    return ok;
}

bool Handler::rebuildPhoneBookTables()
{
    *logger << TRWL::PRIO_INFO << logRebuildPb << TRWL::endl;
    // Entries point to their book by pbid, so neither table is kept without the other. Two
    // variables let the second be made even if the first fails.
    const bool books = recreate("pb_table", createPbTable, logNoPbTable, true);
    const bool entries = recreate("pbentry_table", createPbEntryTable, logNoPbEntryTable, true);
    run(QLatin1String(kPbIndexOwner));
    run(QLatin1String(kPbEntryIndexPbid));
    return books && entries;
}

bool Handler::rebuildSmsTable()
{
    *logger << TRWL::PRIO_INFO << logRebuildSms << TRWL::endl;
    const bool ok = recreate("sms_table", createSmsTable, logNoSmsTable, false);
    run(QLatin1String(kSmsIndexCaller));
    run(QLatin1String(kSmsIndexCallee));
    return ok;
}

bool Handler::close()
{
    closeDbConn();
    const bool ok = encryptDb();
    if (!ok)
        *logger << TRWL::PRIO_WARNING << sigClose << logNoEncrypt << TRWL::endl;
    return ok;
}

// --- Old data -------------------------------------------------------------

bool Handler::deleteDataOlderThan(QDateTime cutoff)
{
    if (!connectionReady(sigDeleteOlder))
        return false;
    if (!db.transaction()) {
        *logger << TRWL::PRIO_ERROR << sigDeleteOlder << logDeleteCdr << db.lastError().text() << TRWL::endl;
        return false;
    }
    if (deleteOlderRows("cdr_table", "starttime", cutoff) < 0) {
        *logger << TRWL::PRIO_ERROR << sigDeleteOlder << logDeleteCdr << TRWL::endl;
        db.rollback();
        return false;
    }
    // A result of 0 is success with nothing to delete; only -1 is a failure. The commit is tried
    // only after the delete worked.
    if (deleteOlderRows("sms_table", "sendtime", cutoff) < 0 || !db.commit()) {
        *logger << TRWL::PRIO_ERROR << sigDeleteOlder << logDeleteSms << TRWL::endl;
        db.rollback();
        return false;
    }
    return true;
}

int Handler::deleteOlderRows(const char *table, const char *column, const QDateTime &cutoff)
{
    // Times come in whatever form the server sent: each candidate is read as a
    // date and compared in UTC. Only rows dated at most a day after the cut-off
    // (any zone offset included) can be older; text that is no date is kept.
    const QString limit = utcText(cutoff);
    // With a cut-off at noon UTC on the 10th this is the 11th. A row dated the 11th, 01:00 at
    // offset +14:00, is 11:00 UTC on the 10th and so older than the cut-off, though its own date
    // is later; the extra day keeps it among the candidates.
    const QString lastDay = cutoff.toUTC().addDays(1).date().toString(Qt::ISODate);

    QSqlQuery select = createNewQuery();
    select.setForwardOnly(true);
    // Table and column names cannot be bound as parameters, so they are put into the text; the
    // callers pass literals. The first ten characters are the yyyy-MM-dd part, which compares as
    // text in date order.
    const QString statement = QStringLiteral("SELECT rowid, %2 FROM %1 WHERE substr(%2, 1, 10) <= :lastday")
                                  .arg(QLatin1String(table), QLatin1String(column));
    if (!prepareQuery(select, statement))
        return -1;
    select.bindValue(placeholder(":lastday"), lastDay);
    if (!executeQuery(select))
        return -1;
    // The row ids are gathered first and the select finished before the first delete, because
    // SQLite leaves open what a running select returns when its table changes.
    QList<qint64> old;
    while (select.next()) {
        const QString time = normalisedTime(select.value(1).toString());
        if (!time.isNull() && time < limit)
            old.append(select.value(0).toLongLong());
    }
    select.finish();

    QSqlQuery remove = createNewQuery();
    if (!prepareQuery(remove, QStringLiteral("DELETE FROM %1 WHERE rowid = :id").arg(QLatin1String(table))))
        return -1;
    for (const qint64 id : qAsConst(old)) {
        remove.bindValue(placeholder(":id"), id);
        if (!executeQuery(remove))
            return -1;
    }
    return old.size();
}

// --- Call records ---------------------------------------------------------

bool Handler::getCdrEntries(Cdr &list, QString exten)
{
    if (!connectionReady(sigGetCdr))
        return false;
    // Through SQLite's own API: each text goes from SQLite's UTF-16 straight
    // into its string, with no QVariant per value.
    SqliteStatement select = prepareStatement(kSelectCdr);
    if (!select.isPrepared()) {
        logStatementError(sigGetCdr, logGetCdr, exten, select);
        return false;
    }
    // SQLite gives both uses of :exten one parameter number, so a single bind fills them.
    select.bindText(select.parameter(":exten"), exten);
    std::vector<CdrEntry> rows;
    while (nextRow(select)) {
        CdrEntry entry;
        entry.callId = select.text(0);
        entry.caller = select.text(1);
        entry.callerName = select.text(2);
        entry.called = select.text(3);
        entry.calledName = select.text(4);
        entry.direction = select.integer(5);
        entry.status = select.integer(6);
        entry.date = select.text(7);
        entry.duration = select.integer(8);
        entry.entryUid = select.text(9);
        entry.callAttributes = LINKORA::getCallAttributeValue(select.text(10));
        entry.setCallType(exten);
        rows.push_back(std::move(entry));
    }
    // nextRow() ends the loop at the last row and on an error alike; failed() tells them apart.
    // `list` is assigned only at the end, so an error leaves the caller's records as they were.
    if (select.failed()) {
        logStatementError(sigGetCdr, logGetCdr, exten, select);
        return false;
    }
    // Each uid's place in the order is worked out once, not at every
    // comparison. The two index scans of the query yield two runs that are
    // already in order (records are stored in rising uid order), so the runs
    // are merged when that is all they need.
    std::vector<PersistenceSqlite::EntryUidKey> keys;
    // A key points into the uid text of its row, so `rows` must not change or move until the
    // sorting is done.
    keys.reserve(rows.size());
    for (const CdrEntry &entry : rows)
        keys.push_back(PersistenceSqlite::entryUidKey(entry.entryUid));
    // Positions are sorted, not the records. For the uids 9, 10, 7 the first run is 9, 10 and the
    // second is 7; merged, `order` is 2, 0, 1.
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    const auto less = [&keys](int a, int b) {
        return PersistenceSqlite::compareEntryUidKeys(keys[size_t(a)], keys[size_t(b)]) < 0;
    };
    // Gives the first position that breaks the order, or the end if there is none, as for an empty
    // result; nothing is then left to sort.
    const auto runEnd = std::is_sorted_until(order.begin(), order.end(), less);
    if (runEnd != order.end()) {
        if (std::is_sorted(runEnd, order.end(), less))
            std::inplace_merge(order.begin(), runEnd, order.end(), less);
        else
            std::sort(order.begin(), order.end(), less);
    }
    Cdr read;
    read.reserve(int(rows.size()));
    // From here on the keys are invalid, as the uids leave their rows. Each position occurs once
    // in `order`, so no record is moved twice.
    for (int i : order) {
        // QList has no moving append: the record is moved into a blank one.
        read.append(CdrEntry());
        read.last() = std::move(rows[size_t(i)]);
    }
    list = read;
    return true;
}

// Asked on the same connection, so it also sees records inserted in the open transaction. False
// covers a failed query too, which makes saveCdrEntries() undo the write.
bool Handler::uidStored(const QString &uid)
{
    QSqlQuery query;
    if (!prepared(query, kUidStored))
        return false;
    query.bindValue(placeholder(":entryuid"), uid);
    return executeQuery(query) && query.next();
}

// Returns the number of records added. Skipped ones are left out of it, so less than list.size()
// is no sign of a rollback, while 0 covers a failure as well as nothing new.
int Handler::saveCdrEntries(const Cdr &list, QString exten, QString lastUid)
{
    if (!connectionReady(sigSaveCdr))
        return 0;
    // SQLite's own API, as the read: the texts are bound where they are.
    SqliteStatement insert = prepareStatement(kInsertCdr);
    // Prepared before begin(), so a failed preparation leaves no transaction to undo.
    if (!insert.isPrepared()) {
        logStatementError(sigSaveCdr, logSaveCdr, exten, insert);
        return 0;
    }
    // One transaction: a failure part-way leaves the table as it was.
    if (!begin(sigSaveCdr, exten))
        return 0;
    const int pCallId = insert.parameter(":callid");
    const int pCaller = insert.parameter(":caller");
    const int pCallerName = insert.parameter(":callername");
    const int pCallee = insert.parameter(":callee");
    const int pCalleeName = insert.parameter(":calleename");
    const int pDirection = insert.parameter(":direction");
    const int pStatus = insert.parameter(":status");
    const int pStartTime = insert.parameter(":starttime");
    const int pDuration = insert.parameter(":duration");
    const int pEntryUid = insert.parameter(":entryuid");
    const int pAttributes = insert.parameter(":callattributes");

    int count = 0;
    for (const CdrEntry &entry : list) {
        // The extension must be one of the two parties: getCdrEntries() finds records by caller or
        // callee, so another record could not be read back for it.
        if (entry.caller != exten && entry.called != exten) {
            *logger << TRWL::PRIO_WARNING << sigSaveCdr
                    << QLatin1String(logForeign) + entry.entryUid + QLatin1String(logCallId) + entry.callId
                    + QLatin1String(logCaller) + entry.caller + QLatin1String(logCallee) + entry.called
                    << TRWL::endl;
            continue;
        }
        // After lastUid 9 a uid of 10 passes while 9 and 8 are skipped. An empty lastUid lets in
        // any uid but an empty one. The limit stays fixed during the loop, so the order within the
        // list does not matter.
        if (!PersistenceSqlite::entryUidLess(lastUid, entry.entryUid)) {
            *logger << TRWL::PRIO_WARNING << sigSaveCdr
                    << QLatin1String(logOld) + lastUid + QLatin1String(logNotNewer) + entry.entryUid
                    + QLatin1String(logCallId) + entry.callId
                    << TRWL::endl;
            continue;
        }
        // Needs a name of its own: bindText() refers to the text in place, so it has to live until
        // the statement has run.
        const QString attributes = LINKORA::getCallAttributeString(entry.callAttributes);
        insert.bindText(pCallId, entry.callId);
        insert.bindText(pCaller, entry.caller);
        insert.bindText(pCallerName, entry.callerName);
        insert.bindText(pCallee, entry.called);
        insert.bindText(pCalleeName, entry.calledName);
        insert.bindInt(pDirection, entry.direction);
        insert.bindInt(pStatus, entry.status);
        insert.bindText(pStartTime, entry.date);
        insert.bindInt(pDuration, entry.duration);
        insert.bindText(pEntryUid, entry.entryUid);
        insert.bindText(pAttributes, attributes);
        if (executeStatement(insert)) {
            ++count;
            continue;
        }
        logStatementError(sigSaveCdr, logSaveCdr, exten, insert);
        // A record already stored (for another extension, or twice in the list) is
        // only skipped; any other failure undoes the whole write.
        if (uidStored(entry.entryUid))
            continue;
        db.rollback();
        *logger << TRWL::PRIO_ERROR << sigSaveCdr << logSaveCdrUndone << exten << TRWL::endl;
        return 0;
    }
    return commit(sigSaveCdr, exten) ? count : 0;
}

bool Handler::getLastEntryUid(QString &uid, QString exten)
{
    if (!connectionReady(sigLastUid))
        return false;
    QSqlQuery query;
    if (!queryForExten(query, kSelectUids, sigLastUid, logLastUid, exten))
        return false;
    // The greatest uid in the store's own order, which SQL's max() does not know.
    QString greatest;
    // Uids 9 and 10 show the difference: as text 9 is the greater, in this order 10 is. The start
    // value is empty and comes first, so the first real uid replaces it.
    while (query.next()) {
        const QString candidate = query.value(0).toString();
        if (PersistenceSqlite::entryUidLess(greatest, candidate))
            greatest = candidate;
    }
    if (query.lastError().isValid()) {
        logQueryError(sigLastUid, logLastUid, exten, query);
        return false;
    }
    query.finish();
    // With no records this is empty and the result still true, so the marker is cleared; a false
    // result leaves it alone.
    uid = greatest;
    return true;
}

// --- Phonebooks -----------------------------------------------------------

bool Handler::getPhoneBookEntries(PhoneBookList &list, QString exten)
{
    if (!connectionReady(sigGetPb))
        return false;
    QSqlQuery books;
    if (!queryForExten(books, kSelectPbs, sigGetPb, logGetPbList, exten))
        return false;
    QList<QPair<int, QString>> found;
    while (books.next())
        found.append({books.value(0).toInt(), books.value(1).toString()});
    books.finish();
    list.clear();

    QSqlQuery entries;
    if (!prepared(entries, kSelectPbEntries)) {
        logQueryError(sigGetPb, logGetPbEntries, exten, entries);
        return false;
    }
    for (const auto &book : qAsConst(found)) {
        entries.bindValue(placeholder(":pbid"), book.first);
        if (!executeQuery(entries)) {
            logQueryError(sigGetPb, logGetPbEntries, exten, entries);
            return false;
        }
        PhoneBook phoneBook;
        phoneBook.type = book.second;
        while (entries.next()) {
            PhoneBookEntry entry;
            entry.displayName = entries.value(0).toString();
            entry.phone = entries.value(1).toString();
            entry.mobile = entries.value(2).toString();
            entry.email = entries.value(3).toString();
            entry.address = entries.value(4).toString();
            entry.favourite = entries.value(5).toInt() != 0;
            phoneBook.entries.append(entry);
        }
        list.append(phoneBook);
    }
    return true;
}

bool Handler::savePhoneBookEntries(const PhoneBookList &list, QString exten)
{
    if (!connectionReady(sigSavePb))
        return false;
    // The new set replaces the old one in one transaction, so a failure keeps the old set.
    if (!begin(sigSavePb, exten))
        return false;
    // For a failure inside the transaction: logs it, goes back to the old set and gives the false
    // to return.
    auto fail = [&](const char *what, const QSqlQuery &query) {
        logQueryError(sigSavePb, what, exten, query);
        db.rollback();
        return false;
    };
    QSqlQuery query;
    // queryForExten() has logged the error already, so only the rollback is left to do.
    if (!queryForExten(query, kDeletePbEntries, sigSavePb, logDeletePbEntries, exten)
        || !queryForExten(query, kDeletePbs, sigSavePb, logDeletePbs, exten)) {
        db.rollback();
        return false;
    }

    QSqlQuery book;
    QSqlQuery entry;
    if (!prepared(book, kInsertPb))
        return fail(logSavePbs, book);
    if (!prepared(entry, kInsertPbEntry))
        return fail(logSavePbEntries, entry);
    for (const PhoneBook &phoneBook : list) {
        book.bindValue(placeholder(":type"), phoneBook.type);
        book.bindValue(placeholder(":account"), phoneBook.account);
        book.bindValue(placeholder(":folder"), phoneBook.folder);
        book.bindValue(placeholder(":exten"), exten);
        book.bindValue(placeholder(":lasttime"), QStringLiteral(""));
        if (!executeQuery(book))
            return fail(logSavePbs, book);
        // Read before the entries are inserted: SQLite keeps one last row id per connection, and
        // the first entry would replace it.
        const int id = book.lastInsertId().toInt();
        for (const PhoneBookEntry &e : phoneBook.entries) {
            entry.bindValue(placeholder(":name"), e.displayName);
            entry.bindValue(placeholder(":phone"), e.phone);
            entry.bindValue(placeholder(":mobile"), e.mobile);
            entry.bindValue(placeholder(":email"), e.email);
            entry.bindValue(placeholder(":address"), e.address);
            entry.bindValue(placeholder(":favourite"), e.favourite ? 1 : 0);
            entry.bindValue(placeholder(":pbid"), id);
            if (!executeQuery(entry))
                return fail(logSavePbEntries, entry);
        }
    }
    return commit(sigSavePb, exten);
}

bool Handler::getLastPhoneBookTime(QDateTime &time, QString exten)
{
    return readTime(time, kLastPbTime, sigLastPbTime, logLastPbTime, exten);
}

// --- SMS ------------------------------------------------------------------

bool Handler::getSmsEntries(SmsList &list, QString exten)
{
    if (!connectionReady(sigGetSms))
        return false;
    QSqlQuery query;
    if (!queryForExten(query, kSelectSms, sigGetSms, logGetSms, exten))
        return false;
    SmsList read;
    while (query.next()) {
        SmsEntry sms;
        const QString caller = query.value(0).toString();
        // The peer is the other side: for extension 100, a row 100 to 200 gives 200 and a row 300
        // to 100 gives 300.
        sms.peer = caller == exten ? query.value(1).toString() : caller;
        sms.body = query.value(2).toString();
        sms.sendTime = query.value(3).toString();
        read.append(sms);
    }
    if (query.lastError().isValid()) {
        logQueryError(sigGetSms, logGetSms, exten, query);
        return false;
    }
    list = read;
    return true;
}

bool Handler::saveSmsEntries(const SmsList &list, QString exten)
{
    if (!connectionReady(sigSaveSms))
        return false;
    QSqlQuery insert;
    if (!prepared(insert, kInsertSms)) {
        logQueryError(sigSaveSms, logSaveSms, exten, insert);
        return false;
    }
    if (!begin(sigSaveSms, exten))
        return false;
    // Unlike call records, no message is skipped: the first insert that fails undoes the whole
    // batch. The extension is stored as caller, so getSmsEntries() finds the peer in callee.
    for (const SmsEntry &sms : list) {
        insert.bindValue(placeholder(":caller"), exten);
        insert.bindValue(placeholder(":callee"), sms.peer);
        insert.bindValue(placeholder(":body"), sms.body);
        insert.bindValue(placeholder(":sendtime"), sms.sendTime);
        if (!executeQuery(insert)) {
            logQueryError(sigSaveSms, logSaveSms, exten, insert);
            db.rollback();
            return false;
        }
    }
    return commit(sigSaveSms, exten);
}

bool Handler::getLastSmsTime(QDateTime &time, QString exten)
{
    return readTime(time, kLastSmsTime, sigLastSmsTime, logLastSmsTime, exten);
}
