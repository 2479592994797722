// The SQLite store on real files: schema, reopening, reads and writes of the
// three kinds, old data, and what happens to damaged or half-made files.
#include "PersistenceSqlite.h"
#include "PersistenceSqliteDbHandler.h"
#include "PersistenceTestSupport.h"
#include "Utils.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLockFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtTest/QtTest>

#include <atomic>
#include <dlfcn.h>

using namespace PersistenceTest;
using Handler = PersistenceSqlite::PersistenceSqliteDbHandler;

// SQLite syncs its journal, its file and their folder with fdatasync: the
// program exports this one (ENABLE_EXPORTS), so the store's syncs are counted.
std::atomic<int> syncCalls{0};

// Takes the place of the C library's function for the whole process, SQLite included, then hands
// the descriptor on, so the data is still synced and the caller gets the real result.
extern "C" int fdatasync(int fd)
{
    using Sync = int (*)(int);
    // RTLD_NEXT looks past this program for the next definition of the name; a plain call to
    // fdatasync here would call itself without end. The lookup is done once, at the first call,
    // since the pointer is static.
    static const Sync real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fdatasync"));
    ++syncCalls;
    return real(fd);
}

namespace
{

PhoneBookEntry contact(const QString &name, const QString &phone, bool favourite = false)
{
    PhoneBookEntry entry;
    entry.displayName = name;
    entry.firstName = name.section(QLatin1Char(' '), 0, 0);
    entry.company = QStringLiteral("ACME");
    entry.phone = phone;
    entry.mobile = QStringLiteral("3") + phone;
    entry.email = name.toLower().remove(QLatin1Char(' ')) + QStringLiteral("@example.com");
    entry.address = QStringLiteral("Via Roma 1");
    entry.favourite = favourite;
    entry.contactUuid = QStringLiteral("uuid-") + phone;
    return entry;
}

// Account and folder are set although the store does not keep them: phoneBooks() expects both to
// come back empty.
PhoneBook book(const QString &type, const QList<PhoneBookEntry> &entries)
{
    PhoneBook pb;
    pb.type = type;
    pb.account = QStringLiteral("account");
    pb.folder = QStringLiteral("Public");
    pb.entries = entries;
    return pb;
}

// Keeps the order of the entries, so comparing the result checks the sorting as well as the
// content.
QStringList namesOf(const PhoneBook &pb)
{
    QStringList names;
    for (const PhoneBookEntry &entry : pb.entries)
        names << entry.displayName;
    return names;
}

// Files under dir, at any depth, that someone other than their owner may read
// or write. Lock files hold nothing.
QStringList openToOthers(const QString &dir)
{
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QStringList open;
    // Hidden files have to be asked for by flag, or a dot file readable by others would go
    // unnoticed.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The permissions are printed in hexadecimal because Qt gives each class of user its own
        // hex digit: a file of mode 0644 seen by its owner reads 6644, one of mode 0600 reads
        // 6600.
        if (!path.endsWith(QLatin1String(".lock")) && (QFile::permissions(path) & others))
            open << path + QStringLiteral(" ") + QString::number(int(QFile::permissions(path)), 16);
    }
    return open;
}

QStringList typesOf(const PhoneBookList &list)
{
    QStringList types;
    for (const PhoneBook &pb : list)
        types << pb.type;
    return types;
}

// Joins body and peer, as in "early/0612", so one list comparison covers the order, the text and
// who the other party is.
QStringList bodiesOf(const SmsList &list)
{
    QStringList bodies;
    for (const SmsEntry &sms : list)
        bodies << sms.body + QLatin1Char('/') + sms.peer;
    return bodies;
}

} // namespace

// Drives the store through its public calls and then looks behind it: at the log, at the working
// folder, and at the stored file, which the sqlite3 program reads from an unscrambled copy. Each
// test and data row has its own folder for the stored file and the log, while the working folder
// is shared by all of them. The stored file is written at close or some time after a commit, so
// most tests put a store in a block of its own and check the file after the block.
class TestPersistenceSqlite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before each data row as well as before each plain test, so no row sees
    // the file or the log of another.
    void init();

    void firstStartCreatesSchema();
    void schemaRebuiltWithoutSyncs();
    void callRecordsWrittenAndReadBack();
    void callRecordsReadInUidOrder_data();
    void callRecordsReadInUidOrder();
    void callRecordWriteFailsPartWay();
    void callRecordsReadAsStored();
    void callRecordTextsStoredAsGiven();
    void unreadableCallRecords();
    void phoneBooks();
    void smsMessages();
    void oldDataDeleted();
    void oldDataCutoff_data();
    void oldDataCutoff();
    void damagedFileKeptAside_data();
    void damagedFileKeptAside();
    void halfSchemaRebuilt_data();
    void halfSchemaRebuilt();
    void failedOpenKeepsStoredFile();
    void filesAreOwnerOnly();
    void asideCopiesPruned();
    void staleLockFilesRemoved();
    void committedBatchesWrittenBack();
    void orphanedWorkCopy_data();
    void orphanedWorkCopy();

private:
    // Reads the log afresh at each call. It gathers the lines of every store the test has opened
    // in its folder, so a text found may come from an earlier store than the last.
    QString log() const
    {
        return QString::fromUtf8(TestTools::readFile(m_dir + QStringLiteral("/linkoraDbLog.txt")));
    }
    // Counts copies of any cdr.db in the shared working folder, whichever test folder it belongs
    // to; a store left open elsewhere would upset the counts.
    QStringList workCopies() const;
    // Every file of this store's database in the working folder, hidden ones included, by name.
    QStringList workFiles() const;
    QStringList asideFiles() const;
    // Runs SQL on the stored file (unscrambled and scrambled back); no store may be open on it.
    bool changeStored(const QString &sql);
    // Returns the trimmed output, or "error: " and the program's message, so a failed query shows
    // its reason in the comparison that follows.
    QString queryStored(const QString &sql);

    // Holds the folders of all tests and removes them when the test object is destroyed.
    QTemporaryDir m_root;
    QString m_dir;
    QString m_db;
};

void TestPersistenceSqlite::initTestCase()
{
    QVERIFY(TestTools::useOwnTestPaths());
    QVERIFY(m_root.isValid());
    // makeStored(), changeStored() and queryStored() rest on that program. A skip here, in
    // initTestCase(), skips every test of the class.
    if (!haveSqlite())
        QSKIP("the sqlite3 program is missing (scripts/install-deps installs it)");
}

void TestPersistenceSqlite::init()
{
    // The row's tag becomes part of the folder name with its blanks replaced: the row "random
    // bytes" of damagedFileKeptAside() works in "damagedFileKeptAside-random_bytes".
    QString name = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        name +=
            QLatin1Char('-') + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    m_dir = m_root.filePath(name);
    QVERIFY(QDir().mkpath(m_dir));
    m_db = m_dir + QStringLiteral("/cdr.db");
}

QStringList TestPersistenceSqlite::workCopies() const
{
    return QDir(EncryptedSqliteDbHandler::workDirectory()).entryList({QStringLiteral("cdr.db-*.sqlite")}, QDir::Files);
}

QStringList TestPersistenceSqlite::workFiles() const
{
    // The prefix is asked of the handler, built from the folder and the file name, so copies of
    // another test's cdr.db stay out, which the looser pattern of workCopies() does not ensure.
    // Sorting by name puts a copy right before its own ".lock", the order
    // firstStartCreatesSchema() compares with.
    const QString prefix = EncryptedSqliteDbHandler::workCopyPrefix(
        DbhConfig(m_dir, QStringLiteral("cdr.db"), QString(), QString(), QString(), 0));
    return QDir(EncryptedSqliteDbHandler::workDirectory())
        .entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden, QDir::Name);
}

