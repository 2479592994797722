// Inbound call events end to end: the fake CTI server, in a thread of its
// own, sends 100,000 small incoming-call events over TLS as fast as the
// client takes them; the library frames, dispatches and acknowledges them in
// its thread; a receiver in the host (main) thread counts the signals.
//
// "As fast as the client takes them": the server keeps at most `window`
// events unacknowledged (each event is acknowledged by the client), so the
// queue between the two never grows past what the client has yet to
// handle. Without such a limit the kernel's socket buffers would hold
// seconds of events and the latency would measure their size.
//
// Each event carries the time of the server's write; the receiver takes the
// latency from there to its slot. The host's sleeps (its voluntary context
// switches while the events flow) count how often the events woke it.
//
// Run: ./build/bench/session/bench_session_events --benchmark_repetitions=5
// The library's log goes to a temporary folder; its console copy is
// silenced while the events flow. After the runs it prints the medians of
// the repetitions: events per second and the 50th and 99th percentile
// latency for each window, with the goals checked.

#include "AckMsg.h"
#include "BenchReport.h"
#include "FakeCtiServer.h"
#include "Linkora.h"
#include "LinkoraMetaTypes.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QSslSocket>
#include <QtTest/QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int Events = 100000;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One event: the write time and the sequence number travel in the Uid.
QString eventText(int sequence)
{
    static const QString head = QStringLiteral(
        "<ZCTI><API>6.1</API><UUID>{00000000-0000-4000-8000-%1}</UUID>"
        "<Timestamp>2024-03-10T10:00:00.000</Timestamp><Response><IncomingCall><Uid>");
    static const QString tail = QStringLiteral(
        "</Uid><SipAccount>201</SipAccount><LocalChannel>SIP/201-00000001</LocalChannel>"
        "<Remote>0612345678</Remote><RemoteName>Bench</RemoteName>"
        "<RemoteChannel>SIP/trunk-00000002</RemoteChannel><CalledNum>201</CalledNum>"
        "</IncomingCall></Response></ZCTI>");
    return head.arg(sequence, 12, 10, QLatin1Char('0')) + QString::number(nowNs()) + QLatin1Char('-')
        + QString::number(sequence) + tail;
}

// The server side, living in its own thread.
class Sender : public QObject
{
public:
    FakeCtiServer *server = nullptr;
    int window = 0;
    int sent = 0;
    int acked = 0;

    void setUp()
    {
        server = new FakeCtiServer(this);
        server->start();
        QObject::connect(server, &FakeCtiServer::requestReceived, this, [this](const FakeCtiServer::Request &request) {
            if (request.tag != QLatin1String("MsgAck") || sent == 0)
                return;
            ++acked;
            fill();
        });
    }
    void begin(int eventWindow)
    {
        window = eventWindow;
        sent = 0;
        acked = 0;
        server->clearRequests();
        fill();
    }
    // From another thread: deletes the server in its own.
    void stop()
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                delete server;
                server = nullptr;
            },
            Qt::BlockingQueuedConnection);
    }
    void fill()
    {
        while (sent < Events && sent - acked < window)
            server->send(eventText(sent++));
        // The requests are not needed; keep the record small.
        if (server->requests().size() > 1000)
            server->clearRequests();
    }
};

// The host side: counts the signals in the main thread.
class Receiver : public QObject
{
public:
    std::vector<qint64> latencies;
    QEventLoop *loop = nullptr;

    void onIncoming(const IncomingCallEvent &event)
    {
        const int dash = event.uid.indexOf(QLatin1Char('-'));
        latencies.push_back(nowNs() - event.uid.leftRef(dash).toLongLong());
        if (int(latencies.size()) == Events && loop)
            loop->quit();
    }
};

// Redirects the standard error stream (the library's console log) to
// /dev/null while it lives.
class QuietStderr
{
public:
    QuietStderr()
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(null);
    }
    ~QuietStderr()
    {
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
    }

private:
    int m_saved = -1;
};

