// The chat history store on real files in a temporary settings folder.
#include "ChatStoreTestSupport.h"
#include "TestTools.h"
#include "Tracewell.h"
#include "TracewellWriter.h"
#include "ZPChatSqlite.h"
#include "ZctiLogger.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <ctime>
#include <memory>
#include <sys/resource.h>

using namespace ChatStoreTest;

namespace
{

// The seeding statements spell out the same user and PBX as literals. If the two drift apart, the
// seeded rows belong to somebody else and reads through these constants come back without them.
const QString kAlice = QStringLiteral("alice");
const QString kPbx = QStringLiteral("pbx.example.org");

// Puts a memory writer behind the program's logger while it lives.
struct LogCapture {
    // The current logger is remembered before it is replaced. A capture has to be created before
    // the store it observes, and captures that overlap have to end in reverse order, or the wrong
    // logger is put back.
    LogCapture()
        : memory(Tracewell::instance(QStringLiteral("ChatStoreTest"))->createMemoryWriter())
        , previous(logger)
    {
        own.reset(Tracewell::instance(QStringLiteral("ChatStoreTest"))->createLogger(QStringLiteral("ZPHONE")));
        own->addWriter(memory);
        own->setVerbosityAcceptedLevel(100000);
        logger = own.get();
    }
    ~LogCapture()
    {
        // Runs before the members are destroyed, so the global pointer has left the own logger by
        // the time that logger is deleted.
        logger = previous;
    }
    bool has(const char *text) const
    {
        // Searches for a piece of text anywhere in the captured entries. Joining them with a line
        // break keeps a one-line search text from matching across the end of one entry and the
        // start of the next.
        return memory->texts().join(QLatin1Char('\n')).contains(QLatin1String(text));
    }
    std::shared_ptr<MemoryWriter> memory;
    Logger *previous;
    std::unique_ptr<Logger> own;
};

// Keeps order and duplicates, so a single comparison checks which rows were read, how often and in
// what sequence.
QStringList idsOf(const ChatMessageList &list)
{
    QStringList ids;
    for (const ChatMessage &m : list)
        ids << m.id;
    return ids;
}

} // namespace

// Each test works on a new folder and mostly follows one pattern: fill the store, let it go out of
// scope so that its rows reach the encrypted file, then read that file back through a second store
// or through a decrypted copy. Checking the file while a store is still open is only done after
// waiting for the background write.
class TestChatStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void firstStartCreatesSchemaOnce();
    void messagesPerUserAndPbxInTimeOrder();
    void archiveIdsAndOrderWithinASecond();
    void timesAreStoredAsUtc();
    void directionMapping();
    void oldRowsOfEveryUserAreTrimmed();
    void unreadableFileIsSetAsideUnderUniqueNames();
    void writesBackAfterABatch();
    void batchCostsTheCallerTheSameWhateverTheStoredSize();
    void batchDoesNotWaitForTheDisk();
    void absentStoreAnswersFalse();

private:
    QString dbPath() const
    {
        return m_dir->filePath(QStringLiteral("chat.db"));
    }
    QString plain() const
    {
        // Scratch file for the decrypted form, used by seed() and for looking into the stored
        // file. The store itself is never opened on it.
        return m_dir->filePath(QStringLiteral("plain.sqlite"));
    }
    // A stored file made from rows written in the clear.
    void seed(const QStringList &statements);

    // Held by pointer so that init() can replace it for each test; the replaced object removes its
    // folder and everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestChatStore::initTestCase()
{
    QVERIFY(TestTools::useOwnTestPaths());
}

void TestChatStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Builds a plain database in the scratch file, runs the statements on it and encrypts the result
// to the path the stores open. Call it before opening a store. The table has seven columns and
// none for the archive id, so a store opened on it starts from the older layout.
void TestChatStore::seed(const QStringList &statements)
{
    // CREATE TABLE would fail on a scratch file that already holds the table.
    QFile::remove(plain());
    QVERIFY(withDb(plain(), [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        QVERIFY(
            query.exec(QStringLiteral("CREATE TABLE chat_table ( id VARCHAR, exten VARCHAR, body VARCHAR, "
                                      "datetime VARCHAR, direction INT, username VARCHAR, pbxaddress VARCHAR)")));
        for (const QString &statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(statement));
    }));
    QVERIFY(EncryptedSqliteDbHandler::encryptOrDecryptFile(plain(), dbPath(), true));
}

