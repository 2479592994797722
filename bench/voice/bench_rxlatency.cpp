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
#include "PCMU_Codec.h"
#include "RawMediaNetworkAudioDevRingBuffer.h"
#include "SippRun.h"
#include "VoiceBenchEnv.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QtEndian>

#include <arpa/inet.h>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
int gWindowSeconds = 12;
constexpr int kWarmupSeconds = 3;

timespec plus(timespec t, qint64 ns)
{
    ns += t.tv_nsec;
    t.tv_sec += time_t(ns / 1000000000);
    t.tv_nsec = long(ns % 1000000000);
    return t;
}

qint64 diffNs(const timespec &a, const timespec &b)
{
    return (qint64(a.tv_sec) - qint64(b.tv_sec)) * 1000000000 + (a.tv_nsec - b.tv_nsec);
}

// Sends 20 ms G.711 packets from `socket` to the engine's port until stopped; packet i leaves at
// its nominal time plus a random delay of up to jitterMs, never before packet i - 1.
class PacedSender
{
public:
    PacedSender(int socket, quint16 port, int jitterMs)
        : m_socket(socket)
        , m_port(port)
        , m_jitterMs(jitterMs)
    {
        PCMU_Codec codec(MediaCodecInfo(0, QStringLiteral("PCMU"), 8000, 2, 1, true), nullptr);
        short pcm[160];
        for (int i = 0; i < 160; ++i)
            pcm[i] = short(8000 * std::sin(2 * M_PI * 400 * i / 8000.0)); // 400 Hz: whole periods per packet
        EncodingParams params;
        params.inputBytes = sizeof pcm;
        codec.encode(pcm, m_payload, &params);
        m_thread = std::thread([this] {
            run();
        });
    }
    ~PacedSender()
    {
        m_stop = true;
        m_thread.join();
    }
    quint64 sent() const
    {
        return m_sent;
    }

private:
    void run()
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(m_port);
        std::mt19937 random(62);
        std::uniform_int_distribution<qint64> delay(0, qint64(m_jitterMs) * 1000000);
        timespec start{}, last{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        last = start;
        unsigned char packet[12 + 160];
        for (quint32 i = 0; !m_stop; ++i) {
            timespec at = plus(start, qint64(i) * 20000000 + (m_jitterMs > 0 ? delay(random) : 0));
            if (diffNs(at, last) < 0)
                at = last;
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
            last = at;
            packet[0] = 0x80;
            packet[1] = i == 0 ? 0x80 : 0x00;
            qToBigEndian<quint16>(quint16(i), packet + 2);
            qToBigEndian<quint32>(i * 160, packet + 4);
            qToBigEndian<quint32>(0x6201u, packet + 8);
            std::memcpy(packet + 12, m_payload, 160);
            if (::sendto(m_socket, packet, sizeof packet, 0, reinterpret_cast<sockaddr *>(&to), sizeof to) > 0)
                ++m_sent;
        }
    }

    int m_socket;
    quint16 m_port;
    int m_jitterMs;
    char m_payload[400] = {};
    std::atomic<bool> m_stop{false};
    std::atomic<quint64> m_sent{0};
    std::thread m_thread;
};

void rxLatency(benchmark::State &state, VoiceBenchEnv *env)
{
    const int jitterMs = int(state.range(0));
    TALCoreEngine *e = env->engine();
    for (auto _ : state) {
        const int audio = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        ::bind(audio, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        ::getsockname(audio, reinterpret_cast<sockaddr *>(&addr), &length);
        const int holdMs = (kWarmupSeconds + gWindowSeconds + 5) * 1000;
        SippRun sipp;
        if (!sipp.start(QStringLiteral("call-outside-audio.xml"),
                        QStringLiteral("127.0.0.1:%1").arg(env->sipPort()),
                        1,
                        1,
                        holdMs,
                        {QStringLiteral("rtpport"), QString::number(ntohs(addr.sin_port))})) {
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
        {
            PacedSender sender(audio, quint16(e->getLocalRtpPort(line)), jitterMs);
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
        [](const BenchReport &r) {
            r.heading("Receive path latency, packet arrival to the output device's read");
            r.figure("p50 at 0 ms jitter", r.counter("BM_RxLatency/0", "p50_ms"), "ms");
            r.figure("p99 at 0 ms jitter", r.counter("BM_RxLatency/0", "p99_ms"), "ms");
            r.figure("p50 at 20 ms jitter", r.counter("BM_RxLatency/20", "p50_ms"), "ms");
            r.figure("p99 at 20 ms jitter", r.counter("BM_RxLatency/20", "p99_ms"), "ms");
            r.ratio("p99 at 20 ms jitter / 80 ms",
                    r.counter("BM_RxLatency/20", "p99_ms"),
                    80.0,
                    BenchReport::AtMost,
                    1.0);
        },
        repetitions);
}
