/*
 * Tests the Tracewell logging library from the outside: records are streamed into loggers and then
 * read back from a memory writer or from the log file. The memory tests cover priorities, record
 * layout, time stamps and record lifetime; the file tests cover sharing, encoding, rotation,
 * threads and buffering. Each test takes a fresh instance, and file tests work in a temporary
 * folder, so no settings or records pass between them. The program also serves as its own child
 * process: with an environment variable set, main() logs two records and exits instead of running
 * the tests.
 */
#include "Tracewell.h"
#include "TracewellBufferedWriter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdlib>
#include <thread>
#include <vector>

// Qt Test calls each private slot as a test; a slot ending in _data fills the table over which its
// namesake runs, once for each row.
class TstTracewell : public QObject
{
    Q_OBJECT

private:
    // Each test gets instances and files of its own: the registry lives for the whole process.
    static Tracewell *freshInstance()
    {
        // The counter gives the names test-instance-1, test-instance-2 and so on, so characters or
        // formats set by one test do not reach another.
        static int n = 0;
        return Tracewell::instance(QStringLiteral("test-instance-%1").arg(++n), 0);
    }

    // A file that can't be opened gives an empty list, just like an empty file. Empty parts are
    // skipped, so the newline after the last record does not count as a line.
    static QStringList readLines(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // A delay of 0 has each record written at once; a long one such as 60000 keeps records in the
    // buffer for the length of a test.
    static std::unique_ptr<Logger> bufferedLogger(const QString &path, int flushDelayMs)
    {
        std::unique_ptr<Logger> log(freshInstance()->createFileLogger(QStringLiteral("B"), path));
        log->setFlushDelay(flushDelayMs);
        return log;
    }

private slots:
    // The name alone decides which instance is returned: another second argument still gives the
    // same pointer, another name a different one.
    void instancesAreNamedAndShared()
    {
        Tracewell *a = Tracewell::instance(QStringLiteral("Default Tracewell"), 0);
        QVERIFY(a);
        QCOMPARE(Tracewell::instance(QStringLiteral("Default Tracewell"), 2), a);
        QVERIFY(Tracewell::instance(QStringLiteral("TALLOGTAG"), 2) != a);
        QCOMPARE(a->name(), QStringLiteral("Default Tracewell"));
    }

    // A lower number is a more severe priority, and the level is the highest number still kept.
    // Level 100 keeps 0, 10, 50 and 100 and drops 1000, while -1 is below even the fatal 0.
    void verbosity_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QList<int>>("kept");
        const QList<int> all{0, 10, 50, 100, 1000, 10000, 100000};
        QTest::newRow("-1 drops all") << -1 << QList<int>{};
        QTest::newRow("0 keeps fatal") << 0 << QList<int>{0};
        QTest::newRow("100 keeps warnings") << 100 << QList<int>{0, 10, 50, 100};
        QTest::newRow("1000 default") << 1000 << QList<int>{0, 10, 50, 100, 1000};
        QTest::newRow("10000") << 10000 << QList<int>{0, 10, 50, 100, 1000, 10000};
        QTest::newRow("1000000 keeps all") << 1000000 << all;
    }

    void verbosity()
    {
        QFETCH(int, level);
        QFETCH(QList<int>, kept);
        Tracewell *tw = freshInstance();
        auto mem = tw->createMemoryWriter();
        std::unique_ptr<Logger> log(tw->createLogger(QStringLiteral("L")));
        log->addWriter(mem);
        log->setVerbosityAcceptedLevel(level);
        QCOMPARE(log->verbosityAcceptedLevel(), level);
        // The first number streamed into a logger is the record's priority; the second p is part
        // of the text.
        for (int p : {0, 10, 50, 100, 1000, 10000, 100000})
            *log << p << "prio" << p << TRWL::endl;
        QList<int> got;
        for (const LogEntry &e : mem->entries())
            got << e.priority;
        // Comparing the lists checks the order of the records as well as which ones were kept.
        QCOMPARE(got, kept);
    }

