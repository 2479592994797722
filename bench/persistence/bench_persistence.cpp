// The local store on a real file: saving and reading back 50,000 call
// records and 20,000 phonebook entries, and opening and closing a store
// that holds them (unscramble, checks, scramble back). The anchors do the
// same on a plain SQLite file of the same table: SQLite's own prepared
// insert of the same rows in one transaction, and a plain SELECT of the
// same rows, by SQLite's own API and through QSqlQuery.
//
// Run: ./build/bench/persistence/bench_persistence --benchmark_repetitions=5
// After the runs it prints the medians of the repetitions: the time and
// rows per second of each step and the ratios to the anchors.

#include "BenchReport.h"
#include "PersistenceSqlite.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>

namespace
{

// Each data set and each full database is built on first use behind a function static and then
// shared by the benchmarks, so nothing touches the disk before main has set up Qt. Every benchmark
// repeats one step on a store or a plain SQLite database, pausing the clock around the parts it
// does not measure, and hands its row count to rate(). The insert and select anchors use the same
// call history and a table with the same indexes, which keeps their times comparable. At the end
// summary() looks the results up by benchmark name, so those names must match the registered
// functions.
constexpr int CdrRows = 50000;
constexpr int PhoneBookRows = 20000;
// PhoneBookRows must divide evenly by this: 20,000 / 4 gives 5,000 entries a book. With a
// remainder the integer division would create fewer entries than PhoneBookRows, and the count
// check in BM_ReadPhoneBook would fail.
constexpr int PhoneBooks = 4;
// The extension owns one side of every generated call, is passed to each store, and is the value
// the anchor SELECTs bind. All of these must agree or the row counts no longer match.
const QString Exten = QStringLiteral("201");

// The directory is created under the current working directory, so the disk being measured is the
// one the program is started from. As a static it lasts until the program exits, which keeps the
// paths returned by fullStore() and plainStore() valid.
QTemporaryDir &folder()
{
    static QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_persistence-XXXXXX"));
    return dir;
}

QString freshPath(const char *name)
{
    // Removing a leftover file makes every iteration start from an empty database. Otherwise the
    // anchor's CREATE TABLE would fail on its second pass. A missing file is fine, as the result
    // of remove is ignored.
    const QString path = folder().filePath(QLatin1String(name));
    QFile::remove(path);
    return path;
}

const Cdr &history()
{
    static const Cdr cdr = [] {
        Cdr list;
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < CdrRows; ++i) {
            CdrEntry entry;
            // Uids run from 1000000 to 1049999 without repeats, as the UNIQUE entryuid column of
            // the anchor table requires.
            entry.entryUid = QString::number(1000000 + i);
            // One call in three is incoming: i = 0 is incoming, 1 and 2 are outgoing. Either way
            // exactly one side is Exten, so a lookup by extension has to return all CdrRows
            // records.
            const bool outgoing = i % 3 != 0;
            // The multiplier scatters the numbers so they do not arrive in sorted order: i = 1
            // gives 2000000 + 7919, so "+39 02007919". The largest product, 49,999 * 7919, is
            // about 396 million and still fits an int.
            const QString other = QStringLiteral("+39 0%1").arg(2000000 + (i * 7919) % 7999999);
            entry.caller = outgoing ? Exten : other;
            entry.called = outgoing ? other : Exten;
            entry.callerName = QStringLiteral("Marco Rossi");
            entry.calledName = QStringLiteral("Studio Conti");
            // Calls lie 40 seconds apart going back from now, so the last one is 49,999 * 40
            // seconds old, about 23 days.
            entry.date = now.addSecs(-qint64(i) * 40).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            entry.duration = i % 3600;
            entry.direction = outgoing ? 2 : 1;
            entry.status = 1 + i % 8;
            entry.callAttributes = LINKORA::FROM_LOCAL_EXTEN | LINKORA::TO_OBL;
            list.append(entry);
        }
        return list;
    }();
    return cdr;
}

