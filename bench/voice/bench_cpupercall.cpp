// CPU per call: N simultaneous G.711 calls placed by the voice engine to one baresip, and in the
// same run the same N calls placed by a second baresip to a third. Every caller mixes a looping
// 440 Hz tone file into its calls and writes what it hears to a file per call, so both callers do
// the same work. CPU is taken over a window once all calls are up: for each baresip from
// /proc/<pid>/stat of its process, for the engine from its own threads only (EngineThreadsCpu: the
// harness's thread, which runs in this process too, is left out). The figure is percent of one core
// per call, and the engine's as a ratio to baresip's; with it the context switches of those threads
// per call and second. First, with no call up, the idle registered engine against an idle baresip
// (budget: half a percent of one core).
//   --window=<seconds> (default 6) the measuring window of each repetition
//   --idle-window=<seconds> (default 30) the window of the idle measurement
//   --repetitions=<n> (default 3; --benchmark_repetitions overrides it)
#include "BaresipPeer.h"
#include "BenchReport.h"
#include "EngineThreadsCpu.h"
#include "MediaTestFiles.h"
#include "ProcCpu.h"
#include "VoiceBenchEnv.h"

#include "MoIpLineManager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace
{
int gWindowSeconds = 6;
int gIdleWindowSeconds = 30;
constexpr double kIdleBudgetPercent = 0.5;

struct Callers {
    BaresipPeer bob; // answers the engine
    BaresipPeer carl; // calls dora
    BaresipPeer dora;
    bool start()
    {
        BaresipPeer::Options options;
        options.toneSeconds = 180;
        options.dumpAudio = false;
        options.extraConfig = QStringLiteral("call_max_calls 128");
        for (BaresipPeer *p : {&bob, &carl, &dora})
            p->setOptions(options);
        return bob.start(QStringLiteral("bob"), true) && dora.start(QStringLiteral("dora"), true)
            && carl.start(QStringLiteral("carl"), true);
    }
};

void cpuPerCall(benchmark::State &state, VoiceBenchEnv *env)
{
    const int calls = int(state.range(0));
    TALCoreEngine *e = env->engine();
    for (auto _ : state) {
        auto peers = std::make_unique<Callers>();
        if (!peers->start()) {
            state.SkipWithError("baresip did not start");
            return;
        }
        for (int i = 0; i < calls; ++i) {
            if (e->startAudioCall(peers->bob.uri()) < 0) {
                state.SkipWithError("the engine refused a call");
                return;
            }
        }
        peers->carl.repeatCommand(QStringLiteral("dial"), peers->dora.uri(), calls);
        const bool up = VoiceBenchEnv::waitFor(
            [&] {
                return env->liveLines().size() == calls
                    && peers->dora.output().count(QLatin1String("Call established")) >= calls;
            },
            20000 + 500 * calls);
        if (!up) {
            std::fprintf(stderr,
                         "calls up: engine %d, baresip %d of %d\n",
                         int(env->liveLines().size()),
                         int(peers->dora.output().count(QLatin1String("Call established"))),
                         calls);
            state.SkipWithError("not every call was established");
            env->hangUpAll();
            return;
        }
        VoiceBenchEnv::runEventsFor(1500);
        EngineThreadsCpu engine;
        ProcCpu bob(peers->bob.pid()), carl(peers->carl.pid()), dora(peers->dora.pid());
        const auto received = [&] {
            quint64 n = 0;
            for (int line : env->liveLines()) {
                bool ok = true;
                n += e->getCallStats(TAL::STAT_RTP_PKT_RX, line, 0, TAL::VAL_LAST, ok).toULongLong();
            }
            return n;
        };
        const quint64 received0 = received();
        bool ok = engine.sample() && bob.sample() && carl.sample() && dora.sample();
        VoiceBenchEnv::runEventsFor(gWindowSeconds * 1000);
        ok = ok && engine.sample() && bob.sample() && carl.sample() && dora.sample();
        const quint64 received1 = received();
        const bool allStillUp = env->liveLines().size() == calls;
        env->hangUpAll();
        if (!ok || !allStillUp) {
            state.SkipWithError(ok ? "a call ended during the window" : "a process ended during the window");
            return;
        }
        state.counters["libtal_pct_per_call"] = engine.percentOfCore() / calls;
        state.counters["baresip_pct_per_call"] = carl.percentOfCore() / calls;
        state.counters["bob_pct_per_call"] = bob.percentOfCore() / calls;
        state.counters["dora_pct_per_call"] = dora.percentOfCore() / calls;
        state.counters["harness_pct"] = engine.harnessPercentOfCore();
        state.counters["libtal_cs_per_call_s"] = engine.switchesPerSecond() / calls;
        state.counters["baresip_cs_per_call_s"] = carl.switchesPerSecond() / calls;
        state.counters["ratio"] = carl.percentOfCore() > 0 ? engine.percentOfCore() / carl.percentOfCore() : 0;
        // Packets the engine received per call and second: 50 when the far end's audio flows.
        state.counters["rx_pkts_per_call_s"] = double(received1 - received0) / calls / gWindowSeconds;
    }
}
void idleCpu(benchmark::State &state, VoiceBenchEnv *env)
{
    BaresipPeer::Options options;
    options.dumpAudio = false;
    BaresipPeer bob;
    bob.setOptions(options);
    if (!bob.start(QStringLiteral("bob"), true)) {
        state.SkipWithError("baresip did not start");
        return;
    }
    for (auto _ : state) {
        // Let start-up work (registration refreshes, the first probes) pass before the window.
        VoiceBenchEnv::runEventsFor(3000);
        EngineThreadsCpu engine;
        ProcCpu anchor(bob.pid());
        bool ok = engine.sample() && anchor.sample();
        VoiceBenchEnv::runEventsFor(gIdleWindowSeconds * 1000);
        ok = ok && engine.sample() && anchor.sample();
        if (!ok || !env->liveLines().isEmpty()) {
            state.SkipWithError("a process ended or a call came up during the window");
            return;
        }
        state.counters["engine_pct"] = engine.percentOfCore();
        state.counters["baresip_pct"] = anchor.percentOfCore();
        state.counters["engine_cs_per_s"] = engine.switchesPerSecond();
        state.counters["baresip_cs_per_s"] = anchor.switchesPerSecond();
    }
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    gWindowSeconds = VoiceBenchEnv::takeArgument(argc, argv, "window", 6);
    gIdleWindowSeconds = VoiceBenchEnv::takeArgument(argc, argv, "idle-window", 30);
    const int repetitions = VoiceBenchEnv::takeArgument(argc, argv, "repetitions", 3);
    if (!BaresipPeer::available()) {
        std::fprintf(stderr, "baresip or sox is not installed\n");
        return 1;
    }
    VoiceBenchEnv env;
    if (!env.start(false))
        return 1;
    TALCoreEngine *e = env.engine();
    const QString tone = env.tempPath(QStringLiteral("tone.wav"));
    if (!makeTone(tone, 440, 10))
        return 1;
    env.microphone = e->getFileInputDevice(tone, true, 0);
    env.recordEachLine();
    benchmark::RegisterBenchmark("BM_IdleCpu", idleCpu, &env)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("BM_CpuPerCall", cpuPerCall, &env)
        ->Arg(1)
        ->Arg(10)
        ->Arg(50)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kSecond);
    return BenchReport::run(
        argc,
        argv,
        [](const BenchReport &r) {
            r.heading("CPU per G.711 call (percent of one core), engine and baresip as callers");
            for (const char *n : {"1", "10", "50"}) {
                const std::string name = std::string("BM_CpuPerCall/") + n;
                r.figure(std::string("engine, ") + n + " calls", r.counter(name, "libtal_pct_per_call"), "% per call");
                r.figure(std::string("baresip, ") + n + " calls",
                         r.counter(name, "baresip_pct_per_call"),
                         "% per call");
                r.ratio(std::string("engine / baresip, ") + n + " calls",
                        r.counter(name, "libtal_pct_per_call"),
                        r.counter(name, "baresip_pct_per_call"),
                        BenchReport::AtMost,
                        1.5);
                r.figure(std::string("engine context switches, ") + n + " calls",
                         r.counter(name, "libtal_cs_per_call_s"),
                         "per call and s");
                r.figure(std::string("baresip context switches, ") + n + " calls",
                         r.counter(name, "baresip_cs_per_call_s"),
                         "per call and s");
                r.ratio(std::string("context switches engine / baresip, ") + n + " calls",
                        r.counter(name, "libtal_cs_per_call_s"),
                        r.counter(name, "baresip_cs_per_call_s"));
            }
            r.heading("CPU of an idle registered engine (percent of one core) and of an idle baresip");
            r.figure("engine, idle", r.counter("BM_IdleCpu", "engine_pct"), "% of a core");
            // An idle baresip with no registration arms no timer and sleeps through the whole window:
            // its figures are a measured zero, which the report's figure() would print as "not run".
            const bool idleRan = r.has("BM_IdleCpu");
            const double baresipIdle = r.counter("BM_IdleCpu", "baresip_pct");
            if (idleRan && baresipIdle == 0) {
                std::printf("  %-44s %12.3f %s\n", "baresip, idle", 0.0, "% of a core (no wake in the window)");
                std::printf("  %-44s %12s\n", "engine / baresip, idle", "anchor at 0");
            } else {
                r.figure("baresip, idle", baresipIdle, "% of a core");
                r.ratio("engine / baresip, idle", r.counter("BM_IdleCpu", "engine_pct"), baresipIdle);
            }
            r.ratio("engine idle / budget of 0.5 %",
                    r.counter("BM_IdleCpu", "engine_pct"),
                    kIdleBudgetPercent,
                    BenchReport::AtMost,
                    1.0);
            r.figure("engine context switches, idle", r.counter("BM_IdleCpu", "engine_cs_per_s"), "per s");
            const double baresipIdleSwitches = r.counter("BM_IdleCpu", "baresip_cs_per_s");
            if (idleRan && baresipIdleSwitches == 0)
                std::printf("  %-44s %12.3f %s\n", "baresip context switches, idle", 0.0, "per s");
            else
                r.figure("baresip context switches, idle", baresipIdleSwitches, "per s");
        },
        repetitions);
}