    void recordLayout()
    {
        Tracewell *tw = freshInstance();
        tw->setEnclosingCharacters(QLatin1Char('['), QLatin1Char(']'));
        tw->setSpacingCharacter(QLatin1Char(' '));
        tw->setTimeStampFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        auto mem = tw->createMemoryWriter();
        std::unique_ptr<Logger> log(tw->createLogger(QStringLiteral("ZPHONE")));
        log->addWriter(mem);
        log->setModuleName(QStringLiteral("ZPHONE"));
        *log << 1000 << "void ZPGui::start()" << QStringLiteral("count") << 42 << 2.5 << true
             << QStringList{QStringLiteral("a"), QStringLiteral("b")} << TRWL::endl;
        QCOMPARE(mem->count(), 1);
        const LogEntry e = mem->entries().first();
        QCOMPARE(e.module, QStringLiteral("ZPHONE"));
        // The text holds only the streamed values, joined by the spacing character. The priority,
        // the module and the stamp appear in the line but not here.
        QCOMPARE(e.text, QStringLiteral("void ZPGui::start() count 42 2.5 true (a, b)"));
        // The line puts stamp, module and priority in the enclosing characters, in that order,
        // ahead of the text.
        QRegularExpression re(
            QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\] \\[ZPHONE\\] \\[1000\\] void "
                           "ZPGui::start\\(\\) count 42"));
        QVERIFY2(re.match(e.line).hasMatch(), qPrintable(e.line));

        // Other characters, and a record ended by going out of scope instead of endl.
        tw->setEnclosingCharacters(QLatin1Char('<'), QLatin1Char('>'));
        // The logger already exists at this point, so the test also shows that new characters
        // apply to loggers made earlier.
        tw->setSpacingCharacter(QLatin1Char('|'));
        {
            *log << 100 << "x"
                 << "y";
        }
        // The second record had no endl; it is complete because its temporary object was destroyed
        // at the end of the statement.
        QCOMPARE(mem->count(), 2);
        QCOMPARE(mem->entries().at(1).text, QStringLiteral("x|y"));
        QVERIFY(mem->entries().at(1).line.contains(QStringLiteral("<ZPHONE>|<100>|x|y")));
    }

    // Stamps are local time in the zone as it was read once: a change of TZ
    // that no one announced (tzset) is not looked up again for each record.
    void stampIsLocalTimeOfTheZoneReadOnce()
    {
        // The variable belongs to the whole process, so the old value is kept and put back below.
        const QByteArray saved = qgetenv("TZ");
        // In this notation the sign is reversed: JST-9 is nine hours ahead of UTC, and PET5
        // further down is five hours behind.
        qputenv("TZ", "JST-9");
        // Makes the C library take over the new zone. The change to PET5 is deliberately not
        // followed by such a call until the old value is back.
        tzset();
        Tracewell *tw = freshInstance();
        tw->setTimeStampFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        auto mem = tw->createMemoryWriter();
        std::unique_ptr<Logger> log(tw->createLogger(QStringLiteral("Z")));
        log->addWriter(mem);
        QTest::qWait(5); // past the stamp a record just before may have left
        const QDateTime utc = QDateTime::currentDateTimeUtc();
        *log << 1000 << "a" << TRWL::endl;
        qputenv("TZ", "PET5");
        QTest::qWait(5); // another millisecond: the stamp is made anew
        *log << 1000 << "b" << TRWL::endl;
        // A null value means the variable was not set at all, which differs from set but empty, so
        // it is removed again rather than set.
        if (saved.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", saved);
        // The zone is restored before the checks, because a failing check returns from the
        // function at once and would leave later tests in the wrong zone.
        tzset();

        QCOMPARE(mem->count(), 2);
        for (const LogEntry &e : mem->entries()) {
            // Skips the opening bracket and takes the 19 characters of the format set above.
            const QDateTime stamp = QDateTime::fromString(e.line.mid(1, 19), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            // The local stamp is read as if it were UTC, so its distance from the real UTC time is
            // the zone's offset. With UTC 03:00:00 and a stamp of 12:00:00 that is 32400 seconds,
            // or 9 * 3600; PET5 would give -18000. Two seconds are allowed for the time between
            // taking utc and logging.
            const qint64 offset = utc.secsTo(QDateTime(stamp.date(), stamp.time(), Qt::UTC));
            QVERIFY2(qAbs(offset - 9 * 3600) <= 2, qPrintable(e.line));
            QCOMPARE(e.time.offsetFromUtc(), 9 * 3600);
        }
    }

    void fileLoggerWritesAndSharesFile()
    {
        QTemporaryDir dir;
        // The folder sub does not exist yet, so creating the logger has to create it too.
        const QString path = dir.filePath(QStringLiteral("sub/linkoraLog.txt"));
        Tracewell *tw = freshInstance();
        std::unique_ptr<Logger> a(
            tw->createFileLogger(QStringLiteral("A"), path, WriterConfig(), Tracewell::DEFAULT_OK));
        std::unique_ptr<Logger> b(tw->createFileLogger(QStringLiteral("B"), path));
        QVERIFY(a && b);
        a->setModuleName(QStringLiteral("LINKORA"));
        b->setModuleName(QStringLiteral("DB"));
        *a << 1000 << "first" << TRWL::endl;
        *b << 10 << "second" << TRWL::endl;
        // Flushing one logger is enough for both records, since both loggers write to the same
        // file.
        a->flush();
        const QStringList lines = readLines(path);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith(QStringLiteral("[LINKORA] [1000] first")));
        QVERIFY(lines[1].endsWith(QStringLiteral("[DB] [10] second")));
        // Neither the group nor others may read the log.
        QCOMPARE(QFile(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }

    // The file holds each record's text as UTF-8, whichever character of a
    // long line is the first beyond ASCII (within or after a block of them).
    void fileRecordsAreUtf8_data()
    {
        QTest::addColumn<QString>("text");
        // The text has 39 characters, and the \x7f near its end is the highest ASCII code. The
        // positions below lie at the start, at the end and on both sides of 16 and 32, where code
        // that works in blocks would switch.
        const QString ascii = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz~\x7f!");
        QTest::newRow("ascii only") << ascii;
        for (int at : {0, 7, 15, 16, 17, 31, 32, int(ascii.size()) - 1}) {
            // These characters take two, three and four bytes in UTF-8; the last one is also two
            // units long in a QString.
            for (const QString &other : {QStringLiteral("\u00e8"),
                                         QStringLiteral("\u00ff"),
                                         QStringLiteral("\u0080"),
                                         QStringLiteral("\u20ac"),
                                         QString::fromUtf8("\xf0\x9f\x93\x9e")}) {
                QString text = ascii;
                // Replaces as many units as the new character has. At position 38 only one unit is
                // left for the two-unit character, so that text grows from 39 to 40.
                text.replace(at, other.size(), other);
                QTest::addRow("U+%04x at %d", other.at(0).unicode(), at) << text;
            }
        }
    }

    void fileRecordsAreUtf8()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        std::unique_ptr<Logger> log(freshInstance()->createFileLogger(QStringLiteral("U"), path));
        *log << 1000 << text << TRWL::endl;
        log->flush();
        const QStringList lines = readLines(path);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].endsWith(QStringLiteral("[1000] ") + text), qPrintable(lines[0]));
    }

    void unopenableFile()
    {
        QTemporaryDir dir;
        // A plain file stands where the path needs a folder, so opening fails whatever rights the
        // user running the test has.
        QFile blocker(dir.filePath(QStringLiteral("notadir")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString path = dir.filePath(QStringLiteral("notadir/x.log"));
        Tracewell *tw = freshInstance();
        // With FAIL_ON_ERROR the caller gets null; with the default it gets a logger that can be
        // used but writes to no file.
        QVERIFY(!tw->createFileLogger(QStringLiteral("X"), path, WriterConfig(), Tracewell::FAIL_ON_ERROR));
        std::unique_ptr<Logger> lenient(tw->createFileLogger(QStringLiteral("X"), path));
        QVERIFY(lenient);
        *lenient << 10 << "goes nowhere" << TRWL::endl; // must not crash
    }

    void rotation_data()
    {
        // Both ways of writing must rotate alike: at once, and from a buffer whose delay outlasts
        // the test.
        QTest::addColumn<int>("flushDelayMs");
        QTest::newRow("each record written") << 0;
        QTest::newRow("records buffered") << 60000;
    }

    void rotation()
    {
        QFETCH(int, flushDelayMs);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rot.log"));
        WriterConfig cfg;
        cfg.maxFileSize = 1; // MiB
        // The count includes the current file, so .1 and .2 may exist beside it but .3 may not.
        cfg.maxFileCount = 3;
        Tracewell *tw = freshInstance();
        std::unique_ptr<Logger> log(tw->createFileLogger(QStringLiteral("R"), path, cfg));
        log->setFlushDelay(flushDelayMs);
        const QString payload(1000, QLatin1Char('x'));
        const int records = 4000; // ~4 MiB: more than the three files keep
        for (int i = 0; i < records; ++i)
            *log << 1000 << i << payload << TRWL::endl;
        log->flush();

        QVERIFY(QFile::exists(path));
        QVERIFY(QFile::exists(path + QStringLiteral(".1")));
        QVERIFY(QFile::exists(path + QStringLiteral(".2")));
        QVERIFY(!QFile::exists(path + QStringLiteral(".3")));
        for (const QString &p : {path + QStringLiteral(".1"), path + QStringLiteral(".2")}) {
            // A rotated file has reached the limit of 1 MiB and exceeds it by less than 2048
            // bytes. Records are a little over 1000 bytes each, so rotation must follow closely
            // once the limit is reached, with no record cut.
            const qint64 size = QFileInfo(p).size();
            QVERIFY2(size >= 1024 * 1024 && size < 1024 * 1024 + 2048, qPrintable(QString::number(size)));
        }
        // The newest record is last in the current file; the files hold consecutive records.
        const QStringList current = readLines(path);
        QVERIFY(!current.isEmpty());
        // Records are numbered from 0, so the last is 3999; the x after it is the start of the
        // payload.
        QVERIFY(current.last().contains(QStringLiteral("[1000] %1 x").arg(records - 1)));
        const QStringList older = readLines(path + QStringLiteral(".1"));
        const QRegularExpression num(QStringLiteral("\\[1000\\] (\\d+) "));
        const int lastOlder = num.match(older.last()).captured(1).toInt();
        const int firstCurrent = num.match(current.first()).captured(1).toInt();
        // Consecutive numbers across the file boundary show that rotation neither lost nor
        // repeated a record.
        QCOMPARE(firstCurrent, lastOlder + 1);
    }

    void concurrentWritersKeepRecordsWhole_data()
    {
        // Uses the same two rows: written at once and buffered.
        rotation_data();
    }

    void concurrentWritersKeepRecordsWhole()
    {
        QFETCH(int, flushDelayMs);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mt.log"));
        Tracewell *tw = freshInstance();
        const int threads = 8, perThread = 2000;
        WriterConfig noRotation;
        // Zero turns rotation off, so all 16000 records stay in the one file that is read below.
        noRotation.maxFileSize = 0;
        std::vector<std::unique_ptr<Logger>> loggers;
        for (int t = 0; t < threads; ++t) {
            // Each thread has its own logger, but all of them name the same path, so the threads
            // compete for one file.
            loggers.emplace_back(tw->createFileLogger(QStringLiteral("T%1").arg(t), path, noRotation));
            loggers.back()->setModuleName(QStringLiteral("T%1").arg(t));
            loggers.back()->setFlushDelay(flushDelayMs);
        }
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            // t is captured by value because the loop changes it while the threads run; the rest
            // outlives them, as they are joined below.
            workers.emplace_back([&, t] {
                // Length and letter depend on the thread: thread 3 writes 311 times the letter d.
                // A piece of another thread's record would break the comparison below.
                const QString body(200 + t * 37, QLatin1Char('a' + t));
                for (int i = 0; i < perThread; ++i)
                    *loggers[size_t(t)] << 1000 << t << i << body << "end" << TRWL::endl;
            });
        }
        for (auto &w : workers)
            w.join();
        // Flushed only after the join, when no thread can add further records.
        loggers.front()->flush();

        const QStringList lines = readLines(path);
        QCOMPARE(lines.size(), threads * perThread);
        const QRegularExpression re(
            QStringLiteral("^\\[[^\\]]+\\] \\[T(\\d)\\] \\[1000\\] (\\d) (\\d+) ([a-h]+) end$"));
        // Holds the record number expected next from each thread. Lines of different threads may
        // mix in any order.
        QVector<int> next(threads, 0);
        for (const QString &line : lines) {
            const auto m = re.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line.left(120)));
            const int t = m.captured(2).toInt();
            // The module in the prefix and the number in the text must name the same thread, or
            // parts of two records were joined.
            QCOMPARE(m.captured(1).toInt(), t);
            QCOMPARE(m.captured(4), QString(200 + t * 37, QLatin1Char('a' + t)));
            // Each thread's records stay in its own order.
            QCOMPARE(m.captured(3).toInt(), next[t]);
            ++next[t];
        }
    }

    // A record too large for its buffers to be kept leaves the records
    // after it whole, waiting or written at once.
    void largeRecordsAmongSmallOnes()
    {
        for (const int delayMs : {0, 60000}) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("large.log"));
            std::unique_ptr<Logger> log = bufferedLogger(path, delayMs);
            // Large and small records alternate, so each small one follows a buffer that has just
            // grown. The second large one ends in a character beyond ASCII, which is met only
            // after 70000 plain ones.
            const QStringList bodies = {QStringLiteral("small"),
                                        QString(100000, QLatin1Char('L')),
                                        QStringLiteral("after"),
                                        QString(70000, QLatin1Char('M')) + QStringLiteral("\u00e8"),
                                        QStringLiteral("last")};
            for (const QString &body : bodies)
                *log << 1000 << body << "end" << TRWL::endl;
            log->flush();
            const QStringList lines = readLines(path);
            QCOMPARE(lines.size(), bodies.size());
            const QRegularExpression stamp(QStringLiteral("^\\[[^\\]]+\\] \\[B\\] \\[1000\\] "));
            for (int i = 0; i < bodies.size(); ++i) {
                const QString &line = lines.at(i);
                const auto m = stamp.match(line);
                QVERIFY2(m.hasMatch(), qPrintable(line.left(80)));
                // Everything after the prefix is compared, not just the end of the line, so text
                // left over from an earlier record would show.
                QCOMPARE(line.mid(m.capturedLength()), bodies.at(i) + QStringLiteral(" end"));
            }
        }
    }

