/*
 * Runs the built zcti4 program as a child process and judges it from outside: by exit code, debug
 * output, the files it leaves behind and its command line under /proc. A test makes a temporary
 * root folder, prepares files below it, starts a Zcti4Run there, waits for a known text and ends
 * the program with a signal, unless the program ends by itself. Standard error gathers in one
 * buffer per run, so a later wait or check also sees text that came earlier. Settings files are
 * written before the start and read after the exit. ZCTI_BINARY_DIR must name the folder that
 * holds the program.
 */
#include "SimpleObfuscator.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>
#include <signal.h>

namespace
{

// One run of the built program in a private home: its own settings folder
// (-o), data folder, temporary folder (so the single-instance key is private
// to the test) and locale.
class Zcti4Run
{
public:
    // Only prepares the environment and folders and starts nothing, so a test can still change the
    // environment first, as fontConfigurationLoadsOnce does. Declare the temporary folder before
    // the run: destruction goes in reverse order, so the program is ended before its folder is
    // removed.
    Zcti4Run(const QString &root, bool singleton = false, const QString &locale = QStringLiteral("C"))
    {
        // Begins with the tester's own environment, so that whatever else the program needs is
        // inherited. The inserts below replace single values, for the child only.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
        env.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
        // LC_ALL outranks the other locale variables, so the tester's own LC_ settings cannot
        // change which language a test sees.
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.insert(QStringLiteral("LANG"), locale);
        // The sense is inverted: singleton=true writes "0" and leaves the single-instance check
        // on. Runs have it off unless asked, as only singleInstance needs it.
        env.insert(QStringLiteral("MVTEST_DISABLE_SINGLETON"), singleton ? QStringLiteral("0") : QStringLiteral("1"));
        // The settings folder is not made here; it comes from -o and is created by writeFile or
        // left to the program.
        for (const char *dir : {"/data", "/tmp", "/run"})
            QDir().mkpath(root + QLatin1String(dir));
        // The XDG rules want the runtime folder open to its owner only, and Qt complains on
        // standard error about other permissions.
        QFile::setPermissions(root + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        process.setProcessEnvironment(env);
    }

    // A failed QVERIFY returns from the test at once, possibly with the program still running.
    // Killing and reaping it here keeps it from outliving its folder. After a successful finish()
    // there is nothing left to do.
    ~Zcti4Run()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // With ZCTI_BINARY_DIR unset this yields "/zcti4", and the test then normally fails at
    // start().
    static QString program()
    {
        return qEnvironmentVariable("ZCTI_BINARY_DIR") + QStringLiteral("/zcti4");
    }

    // True means only that the process exists, not how far it has come; use waitFor() for that.
    // The arguments go over as a list without a shell, so paths need no quoting.
    bool start(const QStringList &args)
    {
        process.start(program(), args);
        return process.waitForStarted(10000);
    }

    // Waits until the program has written needle to its debug output.
    bool waitFor(const QByteArray &needle, int timeoutMs = 20000)
    {
        QElapsedTimer t;
        t.start();
        // The buffer is checked before the process state, so text that has already arrived counts
        // even if the program has ended since.
        while (!err.contains(needle)) {
            if (process.state() == QProcess::NotRunning || t.elapsed() > timeoutMs)
                return false;
            // Short slices let the loop notice an exit or the timeout, which can be overrun by
            // about one slice. The result is ignored because the wait follows standard output by
            // default, while the text sought is on standard error.
            process.waitForReadyRead(100);
            err += process.readAllStandardError();
        }
        return true;
    }

    // Call this only while the program runs: processId() is 0 otherwise, and kill() with 0
    // addresses the caller's own process group. It returns without waiting for any effect, so
    // finish() has to follow.
    void signal(int sig)
    {
        ::kill(static_cast<pid_t>(process.processId()), sig);
    }

    // Exit code, or -1000 when the program did not end normally in time.
    int finish(int timeoutMs = 20000)
    {
        // Also false for a process already known to have ended, so call finish() once and only on
        // a running program.
        if (!process.waitForFinished(timeoutMs))
            return -1000;
        // Collects what was written since the last read, so checks on err belong after finish().
        // Standard output is left unread for the test that wants it.
        err += process.readAllStandardError();
        // Death by an unhandled signal is not a NormalExit. A 0 after SIGTERM therefore proves
        // that the program caught the signal and left by itself; -1000 lies outside the 0 to 255
        // of real exit codes.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1000;
    }

    QProcess process;
    // Everything read from standard error since the start; it only grows and is not cleared
    // between waits.
    QByteArray err;
};

// Creates the parent folder too, because the tests write zcti.ini before the program has made its
// settings folder. A failed QVERIFY leaves only this helper: the failure is recorded, but the
// calling test goes on.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Every file below root whose content contains needle.
QStringList filesContaining(const QString &root, const QByteArray &needle)
{
    // Paths come back in directory order, unsorted, and begin with root as it was passed in.
    // Callers can therefore compare with a one-entry list built from the same root.
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // A file that cannot be opened is skipped without a message.
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
            found << f.fileName();
    }
    return found;
}

// Awaited as the sign that the main window is starting, and checked for absence where the program
// must stop earlier. It has to match the debug output byte for byte.
const QByteArray windowStarted = "void ZPGui::start()";

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. The tests share no state, as each has its own root folder.
class TestZcti4 : public QObject
{
    Q_OBJECT

private slots:
    void badCommandLineExits100_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("error");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")}
                                        << QByteArray("Unknown Parameter: bogus");
        QTest::newRow("missing value") << QStringList{QStringLiteral("-a")} << QByteArray("Missing parameter value: a");
        QTest::newRow("stray token") << QStringList{QStringLiteral("stray")}
                                     << QByteArray("Unknown Token on cmdline: stray");
        // The short and the long form name one option, so the second is a repeat; the error gives
        // the long name.
        QTest::newRow("option twice") << QStringList{QStringLiteral("-u"),
                                                     QStringLiteral("x"),
                                                     QStringLiteral("--username"),
                                                     QStringLiteral("y")}
                                      << QByteArray("Parameter already parsed: username");
        // The odd row out: the command line itself is well formed and only the file does not
        // exist, so the message has another form.
        QTest::newRow("missing -c file") << QStringList{QStringLiteral("-c"),
                                                        QStringLiteral("/nonexistent/provision.ini")}
                                         << QByteArray("\"/nonexistent/provision.ini\" not found!");
    }