const PhoneBookList &phoneBooks()
{
    static const PhoneBookList books = [] {
        PhoneBookList list;
        const char *const types[PhoneBooks] = {"zeltrona", "zeltrona", "exten", "outlook"};
        for (int b = 0; b < PhoneBooks; ++b) {
            PhoneBook pb;
            pb.type = QLatin1String(types[b]);
            pb.account = QStringLiteral("account");
            pb.folder = QStringLiteral("Public");
            for (int i = 0; i < PhoneBookRows / PhoneBooks; ++i) {
                PhoneBookEntry entry;
                // Numbers entries across all books, so phone, mobile and email never repeat: book
                // 2, entry 3 gives 2 * 5000 + 3 = 10003.
                const int n = b * (PhoneBookRows / PhoneBooks) + i;
                // 7919 shares no factor with 20,000, so the names are a shuffled run without
                // repeats: n = 1 gives "Contatto 07919" and n = 3 gives 23757 % 20000, so
                // "Contatto 03757".
                entry.displayName =
                    QStringLiteral("Contatto %1").arg((n * 7919) % PhoneBookRows, 5, 10, QLatin1Char('0'));
                entry.phone = QStringLiteral("02%1").arg(1000000 + n);
                entry.mobile = QStringLiteral("33%1").arg(1000000 + n);
                entry.email = QStringLiteral("contatto%1@example.com").arg(n);
                entry.address = QStringLiteral("Via Roma %1, Milano").arg(n % 300);
                entry.favourite = n % 17 == 0;
                pb.entries.append(entry);
            }
            list.append(pb);
        }
        return list;
    }();
    return books;
}

// A stored file holding the whole history and the phonebooks.
const QString &fullStore()
{
    static const QString path = [] {
        const QString p = freshPath("full.db");
        // The store is local to the lambda, so it is closed, and its contents written back, before
        // any caller uses the path.
        PersistenceSqlite store(p, Exten);
        store.saveCdr(history());
        store.savePhoneBook(phoneBooks());
        return p;
    }();
    return path;
}

void rate(benchmark::State &state, const char *name, int rows)
{
    // kIsRate divides the total by the measured time, so the rows of all iterations must be
    // passed: 5 iterations of 50,000 rows in one second of timed work read as 250,000 rows per
    // second.
    state.counters[name] = benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SaveCdr(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Opening the store happens with the clock stopped, so only the saveCdr call counts.
        auto store = std::make_unique<PersistenceSqlite>(freshPath("save-cdr.db"), Exten);
        state.ResumeTiming();
        if (!store->saveCdr(history()))
            state.SkipWithError("saveCdr failed");
        state.PauseTiming();
        // Destroys the store while the clock is stopped. Left to the end of the loop body, closing
        // would be timed as part of saving. The clock runs again before the next pass because
        // PauseTiming expects it to be running.
        store.reset();
        state.ResumeTiming();
    }
    rate(state, "rows", CdrRows);
}

void BM_ReadCdr(benchmark::State &state)
{
    const QString &path = fullStore();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<PersistenceSqlite>(path, Exten);
        state.ResumeTiming();
        // The check proves that the full history came back, so a fast but incomplete read cannot
        // pass as a good result.
        if (store->getCdr().size() != CdrRows)
            state.SkipWithError("getCdr read back the wrong number of records");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    rate(state, "rows", CdrRows);
}

void BM_SavePhoneBook(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<PersistenceSqlite>(freshPath("save-pb.db"), Exten);
        state.ResumeTiming();
        if (!store->savePhoneBook(phoneBooks()))
            state.SkipWithError("savePhoneBook failed");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    rate(state, "rows", PhoneBookRows);
}