#if defined(__GLIBC__)
    // Once a large record is written, the memory it took goes back: the
    // thread's spare buffers and the writer's keep only a modest size.
    void largeRecordLeavesNoRoomBehind()
    {
        QTemporaryDir dir;
        std::unique_ptr<Logger> log = bufferedLogger(dir.filePath(QStringLiteral("room.log")), 0);
        const auto heap = [] {
            const struct mallinfo2 info = mallinfo2();
            // A large block may come from the heap or be mapped on its own; adding both figures
            // counts it either way.
            return qint64(info.uordblks) + qint64(info.hblkhd);
        };
        *log << 1000 << "warm up" << TRWL::endl;
        log->flush();
        // Measured after a first record, so that what the logger allocates once on first use is
        // not counted as growth.
        const qint64 before = heap();
        {
            // The inner scope frees the test's own string, which would otherwise be counted.
            const QString large(300000, QLatin1Char('L'));
            *log << 1000 << large << TRWL::endl;
        }
        *log << 1000 << "small" << TRWL::endl;
        log->flush();
        // The limit of 262144 bytes is less than the 300000 characters of the large record, so a
        // single buffer kept at that size fails the test.
        QVERIFY2(heap() - before < 256 * 1024, qPrintable(QString::number(heap() - before)));
    }
