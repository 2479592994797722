// The real program from process start to its main window logged in to the
// fake CTI server (the fakecti program, mode 0 session), five runs: the
// time until the window's log says it is connected (aim below 1.5 s), the
// resident memory of the program a second after login, and the longest gap
// between the ticks of the program's own GUI-thread watchdog (ZCTI_DIAGNOSTICS=
// stalls) from the connection request to a second after login (and, apart,
// before it). Times come from the window's own log time stamps. The anchor,
// run in turn with the program in each repetition, is a bare Qt Widgets
// window shown and one TLS handshake to the same server (startup_anchor).
//
// The watchdog ticks only once the event loop turns: the time from the
// window's first log line (its constructor) to the first tick is a gap of
// its own, counted with the watchdog's gaps as the window's build.
//
// Under a display (DISPLAY set, e.g. xvfb-run) the program runs on xcb,
// otherwise offscreen.
#include "BenchReport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{

constexpr char connectedLine[] = "Successfully Connected to ZedaraziZID with username 201";
// The last line of the window's build before it shows.
constexpr char startLine[] = "Gui setup completed - Connections ready.";
constexpr char connectLine[] = "void ZPGui::connectToZ() Connect to ZPBX requested";
constexpr char loggerLine[] = "ZPGui::initLogger";
constexpr char timeFormat[] = "yyyy-MM-dd hh:mm:ss.zzz";

QString fakeAddress;

QString binary(const char *relative)
{
    return QStringLiteral(ZCTI_BINARY_DIR "/") + QLatin1String(relative);
}

// The local time of the first log line that holds `text`, or an invalid time.
QDateTime logTime(const QString &path, const char *text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QDateTime();
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.contains(text) && line.startsWith('['))
            return QDateTime::fromString(QString::fromLatin1(line.mid(1, 23)),
                                         QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    }
    return QDateTime();
}