QStringList TestPersistenceSqlite::asideFiles() const
{
    // The star at the end covers what the store adds after the suffix to tell one copy from the
    // next.
    return QDir(m_dir).entryList(
        {QStringLiteral("cdr.db") + QLatin1String(PersistenceSqlite::damagedSuffix) + QLatin1Char('*')},
        QDir::Files);
}

bool TestPersistenceSqlite::changeStored(const QString &sql)
{
    // The steps are chained with &&, so the stored file is written again only after the SQL has
    // succeeded; a bad statement leaves it as it was and returns false.
    const QString plain = plainCopy(m_db);
    const bool ok = !plain.isEmpty() && sqlite(plain, sql).ok()
        && EncryptedSqliteDbHandler::encryptOrDecryptFile(plain, m_db, true);
    // The unscrambled copy goes whether or not the change worked.
    QFile::remove(plain);
    return ok;
}

QString TestPersistenceSqlite::queryStored(const QString &sql)
{
    const QString plain = plainCopy(m_db);
    const TestTools::Result result = sqlite(plain, sql);
    QFile::remove(plain);
    return result.ok() ? QString::fromUtf8(result.out).trimmed()
                       : QStringLiteral("error: ") + QString::fromUtf8(result.err);
}

// Follows a store with no file before it from opening to closing. While it is open there is just a
// private working copy and its lock; once the block ends the copy is gone and the stored file
// holds the full schema.
void TestPersistenceSqlite::firstStartCreatesSchema()
{
    {
        PersistenceSqlite store(m_db, QStringLiteral("200"));
        QVERIFY(store.isOpen());
        QVERIFY(store.getCdr().isEmpty());
        QVERIFY(store.lastCdrEntryUid().isEmpty());
        // The working copy is the user's alone; nothing reaches the stored file at once.
        const QStringList copies = workCopies();
        QCOMPARE(copies.size(), 1);
        const QFileDevice::Permissions perms =
            QFile::permissions(EncryptedSqliteDbHandler::workDirectory() + QLatin1Char('/') + copies.first());
        QVERIFY(
            !(perms
              & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther)));
        QVERIFY(!QFile::exists(m_db));
        // The rebuild's journal is gone once the store is open; the copy's lock stays while it is.
        QCOMPARE(workFiles(), QStringList({copies.first(), copies.first() + QStringLiteral(".lock")}));
    }
    QVERIFY(workFiles().isEmpty());
    const QByteArray stored = TestTools::readFile(m_db);
    QVERIFY(!stored.isEmpty());
    // An unscrambled SQLite database starts with this text, so finding it would mean the file was
    // stored in the clear.
    QVERIFY(!stored.startsWith("SQLite format 3"));
    // Sorting by type puts indexes before tables. The one named sqlite_autoindex_cdr_table_1 is
    // made by SQLite itself for the UNIQUE uid column, and the duplicate check of
    // callRecordWriteFailsPartWay() depends on it.
    QCOMPARE(queryStored(QStringLiteral("SELECT type || ' ' || name FROM sqlite_master ORDER BY type, name;")),
             QStringLiteral("index cdr_callee_idx\nindex cdr_caller_idx\nindex pb_owner_idx\n"
                            "index pbentry_pbid_idx\nindex sms_callee_idx\nindex sms_caller_idx\n"
                            "index sqlite_autoindex_cdr_table_1\n"
                            "table cdr_table\ntable pb_table\ntable pbentry_table\ntable sms_table"));
    QVERIFY(log().contains(QLatin1String(Handler::logRebuildCdr)));
    // A file that does not exist yet is a first start, not damage, so nothing is set aside.
    QVERIFY(asideFiles().isEmpty());
}

// A first start rebuilds the whole schema on the login path: its statements
// do not each wait for syncs, and the writes after it sync as before.
void TestPersistenceSqlite::schemaRebuiltWithoutSyncs()
{
    const QString me = QStringLiteral("200");
    syncCalls = 0;
    PersistenceSqlite store(m_db, me);
    QVERIFY(store.isOpen());
    // The schema has four tables and six indexes besides the automatic one, ten statements in all.
    // With even one sync for each there would be ten, so a limit of four tells the two ways apart
    // without fixing an exact number.
    QVERIFY2(syncCalls <= 4, qPrintable(QStringLiteral("%1 syncs to open").arg(syncCalls.load())));
    syncCalls = 0;
    QVERIFY(store.saveCdr(records(1, 1, me)));
    // The counter starts again from zero after the open, so these are the syncs of the write. With
    // none, a setting meant for the rebuild alone would have stayed on.
    QVERIFY2(syncCalls >= 2, qPrintable(QStringLiteral("%1 syncs to write").arg(syncCalls.load())));
}

// Takes one set of records through saving, closing, reopening and a second sending, and checks
// which are accepted. Ownership goes by caller or callee, and a uid not above the newest one
// stored counts as old.
void TestPersistenceSqlite::callRecordsWrittenAndReadBack()
{
    const QString me = QStringLiteral("200");
    Cdr cdr;
    cdr << record(QStringLiteral("10"), me, QStringLiteral("0611111111"))
        << record(QStringLiteral("9"), me, QStringLiteral("0622222222"))
        << record(QStringLiteral("11"), QStringLiteral("0633333333"), me)
        << record(QStringLiteral("50"), QStringLiteral("300"), QStringLiteral("301")); // not ours
    {
        PersistenceSqlite store(m_db, me);
        // False means that not every record was stored, not that nothing was: uids 10, 9 and 11
        // are kept, hence "3 of 4" in the log.
        QVERIFY(!store.saveCdr(cdr)); // the foreign record counts against the write
        QVERIFY(log().contains(QLatin1String(PersistenceSqlite::logWriteErrors) + QStringLiteral(" 3 of 4 entries")));
        QVERIFY(log().contains(QLatin1String(Handler::logForeign)
                               + QStringLiteral("50 callid: call-50 caller: 300 callee: 301")));
        // The foreign uid 50 must not raise the newest uid. If it did, record 12 below would be
        // refused as old.
        QCOMPARE(store.lastCdrEntryUid(), QStringLiteral("11"));
        QCOMPARE(uidsOf(store.getCdr()), uidRange(9, 11));

        // close() writes the stored file; open() brings the same object back.
        store.close();
        QVERIFY(QFile::exists(m_db));
        QVERIFY(!store.isOpen());
        // open() has to restore the newest uid too: 12 is accepted because it is above 11.
        QVERIFY(store.open());
        QVERIFY(store.saveCdr(records(12, 12, me)));
        QCOMPARE(uidsOf(store.getCdr()), uidRange(9, 12));
    }
    QCOMPARE(queryStored(QStringLiteral("SELECT count(*) FROM cdr_table WHERE entryuid = '50';")), QStringLiteral("0"));

    PersistenceSqlite store(m_db, me);
    QCOMPARE(store.lastCdrEntryUid(), QStringLiteral("12"));
    const Cdr read = store.getCdr();
    QCOMPARE(uidsOf(read), uidRange(9, 12));
    // Sorted by uid the records read are 9, 10, 11 and 12, so index 2 is uid 11. In the list as
    // sent, 10, 9, 11 and 50, index 2 is uid 11 as well.
    const CdrEntry &in = read.at(2);
    const CdrEntry &sent = cdr.at(2);
    QCOMPARE(in.caller, sent.caller);
    QCOMPARE(in.called, sent.called);
    QCOMPARE(in.callerName, sent.callerName);
    QCOMPARE(in.calledName, sent.calledName);
    QCOMPARE(in.callId, sent.callId);
    QCOMPARE(in.date, sent.date);
    QCOMPARE(in.duration, sent.duration);
    QCOMPARE(in.direction, sent.direction);
    QCOMPARE(in.status, sent.status);
    QCOMPARE(in.callAttributes, sent.callAttributes);
    // The direction as the user sees it is worked out from the two numbers: in record 11 extension
    // 200 is the one called, in record 9 it is the caller.
    QCOMPARE(in.inOut, QStringLiteral("in"));
    QCOMPARE(read.at(0).inOut, QStringLiteral("out"));
    QCOMPARE(in.statusText, QStringLiteral("ok"));
    QCOMPARE(in.directionText, QStringLiteral("outbound"));

    // Sent again: every record is old now.
    QVERIFY(!store.saveCdr(cdr));
    // The newest uid is 12 by now, so 10, 9 and 11 are old, and 50 is still foreign: none of the
    // four is stored.
    QVERIFY(log().contains(QLatin1String(PersistenceSqlite::logWriteErrors) + QStringLiteral(" 0 of 4 entries")));
    QVERIFY(log().contains(QLatin1String(Handler::logOld) + QStringLiteral("12 >= entryuid: 9 callid: call-9")));
    QCOMPARE(uidsOf(store.getCdr()), uidRange(9, 12));
    // An empty list has nothing that could fail, so it counts as a successful write.
    QVERIFY(store.saveCdr(Cdr()));

    // Another extension on the same file sees only its own records.
    store.close();
    // This number is the caller of record 11 alone, so the same row is an incoming call for 200
    // and its own call for this store.
    PersistenceSqlite other(m_db, QStringLiteral("0633333333"));
    QCOMPARE(uidsOf(other.getCdr()), QStringList{QStringLiteral("11")});
}

