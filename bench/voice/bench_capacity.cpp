// Capacity: as many simultaneous calls as the line pool holds (100), placed by SIPp, each streaming
// a G.711 file, answered by the engine and joined to a looping tone as the microphone and to a WAV
// recorder of its own (one output device mixes at most 25 lines); held for --hold seconds (60 by default). Figures:
// calls up at once, calls dropped (SIPp's failed calls and calls the engine ended early), and per call, from the
// engine's own statistics near the end of the hold, packet loss and the share of packets the jitter
// buffer discarded as late (median and worst call); the engine's CPU over the hold.
//   --hold=<seconds> (default 60)   --calls=<n> (default: the pool's size)
#include "BenchReport.h"
#include "MediaTestFiles.h"
#include "ProcCpu.h"
#include "SippRun.h"
#include "VoiceBenchEnv.h"

#include "MoIpLineManager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace
{
int gHoldSeconds = 60;
int gCalls = 0;
constexpr int kRate = 20; // calls per second while they are placed

double worst(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

void capacity(benchmark::State &state, VoiceBenchEnv *env)
{
    TALCoreEngine *e = env->engine();
    const int calls = gCalls;
    for (auto _ : state) {
        const int terminatedBefore = env->terminated();
        SippRun sipp;
        sipp.setWorkingDirectory(env->tempPath(QString()));
        if (!sipp.startLoad(QStringLiteral(VOICE_BENCH_SIPP_DIR "/call-stream.xml"),
                            QStringLiteral("127.0.0.1:%1").arg(env->sipPort()),
                            calls,
                            kRate,
                            gHoldSeconds * 1000)) {
            state.SkipWithError("SIPp did not start");
            return;
        }
        QElapsedTimer sinceStart;
        sinceStart.start();
        ProcCpu cpu(getpid());
        cpu.sample();
        int mostUp = 0;
        const bool allUp = VoiceBenchEnv::waitFor(
            [&] {
                mostUp = std::max(mostUp, int(env->liveLines().size()));
                return mostUp == calls;
            },
            30000 + 1000 * calls / kRate);
        // The statistics are read two seconds before the first call's hold ends.
        const qint64 readAt = qint64(gHoldSeconds) * 1000 - 2000;
        VoiceBenchEnv::waitFor(
            [&] {
                mostUp = std::max(mostUp, int(env->liveLines().size()));
                return sinceStart.elapsed() >= readAt;
            },
            gHoldSeconds * 1000 + 5000);
        cpu.sample();
        const int endedEarly = env->terminated() - terminatedBefore;
        std::vector<double> loss, late, rate;
        int withMedia = 0;
        for (int line : env->liveLines()) {
            bool ok = true;
            loss.push_back(e->getCallPacketLoss(line));
            late.push_back(e->getCallJitBuffPktLossPercent(line));
            const double rx = e->getCallStats(TAL::STAT_RTP_PKT_RX, line, 0, TAL::VAL_LAST, ok).toDouble();
            rate.push_back(rx);
            withMedia += rx > 0 ? 1 : 0;
        }
        const int exitCode = sipp.finish(60000 + 1000 * calls / kRate);
        env->hangUpAll();
        if (!allUp)
            std::fprintf(stderr, "only %d of %d calls were up at once\n", mostUp, calls);
        if (exitCode != 0)
            std::fprintf(stderr, "SIPp ended with %d:\n%s\n", exitCode, qPrintable(sipp.output().right(3000)));
        const int successful = std::max(0, sipp.successfulCalls());
        state.counters["calls_up_at_once"] = mostUp;
        state.counters["sipp_successful"] = successful;
        state.counters["dropped"] = std::max(calls - successful, endedEarly);
        state.counters["loss_pct_median"] = BenchReport::median(loss);
        state.counters["loss_pct_worst"] = worst(loss);
        state.counters["late_pct_median"] = BenchReport::median(late);
        state.counters["late_pct_worst"] = worst(late);
        state.counters["rx_pkts_median"] = BenchReport::median(rate);
        state.counters["calls_with_media"] = withMedia;
        state.counters["join_failures"] = env->joinFailures();
        state.counters["engine_cpu_pct"] = cpu.percentOfCore();
    }
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    gHoldSeconds = std::max(5, VoiceBenchEnv::takeArgument(argc, argv, "hold", 60));
    gCalls = VoiceBenchEnv::takeArgument(argc, argv, "calls", 0);
    if (!SippRun::available()) {
        std::fprintf(stderr, "sipp is not installed\n");
        return 1;
    }
    VoiceBenchEnv env;
    if (!env.start(false))
        return 1;
    TALCoreEngine *e = env.engine();
    if (gCalls <= 0)
        gCalls = e->getLinePool()->getTotalLines();
    const QString tone = env.tempPath(QStringLiteral("tone.wav"));
    if (!makeTone(tone, 440, 10) || !makeTone(env.tempPath(QStringLiteral("tone-ulaw.wav")), 440, 10, true))
        return 1;
    env.microphone = e->getFileInputDevice(tone, true, 0);
    if (env.microphone < 0) {
        std::fprintf(stderr, "no microphone file (%d)\n", env.microphone);
        return 1;
    }
    env.recordEachLine();
    benchmark::RegisterBenchmark("BM_Capacity", capacity, &env)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
    return BenchReport::run(argc, argv, [](const BenchReport &r) {
        r.heading("Capacity: simultaneous G.711 calls from SIPp answered by the engine");
        std::printf("  %-44s %12d\n", "calls placed", gCalls);
        std::printf("  %-44s %12d s\n", "hold", gHoldSeconds);
        r.figure("calls up at once", r.counter("BM_Capacity", "calls_up_at_once"), "calls");
        r.figure("calls whose RTP reached the engine", r.counter("BM_Capacity", "calls_with_media"), "calls");
        std::printf("  %-44s %12.0f\n", "calls dropped", r.counter("BM_Capacity", "dropped"));
        std::printf("  %-44s %12.3f %%\n", "packet loss per call, median", r.counter("BM_Capacity", "loss_pct_median"));
        std::printf("  %-44s %12.3f %%\n", "packet loss per call, worst", r.counter("BM_Capacity", "loss_pct_worst"));
        std::printf("  %-44s %12.3f %%\n",
                    "late packets per call, median",
                    r.counter("BM_Capacity", "late_pct_median"));
        std::printf("  %-44s %12.3f %%\n", "late packets per call, worst", r.counter("BM_Capacity", "late_pct_worst"));
        r.figure("engine CPU over the hold", r.counter("BM_Capacity", "engine_cpu_pct"), "% of a core");
    });
}