void TestChatStore::firstStartCreatesSchemaOnce()
{
    {
        // Declared before the store so that it catches what the constructor logs and outlives the
        // destructor. The block ends before the file is examined, because closing the store is
        // what must leave it on disk.
        LogCapture log;
        ZPChatSqlite store(dbPath(), kAlice, kPbx);
        QVERIFY(store.isOpen());
        QVERIFY(log.has("Chat_table created in chat db"));
    }
    QVERIFY(QFile::exists(dbPath()));
    QStringList objects;
    // The last argument gives the direction: false decrypts the stored file to the scratch file,
    // true in seed() encrypts.
    QVERIFY(EncryptedSqliteDbHandler::encryptOrDecryptFile(dbPath(), plain(), false));
    withDb(plain(), [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT type, name FROM sqlite_master ORDER BY name"));
        while (query.next())
            objects << query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString();
    });
    // Compared as a whole, so an additional or missing index fails too. The query sorts by name,
    // which puts chat_exten_idx before chat_id_idx and chat_table.
    QCOMPARE(objects,
             QStringList({QStringLiteral("index chat_exten_idx"),
                          QStringLiteral("index chat_id_idx"),
                          QStringLiteral("table chat_table")}));
    // The stored file is not plain SQLite.
    QFile stored(dbPath());
    QVERIFY(stored.open(QIODevice::ReadOnly));
    // An ordinary SQLite file starts with a 16-byte header that begins with this text.
    QVERIFY(!stored.read(16).startsWith("SQLite format"));
    // The history is for its owner: masking with the two read bits must leave nothing, so neither
    // the group nor others can read the file.
    QCOMPARE(stored.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

    // A new capture holds only the messages of the second start; the creation message of the first
    // one would otherwise still be found.
    LogCapture log;
    ZPChatSqlite again(dbPath(), kAlice, kPbx);
    QVERIFY(again.isOpen());
    QVERIFY(!log.has("Chat_table created"));
}

void TestChatStore::messagesPerUserAndPbxInTimeOrder()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    {
        ZPChatSqlite store(dbPath(), kAlice, kPbx);
        QVERIFY(
            store.insertChatMessage(message(QStringLiteral("m2"), QStringLiteral("201"), QStringLiteral("second"), 0),
                                    now.addSecs(-60)));
        // An earlier time inserted later comes first; local and UTC times order alike.
        QVERIFY(
            store.insertChatMessage(message(QStringLiteral("m1"), QStringLiteral("202"), QStringLiteral("first"), 1),
                                    now.addSecs(-120).toLocalTime()));
        QVERIFY(
            store.insertChatMessage(message(QStringLiteral("m3"), QStringLiteral("201"), QStringLiteral("a & b"), 0),
                                    now));
        // Inserted twice, stored twice: the callers decide what is new.
        QVERIFY(
            store.insertChatMessage(message(QStringLiteral("m3"), QStringLiteral("201"), QStringLiteral("a & b"), 0),
                                    now));
    }
    {
        ZPChatSqlite bob(dbPath(), QStringLiteral("bob"), kPbx);
        QVERIFY(
            bob.insertChatMessage(message(QStringLiteral("b1"), QStringLiteral("200"), QStringLiteral("hi"), 0), now));
        // Same file and same user but another PBX. Being declared last, this store closes before
        // bob's, and bob's row must still be found in the file further down.
        ZPChatSqlite otherPbx(dbPath() + QString(), kAlice, QStringLiteral("other.pbx"));
        Q_UNUSED(otherPbx)
    }
    ZPChatSqlite store(dbPath(), kAlice, kPbx);
    QVERIFY(store.readDBChat());
    const ChatMessageList list = store.getChatMessageList();
    // m1 is two minutes old, m2 one minute, m3 is from now and was stored twice. Neither bob's b1
    // nor the insertion order, which began with m2, shows up here.
    QCOMPARE(idsOf(list),
             QStringList({QStringLiteral("m1"), QStringLiteral("m2"), QStringLiteral("m3"), QStringLiteral("m3")}));
    QCOMPARE(list.at(0).exten, QStringLiteral("202"));
    QCOMPARE(list.at(0).text, QStringLiteral("first"));
    QCOMPARE(list.at(0).direction, int(ChatMessageDirection::Sent));
    // A read does not restore these fields: the type comes back as Invalid, the chat and thread
    // ids as empty.
    QCOMPARE(list.at(0).type, int(ChatMessageType::Invalid));
    QVERIFY(list.at(0).chatId.isEmpty() && list.at(0).threadId.isEmpty());
    QCOMPARE(list.at(2).text, QStringLiteral("a & b"));

    ZPChatSqlite bob(dbPath(), QStringLiteral("bob"), kPbx);
    QVERIFY(bob.readDBChat());
    QCOMPARE(idsOf(bob.getChatMessageList()), QStringList({QStringLiteral("b1")}));
}