#endif

    // Buffered records wait for the delay, except that an error, a full
    // buffer, a flush and the writer's end write out everything waiting, in
    // the order it was logged.
    void bufferedRecordsWaitUntilDue()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("b.log"));
        std::unique_ptr<Logger> log = bufferedLogger(path, 60000);
        auto texts = [&] {
            QStringList out;
            // Splitting at spaces, fields 0 to 3 are date, time, module and priority; the text
            // starts at field 4.
            for (const QString &line : readLines(path))
                out << line.section(QLatin1Char(' '), 4);
            return out;
        };
        *log << 1000 << "one" << TRWL::endl;
        *log << -1 << "trace" << TRWL::endl; // always written, but no error
        *log << 100 << "warning" << TRWL::endl;
        QCOMPARE(texts(), QStringList());
        *log << 10 << "error" << TRWL::endl;
        // The error writes out all four records, with those that waited ahead of it.
        QCOMPARE(texts(), QStringLiteral("one trace warning error").split(QLatin1Char(' ')));

        *log << 1000 << "two" << TRWL::endl;
        // After the error, buffering goes on as before: the new record is not in the file yet.
        QCOMPARE(texts().size(), 4);
        log->flush();
        QCOMPARE(texts().last(), QStringLiteral("two"));

        const QString payload(1000, QLatin1Char('p'));
        int logged = 0;
        // Five lines are in the file so far. Records are added until the file grows without a
        // flush, which means the buffer was full; the limit of 1000 ends the loop if that never
        // happens.
        while (texts().size() == 5 && logged < 1000) {
            *log << 1000 << payload << TRWL::endl;
            ++logged;
        }
        // The buffer must have been written out before the payloads came to twice its allowed
        // size.
        QVERIFY2(logged * 1000 <= 2 * BufferedWriter::maxPendingBytes && texts().size() > 5,
                 qPrintable(QString::number(logged)));

        *log << 1000 << "last" << TRWL::endl;
        log.reset(); // the only owner of the writer
        QCOMPARE(texts().last(), QStringLiteral("last"));
    }

    void bufferedRecordsGoOutWithinTheDelay()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("d.log"));
        std::unique_ptr<Logger> log = bufferedLogger(path, 50);
        // The second round shows that the delay starts again after a first write.
        for (const char *text : {"first", "second"}) {
            *log << 1000 << text << TRWL::endl;
            // The file is read repeatedly until the text appears. The limit of 5 seconds is far
            // above the 50 ms delay, so a slow machine does not fail the test.
            QTRY_VERIFY_WITH_TIMEOUT(readLines(path).join(QLatin1Char('|')).endsWith(QLatin1String(text)), 5000);
        }
        QCOMPARE(readLines(path).size(), 2);
    }

    // A process that ends without deleting its loggers still writes out what they keep.
    void bufferedRecordsReachTheFileAtExit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("exit.log"));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // This variable sends the child, which is the same program, into logAndExit() instead of
        // the tests.
        env.insert(QStringLiteral("TRACEWELL_EXIT_TEST_LOG"), path);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        const QStringList lines = readLines(path);
        // Exactly two lines: the record still buffered when exit began, and the one logged by the
        // exit handler.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith(QStringLiteral("before exit")));
        QVERIFY(lines[1].endsWith(QStringLiteral("during exit")));
    }

    // Records streamed at the same time on one thread, and records a writer
    // keeps, each hold their own text whatever the records after them.
    void recordsKeepTheirOwnText()
    {
        Tracewell *tw = freshInstance();
        auto mem = tw->createMemoryWriter();
        std::unique_ptr<Logger> log(tw->createLogger(QStringLiteral("T")));
        log->addWriter(mem);
        const QString big(100000, QLatin1Char('b'));
        // This record stays open while another is begun and finished on the same thread, so the
        // two must not share a buffer.
        LogRecord outer = *log << 1000;
        outer << "outer";
        *log << 1000 << "inner" << big << TRWL::endl;
        outer << "end" << TRWL::endl;
        *log << 1000 << "short" << TRWL::endl;
        // Records are stored in the order they end, so inner comes before outer. The short one
        // after the large one must not carry any of its text.
        QCOMPARE(mem->texts(),
                 (QStringList{QStringLiteral("inner ") + big, QStringLiteral("outer end"), QStringLiteral("short")}));
        QVERIFY(mem->lines().at(0).endsWith(QStringLiteral("[1000] inner ") + big));
        QVERIFY(mem->lines().at(2).endsWith(QStringLiteral("[1000] short")));
    }

    void droppedRecordsEvaluateNothingExpensive()
    {
        Tracewell *tw = freshInstance();
        auto mem = tw->createMemoryWriter();
        std::unique_ptr<Logger> log(tw->createLogger(QStringLiteral("D")));
        log->addWriter(mem);
        log->setVerbosityAcceptedLevel(100);
        LogRecord r = *log << 1000;
        // A record is inactive as soon as its priority is over the level, so a caller can ask
        // before building costly text.
        QVERIFY(!r.active());
        r << "ignored" << TRWL::endl;
        QCOMPARE(mem->count(), 0);
    }
};

