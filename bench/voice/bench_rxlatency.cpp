// Receive path latency: one call from SIPp answered by the engine and joined to the speaker of the
// test sound server; its audio comes from a paced sender in this program (G.711, 20 ms packets)
// that delays each packet by a random 0..J ms (J = 0 or 20), keeping their order, as a jittery
// network would. The engine's own arrival trace gives, per packet, the time from its arrival in the
// engine to the moment the speaker device took its last sample; p50 and p99 over the window.
// The de-jitter buffer is the engine's default unless --jb-min/--jb-max (ms) set every line's;
// --file-output=1 joins the line to a WAV recorder instead of the speaker, which leaves the sound
// server's own buffering out of the figures.
//   --window=<seconds> (default 12)   --repetitions=<n> (default 3; --benchmark_repetitions overrides it)
//   --jb-min=<ms>   --jb-max=<ms>
#include "BenchReport.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "NetworkAudioReaderThread.h"
#include "PacedRtpSender.h"
#include "RawMediaNetworkAudioDevRingBuffer.h"
#include "SippRun.h"
#include "VoiceBenchEnv.h"

#include <QtCore/QCoreApplication>

#include <arpa/inet.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
int gWindowSeconds = 12;
constexpr int kWarmupSeconds = 3;

void rxLatency(benchmark::State &state, VoiceBenchEnv *env)
{
    const int jitterMs = int(state.range(0));
    TALCoreEngine *e = env->engine();
    for (auto _ : state) {
        quint16 audioPort = 0;
        const int audio = VoiceBenchEnv::openLoopbackUdp(&audioPort);
        const int holdMs = (kWarmupSeconds + gWindowSeconds + 5) * 1000;
        SippRun sipp;
        if (!sipp.startLoad(QStringLiteral(VOICE_BENCH_SIPP_DIR "/call-outside-audio.xml"),
                            QStringLiteral("127.0.0.1:%1").arg(env->sipPort()),
                            1,
                            1,
                            holdMs,
                            {QStringLiteral("rtpport"), QString::number(audioPort)})) {
            ::close(audio);
            state.SkipWithError("SIPp did not start");
            return;
        }
        ArrivalTrace *trace = nullptr;
        int line = -1;
        VoiceBenchEnv::waitFor(
            [&] {
                if (env->liveLines().isEmpty())
                    return false;
                line = *env->liveLines().begin();
                auto *reader = dynamic_cast<NetworkAudioReaderThread *>(e->getLinePool()->getLine(line)->getNRT(0));
                if (reader && reader->getRing())
                    trace = reader->getRing()->enableArrivalTrace();
                return trace != nullptr;
            },
            20000);
        if (!trace) {
            sipp.finish(holdMs + 10000);
            std::fprintf(stderr, "SIPp:\n%s\n", qPrintable(sipp.output().right(3000)));
            ::close(audio);
            state.SkipWithError("the call did not come up");
            return;
        }
        double p50 = 0, p99 = 0, counted = 0, sent = 0, fill = 0, late = 0;
        short pcm[160];
        for (int i = 0; i < 160; ++i)
            pcm[i] = short(8000 * std::sin(2 * M_PI * 400 * i / 8000.0)); // 400 Hz: whole periods per packet
        char payload[160];
        VoiceBenchEnv::encodePcmu(pcm, payload);
        {
            PacedRtpSender sender(audio, quint16(e->getLocalRtpPort(line)), jitterMs, [&payload](quint32) {
                return payload;
            });
            VoiceBenchEnv::waitFor(
                [] {
                    return false;
                },
                kWarmupSeconds * 1000);
            trace->resetHistogram();
            const quint64 sent0 = sender.sent();
            VoiceBenchEnv::waitFor(
                [] {
                    return false;
                },
                gWindowSeconds * 1000);
            p50 = trace->percentileMs(0.50);
            p99 = trace->percentileMs(0.99);
            counted = double(trace->count());
            sent = double(sender.sent() - sent0);
            auto *reader = dynamic_cast<NetworkAudioReaderThread *>(e->getLinePool()->getLine(line)->getNRT(0));
            fill = reader && reader->getRing() ? double(reader->getRing()->getAvailableUsecs()) / 1000.0 : 0;
            late = e->getCallJitBuffPktLossPercent(line);
        }
        sipp.finish(holdMs + 10000);
        env->hangUpAll();
        ::close(audio);
        state.counters["p50_ms"] = p50;
        state.counters["p99_ms"] = p99;
        // Packets that reached the speaker, as a share of those sent in the window.
        state.counters["played_pct"] = sent > 0 ? 100.0 * counted / sent : 0;
        // Audio waiting in the de-jitter ring for the speaker at the end of the window.
        state.counters["ring_fill_ms"] = fill;
        state.counters["late_pct"] = late;
    }
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    gWindowSeconds = std::max(2, VoiceBenchEnv::takeArgument(argc, argv, "window", 12));
    const int repetitions = VoiceBenchEnv::takeArgument(argc, argv, "repetitions", 3);
    const int jitterMin = VoiceBenchEnv::takeArgument(argc, argv, "jb-min", -1);
    const int jitterMax = VoiceBenchEnv::takeArgument(argc, argv, "jb-max", -1);
    const bool fileOutput = VoiceBenchEnv::takeArgument(argc, argv, "file-output", 0) != 0;
    if (!SippRun::available()) {
        std::fprintf(stderr, "sipp is not installed\n");
        return 1;
    }
    VoiceBenchEnv env;
    if (!env.start(!fileOutput))
        return 1;
    env.output = fileOutput ? env.engine()->getFileOutputDevice(env.tempPath(QStringLiteral("heard.wav")))
                            : env.engine()->getAudioOutputDevice(QStringLiteral("zspk"), 8000, 16, 1);
    if (env.output < 0) {
        std::fprintf(stderr, "no output device (%d)\n", env.output);
        return 1;
    }
    int minimum = 0, maximum = 0;
    if ((jitterMin >= 0 || jitterMax >= 0) && env.engine()->getLineAudioJitterBufferSize(0, minimum, maximum) == 0
        && env.engine()->setLinesAudioJitterBufferSize(jitterMin >= 0 ? jitterMin : minimum,
                                                       jitterMax >= 0 ? jitterMax : maximum)
            != 0) {
        std::fprintf(stderr, "the jitter buffer size was refused\n");
        return 1;
    }
    env.engine()->getLineAudioJitterBufferSize(0, minimum, maximum);
    std::printf("de-jitter buffer of the lines: %d to %d ms; output: %s\n",
                minimum,
                maximum,
                fileOutput ? "WAV recorder" : "speaker of the test sound server");
    benchmark::RegisterBenchmark("BM_RxLatency", rxLatency, &env)
        ->Arg(0)
        ->Arg(20)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kSecond);
    return BenchReport::run(
        argc,
        argv,
        [maximum](const BenchReport &r) {
            r.heading("Receive path latency, packet arrival to the output device's read");
            r.figure("p50 at 0 ms jitter", r.counter("BM_RxLatency/0", "p50_ms"), "ms");
            r.figure("p99 at 0 ms jitter", r.counter("BM_RxLatency/0", "p99_ms"), "ms");
            r.figure("p50 at 20 ms jitter", r.counter("BM_RxLatency/20", "p50_ms"), "ms");
            r.figure("p99 at 20 ms jitter", r.counter("BM_RxLatency/20", "p99_ms"), "ms");
            // The de-jitter ring holds up to its maximum by design: the goal is that
            // and one packet more, never a ring that grows past it.
            r.ratio("p99 at 20 ms jitter / (de-jitter maximum + 20 ms)",
                    r.counter("BM_RxLatency/20", "p99_ms"),
                    double(maximum + 20),
                    BenchReport::AtMost,
                    1.0);
        },
        repetitions);
}
