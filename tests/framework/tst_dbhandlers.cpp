/*
 * Runs the database handlers against real SQLite files and checks what they leave on disk, in the
 * connection and in the log. A test builds a config through sqliteConfig or storeConfig, wraps a
 * handler in Handler to reach its connection and captured log lines, and compares the error type,
 * error text and last line after a call. The store tests follow one cycle: the constructor makes a
 * plain working copy, rows are written to it, encryptDb turns it into the stored file and removes
 * it, and decryptDb brings it back. Stored files live in a folder per test function, while working
 * copies live in a separate directory that all handlers of the run share.
 */
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QSysInfo>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtTest/QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

#include "EncryptedSqliteDbHandler.h"
#include "MvBaseDbHandler.h"
#include "SimpleObfuscator.h"
#include "TestTools.h"
#include "Tracewell.h"

namespace
{

// Reaches the connection and the logger the way a subclass does.
template<typename Base>
class Handler : public Base
{
public:
    // The base is constructed before the memory writer exists, so lines logged by the base
    // constructor are not captured. What the tests read starts with the first call after
    // construction.
    explicit Handler(const DbhConfig &config)
        : Base(config)
        , memory(std::make_shared<MemoryWriter>())
    {
        this->logger->addWriter(memory);
    }
    QSqlDatabase &database()
    {
        return this->db;
    }
    QString lastLine() const
    {
        // With nothing captured yet the index is -1, and value() then gives an empty string
        // instead of failing, so a comparison reports a plain mismatch.
        return memory->texts().value(memory->count() - 1);
    }
    std::shared_ptr<MemoryWriter> memory;
};
using BaseHandler = Handler<MvBaseDbHandler>;
using StoreHandler = Handler<EncryptedSqliteDbHandler>;

// Files written past this size fail with EFBIG, as on a full disk, until the scope ends.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process. Once it is ignored, the oversized write returns an
        // error that the code under test can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Starting from the saved limits keeps the hard limit as it was. Only the soft limit is
        // lowered, which is why the destructor may raise it again without special rights.
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
    }

private:
    rlimit m_saved;
};

// Inserts ids from up to from + rows - 1 and creates the table on first use. A second batch needs
// a start beyond the existing ids, because id is the primary key: five rows take 0 to 4, so a
// later call passes 100.
bool fillRows(QSqlDatabase &db, int rows, int from = 0)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("create table if not exists notes (id integer primary key, body text)")))
        return false;
    // One transaction around all inserts spares SQLite a commit to disk for each row, which
    // matters with a thousand rows or more.
    db.transaction();
    q.prepare(QStringLiteral("insert into notes (id, body) values (?, ?)"));
    for (int i = from; i < from + rows; ++i) {
        q.addBindValue(i);
        // The body grows with the id: "note 7 " repeated 20 times is 140 characters, "note 500 "
        // gives 180 and "note 1500 " gives 200. The size checks in the tests depend on this
        // volume.
        q.addBindValue(QStringLiteral("note %1 ").arg(i).repeated(20));
        if (!q.exec())
            return false;
    }
    return db.commit();
}

// Gives -1 when the query fails, which includes a missing table. That keeps a database without the
// table apart from one whose table is empty, which gives 0.
int rowCount(QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("select count(*) from notes")) && q.next() ? q.value(0).toInt() : -1;
}

QStringList filesIn(const QString &dir)
{
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show up.
    // Sorting by name makes the list comparable with a fixed one.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// Qt Test runs the slots in the order they are declared, with initTestCase once at the start and
// init before each test. Tests share no handlers, so each one can be run alone.
class TestDbHandlers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void connectionNames();
    void testConnectionCreatesNoFile();
    void queryErrors();
    void transactions();
    void openFailure();
    void timeZoneStatement_data();
    void timeZoneStatement();
    void logFile();

    void scrambleRoundTrip();
    void emptyAndMissingStoredFile();
    void encryptEmptyWorkingCopy();
    void deleteFilesKeepsPreviousVersion();
    void failedWritesKeepFiles();
    void fileCopyErrors();
    void staleWorkingCopiesRemoved();

private:
    DbhConfig sqliteConfig(const QString &databaseName) const;
    DbhConfig storeConfig(const QString &fileName) const;
    // A scrambled stored file of that many rows, and no handler left on it.
    bool makeStore(const QString &fileName, int rows) const;

    // Deleted with everything in it when the test object goes, so tests need not clean up their
    // stored files.
    QTemporaryDir m_dir;
    // Folder of the running test, set anew by init. It also serves as the host name of store
    // configs.
    QString m_stores;
};