void BM_ReadPhoneBook(benchmark::State &state)
{
    const QString &path = fullStore();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<PersistenceSqlite>(path, Exten);
        state.ResumeTiming();
        int rows = 0;
        // Entries are summed over all returned books, so the check depends on the total and not on
        // how the entries are grouped.
        for (const PhoneBook &pb : store->getPhoneBook())
            rows += pb.entries.size();
        if (rows != PhoneBookRows)
            state.SkipWithError("getPhoneBook read back the wrong number of entries");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    rate(state, "rows", PhoneBookRows);
}

// Opening the full store: unscramble the stored file, check it, age it, set the markers.
void BM_OpenStore(benchmark::State &state)
{
    const QString &path = fullStore();
    for (auto _ : state) {
        // Here the constructor is the timed step, and the clock stops only for closing.
        auto store = std::make_unique<PersistenceSqlite>(path, Exten);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    // Opening handles the whole file, so the rate covers both kinds of rows: 70,000 per iteration.
    rate(state, "rows", CdrRows + PhoneBookRows);
}

// Closing it: scramble the working copy back over the stored file.
void BM_CloseStore(benchmark::State &state)
{
    const QString &path = fullStore();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<PersistenceSqlite>(path, Exten);
        state.ResumeTiming();
        // Only the destructor is timed. The pointer is null afterwards, so leaving the loop body
        // adds nothing.
        store.reset();
    }
    rate(state, "rows", CdrRows + PhoneBookRows);
}

// ---- anchors on a plain SQLite file

const char kCreateCdr[] =
    "CREATE TABLE cdr_table ( entryuid VARCHAR UNIQUE, callid VARCHAR, caller VARCHAR, "
    "callername VARCHAR, callee VARCHAR, calleename VARCHAR, direction INT, status INT, "
    "starttime VARCHAR, duration INT, callattributes VARCHAR)";
// The store's indexes: the SELECT below reads its rows through them.
const char kIndexCaller[] = "CREATE INDEX cdr_caller_idx ON cdr_table (caller)";
// With an index for each side of the OR, SQLite can look up both and merge the matches instead of
// scanning the table. The inserts pay for keeping both indexes up to date.
const char kIndexCallee[] = "CREATE INDEX cdr_callee_idx ON cdr_table (callee)";
// The order of this column list sets the bind positions in insertHistory(), counted from 1.
// entryuid comes first in the table but is parameter 10 here.
const char kInsertCdr[] =
    "INSERT INTO cdr_table (callid, caller, callername, callee, calleename, direction, status, starttime, "
    "duration, entryuid, callattributes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// Result columns count from 0 in this order: 5, 6 and 8 are integers and the rest text, which the
// column lists in both SELECT anchors rely on. Both uses of ?1 share a single bound value.
const char kSelectCdr[] =
    "SELECT callid, caller, callername, callee, calleename, direction, status, starttime, duration, "
    "entryuid, callattributes FROM cdr_table WHERE caller = ?1 OR callee = ?1";

// Owns one SQLite connection for its lifetime. Keep a single owner, since a copy would close the
// same handle twice.
struct Sqlite {
    explicit Sqlite(const QString &path)
    {
        if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
            db = nullptr;
    }
    ~Sqlite()
    {
        // Closing a null handle does nothing. SQLite refuses to close a connection that still has
        // unfinalized statements, so users of db must finalize theirs first.
        sqlite3_close(db);
    }
    bool exec(const char *sql)
    {
        // A null handle, left by a failed open, makes every statement report failure, so callers
        // need no separate check.
        return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3 *db = nullptr;
};

void bindText(sqlite3_stmt *stmt, int index, const QString &text)
{
    // The length is in bytes, two per UTF-16 unit: "201" is passed as 6. SQLITE_STATIC means
    // SQLite keeps the pointer without copying, so the string must stay alive and unchanged until
    // the statement has run and is rebound or finalized.
    sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2), SQLITE_STATIC);
}

