/*
 * Checks the configuration text, what constructing the application object does with its settings,
 * and the guard that admits one process per key. The guard is tested at two levels: first against
 * a shared memory segment the test creates and fills with a process id itself, then with real
 * helper processes that are started, refused, killed and replaced. Helpers report over standard
 * output once they hold the key and end when their standard input closes.
 */
#include "MvBaseAppConfig.h"
#include "MvBaseApplication.h"
#include "OsalProcessLiveness.h"
#include "ProcessSingleton.h"
#include "ProcessSingletonAlreadyInUseException.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QSharedMemory>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <QtTest/QtTest>

#include <cstring>
#include <signal.h>

class TestMvApplication : public QObject
{
    Q_OBJECT

private:
    static QString uniqueKey()
    {
        // A fresh key per test keeps runs apart, also from a segment that a killed process has
        // left behind.
        return QStringLiteral("TST_") + QUuid::createUuid().toString(QUuid::Id128);
    }
    static QString helperPath()
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/singleton_helper");
    }

    // The id of a process that has ended and been reaped.
    static qint64 deadPid()
    {
        QProcess p;
        p.start(QStringLiteral("true"), QStringList());
        p.waitForStarted();
        // Read between start and finish, because QProcess resets the id once the process has
        // ended. waitForFinished then reaps it; an unreaped process would still look alive.
        const qint64 pid = p.processId();
        p.waitForFinished();
        return pid;
    }

    static void storePid(QSharedMemory &shm, qint64 pid)
    {
        // The record is a 64-bit process id at the very start of the segment. The lock keeps the
        // guard from reading or writing it halfway through the copy.
        shm.lock();
        std::memcpy(shm.data(), &pid, sizeof pid);
        shm.unlock();
    }

    static qint64 storedPid(QSharedMemory &shm)
    {
        qint64 pid = 0;
        shm.lock();
        std::memcpy(&pid, shm.constData(), sizeof pid);
        shm.unlock();
        return pid;
    }

    static void startHelper(QProcess &p, const QString &key)
    {
        p.start(helperPath(), {key});
        // A failure here returns from this function only, not from the test that called it; the
        // test is still marked as failed.
        QVERIFY2(p.waitForStarted(), qPrintable(p.errorString()));
    }

    static void expectRunning(QProcess &p)
    {
        // Waits for a line or for the end of the process, so a refused helper fails at once
        // instead of using up the ten seconds. The helper prints its line after building the
        // application, so by then the key is held.
        QTRY_VERIFY_WITH_TIMEOUT(p.canReadLine() || p.state() == QProcess::NotRunning, 10000);
        if (!p.readLine().startsWith("running"))
            QFAIL(p.readAllStandardError().constData());
    }

