// How long the GUI thread is busy with one refresh of the supervisor panel
// for 100 queues and 500 operators (each in three queues: 1500 cards): the
// live-statistics reply, the period replies of queues and operators, and a
// clock tick (the panel's clock and every card's elapsed pause, a second
// after the reply so that every card's text moves), each followed by the
// events it posts (painting, deferred deletes, layouts). The anchor is the first build of the same tables; the goal is
// below 50 ms per refresh. The panel is logged in as a supervisor to the
// fake CTI server, shown offscreen.
#include "BenchReport.h"
#include "SupervisorSession.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <map>
#include <memory>

namespace
{

const int kQueues = 100;
const int kOperators = 500;
const int kQueuesPerOperator = 3;

struct Fixture {
    SupervisorSession session;
    bool ready = false;

    Fixture()
    {
        ready = session.start(QStringLiteral("SUPERVISOR"), QStringLiteral("6.1"), QStringLiteral("1000"));
        const int states[] = {LINKORA::BLF_IDLE, LINKORA::BLF_INUSE, LINKORA::BLF_RINGING, LINKORA::BLF_ONHOLD};
        for (int i = 0; i < kOperators; ++i)
            session.addExten(QString::number(1000 + i), QStringLiteral("Operator %1").arg(i), states[i % 4]);
    }

    ZspMainWidget *panel() const
    {
        return session.panel.get();
    }

