// Tick jitter of the media clock at its 1 ms working period, as a device thread
// sees it (the gap between two wake-ups), on an idle and on a loaded machine.
// Anchor: a plain 1 ms sleep loop measured the same way.
#include "BenchReport.h"

#include "TimeTicker.h"
#include "VirtualDeviceGlobalConfig.h"

#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
// Gaps collected per benchmark iteration. At 1 ms each that is about two seconds, and p99 then
// sits at sorted index 1980, with 19 larger values above it.
constexpr int samples = 2000;

// Three busy threads (the share of the machine one engineer may take) on top of whatever else runs.
class Load
{
public:
    explicit Load(bool on)
    {
        if (!on)
            return;
        for (int i = 0; i < 3; ++i)
            m_threads.emplace_back([this] {
                // Volatile makes each addition a real memory access, so the compiler can't drop
                // the loop's work.
                volatile unsigned long long x = 0;
                // Relaxed order is enough because the flag publishes no other data; the join in
                // the destructor does the synchronising.
                while (!m_stop.load(std::memory_order_relaxed))
                    x = x + 1;
            });
    }
    ~Load()
    {
        // The flag must be set before joining, or the busy threads would never leave their loops.
        m_stop = true;
        for (auto &t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// Takes the gaps by value so that it can sort its own copy. The vector must not be empty, since
// back() and the index reads need an element.
void report(benchmark::State &state, std::vector<double> gaps)
{
    std::sort(gaps.begin(), gaps.end());
    state.counters["p50_ms"] = gaps[gaps.size() / 2];
    state.counters["p99_ms"] = gaps[gaps.size() * 99 / 100];
    state.counters["max_ms"] = gaps.back();
}

double msSince(Clock::time_point &last)
{
    // One clock reading both ends this gap and starts the next, so consecutive gaps add up to the
    // whole elapsed time.
    const auto now = Clock::now();
    const double gap = std::chrono::duration<double, std::milli>(now - last).count();
    last = now;
    return gap;
}

void BM_ClockTickGap(benchmark::State &state)
{
    Load load(state.range(0) != 0);
    QTemporaryDir dir;
    TALLogConfig logConfig;
    logConfig.logDirectory = dir.path();
    VirtualDeviceGlobalConfig registry(logConfig);
    // The ticker gets the counter and the waiters of the same registry that the loop below waits
    // on.
    TimeTickerConfig config(registry.getClockCounter());
    config.waiters = registry.getClockWaiters();
    TimeTicker clock(config);
    clock.changePeriod(clock.getWorkingPeriod());
    clock.start(QThread::TimeCriticalPriority);
    std::vector<double> gaps;
    for (auto _ : state) {
        gaps.clear();
        // This untimed wait lines the loop up with a tick, so the first gap doesn't start in the
        // middle of a period.
        registry.waitForClockMsecs(registry.getClockMsecs() + 1);
        auto last = Clock::now();
        for (int i = 0; i < samples; ++i) {
            // The target comes from the current count each time, so a late wake-up shows as one
            // long gap and not as a series of catch-up waits.
            registry.waitForClockMsecs(registry.getClockMsecs() + 1);
            gaps.push_back(msSince(last));
        }
    }
    // A QThread must have finished before its object is destroyed, hence stop() and then wait()
    // ahead of the end of scope.
    clock.stop();
    clock.wait();
    report(state, gaps);
}

void BM_SleepLoopAnchor(benchmark::State &state)
{
    Load load(state.range(0) != 0);
    std::vector<double> gaps;
    for (auto _ : state) {
        gaps.clear();
        auto last = Clock::now();
        for (int i = 0; i < samples; ++i) {
            // sleep_for blocks for at least the given time, so wake-up delay adds to each gap and
            // the loop drifts.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            gaps.push_back(msSince(last));
        }
    }
    report(state, gaps);
}
} // namespace

// ArgName makes the names end in loaded:0 and loaded:1, which main() spells out for its lookups.
// One iteration already holds the 2000 gaps.
BENCHMARK(BM_ClockTickGap)
    ->ArgName("loaded")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SleepLoopAnchor)
    ->ArgName("loaded")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    return BenchReport::run(
        argc,
        argv,
        [](const BenchReport &r) {
            r.heading("Gap between two media clock ticks at the 1 ms period, medians of the repetitions");
            for (const char *loaded : {"0", "1"}) {
                const std::string clock = std::string("BM_ClockTickGap/loaded:") + loaded;
                const std::string anchor = std::string("BM_SleepLoopAnchor/loaded:") + loaded;
                const std::string machine = loaded[0] == '1' ? "loaded" : "idle";
                r.figure("media clock, " + machine + ": p99", r.counter(clock, "p99_ms"), "ms");
                r.figure("anchor, 1 ms sleep loop, " + machine + ": p99", r.counter(anchor, "p99_ms"), "ms");
                r.ratio(machine + ": clock p99 / sleep loop p99",
                        r.counter(clock, "p99_ms"),
                        r.counter(anchor, "p99_ms"));
            }
        },
        3);
}