private slots:
    void defaultConfigText()
    {
        const QString expected = QStringLiteral(
            "This MV Application is configured as follows: "
            "\nApplication Name:\t\t"
            "\nApplication Display Name:\t\t"
            "\nApplication Data Path:\t\t"
            "\nConfirmation when OS is restarting: false"
            "\nThere can be only one app of this type running:\t\tfalse"
            "\nSingleApp Unique KEY: MV_BASE_APP"
            "\nSingleApp exit code: 1"
            "\nSingleApp fail custom msg: "
            "\nWin Dump Type:\t\t0"
            "\nWin Dump File Path:\t\t"
            "\nWin Dump File Name:\t\t"
            "\nWin Dump MaxFiles:\t\t5"
            "\n\n");
        QCOMPARE(MvBaseAppConfig().toString(), expected);

        MvBaseAppConfig c;
        // The text shows the opposite of this flag: setting it to false prints "true" for the
        // confirmation, while the default config prints "false".
        c.noOsRestartConfirmation = false;
        c.singleInstance = true;
        QVERIFY(c.toString().contains(
            QStringLiteral("restarting: true\nThere can be only one app of this type running:\t\ttrue\n")));
    }

    void defaultsAndMessages()
    {
        QTemporaryDir dir;
        MvBaseAppConfig c;
        c.appDataPath = dir.path();
        c.singleAppKey = QStringLiteral("K1");
        {
            MvBaseApplication app(c);
            // Settings left empty are filled in: the dump folder from the data path and the dump
            // name from the application name. The static members then hold the resulting paths for
            // code without access to the object.
            QCOMPARE(app.config().winDumpFilePath, dir.path());
            QCOMPARE(app.config().winDumpFileName, QStringLiteral("tst_mvapplication"));
            QCOMPARE(MvBaseApplication::applicationDataPath, dir.path());
            QCOMPARE(MvBaseApplication::winDumpNameWithFullPath, dir.path() + QStringLiteral("/tst_mvapplication"));
            QCOMPARE(app.getSingleAppErrorMessage(),
                     QStringLiteral("FATAL: There is already an app running with UNIQUE appkey: K1"));
        }
        c.singleAppFailMessage = QStringLiteral("<html>already running</html>");
        MvBaseApplication app(c);
        // A message from the config replaces the default text entirely, so the key is no longer
        // mentioned.
        QCOMPARE(app.getSingleAppErrorMessage(), QStringLiteral("<html>already running</html>"));
    }

    void pruneDumpFiles_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("maxFiles");
        QTest::addColumn<QStringList>("removed");
        const QStringList seven{QStringLiteral("zcti4-1.dmp"),
                                QStringLiteral("zcti4-2.dmp"),
                                QStringLiteral("zcti4-3.dmp"),
                                QStringLiteral("zcti4-4.dmp"),
                                QStringLiteral("zcti4-5.dmp"),
                                QStringLiteral("zcti4-6.dmp"),
                                QStringLiteral("zcti4-7.dmp")};
        // Seven files with a limit of five leave two to remove, and the lowest numbers go.
        QTest::newRow("seven, keep five")
            << seven << 5 << QStringList{QStringLiteral("zcti4-2.dmp"), QStringLiteral("zcti4-1.dmp")};
        QTest::newRow("fewer than the limit")
            << QStringList{QStringLiteral("zcti4-1.dmp"), QStringLiteral("zcti4-2.dmp")} << 5 << QStringList{};
        // Two of these five files have both the prefix and the .dmp ending, so they alone count
        // against the limit of one. A single dump is removed and the other three files stay.
        QTest::newRow("other files untouched") << QStringList{QStringLiteral("zcti4-1.dmp"),
                                                              QStringLiteral("zcti4-2.dmp"),
                                                              QStringLiteral("zcti4.log"),
                                                              QStringLiteral("other-0.dmp"),
                                                              QStringLiteral("zcti4-3.txt")}
                                               << 1 << QStringList{QStringLiteral("zcti4-1.dmp")};
        // A limit of zero removes all matching dumps. The name need only begin with the prefix, so
        // "zcti4a.dmp" counts although no dash follows.
        QTest::newRow("keep none") << QStringList{QStringLiteral("zcti4.dmp"), QStringLiteral("zcti4a.dmp")} << 0
                                   << QStringList{QStringLiteral("zcti4a.dmp"), QStringLiteral("zcti4.dmp")};
    }

    void pruneDumpFiles()
    {
        QFETCH(QStringList, files);
        QFETCH(int, maxFiles);
        QFETCH(QStringList, removed);
        QTemporaryDir dir;
        for (const QString &f : files) {
            QFile file(dir.filePath(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        MvBaseAppConfig c;
        c.appDataPath = dir.path();
        c.winDumpFileName = QStringLiteral("zcti4");
        c.winDumpMaxFiles = maxFiles;
        // Pruning happens during construction, so the files can be checked straight away.
        MvBaseApplication app(c);
        for (const QString &f : files)
            QCOMPARE(QFile::exists(dir.filePath(f)), !removed.contains(f));
    }

    void liveness()
    {
        OsalProcessLiveness probe;
        QVERIFY(probe.isAlive(QCoreApplication::applicationPid()));
        QVERIFY(!probe.isAlive(deadPid()));
        // To kill(), 0 means the caller's process group and -1 means all processes it may signal,
        // so passing either on would report a living process.
        QVERIFY(!probe.isAlive(0));
        QVERIFY(!probe.isAlive(-1));
        // 1 << 40 has its low 32 bits all zero. Cut down to a 32-bit process id it would become 0,
        // so the range has to be checked before the conversion.
        QVERIFY(!probe.isAlive(Q_INT64_C(1) << 40));
    }

    // A record left by a process that has ended, or one holding our own id, is taken over.
    void staleRecordTakenOver_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::newRow("dead process") << deadPid();
        // Process ids are reused, so a record left by a dead holder can carry the id this process
        // has now. Treating it as a live holder would lock the program out because of itself.
        QTest::newRow("own id") << QCoreApplication::applicationPid();
        QTest::newRow("empty") << qint64(0);
    }

    void staleRecordTakenOver()
    {
        QFETCH(qint64, stored);
        const QString key = uniqueKey();
        QSharedMemory shm(key);
        // The segment exists before the guard does, so the guard must attach to it. The test stays
        // attached, which keeps the segment readable after the guard is gone.
        QVERIFY(shm.create(ProcessSingleton::SegmentSize));
        storePid(shm, stored);
        {
            ProcessSingleton guard(key);
            QCOMPARE(storedPid(shm), QCoreApplication::applicationPid());
            QCOMPARE(guard.readProcessPidFromShMem(), QCoreApplication::applicationPid());
        }
        // Releasing the guard writes 0 into the record, the same value as the "empty" row, so the
        // next guard finds no holder.
        QCOMPARE(storedPid(shm), qint64(0));
    }

    void liveHolderRefuses()
    {
        QProcess sleeper;
        sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(sleeper.waitForStarted());
        const QString key = uniqueKey();
        QSharedMemory shm(key);
        QVERIFY(shm.create(ProcessSingleton::SegmentSize));
        // The sleeping process knows nothing of the key; being alive under the recorded id is
        // enough for the guard to refuse.
        storePid(shm, sleeper.processId());
        QVERIFY_EXCEPTION_THROWN(ProcessSingleton guard(key), ProcessSingletonAlreadyInUseException);
        // The refused guard leaves the holder's record alone.
        QCOMPARE(storedPid(shm), sleeper.processId());
        sleeper.kill();
        sleeper.waitForFinished();
    }

    // Two real processes on one key: the second is refused while the first
    // lives; once the first is killed its record is taken over.
    void twoProcesses()
    {
        const QString key = uniqueKey();
        QProcess first;
        startHelper(first, key);
        expectRunning(first);

        QProcess second;
        startHelper(second, key);
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        // 42 is the exit code in the helper's config. Seeing it shows that the helper ended
        // through the refusal and not for another reason.
        QCOMPARE(second.exitCode(), 42);
        QVERIFY(second.readAllStandardError().contains("helper refused"));

        ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
        // SIGKILL runs no destructors, so the record still names the first helper. Waiting reaps
        // it; before that its id would still pass as alive and the next helper would be refused.
        QVERIFY(first.waitForFinished(10000));

        // The killed holder left its segment: the next copy attaches and takes over.
        // Its clean exit clears the record, so the copy after it starts afresh.
        for (const QByteArray &expected : {QByteArray("Shmem segment already exists"), QByteArray("Read pid:  0")}) {
            QProcess next;
            startHelper(next, key);
            expectRunning(next);
            // Closing the channel makes the helper's read return 0, which leads to quit() and an
            // ordinary exit. Its destructors run, and the second pass relies on that to find 0 in
            // the record.
            next.closeWriteChannel();
            QVERIFY(next.waitForFinished(10000));
            QCOMPARE(next.exitCode(), 0);
            QVERIFY(next.readAllStandardError().contains(expected));
        }
    }
};

QTEST_GUILESS_MAIN(TestMvApplication)
#include "tst_mvapplication.moc"