// The same rows as the store writes them, in one transaction.
bool insertHistory(Sqlite &db)
{
    // Every generated call has the same attributes, so the text is made once. It must outlive the
    // loop because the statement points into it.
    const QString attributes = LINKORA::getCallAttributeString(LINKORA::FROM_LOCAL_EXTEN | LINKORA::TO_OBL);
    sqlite3_stmt *stmt = nullptr;
    // Without the surrounding transaction each INSERT would commit on its own, and the run would
    // mostly measure disk syncs. If BEGIN fails, as it does on a null handle, the prepare is never
    // reached.
    if (!db.exec("BEGIN") || sqlite3_prepare_v2(db.db, kInsertCdr, -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    bool ok = true;
    for (const CdrEntry &e : history()) {
        bindText(stmt, 1, e.callId);
        bindText(stmt, 2, e.caller);
        bindText(stmt, 3, e.callerName);
        bindText(stmt, 4, e.called);
        bindText(stmt, 5, e.calledName);
        sqlite3_bind_int(stmt, 6, e.direction);
        sqlite3_bind_int(stmt, 7, e.status);
        bindText(stmt, 8, e.date);
        sqlite3_bind_int(stmt, 9, e.duration);
        bindText(stmt, 10, e.entryUid);
        bindText(stmt, 11, attributes);
        // The step stands before "&& ok" so that it runs for every row, while one failure still
        // keeps ok false to the end.
        ok = sqlite3_step(stmt) == SQLITE_DONE && ok;
        // SQLite rejects new bindings on a statement that has been stepped but not reset.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    // COMMIT comes first so that the transaction ends even when a row failed; the failure is still
    // returned.
    return db.exec("COMMIT") && ok;
}

const QString &plainStore()
{
    static const QString path = [] {
        const QString p = freshPath("plain.db");
        Sqlite db(p);
        // The indexes exist before the rows go in, as in BM_AnchorInsertCdr. The message goes
        // straight to stderr because main silences Qt's own messages.
        if (!db.exec(kCreateCdr) || !db.exec(kIndexCaller) || !db.exec(kIndexCallee) || !insertHistory(db))
            std::fprintf(stderr, "cannot make the plain store\n");
        return p;
    }();
    return path;
}

void BM_AnchorInsertCdr(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<Sqlite>(freshPath("anchor-insert.db"));
        // Table and indexes are made off the clock, leaving the prepare, the inserts and the
        // commit as the timed work.
        const bool created = db->exec(kCreateCdr) && db->exec(kIndexCaller) && db->exec(kIndexCallee);
        state.ResumeTiming();
        if (!created || !insertHistory(*db))
            state.SkipWithError("insert failed");
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    rate(state, "rows", CdrRows);
}

// Every column of every row read by SQLite's own API.
void BM_AnchorSelectCdr(benchmark::State &state)
{
    Sqlite db(plainStore());
    const QString exten = Exten;
    for (auto _ : state) {
        sqlite3_stmt *stmt = nullptr;
        // Preparing inside the loop charges each pass for it, as BM_AnchorQSqlQueryCdr does.
        if (sqlite3_prepare_v2(db.db, kSelectCdr, -1, &stmt, nullptr) != SQLITE_OK) {
            state.SkipWithError("prepare failed");
            break;
        }
        bindText(stmt, 1, exten);
        int rows = 0;
        qint64 sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c : {0, 1, 2, 3, 4, 7, 9, 10}) {
                // Fetching the text makes SQLite convert it to UTF-16, the form a QString needs,
                // and DoNotOptimize keeps the otherwise unused pointer from being dropped.
                benchmark::DoNotOptimize(sqlite3_column_text16(stmt, c));
                sum += sqlite3_column_bytes16(stmt, c);
            }
            for (int c : {5, 6, 8})
                sum += sqlite3_column_int(stmt, c);
            ++rows;
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(sum);
        if (rows != CdrRows)
            state.SkipWithError("wrong number of rows");
    }
    rate(state, "rows", CdrRows);
}

// The same SELECT through QSqlQuery, forward only, every value taken as a
// QString or an int.
void BM_AnchorQSqlQueryCdr(benchmark::State &state)
{
    {
        // The enclosing block destroys this handle and the queries before removeDatabase runs
        // below; Qt requires that no open query or handle still uses a connection when it is
        // removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("anchor"));
        db.setDatabaseName(plainStore());
        if (!db.open()) {
            state.SkipWithError("open failed");
            return;
        }
        for (auto _ : state) {
            QSqlQuery query(db);
            // Forward-only lets Qt drop each row after use instead of caching the whole result.
            query.setForwardOnly(true);
            // Both occurrences of ?1 become the named placeholder, so the one bindValue below
            // fills caller and callee alike.
            query.prepare(QString::fromLatin1(kSelectCdr).replace(QLatin1String("?1"), QLatin1String(":exten")));
            query.bindValue(QStringLiteral(":exten"), Exten);
            if (!query.exec()) {
                state.SkipWithError("select failed");
                break;
            }
            int rows = 0;
            qint64 sum = 0;
            while (query.next()) {
                for (int c : {0, 1, 2, 3, 4, 7, 9, 10})
                    sum += query.value(c).toString().size();
                for (int c : {5, 6, 8})
                    sum += query.value(c).toInt();
                ++rows;
            }
            benchmark::DoNotOptimize(sum);
            if (rows != CdrRows)
                state.SkipWithError("wrong number of rows");
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("anchor"));
    rate(state, "rows", CdrRows);
}

// Wall time is used because waiting for the disk does not show up as CPU time. The iteration count
// is fixed, so the library does not keep adding passes, each with its costly untimed setup.
BENCHMARK(BM_SaveCdr)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ReadCdr)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SavePhoneBook)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ReadPhoneBook)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CloseStore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_AnchorInsertCdr)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_AnchorSelectCdr)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_AnchorQSqlQueryCdr)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Drops all Qt log output, so logging to the console neither slows the timed steps nor mixes with
// the report. A qFatal still ends the program, but its text is lost.
void silent(QtMsgType, const QMessageLogContext &, const QString &)
{
}

