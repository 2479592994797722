#include "VoiceBenchEnv.h"

#include "EngineSettings.h"
#include "MoIpLineManager.h"
#include "PCMU_Codec.h"
#include "SipAccount.h"
#include "TestTools.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>

namespace
{
const QString kUser = QStringLiteral("alice");
const QString kPassword = QStringLiteral("bench-pw-alice");
} // namespace

VoiceBenchEnv::VoiceBenchEnv()
{
    // VOICE_BENCH_KEEP=1 keeps the engine's logs and recordings for a look after the run.
    if (qEnvironmentVariableIsSet("VOICE_BENCH_KEEP")) {
        m_dir.setAutoRemove(false);
        std::fprintf(stderr, "logs and recordings kept in %s\n", qPrintable(m_dir.path()));
    }
}

// Tears down in reverse order of start: the engine goes while the registrar and the sound server
// still run. The engine is null when start() failed early, and shutdown goes ahead even if the
// calls have not ended within 10 s.
VoiceBenchEnv::~VoiceBenchEnv()
{
    if (m_engine) {
        hangUpAll(10000);
        m_engine->shutdown();
        m_engine.reset();
    }
    m_kamailio.stop();
    if (m_pulse)
        m_pulse->stop();
}

bool VoiceBenchEnv::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    // The engine runs in this process: the wait blocks in the event loop and looks at `done`
    // every 20 ms, so the harness adds next to nothing to the CPU the benchmarks measure.
    if (done())
        return true;
    const QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer check;
    bool met = false;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        // The condition is looked at before the deadline, so one that comes true by the last tick
        // still counts as met. A time-out is noticed at a tick, up to about 20 ms late.
        met = done();
        if (met || deadline.hasExpired())
            loop.quit();
    });
    check.start(20);
    loop.exec();
    return met;
}

void VoiceBenchEnv::runEventsFor(int timeoutMs)
{
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
}

int VoiceBenchEnv::openLoopbackUdp(quint16 *port)
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    // The zeroed address leaves port 0, which makes bind pick a free port; getsockname then tells
    // which one. The caller owns the returned descriptor and has to close it.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    ::bind(socket, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    ::getsockname(socket, reinterpret_cast<sockaddr *>(&addr), &length);
    *port = ntohs(addr.sin_port);
    return socket;
}

void VoiceBenchEnv::encodePcmu(const short *pcm, char *out)
{
    PCMU_Codec codec(MediaCodecInfo(0, QStringLiteral("PCMU"), 8000, 2, 1, true), nullptr);
    EncodingParams params;
    // Counted in bytes, not samples: 160 samples of 2 bytes are 320 bytes in, for 160 bytes out.
    params.inputBytes = 160 * sizeof(short);
    codec.encode(const_cast<short *>(pcm), out, &params);
}

// Compacts argv in place. With name "hold", the line "prog --hold=90 --x" becomes "prog --x", argc
// drops from 3 to 2 and 90 is returned. If the argument is repeated the last one wins, and a value
// that is not a number gives 0, not the fallback.
int VoiceBenchEnv::takeArgument(int &argc, char **argv, const char *name, int fallback)
{
    const QByteArray prefix = QByteArray("--") + name + '=';
    int value = fallback;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith(prefix))
            value = arg.mid(prefix.size()).toInt();
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return value;
}