// Each row gives the uids as saved and the order they must come back in. They go in with a single
// save, which takes a lower uid after a higher one: the records of one list are not measured
// against each other.
void TestPersistenceSqlite::callRecordsReadInUidOrder_data()
{
    // "o:" an outgoing record of the user, "i:" an incoming one, saved in this order.
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<QStringList>("read");

    // The directions alternate, so a read that listed all outgoing calls before the incoming ones
    // would give 1, 3, 5, 2, 4, 6 and fail.
    QTest::newRow("each direction in order") << QStringList{QStringLiteral("o:1"),
                                                            QStringLiteral("i:2"),
                                                            QStringLiteral("o:3"),
                                                            QStringLiteral("i:4"),
                                                            QStringLiteral("o:5"),
                                                            QStringLiteral("i:6")}
                                             << QStringList{QStringLiteral("1"),
                                                            QStringLiteral("2"),
                                                            QStringLiteral("3"),
                                                            QStringLiteral("4"),
                                                            QStringLiteral("5"),
                                                            QStringLiteral("6")};
    // Numbers are compared as numbers. Sorted as text the same uids would come out as 100, 12, 30,
    // 4, 7.
    QTest::newRow("out of order within a direction") << QStringList{QStringLiteral("o:30"),
                                                                    QStringLiteral("o:4"),
                                                                    QStringLiteral("i:100"),
                                                                    QStringLiteral("i:7"),
                                                                    QStringLiteral("o:12")}
                                                     << QStringList{QStringLiteral("4"),
                                                                    QStringLiteral("7"),
                                                                    QStringLiteral("12"),
                                                                    QStringLiteral("30"),
                                                                    QStringLiteral("100")};
    // Uids 010 and 10 have the same value but are different texts, so both are stored and both
    // come back, the padded one first. Uids that are not numbers follow the numbers, in text
    // order.
    QTest::newRow("zero-padded and text uids") << QStringList{QStringLiteral("o:010"),
                                                              QStringLiteral("o:b"),
                                                              QStringLiteral("i:10"),
                                                              QStringLiteral("i:9"),
                                                              QStringLiteral("i:a")}
                                               << QStringList{QStringLiteral("9"),
                                                              QStringLiteral("010"),
                                                              QStringLiteral("10"),
                                                              QStringLiteral("a"),
                                                              QStringLiteral("b")};
}

void TestPersistenceSqlite::callRecordsReadInUidOrder()
{
    QFETCH(QStringList, saved);
    QFETCH(QStringList, read);

    const QString me = QStringLiteral("200");
    const QString other = QStringLiteral("0611111111");
    Cdr cdr;
    for (const QString &item : saved) {
        // Drops the two characters of the "o:" or "i:" mark; "o:010" leaves "010", with its zero.
        const QString uid = item.mid(2);
        cdr << (item.startsWith(QLatin1String("o:")) ? record(uid, me, other) : record(uid, other, me));
    }
    PersistenceSqlite store(m_db, me);
    QVERIFY(store.saveCdr(cdr));
    const Cdr back = store.getCdr();
    QCOMPARE(uidsOf(back), read);
    // The call id was made from the uid, so this shows that whole records were put in order and no
    // field was left with a neighbour.
    for (const CdrEntry &entry : back)
        QCOMPARE(entry.callId, QStringLiteral("call-") + entry.entryUid);
}

// Tells two failures apart: an error from the database undoes the whole save, while a duplicate
// uid costs just that one record.
void TestPersistenceSqlite::callRecordWriteFailsPartWay()
{
    const QString me = QStringLiteral("200");
    // The trigger makes the database refuse uid 5 and accept the others, which places the failure
    // in the middle of the list saved below.
    QVERIFY(makeStored(m_db,
                       schemaSql() + cdrInsert(QStringLiteral("1"), me, QStringLiteral("0611"), daysAgo(2))
                           + cdrInsert(QStringLiteral("2"), me, QStringLiteral("0612"), daysAgo(2))
                           + QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON cdr_table WHEN NEW.entryuid = '5' "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END;"))
                .ok());
    PersistenceSqlite store(m_db, me);
    QCOMPARE(store.lastCdrEntryUid(), QStringLiteral("2"));
    // Records 3 and 4 go in before 5 is refused, and must be taken out again with it.
    QVERIFY(!store.saveCdr(records(3, 7, me)));
    QVERIFY(log().contains(QLatin1String(Handler::logSaveCdrUndone)));
    QCOMPARE(uidsOf(store.getCdr()), uidRange(1, 2));
    // The newest uid goes back with the rows. Were it left at 4, a second sending of 3 and 4 would
    // be refused as old and the calls lost.
    QCOMPARE(store.lastCdrEntryUid(), QStringLiteral("2"));

    // A record stored already is skipped, the rest of the write stays.
    Cdr twice = records(8, 8, me);
    // The list is 8, 8, 9. The second 8 breaks the UNIQUE rule and is passed over, and 9 is still
    // stored: two of three.
    twice << twice.first() << records(9, 9, me);
    QVERIFY(!store.saveCdr(twice));
    QVERIFY(log().contains(QLatin1String(PersistenceSqlite::logWriteErrors) + QStringLiteral(" 2 of 3 entries")));
    QCOMPARE(uidsOf(store.getCdr()),
             (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("9")}));
}