void summary(const BenchReport &r)
{
    char title[160];
    std::snprintf(title,
                  sizeof title,
                  "Local store, %d call records and %d phonebook entries in %d phonebooks: ms, median of %d",
                  CdrRows,
                  PhoneBookRows,
                  PhoneBooks,
                  r.repetitions("BM_ReadCdr"));
    r.heading(title);
    for (const char *name : {"BM_SaveCdr",
                             "BM_ReadCdr",
                             "BM_SavePhoneBook",
                             "BM_ReadPhoneBook",
                             "BM_OpenStore",
                             "BM_CloseStore",
                             "BM_AnchorInsertCdr",
                             "BM_AnchorSelectCdr",
                             "BM_AnchorQSqlQueryCdr"})
        r.figure(name, r.seconds(name) * 1000, "ms");
    // Both sides handle the same 50,000 rows, so the times compare directly: 0.30 s against 0.15 s
    // is a ratio of 2.0, right at the bound.
    r.ratio("saveCdr / SQLite prepared insert",
            r.seconds("BM_SaveCdr"),
            r.seconds("BM_AnchorInsertCdr"),
            BenchReport::AtMost,
            2.0);
    r.ratio("getCdr / SQLite SELECT",
            r.seconds("BM_ReadCdr"),
            r.seconds("BM_AnchorSelectCdr"),
            BenchReport::AtMost,
            2.0);
    // Passed without a bound, so this comparison carries no goal.
    r.ratio("getCdr / QSqlQuery SELECT", r.seconds("BM_ReadCdr"), r.seconds("BM_AnchorQSqlQueryCdr"));
}

} // namespace

// The application object comes first because Qt needs it to find its SQL driver plugins, and test
// mode must be on before the first store is opened.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // working copies under ~/.qttest, not the user's cache
    qInstallMessageHandler(silent);
    return BenchReport::run(argc, argv, summary);
}
