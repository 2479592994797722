// The longest gap of the GUI thread while N calls ring at once: N IncomingCall
// events back to back from the fake CTI server, the lines and balloons they
// open left ringing (blinking) for a little more than a second, then their N
// FinishedCall events back to back, for N = 1, 5, 10, 20 and 30. The window
// is logged in, shown (offscreen unless a display is set), with 20,000
// contacts and 50,000 call records loaded. The gap is measured by a 2 ms
// timer of the GUI thread. The anchor is one call: the goal is every gap
// below 50 ms and 30 calls no more than twice one.
#include "BenchReport.h"
#include "DirectoryXml.h"
#include "FakeCtiServer.h"
#include "WindowFixture.h"
#include "ZPGui.h"
#include "wdgBalloonMessage.h"
#include "wdgIncomingCallLine.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTreeView>

#include <algorithm>
#include <cstdio>

namespace
{
const int kContacts = 20000;
const int kRecords = 50000;
const int kCounts[] = {1, 5, 10, 20, 30};

WindowFixture *fx = nullptr;
ZPGui *window = nullptr;
int callSerial = 0;

using namespace DirectoryXml;

// Ringing lines on the window's line stack.
int ringing()
{
    auto *stack = window->findChild<QStackedWidget *>(QStringLiteral("vLineLayout"));
    int n = 0;
    for (int i = 0; stack && i < stack->count(); ++i)
        n += qobject_cast<wdgIncomingCallLine *>(stack->widget(i)) != nullptr;
    return n;
}

int balloons()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += qobject_cast<wdgBalloonMessage *>(w) != nullptr;
    return n;
}

int rows(ZPGui &w, const char *view)
{
    auto *tree = w.findChild<QTreeView *>(QLatin1String(view));
    return tree && tree->model() ? tree->model()->rowCount() : 0;
}

// Runs the GUI thread's event loop until `done` holds or the time is up; the
// loop only looks every millisecond, so it adds no gap of its own.
template<typename F>
bool spinUntil(F done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start();
    if (!done())
        loop.exec();
    return done();
}

void spinFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    spinUntil(
        [&] {
            return clock.elapsed() >= ms;
        },
        ms + 1000);
}

bool loadWindow()
{
    if (!fx->setUp())
        return false;
    std::unique_ptr<ZPGui> w = fx->loggedIn(0);
    if (!w)
        return false;
    QByteArray bytes = phonebook(kContacts) + callRecords(kRecords, 0);
    // In pieces, as the network hands them over.
    for (int sent = 0; sent < bytes.size(); sent += 256 * 1024) {
        fx->server->sendBytes(bytes.mid(sent, 256 * 1024));
        QCoreApplication::processEvents();
    }
    if (!QTest::qWaitFor(
            [&] {
                return rows(*w, "tvContacts") == kContacts && rows(*w, "tvCdr") == kRecords;
            },
            600000))
        return false;
    if (!QTest::qWaitForWindowExposed(w.get()))
        return false;
    spinFor(500);
    window = w.release();
    return true;
}

// The events of `count` calls, each with its own channel (its line) and uid;
// half from numbers of the phonebook.
QString events(const char *name, int first, int count)
{
    QString xml;
    for (int i = first; i < first + count; ++i) {
        const QString number = i % 2 ? QStringLiteral("02%1").arg(1000000 + i % kContacts)
                                     : QStringLiteral("0612%1").arg(i, 6, 10, QLatin1Char('0'));
        const QString extra = el("RemoteChannel", QStringLiteral("SIP/trunk-%1").arg(i)) + el("Remote", number)
            + el("RemoteName", QStringLiteral("Caller %1").arg(i)) + el("CalledNum", QStringLiteral("201"));
        xml += FakeCtiServer::envelope(ctiEvent(QLatin1String(name),
                                                QStringLiteral("u%1").arg(i),
                                                QStringLiteral("SIP/201-%1").arg(i, 8, 16, QLatin1Char('0')),
                                                extra));
    }
    return xml;
}

void BM_CallsUpAtOnce(benchmark::State &state)
{
    if (!window) {
        state.SkipWithError("no window logged in to the fake CTI server");
        return;
    }
    const int count = int(state.range(0));
    double worst = 0;
    for (auto _ : state) {
        const int first = callSerial + 1;
        callSerial += count;
        QElapsedTimer sinceTick;
        qint64 gap = 0;
        QTimer watchdog;
        watchdog.setInterval(2);
        watchdog.setTimerType(Qt::PreciseTimer);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            gap = std::max(gap, sinceTick.restart());
        });
        sinceTick.start();
        watchdog.start();
        fx->server->send(events("IncomingCall", first, count));
        const bool rang = spinUntil(
            [&] {
                return ringing() == count;
            },
            20000);
        const qint64 ringGap = gap;
        gap = 0;
        // Every line blinks once a second.
        spinFor(1200);
        const qint64 blinkGap = gap;
        gap = 0;
        fx->server->send(events("FinishedCall", first, count));
        const bool ended = spinUntil(
            [&] {
                return ringing() == 0;
            },
            20000);
        spinFor(300);
        watchdog.stop();
        if (!rang || !ended) {
            state.SkipWithError("the calls did not ring or did not end");
            return;
        }
        const qint64 finishGap = gap;
        gap = std::max({ringGap, blinkGap, finishGap});
        worst = std::max(worst, double(gap));
        state.SetIterationTime(gap / 1000.0);
        state.counters["gap_ms"] = double(gap);
        // Where the longest gap was: while ringing began, while ringing, while ending.
        state.counters["ring_ms"] = double(ringGap);
        state.counters["blink_ms"] = double(blinkGap);
        state.counters["end_ms"] = double(finishGap);
        // The balloons close by their own animation: let them go before the next round.
        spinUntil(
            [&] {
                return balloons() == 0;
            },
            20000);
    }
}

void summary(const BenchReport &r)
{
    r.heading("Calls up at once: 20,000 contacts and 50,000 call records loaded");
    double one = 0;
    double thirty = 0;
    bool under = true;
    for (int count : kCounts) {
        const std::string name = "BM_CallsUpAtOnce/" + std::to_string(count);
        const double ms = r.counter(name, "gap_ms");
        std::printf("longest GUI gap, %d calls: %.1f ms\n", count, ms);
        under = under && ms < 50;
        if (count == 1)
            one = ms;
        if (count == 30)
            thirty = ms;
    }
    std::printf("every gap below 50 ms: %s\n", under ? "met" : "NOT met");
    // A gap of a few ms is the watchdog's own resolution: the anchor is never below 5 ms.
    const double anchor = std::max(one, 5.0);
    std::printf("gap ratio 30/1: %.2f (goal <= 2.00: %s)\n", thirty / anchor, thirty <= 2 * anchor ? "met" : "NOT met");
}
} // namespace

BENCHMARK(BM_CallsUpAtOnce)
    ->Arg(1)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    QApplication app(argc, argv);
    WindowFixture f;
    if (!f.startSuite())
        return 1;
    fx = &f;
    if (!loadWindow())
        std::fprintf(stderr, "the window did not log in or did not load its data\n");
    const int code = BenchReport::run(argc, argv, summary, 3);
    if (window) {
        window->quitApplication(false, false);
        delete window;
    }
    fx->tearDown();
    fx = nullptr;
    f.endSuite();
    return code;
}