void TestDbHandlers::initTestCase()
{
    // A failure in this function stops the run before any test starts, so a missing SQLite driver
    // is reported once and not as a series of failed opens.
    QVERIFY(TestTools::useOwnTestPaths());
    QVERIFY(m_dir.isValid());
    QVERIFY(QSqlDatabase::drivers().contains(QLatin1String(DbhConfig::sqliteDriver)));
}

void TestDbHandlers::init()
{
    // The folder is named after the test function, for example "stores-openFailure". Data rows of
    // one function share it, which works because mkpath also succeeds on an existing folder.
    m_stores = m_dir.filePath(QStringLiteral("stores-") + QString::fromLatin1(QTest::currentTestFunction()));
    QVERIFY(QDir().mkpath(m_stores));
}

// For the base handler the database name is the full path of the file. The log file is common to
// the handlers built from this config, so a test that reads a log has to set its own name.
DbhConfig TestDbHandlers::sqliteConfig(const QString &databaseName) const
{
    DbhConfig config(QString(), databaseName, QString(), QString(), QLatin1String(DbhConfig::sqliteDriver), 0);
    config.logFileName = m_dir.filePath(QStringLiteral("MVDBH.log"));
    config.loggerName = QStringLiteral("tst_dbhandlers");
    return config;
}

DbhConfig TestDbHandlers::storeConfig(const QString &fileName) const
{
    DbhConfig config = sqliteConfig(fileName);
    // A store splits its location in two: the folder goes in as host name and the bare file name
    // as database name. With "chat.db" the stored file becomes m_stores + "/chat.db".
    config.hostName = m_stores;
    return config;
}

bool TestDbHandlers::makeStore(const QString &fileName, int rows) const
{
    StoreHandler store(storeConfig(fileName));
    // The chain stops at the first failing step. encryptDb is called with the connection still
    // open, so closing it is left to the handler. The handler itself is destroyed on return,
    // before the caller builds its own on the same file.
    return store.openDbConn() && fillRows(store.database(), rows) && store.encryptDb();
}

// Qt replaces a connection when another is added under the same name, so two handlers on one file
// must differ in name or the second would take the first one's connection away. The generated name
// is driver, file and a part in braces that varies; a name given in the config is used unchanged.
void TestDbHandlers::connectionNames()
{
    const QString file = m_stores + QStringLiteral("/same.db");
    BaseHandler first(sqliteConfig(file));
    BaseHandler second(sqliteConfig(file));
    QVERIFY(first.connectionName() != second.connectionName());
    QVERIFY(first.connectionName().startsWith(QStringLiteral("QSQLITE_") + file + QStringLiteral("_{")));
    QVERIFY(first.connectionName().endsWith(QLatin1Char('}')));
    QVERIFY(QSqlDatabase::contains(first.connectionName()));

    DbhConfig named = sqliteConfig(file);
    named.connectionName = QStringLiteral("chat");
    {
        BaseHandler handler(named);
        QCOMPARE(handler.connectionName(), QStringLiteral("chat"));
    }
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("chat"))); // removed with its handler
}

// SQLite creates a missing file when it opens one, so a plain open would report success for a
// database that was never there. A file of zero bytes, by contrast, is a valid empty database and
// passes. Either way the test leaves the connection closed.
void TestDbHandlers::testConnectionCreatesNoFile()
{
    const QString file = m_stores + QStringLiteral("/absent.db");
    BaseHandler handler(sqliteConfig(file));
    QVERIFY(!handler.testConnection());
    QVERIFY(!QFile::exists(file));

    QVERIFY(TestTools::writeFile(file, QByteArray()));
    QVERIFY(handler.testConnection());
    QVERIFY(!handler.database().isOpen());
}