// The longest gap of the program's watchdog that began within [from, to).
qint64 longestGap(const QString &errors, const QDateTime &from, const QDateTime &to)
{
    QFile file(errors);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression gap(QStringLiteral("^GUI stall: gap (\\d+) ms ending (\\S+ \\S+)"),
                                        QRegularExpression::MultilineOption);
    qint64 longest = 0;
    auto it = gap.globalMatch(QString::fromUtf8(file.readAll()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const qint64 ms = m.captured(1).toLongLong();
        const QDateTime end = QDateTime::fromString(m.captured(2), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        const QDateTime begin = end.addMSecs(-ms);
        if (begin >= from && begin < to)
            longest = std::max(longest, ms);
    }
    return longest;
}

// The time of the watchdog's first tick: the first gap it writes is always
// a new longest one, ending at its second tick.
QDateTime firstTick(const QString &errors)
{
    QFile file(errors);
    if (!file.open(QIODevice::ReadOnly))
        return QDateTime();
    static const QRegularExpression gap(QStringLiteral("^GUI stall: gap (\\d+) ms ending (\\S+ \\S+)"),
                                        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = gap.match(QString::fromUtf8(file.readAll()));
    if (!m.hasMatch())
        return QDateTime();
    return QDateTime::fromString(m.captured(2), QLatin1String(timeFormat)).addMSecs(-m.captured(1).toLongLong());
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

// The anchor once: process start to the end of its handshake, in seconds; -1 on failure.
double anchorSeconds()
{
    QProcess anchor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    anchor.setProcessEnvironment(env);
    anchor.setStandardErrorFile(QProcess::nullDevice());
    const QDateTime launched = QDateTime::currentDateTime();
    anchor.start(binary("bench/startup/startup_anchor"),
                 {fakeAddress, QStringLiteral(ZCTI_BINARY_DIR "/generated/test-cert/test-pbx-root-ca.pem")});
    if (!anchor.waitForFinished(30000) || anchor.exitCode() != 0)
        return -1;
    const QByteArray out = anchor.readAllStandardOutput().trimmed();
    if (!out.startsWith("encrypted "))
        return -1;
    const QDateTime done = QDateTime::fromString(QString::fromLatin1(out.mid(10)), QLatin1String(timeFormat));
    return done.isValid() ? launched.msecsTo(done) / 1000.0 : -1;
}

void BM_StartToLoggedIn(benchmark::State &state)
{
    for (auto _ : state) {
        const double anchor = anchorSeconds();
        if (anchor < 0) {
            state.SkipWithError("the anchor (bare window and TLS handshake) failed");
            return;
        }
        state.counters["anchor_s"] = anchor;
        QTemporaryDir root;
        const QString settings = root.filePath(QStringLiteral("settings"));
        QDir().mkpath(settings);
        QDir().mkpath(root.filePath(QStringLiteral("run")));
        QFile::setPermissions(root.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
        const QDateTime launched = QDateTime::currentDateTime();
        program.start(
            binary("zcti4_testpbx"),
            {QStringLiteral("-o"), settings, QStringLiteral("-s"), QStringLiteral("-p"), QStringLiteral("secret")});
        if (!program.waitForStarted(10000)) {
            state.SkipWithError("zcti4_testpbx did not start");
            return;
        }
        const bool loggedIn = secondsUntil(
                                  clock,
                                  [&] {
                                      return contains(log, connectedLine);
                                  },
                                  30000)
            >= 0;
        if (!loggedIn) {
            program.kill();
            program.waitForFinished(5000);
            state.SkipWithError("the window did not log in");
            return;
        }
        QThread::msleep(1000);
        state.counters["rss_mb"] = BenchReport::residentMegabytes(long(program.processId()));
        program.terminate();
        program.waitForFinished(10000);

        // The window's own time stamps, so that polling adds nothing.
        const QDateTime started = logTime(log, startLine);
        const QDateTime connecting = logTime(log, connectLine);
        const QDateTime connected = logTime(log, connectedLine);
        if (!started.isValid() || !connecting.isValid() || !connected.isValid()) {
            state.SkipWithError("the window's log lacks its start or login lines");
            return;
        }
        state.SetIterationTime(launched.msecsTo(connected) / 1000.0);
        state.counters["window_start_s"] = launched.msecsTo(started) / 1000.0;
        state.counters["gui_stall_ms"] = double(longestGap(errors, connecting, connected.addMSecs(1000)));
        state.counters["gui_stall_startup_ms"] = double(longestGap(errors, launched, connecting));
        const QDateTime constructed = logTime(log, loggerLine);
        if (constructed.isValid())
            state.counters["window_constructing_s"] = launched.msecsTo(constructed) / 1000.0;
        const QDateTime ticking = firstTick(errors);
        qint64 build = longestGap(errors, launched, connecting);
        if (constructed.isValid() && ticking.isValid())
            build = std::max(build, constructed.msecsTo(ticking));
        state.counters["gui_build_gap_ms"] = double(build);
    }
}

void summary(const BenchReport &r)
{
    const char *name = "BM_StartToLoggedIn";
    r.heading("Start-up of the real program to its main window logged in (fakecti, mode 0)");
    const double loggedIn = r.seconds(name);
    const double started = r.counter(name, "window_start_s");
    r.figure("process start to logged in (median)", loggedIn * 1000, "ms");
    // Loading, the screen probe, the application object, fonts, command line
    // and licence check: what comes before the window.
    r.figure("process start to the window's first log line", r.counter(name, "window_constructing_s") * 1000, "ms");
    r.figure("process start to the window built", started * 1000, "ms");
    r.figure("resident memory 1 s after login", r.counter(name, "rss_mb"), "MB");
    // The watchdog writes gaps from 50 ms only: none means all were shorter.
    const auto gap = [&r, name](const char *label, const char *counter) {
        if (r.counter(name, counter) > 0)
            r.figure(label, r.counter(name, counter), "ms");
        else
            std::printf("  %-44s %12s\n", label, "< 50 ms");
    };
    gap("longest GUI-thread gap, login to 1 s after", "gui_stall_ms");
    gap("longest GUI-thread gap before the login", "gui_stall_startup_ms");
    r.figure("longest GUI-thread gap, window build", r.counter(name, "gui_build_gap_ms"), "ms");
    const double anchor = r.counter(name, "anchor_s");
    r.figure("bare window + TLS handshake (anchor)", anchor * 1000, "ms");
    r.ratio("logged in / bare window + TLS handshake", loggedIn, anchor, BenchReport::AtMost, 3.0);
    r.ratio("window build gap / 50 ms", r.counter(name, "gui_build_gap_ms"), 50, BenchReport::AtMost, 1.0);
    r.ratio("logged in / window built", loggedIn, started);
    r.ratio("logged in / 1.5 s", loggedIn, 1.5, BenchReport::AtMost, 1.0);
}

} // namespace

BENCHMARK(BM_StartToLoggedIn)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    const int code = BenchReport::run(argc, argv, summary, 5);
    fake.terminate();
    fake.waitForFinished(5000);
    return code;
}
