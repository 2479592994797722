// The directory of a logged-in window filled from the fake CTI server with
// 20,000 contacts, 5,000 extensions and 50,000 call records: the time until
// the three views hold their rows, the longest gap between the ticks of a
// 5 ms watchdog timer in the GUI thread meanwhile (goal below 50 ms), the
// time to filter the contacts by one word (goal below 30 ms), the resident
// memory afterwards (goal below 200 MB), the process's peak resident memory
// after the full logins of the run (five by default; goal below 230 MB), and
// the heap each contact, extension and call record takes against its wire
// size and against plain vectors of the same fields (goal: a contact within
// 1 KB). The anchor of the times is the same load with a tenth of the data.
#include "BenchReport.h"
#include "DirectoryFilterProxyModel.h"
#include "DirectoryXml.h"
#include "FakeCtiServer.h"
#include "GuiWatchdog.h"
#include "WindowFixture.h"
#include "ZPGui.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QSortFilterProxyModel>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeView>

#include <malloc.h>

#include <vector>

namespace
{
using namespace DirectoryXml;

// The heap in use (brk and mmap), in bytes: what the data costs, whatever
// the allocator has not yet given back.
double heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

// The anchor: the same fields in plain vectors of Qt strings, one string a field.
struct PlainContact {
    QString uuid, first, last, company, work, mobile, email;
};
struct PlainExten {
    QString first, last, exten;
    int logged = 0, blf = 0;
};
struct PlainCall {
    QString caller, called, date, uid;
    int direction = 0, status = 0, duration = 0;
};

// Heap bytes a record of each kind takes in plain vectors.
struct PlainCost {
    double contact = 0, exten = 0, call = 0;
};

PlainCost plainCost(int contacts, int extens, int records)
{
    PlainCost cost;
    const auto s = [](const QByteArray &bytes) {
        return QString::fromUtf8(bytes);
    };
    {
        const double before = heapBytes();
        std::vector<PlainContact> v;
        v.reserve(contacts);
        for (int i = 0; i < contacts; ++i)
            v.push_back({s('c' + num(i)),
                         s("Name" + num(i)),
                         s("Surname" + num(i % 997)),
                         s("Company " + num(i % 101)),
                         s("02 " + num(1000000 + i)),
                         s("+39 333 " + num(2000000 + i)),
                         s("name" + num(i) + "@example.com")});
        cost.contact = (heapBytes() - before) / contacts;
    }
    {
        const double before = heapBytes();
        std::vector<PlainExten> v;
        v.reserve(extens);
        for (int i = 0; i < extens; ++i)
            v.push_back({s("Op" + num(i)), s("Ext"), s(num(1000 + i)), 1, i % 3});
        cost.exten = (heapBytes() - before) / extens;
    }
    {
        const double before = heapBytes();
        std::vector<PlainCall> v;
        v.reserve(records);
        for (int i = 0; i < records; ++i)
            v.push_back({s(i % 2 ? "02" + num(1000000 + i % 5000) : QByteArray("201")),
                         s(i % 2 ? QByteArray("201") : num(1000 + i % 5000)),
                         s("2024-03-10 10:20:30"),
                         s(num(i)),
                         i % 2 ? 1 : 4,
                         8,
                         i % 4000});
        cost.call = (heapBytes() - before) / records;
    }
    return cost;
}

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
        // One message after the other, each once the view before has its
        // rows, so that the heap each kind of record takes can be told apart.
        struct Part {
            QByteArray bytes;
            const char *view;
            int rows;
            double heap = 0;
            double wire = 0;
        };
        std::vector<Part> parts;
        parts.push_back({phonebook(contacts), "tvContacts", contacts});
        parts.push_back({extensions(extens), "tvExtensions", extens});
        parts.push_back({callRecords(records, uidOffset), "tvCdr", records});
        uidOffset += records;
        double wireBytes = 0;
        for (Part &part : parts) {
            part.wire = part.bytes.size();
            wireBytes += part.wire;
        }
        GuiWatchdog watchdog;
        state.ResumeTiming();