// Records written by another program, with NULLs, empty and non-Latin texts
// and a number stored as text, come back as QtSql's own query reads them.
void TestPersistenceSqlite::callRecordsReadAsStored()
{
    const QString me = QStringLiteral("200");
    const QString start = daysAgo(1);
    // Row 1 is ordinary. Row 2 names just five columns, so the rest are NULL, and gives its
    // direction as text. Row 3 has accents, Japanese and a character that takes two UTF-16 units.
    // Row 4 has empty texts, a NULL status and NULL attributes.
    QVERIFY(makeStored(m_db,
                       schemaSql() + cdrInsert(QStringLiteral("1"), me, QStringLiteral("0611"), start)
                           + QStringLiteral("INSERT INTO cdr_table (entryuid, caller, callee, direction, starttime) "
                                            "VALUES ('2', '0612', '%1', '1', '%2');\n"
                                            "INSERT INTO cdr_table VALUES ('3', 'call-3', '%1', 'Nicol\u00f2 "
                                            "\u010euri\u0107', '0613', '\u65e5\u672c \U0001F642', 2, 8, '%2', "
                                            "7, 'rec');\n"
                                            "INSERT INTO cdr_table VALUES ('4', '', '%1', '', '0614', '', 2, NULL, "
                                            "'%2', 3, NULL);\n")
                                 .arg(me, start))
                .ok());

    // The store's read first (it unscrambles the file), then QtSql's query of its
    // work copy, column by column.
    PersistenceSqlite store(m_db, me);
    const Cdr read = store.getCdr();
    QCOMPARE(uidsOf(read), uidRange(1, 4));
    // Closed before the comparison, so that the stored file is up to date and no store is using it
    // when it is copied.
    store.close();
    // Pairs a column's place in the SELECT below with the field it must match, so the numbers here
    // and in the next list have to follow that statement if it changes. Column 10, the attributes,
    // is compared on its own because the entry holds flags, not text.
    const QList<std::pair<int, QString CdrEntry::*>> texts{{0, &CdrEntry::callId},
                                                           {1, &CdrEntry::caller},
                                                           {2, &CdrEntry::callerName},
                                                           {3, &CdrEntry::called},
                                                           {4, &CdrEntry::calledName},
                                                           {7, &CdrEntry::date},
                                                           {9, &CdrEntry::entryUid}};
    const QList<std::pair<int, int CdrEntry::*>> numbers{{5, &CdrEntry::direction},
                                                         {6, &CdrEntry::status},
                                                         {8, &CdrEntry::duration}};
    const QString plain = plainCopy(m_db);
    {
        // The connection has a name of its own and so leaves the default one alone. Query and
        // database handle live in this block because QtSql wants them gone before removeDatabase()
        // is called.
        QSqlDatabase oracle = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("oracle"));
        oracle.setDatabaseName(plain);
        QVERIFY(oracle.open());
        QSqlQuery query(oracle);
        // Sorting by the uid's text gives the store's numeric order here because the uids are the
        // single digits 1 to 4.
        QVERIFY(
            query.exec(QStringLiteral("SELECT callid, caller, callername, callee, calleename, direction, "
                                      "status, starttime, duration, entryuid, callattributes FROM cdr_table "
                                      "ORDER BY entryuid")));
        for (const CdrEntry &in : read) {
            QVERIFY(query.next());
            for (const auto &[column, field] : texts) {
                QCOMPARE(in.*field, query.value(column).toString());
                // QString compares a null text equal to an empty one, so the line before cannot
                // tell a NULL column from an empty text; this one can.
                QCOMPARE((in.*field).isNull(), query.value(column).toString().isNull());
            }
            for (const auto &[column, field] : numbers)
                QCOMPARE(in.*field, query.value(column).toInt());
            QCOMPARE(in.callAttributes, LINKORA::getCallAttributeValue(query.value(10).toString()));
        }
        // The loop stops at the last record the store returned; a further row here would be one it
        // had left out.
        QVERIFY(!query.next());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("oracle"));
    QFile::remove(plain);
    QCOMPARE(read.at(1).direction, 1);
    QVERIFY(read.at(1).callerName.isNull());
    QCOMPARE(read.at(2).calledName, QStringLiteral("\u65e5\u672c \U0001F642"));
}

// A name the server left out, and a call without attributes, are stored as
// NULL, an empty name as empty, other texts as they came.
void TestPersistenceSqlite::callRecordTextsStoredAsGiven()
{
    const QString me = QStringLiteral("200");
    Cdr cdr = records(1, 2, me);
    cdr[0].callerName = QString();
    cdr[0].calledName = QLatin1String("");
    cdr[1].callerName = QStringLiteral("Nicol\u00f2 \u65e5\u672c \U0001F642");
    // No flags at all: the expected output has NULL in the last column of uid 2, where uid 1 has
    // the text made from its flags.
    cdr[1].callAttributes = LINKORA::CallAttributeFlags();
    {
        PersistenceSqlite store(m_db, me);
        QVERIFY(store.saveCdr(cdr));
    }
    // quote() writes a NULL as NULL and puts texts in quotes. Without it the sqlite3 program would
    // print a NULL and an empty text alike, and the difference tested here would not show.
    QCOMPARE(
        queryStored(QStringLiteral("SELECT entryuid, quote(callername), quote(calleename), direction, status, "
                                   "duration, quote(callattributes) FROM cdr_table ORDER BY entryuid;")),
        QStringLiteral("1|NULL|''|2|8|1|'%1'\n2|'Nicol\u00f2 \u65e5\u672c \U0001F642'|'Callee 0600000002'|2|8|2|NULL")
            .arg(LINKORA::getCallAttributeString(cdr[0].callAttributes)));
}

// A call table the store cannot read is a failed read that the log names,
// not an empty history reported as read.
void TestPersistenceSqlite::unreadableCallRecords()
{
    // The check at open lets a table without this column stand, unlike the one without attributes
    // in halfSchemaRebuilt(), so the fault comes up at the first read.
    const QString me = QStringLiteral("200");
    QVERIFY(makeStored(m_db,
                       schemaSql() + cdrInsert(QStringLiteral("1"), me, QStringLiteral("0611"), daysAgo(1))
                           + QStringLiteral("ALTER TABLE cdr_table DROP COLUMN calleename;\n"))
                .ok());
    PersistenceSqlite store(m_db, me);
    // The returned list is the same as for a user with no calls; what tells the two apart is the
    // log.
    QVERIFY(store.getCdr().isEmpty());
    QVERIFY(log().contains(QLatin1String(Handler::logGetCdr) + QStringLiteral(" 200 ")
                           + QLatin1String(Handler::logErrorSep) + QStringLiteral(" no such column: calleename")));
    // Kept and logged as any failed query of the store is.
    QVERIFY(log().contains(QLatin1String(MvBaseDbHandler::logPrepareError)
                           + QStringLiteral("no such column: calleename for query (SELECT callid, caller,")));
}

