// Send-to-ear delay on the speaker path. A sender in this program is the far end (SIPp places the
// call, the audio comes from here): G.711 packets every 20 ms, silent but for a 60 ms 1 kHz burst
// once a second. The callee plays the call to the speaker of the test sound server, whose monitor
// a recorder in this program reads in 10 ms blocks; the delay of a burst is the time from the send
// of its first packet to the moment its first loud sample reached the recorder. Callees, in the
// same run on the same sound server: the engine (joined to its sound-card output) and baresip
// (its ALSA player, which reaches the server the way the engine's PortAudio does). Medians over the
// bursts of a window, its drift (the median of the last ten bursts less that of the first ten).
//   --window=<seconds> (default 20; 300 for the drift over a five-minute call)
//   --repetitions=<n> (default 3; --benchmark_repetitions overrides it)
#include "BaresipPeer.h"
#include "BenchReport.h"
#include "PacedRtpSender.h"
#include "SippRun.h"
#include "VoiceBenchEnv.h"

#include <QtCore/QCoreApplication>

#include <arpa/inet.h>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
int gWindowSeconds = 20;
constexpr int kWarmupSeconds = 3;
constexpr int kRate = 8000;
constexpr int kBurstEveryPackets = 50;
constexpr int kBurstPackets = 3;

// Times kept by two threads and read by the benchmark.
class Times
{
public:
    void add(qint64 ns)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ns.push_back(ns);
    }
    std::vector<qint64> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<qint64> out;
        out.swap(m_ns);
        return out;
    }

private:
    std::mutex m_mutex;
    std::vector<qint64> m_ns;
};

// Reads the speaker's monitor through parecord in 10 ms blocks and keeps the time of each sound
// that starts after a quiet spell.
class OnsetRecorder
{
public:
    explicit OnsetRecorder(Times *onsets)
        : m_onsets(onsets)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            // A short latency keeps the null sink's blocks short (see TestPulseServer::startRecording).
            ::execlp("parecord",
                     "parecord",
                     "--raw",
                     "--latency-msec=10",
                     "-d",
                     "spk.monitor",
                     "--rate=8000",
                     "--channels=1",
                     "--format=s16le",
                     static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (m_pid < 0) {
            ::close(fds[0]);
            return;
        }
        m_fd = fds[0];
        m_thread = std::thread([this] {
            run();
        });
    }
    ~OnsetRecorder()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const
    {
        return m_fd >= 0;
    }

private:
    void run()
    {
        qint16 block[80];
        int quietSamples = 0;
        for (;;) {
            const ssize_t got = ::read(m_fd, block, sizeof block);
            const qint64 now = PacedRtpSender::monotonicNs();
            if (got <= 0)
                break;
            const size_t n = size_t(got) / sizeof(qint16);
            for (size_t i = 0; i < n; ++i) {
                if (std::abs(int(block[i])) < 3000) {
                    ++quietSamples;
                    continue;
                }
                if (quietSamples >= kRate / 4)
                    m_onsets->add(now - qint64(n - i) * 1000000000 / kRate);
                quietSamples = 0;
            }
        }
    }

    Times *m_onsets;
    pid_t m_pid = -1;
    int m_fd = -1;
    std::thread m_thread;
};

// Per burst, the delay to the first onset within the next second (ms); bursts without one are left out.
std::vector<double> delays(const std::vector<qint64> &bursts, const std::vector<qint64> &onsets)
{
    std::vector<double> out;
    size_t k = 0;
    for (qint64 sent : bursts) {
        while (k < onsets.size() && onsets[k] < sent)
            ++k;
        if (k < onsets.size() && onsets[k] - sent < 1000000000)
            out.push_back(double(onsets[k] - sent) / 1e6);
    }
    return out;
}

