#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

// The crash record written by a process that installed the program's handler.
class TestSignalHandler : public QObject
{
    Q_OBJECT

private:
    // Runs the helper with the record file; false when it did not end in time.
    static bool runHelper(QProcess &p, const QString &record, const char *mode)
    {
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/crash_helper"),
                {record, QLatin1String(mode)});
        return p.waitForFinished(10000);
    }

private slots:
    // A segmentation fault or an abort leaves the record and the default
    // action ends the process; a run that does not crash makes no file at all.
    void crashRecord_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<int>("signal");
        QTest::newRow("segfault") << QByteArray("segv") << 11;
        QTest::newRow("abort") << QByteArray("abort") << 6;
        QTest::newRow("clean exit") << QByteArray("clean") << 0;
        QTest::newRow("running") << QByteArray("alive") << 0;
    }

    void crashRecord()
    {
        QFETCH(QByteArray, mode);
        QFETCH(int, signal);
        QTemporaryDir dir;
        const QString record = dir.filePath(QStringLiteral("zcti4-run.dmp"));
        QProcess p;
        QVERIFY(runHelper(p, record, mode.constData()));
        if (mode == "clean" || mode == "alive") {
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 0);
            QVERIFY(!QFile::exists(record));
            return;
        }
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QCOMPARE(p.exitCode(), signal);
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        const QByteArray expectedHead =
            "FATAL: signal " + QByteArray::number(signal) + "\nZeltrona CTI 4 v. 4.5.23-r331ba3e\nBacktrace:\n";
        QVERIFY2(text.startsWith(expectedHead), text.constData());
        const QList<QByteArray> frames = text.mid(expectedHead.size()).trimmed().split('\n');
        QVERIFY2(frames.size() >= 3, text.constData());
        QVERIFY2(text.contains("crash_helper"), text.constData());
        // One record, the process ended by the signal itself.
        QCOMPARE(text.count("FATAL: signal"), 1);
        QCOMPARE(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    }
};

QTEST_GUILESS_MAIN(TestSignalHandler)
#include "tst_signalhandler.moc"