// How often the calling thread has waited for something so far.
qint64 sleepsOfThisThread()
{
    QFile status(QStringLiteral("/proc/thread-self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return 0;
}

qint64 cpuNsOfThisThread()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The CPU time so far of the thread `object` lives in (the calling one when
// null).
qint64 cpuNsOfThread(QObject *object)
{
    if (!object)
        return cpuNsOfThisThread();
    qint64 ns = 0;
    QMetaObject::invokeMethod(
        object,
        [&ns] {
            ns = cpuNsOfThisThread();
        },
        Qt::BlockingQueuedConnection);
    return ns;
}

double percentileMs(std::vector<qint64> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size())));
    return double(values[index]) / 1e6;
}

void report(benchmark::State &state,
            int received,
            double eventsPerSecond,
            double p50,
            double p99,
            double sleeps,
            double cpuUs,
            double libraryCpuUs)
{
    state.counters["events_per_s"] = eventsPerSecond;
    state.counters["client_cpu_us"] = cpuUs;
    state.counters["library_cpu_us"] = libraryCpuUs;
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
    state.counters["host_sleeps_per_1k"] = sleeps;
    if (received != Events)
        state.SkipWithError("events lost");
}

// The timed runs: the server sends the events `window` at a time while
// `sink` (with `latencies` and `loop`) takes them in this thread, with the
// help of `worker`'s thread where there is one. `cpuUs` is the CPU time of
// the client's threads per event: less bound to the machine's load than
// the rate. `libraryCpuUs` is the part of it in `worker`'s thread (0 without
// one): the thread that frames, dispatches and acknowledges.
template<typename Sink>
void measure(benchmark::State &state,
             Sender &sender,
             int window,
             Sink &sink,
             QObject *worker,
             double &eventsPerSecond,
             double &p50,
             double &p99,
             double &sleepsPer1k,
             double &cpuUs,
             double &libraryCpuUs)
{
    for (auto _ : state) {
        sink.latencies.clear();
        sink.latencies.reserve(Events);
        QEventLoop loop;
        sink.loop = &loop;
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        const qint64 sleepsBefore = sleepsOfThisThread();
        const qint64 workerBefore = worker ? cpuNsOfThread(worker) : 0;
        const qint64 cpuBefore = cpuNsOfThisThread() + workerBefore;
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(
            &sender,
            [&] {
                sender.begin(window);
            },
            Qt::QueuedConnection);
        loop.exec();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        const qint64 workerAfter = worker ? cpuNsOfThread(worker) : 0;
        const qint64 cpuAfter = cpuNsOfThisThread() + workerAfter;
        cpuUs = double(cpuAfter - cpuBefore) / 1e3 / double(Events);
        libraryCpuUs = double(workerAfter - workerBefore) / 1e3 / double(Events);
        sleepsPer1k = double(sleepsOfThisThread() - sleepsBefore) * 1000.0 / double(Events);
        sink.loop = nullptr;
        eventsPerSecond = double(sink.latencies.size()) / seconds;
        p50 = percentileMs(sink.latencies, 0.50);
        p99 = percentileMs(sink.latencies, 0.99);
        state.SetIterationTime(seconds);
    }
}