// A save replaces the user's whole set of books and touches nobody else's, and a save that fails
// leaves the old set. Extensions 200 and 201 take turns on one file to show it.
void TestPersistenceSqlite::phoneBooks()
{
    const PhoneBookList first{
        book(QStringLiteral("zeltrona"),
             {contact(QStringLiteral("Zeta Zanzi"), QStringLiteral("0601")),
              contact(QStringLiteral("Alfa Alti"), QStringLiteral("0602"), true),
              contact(QStringLiteral("Mario Rossi"), QStringLiteral("0603"))}),
        book(QStringLiteral("exten"), {contact(QStringLiteral("Interno 201"), QStringLiteral("201"))})};
    const PhoneBookList theirs{
        book(QStringLiteral("outlook"), {contact(QStringLiteral("Luca Bianchi"), QStringLiteral("0604"))})};
    const PhoneBookList second{
        book(QStringLiteral("exten"), {contact(QStringLiteral("Interno 202"), QStringLiteral("202"))})};
    {
        PersistenceSqlite store(m_db, QStringLiteral("200"));
        QVERIFY(store.getPhoneBook().isEmpty());
        QVERIFY(store.savePhoneBook(first));
        const PhoneBookList read = store.getPhoneBook();
        // Books come back in the order they were saved, zeltrona before exten, while the entries
        // inside a book are sorted by name: Alfa was saved second and is read first.
        QCOMPARE(typesOf(read), (QStringList{QStringLiteral("zeltrona"), QStringLiteral("exten")}));
        QCOMPARE(
            namesOf(read.first()),
            (QStringList{QStringLiteral("Alfa Alti"), QStringLiteral("Mario Rossi"), QStringLiteral("Zeta Zanzi")}));
        const PhoneBookEntry &alfa = read.first().entries.first();
        QCOMPARE(alfa.phone, QStringLiteral("0602"));
        QCOMPARE(alfa.mobile, QStringLiteral("30602"));
        QCOMPARE(alfa.email, QStringLiteral("alfaalti@example.com"));
        QCOMPARE(alfa.address, QStringLiteral("Via Roma 1"));
        QVERIFY(alfa.favourite);
        QVERIFY(!read.first().entries.at(1).favourite);
        // Only those fields are kept.
        QVERIFY(alfa.firstName.isEmpty() && alfa.company.isEmpty() && alfa.contactUuid.isEmpty());
        QVERIFY(read.first().account.isEmpty() && read.first().folder.isEmpty());
    }
    {
        PersistenceSqlite store(m_db, QStringLiteral("201"));
        QVERIFY(store.savePhoneBook(theirs));
    }
    {
        PersistenceSqlite store(m_db, QStringLiteral("200"));
        // The save made for 201 in between has not changed what 200 reads.
        QCOMPARE(typesOf(store.getPhoneBook()), (QStringList{QStringLiteral("zeltrona"), QStringLiteral("exten")}));
        QVERIFY(store.savePhoneBook(second));
        QCOMPARE(typesOf(store.getPhoneBook()), QStringList{QStringLiteral("exten")});
        QCOMPARE(namesOf(store.getPhoneBook().first()), QStringList{QStringLiteral("Interno 202")});
    }
    // One entry of 200's second set and one of 201's. Had the replaced set left its four entries
    // behind, the count would be 6.
    QCOMPARE(queryStored(QStringLiteral("SELECT count(*) FROM pbentry_table;")), QStringLiteral("2"));

    // A write that fails part-way keeps the set stored before it.
    QVERIFY(
        changeStored(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON pbentry_table WHEN NEW.name = 'Boom' "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END;")));
    PersistenceSqlite store(m_db, QStringLiteral("200"));
    // Anna is written before Boom is refused, so both her row and the removal of the old set have
    // to be undone. The failed set has an "exten" book as well, which is why the names are checked
    // below and not just the types.
    QVERIFY(
        !store.savePhoneBook({book(QStringLiteral("zeltrona"),
                                   {contact(QStringLiteral("Anna"), QStringLiteral("1")),
                                    contact(QStringLiteral("Boom"), QStringLiteral("2"))}),
                              book(QStringLiteral("exten"), {contact(QStringLiteral("Carlo"), QStringLiteral("3"))})}));
    QVERIFY(log().contains(QLatin1String(Handler::logSavePbEntries)));
    QCOMPARE(typesOf(store.getPhoneBook()), QStringList{QStringLiteral("exten")});
    QCOMPARE(namesOf(store.getPhoneBook().first()), QStringList{QStringLiteral("Interno 202")});
    PersistenceSqlite theirStore(m_db, QStringLiteral("201"));
    QCOMPARE(typesOf(theirStore.getPhoneBook()), QStringList{QStringLiteral("outlook")});
}

// Messages are shared between the two extensions: one sent by 201 to 200 is read by both, each
// seeing the other as the peer.
void TestPersistenceSqlite::smsMessages()
{
    const QString t0 = daysAgo(3), t1 = daysAgo(2), t2 = daysAgo(1);
    {
        PersistenceSqlite store(m_db, QStringLiteral("201"));
        QVERIFY(store.saveSmsList({{QStringLiteral("from 201"), QStringLiteral("200"), t1}}));
    }
    {
        PersistenceSqlite store(m_db, QStringLiteral("200"));
        QCOMPARE(store.lastSmsTime(), Utils::parseIsoDateTime(t1)); // set at open from the file
        // "early" is older than the newest message already stored and is accepted all the same;
        // messages have no rule like the one that refuses call records with an old uid.
        QVERIFY(store.saveSmsList({{QStringLiteral("late"), QStringLiteral("0612"), t2},
                                   {QStringLiteral("early"), QStringLiteral("0612"), t0}}));
        // The order is by time, not by saving: t0, t1, t2. The middle message was saved by 201
        // with peer 200, and for 200 its peer is 201.
        QCOMPARE(
            bodiesOf(store.getSmsList()),
            (QStringList{QStringLiteral("early/0612"), QStringLiteral("from 201/201"), QStringLiteral("late/0612")}));
        // The newest time counts, not the one saved last, which was t0.
        QCOMPARE(store.lastSmsTime(), Utils::parseIsoDateTime(t2));
    }
    {
        PersistenceSqlite nobody(m_db, QStringLiteral("999"));
        QVERIFY(nobody.getSmsList().isEmpty());
        // With no message for this extension there is no newest time, and an invalid date says so.
        QVERIFY(!nobody.lastSmsTime().isValid());
    }

    QVERIFY(
        changeStored(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON sms_table WHEN NEW.body = 'boom' "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END;")));
    PersistenceSqlite store(m_db, QStringLiteral("200"));
    QVERIFY(!store.saveSmsList(
        {{QStringLiteral("fine"), QStringLiteral("0612"), t2}, {QStringLiteral("boom"), QStringLiteral("0612"), t2}}));
    QVERIFY(log().contains(QLatin1String(Handler::logSaveSms)));
    // The three messages from before: "fine" went in ahead of the refused "boom" and was taken out
    // again with it.
    QCOMPARE(store.getSmsList().size(), 3);
}