void TestDbHandlers::queryErrors()
{
    BaseHandler handler(sqliteConfig(m_stores + QStringLiteral("/q.db")));
    QVERIFY(handler.openDbConn());
    // One row means id 0 is taken, which the duplicate insert further down relies on.
    QVERIFY(fillRows(handler.database(), 1));

    QSqlQuery bad = handler.createNewQuery();
    // SQLite compiles the statement while preparing it, so a syntax error already surfaces here
    // and not on execution.
    QVERIFY(!handler.prepareQuery(bad, QStringLiteral("selec nonsense")));
    QCOMPARE(handler.errorType(), MvBaseDbHandler::PrepareError);
    QVERIFY(!handler.errorText().isEmpty());
    QVERIFY(handler.lastLine().startsWith(QLatin1String(MvBaseDbHandler::logPrepareError) + handler.errorText()));
    QCOMPARE(handler.memory->entries().last().priority, int(TRWL::PRIO_ERROR));

    // A duplicate key fails on execution.
    QSqlQuery dup = handler.createNewQuery();
    QVERIFY(handler.prepareQuery(dup, QStringLiteral("insert into notes (id, body) values (0, 'x')")));
    // The successful prepare also clears the error of the previous query: the type returns to
    // NoError and the text is null, not merely empty.
    QCOMPARE(handler.errorType(), MvBaseDbHandler::NoError);
    QVERIFY(handler.errorText().isNull());
    QVERIFY(!handler.executeQuery(dup));
    QCOMPARE(handler.errorType(), MvBaseDbHandler::ExecuteError);
    // An execution error also logs the statement, so the line shows which query failed.
    QCOMPARE(handler.lastLine(),
             QLatin1String(MvBaseDbHandler::logExecuteError) + handler.errorText()
                 + QStringLiteral(" for query (insert into notes (id, body) values (0, 'x'))"));

    QSqlQuery good = handler.createNewQuery();
    QVERIFY(handler.prepareQuery(good, QStringLiteral("select count(*) from notes")));
    QVERIFY(handler.executeQuery(good));
    // The state describes the last call only. Without this reset the ExecuteError of the duplicate
    // insert would still be reported after a good query.
    QCOMPARE(handler.errorType(), MvBaseDbHandler::NoError);
}

void TestDbHandlers::transactions()
{
    BaseHandler handler(sqliteConfig(m_stores + QStringLiteral("/t.db")));
    QVERIFY(handler.openDbConn());
    // fillRows commits its own transaction, so none is open when commitAndClose is called next.
    QVERIFY(fillRows(handler.database(), 3));

    // Committing with no transaction open fails, and the connection is closed anyway.
    handler.commitAndClose(QStringLiteral("nothing"));
    QCOMPARE(handler.errorType(), MvBaseDbHandler::CommitError);
    QVERIFY(!handler.errorText().isEmpty());
    QCOMPARE(handler.lastLine(), QStringLiteral("Transaction nothing commit failed"));
    QVERIFY(!handler.database().isOpen());

    QVERIFY(handler.openDbConn());
    QVERIFY(handler.database().transaction());
    QSqlQuery q = handler.createNewQuery();
    QVERIFY(q.exec(QStringLiteral("delete from notes")));
    handler.rollbackAndClose(QStringLiteral("cleanup"));
    QCOMPARE(handler.lastLine(), QStringLiteral("Query cleanup failed... rolling back transaction"));
    QVERIFY(!handler.database().isOpen());

    QVERIFY(handler.openDbConn());
    // All three rows are back, which shows that the delete was rolled back and not committed by
    // the close.
    QCOMPARE(rowCount(handler.database()), 3);
    QVERIFY(handler.database().transaction());
    QSqlQuery del = handler.createNewQuery();
    QVERIFY(del.exec(QStringLiteral("delete from notes where id = 0")));
    // finish() resets the statement, so it is no longer active when the commit and the close
    // follow.
    del.finish();
    handler.commitAndClose(QStringLiteral("delete"));
    // A successful commit clears the CommitError left from the first part of this test. Of three
    // rows one was deleted, so two remain after reopening.
    QCOMPARE(handler.errorType(), MvBaseDbHandler::NoError);
    QVERIFY(handler.openDbConn());
    QCOMPARE(rowCount(handler.database()), 2);

    handler.closeDbConn();
    // Closing twice is allowed: the second call finds the connection closed and just logs that.
    handler.closeDbConn();
    QCOMPARE(handler.lastLine(), QString::fromLatin1(MvBaseDbHandler::logNotOpen));
}