    // False when the panel was never shown.
    bool open()
    {
        session.openPanel(10);
        session.panel->resize(1600, 1000);
        session.panel->show();
        return QTest::qWaitForWindowExposed(session.panel.get());
    }
};

Fixture *fixture = nullptr;

// The live reply; `round` moves pauses and waiting calls so each refresh
// changes something; `newcomer` adds one more operator in three queues.
QueueStatsList liveReply(int round, bool newcomer = false)
{
    QueueStatsList list;
    const QDateTime now = QDateTime::currentDateTime();
    for (int q = 0; q < kQueues; ++q) {
        QueueStats queue;
        queue.id = QStringLiteral("q%1").arg(q, 3, 10, QLatin1Char('0'));
        queue.name = QStringLiteral("Queue %1").arg(q, 3, 10, QLatin1Char('0'));
        queue.currentCalls = (q + round) % 5;
        queue.longestHoldTime = now.addSecs(-60 * ((q + round) % 7));
        list << queue;
    }
    for (int o = 0; o < kOperators; ++o) {
        for (int k = 0; k < kQueuesPerOperator; ++k) {
            QueueOperatorStats op;
            op.operatorNum = QString::number(1000 + o);
            op.operatorName = op.operatorNum;
            op.membership = (o + k) % 2 ? LINKORA::MEMBERSHIP_DYNAMIC : LINKORA::MEMBERSHIP_STATIC;
            op.penalty = k;
            op.paused = (o + k + round) % 3 == 0;
            op.lastPauseChange = now.addSecs(-o);
            op.lastServedCall = now.addSecs(-10 * o);
            list[(o * 7 + k * 31) % kQueues].operatorList << op;
        }
    }
    if (newcomer) {
        for (int k = 0; k < kQueuesPerOperator; ++k) {
            QueueOperatorStats op;
            op.operatorNum = op.operatorName = QStringLiteral("0999");
            op.membership = LINKORA::MEMBERSHIP_DYNAMIC;
            list[k * 31].operatorList << op;
        }
    }
    return list;
}

QueuePeriodicStatsList queueStats(int period)
{
    QueuePeriodicStatsList list;
    list.period = period;
    for (int q = 0; q < kQueues; ++q) {
        QueuePeriodicStats s;
        s.queueId = QStringLiteral("q%1").arg(q, 3, 10, QLatin1Char('0'));
        s.period = period;
        s.servedCalls = q;
        s.servedAverageWaitingTime = q * 1.5;
        s.servedAverageConversationTime = q * 3.5;
        s.missedCalls = q % 4;
        list << s;
    }
    return list;
}

QueueOperatorPeriodicStatsList operatorStats(const QueueStatsList &live)
{
    QueueOperatorPeriodicStatsList list;
    for (const QueueStats &queue : live) {
        for (const QueueOperatorStats &op : queue.operatorList) {
            QueueOperatorPeriodicStats s;
            s.queueId = queue.id;
            s.operatorNum = op.operatorNum;
            s.period = LINKORA::PERIOD_TODAY;
            s.servedCalls = 3;
            s.conversationTime = 300;
            s.lastServedCall = op.lastServedCall;
            list << s;
        }
    }
    return list;
}

// Runs one step and the events it posted; seconds of GUI-thread time.
template<typename Step>
double timed(Step step)
{
    QElapsedTimer t;
    t.start();
    step();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return t.nsecsElapsed() / 1e9;
}

void BM_FirstBuild(benchmark::State &state)
{
    if (!fixture->ready) {
        state.SkipWithError("no session with the fake CTI server");
        return;
    }
    const QueueStatsList live = liveReply(0);
    for (auto _ : state) {
        if (!fixture->open()) {
            state.SkipWithError("the panel was not shown");
            return;
        }
        state.SetIterationTime(timed([&] {
            fixture->panel()->onQueueStatsRcvd(live);
        }));
    }
}

// A new panel, shown, with its tables built. The first build and what it
// posted (first layouts and paints) are the anchor's, not a refresh's.
bool openBuilt(benchmark::State &state)
{
    if (!fixture->ready) {
        state.SkipWithError("no session with the fake CTI server");
        return false;
    }
    if (!fixture->open()) {
        state.SkipWithError("the panel was not shown");
        return false;
    }
    timed([] {
        fixture->panel()->onQueueStatsRcvd(liveReply(0));
    });
    return true;
}

// Refreshes of the panel shown, or hidden (its refresh timer runs on while
// the window is closed; its clock does not).
void refreshes(benchmark::State &state, bool shown)
{
    if (!openBuilt(state))
        return;
    if (!shown)
        fixture->panel()->hide();
    int round = 0;
    double worst = 0;
    double refreshSum = 0;
    std::map<std::string, double> stepSums;
    for (auto _ : state) {
        QElapsedTimer sinceReply;
        sinceReply.start();
        const QueueStatsList live = liveReply(++round);
        const QueuePeriodicStatsList today = queueStats(LINKORA::PERIOD_TODAY);
        const QueuePeriodicStatsList lastHour = queueStats(LINKORA::PERIOD_LASTHOUR);
        const QueueOperatorPeriodicStatsList operators = operatorStats(live);
        const std::pair<const char *, std::function<void()>> steps[] = {
            {"live_ms",
             [&] {
                 fixture->panel()->onQueueStatsRcvd(live);
             }},
            {"queues_today_ms",
             [&] {
                 fixture->panel()->onAllQueuePeriodicStatsRcvd(today);
             }},
            {"queues_last_hour_ms",
             [&] {
                 fixture->panel()->onAllQueuePeriodicStatsRcvd(lastHour);
             }},
            {"operators_ms",
             [&] {
                 fixture->panel()->onAllOperatorPeriodicStatsRcvd(operators);
             }},
            {"clock_ms",
             [&] {
                 // The timer's own signal: the cards listen to it too.
                 QMetaObject::invokeMethod(fixture->panel()->clockTimer(), "timeout");
             }},
        };
        double busiest = 0;
        double total = 0;
        for (const auto &step : steps) {
            const bool clock = &step == &steps[4];
            if (clock && !shown)
                continue;
            if (clock && sinceReply.elapsed() < 1100)
                QTest::qSleep(int(1100 - sinceReply.elapsed()));
            const double s = timed(step.second);
            busiest = std::max(busiest, s);
            total += s;
            stepSums[step.first] += s * 1000;
        }
        worst = std::max(worst, busiest);
        state.SetIterationTime(busiest);
        refreshSum += total * 1000;
    }
    // Per step and for the whole refresh: the mean over the iterations.
    for (const auto &sum : stepSums)
        state.counters[sum.first] = benchmark::Counter(sum.second, benchmark::Counter::kAvgIterations);
    state.counters["refresh_total_ms"] = benchmark::Counter(refreshSum, benchmark::Counter::kAvgIterations);
    state.counters["worst_stall_ms"] = worst * 1000;
    state.counters["cards"] = double(kOperators * kQueuesPerOperator);
}

void BM_Refresh(benchmark::State &state)
{
    refreshes(state, true);
}

// A live reply in which an operator joins (first row) or leaves three queues.
void BM_MemberComesAndGoes(benchmark::State &state)
{
    if (!openBuilt(state))
        return;
    int round = 0;
    for (auto _ : state) {
        ++round;
        const QueueStatsList live = liveReply(round, round % 2);
        state.SetIterationTime(timed([&] {
            fixture->panel()->onQueueStatsRcvd(live);
        }));
    }
}

void BM_RefreshHidden(benchmark::State &state)
{
    refreshes(state, false);
}

void summary(const BenchReport &r)
{
    r.heading("Supervisor panel: 100 queues, 500 operators, 1500 cards");
    const double refresh = r.seconds("BM_Refresh") * 1000;
    const double first = r.seconds("BM_FirstBuild") * 1000;
    r.figure("longest GUI-thread step of a refresh (median)", refresh, "ms");
    r.figure("whole refresh, all steps (median)", r.counter("BM_Refresh", "refresh_total_ms"), "ms");
    r.figure("worst step seen", r.counter("BM_Refresh", "worst_stall_ms"), "ms");
    for (const char *step : {"live_ms", "queues_today_ms", "queues_last_hour_ms", "operators_ms", "clock_ms"})
        r.figure(std::string("  step ") + step + " (median of means)", r.counter("BM_Refresh", step), "ms");
    r.figure("panel hidden: longest step of a refresh (median)", r.seconds("BM_RefreshHidden") * 1000, "ms");
    for (const char *step : {"live_ms", "queues_today_ms", "queues_last_hour_ms", "operators_ms"})
        r.figure(std::string("  step ") + step + " (median of means)", r.counter("BM_RefreshHidden", step), "ms");
    r.figure("live reply with an operator joining or leaving (median)",
             r.seconds("BM_MemberComesAndGoes") * 1000,
             "ms");
    r.figure("first build of the tables (anchor)", first, "ms");
    r.ratio("refresh step / first build", refresh, first);
    r.ratio("refresh step / 50 ms", refresh, 50, BenchReport::AtMost, 1.0);
}

} // namespace

BENCHMARK(BM_FirstBuild)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberComesAndGoes)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshHidden)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fixture f;
    fixture = &f;
    const int code = BenchReport::run(argc, argv, summary, 3);
    fixture = nullptr;
    return code;
}