void BM_CallEvents(benchmark::State &state)
{
    const int window = int(state.range(0));
    if (!FakeCtiServer::trustTestCa()) {
        state.SkipWithError(qPrintable(FakeCtiServer::certificateError()));
        return;
    }
    registerLinkoraMetaTypes();

    QThread serverThread;
    serverThread.start();
    Sender sender;
    sender.moveToThread(&serverThread);
    QMetaObject::invokeMethod(
        &sender,
        [&] {
            sender.setUp();
        },
        Qt::BlockingQueuedConnection);

    QTemporaryDir dir;
    std::unique_ptr<Linkora> linkora(new Linkora(QStringLiteral("Linux"),
                                                 QStringLiteral("12"),
                                                 QStringLiteral("bench"),
                                                 QStringLiteral("1"),
                                                 QStringLiteral("device-1"),
                                                 dir.path()));
    Receiver receiver;
    QObject::connect(linkora.get(),
                     qOverload<const IncomingCallEvent &>(&Linkora::sigIncomingCall),
                     &receiver,
                     &Receiver::onIncoming);
    bool logged = false;
    QObject::connect(linkora.get(), &Linkora::loggedToServer, &receiver, [&] {
        logged = true;
    });

    double eventsPerSecond = 0;
    double p50 = 0;
    double p99 = 0;
    double sleeps = 0;
    double cpuUs = 0;
    double libraryCpuUs = 0;
    {
        QuietStderr quiet;
        linkora->init();
        quint16 port = 0;
        QMetaObject::invokeMethod(
            &sender,
            [&] {
                port = sender.server->port();
            },
            Qt::BlockingQueuedConnection);
        linkora->connectToServer(QStringLiteral("mario"),
                                 QStringLiteral("secret"),
                                 QString(),
                                 LINKORA::APP_MODE_ZCTI_PRO,
                                 QStringLiteral("127.0.0.1"),
                                 port);
        if (!QTest::qWaitFor(
                [&] {
                    return logged;
                },
                10000)) {
            state.SkipWithError("no login");
        } else {
            measure(state,
                    sender,
                    window,
                    receiver,
                    linkora.get(),
                    eventsPerSecond,
                    p50,
                    p99,
                    sleeps,
                    cpuUs,
                    libraryCpuUs);
        }
        linkora->shutdown();
        sender.stop();
    }
    serverThread.quit();
    serverThread.wait();
    report(state, int(receiver.latencies.size()), eventsPerSecond, p50, p99, sleeps, cpuUs, libraryCpuUs);
}

// The anchor: the same server, events and TLS, read by a bare client in the
// host thread that only cuts the messages at their closing tag, takes the
// latency from the Uid and acknowledges each one as the library does. What
// the library adds to it is framing, dispatch, logging and the hop between
// threads.
class BareClient : public QObject
{
public:
    QSslSocket socket;
    QByteArray pending;
    std::vector<qint64> latencies;
    QEventLoop *loop = nullptr;
    bool greeted = false;

    void onReadyRead()
    {
        pending += socket.readAll();
        static const QByteArray close = QByteArrayLiteral("</ZCTI>");
        int from = 0;
        for (int end = pending.indexOf(close); end >= 0; end = pending.indexOf(close, from)) {
            const QByteArray msg = QByteArray::fromRawData(pending.constData() + from, end - from);
            from = end + close.size();
            const int uid = msg.indexOf("<Uid>");
            const int uuid = msg.indexOf("<UUID>");
            if (uid < 0 || uuid < 0) {
                greeted = true; // the server's banner: its side of TLS is up
                continue;
            }
            latencies.push_back(nowNs() - msg.mid(uid + 5, msg.indexOf('-', uid) - uid - 5).toLongLong());
            const QString id = QString::fromLatin1(msg.mid(uuid + 6, msg.indexOf("</UUID>", uuid) - uuid - 6));
            AckMsg ack(id);
            socket.write(ack.toXml(QStringLiteral("6.1")).toUtf8());
            if (int(latencies.size()) == Events && loop)
                loop->quit();
        }
        pending.remove(0, from);
    }
};

void BM_BareTlsClient(benchmark::State &state)
{
    const int window = int(state.range(0));
    if (!FakeCtiServer::trustTestCa()) {
        state.SkipWithError(qPrintable(FakeCtiServer::certificateError()));
        return;
    }
    QThread serverThread;
    serverThread.start();
    Sender sender;
    sender.moveToThread(&serverThread);
    quint16 port = 0;
    QMetaObject::invokeMethod(
        &sender,
        [&] {
            sender.setUp();
            port = sender.server->port();
        },
        Qt::BlockingQueuedConnection);

    BareClient client;
    QObject::connect(&client.socket, &QSslSocket::readyRead, &client, &BareClient::onReadyRead);
    client.socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    double eventsPerSecond = 0;
    double p50 = 0;
    double p99 = 0;
    double sleeps = 0;
    double cpuUs = 0;
    double libraryCpuUs = 0;
    // Events sent before the server has seen its side of TLS complete are dropped.
    if (!QTest::qWaitFor(
            [&] {
                return client.greeted;
            },
            10000)) {
        state.SkipWithError("no TLS connection");
    } else {
        measure(state, sender, window, client, nullptr, eventsPerSecond, p50, p99, sleeps, cpuUs, libraryCpuUs);
    }
    client.socket.abort();
    sender.stop();
    serverThread.quit();
    serverThread.wait();
    report(state, int(client.latencies.size()), eventsPerSecond, p50, p99, sleeps, cpuUs, libraryCpuUs);
}

