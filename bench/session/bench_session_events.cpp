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
// latency from there to its slot.
//
// Run: ./build/bench/session/bench_session_events [--benchmark_filter=...]
// The library's log goes to a temporary folder; its console copy is
// silenced while the events flow. It prints events per second and the 50th
// and 99th percentile latency for each window.

#include "FakeCtiServer.h"
#include "Linkora.h"
#include "LinkoraMetaTypes.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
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

double percentileMs(std::vector<qint64> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size())));
    return double(values[index]) / 1e6;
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
            for (auto _ : state) {
                receiver.latencies.clear();
                receiver.latencies.reserve(Events);
                QEventLoop loop;
                receiver.loop = &loop;
                QTimer::singleShot(120000, &loop, &QEventLoop::quit);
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
                receiver.loop = nullptr;
                eventsPerSecond = double(receiver.latencies.size()) / seconds;
                p50 = percentileMs(receiver.latencies, 0.50);
                p99 = percentileMs(receiver.latencies, 0.99);
                state.SetIterationTime(seconds);
            }
        }
        linkora->shutdown();
        QMetaObject::invokeMethod(
            &sender,
            [&] {
                delete sender.server;
                sender.server = nullptr;
            },
            Qt::BlockingQueuedConnection);
    }
    serverThread.quit();
    serverThread.wait();
    state.counters["events_per_s"] = eventsPerSecond;
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
    std::printf("window %d: %d events, %.0f events/s, latency p50 %.2f ms, p99 %.2f ms\n",
                window,
                int(receiver.latencies.size()),
                eventsPerSecond,
                p50,
                p99);
}

} // namespace

BENCHMARK(BM_CallEvents)->Arg(16)->Arg(128)->Arg(1024)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
