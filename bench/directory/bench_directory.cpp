// The directory of a logged-in window filled from the fake CTI server with
// 20,000 contacts, 5,000 extensions and 50,000 call records: the time until
// the three views hold their rows, the longest gap between the ticks of a
// 5 ms watchdog timer in the GUI thread meanwhile (goal below 50 ms), the
// time to filter the contacts by one word (goal below 30 ms), the resident
// memory afterwards (goal below 300 MB), and the process's peak resident
// memory after the full logins of the run (three by default). The anchor is
// the same load with a tenth of the data.
#include "BenchReport.h"
#include "DirectoryFilterProxyModel.h"
#include "DirectoryXml.h"
#include "FakeCtiServer.h"
#include "WindowFixture.h"
#include "ZPGui.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QSortFilterProxyModel>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeView>

namespace
{
using namespace DirectoryXml;

// A size line of /proc/self/status ("VmRSS:", "VmHWM:") in megabytes.
double statusMegabytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

double residentMegabytes()
{
    return statusMegabytes("VmRSS:");
}

// The process's peak resident memory after the full logins so far.
double peakAfterFullLogins = 0;
int fullLogins = 0;

WindowFixture *fx = nullptr;
int uidOffset = 0;

int rows(ZPGui &w, const char *view)
{
    auto *tree = w.findChild<QTreeView *>(QLatin1String(view));
    return tree && tree->model() ? tree->model()->rowCount() : 0;
}

// One login with `scale` tenths of the full data.
void load(benchmark::State &state, int scale)
{
    const int contacts = 2000 * scale;
    const int extens = 500 * scale;
    const int records = 5000 * scale;
    for (auto _ : state) {
        state.PauseTiming();
        if (!fx->setUp()) {
            state.SkipWithError("the fake CTI server did not start");
            return;
        }
        std::unique_ptr<ZPGui> w = fx->loggedIn(0);
        if (!w) {
            state.SkipWithError("no login to the fake CTI server");
            return;
        }
        QByteArray bytes = (FakeCtiServer::envelope(phonebook(contacts)) + FakeCtiServer::envelope(extensions(extens))
                            + FakeCtiServer::envelope(callRecords(records, uidOffset)))
                               .toUtf8();
        uidOffset += records;
        QElapsedTimer sinceTick;
        qint64 worstGap = 0;
        QTimer watchdog;
        watchdog.setInterval(5);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            worstGap = std::max(worstGap, sinceTick.restart());
        });
        state.ResumeTiming();

        QElapsedTimer filled;
        filled.start();
        sinceTick.start();
        watchdog.start();
        // The fake server shares the GUI thread: it hands the data over in pieces, as the
        // network would, so that encrypting megabytes at once is not counted as the window's stall.
        int sent = 0;
        QTimer feeder;
        feeder.setInterval(0);
        QObject::connect(&feeder, &QTimer::timeout, [&] {
            constexpr int piece = 256 * 1024;
            fx->server->sendBytes(bytes.mid(sent, piece));
            sent += piece;
            if (sent >= bytes.size()) {
                feeder.stop();
                bytes = QByteArray(); // the client's memory is measured, not the server's
            }
        });
        feeder.start();
        const bool done = QTest::qWaitFor(
            [&] {
                return rows(*w, "tvContacts") == contacts && rows(*w, "tvExtensions") == extens
                    && rows(*w, "tvCdr") == records;
            },
            600000);
        const double fillSeconds = filled.nsecsElapsed() / 1e9;
        watchdog.stop();
        if (!done) {
            state.SkipWithError("the views were not filled");
            return;
        }
        state.SetIterationTime(fillSeconds);
        state.counters["gui_stall_ms"] = double(worstGap);

        auto *contactsView = w->findChild<QTreeView *>(QStringLiteral("tvContacts"));
        // Through the proxy's own setter, as the search field filters.
        auto *proxy = qobject_cast<DirectoryFilterProxyModel *>(contactsView->model());
        QElapsedTimer filter;
        filter.start();
        proxy->setFilterRegExp(QRegExp(QStringLiteral("surname42"), Qt::CaseInsensitive));
        state.counters["filter_ms"] = filter.nsecsElapsed() / 1e6;
        state.counters["filtered_rows"] = proxy->rowCount();
        proxy->setFilterRegExp(QRegExp());
        state.counters["rss_mb"] = residentMegabytes();
        if (scale == 10) {
            ++fullLogins;
            peakAfterFullLogins = statusMegabytes("VmHWM:");
        }

        state.PauseTiming();
        w->quitApplication(false, false);
        w.reset();
        fx->tearDown();
        state.ResumeTiming();
    }
}

void BM_LoginTenth(benchmark::State &state)
{
    load(state, 1);
}

void BM_LoginFull(benchmark::State &state)
{
    load(state, 10);
}

void summary(const BenchReport &r)
{
    r.heading("Directory at login: 20,000 contacts, 5,000 extensions, 50,000 call records");
    const double full = r.seconds("BM_LoginFull") * 1000;
    const double tenth = r.seconds("BM_LoginTenth") * 1000;
    r.figure("views filled (median)", full, "ms");
    r.figure("longest GUI-thread gap while filling", r.counter("BM_LoginFull", "gui_stall_ms"), "ms");
    r.figure("contacts filtered by one word", r.counter("BM_LoginFull", "filter_ms"), "ms");
    r.figure("resident memory after login", r.counter("BM_LoginFull", "rss_mb"), "MB");
    r.figure("views filled, a tenth of the data (anchor)", tenth, "ms");
    r.ratio("full / tenth", full, tenth);
    r.ratio("GUI gap / 50 ms", r.counter("BM_LoginFull", "gui_stall_ms"), 50, BenchReport::AtMost, 1.0);
    r.ratio("filter / 30 ms", r.counter("BM_LoginFull", "filter_ms"), 30, BenchReport::AtMost, 1.0);
    r.ratio("memory / 300 MB", r.counter("BM_LoginFull", "rss_mb"), 300, BenchReport::AtMost, 1.0);
    r.figure("logins with the full data", fullLogins, "");
    r.figure("peak resident memory after them", peakAfterFullLogins, "MB");
    r.ratio("peak / 300 MB", peakAfterFullLogins, 300, BenchReport::AtMost, 1.0);
}
} // namespace

BENCHMARK(BM_LoginTenth)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoginFull)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    QApplication app(argc, argv);
    WindowFixture f;
    if (!f.startSuite())
        return 1;
    fx = &f;
    const int code = BenchReport::run(argc, argv, summary, 3);
    fx = nullptr;
    f.endSuite();
    return code;
}