// Old rows are deleted when a store opens, so the test writes the file by hand with rows on both
// sides of the cut-off and then just opens it. The rule is about moments in time, whatever form
// the stored text has.
void TestPersistenceSqlite::oldDataDeleted()
{
    const QString me = QStringLiteral("200");
    const QDateTime cutoff = PersistenceSqlite::oldDataCutoff(QDateTime::currentDateTime());
    // Two days on either side keep the rows clear of the cut-off, though the store works out its
    // own a little later than the test does.
    const QDateTime old = cutoff.addDays(-2);
    const QDateTime fresh = cutoff.addDays(2);

    struct Row {
        const char *uid;
        QString start;
        bool kept;
    };
    // Rows 1 to 4 are one old moment in four forms: as timeText() writes it, with a blank for the
    // T, in UTC, and two hours ahead of UTC. Row 7 is the trap for comparing texts: with a local
    // time of UTC and a cut-off at 10:30, an hour later is 11:30, which ten hours behind UTC is
    // written 01:30 of the same day and sorts first.
    QList<Row> rows{
        {"1", timeText(old), false},
        {"2", old.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), false},
        {"3", old.toUTC().toString(Qt::ISODate), false},
        {"4", old.toOffsetFromUtc(2 * 3600).toString(Qt::ISODate), false},
        {"5", timeText(fresh), true},
        {"6", fresh.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), true},
        // Newer than the cut-off, though its text sorts before the cut-off's text.
        {"7", cutoff.addSecs(3600).toOffsetFromUtc(-10 * 3600).toString(Qt::ISODate), true},
        {"8", QStringLiteral("ieri"), true}, // no date: kept, never guessed at
        {"9", QString(), true},
    };
    // A time of the cut-off's own day, just after it, with a blank for the T.
    const QDateTime justAfter = cutoff.addSecs(120);
    // A blank sorts before a T, so on the cut-off's own day a text comparison would take this
    // later time for an older one. In the last two minutes of a day the time falls on the next
    // date and proves nothing, so the row is left out.
    if (justAfter.date() == cutoff.date())
        rows.append({"10", justAfter.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), true});

    QString sql = schemaSql();
    QStringList kept;
    for (const Row &row : rows) {
        sql += cdrInsert(QLatin1String(row.uid), me, QStringLiteral("0611"), row.start);
        if (row.kept)
            kept << QLatin1String(row.uid);
    }
    // Every extension's rows are aged.
    sql += cdrInsert(QStringLiteral("20"), QStringLiteral("300"), QStringLiteral("301"), timeText(old));
    sql += QStringLiteral(
               "INSERT INTO sms_table VALUES ('200', '0611', 'old', '%1');\n"
               "INSERT INTO sms_table VALUES ('200', '0611', 'new', '%2');\n")
               .arg(timeText(old), timeText(fresh));
    QVERIFY(makeStored(m_db, sql).ok());
    {
        PersistenceSqlite store(m_db, me);
        // getCdr() sorts by uid with this rule, so the expected list is sorted the same way and
        // "10" comes after "9".
        std::sort(kept.begin(), kept.end(), Persistence::entryUidLess);
        QCOMPARE(uidsOf(store.getCdr()), kept);
        QCOMPARE(bodiesOf(store.getSmsList()), QStringList{QStringLiteral("new/0611")});
        QVERIFY(log().contains(QLatin1String(PersistenceSqlite::logDeleting)));
    }
    // These rows belong to 300 and 301, so getCdr() for 200 would not show them in any case; the
    // stored file is asked instead.
    QCOMPARE(queryStored(QStringLiteral("SELECT count(*) FROM cdr_table WHERE caller = '300';")), QStringLiteral("0"));
}

void TestPersistenceSqlite::oldDataCutoff_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("cutoff");
    // One month before 31 March would be 31 February, so the day is cut to the month's last: the
    // 29th in 2024, and the 28th in the next row for 2023.
    QTest::newRow("leap year") << QDateTime(QDate(2024, 3, 31), QTime(10, 30))
                               << QDateTime(QDate(2024, 2, 29), QTime(10, 30));
    QTest::newRow("common year") << QDateTime(QDate(2023, 3, 31), QTime(10, 30))
                                 << QDateTime(QDate(2023, 2, 28), QTime(10, 30));
    // From January the step back goes into December of the year before, with day and time
    // unchanged.
    QTest::newRow("new year") << QDateTime(QDate(2024, 1, 15), QTime(0, 0))
                              << QDateTime(QDate(2023, 12, 15), QTime(0, 0));
}

void TestPersistenceSqlite::oldDataCutoff()
{
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, cutoff);
    QCOMPARE(PersistenceSqlite::oldDataCutoff(now), cutoff);
}

void TestPersistenceSqlite::damagedFileKeptAside_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("random bytes") << "random";
    QTest::newRow("unscrambled database") << "plain";
    QTest::newRow("cut in half") << "truncated";
}

// A stored file that cannot be used is moved aside unchanged, and the store starts empty in its
// place. The second opening at the end shows that the replacement is accepted as a good file.
void TestPersistenceSqlite::damagedFileKeptAside()
{
    QFETCH(QString, damage);
    const QString me = QStringLiteral("200");
    {
        PersistenceSqlite store(m_db, me);
        QVERIFY(store.saveCdr(records(1, 3000, me)));
    }
    QByteArray bytes = TestTools::readFile(m_db);
    if (damage == QLatin1String("random")) {
        // The content is replaced by 20000 random bytes. The generator has a fixed seed, so each
        // run tests the same ones.
        bytes.resize(20000);
        QRandomGenerator rng(7);
        for (char &c : bytes)
            c = char(rng.bounded(256));
    } else if (damage == QLatin1String("plain")) {
        // A sound database, but not scrambled: the store expects the scrambled form, so to it this
        // file is as damaged as the other two.
        bytes = TestTools::readFile(plainCopy(m_db));
        QVERIFY(bytes.startsWith("SQLite format 3"));
    } else {
        bytes.truncate(bytes.size() / 2);
    }
    QVERIFY(TestTools::writeFile(m_db, bytes));

    {
        PersistenceSqlite store(m_db, me);
        QVERIFY(store.isOpen());
        QVERIFY(store.getCdr().isEmpty());
        QVERIFY(store.lastCdrEntryUid().isEmpty());
        // Uids 1 and 2 are accepted because the newest uid was cleared with the data. Measured
        // against the lost 3000 records they would be old.
        QVERIFY(store.saveCdr(records(1, 2, me)));
    }
    QVERIFY(log().contains(QLatin1String(PersistenceSqlite::logRetryOpen)));
    QVERIFY(log().contains(QLatin1String(PersistenceSqlite::logKeptAside)));
    const QStringList aside = asideFiles();
    QCOMPARE(aside.size(), 1);
    // Compared byte for byte: the copy has to be the damaged file itself, not what the store made
    // of it.
    QCOMPARE(TestTools::readFile(m_dir + QLatin1Char('/') + aside.first()), bytes);

    // The new store is sound: it opens again without setting anything aside.
    PersistenceSqlite store(m_db, me);
    QCOMPARE(uidsOf(store.getCdr()), uidRange(1, 2));
    QCOMPARE(asideFiles().size(), 1);
}

