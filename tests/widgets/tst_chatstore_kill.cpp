// A chat writer killed with SIGKILL at any moment leaves a store that opens
// with every message it had announced as stored, ids in an unbroken run: the
// stored file is replaced in one step, and the working copy of the killed run
// is taken back at the next start.
#include "ChatStoreTestSupport.h"
#include "TestTools.h"
#include "ZPChatSqlite.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <csignal>
#include <sys/types.h>

class TestChatStoreKill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedWriterLosesNothingAnnounced_data();
    void killedWriterLosesNothingAnnounced();

private:
    QTemporaryDir m_dir;
};

void TestChatStoreKill::initTestCase()
{
    QVERIFY(TestTools::useOwnTestPaths());
    QVERIFY(m_dir.isValid());
}

// The rounds run in order on one file, each one starting from what the last left.
void TestChatStoreKill::killedWriterLosesNothingAnnounced_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("delayMs");
    QTest::newRow("inserting, at once") << "inserted 30" << 0;
    QTest::newRow("inserting, later") << "inserted 120" << 3;
    QTest::newRow("around a write-back") << "inserted 50" << 1;
    QTest::newRow("closing, at once") << "closing" << 0;
    QTest::newRow("closing, later") << "closing" << 2;
    QTest::newRow("reopening") << "reopened" << 1;
}

void TestChatStoreKill::killedWriterLosesNothingAnnounced()
{
    QFETCH(QString, step);
    QFETCH(int, delayMs);
    const QString db = m_dir.filePath(QStringLiteral("chat.db"));
    const QString helper = QCoreApplication::applicationDirPath() + QStringLiteral("/chat_writer");
    QVERIFY(QFile::exists(helper));

    QProcess writer;
    writer.start(helper, {db, QStringLiteral("alice"), QCoreApplication::applicationName()});
    QVERIFY(writer.waitForStarted());
    // Counted from the writer's own start, so a step like "inserted 30" means the 30th of this run.
    QStringList lines;
    int base = -1;
    bool reached = false;
    while (!reached && writer.waitForReadyRead(30000)) {
        while (!reached && writer.canReadLine()) {
            const QString line = QString::fromLatin1(writer.readLine()).trimmed();
            lines << line;
            if (base < 0 && line.startsWith(QLatin1String("reopened "))) {
                base = line.section(QLatin1Char(' '), 1).toInt();
                continue;
            }
            if (step.startsWith(QLatin1String("inserted "))) {
                reached = line.startsWith(QLatin1String("inserted "))
                    && line.section(QLatin1Char(' '), 1).toInt() - base >= step.section(QLatin1Char(' '), 1).toInt();
            } else {
                // After one whole open-close cycle.
                reached = lines.contains(QStringLiteral("closing")) && line.startsWith(step)
                    && (step != QLatin1String("closing") || lines.count(QStringLiteral("closing")) > 1);
            }
        }
    }
    QVERIFY2(reached && writer.state() == QProcess::Running, writer.readAllStandardError().constData());
    if (delayMs > 0)
        QTest::qSleep(delayMs);
    QCOMPARE(::kill(pid_t(writer.processId()), SIGKILL), 0);
    QVERIFY(writer.waitForFinished());
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
    int announced = 0;
    for (const QString &line : qAsConst(lines)) {
        if (line.startsWith(QLatin1String("inserted ")) || line.startsWith(QLatin1String("reopened ")))
            announced = qMax(announced, line.section(QLatin1Char(' '), 1).toInt());
    }

    ZPChatSqlite store(db, QStringLiteral("alice"), QStringLiteral("pbx"));
    QVERIFY(store.isOpen());
    QVERIFY(store.readDBChat());
    const ChatMessageList list = store.getChatMessageList();
    QVERIFY2(list.size() >= announced, qPrintable(QStringLiteral("%1 < %2").arg(list.size()).arg(announced)));
    for (int i = 0; i < list.size(); ++i)
        QCOMPARE(list.at(i).id, QString::number(i + 1));
    QVERIFY(QDir(m_dir.path()).entryList({QStringLiteral("chat.db.corrupt-*")}, QDir::Files).isEmpty());
    // The killed writer's working copy is gone; only this store's is left.
    QCOMPARE(QDir(EncryptedSqliteDbHandler::workDirectory())
                 .entryList({QStringLiteral("chat.db-*.sqlite")}, QDir::Files)
                 .size(),
             1);
}

QTEST_GUILESS_MAIN(TestChatStoreKill)
#include "tst_chatstore_kill.moc"