void TestDbHandlers::openFailure()
{
    // SQLite creates a missing file but no missing folders, so this path cannot be opened whatever
    // rights the test runs with.
    BaseHandler handler(sqliteConfig(m_stores + QStringLiteral("/no/such/folder/x.db")));
    QVERIFY(!handler.openDbConn());
    QCOMPARE(handler.errorType(), MvBaseDbHandler::OpenError);
    QVERIFY(!handler.errorText().isEmpty());
    QCOMPARE(handler.lastLine(), QLatin1String(MvBaseDbHandler::logOpenError) + handler.errorText());
}

void TestDbHandlers::timeZoneStatement_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("statement"); // null: nothing is sent

    QTest::newRow("postgres, known zone") << "QPSQL"
                                          << "Europe/Rome"
                                          << "set timezone to 'Europe/Rome'";
    QTest::newRow("postgres, UTC") << "QPSQL"
                                   << "UTC"
                                   << "set timezone to 'UTC'";
    // A zone holding a quote is refused outright: no statement comes back, and no escaped form of
    // it either.
    QTest::newRow("postgres, injection") << "QPSQL"
                                         << "UTC'; drop table notes; --" << QString();
    // Having the shape of a zone name is not enough; an unknown name yields no statement.
    QTest::newRow("postgres, unknown zone") << "QPSQL"
                                            << "Mars/Olympus" << QString();
    QTest::newRow("postgres, no zone") << "QPSQL" << QString() << QString();
    // The zone is valid in this row and the next, so it is the driver that decides that nothing is
    // sent.
    QTest::newRow("sqlite") << "QSQLITE"
                            << "Europe/Rome" << QString();
    QTest::newRow("mysql") << "QMYSQL"
                           << "Europe/Rome" << QString();
}

void TestDbHandlers::timeZoneStatement()
{
    QFETCH(QString, driver);
    QFETCH(QString, zone);
    QFETCH(QString, statement);
    const QString actual = MvBaseDbHandler::timeZoneStatement(driver, zone);
    QCOMPARE(actual, statement);
    // QCOMPARE treats a null and an empty string as equal, but null is what says "send nothing",
    // so it is compared separately.
    QCOMPARE(actual.isNull(), statement.isNull());
}

void TestDbHandlers::logFile()
{
    DbhConfig config = sqliteConfig(m_stores + QStringLiteral("/log.db"));
    // A log of its own, so the lines found can only come from the handler built here. No
    // connection is opened: constructing the handler is enough to log the library path and the
    // driver.
    config.logFileName = m_stores + QStringLiteral("/handler.log");
    delete new MvBaseDbHandler(config);
    const QByteArray log = TestTools::readFile(config.logFileName);
    QVERIFY2(log.contains("[DB]"), log.constData());
    QVERIFY(log.contains(MvBaseDbHandler::logLibraryPath));
    QVERIFY(log.contains(DbhConfig::sqliteDriver));
}

