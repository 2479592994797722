// A writer killed with SIGKILL at any moment leaves a store that opens with
// every batch it committed: the stored file changes in one step at each
// write-back and at close, the working copy it left behind is taken back when
// it is newer, and cleared away.
#include "PersistenceSqlite.h"
#include "PersistenceTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <csignal>
#include <sys/types.h>

using namespace PersistenceTest;

class TestPersistenceKill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedWriterLeavesOldData_data();
    void killedWriterLeavesOldData();
    void liveWritersCopyLeftAlone();

private:
    QTemporaryDir m_dir;
    int m_seeded = 0;
};

namespace
{

constexpr int Seeded = 50;
constexpr int BatchSize = 500; // what the writer adds in one transaction
constexpr int BatchesPerCycle = 4; // between an open and a close

} // namespace

void TestPersistenceKill::initTestCase()
{
    QVERIFY(TestTools::useOwnTestPaths());
    QVERIFY(m_dir.isValid());
    PersistenceSqlite store(m_dir.filePath(QStringLiteral("cdr.db")), QStringLiteral("200"));
    QVERIFY(store.saveCdr(records(1, Seeded, QStringLiteral("200"))));
}

// The rounds run in order on one file, each one starting from what the last left.
void TestPersistenceKill::killedWriterLeavesOldData_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("delayMs");
    QTest::newRow("writing, at once") << "writing 1" << 0;
    QTest::newRow("writing, later") << "writing 2" << 3;
    QTest::newRow("closing, at once") << "closing" << 0;
    QTest::newRow("closing, later") << "closing" << 2;
    QTest::newRow("reopening") << "stored" << 1;
    QTest::newRow("writing, first batch") << "writing 0" << 1;
    QTest::newRow("writing back, at once") << "writing back 1" << 0;
    QTest::newRow("writing back, later") << "writing back 0" << 2;
    QTest::newRow("writing back, near its end") << "writing back 2" << 6;
}

void TestPersistenceKill::killedWriterLeavesOldData()
{
    QFETCH(QString, step);
    QFETCH(int, delayMs);
    const QString db = m_dir.filePath(QStringLiteral("cdr.db"));
    const QString me = QStringLiteral("200");
    const QString helper = QCoreApplication::applicationDirPath() + QStringLiteral("/persistence_writer");
    QVERIFY(QFile::exists(helper));

    QProcess writer;
    writer.start(helper, {db, me, QCoreApplication::applicationName()});
    QVERIFY(writer.waitForStarted());
    // After one whole cycle, kill it as it starts the step asked for.
    QStringList lines;
    bool cycled = false;
    bool reached = false;
    while (!reached && writer.waitForReadyRead(30000)) {
        while (!reached && writer.canReadLine()) {
            lines << QString::fromLatin1(writer.readLine()).trimmed();
            reached = cycled && lines.last().startsWith(step);
            cycled = cycled || lines.last().startsWith(QLatin1String("stored"));
        }
    }
    QVERIFY2(reached && writer.state() == QProcess::Running, writer.readAllStandardError().constData());
    if (delayMs > 0)
        QTest::qSleep(delayMs);
    QCOMPARE(::kill(pid_t(writer.processId()), SIGKILL), 0);
    QVERIFY(writer.waitForFinished());
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
    // The newest uid of the last close, and the batches committed since: the
    // ones announced as written back, or all of them once closing began.
    int announced = 0;
    int committedBatches = 0;
    for (const QString &line : qAsConst(lines)) {
        if (line.startsWith(QLatin1String("stored "))) {
            announced = line.section(QLatin1Char(' '), 1).toInt();
            committedBatches = 0;
        } else if (line.startsWith(QLatin1String("writing back "))) {
            ++committedBatches;
        } else if (line == QLatin1String("closing")) {
            committedBatches = BatchesPerCycle;
        }
    }
    const int committed = announced + committedBatches * BatchSize;

    PersistenceSqlite store(db, me);
    QVERIFY(store.isOpen());
    const QStringList uids = uidsOf(store.getCdr());
    const int newest = uids.size();
    // Whole batches only, every committed one, nothing half-written: at most the
    // batch whose transaction the kill caught may be there as well.
    QCOMPARE(uids, uidRange(1, newest));
    QVERIFY2(newest >= committed && newest <= committed + BatchSize,
             qPrintable(QStringLiteral("%1 for %2 committed").arg(newest).arg(committed)));
    QCOMPARE((newest - Seeded) % BatchSize, 0);
    QCOMPARE(store.lastCdrEntryUid(), QString::number(newest));
    QVERIFY(QDir(m_dir.path())
                .entryList({QStringLiteral("*") + QLatin1String(PersistenceSqlite::damagedSuffix) + QLatin1Char('*')},
                           QDir::Files)
                .isEmpty());
    // The killed writer's working copy is gone; only this store's is left.
    QCOMPARE(QDir(EncryptedSqliteDbHandler::workDirectory())
                 .entryList({QStringLiteral("cdr.db-*.sqlite")}, QDir::Files)
                 .size(),
             1);
}

// A store opened while another process has its own open on the same file
// neither clears that process's working copy away nor takes it back: the
// other's lock says it is alive. The writer is stopped meanwhile, so its copy
// is certainly in use.
void TestPersistenceKill::liveWritersCopyLeftAlone()
{
    const QString db = m_dir.filePath(QStringLiteral("live.db"));
    const QString me = QStringLiteral("200");
    const QDir work(EncryptedSqliteDbHandler::workDirectory());
    const QStringList copyFilter = {QStringLiteral("live.db-*.sqlite")};
    QProcess writer;
    writer.start(QCoreApplication::applicationDirPath() + QStringLiteral("/persistence_writer"),
                 {db, me, QCoreApplication::applicationName()});
    QVERIFY(writer.waitForStarted());
    auto waitForLine = [&writer](const QString &start) {
        while (writer.canReadLine() || writer.waitForReadyRead(30000)) {
            if (QString::fromLatin1(writer.readLine()).startsWith(start))
                return true;
        }
        return false;
    };
    // Its second cycle, so that the stored file exists.
    QVERIFY(waitForLine(QStringLiteral("stored")));
    QVERIFY(waitForLine(QStringLiteral("writing 1")));
    QCOMPARE(::kill(pid_t(writer.processId()), SIGSTOP), 0);
    const QStringList writers = work.entryList(copyFilter, QDir::Files);
    QCOMPARE(writers.size(), 1);
    const QString writersCopy = work.filePath(writers.first());
    const QByteArray before = TestTools::readFile(writersCopy);

    {
        PersistenceSqlite store(db, me);
        QVERIFY(store.isOpen());
        QVERIFY(QFile::exists(writersCopy + QStringLiteral(".lock")));
        QCOMPARE(TestTools::readFile(writersCopy), before);
        QCOMPARE(work.entryList(copyFilter, QDir::Files).size(), 2);
    }
    QVERIFY(QFile::exists(writersCopy));

    // The writer goes on with its copy to the end of its cycle.
    QCOMPARE(::kill(pid_t(writer.processId()), SIGCONT), 0);
    QVERIFY(waitForLine(QStringLiteral("stored")));
    QVERIFY(writer.state() == QProcess::Running);
    writer.kill();
    QVERIFY(writer.waitForFinished());
}

QTEST_GUILESS_MAIN(TestPersistenceKill)
#include "tst_persistence_kill.moc"
