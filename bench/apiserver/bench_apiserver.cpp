// Click-to-call requests over fresh TLS connections: one client, then eight at
// once, against the local API server in its own event-loop thread. The anchor
// is a bare TLS server on the same certificate that answers any bytes with a
// fixed reply, so the ratio shows what the API's own work adds to a handshake.
#include "ApiServerIdentity.h"
#include "BenchReport.h"
#include "ClientApiServer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslSocket>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

const char kUser[] = "201@tenant.example";
const char kPassword[] = "secret";

// Answers whatever arrives with a fixed reply and closes: TLS and nothing else.
class BareServer : public SslServer
{
public:
    explicit BareServer(const MvServerConfig &config)
        : SslServer(config, nullptr)
    {
        connect(this, &SslServer::connectedClient, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            socket->setParent(this);
            connect(socket, &QIODevice::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\n\n");
                socket->disconnectFromHost();
            });
            connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        });
        listen();
    }
};

struct Fixture {
    QTemporaryDir dir;
    MvServerConfig config;
    QSslCertificate ca;
    QByteArray request;
    QThread thread;
    QObject *context = nullptr;
    std::unique_ptr<ClientApiServer> api;
    std::unique_ptr<BareServer> bare;

    Fixture()
    {
        const QString cert = dir.filePath(QStringLiteral("cert.pem"));
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        ApiServerIdentity::ensure(cert, key);
        ca = QSslCertificate::fromPath(cert).value(0);
        config.address = QHostAddress(QHostAddress::LocalHost);
        config.listenMode = 0;
        config.certificateFile = cert;
        config.privateKeyFile = key;
        config.logFileName = dir.filePath(QStringLiteral("apiServerLog.txt"));
        const QByteArray md5 = QCryptographicHash::hash(kPassword, QCryptographicHash::Md5).toHex();
        const QByteArray body = QByteArray("<zpbx_request><username>") + kUser + "</username><pwd_md5>" + md5
            + "</pwd_md5><click2call><number_to_call>0612345678</number_to_call></click2call></zpbx_request>";
        request = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\n\r\n" + body;

        context = new QObject;
        context->moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(
            context,
            [this] {
                api =
                    std::make_unique<ClientApiServer>(QLatin1String(kUser), QLatin1String(kPassword), config, nullptr);
                bare = std::make_unique<BareServer>(config);
            },
            Qt::BlockingQueuedConnection);
    }
    ~Fixture()
    {
        QMetaObject::invokeMethod(
            context,
            [this] {
                api.reset();
                bare.reset();
                delete context;
            },
            Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
};

Fixture *fixture = nullptr;

// One request on a fresh connection; its time in seconds, or -1 on failure.
double oneRequest(quint16 port)
{
    const auto start = std::chrono::steady_clock::now();
    QSslSocket socket;
    QSslConfiguration tls = socket.sslConfiguration();
    tls.setCaCertificates({fixture->ca});
    socket.setSslConfiguration(tls);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForEncrypted(5000))
        return -1;
    socket.write(fixture->request);
    QByteArray reply;
    while (socket.state() != QAbstractSocket::UnconnectedState && socket.waitForReadyRead(5000))
        reply += socket.readAll();
    reply += socket.readAll();
    if (!reply.startsWith("HTTP/1.1 200 OK"))
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// state.range(0) clients, each making state.range(1) requests one after the other.
void run(benchmark::State &state, bool bare)
{
    const int clients = int(state.range(0));
    const int perClient = int(state.range(1));
    const quint16 port = bare ? fixture->bare->serverPort() : fixture->api->serverPort();
    for (auto _ : state) {
        std::vector<double> latencies;
        std::mutex mutex;
        std::atomic<int> failures{0};
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&] {
                std::vector<double> own;
                for (int i = 0; i < perClient; ++i) {
                    const double t = oneRequest(port);
                    if (t < 0)
                        ++failures;
                    else
                        own.push_back(t);
                }
                std::lock_guard<std::mutex> lock(mutex);
                latencies.insert(latencies.end(), own.begin(), own.end());
            });
        }
        for (std::thread &t : threads)
            t.join();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        std::sort(latencies.begin(), latencies.end());
        const auto at = [&](double q) {
            return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, size_t(q * latencies.size()))];
        };
        state.counters["requests_per_s"] = double(latencies.size()) / seconds;
        state.counters["p50_ms"] = at(0.50) * 1000;
        state.counters["p99_ms"] = at(0.99) * 1000;
        state.counters["failures"] = failures.load();
    }
}

void BM_Click2Call(benchmark::State &state)
{
    run(state, false);
}

void BM_BareTls(benchmark::State &state)
{
    run(state, true);
}

void summary(const BenchReport &r)
{
    r.heading("Local API server: click2call over fresh TLS connections");
    for (const char *clients : {"1", "8"}) {
        const std::string args = std::string("/") + clients + (clients[0] == '1' ? "/200" : "/50");
        const std::string api = "BM_Click2Call" + args;
        const std::string bare = "BM_BareTls" + args;
        const std::string label = std::string(clients) + (clients[0] == '1' ? " client: " : " clients: ");
        r.figure(label + "requests/s", r.counter(api, "requests_per_s"), "req/s");
        r.figure(label + "latency p50", r.counter(api, "p50_ms"), "ms");
        r.figure(label + "latency p99", r.counter(api, "p99_ms"), "ms");
        r.figure(label + "bare TLS requests/s", r.counter(bare, "requests_per_s"), "req/s");
        r.figure(label + "bare TLS latency p99", r.counter(bare, "p99_ms"), "ms");
        r.ratio(label + "API / bare TLS requests/s",
                r.counter(api, "requests_per_s"),
                r.counter(bare, "requests_per_s"));
        r.ratio(label + "requests/s / 200", r.counter(api, "requests_per_s"), 200, BenchReport::AtLeast, 1.0);
        r.ratio(label + "p99 / 50 ms", r.counter(api, "p99_ms"), 50, BenchReport::AtMost, 1.0);
    }
}

} // namespace

// One client making 200 requests, and eight making 50 each; medians of three runs unless the command line says
// otherwise.
void shape(benchmark::internal::Benchmark *b)
{
    b->Args({1, 200})->Args({8, 50})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Click2Call)->Apply(shape);
BENCHMARK(BM_BareTls)->Apply(shape);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Fixture f;
    fixture = &f;
    const int code = BenchReport::run(argc, argv, summary, 3);
    fixture = nullptr;
    return code;
}