void TestDbHandlers::scrambleRoundTrip()
{
    QByteArray plain;
    QString work;
    {
        StoreHandler store(storeConfig(QStringLiteral("chat.db")));
        QCOMPARE(store.storedFilePath(), m_stores + QStringLiteral("/chat.db"));
        work = store.workFilePath();
        // A new store starts from an empty, owner-only copy in the private folder.
        QVERIFY(QFile::exists(work));
        QCOMPARE(QFileInfo(work).size(), qint64(0));
        QCOMPARE(QFileInfo(work).absolutePath(),
                 QFileInfo(EncryptedSqliteDbHandler::workDirectory()).absoluteFilePath());
        // In Qt's flags 0x7000 is the owner, 0x0070 the group and 0x0007 everyone else. The mask
        // leaves out 0x0700, which repeats the rights of the current user. The file must come out
        // as 0x6000, the folder below as 0x7000.
        QCOMPARE(QFileInfo(work).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(QFileInfo(EncryptedSqliteDbHandler::workDirectory()).permissions() & 0x7077,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The connection points at the plain working copy and never at the stored file, which
        // SQLite could not read.
        QCOMPARE(store.database().databaseName(), work);

        QVERIFY(store.openDbConn());
        QVERIFY(fillRows(store.database(), 1000)); // some hundred KiB: many pieces
        store.closeDbConn();
        plain = TestTools::readFile(work);
        // The content has to span more than ten pieces, or a mistake where one piece joins the
        // next could go unnoticed.
        QVERIFY(plain.size() > 10 * EncryptedSqliteDbHandler::pieceSize);
        if (TestTools::available(QStringLiteral("sqlite3"))) {
            const auto check =
                TestTools::run(QStringLiteral("sqlite3"), {work, QStringLiteral("pragma integrity_check")});
            // Checked with a separate program, so the working copy is known to be sound before its
            // bytes become the reference for the rest of the test.
            QCOMPARE(check.out.trimmed(), QByteArray("ok"));
        }

        QVERIFY(store.encryptDb());
        QVERIFY(!QFile::exists(work));
        const QByteArray stored = TestTools::readFile(store.storedFilePath());
        QVERIFY(!stored.endsWith('='));
        QVERIFY(!stored.contains('\n'));
        // Scrambling piece by piece must give the same bytes as scrambling the whole content at
        // once. Padding or line breaks at piece borders would break this.
        QVERIFY(stored == SimpleObfuscator::hide(plain));

        // Back under the same name, byte for byte, still owner-only.
        QVERIFY(store.decryptDb());
        // The path has to stay the same because the connection was set up with it; openDbConn
        // below works without a new configuration.
        QCOMPARE(store.workFilePath(), work);
        QVERIFY(TestTools::readFile(work) == plain);
        QCOMPARE(QFileInfo(work).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(store.openDbConn());
        QCOMPARE(rowCount(store.database()), 1000);
        // This time the connection is still open, unlike in the first round, and encryptDb has to
        // cope with that as well.
        QVERIFY(store.encryptDb());
    }
    QVERIFY(!QFile::exists(work));

    // A later handler unscrambles the stored file in its constructor.
    StoreHandler again(storeConfig(QStringLiteral("chat.db")));
    QVERIFY(TestTools::readFile(again.workFilePath()) == plain);
    QVERIFY(again.openDbConn());
    QCOMPARE(rowCount(again.database()), 1000);
    again.closeDbConn();
}

// A stored file of zero bytes counts as no database. It is removed and the store starts with a
// fresh working copy, just as if the file had been missing.
void TestDbHandlers::emptyAndMissingStoredFile()
{
    const QString stored = m_stores + QStringLiteral("/empty.db");
    QVERIFY(TestTools::writeFile(stored, QByteArray()));
    StoreHandler store(storeConfig(QStringLiteral("empty.db")));
    QVERIFY(!QFile::exists(stored)); // dropped
    QVERIFY(QFile::exists(store.workFilePath()));
    QVERIFY(store.openDbConn());
    QVERIFY(fillRows(store.database(), 1));
    QCOMPARE(rowCount(store.database()), 1);
}

void TestDbHandlers::encryptEmptyWorkingCopy()
{
    QVERIFY(makeStore(QStringLiteral("e.db"), 5));
    const QByteArray stored = TestTools::readFile(m_stores + QStringLiteral("/e.db"));

    StoreHandler store(storeConfig(QStringLiteral("e.db")));
    // The working copy is emptied behind the handler's back. Scrambling it would replace five
    // stored rows with nothing, so encryptDb must refuse, drop the useless copy and leave the
    // stored file as it was.
    QVERIFY(TestTools::writeFile(store.workFilePath(), QByteArray()));
    QVERIFY(!store.encryptDb());
    QVERIFY(!QFile::exists(store.workFilePath()));
    QVERIFY(TestTools::readFile(m_stores + QStringLiteral("/e.db")) == stored);
}

void TestDbHandlers::deleteFilesKeepsPreviousVersion()
{
    QVERIFY(makeStore(QStringLiteral("d.db"), 5));
    const QString stored = m_stores + QStringLiteral("/d.db");
    const QByteArray previous = TestTools::readFile(stored);

    StoreHandler store(storeConfig(QStringLiteral("d.db")));
    QVERIFY(store.openDbConn());
    store.deleteFiles();
    QVERIFY(!QFile::exists(stored));
    QVERIFY(!QFile::exists(store.workFilePath()));
    // The stored file is not erased but kept under the added suffix ".tmp", with its content
    // unchanged.
    QVERIFY(TestTools::readFile(stored + QStringLiteral(".tmp")) == previous);

    // Starts over with an empty database.
    QVERIFY(store.decryptDb());
    QVERIFY(store.openDbConn());
    QCOMPARE(rowCount(store.database()), -1);
}

void TestDbHandlers::failedWritesKeepFiles()
{
    const QString stored = m_stores + QStringLiteral("/f.db");
    QVERIFY(makeStore(QStringLiteral("f.db"), 5));
    const QByteArray before = TestTools::readFile(stored);
    QVERIFY(before.size() < 64 * 1024);

    StoreHandler store(storeConfig(QStringLiteral("f.db")));
    QVERIFY(store.openDbConn());
    // Ids 100 to 2099 avoid the five existing rows. Their bodies come to 900 × 180 + 1100 × 200 =
    // 382,000 characters, well above the 262,144 bytes required below.
    QVERIFY(fillRows(store.database(), 2000, 100));
    // Closed first, so the bytes read next are the complete database and can be compared after the
    // failed attempt.
    store.closeDbConn();
    const QByteArray work = TestTools::readFile(store.workFilePath());
    QVERIFY(work.size() > 256 * 1024);

    // The disk "fills up" part-way through writing the scrambled file.
    {
        FileSizeLimit limit(128 * 1024);
        QVERIFY(!store.encryptDb());
    }
    QVERIFY(TestTools::readFile(stored) == before);
    QVERIFY(TestTools::readFile(store.workFilePath()) == work);
    // A partly written temporary file would appear here as a second entry.
    QCOMPARE(filesIn(m_stores), QStringList({QStringLiteral("f.db")}));

    // With room again, the same call succeeds and keeps everything.
    QVERIFY(store.encryptDb());
    QVERIFY(TestTools::readFile(stored) == SimpleObfuscator::hide(work));

    // Unscrambling that fails part-way leaves the stored file in place and no working copy.
    {
        FileSizeLimit limit(64 * 1024);
        // The limit must already be in force at this point, because the constructor itself does
        // the unscrambling. Its failure shows as an empty working path, and a retry under the same
        // limit fails too.
        StoreHandler failing(storeConfig(QStringLiteral("f.db")));
        QVERIFY(failing.workFilePath().isEmpty());
        QVERIFY(!failing.decryptDb());
    }
    QVERIFY(TestTools::readFile(stored) == SimpleObfuscator::hide(work));
    // Nothing half-unscrambled is left behind: only the lock of the live handler, whose
    // copy went with its last encryptDb.
    const QString liveCopy = QFileInfo(store.workFilePath()).fileName();
    // Cuts the 13 characters of the random part and the extension, leaving the part of the name
    // that working copies of this stored file have in common.
    const QString prefix = liveCopy.left(liveCopy.size() - int(qstrlen("XXXXXX.sqlite")));
    QCOMPARE(filesIn(EncryptedSqliteDbHandler::workDirectory()).filter(prefix),
             QStringList({liveCopy + QStringLiteral(".lock")}));
}

void TestDbHandlers::fileCopyErrors()
{
    const QString source = m_stores + QStringLiteral("/plain.bin");
    // The length is given explicitly because the data starts with a zero byte; without it the
    // array would end up empty.
    QVERIFY(TestTools::writeFile(source, QByteArray("\x00\x01\xfe\xff", 4)));
    // A missing source must be noticed before the target is created, or an empty output file would
    // stay behind.
    QVERIFY(!EncryptedSqliteDbHandler::encryptOrDecryptFile(m_stores + QStringLiteral("/missing"),
                                                            m_stores + QStringLiteral("/out"),
                                                            true));
    QVERIFY(!QFile::exists(m_stores + QStringLiteral("/out")));
    QVERIFY(!EncryptedSqliteDbHandler::encryptOrDecryptFile(source, m_stores + QStringLiteral("/no/dir/out"), true));
    // A folder exists but cannot be read as a file, so it has to fail like a missing source.
    QVERIFY(!EncryptedSqliteDbHandler::encryptOrDecryptFile(m_stores, m_stores + QStringLiteral("/out"), true));

    const QString hidden = m_stores + QStringLiteral("/hidden.txt");
    QVERIFY(EncryptedSqliteDbHandler::encryptOrDecryptFile(source, hidden, true));
    QCOMPARE(TestTools::readFile(hidden), SimpleObfuscator::hide(QByteArray("\x00\x01\xfe\xff", 4)));
    // The last argument picks the direction: true scrambles and false unscrambles. Going both ways
    // must return the four original bytes, including the zero byte and those above 0x7f.
    QVERIFY(EncryptedSqliteDbHandler::encryptOrDecryptFile(hidden, m_stores + QStringLiteral("/back.bin"), false));
    QCOMPARE(TestTools::readFile(m_stores + QStringLiteral("/back.bin")), QByteArray("\x00\x01\xfe\xff", 4));
}

void TestDbHandlers::staleWorkingCopiesRemoved()
{
    StoreHandler live(storeConfig(QStringLiteral("s.db")));
    QVERIFY(live.openDbConn());
    QVERIFY(fillRows(live.database(), 3));
    const QString liveWork = live.workFilePath();
    // Cuts 14 characters, the dash included, so that the invented names below match the pattern of
    // this store's real working copies.
    const QString prefix = liveWork.left(liveWork.size() - int(qstrlen("-XXXXXX.sqlite")));

    // Left by crashed runs: one without a lock, one whose locking process is gone.
    const QString crashed = prefix + QStringLiteral("-abcdef.sqlite");
    QVERIFY(TestTools::writeFile(crashed, "stale"));
    QVERIFY(TestTools::writeFile(crashed + QStringLiteral("-journal"), "stale"));
    QProcess gone;
    gone.start(QStringLiteral("true"), QStringList());
    QVERIFY(gone.waitForStarted());
    // The id must be read while QProcess still has it, since it is reset once the process has
    // finished. waitForFinished then reaps the process, so the id belongs to nobody when the lock
    // is judged.
    const qint64 deadPid = gone.processId();
    QVERIFY(gone.waitForFinished());
    const QString orphan = prefix + QStringLiteral("-ghijkl.sqlite");
    QVERIFY(TestTools::writeFile(orphan, "stale"));
    // The lock content is the process id, the program name and the host name, one per line. Naming
    // this machine matters, because an id can only be checked on the host it came from.
    QVERIFY(TestTools::writeFile(orphan + QStringLiteral(".lock"),
                                 QByteArray::number(deadPid) + "\ntst_dbhandlers\n"
                                     + QSysInfo::machineHostName().toUtf8() + "\n"));
    // A handler killed while taking its lock leaves the lock file empty.
    const QString halfLocked = prefix + QStringLiteral("-stuvwx.sqlite");
    QVERIFY(TestTools::writeFile(halfLocked, "stale"));
    QVERIFY(TestTools::writeFile(halfLocked + QStringLiteral(".lock"), QByteArray()));
    // Another database's copy is not ours to judge.
    const QString other =
        EncryptedSqliteDbHandler::workDirectory() + QStringLiteral("/other.db-00000000-mnopqr.sqlite");
    QVERIFY(TestTools::writeFile(other, "other"));

    // Constructing a second handler for the same store triggers the cleanup; no other call is
    // needed.
    StoreHandler next(storeConfig(QStringLiteral("s.db")));
    QVERIFY(!QFile::exists(crashed));
    QVERIFY(!QFile::exists(crashed + QStringLiteral("-journal")));
    QVERIFY(!QFile::exists(orphan));
    QVERIFY(!QFile::exists(orphan + QStringLiteral(".lock")));
    QVERIFY(!QFile::exists(halfLocked));
    QVERIFY(!QFile::exists(halfLocked + QStringLiteral(".lock")));
    QVERIFY(QFile::exists(other));
    // The live handler's copy is still there and still works.
    QVERIFY(QFile::exists(liveWork));
    // Two handlers on one stored file work on separate copies, so the new one must neither reuse
    // nor remove the first one's.
    QVERIFY(next.workFilePath() != liveWork);
    QCOMPARE(rowCount(live.database()), 3);
    // This file is in the shared working directory and not in this test's folder, so it is removed
    // by hand.
    QFile::remove(other);
}

QTEST_GUILESS_MAIN(TestDbHandlers)
#include "tst_dbhandlers.moc"
