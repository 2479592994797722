// The real program from process start to its main window logged in to the
// fake CTI server (the fakecti program, mode 0 session), five runs: the
// time until the window's log says it is connected (aim below 1.5 s), the
// resident memory of the program a second after login, and the longest gap
// between the ticks of the program's own GUI-thread watchdog (ZCTI_DIAGNOSTICS=
// stalls) until then. The anchor is the same start until the window's start
// line, before any network traffic.
//
// Under a display (DISPLAY set, e.g. xvfb-run) the program runs on xcb,
// otherwise offscreen.
#include "BenchReport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <algorithm>
#include <memory>

namespace
{

constexpr char connectedLine[] = "Successfully Connected to ZedaraziZID with username 201";
constexpr char startLine[] = "void ZPGui::start()";

QString fakeAddress;

QString binary(const char *relative)
{
    return QStringLiteral(ZCTI_BINARY_DIR "/") + QLatin1String(relative);
}

bool contains(const QString &path, const char *text)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
}

// Polls every 2 ms until `done` or the time is up; the elapsed time at success, -1 otherwise.
template<typename F>
double secondsUntil(const QElapsedTimer &clock, F done, int timeoutMs)
{
    while (clock.elapsed() < timeoutMs) {
        if (done())
            return clock.nsecsElapsed() / 1e9;
        QThread::msleep(2);
    }
    return -1;
}

void BM_StartToLoggedIn(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir root;
        const QString settings = root.filePath(QStringLiteral("settings"));
        QDir().mkpath(settings);
        QDir().mkpath(root.filePath(QStringLiteral("run")));
        QFile::setPermissions(root.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                        | QFileDevice::ExeOwner);
        QFile ini(settings + QStringLiteral("/zcti.ini"));
        if (!ini.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the settings");
            return;
        }
        ini.write(QStringLiteral("[CTI]\nZaddress=%1\nuser=201\nLanguage=0\neulaOk=true\nLicense=0\n")
                      .arg(fakeAddress)
                      .toUtf8());
        ini.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("MVTEST_DISABLE_SINGLETON"), QStringLiteral("1"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        env.insert(QStringLiteral("ZCTI_DIAGNOSTICS"), QStringLiteral("stalls"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        if (!env.contains(QStringLiteral("DISPLAY")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString log = settings + QStringLiteral("/zphone.log");
        const QString errors = root.filePath(QStringLiteral("zcti4.err"));

        QProcess program;
        program.setProcessEnvironment(env);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.setStandardErrorFile(errors);
        QElapsedTimer clock;
        clock.start();
        program.start(binary("zcti4_testpbx"),
                      {QStringLiteral("-o"), settings, QStringLiteral("-s"), QStringLiteral("-p"), QStringLiteral("secret")});
        if (!program.waitForStarted(10000)) {
            state.SkipWithError("zcti4_testpbx did not start");
            return;
        }
        const double started = secondsUntil(clock, [&] { return contains(log, startLine); }, 30000);
        const double loggedIn = secondsUntil(clock, [&] { return contains(log, connectedLine); }, 30000);
        if (started < 0 || loggedIn < 0) {
            program.kill();
            program.waitForFinished(5000);
            state.SkipWithError("the window did not log in");
            return;
        }
        QThread::msleep(1000);
        state.SetIterationTime(loggedIn);
        state.counters["window_start_s"] = started;
        state.counters["rss_mb"] = BenchReport::residentMegabytes(long(program.processId()));
        program.terminate();
        program.waitForFinished(10000);

        // The longest gap the watchdog wrote (each line is a new longest).
        QFile err(errors);
        qint64 longest = 0;
        if (err.open(QIODevice::ReadOnly)) {
            static const QRegularExpression gap(QStringLiteral("^GUI stall: longest gap (\\d+) ms"),
                                                QRegularExpression::MultilineOption);
            auto it = gap.globalMatch(QString::fromUtf8(err.readAll()));
            while (it.hasNext())
                longest = std::max(longest, it.next().captured(1).toLongLong());
        }
        state.counters["gui_stall_ms"] = double(longest);
    }
}

void summary(const BenchReport &r)
{
    const char *name = "BM_StartToLoggedIn";
    r.heading("Start-up of the real program to its main window logged in (fakecti, mode 0)");
    const double loggedIn = r.seconds(name);
    const double started = r.counter(name, "window_start_s");
    r.figure("process start to logged in (median)", loggedIn * 1000, "ms");
    r.figure("process start to the window's start (anchor)", started * 1000, "ms");
    r.figure("resident memory 1 s after login", r.counter(name, "rss_mb"), "MB");
    r.figure("longest GUI-thread gap until then", r.counter(name, "gui_stall_ms"), "ms");
    r.ratio("logged in / window start", loggedIn, started);
    r.ratio("logged in / 1.5 s", loggedIn, 1.5, BenchReport::AtMost, 1.0);
}

} // namespace

BENCHMARK(BM_StartToLoggedIn)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString ca = QStringLiteral(ZCTI_BINARY_DIR "/generated/test-cert/test-pbx-root-ca.pem");
    // The fake's output goes to a file, so that nothing has to read it while the runs go on.
    QTemporaryDir fakeDir;
    const QString fakeOut = fakeDir.filePath(QStringLiteral("fakecti.out"));
    QProcess fake;
    fake.setProcessChannelMode(QProcess::MergedChannels);
    fake.setStandardOutputFile(fakeOut);
    fake.start(binary("tests/support/fakecti/fakecti"),
               {QStringLiteral("--port"),
                QStringLiteral("0"),
                QStringLiteral("--script"),
                QStringLiteral(ZCTI_SOURCE_DIR "/tests/support/fakecti/mode0.script"),
                QStringLiteral("--ca-cert"),
                ca,
                QStringLiteral("--ca-key"),
                ca + QStringLiteral(".key")});
    QElapsedTimer clock;
    clock.start();
    secondsUntil(
        clock,
        [&] {
            QFile out(fakeOut);
            if (!out.open(QIODevice::ReadOnly))
                return false;
            for (const QByteArray &line : out.readAll().split('\n')) {
                if (line.startsWith("listening "))
                    fakeAddress = QString::fromUtf8(line.mid(10)).trimmed();
            }
            return !fakeAddress.isEmpty();
        },
        30000);
    if (fakeAddress.isEmpty()) {
        std::fprintf(stderr, "fakecti did not start\n");
        return 1;
    }
    const int code = BenchReport::run(argc, argv, summary);
    fake.terminate();
    fake.waitForFinished(5000);
    return code;
}
