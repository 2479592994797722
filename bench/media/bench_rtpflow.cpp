// RTP flows on loopback through the voice engine's network devices.
//  - BM_FlowPath: one G.711 flow as fast as it goes: encode and send through the
//    sending flow's session, then the reader's tick on the receiving session
//    (poll, analysis, decode, de-jitter ring) and a 20 ms read from the ring.
//    Anchor: the same datagrams through bare UDP sockets (sendto + recvfrom).
//    Also counts the heap allocations of the reader's tick per packet (goal: none), with the
//    engine's internal format the codec's and another (each packet converted).
//  - BM_Flows/N: N simultaneous calls, each a writer and a reader device with
//    their own threads on one media clock at 1 ms, every writer mixing one shared
//    tone device as its microphone, for three seconds of audio; figures are CPU
//    per flow (percent of one core) and packets received.
#include "BenchReport.h"

#include "FileReaderThread.h"
#include "NetworkAudioReaderThread.h"
#include "NetworkAudioWriterThread.h"
#include "PCMU_Codec.h"
#include "PcmWavHeader.h"
#include "RawMediaNetworkAudioDevRingBuffer.h"
#include "TALRtpSession.h"
#include "TalGlobals.h"
#include "TimeTicker.h"
#include "VirtualDeviceGlobalConfig.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <arpa/inet.h>
#include <atomic>
#include <cmath>
#include <ctime>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

