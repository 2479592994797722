// Chat messages between two engines through prosody on loopback: messages
// per second in bursts, and the latency of single messages (median, p99).
// The anchor of the latency is the engine's 100 ms input poll, which bounds
// how soon a stanza that has arrived is handled.
#include "BenchReport.h"
#include "ProsodyServer.h"
#include "XmppTestEngine.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslConfiguration>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{
const QString kPassword = QStringLiteral("bench-pw");
const QString kAlice = QStringLiteral("alice@localhost");
const QString kBob = QStringLiteral("bob@localhost");
constexpr double kPollSeconds = 0.1;

struct Chat {
    ProsodyServer server;
    QTemporaryDir logDir;
    std::unique_ptr<XmppTestEngine> alice;
    std::unique_ptr<XmppTestEngine> bob;
    bool ready = false;

    Chat()
    {
        if (!ProsodyServer::available() || !server.setUp({QStringLiteral("alice"), QStringLiteral("bob")}, kPassword)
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
    for (auto _ : state) {
        c.bob->messages.clear();
        for (int i = 0; i < burst; ++i)
            c.alice->client->sendMessage(kBob, text);
        if (!c.received(burst)) {
            state.SkipWithError("messages lost");
            return;
        }
    }
    state.counters["msgs_per_s"] = benchmark::Counter(double(burst) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChatBurst)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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

int main(int argc, char **argv)
{
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QCoreApplication app(argc, argv);
    const int rc = BenchReport::run(
        argc,
        argv,
        [](const BenchReport &r) {
            r.heading("Chat through prosody on loopback");
            r.figure("messages per second (bursts of 200)", r.counter("BM_ChatBurst/200", "msgs_per_s"), "msg/s");
            const double p50 = r.counter("BM_ChatLatency", "p50_s");
            const double p99 = r.counter("BM_ChatLatency", "p99_s");
            r.figure("latency, median", p50 * 1000, "ms");
            r.figure("latency, p99", p99 * 1000, "ms");
            r.figure("anchor: input poll interval", kPollSeconds * 1000, "ms");
            // One poll at the receiver is the floor; a loaded machine adds a tick or two.
            r.ratio("p99 latency / poll interval", p99, kPollSeconds, BenchReport::AtMost, 3.0);
        },
        3);
    g_chat.reset();
    return rc;
}