void summary(const BenchReport &r)
{
    char title[160];
    std::snprintf(title,
                  sizeof title,
                  "%d call events, fake server to host-thread slot over TLS, median of %d",
                  Events,
                  r.repetitions("BM_CallEvents/16"));
    r.heading(title);
    for (int window : {16, 128, 1024}) {
        const std::string name = "BM_CallEvents/" + std::to_string(window);
        const std::string label = std::to_string(window) + " in flight: ";
        r.figure(label + "events/s", r.counter(name, "events_per_s"), "events/s");
        r.figure(label + "latency p50", r.counter(name, "p50_ms"), "ms");
        r.figure(label + "latency p99", r.counter(name, "p99_ms"), "ms");
        r.figure(label + "host sleeps per 1,000 events", r.counter(name, "host_sleeps_per_1k"), "");
        r.figure(label + "client CPU per event", r.counter(name, "client_cpu_us"), "us");
        r.figure(label + "library thread CPU per event", r.counter(name, "library_cpu_us"), "us");
    }
    for (int window : {16, 128}) {
        const std::string name = "BM_BareTlsClient/" + std::to_string(window);
        const std::string label = "anchor, bare TLS client, " + std::to_string(window) + " in flight: ";
        r.figure(label + "events/s", r.counter(name, "events_per_s"), "events/s");
        r.figure(label + "latency p99", r.counter(name, "p99_ms"), "ms");
        r.figure(label + "host sleeps per 1,000 events", r.counter(name, "host_sleeps_per_1k"), "");
        r.figure(label + "client CPU per event", r.counter(name, "client_cpu_us"), "us");
    }
    for (int window : {16, 128}) {
        r.ratio(std::to_string(window) + " in flight: client CPU per event, library / bare client",
                r.counter("BM_CallEvents/" + std::to_string(window), "client_cpu_us"),
                r.counter("BM_BareTlsClient/" + std::to_string(window), "client_cpu_us"));
    }
    r.ratio("16 in flight: host sleeps per event, library / bare client",
            r.counter("BM_CallEvents/16", "host_sleeps_per_1k"),
            r.counter("BM_BareTlsClient/16", "host_sleeps_per_1k"));
    r.ratio("128 in flight: library / bare client events/s",
            r.counter("BM_CallEvents/128", "events_per_s"),
            r.counter("BM_BareTlsClient/128", "events_per_s"),
            BenchReport::AtLeast,
            0.6);
    r.ratio("16 in flight: library / bare client events/s",
            r.counter("BM_CallEvents/16", "events_per_s"),
            r.counter("BM_BareTlsClient/16", "events_per_s"),
            BenchReport::AtLeast,
            0.6);
    // Goals as ratios to their figures: events/s against 40,000, p99 against its bound.
    r.ratio("128 in flight: events/s / 40,000",
            r.counter("BM_CallEvents/128", "events_per_s"),
            40000,
            BenchReport::AtLeast,
            1.0);
    r.ratio("128 in flight: p99 / 10 ms", r.counter("BM_CallEvents/128", "p99_ms"), 10, BenchReport::AtMost, 1.0);
    r.ratio("16 in flight: p99 / 2 ms", r.counter("BM_CallEvents/16", "p99_ms"), 2, BenchReport::AtMost, 1.0);
}

} // namespace

BENCHMARK(BM_CallEvents)->Arg(16)->Arg(128)->Arg(1024)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTlsClient)->Arg(16)->Arg(128)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    return BenchReport::run(argc, argv, summary);
}