// An even UDP port that is free now, with the one above it, for baresip's RTP and RTCP.
quint16 freeRtpPort()
{
    for (int i = 0; i < 50; ++i) {
        quint16 port = 0;
        const int probe = VoiceBenchEnv::openLoopbackUdp(&port);
        ::close(probe);
        port &= 0xfffe;
        int a = -1, b = -1;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a = ::socket(AF_INET, SOCK_DGRAM, 0);
        addr.sin_port = htons(port);
        const bool first = ::bind(a, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
        b = ::socket(AF_INET, SOCK_DGRAM, 0);
        addr.sin_port = htons(quint16(port + 1));
        const bool second = ::bind(b, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
        ::close(a);
        ::close(b);
        if (first && second && port > 1024)
            return port;
    }
    return 0;
}

void sendToEar(benchmark::State &state, VoiceBenchEnv *env)
{
    const bool baresip = state.range(0) != 0;
    TALCoreEngine *e = env->engine();
    std::unique_ptr<BaresipPeer> callee;
    const quint16 baresipRtp = baresip ? freeRtpPort() : 0;
    if (baresip) {
        BaresipPeer::Options options;
        options.dumpAudio = false;
        options.extraConfig = QStringLiteral("module alsa.so\nrtp_ports %1-%2").arg(baresipRtp).arg(baresipRtp + 1);
        options.audioPlayer = QStringLiteral("alsa,default");
        callee = std::make_unique<BaresipPeer>();
        callee->setOptions(options);
        if (!callee->start(QStringLiteral("alice"), true)) {
            state.SkipWithError("baresip did not start");
            return;
        }
    }
    for (auto _ : state) {
        quint16 ourPort = 0;
        const int audio = VoiceBenchEnv::openLoopbackUdp(&ourPort);
        const int holdMs = (kWarmupSeconds + gWindowSeconds + 3) * 1000;
        SippRun sipp;
        const QString target = baresip ? QStringLiteral("127.0.0.1:%1").arg(callee->sipPort())
                                       : QStringLiteral("127.0.0.1:%1").arg(env->sipPort());
        if (!sipp.startLoad(QStringLiteral(VOICE_BENCH_SIPP_DIR "/call-outside-audio.xml"),
                            target,
                            1,
                            1,
                            holdMs,
                            {QStringLiteral("rtpport"), QString::number(ourPort)})) {
            ::close(audio);
            state.SkipWithError("SIPp did not start");
            return;
        }
        int calleePort = -1;
        VoiceBenchEnv::waitFor(
            [&] {
                if (baresip)
                    return callee->output().contains(QLatin1String("Call established"));
                if (env->liveLines().isEmpty())
                    return false;
                calleePort = e->getLocalRtpPort(*env->liveLines().begin());
                return calleePort > 0;
            },
            20000);
        if (baresip)
            calleePort = callee->output().contains(QLatin1String("Call established")) ? int(baresipRtp) : -1;
        if (calleePort <= 0) {
            if (baresip)
                std::fprintf(stderr, "baresip:\n%s\n", qPrintable(callee->output().right(3000)));
            sipp.finish(holdMs + 10000);
            std::fprintf(stderr, "SIPp:\n%s\n", qPrintable(sipp.output().right(2000)));
            ::close(audio);
            state.SkipWithError("the call did not come up");
            return;
        }
        Times bursts, onsets;
        short pcm[160];
        for (int i = 0; i < 160; ++i)
            pcm[i] = short(16000 * std::sin(2 * M_PI * 1000 * i / double(kRate)));
        char tone[160], silence[160];
        VoiceBenchEnv::encodePcmu(pcm, tone);
        std::memset(pcm, 0, sizeof pcm);
        VoiceBenchEnv::encodePcmu(pcm, silence);
        std::vector<double> d;
        {
            OnsetRecorder recorder(&onsets);
            PacedRtpSender sender(
                audio,
                quint16(calleePort),
                0,
                [&](quint32 i) {
                    return i % kBurstEveryPackets < kBurstPackets ? tone : silence;
                },
                [&](quint32 i, qint64 sentNs) {
                    if (i % kBurstEveryPackets == 0)
                        bursts.add(sentNs);
                });
            VoiceBenchEnv::runEventsFor(kWarmupSeconds * 1000);
            bursts.take();
            onsets.take();
            VoiceBenchEnv::runEventsFor(gWindowSeconds * 1000);
            // The last burst's sound may still be on its way.
            std::vector<qint64> sent = bursts.take();
            VoiceBenchEnv::runEventsFor(1000);
            d = delays(sent, onsets.take());
        }
        sipp.finish(holdMs + 10000);
        env->hangUpAll();
        ::close(audio);
        if (d.size() < 3) {
            state.SkipWithError("too few bursts were heard");
            return;
        }
        const size_t n = std::min<size_t>(10, d.size() / 2);
        state.counters["delay_ms"] = BenchReport::median(d);
        state.counters["drift_ms"] = BenchReport::median(std::vector<double>(d.end() - n, d.end()))
            - BenchReport::median(std::vector<double>(d.begin(), d.begin() + n));
        state.counters["heard_pct"] = 100.0 * double(d.size()) / std::max(1.0, double(gWindowSeconds));
    }
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    gWindowSeconds = std::max(5, VoiceBenchEnv::takeArgument(argc, argv, "window", 20));
    const int repetitions = VoiceBenchEnv::takeArgument(argc, argv, "repetitions", 3);
    if (!SippRun::available() || !BaresipPeer::available()) {
        std::fprintf(stderr, "sipp, baresip or sox is not installed\n");
        return 1;
    }
    VoiceBenchEnv env;
    if (!env.start(true))
        return 1;
    env.output = env.engine()->getAudioOutputDevice(QStringLiteral("zspk"), 8000, 16, 1);
    if (env.output < 0) {
        std::fprintf(stderr, "no output device (%d)\n", env.output);
        return 1;
    }
    benchmark::RegisterBenchmark("BM_SendToEar", sendToEar, &env)
        ->ArgName("baresip")
        ->Arg(0)
        ->Arg(1)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kSecond);
    return BenchReport::run(
        argc,
        argv,
        [](const BenchReport &r) {
            const std::string engine = "BM_SendToEar/baresip:0";
            const std::string baresip = "BM_SendToEar/baresip:1";
            r.heading("Send-to-ear delay on the speaker path, far end to the sound server's monitor");
            r.figure("engine: median delay", r.counter(engine, "delay_ms"), "ms");
            r.figure("baresip: median delay", r.counter(baresip, "delay_ms"), "ms");
            r.ratio("engine / baresip",
                    r.counter(engine, "delay_ms"),
                    r.counter(baresip, "delay_ms"),
                    BenchReport::AtMost,
                    1.25);
            // A drift of exactly 0 is a result, not a missing figure.
            for (const auto &[label, name] :
                 {std::pair<const char *, std::string>{"engine", engine}, {"baresip", baresip}}) {
                if (r.has(name))
                    std::printf("  %-44s %12.3f ms\n",
                                (std::string(label) + ": drift over the window").c_str(),
                                r.counter(name, "drift_ms"));
            }
            r.figure("engine: bursts heard", r.counter(engine, "heard_pct"), "%");
            r.figure("baresip: bursts heard", r.counter(baresip, "heard_pct"), "%");
        },
        repetitions);
}