// Heap allocations made by the thread while it counts: malloc is interposed (Qt's containers and
// operator new both end there) and forwards to the C library's own.
extern "C" void *__libc_malloc(size_t);
// These glibc entry points reach the allocator directly, so the wrappers below don't call
// themselves.
extern "C" void *__libc_calloc(size_t, size_t);
extern "C" void *__libc_realloc(void *, size_t);
namespace
{
// Being thread-local, the flag limits the count to the thread that sets it. Its constant
// initialiser matters too: malloc runs before main(), when no dynamic initialisation can be relied
// on.
thread_local bool t_countAllocations = false;
// Running total that is never reset; users take the difference of two readings.
std::atomic<quint64> g_allocations{0};
} // namespace
// Defined in the executable, this takes the place of the library's malloc for the process. Memory
// still comes from glibc's allocator, so free() needs no counterpart here.
extern "C" void *malloc(size_t size)
{
    if (t_countAllocations)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void *calloc(size_t count, size_t size)
{
    if (t_countAllocations)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
// Counts one per call, whether the block grows in place, moves or starts from a null pointer.
extern "C" void *realloc(void *p, size_t size)
{
    if (t_countAllocations)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

namespace
{
// Builds a new codec on each call, so the encoder and each device hold an instance of their own.
// Payload type 0 is the static RTP number of PCMU.
QSharedPointer<MediaCodec> pcmu()
{
    return QSharedPointer<MediaCodec>(
        new PCMU_Codec(MediaCodecInfo(0, QStringLiteral("PCMU"), 8000, 2, 1, true), nullptr));
}

// Only the log directory changes here; how much is logged is set on each device's logger.
TALLogConfig quietLogs(const QString &dir)
{
    TALLogConfig config;
    config.logDirectory = dir;
    return config;
}

// Runs the reader's loop by hand on the calling thread. The benchmark then times the work without
// thread scheduling, and the thread-local allocation flag sees what the tick allocates. Call
// begin() once before the first tick(), and don't start() the thread as well.
class TickReader : public NetworkAudioReaderThread
{
public:
    using NetworkAudioReaderThread::NetworkAudioReaderThread;
    void begin()
    {
        startOfThread();
    }
    void tick()
    {
        // The statistics step belongs to the tick, so its time and allocations are counted with
        // the body's.
        threadBody();
        postTBodyStatsOperations();
    }
};

// Ten seconds of a 440 Hz tone as a WAV file: the microphone that every writer mixes.
QString toneFile(const QString &path)
{
    QFile file(path);
    // An empty path tells the caller that the file could not be created.
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(PcmWavHeader::make(8000, 2, 1));
    // 8000 samples/s for 10 s at 2 bytes each make 160,000 bytes.
    QByteArray pcm(8000 * 10 * 2, 0);
    // WAV samples are little-endian whatever the host is. Ten seconds hold 4400 whole cycles of
    // 440 Hz, so the end of the file joins its start without a jump.
    for (int i = 0; i < pcm.size() / 2; ++i)
        qToLittleEndian<qint16>(qint16(8000 * std::sin(2 * M_PI * 440 * i / 8000.0)), pcm.data() + 2 * i);
    file.write(pcm);
    // Has to follow the samples, because the header was written before the file had its final
    // length.
    PcmWavHeader::patchSizes(file);
    return path;
}

// A media clock on a registry, as the engine runs it.
struct Media {
    // The registry takes its log directory from dir, which works because dir is declared, and so
    // constructed, first.
    explicit Media(unsigned period)
        : registry(quietLogs(dir.path()))
    {
        TimeTickerConfig config(registry.getClockCounter());
        config.waiters = registry.getClockWaiters();
        clock = std::make_unique<TimeTicker>(config);
        clock->changePeriod(period);
        clock->start(QThread::TimeCriticalPriority);
    }
    ~Media()
    {
        // The ticker thread must end before the members go: it works on the registry's counter and
        // waiters.
        clock->stop();
        clock->wait();
    }
    // Declaration order is part of the design. Destruction runs backwards, so the clock goes
    // first, then the registry, and the directory with the logs last.
    QTemporaryDir dir;
    VirtualDeviceGlobalConfig registry;
    std::unique_ptr<TimeTicker> clock;
};

// Joins two sessions on loopback, each sending to the other's port. Both are created before either
// destination is added, because a session's local port is known only after its creation.
void connectPair(TALRtpSession &a, TALRtpSession &b)
{
    a.createNewRtpSession(0, 20000, 60000, false, QHostAddress::LocalHost);
    b.createNewRtpSession(0, 20000, 60000, false, QHostAddress::LocalHost);
    a.addRtpDestination(QStringLiteral("127.0.0.1"), b.getLocalRtpPort(), 0, 160);
    b.addRtpDestination(QStringLiteral("127.0.0.1"), a.getLocalRtpPort(), 0, 160);
}

void BM_FlowPath(benchmark::State &state)
{
    // The engine's internal audio format: the codec's 8 kHz, or 16 kHz (each packet converted).
    const AudioMediaInfo saved = gmws;
    // This is a process-wide setting, so it is changed before the registry and the reader are
    // built and put back at the end for the benchmarks that follow.
    gmws = AudioMediaInfo(double(state.range(0)), 2, 1);
    QTemporaryDir dir;
    VirtualDeviceGlobalConfig registry(quietLogs(dir.path()));
    TALRtpSession sender(QStringLiteral("1"), dir.filePath(QStringLiteral("rtp.log")));
    TALRtpSession receiver(QStringLiteral("2"), dir.filePath(QStringLiteral("rtp.log")));
    connectPair(sender, receiver);
    sender.getLogger()->setVerbosityAcceptedLevel(10);
    TickReader reader(QStringLiteral("reader"), &registry);
    reader.getLogger()->setVerbosityAcceptedLevel(-1); // the ring logs each read while it refills
    reader.setRtpFlowPointer(&receiver);
    reader.bindCodec(pcmu(), nullptr, 20000);
    reader.begin();
    auto encoder = pcmu();
    // 160 samples are 20 ms at 8 kHz. The same block is encoded in each iteration, so one
    // iteration is one packet.
    std::vector<short> pcm(160);
    for (int i = 0; i < 160; ++i)
        pcm[size_t(i)] = short(8000 * std::sin(2 * M_PI * 440 * i / 8000.0));
    char encoded[400];
    // Room for 20 ms of 16-bit mono: 8000 / 50 * 2 = 320 bytes, or 640 at 16 kHz.
    std::vector<char> speaker(size_t(state.range(0)) / 50 * 2);
    // Read position in the ring, kept across iterations so that each read goes on from the one
    // before.
    quint64 readIndex = 0;
    const quint64 before = reader.getReceivedPackets();
    quint64 readerAllocations = 0;
    for (auto _ : state) {
        EncodingParams params;
        // The 160 samples of pcm in bytes, two for each.
        params.inputBytes = 320;
        const long bytes = encoder->encode(pcm.data(), encoded, &params);
        sender.SendPacket(encoded, size_t(bytes));
        // The flag is raised just around tick(), which keeps the encoder, the send and the ring
        // read out of the count.
        const quint64 allocations = g_allocations.load();
        t_countAllocations = true;
        reader.tick();
        t_countAllocations = false;
        readerAllocations += g_allocations.load() - allocations;
        reader.getRing()->get(speaker.data(), 20000, &readIndex, QStringLiteral("speaker"));
    }
    const double received = double(reader.getReceivedPackets() - before);
    // Each iteration sends one packet, so 100 means that the reader counted them all.
    state.counters["received_pct"] = 100.0 * received / double(state.iterations());
    // With nothing received the figure is 0, which avoids a division by zero; read it together
    // with received_pct.
    state.counters["reader_allocs_per_packet"] = received > 0 ? double(readerAllocations) / received : 0;
    // One item per iteration gives the items_per_second that main() reports as packets/s.
    state.SetItemsProcessed(state.iterations());
    gmws = saved;
}

void BM_BareUdp(benchmark::State &state)
{
    // The receiving socket is non-blocking, so a lost datagram gives an immediate error from recv
    // and can't hang the loop.
    const int a = ::socket(AF_INET, SOCK_DGRAM, 0), b = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(b, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    // bind() got port 0, so the kernel chose a free one. getsockname() writes it into addr, which
    // then serves as the destination of sendto().
    socklen_t length = sizeof addr;
    ::getsockname(b, reinterpret_cast<sockaddr *>(&addr), &length);
    // 12 bytes of RTP header plus 160 of G.711 make 172, the size of one 20 ms packet. 0x80 is the
    // first header byte for RTP version 2.
    char datagram[172] = {char(0x80)}, in[2048];
    for (auto _ : state) {
        ::sendto(a, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        benchmark::DoNotOptimize(::recv(b, in, sizeof in, 0));
    }
    ::close(a);
    ::close(b);
    state.SetItemsProcessed(state.iterations());
}

// Processor time of the whole process, all threads together, so it can grow faster than wall time
// on several cores.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Each iteration builds its calls, lets them settle, measures a window of about three seconds and
// takes everything down. The media, the microphone and the calls are declared in that order, so
// they are destroyed in reverse and the registry outlives the devices that point to it.
void BM_Flows(benchmark::State &state)
{
    const int flows = int(state.range(0));
    double cpuPerFlowPct = 0, receivedPct = 0;
    for (auto _ : state) {
        Media media(1);
        FileReaderThread microphone(toneFile(media.dir.filePath(QStringLiteral("tone.wav"))), &media.registry);
        microphone.getLogger()->setVerbosityAcceptedLevel(10);
        microphone.setLoopDelay(true, 0);
        microphone.start();
        // The stream is started only once the microphone's thread is in its main loop.
        while (!microphone.isInMainLoop())
            QThread::msleep(1);
        microphone.startStream();
        struct Call {
            // The sessions stand before the devices so that they are destroyed after them: writer
            // and reader hold plain pointers to a and b.
            std::unique_ptr<TALRtpSession> a, b;
            std::unique_ptr<NetworkAudioWriterThread> writer;
            std::unique_ptr<NetworkAudioReaderThread> reader;
        };
        // Sized once and never resized, so references to its elements stay valid.
        std::vector<Call> calls(static_cast<size_t>(flows));
        for (int i = 0; i < flows; ++i) {
            Call &c = calls[size_t(i)];
            c.a = std::make_unique<TALRtpSession>(QString::number(i), media.dir.filePath(QStringLiteral("rtp.log")));
            c.b = std::make_unique<TALRtpSession>(QString::number(i), media.dir.filePath(QStringLiteral("rtp.log")));
            connectPair(*c.a, *c.b);
            c.writer = std::make_unique<NetworkAudioWriterThread>(QStringLiteral("w%1").arg(i), &media.registry);
            c.reader = std::make_unique<NetworkAudioReaderThread>(QStringLiteral("r%1").arg(i), &media.registry);
            c.writer->getLogger()->setVerbosityAcceptedLevel(10);
            c.reader->getLogger()->setVerbosityAcceptedLevel(10);
            c.writer->bindCodec(pcmu(), nullptr, 0);
            c.writer->registerInputDevice(&microphone);
            c.writer->setCDOpPending(true);
            c.reader->bindCodec(pcmu(), nullptr, 20000);
            c.writer->setRtpFlowPointer(c.a.get());
            c.reader->setRtpFlowPointer(c.b.get());
            // The reader goes first, so it is already started when its writer begins to send.
            c.reader->start();
            c.writer->start();
            c.reader->startStream();
            c.writer->startStream();
        }
        QThread::msleep(300); // past the threads' start
        // The starting values of CPU, time and packets are taken after the settling pause, which
        // leaves thread start-up out of the figures.
        const double cpu0 = cpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        quint64 received0 = 0;
        for (auto &c : calls)
            received0 += c.reader->getReceivedPackets();
        QThread::msleep(3000);
        quint64 received = 0;
        for (auto &c : calls)
            received += c.reader->getReceivedPackets();
        // The elapsed time is measured because msleep may run over; both percentages divide by the
        // real length.
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const double cpu = cpuSeconds() - cpu0;
        // For example, 1.5 CPU seconds in 3 s of wall time over 10 flows give 5% of a core per
        // flow.
        cpuPerFlowPct = 100.0 * cpu / wall / flows;
        // A 20 ms packet means 50 per second, so 10 flows over 3 s should bring 1500. Packets that
        // fall on the edge of the window can move the result slightly around 100.
        receivedPct = 100.0 * double(received - received0) / (wall * 50.0 * flows);
        // All devices are told to stop before the first wait, so they wind down at the same time
        // and not one after another.
        for (auto &c : calls) {
            for (VirtualDevice *d :
                 {static_cast<VirtualDevice *>(c.writer.get()), static_cast<VirtualDevice *>(c.reader.get())}) {
                d->stopStream();
                d->stopThreadWithNoConnectedDevices();
            }
        }
        for (auto &c : calls) {
            // Each wait is limited to 5 s.
            c.writer->wait(5000);
            c.reader->wait(5000);
        }
        // The shared microphone stops last, since the writers use it as input until they end.
        microphone.stopStream();
        microphone.stopThreadWithNoConnectedDevices();
        microphone.wait(5000);
    }
    state.counters["cpu_per_flow_pct"] = cpuPerFlowPct;
    state.counters["received_pct"] = receivedPct;
}
} // namespace

// The arguments become part of the names, as in BM_FlowPath/16000, and main() looks the results up
// by them.
BENCHMARK(BM_FlowPath)->Arg(8000)->Arg(16000)->UseRealTime();
BENCHMARK(BM_BareUdp)->UseRealTime();
BENCHMARK(BM_Flows)->Arg(10)->Arg(100)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return BenchReport::run(argc, argv, [](const BenchReport &r) {
        r.heading("RTP flows on loopback");
        r.figure("flow path (encode, send, reader tick, ring read)",
                 r.counter("BM_FlowPath/8000", "items_per_second"),
                 "packets/s");
        r.figure("flow path, 16 kHz internal format", r.counter("BM_FlowPath/16000", "items_per_second"), "packets/s");
        r.figure("reader tick heap allocations per packet",
                 r.counter("BM_FlowPath/8000", "reader_allocs_per_packet"),
                 "allocations");
        r.figure("the same, 16 kHz internal format",
                 r.counter("BM_FlowPath/16000", "reader_allocs_per_packet"),
                 "allocations");
        r.figure("bare UDP send+recv", r.counter("BM_BareUdp", "items_per_second"), "packets/s");
        // Both benchmarks handle one packet per iteration, so the ratio of their iteration times
        // is a cost per packet.
        r.ratio("flow path time per packet vs bare UDP", r.seconds("BM_FlowPath/8000"), r.seconds("BM_BareUdp"));
        r.figure("CPU per flow at 10 flows", r.counter("BM_Flows/10", "cpu_per_flow_pct"), "% of a core");
        r.figure("CPU per flow at 100 flows", r.counter("BM_Flows/100", "cpu_per_flow_pct"), "% of a core");
        r.figure("packets received at 100 flows", r.counter("BM_Flows/100", "received_pct"), "% of 50/s per flow");
    });
}