// A file of before the archive id gets its column and keeps its rows. Live
// times have milliseconds, the archive's whole seconds: within one second
// the rows come in the order they were stored (shown) in.
void TestChatStore::archiveIdsAndOrderWithinASecond()
{
    // The seeded row has no archive id column at all, so opening the store has to add the column
    // before the inserts below can fill it.
    seed(
        {QStringLiteral("INSERT INTO chat_table VALUES ('old', '202', 'before', '2026-12-19T09:59:58.000Z', 0, "
                        "'alice', 'pbx.example.org')")});
    const QDateTime second(QDate(2026, 12, 19), QTime(10, 0, 0), Qt::UTC);
    {
        ZPChatSqlite store(dbPath(), kAlice, kPbx);
        QVERIFY(store.isOpen());
        ChatMessage live = message(QStringLiteral("l1"), QStringLiteral("202"), QStringLiteral("live"), 0);
        live.archiveId = QStringLiteral("arch-1");
        QVERIFY(store.insertChatMessage(live, second.addMSecs(900)));
        // Came at the moment of a stop, fetched from the archive at the next start.
        ChatMessage archived = message(QStringLiteral("a2"), QStringLiteral("202"), QStringLiteral("archived"), 0);
        archived.archiveId = QStringLiteral("arch-2");
        // The return value is the number of rows stored, here the single one of the list.
        QVERIFY(store.insertChatMessages({qMakePair(archived, second)}) == 1);
        // A later second stored earlier still comes after.
        QVERIFY(store.insertChatMessage(message(QStringLiteral("n3"), QStringLiteral("202"), QStringLiteral("next"), 0),
                                        second.addSecs(1)));
        QVERIFY(
            store.insertChatMessage(message(QStringLiteral("e0"), QStringLiteral("202"), QStringLiteral("early"), 0),
                                    second.addSecs(-1)));
    }
    ZPChatSqlite store(dbPath(), kAlice, kPbx);
    QVERIFY(store.readDBChat());
    const ChatMessageList list = store.getChatMessageList();
    // The whole second decides first, then the order of storing. By exact time a2 at 10:00:00.000
    // would precede l1 at 10:00:00.900, but both fall into the same second and l1 was stored
    // first. e0 was stored last and still comes second, as its second is earlier.
    QCOMPARE(idsOf(list),
             QStringList({QStringLiteral("old"),
                          QStringLiteral("e0"),
                          QStringLiteral("l1"),
                          QStringLiteral("a2"),
                          QStringLiteral("n3")}));
    QVERIFY(list.at(0).archiveId.isEmpty());
    QCOMPARE(list.at(2).archiveId, QStringLiteral("arch-1"));
    QCOMPARE(list.at(3).archiveId, QStringLiteral("arch-2"));
}