bool VoiceBenchEnv::start(bool withSound)
{
    if (!KamailioPeer::available()) {
        std::fprintf(stderr, "kamailio is not installed\n");
        return false;
    }
    if (withSound) {
        m_pulse = std::make_unique<TestPulseServer>();
        if (!TestPulseServer::available() || !m_pulse->start()) {
            std::fprintf(stderr, "the test sound server did not start: %s\n", qPrintable(m_pulse->errorString()));
            return false;
        }
    }
    m_kamailioPort = freeLocalPort();
    if (!m_kamailio.startRegistrar(m_kamailioPort, kUser, kPassword)) {
        std::fprintf(stderr, "kamailio did not start: %s\n", qPrintable(m_kamailio.log()));
        return false;
    }
    TALLogConfig log;
    log.logDirectory = m_dir.path();
    m_engine = std::make_unique<TALCoreEngine>(log);
    EngineSettings *s = m_engine->getSettings();
    s->setLocalIpAddress(QStringLiteral("127.0.0.1"));
    s->setLocalUdpPort(0);
    s->enableTcp(false);
    s->setDefaultProxy(SipServerNetInfo(QStringLiteral("127.0.0.1"), m_kamailioPort, m_kamailioPort, m_kamailioPort));
    s->setDefaultRegistrar(
        SipServerNetInfo(QStringLiteral("127.0.0.1"), m_kamailioPort, m_kamailioPort, m_kamailioPort));
    auto *account = new SipAccount;
    account->setUserName(kUser);
    account->setPassword(kPassword);
    account->setLocalAddress(QStringLiteral("127.0.0.1"));
    s->getAccountList().append(account);

    // The signals are connected before init() and the registration request, so that an early
    // answer is not missed.
    TALCoreEngine *e = m_engine.get();
    bool registered = false;
    connect(e, &TALCoreEngine::sigRegistrationOk, this, [&registered](int, int, QString) {
        registered = true;
    });
    connect(e, &TALCoreEngine::sigIncomingCall, this, [e](int line, QString, QString) {
        e->answerAudioCall(line);
    });
    connect(e, &TALCoreEngine::sigCallEstablished, this, &VoiceBenchEnv::onEstablished);
    connect(e, &TALCoreEngine::sigCallTerminated, this, &VoiceBenchEnv::onTerminated);
    if (e->init() != 0 || e->setActiveSipAccount(0) != 0 || e->registerSipAccount(0) != 0) {
        std::fprintf(stderr, "the engine did not start\n");
        return false;
    }
    // A zero from registerSipAccount only means the request was accepted here; success is reported
    // later by the signal, for which this waits up to 20 s.
    const bool ok = waitFor(
        [&registered] {
            return registered;
        },
        20000);
    // The handler holds a reference to the local flag, which dies when this function returns.
    disconnect(e, &TALCoreEngine::sigRegistrationOk, this, nullptr);
    if (!ok)
        std::fprintf(stderr, "the engine did not register\n");
    return ok;
}

void VoiceBenchEnv::recordEachLine()
{
    // The recorder is made on the first call of a line and its id is kept, so a later call on that
    // line reuses the same device and file. A negative id from a failed creation is kept too, and
    // onEstablished then joins no output.
    outputForLine = [this](int line) {
        if (!m_recorders.contains(line))
            m_recorders.insert(line,
                               m_engine->getFileOutputDevice(m_dir.filePath(QStringLiteral("line%1.wav").arg(line))));
        return m_recorders.value(line);
    };
}

quint16 VoiceBenchEnv::sipPort()
{
    return quint16(m_engine->getLocalSipPort());
}

void VoiceBenchEnv::onEstablished(int line)
{
    ++m_established;
    m_live.insert(line);
    const int out = outputForLine ? outputForLine(line) : output;
    // Remembered per line, so that onTerminated undoes the join with the device really used, even
    // if the benchmark has changed output since.
    m_outputs.insert(line, out);
    // A failed microphone join skips the output join, so a line adds at most one failure per call.
    if ((microphone >= 0 && m_engine->connectDeviceToLine(microphone, line) != 0)
        || (out >= 0 && m_engine->connectLineToDevice(line, out) != 0))
        ++m_joinFailures;
}

// As a host does at the end of a call: the line leaves the device graph.
void VoiceBenchEnv::onTerminated(int line)
{
    ++m_terminated;
    m_live.remove(line);
    if (microphone >= 0)
        m_engine->disconnectDeviceFromLine(microphone, line);
    const int out = m_outputs.take(line);
    if (out >= 0)
        m_engine->disconnectLineFromDevice(line, out);
}

bool VoiceBenchEnv::hangUpAll(int timeoutMs)
{
    // Walks a copy, because onTerminated removes lines from m_live as calls end.
    for (int line : QSet<int>(m_live))
        m_engine->stopEstablishedCall(line);
    MoIpLineManager *pool = m_engine->getLinePool();
    // Waits for the pool and not for m_live, so that the lines can be taken again by the next run.
    // This also covers calls that were never established, which the loop above does not stop.
    return waitFor(
        [pool] {
            return pool->getNumberOfFreeLines() == pool->getTotalLines();
        },
        timeoutMs);
}