        QElapsedTimer filled;
        filled.start();
        watchdog.start();
        // The fake server shares the GUI thread: it hands the data over in pieces, as the
        // network would, so that encrypting megabytes at once is not counted as the window's stall.
        size_t stage = 0;
        int sent = 0;
        double heapBefore = heapBytes();
        QTimer feeder;
        feeder.setInterval(0);
        QObject::connect(&feeder, &QTimer::timeout, [&] {
            constexpr int piece = 256 * 1024;
            if (stage >= parts.size()) {
                feeder.stop();
                return;
            }
            Part &part = parts[stage];
            if (sent < part.bytes.size()) {
                fx->server->sendBytes(part.bytes.mid(sent, piece));
                sent += piece;
                if (sent >= part.bytes.size()) {
                    // The client's memory is measured, not the server's.
                    heapBefore -= part.bytes.capacity();
                    part.bytes = QByteArray();
                }
                return;
            }
            if (rows(*w, part.view) != part.rows)
                return;
            // mallinfo2 walks the allocator's free lists: milliseconds that
            // are the benchmark's, not the window's.
            QElapsedTimer probe;
            probe.start();
            const double now = heapBytes();
            watchdog.exclude(probe.elapsed());
            part.heap = now - heapBefore;
            heapBefore = now;
            ++stage;
            sent = 0;
        });
        feeder.start();
        const bool done = QTest::qWaitFor(
            [&] {
                return stage >= parts.size();
            },
            600000);
        const double fillSeconds = filled.nsecsElapsed() / 1e9;
        watchdog.stop();
        if (!done) {
            state.SkipWithError("the views were not filled");
            return;
        }
        state.SetIterationTime(fillSeconds);
        state.counters["gui_stall_ms"] = double(watchdog.longestMs());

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
        state.counters["contact_bytes"] = parts[0].heap / contacts;
        state.counters["exten_bytes"] = parts[1].heap / extens;
        state.counters["call_bytes"] = parts[2].heap / records;
        state.counters["data_mb"] = (parts[0].heap + parts[1].heap + parts[2].heap) / (1024 * 1024);
        state.counters["wire_mb"] = wireBytes / (1024 * 1024);
        state.counters["contact_wire"] = parts[0].wire / contacts;
        state.counters["call_wire"] = parts[2].wire / records;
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
    r.ratio("memory / 200 MB", r.counter("BM_LoginFull", "rss_mb"), 200, BenchReport::AtMost, 1.0);
    r.figure("logins with the full data", fullLogins, "");
    r.figure("peak resident memory after them", peakAfterFullLogins, "MB");
    r.ratio("peak / 230 MB", peakAfterFullLogins, 230, BenchReport::AtMost, 1.0);

    r.heading("Heap the data takes in the client, bytes a record (full data)");
    const PlainCost plain = plainCost(20000, 5000, 50000);
    const double contact = r.counter("BM_LoginFull", "contact_bytes");
    const double call = r.counter("BM_LoginFull", "call_bytes");
    r.figure("the three kinds together", r.counter("BM_LoginFull", "data_mb"), "MB");
    r.figure("their wire size", r.counter("BM_LoginFull", "wire_mb"), "MB");
    r.figure("a contact", contact, "B");
    r.figure("  on the wire", r.counter("BM_LoginFull", "contact_wire"), "B");
    r.figure("  in a plain vector (anchor)", plain.contact, "B");
    r.ratio("contact / wire", contact, r.counter("BM_LoginFull", "contact_wire"));
    r.ratio("contact / plain vector", contact, plain.contact);
    r.ratio("contact / 1 KB", contact, 1024, BenchReport::AtMost, 1.0);
    r.figure("an extension", r.counter("BM_LoginFull", "exten_bytes"), "B");
    r.figure("  in a plain vector (anchor)", plain.exten, "B");
    r.figure("a call record", call, "B");
    r.figure("  on the wire", r.counter("BM_LoginFull", "call_wire"), "B");
    r.figure("  in a plain vector (anchor)", plain.call, "B");
    r.ratio("call record / wire", call, r.counter("BM_LoginFull", "call_wire"));
    r.ratio("call record / plain vector", call, plain.call);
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
    const int code = BenchReport::run(argc, argv, summary, 5);
    fx = nullptr;
    f.endSuite();
    return code;
}