void TestChatStore::timesAreStoredAsUtc()
{
    // On this date European summer time begins at 01:00 UTC. In central Europe this moment is
    // 03:30 on the local clock, and a conversion with the winter offset would be an hour out.
    const QDateTime utc(QDate(2026, 3, 29), QTime(1, 30, 0, 500), Qt::UTC);
    const QDateTime local = utc.toLocalTime();
    {
        ZPChatSqlite store(dbPath(), kAlice, kPbx);
        QVERIFY(store.insertChatMessage(message(QStringLiteral("m1"), QStringLiteral("201"), QStringLiteral("x"), 0),
                                        local));
        QVERIFY(store.insertChatMessage(message(QStringLiteral("m2"), QStringLiteral("201"), QStringLiteral("y"), 0),
                                        utc.addSecs(1)));
    }
    const QStringList rows = storedRows(dbPath(), plain());
    QCOMPARE(rows.size(), 2);
    // Field 3, counted from zero, is the time. m1 was passed in as local time and m2 as UTC, and
    // both must be written with milliseconds and a trailing Z.
    QCOMPARE(rows.at(0).section(QLatin1Char('|'), 3, 3), QStringLiteral("2026-03-29T01:30:00.500Z"));
    QCOMPARE(rows.at(1).section(QLatin1Char('|'), 3, 3), QStringLiteral("2026-03-29T01:30:01.500Z"));

    ZPChatSqlite store(dbPath(), kAlice, kPbx);
    // The store's clean-up would drop such old rows; this reads the file as written.
    Q_UNUSED(store)
    QCOMPARE(ZPChatSqlite::timeFromText(QStringLiteral("2026-03-29T02:30:00.000Z")),
             QDateTime(QDate(2026, 3, 29), QTime(2, 30), Qt::UTC));
    QCOMPARE(ZPChatSqlite::timeFromText(QStringLiteral("2026-03-29T02:30:00.000Z")).timeSpec(), Qt::UTC);
    // Without the Z the time zone is unknown, so the text is refused and not taken as local time.
    QVERIFY(!ZPChatSqlite::timeFromText(QStringLiteral("2026-03-29T02:30:00.000")).isValid());
    QVERIFY(!ZPChatSqlite::timeFromText(QStringLiteral("garbage")).isValid());
}