// The child of bufferedRecordsReachTheFileAtExit: logs, leaves its logger
// alive and exits; a handler that runs during exit logs once more.
static int logAndExit(const QString &path)
{
    // Static, because a function given to atexit cannot capture anything and still has to reach
    // the logger.
    static Logger *log = Tracewell::instance(QStringLiteral("exit"))->createFileLogger(QStringLiteral("E"), path);
    // With a delay of a minute, the timer cannot be what writes the records before the process
    // ends.
    log->setFlushDelay(60000);
    // Exit handlers run in reverse order of registration, so this one runs before those registered
    // while the logger was created.
    std::atexit([] {
        *log << 1000 << "during exit" << TRWL::endl;
    });
    *log << 1000 << "before exit" << TRWL::endl;
    // Does not return; it runs the exit handlers, and the logger is never deleted.
    std::exit(0);
}

int main(int argc, char **argv)
{
    // Checked before the application object is made, so the child logs and exits without one.
    const QString exitLog = qEnvironmentVariable("TRACEWELL_EXIT_TEST_LOG");
    if (!exitLog.isEmpty())
        return logAndExit(exitLog);
    QCoreApplication app(argc, argv);
    TstTracewell test;
    // The result is the number of failed tests, so the exit code is 0 only when all pass.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_tracewell.moc"
