// Chat messages between two engines through prosody on loopback: messages
// per second in bursts, and the latency of single messages (median, p99).
// The anchor of the latency is the engine's 100 ms input poll, which bounds
// how soon a stanza that has arrived is handled. A burst of 800 messages from
// a slixmpp client is timed from the first to the last message reaching the
// engine's handlers, beside a slixmpp client receiving the same burst.
// Beside each burst of 200 the server's CPU time over the same window: when
// it nears the burst's time, the server is what the burst waits for, and the
// ratio of the server's CPU says how much more work the stanzas of one pair
// of clients give it than those of the other.
#include "BenchReport.h"
#include "BurstPeer.h"
#include "ProcCpu.h"
#include "ProsodyServer.h"
#include "XmppTestEngine.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtNetwork/QSslConfiguration>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <unistd.h>

namespace
{
const QString kPassword = QStringLiteral("bench-pw");
const QString kAlice = QStringLiteral("alice@localhost");
const QString kBob = QStringLiteral("bob@localhost");
const QString kCarol = QStringLiteral("carol@localhost");
constexpr double kPollSeconds = 0.1;
constexpr int kBurstIn = 800;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Chat {
    ProsodyServer server;
    QTemporaryDir logDir;
    std::unique_ptr<XmppTestEngine> alice;
    std::unique_ptr<XmppTestEngine> bob;
    bool ready = false;

    // Messages that reached the engine's handlers in alice's engine thread, and when.
    std::atomic<int> handled{0};
    std::atomic<qint64> firstNs{0};
    std::atomic<qint64> lastNs{0};
    // The same in bob's engine thread.
    std::atomic<int> bobHandled{0};
    std::atomic<qint64> bobLastNs{0};
    std::unique_ptr<BurstPeer> sender;

    Chat()
    {
        // The clients are timed, not the server's collector sweeping an archive held in memory.
        server.archiveOnDisk();
        if (!ProsodyServer::available()
            || !server.setUp({QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")}, kPassword)
            || !server.start()) {
            std::fprintf(stderr, "prosody not available: %s\n", qPrintable(server.errorString()));
            return;
        }
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setCaCertificates(conf.caCertificates() + QSslCertificate::fromPath(server.caPath()));
        QSslConfiguration::setDefaultConfiguration(conf);
        alice = online(kAlice);
        bob = online(kBob);
        ready = alice && bob
            && waitForMatch(alice->presence,
                            [](auto &a) {
                                return a.at(0).toString() == kBob;
                            })
                >= 0;
        if (alice) {
            QObject::connect(
                alice->client,
                &XmppClient::sigMessageReceived,
                alice->client,
                [this](const ChatMessage &) {
                    const qint64 now = nowNs();
                    if (handled.fetch_add(1) == 0)
                        firstNs = now;
                    lastNs = now;
                },
                Qt::DirectConnection);
        }
        if (bob) {
            QObject::connect(
                bob->client,
                &XmppClient::sigMessageReceived,
                bob->client,
                [this](const ChatMessage &) {
                    bobLastNs = nowNs();
                    ++bobHandled;
                },
                Qt::DirectConnection);
        }
    }

    // The slixmpp client that sends the incoming bursts.
    bool burstSender()
    {
        if (sender)
            return true;
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
            return false;
        sender = std::make_unique<BurstPeer>();
        return sender->start(QStringLiteral("bob@localhost/burst"), kPassword, server.port(), server.caPath());
    }

    std::unique_ptr<XmppTestEngine> online(const QString &jid)
    {
        auto e = std::make_unique<XmppTestEngine>(logDir.path());
        e->client->connectToServer(jid, kPassword, QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("b"));
        if (!e->connected.wait(20000) && e->connected.isEmpty())
            return nullptr;
        return e;
    }

    // Waits until bob has `count` messages with text.
    bool received(int count)
    {
        QElapsedTimer t;
        t.start();
        while (bob->messages.count() < count && t.elapsed() < 30000)
            bob->messages.wait(50);
        return bob->messages.count() >= count;
    }
};

std::unique_ptr<Chat> g_chat;

// Runs the main thread's events, then sleeps: a loop of bare processEvents
// would take one of the two cores the engines and the server are pinned to.
void idle(int ms)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::msleep(ms);
}

Chat &chat()
{
    if (!g_chat)
        g_chat = std::make_unique<Chat>();
    return *g_chat;
}

void BM_ChatBurst(benchmark::State &state)
{
    Chat &c = chat();
    if (!c.ready) {
        state.SkipWithError("prosody not available");
        return;
    }
    const int burst = int(state.range(0));
    const QString text = QStringLiteral("messaggio di prova è €");
    ProcCpu server(c.server.processId());
    double serverSeconds = 0;
    for (auto _ : state) {
        c.bob->messages.clear();
        c.bobHandled = 0;
        server.sample();
        // From the first message handed to the sending engine to the last handled by the receiving one.
        const qint64 start = nowNs();
        for (int i = 0; i < burst; ++i)
            c.alice->client->sendMessage(kBob, text);
        if (!c.received(burst)) {
            state.SkipWithError("messages lost");
            return;
        }
        server.sample();
        serverSeconds += server.secondsUsed();
        state.SetIterationTime(double(c.bobLastNs - start) / 1e9);
    }
    state.counters["msgs_per_s"] = benchmark::Counter(double(burst) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["server_cpu_s"] = serverSeconds / double(state.iterations());
}
BENCHMARK(BM_ChatBurst)->Arg(200)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The chat with its burst sender, or null with the benchmark skipped.
Chat *burstChat(benchmark::State &state)
{
    Chat &c = chat();
    if (c.ready && c.burstSender())
        return &c;
    state.SkipWithError("prosody or slixmpp not available");
    return nullptr;
}

// Waits until the engine has handled `burst` messages; the time from the first to the last is the iteration's.
bool engineTakes(Chat &c, int burst, benchmark::State &state)
{
    QElapsedTimer wait;
    wait.start();
    while (c.handled < burst && wait.elapsed() < 60000)
        idle(5);
    if (c.handled < burst)
        return false;
    state.SetIterationTime(double(c.lastNs - c.firstNs) / 1e9);
    // The relayed copies of the spies are not needed here.
    QCoreApplication::processEvents();
    c.alice->messages.clear();
    return true;
}

// The anchor online, expecting `burst` messages; with receipts it answers
// each that asks with the delivered event, as our engine does.
bool anchorStarts(BurstPeer &anchor, Chat &c, int burst, bool receipts = false)
{
    QStringList mode{QStringLiteral("expect"), QString::number(burst)};
    if (receipts)
        mode << QStringLiteral("receipts");
    return anchor.start(kCarol + QStringLiteral("/anchor"), kPassword, c.server.port(), c.server.caPath(), mode);
}

// Waits for the anchor's count; its time from the first to the last is the
// iteration's. connectToFirst, when given, gets the seconds from its connect
// to the first.
bool anchorTakes(BurstPeer &anchor, benchmark::State &state, double *connectToFirst = nullptr)
{
    QString seconds;
    if (!anchor.waitFor("RECEIVED", &seconds, 60000))
        return false;
    state.SetIterationTime(seconds.section(QLatin1Char(' '), 0, 0).toDouble());
    if (connectToFirst)
        *connectToFirst += seconds.section(QLatin1Char(' '), 2, 2).toDouble();
    return true;
}

// The anchor of BM_ChatBurst: one slixmpp client sending the burst to
// another, from the first message sent to the last received. With the
// argument 1 the messages ask for the message events and each is answered
// with the delivered event, as between two of our engines.
void BM_SlixmppBurst(benchmark::State &state)
{
    Chat *chatWithSender = burstChat(state);
    if (!chatWithSender)
        return;
    Chat &c = *chatWithSender;
    const int burst = int(state.range(0));
    const bool receipts = state.range(1) != 0;
    ProcCpu server(c.server.processId());
    double serverSeconds = 0;
    for (auto _ : state) {
        BurstPeer anchor;
        if (!anchorStarts(anchor, c, burst, receipts)) {
            state.SkipWithError("anchor not ready");
            return;
        }
        server.sample();
        c.sender->send(kCarol, burst, receipts);
        QString sent;
        QString received;
        if (!c.sender->waitFor("SENT", &sent) || !anchor.waitFor("RECEIVED", &received, 60000)) {
            state.SkipWithError("messages lost");
            return;
        }
        server.sample();
        serverSeconds += server.secondsUsed();
        state.SetIterationTime(received.section(QLatin1Char(' '), 1, 1).toDouble() - sent.toDouble());
    }
    state.counters["msgs_per_s"] = benchmark::Counter(double(burst) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["server_cpu_s"] = serverSeconds / double(state.iterations());
}
BENCHMARK(BM_SlixmppBurst)
    ->Args({200, 0})
    ->Args({200, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// Seconds from the first to the last message of an incoming burst reaching the engine's handlers.
void BM_BurstIntoEngine(benchmark::State &state)
{
    Chat *chatWithSender = burstChat(state);
    if (!chatWithSender)
        return;
    Chat &c = *chatWithSender;
    const int burst = int(state.range(0));
    for (auto _ : state) {
        c.handled = 0;
        c.sender->send(kAlice, burst);
        if (!engineTakes(c, burst, state) || !c.sender->waitFor("SENT")) {
            state.SkipWithError("messages lost");
            return;
        }
    }
}
BENCHMARK(BM_BurstIntoEngine)->Arg(kBurstIn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The anchor: a slixmpp client receiving the same burst from the same sender.
void BM_BurstIntoSlixmpp(benchmark::State &state)
{
    Chat *chatWithSender = burstChat(state);
    if (!chatWithSender)
        return;
    Chat &c = *chatWithSender;
    const int burst = int(state.range(0));
    for (auto _ : state) {
        BurstPeer anchor;
        if (!anchorStarts(anchor, c, burst)) {
            state.SkipWithError("anchor not ready");
            return;
        }
        c.sender->send(kCarol, burst);
        if (!anchorTakes(anchor, state) || !c.sender->waitFor("SENT")) {
            state.SkipWithError("messages lost");
            return;
        }
    }
}
BENCHMARK(BM_BurstIntoSlixmpp)->Arg(kBurstIn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ChatLatency(benchmark::State &state)
{
    Chat &c = chat();
    if (!c.ready) {
        state.SkipWithError("prosody not available");
        return;
    }
    std::vector<double> latencies;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        c.bob->messages.clear();
        const qint64 sent = clock.nsecsElapsed();
        c.alice->client->sendMessage(kBob, QStringLiteral("ping"));
        if (!c.received(1)) {
            state.SkipWithError("message lost");
            return;
        }
        latencies.push_back(double(clock.nsecsElapsed() - sent) / 1e9);
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["p50_s"] = latencies[latencies.size() / 2];
    state.counters["p99_s"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
}
BENCHMARK(BM_ChatLatency)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);
} // namespace

namespace
{
// Runs the event loop for ms milliseconds.
void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        idle(5);
}

// The same burst kept by the server while the receiver is away and handed
// over at once when it comes online: the receiver's input alone is timed.
void BM_QueuedBurstIntoEngine(benchmark::State &state)
{
    Chat *chatWithSender = burstChat(state);
    if (!chatWithSender)
        return;
    Chat &c = *chatWithSender;
    const int burst = int(state.range(0));
    // What the user waits for after logging in: from the connect to the first message handled.
    double connectToFirst = 0;
    for (auto _ : state) {
        c.alice->disconnected.clear();
        c.alice->client->disconnectFromServer();
        if (!c.alice->disconnected.wait(10000) && c.alice->disconnected.isEmpty()) {
            state.SkipWithError("no disconnection");
            return;
        }
        c.sender->send(kAlice, burst);
        if (!c.sender->waitFor("SENT")) {
            state.SkipWithError("not sent");
            return;
        }
        spin(1000);
        c.handled = 0;
        c.alice->connected.clear();
        const qint64 connectNs = nowNs();
        c.alice->client->connectToServer(kAlice,
                                         kPassword,
                                         QStringLiteral("127.0.0.1"),
                                         c.server.port(),
                                         QStringLiteral("b"));
        if (!engineTakes(c, burst, state)) {
            state.SkipWithError("messages lost");
            return;
        }
        connectToFirst += double(c.firstNs - connectNs) / 1e9;
    }
    state.counters["connect_to_first_s"] = connectToFirst / double(state.iterations());
}
BENCHMARK(BM_QueuedBurstIntoEngine)->Arg(kBurstIn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_QueuedBurstIntoSlixmpp(benchmark::State &state)
{
    Chat *chatWithSender = burstChat(state);
    if (!chatWithSender)
        return;
    Chat &c = *chatWithSender;
    const int burst = int(state.range(0));
    double connectToFirst = 0;
    for (auto _ : state) {
        c.sender->send(kCarol, burst);
        if (!c.sender->waitFor("SENT")) {
            state.SkipWithError("not sent");
            return;
        }
        spin(1000);
        BurstPeer anchor;
        if (!anchorStarts(anchor, c, burst) || !anchorTakes(anchor, state, &connectToFirst)) {
            state.SkipWithError("messages lost");
            return;
        }
    }
    state.counters["connect_to_first_s"] = connectToFirst / double(state.iterations());
}
BENCHMARK(BM_QueuedBurstIntoSlixmpp)->Arg(kBurstIn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
} // namespace

int main(int argc, char **argv)
{
    // The window's views run in a program of their own (see CMakeLists.txt).
    if (argc > 1 && std::strcmp(argv[1], "--views") == 0) {
        const std::string self = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath().toStdString();
        const std::string views = self + "/bench_xmpp_chat_views";
        argv[1] = argv[0];
        execv(views.c_str(), argv + 1);
        std::perror(views.c_str());
        return 1;
    }
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QCoreApplication app(argc, argv);
    const int rc = BenchReport::run(
        argc,
        argv,
        [](const BenchReport &r) {
            r.heading("Chat through prosody on loopback");
            r.figure("messages per second (bursts of 200)", r.counter("BM_ChatBurst/200", "msgs_per_s"), "msg/s");
            r.figure("anchor: slixmpp to slixmpp, bursts of 200",
                     r.counter("BM_SlixmppBurst/200/0", "msgs_per_s"),
                     "msg/s");
            r.ratio("burst of 200: engine to engine / slixmpp to slixmpp (time)",
                    r.seconds("BM_ChatBurst/200"),
                    r.seconds("BM_SlixmppBurst/200/0"),
                    BenchReport::AtMost,
                    1.5);
            // Our engines answer each message with the delivered event it asks for: so does this anchor.
            r.figure("anchor: slixmpp to slixmpp with delivered events, bursts of 200",
                     r.counter("BM_SlixmppBurst/200/1", "msgs_per_s"),
                     "msg/s");
            r.ratio("burst of 200: engine to engine / slixmpp with delivered events (time)",
                    r.seconds("BM_ChatBurst/200"),
                    r.seconds("BM_SlixmppBurst/200/1"),
                    BenchReport::AtMost,
                    1.5);
            const double serverEngines = r.counter("BM_ChatBurst/200", "server_cpu_s");
            const double serverSlixmpp = r.counter("BM_SlixmppBurst/200/0", "server_cpu_s");
            r.figure("server CPU per burst of 200, engine to engine", serverEngines * 1000, "ms");
            r.figure("server CPU per burst of 200, slixmpp to slixmpp", serverSlixmpp * 1000, "ms");
            r.figure("server CPU per burst of 200, slixmpp with delivered events",
                     r.counter("BM_SlixmppBurst/200/1", "server_cpu_s") * 1000,
                     "ms");
            r.ratio("server CPU per burst of 200: engine to engine / slixmpp to slixmpp", serverEngines, serverSlixmpp);
            r.ratio("burst of 200, engine to engine: server CPU / time", serverEngines, r.seconds("BM_ChatBurst/200"));
            const double p50 = r.counter("BM_ChatLatency", "p50_s");
            const double p99 = r.counter("BM_ChatLatency", "p99_s");
            r.figure("latency, median", p50 * 1000, "ms");
            r.figure("latency, p99", p99 * 1000, "ms");
            r.figure("anchor: input poll interval", kPollSeconds * 1000, "ms");
            // One poll at the receiver is the floor; a loaded machine adds a tick or two.
            r.ratio("p99 latency / poll interval", p99, kPollSeconds, BenchReport::AtMost, 3.0);
            const std::string engine = "BM_BurstIntoEngine/" + std::to_string(kBurstIn);
            const std::string anchor = "BM_BurstIntoSlixmpp/" + std::to_string(kBurstIn);
            r.figure("incoming burst of 800, first to last handled", r.seconds(engine) * 1000, "ms");
            r.figure("anchor: slixmpp receiving the same burst", r.seconds(anchor) * 1000, "ms");
            r.ratio("burst: engine / slixmpp", r.seconds(engine), r.seconds(anchor));
            r.ratio("burst: engine / 1 s", r.seconds(engine), 1.0, BenchReport::AtMost, 1.0);
            const std::string queued = "BM_QueuedBurstIntoEngine/" + std::to_string(kBurstIn);
            const std::string queuedAnchor = "BM_QueuedBurstIntoSlixmpp/" + std::to_string(kBurstIn);
            r.figure("burst of 800 waiting at the server, first to last handled", r.seconds(queued) * 1000, "ms");
            r.figure("anchor: slixmpp taking the same waiting burst", r.seconds(queuedAnchor) * 1000, "ms");
            r.ratio("waiting burst: engine / slixmpp",
                    r.seconds(queued),
                    r.seconds(queuedAnchor),
                    BenchReport::AtMost,
                    1.5);
            r.ratio("waiting burst: engine / 1 s", r.seconds(queued), 1.0, BenchReport::AtMost, 1.0);
            const double connectToFirst = r.counter(queued, "connect_to_first_s");
            const double anchorConnectToFirst = r.counter(queuedAnchor, "connect_to_first_s");
            r.figure("waiting burst: from the connect to the first handled", connectToFirst * 1000, "ms");
            r.figure("anchor: slixmpp from its connect to the first", anchorConnectToFirst * 1000, "ms");
            r.ratio("waiting burst, connect to first: engine / slixmpp", connectToFirst, anchorConnectToFirst);
        },
        3);
    g_chat.reset();
    return rc;
}