void TestChatStore::directionMapping()
{
    // The rows need a recent time, because opening the store removes old ones before they could be
    // read.
    const QString recent = ZPChatSqlite::textFromTime(QDateTime::currentDateTimeUtc());
    QStringList rows;
    int n = 0;
    for (const char *direction : {"0", "1", "2", "5", "-1"}) {
        rows << QStringLiteral(
                    "INSERT INTO chat_table VALUES ('r%1', '201', 'x', '%2', %3, 'alice', 'pbx.example.org')")
                    .arg(++n)
                    .arg(recent)
                    .arg(QLatin1String(direction));
    }
    seed(rows);
    {
        ZPChatSqlite store(dbPath(), kAlice, kPbx);
        QVERIFY(store.readDBChat());
        QList<int> read;
        for (const ChatMessage &m : store.getChatMessageList())
            read << m.direction;
        // Reading keeps 0, 1 and 2 and turns other numbers into 2, as 5 and -1 show. The rows
        // share one time, so they come back in the order they were stored.
        QCOMPARE(read, QList<int>({0, 1, 2, 2, 2}));
        n = 0;
        // Writing treats unknown numbers differently from reading: 7 and -3 are stored as 0, while
        // 0, 1 and 2 stay as they are.
        for (int direction : {7, -3, 1, 2, 0})
            QVERIFY(store.insertChatMessage(
                message(QStringLiteral("w%1").arg(++n), QStringLiteral("201"), QStringLiteral("x"), direction),
                QDateTime::currentDateTime()));
    }
    QStringList written;
    for (const QString &row : storedRows(dbPath(), plain())) {
        // The file also holds the seeded rows, whose ids start with r; only those inserted through
        // the store count here.
        if (row.startsWith(QLatin1Char('w')))
            written << row.section(QLatin1Char('|'), 4, 4);
    }
    QCOMPARE(
        written,
        QStringList(
            {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0")}));
}

void TestChatStore::oldRowsOfEveryUserAreTrimmed()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto row = [](const QString &id, const QString &user, const QDateTime &time) {
        return QStringLiteral("INSERT INTO chat_table VALUES ('%1', '201', 'x', '%2', 0, '%3', 'pbx.example.org')")
            .arg(id, ZPChatSqlite::textFromTime(time), user);
    };
    // The age limit lies between the two ages: 40 days must go and 20 days must stay, for the user
    // who opens the store and for the other one alike.
    seed({row(QStringLiteral("old-alice"), kAlice, now.addDays(-40)),
          row(QStringLiteral("old-bob"), QStringLiteral("bob"), now.addDays(-40)),
          row(QStringLiteral("keep-alice"), kAlice, now.addDays(-20)),
          row(QStringLiteral("keep-bob"), QStringLiteral("bob"), now.addDays(-20))});
    {
        // Opening and closing is enough; the clean-up needs no call of its own.
        ZPChatSqlite store(dbPath(), kAlice, kPbx);
    }
    QStringList ids;
    for (const QString &r : storedRows(dbPath(), plain()))
        ids << r.section(QLatin1Char('|'), 0, 0);
    QCOMPARE(ids, QStringList({QStringLiteral("keep-alice"), QStringLiteral("keep-bob")}));
}

void TestChatStore::unreadableFileIsSetAsideUnderUniqueNames()
{
    // The round number is appended so that the two set-aside files differ and can be told apart at
    // the end.
    const QByteArray junk = QByteArray("not a database at all ").repeated(300);
    QStringList aside;
    for (int round = 0; round < 2; ++round) {
        QFile file(dbPath());
        // In the second round this overwrites the good database that the first round left, so
        // recovery has to work again next to an existing set-aside file.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(junk + QByteArray::number(round));
        file.close();
        {
            LogCapture log;
            ZPChatSqlite store(dbPath(), kAlice, kPbx);
            QVERIFY(store.isOpen());
            // Compared letter by letter with the logged text, so the spelling has to stay the same
            // in both places.
            QVERIFY(log.has("Failed to initilize Chat db. Trying again after dropping existent files..."));
            QVERIFY(store.readDBChat());
            QVERIFY(store.getChatMessageList().isEmpty());
            QVERIFY(
                store.insertChatMessage(message(QStringLiteral("n1"), QStringLiteral("201"), QStringLiteral("x"), 0),
                                        QDateTime::currentDateTime()));
        }
        aside = QDir(m_dir->path()).entryList({QStringLiteral("chat.db.corrupt-*")}, QDir::Files, QDir::Name);
        QCOMPARE(aside.size(), round + 1);
        // One row in both rounds: the replacement database starts empty and takes nothing over
        // from the round before.
        QCOMPARE(storedRows(dbPath(), plain()).size(), 1);
    }
    // Each set-aside copy holds what was there, untouched by the later closes.
    for (int round = 0; round < 2; ++round) {
        // Sorted by name, the files must also be in the order they were set aside, since the first
        // one is expected to end with 0 and the second with 1.
        QFile file(m_dir->filePath(aside.at(round)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), junk + QByteArray::number(round));
    }
}

void TestChatStore::writesBackAfterABatch()
{
    ZPChatSqlite store(dbPath(), kAlice, kPbx);
    // One row short of a batch, so the next insert is the one that starts the write-back.
    for (int i = 0; i < ZPChatSqlite::writeBackBatch - 1; ++i)
        QVERIFY(store.insertChatMessage(message(QString::number(i), QStringLiteral("201"), QStringLiteral("x"), 0),
                                        QDateTime::currentDateTime()));
    // Nothing written back yet: the stored file is the empty database of the first start.
    QVERIFY(storedRows(dbPath(), plain()).size() < ZPChatSqlite::writeBackBatch - 1);
    QVERIFY(store.insertChatMessage(message(QStringLiteral("last"), QStringLiteral("201"), QStringLiteral("x"), 0),
                                    QDateTime::currentDateTime()));
    // Written by a worker while the store goes on.
    QTRY_COMPARE(storedRows(dbPath(), plain()).size(), ZPChatSqlite::writeBackBatch);
    // The store goes on working after a write-back.
    QVERIFY(store.readDBChat());
    // The count is taken from the store still in use, which must keep its rows once the file has
    // been written.
    QCOMPARE(store.getChatMessageList().size(), ZPChatSqlite::writeBackBatch);
}

// The write-back a batch brings reads and scrambles the whole database: it
// must not fall on the caller (the GUI thread), where a batch into a store of
// 100,000 rows costs about what one into an empty store does, nor keep a
// core busy through a burst; the stored file still ends with every row.
void TestChatStore::batchCostsTheCallerTheSameWhateverTheStoredSize()
{
    ZPChatSqlite store(dbPath(), kAlice, kPbx);
    int next = 0;
    // Numbers the rows through the shared counter, so ids stay unique over the whole test and the
    // counter ends as the total number of rows expected in the file.
    const auto batch = [&](int size) {
        QList<ZPChatSqlite::TimedMessage> rows;
        for (int i = 0; i < size; ++i, ++next)
            rows << qMakePair(message(QStringLiteral("m%1").arg(next),
                                      QStringLiteral("201"),
                                      QStringLiteral("Messaggio %1 con la sua riga di testo di lavoro").arg(next),
                                      0),
                              QDateTime::currentDateTime());
        return rows;
    };
    // The caller's own time, not the disk's, over batches that each write back.
    const auto callerMs = [&] {
        // The rows are built before the clock is read, so the measurement covers the inserts and
        // not the making of the strings.
        const QList<QList<ZPChatSqlite::TimedMessage>> batches = {batch(ZPChatSqlite::writeBackBatch),
                                                                  batch(ZPChatSqlite::writeBackBatch),
                                                                  batch(ZPChatSqlite::writeBackBatch),
                                                                  batch(ZPChatSqlite::writeBackBatch),
                                                                  batch(ZPChatSqlite::writeBackBatch)};
        timespec before;
        timespec after;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
        for (const auto &rows : batches)
            store.insertChatMessages(rows);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
        return (after.tv_sec - before.tv_sec) * 1000.0 + (after.tv_nsec - before.tv_nsec) / 1e6;
    };
    // Lets any write-back in progress finish, so that both measurements start with an idle worker.
    QVERIFY(store.waitForWriteBack(10000));
    const double empty = callerMs();
    QCOMPARE(store.insertChatMessages(batch(100000)), 100000);
    QVERIFY(store.waitForWriteBack(30000));
    const double full = callerMs();
    qInfo("5 batches of %d: %.1f ms into an empty store, %.1f ms into 100,000 rows",
          ZPChatSqlite::writeBackBatch,
          empty,
          full);
    // Three times the cost on an empty store plus 10 ms is allowed: 4 ms would permit 22 ms. The
    // fixed part absorbs noise when the first figure is close to zero.
    QVERIFY2(full <= empty * 3 + 10, qPrintable(QStringLiteral("%1 ms against %2 ms").arg(full).arg(empty)));
    // A burst of batches for a second and a half: the worker writes back
    // now and then, not all the time.
    const auto cpuMs = [](clockid_t clock) {
        timespec now;
        clock_gettime(clock, &now);
        return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    };
    QVERIFY(store.waitForWriteBack(30000));
    // Processor time of the process less that of this thread is the time used by the other
    // threads. The value before the burst is subtracted afterwards, which leaves their share
    // during it.
    const double othersBefore = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuMs(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer burst;
    burst.start();
    while (burst.elapsed() < 1500) {
        store.insertChatMessages(batch(ZPChatSqlite::writeBackBatch));
        QTest::qWait(5);
    }
    const double wall = burst.elapsed();
    const double others = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuMs(CLOCK_THREAD_CPUTIME_ID) - othersBefore;
    qInfo("write-backs during %.0f ms of batches: %.0f ms of the worker", wall, others);
    // At most 35 percent of the elapsed time, so about 525 ms for a burst of 1500 ms.
    QVERIFY2(others <= wall * 0.35, qPrintable(QStringLiteral("%1 ms in %2 ms").arg(others).arg(wall)));
    QVERIFY(store.waitForWriteBack(30000));
    // Writing back only now and then must not lose anything: after the final wait the file holds
    // each row made since the start.
    QCOMPARE(storedRows(dbPath(), plain()).size(), next);
}

// A batch is committed on the caller's thread (the GUI thread during a
// burst): a flush to the disk there is a pause as long as the disk makes it
// on a busy machine. The stored file, written back by the worker, is the
// durable one; a kill still leaves the working copy whole.
void TestChatStore::batchDoesNotWaitForTheDisk()
{
    ZPChatSqlite store(dbPath(), kAlice, kPbx);
    QList<ZPChatSqlite::TimedMessage> history;
    for (int i = 0; i < 5000; ++i)
        history << qMakePair(message(QStringLiteral("h%1").arg(i), QStringLiteral("201"), QStringLiteral("storia"), 0),
                             QDateTime::currentDateTime());
    // Gives the store a history of 5000 rows first, so the small batches below do not go into an
    // empty database.
    QCOMPARE(store.insertChatMessages(history), history.size());
    const int batches = 60;
    long waits = 0;
    qint64 longest = 0;
    for (int b = 0; b < batches; ++b) {
        // The write-back's own read lock is not what is measured here.
        QVERIFY(store.waitForWriteBack(30000));
        QList<ZPChatSqlite::TimedMessage> rows;
        for (int i = 0; i < 20; ++i)
            rows << qMakePair(
                message(QStringLiteral("b%1-%2").arg(b).arg(i), QStringLiteral("201"), QStringLiteral("x"), 0),
                QDateTime::currentDateTime());
        rusage before;
        rusage after;
        QElapsedTimer took;
        // RUSAGE_THREAD is Linux-specific and counts the calling thread alone, so waits of the
        // worker do not enter the figure.
        getrusage(RUSAGE_THREAD, &before);
        took.start();
        QCOMPARE(store.insertChatMessages(rows), rows.size());
        longest = std::max(longest, took.elapsed());
        getrusage(RUSAGE_THREAD, &after);
        // A thread that sleeps on the disk gives up the core of its own accord.
        waits += after.ru_nvcsw - before.ru_nvcsw;
    }
    qInfo("%d batches of 20: %ld waits, longest %lld ms", batches, waits, longest);
    // Sleeping for each commit would give at least 60 waits. Fewer than 15 are accepted, which
    // leaves room for an occasional wait on a lock. The longest time is only reported, as it
    // depends on the machine.
    QVERIFY2(waits < batches / 4, qPrintable(QStringLiteral("%1 waits in %2 batches").arg(waits).arg(batches)));
    QVERIFY(store.waitForWriteBack(30000));
    QCOMPARE(storedRows(dbPath(), plain()).size(), history.size() + batches * 20);
}

void TestChatStore::absentStoreAnswersFalse()
{
    seed({QStringLiteral("INSERT INTO chat_table VALUES ('kept', '201', 'x', '%1', 0, 'alice', 'pbx.example.org')")
              .arg(ZPChatSqlite::textFromTime(QDateTime::currentDateTimeUtc()))});
    // No working copy can be made: a file stands where the private folder goes.
    const QString work = EncryptedSqliteDbHandler::workDirectory();
    // The folder may be left from earlier tests and has to go before a file can take its name.
    QDir(work).removeRecursively();
    QFile blocker(work);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        ZPChatSqlite store(dbPath(), kAlice, kPbx);
        // The object can still be used without a database: each of the calls below must answer
        // false and leave the stored file alone.
        QVERIFY(!store.isOpen());
        QVERIFY(!store.readDBChat());
        QVERIFY(!store.insertChatMessage(message(QStringLiteral("x"), QStringLiteral("201"), QStringLiteral("x"), 0),
                                         QDateTime::currentDateTime()));
        QVERIFY(!store.deleteOldData());
        QVERIFY(!store.writeBack());
    }
    // The blocking file has to go before the store at the end is opened, which needs the folder
    // again.
    QVERIFY(QFile::remove(work));
    // The history is where it was, for the next start.
    QVERIFY(QDir(m_dir->path()).entryList({QStringLiteral("chat.db.corrupt-*")}, QDir::Files).isEmpty());
    QCOMPARE(storedRows(dbPath(), plain()).size(), 1);
    ZPChatSqlite store(dbPath(), kAlice, kPbx);
    QVERIFY(store.readDBChat());
    QCOMPARE(idsOf(store.getChatMessageList()), QStringList({QStringLiteral("kept")}));
}

// No widgets are involved, so a QCoreApplication is enough. It still provides the event loop that
// the waiting macros and qWait() run.
QTEST_GUILESS_MAIN(TestChatStore)
#include "tst_chatstore.moc"