// Each row builds a file from single tables with a row of data in them, so the counts expected
// after opening show which tables were kept and which were made anew.
void TestPersistenceSqlite::halfSchemaRebuilt_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("uids");
    QTest::addColumn<int>("books");
    QTest::addColumn<int>("messages");

    using H = PersistenceSqlite::PersistenceSqliteDbHandler;
    const QString cdr = QLatin1String(H::createCdrTable) + QStringLiteral(";\n")
        + cdrInsert(QStringLiteral("1"), QStringLiteral("200"), QStringLiteral("0611"), daysAgo(1));
    const QString pb = QLatin1String(H::createPbTable)
        + QStringLiteral(";\nINSERT INTO pb_table VALUES (1, 'exten', '', '', '200', '');\n");
    const QString pbEntry = QLatin1String(H::createPbEntryTable)
        + QStringLiteral(";\nINSERT INTO pbentry_table (name, pbid) VALUES ('Anna', 1);\n");
    const QString sms = QLatin1String(H::createSmsTable)
        + QStringLiteral(";\nINSERT INTO sms_table VALUES ('200', '0611', 'hi', '%1');\n").arg(daysAgo(1));
    // The call table without its callattributes column.
    const QString oldCdr =
        QStringLiteral(
            "CREATE TABLE cdr_table ( entryuid VARCHAR UNIQUE, callid VARCHAR, caller VARCHAR, callername VARCHAR, "
            "callee VARCHAR, "
            "calleename VARCHAR, direction INT, status INT, starttime VARCHAR, duration INT);\n"
            "INSERT INTO cdr_table (entryuid, caller, callee, starttime) VALUES ('1', '200', '0611', '%1');\n")
            .arg(daysAgo(1));
    // All columns are there but the uid is not UNIQUE, and the same uid is in it twice, so a
    // unique index could not simply be added to the data.
    const QString noUnique = QStringLiteral(
                                 "CREATE TABLE cdr_table ( entryuid VARCHAR, callid VARCHAR, caller VARCHAR, "
                                 "callername VARCHAR, callee VARCHAR, "
                                 "calleename VARCHAR, direction INT, status INT, starttime VARCHAR, duration INT, "
                                 "callattributes VARCHAR);\n")
        + cdrInsert(QStringLiteral("1"), QStringLiteral("200"), QStringLiteral("0611"), daysAgo(1))
        + cdrInsert(QStringLiteral("1"), QStringLiteral("200"), QStringLiteral("0611"), daysAgo(1));

    // The two phonebook tables stand or fall together: with one missing no book is read, though
    // pb_table has its row, while calls and messages stay. The next row has it the other way
    // round.
    QTest::newRow("phonebook entries table missing") << cdr + pb + sms << QStringList{QStringLiteral("1")} << 0 << 1;
    QTest::newRow("phonebook table missing") << cdr + pbEntry + sms << QStringList{QStringLiteral("1")} << 0 << 1;
    QTest::newRow("sms table missing") << cdr + pb + pbEntry << QStringList{QStringLiteral("1")} << 1 << 0;
    // Only the call history is given up here; the book and the message are kept.
    QTest::newRow("call records without attributes") << oldCdr + pb + pbEntry + sms << QStringList() << 1 << 1;
    QTest::newRow("call records without unique uid") << noUnique + pb + pbEntry + sms << QStringList() << 1 << 1;
    // The control row: with the schema complete, the check at open must leave all the data in
    // place.
    QTest::newRow("complete") << cdr + pb + pbEntry + sms << QStringList{QStringLiteral("1")} << 1 << 1;
}

void TestPersistenceSqlite::halfSchemaRebuilt()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, uids);
    QFETCH(int, books);
    QFETCH(int, messages);
    const TestTools::Result made = makeStored(m_db, sql);
    QVERIFY2(made.ok(), made.describe());

    {
        PersistenceSqlite store(m_db, QStringLiteral("200"));
        QVERIFY(store.isOpen());
        QCOMPARE(uidsOf(store.getCdr()), uids);
        // value(0) of an empty list is an empty string, which is what the store returns when its
        // call table was made anew.
        QCOMPARE(store.lastCdrEntryUid(), uids.value(0));
        QCOMPARE(store.getPhoneBook().size(), books);
        QCOMPARE(store.getSmsList().size(), messages);
        // Every table works after the check.
        QVERIFY(store.saveCdr(records(2, 2, QStringLiteral("200"))));
        QVERIFY(store.savePhoneBook(
            {book(QStringLiteral("exten"), {contact(QStringLiteral("Bruno"), QStringLiteral("202"))})}));
        QVERIFY(store.saveSmsList({{QStringLiteral("again"), QStringLiteral("0611"), daysAgo(0)}}));
    }
    // A missing or outdated table is mended inside the file and is not treated as damage.
    QVERIFY(asideFiles().isEmpty());
    QCOMPARE(queryStored(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table';")),
             QStringLiteral("4"));
}

// A failure that has nothing to do with the stored file must not cost the user that file. The
// store stays closed, every save returns false, and the bytes on disk are the same afterwards.
void TestPersistenceSqlite::failedOpenKeepsStoredFile()
{
    const QString me = QStringLiteral("200");
    {
        PersistenceSqlite store(m_db, me);
        QVERIFY(store.saveCdr(records(1, 3, me)));
    }
    const QByteArray bytes = TestTools::readFile(m_db);

    // No working copy can be made: a file stands where the working folder goes.
    const QString work = EncryptedSqliteDbHandler::workDirectory();
    // This clears the working folder shared by all tests, so no store may be open at this point;
    // the one above has left its block.
    QVERIFY(QDir(work).removeRecursively());
    QVERIFY(TestTools::writeFile(work, "not a folder"));
    PersistenceSqlite store(m_db, me);
    QVERIFY(!store.isOpen());
    QVERIFY(store.getCdr().isEmpty());
    QVERIFY(!store.saveCdr(records(4, 4, me)));
    QVERIFY(log().contains(QLatin1String(PersistenceSqlite::logNoHandler)));
    QVERIFY(!store.savePhoneBook(
        {book(QStringLiteral("exten"), {contact(QStringLiteral("Bruno"), QStringLiteral("202"))})}));
    QVERIFY(!store.saveSmsList({{QStringLiteral("x"), QStringLiteral("0611"), daysAgo(0)}}));
    // The stored file is put back after the failed attempts, and with nothing set aside it is not
    // mistaken for a damaged one.
    QVERIFY(log().contains(QLatin1String(PersistenceSqlite::logPutBack)));
    QCOMPARE(TestTools::readFile(m_db), bytes);
    QVERIFY(asideFiles().isEmpty());

    // Once a working copy can be made, the same store opens with its data.
    QVERIFY(QFile::remove(work));
    // The failed open has not used the object up: open() can be tried again on it once the
    // obstacle is gone. Removing the obstacle matters to the later tests too, which need the same
    // folder.
    QVERIFY(store.open());
    QCOMPARE(uidsOf(store.getCdr()), uidRange(1, 3));
}

// Looks at the files both while a store is open and after it has closed, since the stored file is
// written at close and would get its permissions then.
void TestPersistenceSqlite::filesAreOwnerOnly()
{
    const QString me = QStringLiteral("200");
    const QString work = EncryptedSqliteDbHandler::workDirectory();
    {
        PersistenceSqlite store(m_db, me);
        QVERIFY(store.saveCdr(records(1, 50, me)));
        QVERIFY2(openToOthers(m_dir).isEmpty(), qPrintable(openToOthers(m_dir).join(QLatin1Char(' '))));
        QVERIFY2(openToOthers(work).isEmpty(), qPrintable(openToOthers(work).join(QLatin1Char(' '))));
    }
    QVERIFY2(openToOthers(m_dir).isEmpty(), qPrintable(openToOthers(m_dir).join(QLatin1Char(' '))));

    // A damaged file as an older version left it, readable by all.
    QVERIFY(TestTools::writeFile(m_db, QByteArray(5000, 'x')));
    // Opens the file to group and others on purpose. When the store sets it aside the extra
    // permissions must go, which a mere renaming would not do.
    QVERIFY(QFile::setPermissions(m_db, QFile::permissions(m_db) | QFileDevice::ReadOther | QFileDevice::ReadGroup));
    {
        PersistenceSqlite store(m_db, me);
        QVERIFY(store.saveCdr(records(1, 2, me)));
    }
    QCOMPARE(asideFiles().size(), 1);
    QVERIFY2(openToOthers(m_dir).isEmpty(), qPrintable(openToOthers(m_dir).join(QLatin1Char(' '))));
    QVERIFY2(openToOthers(work).isEmpty(), qPrintable(openToOthers(work).join(QLatin1Char(' '))));
}