    void badCommandLineExits100()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, error);
        QTemporaryDir root;
        Zcti4Run run(root.path());
        // The row's arguments come last on purpose: "-a" must be the final word to lack its value.
        QVERIFY(run.start(QStringList{QStringLiteral("-o"), root.filePath(QStringLiteral("settings"))} + args));
        QCOMPARE(run.finish(), 100);
        QVERIFY2(run.err.contains(error), run.err.constData());
        // Parser errors are also expected behind the "Failed to start" prefix. The row whose text
        // holds "not found" is exempt.
        if (!error.contains("not found"))
            QVERIFY(run.err.contains("Failed to start \"Zeltrona CTI 4\" : \"" + error));
    }

    // A newcomer is asked for the licence in the language of the system; a
    // refusal (here: the dialog ended by SIGTERM) ends the program with 20.
    void licenceRefusedExits20_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("english") << QStringLiteral("C") << QByteArray("ZCTI_EULA_ENG.txt");
        QTest::newRow("italian") << QStringLiteral("it_IT.UTF-8") << QByteArray("ZCTI_EULA_ITA.txt");
        QTest::newRow("spanish") << QStringLiteral("es_ES.UTF-8") << QByteArray("ZCTI_EULA_ESP.txt");
        // German has no licence text of its own here and falls back to the English one.
        QTest::newRow("german") << QStringLiteral("de_DE.UTF-8") << QByteArray("ZCTI_EULA_ENG.txt");
    }

    void licenceRefusedExits20()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, file);
        QTemporaryDir root;
        Zcti4Run run(root.path(), false, locale);
        QVERIFY(run.start({QStringLiteral("-o"), root.filePath(QStringLiteral("settings"))}));
        // SIGTERM must not come before the question is up, or the exit code would tell nothing
        // about a refusal.
        QVERIFY2(run.waitFor("Asking for licence acceptance:"), run.err.constData());
        QVERIFY2(run.waitFor(file), run.err.constData());
        run.signal(SIGTERM);
        QCOMPARE(run.finish(), 20);
        QVERIFY(!run.err.contains(windowStarted));
        // A missing key and a stored false both pass, since toBool() of an absent value is false.
        QSettings settings(root.filePath(QStringLiteral("settings/zcti.ini")), QSettings::IniFormat);
        QVERIFY(!settings.value(QStringLiteral("CTI/eulaOk")).toBool());
    }

    // With the licence accepted the main window opens; the command line and
    // the -c file reach the settings file, SIGTERM ends the program with 0,
    // and the password is never written in the clear.
    void acceptedLicenceOpensMainWindow()
    {
        QTemporaryDir root;
        const QString settingsDir = root.filePath(QStringLiteral("settings"));
        writeFile(settingsDir + QStringLiteral("/zcti.ini"), "[CTI]\neulaOk=true\n");
        const QString provision = root.filePath(QStringLiteral("provision.ini"));
        // The server address differs from the one given with -a, which shows who wins; user,
        // password and account come from this file alone.
        writeFile(provision,
                  "ctiServerIp=file.example\nusername=fileuser\npassword=Fil3Secret\nsipAccount=300\n"
                  "sipServerIp=10.0.0.2\nmode=1\n");

        Zcti4Run run(root.path());
        QVERIFY(run.start({QStringLiteral("-o"),
                           settingsDir,
                           QStringLiteral("-a"),
                           QStringLiteral("cmd.example"),
                           QStringLiteral("-c"),
                           provision}));
        QVERIFY2(run.waitFor(windowStarted), run.err.constData());
        run.signal(SIGTERM);
        QCOMPARE(run.finish(), 0);

        QSettings settings(settingsDir + QStringLiteral("/zcti.ini"), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("CTI"));
        QCOMPARE(settings.value(QStringLiteral("Zaddress")).toString(), QStringLiteral("cmd.example"));
        QCOMPARE(settings.value(QStringLiteral("user")).toString(), QStringLiteral("fileuser"));
        // Comparing with a fresh hide() works only as long as hide() gives the same result for the
        // same text.
        QCOMPARE(settings.value(QStringLiteral("password")).toString(),
                 SimpleObfuscator::hide(QStringLiteral("Fil3Secret")));
        QCOMPARE(settings.value(QStringLiteral("account")).toString(), QStringLiteral("300"));
        QCOMPARE(settings.value(QStringLiteral("SIPRegistrarAddress")).toString(), QStringLiteral("10.0.0.2"));

        QFile log(settingsDir + QStringLiteral("/zphone.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("Got SIGTERM, exiting cleanly..."));

        const QByteArray scrambled = SimpleObfuscator::hide(QStringLiteral("Fil3Secret")).toLatin1();
        QVERIFY(!run.err.contains("Fil3Secret") && !run.err.contains(scrambled));
        // The search covers the whole root, with log, data and temporary folders. The plain
        // password may stand only in the file this test wrote itself.
        QCOMPARE(filesContaining(root.path(), "Fil3Secret"), QStringList{provision});
        // Even the scrambled form may appear in the settings file only, so not in the log.
        QCOMPARE(filesContaining(root.path(), scrambled), QStringList{settingsDir + QStringLiteral("/zcti.ini")});
        // Nothing crashed: no crash record is left behind.
        QCOMPARE(QDir(root.filePath(QStringLiteral("data/ZCTI4"))).entryList({QStringLiteral("*.dmp")}, QDir::Files),
                 QStringList());
    }

    // The password of -p leaves the process's command line before the program
    // does anything else (no sample taken after its first output shows it),
    // and neither its text nor its length remains; the other options stay.
    void passwordLeavesCommandLine()
    {
        QTemporaryDir root;
        const QString settingsDir = root.filePath(QStringLiteral("settings"));
        writeFile(settingsDir + QStringLiteral("/zcti.ini"), "[CTI]\neulaOk=true\n");
        Zcti4Run run(root.path());
        QVERIFY(run.start({QStringLiteral("-o"),
                           settingsDir,
                           QStringLiteral("-u"),
                           QStringLiteral("cmduser"),
                           QStringLiteral("-p"),
                           QStringLiteral("Cmd1Secret")}));
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(run.process.processId()));
        QByteArray shown;
        int samples = 0;
        QElapsedTimer clock;
        clock.start();
        while (!run.err.contains(windowStarted) && clock.elapsed() < 20000) {
            // Taken before the command line is read. If output had arrived by then, the password
            // must already be gone; asking after the read could blame a sample that was older than
            // the first output.
            const bool begun = !run.err.isEmpty();
            QVERIFY(cmdline.open(QIODevice::ReadOnly));
            shown = cmdline.readAll();
            cmdline.close();
            ++samples;
            QVERIFY2(!(begun && shown.contains("Cmd1Secret")), shown.constData());
            // Paces the sampling at about 2 ms while still collecting output.
            run.process.waitForReadyRead(2);
            run.err += run.process.readAllStandardError();
        }
        QVERIFY2(run.err.contains(windowStarted), run.err.constData());
        // Guards against passing with hardly a look at the command line.
        QVERIFY(samples > 10);
        // The kernel separates arguments with null bytes, but here spaces are expected: the
        // program has replaced its command line with one joined text. It ends right after "-p"
        // with a single null byte, so no padding gives away the password's length.
        const QByteArray expected =
            (Zcti4Run::program() + QStringLiteral(" -o ") + settingsDir + QStringLiteral(" -u cmduser -p")).toUtf8();
        QCOMPARE(shown, expected + QByteArray(1, '\0'));
        run.signal(SIGTERM);
        QCOMPARE(run.finish(), 0);
    }

    // The screen probe and the window share one font configuration, loaded
    // while the probe starts: fontconfig's own trace shows its top file read once.
    void fontConfigurationLoadsOnce()
    {
        QTemporaryDir root;
        const QString settingsDir = root.filePath(QStringLiteral("settings"));
        writeFile(settingsDir + QStringLiteral("/zcti.ini"), "[CTI]\neulaOk=true\n");
        Zcti4Run run(root.path());
        // Adds to the environment the constructor prepared; this must come before start(), when
        // the child receives it.
        QProcessEnvironment env = run.process.processEnvironment();
        env.insert(QStringLiteral("FC_DEBUG"), QStringLiteral("1024"));
        run.process.setProcessEnvironment(env);
        QVERIFY(run.start({QStringLiteral("-o"), settingsDir, QStringLiteral("-s")}));
        QVERIFY2(run.waitFor(windowStarted), run.err.constData());
        run.signal(SIGTERM);
        QCOMPARE(run.finish(), 0);

        QByteArrayList loads;
        // The trace is on standard output, which waitFor() and finish() do not read, so the whole
        // of it is still here after the exit.
        for (const QByteArray &line : run.process.readAllStandardOutput().split('\n')) {
            // A load may print a second line ending in " done"; counting that too would show one
            // load as two.
            if (line.startsWith("\tLoading config file from ") && !line.endsWith(" done"))
                loads << line;
        }
        // Without any trace the test would prove nothing, and first() needs a non-empty list.
        QVERIFY(!loads.isEmpty());
        QCOMPARE(loads.count(loads.first()), 1);
    }

    // A second copy of the same user is refused with exit code 1 while the
    // first lives; once the first is gone for good its record is taken over.
    void singleInstance()
    {
        QTemporaryDir root;
        const QString settingsDir = root.filePath(QStringLiteral("settings"));
        writeFile(settingsDir + QStringLiteral("/zcti.ini"), "[CTI]\neulaOk=true\n");
        const QStringList args{QStringLiteral("-o"), settingsDir, QStringLiteral("-s")};

        // Held by pointer so that it can be destroyed in mid-test. All three runs use one root and
        // thus meet in the same temporary folder.
        auto first = std::make_unique<Zcti4Run>(root.path(), true);
        QVERIFY(first->start(args));
        // The first copy must be fully up before the second starts, or the two could race for the
        // record.
        QVERIFY2(first->waitFor(windowStarted), first->err.constData());

        Zcti4Run second(root.path(), true);
        QVERIFY(second.start(args));
        const QByteArray firstPid = QByteArray::number(first->process.processId());
        QVERIFY2(second.waitFor("Read pid:  " + firstPid), second.err.constData());
        // The refusal message box is up; SIGTERM closes it.
        second.signal(SIGTERM);
        QCOMPARE(second.finish(), 1);
        QVERIFY(!second.err.contains(windowStarted));

        // SIGKILL cannot be caught, so the first copy has no chance to remove its record.
        first->signal(SIGKILL);
        // Also reaps the child: until then its pid still exists as a zombie and could pass for a
        // living process. finish() would return -1000 here, as this is no normal exit.
        first->process.waitForFinished(10000);
        first.reset();

        Zcti4Run third(root.path(), true);
        QVERIFY(third.start(args));
        // Reading the dead copy's pid shows that the old record was still there and was taken
        // over, not simply absent.
        QVERIFY2(third.waitFor("Read pid:  " + firstPid), third.err.constData());
        QVERIFY2(third.waitFor(windowStarted), third.err.constData());
        third.signal(SIGTERM);
        QCOMPARE(third.finish(), 0);
    }
};

// The test itself needs no display, only a QCoreApplication.
QTEST_GUILESS_MAIN(TestZcti4)
#include "tst_zcti4.moc"