// Five damaged files in a row, each set aside when its round opens a store. The store leaves at
// the end of the round, and the next round overwrites the good file it wrote.
void TestPersistenceSqlite::asideCopiesPruned()
{
    const QString me = QStringLiteral("200");
    for (int round = 1; round <= 5; ++round) {
        // Each round fills the file with its own digit, 1 to 5, so a copy's first byte tells which
        // round it comes from.
        QVERIFY(TestTools::writeFile(m_db, QByteArray(5000, char('0' + round))));
        PersistenceSqlite store(m_db, me);
        QVERIFY(store.isOpen());
        QTest::qWait(2); // copies are named by the millisecond
    }
    QStringList aside = asideFiles();
    // The names carry the time, so sorting them gives the order in which the copies were made.
    aside.sort();
    QCOMPARE(aside.size(), PersistenceSqlite::keptAsideCopies);
    QByteArray kept;
    for (const QString &name : aside)
        kept += TestTools::readFile(m_dir + QLatin1Char('/') + name).left(1);
    // One byte from each copy left, oldest first: rounds 1 and 2 were pruned and the newest three
    // remain. The expected text has to change along with keptAsideCopies.
    QCOMPARE(kept, QByteArray("345"));
}

// What a handler killed at any moment leaves in the working folder: a copy
// with its lock, or a lock whose copy it had already removed.
void TestPersistenceSqlite::staleLockFilesRemoved()
{
    const QString me = QStringLiteral("200");
    QString prefix;
    {
        PersistenceSqlite store(m_db, me);
        QVERIFY(store.saveCdr(records(1, 3, me)));
        QCOMPARE(workCopies().size(), 1);
        // Cuts off the 14 characters of a dash, six random characters and ".sqlite", which leaves
        // the part common to all copies of this database.
        prefix = workCopies().first().chopped(QStringLiteral("-XXXXXX.sqlite").size());
    }
    const QDir work(EncryptedSqliteDbHandler::workDirectory());
    // A copy with its lock under one name, and a lone lock under another. The files are empty, and
    // no process holds the locks.
    const QStringList left = {prefix + QStringLiteral("-aaaaaa.sqlite"),
                              prefix + QStringLiteral("-aaaaaa.sqlite.lock"),
                              prefix + QStringLiteral("-bbbbbb.sqlite.lock")};
    for (const QString &name : left)
        QVERIFY(TestTools::writeFile(work.filePath(name), QByteArray()));

    PersistenceSqlite store(m_db, me);
    // The empty leftover copy has not been taken for newer data: the three stored records are
    // still read.
    QCOMPARE(uidsOf(store.getCdr()), uidRange(1, 3));
    const QStringList remaining = work.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString &name : left)
        QVERIFY2(!remaining.contains(name), qPrintable(name));
    // This store's own copy and lock.
    QCOMPARE(remaining.size(), 2);
}

// Changes must reach the stored file while the store stays open, so that a crash costs little.
// Saves close together share one write-back, and a later save starts another.
void TestPersistenceSqlite::committedBatchesWrittenBack()
{
    const QString me = QStringLiteral("200");
    const QString count = QStringLiteral("SELECT count(*) FROM cdr_table;");
    PersistenceSqlite store(m_db, me);
    // Waits for the write-back that follows the making of the schema, so that there is a file to
    // query and the time measured below belongs to the saves.
    QTRY_VERIFY(QFile::exists(m_db));
    QElapsedTimer since;
    since.start();
    QVERIFY(store.saveCdr(records(1, 5, me)));
    QVERIFY(store.saveCdr(records(6, 9, me)));
    // Uids 1 to 5 and 6 to 9 make 9 rows. The macro keeps the event loop running between its
    // tries, and its limit is wider than the one checked next, so a slow write-back is reported
    // with its time.
    QTRY_COMPARE_WITH_TIMEOUT(queryStored(count), QStringLiteral("9"), 5000);
    // Debounced, but a couple of seconds at most, while the store stays open.
    QVERIFY2(since.elapsed() < 2500, qPrintable(QString::number(since.elapsed())));
    QVERIFY(store.isOpen());
    QCOMPARE(workCopies().size(), 1);
    // A second round: the first write-back must not be the last one.
    QVERIFY(store.saveCdr(records(10, 10, me)));
    QTRY_COMPARE_WITH_TIMEOUT(queryStored(count), QStringLiteral("10"), 5000);
}

// The text says how the leftover copy is prepared, the flag whether its data must be used. Just
// one of the four cases allows it: newer, sound and with no live owner.
void TestPersistenceSqlite::orphanedWorkCopy_data()
{
    QTest::addColumn<QString>("copy");
    QTest::addColumn<bool>("takenBack");
    QTest::newRow("newer than the stored file") << "newer" << true;
    QTest::newRow("older than the stored file") << "older" << false;
    QTest::newRow("not a sound database") << "damaged" << false;
    QTest::newRow("held by a live store") << "in use" << false;
}

// A working copy left by a killed run, with more than the stored file.
void TestPersistenceSqlite::orphanedWorkCopy()
{
    QFETCH(QString, copy);
    QFETCH(bool, takenBack);
    const QString me = QStringLiteral("200");
    {
        PersistenceSqlite store(m_db, me);
        QVERIFY(store.saveCdr(records(1, 10, me)));
    }
    const QByteArray storedBefore = TestTools::readFile(m_db);
    const QDir work(EncryptedSqliteDbHandler::workDirectory());
    QString orphan;
    {
        PersistenceSqlite store(m_db, me);
        // The working copy now has records 1 to 15, while the bytes saved in storedBefore have 1
        // to 10; the difference shows later which of the two was used.
        QVERIFY(store.saveCdr(records(11, 15, me)));
        QCOMPARE(workCopies().size(), 1);
        const QString own = workCopies().first();
        // The leftover gets a name of the same form as the store's own copy, with other characters
        // at the end, so a later store takes it for one of this database.
        orphan = work.filePath(own.chopped(QStringLiteral("-XXXXXX.sqlite").size()) + QStringLiteral("-zzzzzz.sqlite"));
        QVERIFY(QFile::copy(work.filePath(own), orphan));
    }
    // Closing the store has just written all 15 records; putting the earlier bytes back makes it
    // look as if the run had been killed first.
    QVERIFY(TestTools::writeFile(m_db, storedBefore));
    if (copy == QLatin1String("damaged"))
        QVERIFY(TestTools::writeFile(orphan, QByteArray(8192, 'x')));
    const QDateTime now = QDateTime::currentDateTime();
    // Qt sets a file's time through an open file. ReadWrite keeps the content, where WriteOnly
    // would empty it.
    const auto setTime = [](const QString &path, const QDateTime &time) {
        QFile file(path);
        return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
    };
    const bool older = copy == QLatin1String("older");
    // The two times are set an hour apart, so the order is clear however coarse the file system's
    // times are.
    QVERIFY(setTime(orphan, older ? now.addSecs(-3600) : now));
    QVERIFY(setTime(m_db, older ? now : now.addSecs(-3600)));
    // Locked in the "in use" row alone, where it plays the live owner. It is declared before the
    // store and so is released after the store has closed.
    QLockFile lock(orphan + QStringLiteral(".lock"));
    if (copy == QLatin1String("in use"))
        QVERIFY(lock.tryLock(0));

    PersistenceSqlite store(m_db, me);
    QVERIFY(store.isOpen());
    QCOMPARE(uidsOf(store.getCdr()), uidRange(1, takenBack ? 15 : 10));
    // A leftover copy is cleared away whether it was used or not; the one with a live owner stays.
    QCOMPARE(QFile::exists(orphan), copy == QLatin1String("in use"));
    QCOMPARE(log().contains(QLatin1String(PersistenceSqlite::logRecovered)), takenBack);
    // Even the damaged leftover is simply dropped: setting aside is for the stored file.
    QVERIFY(asideFiles().isEmpty());
}

// Runs the tests under a QCoreApplication, which gives them an event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestPersistenceSqlite)
#include "tst_persistence_sqlite.moc"
