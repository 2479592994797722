// The per-packet path of the rings allocates nothing: every operator new while
// the counter is armed is counted.
#include "MediaTestDevices.h"

#include "AudioMediaInfo.h"
#include "RawMediaNetworkAudioDevRingBuffer.h"
#include "RawMediaPhysDevRingBuffer.h"
#include "TALMediaDumper.h"
#include "TALNetworkEngine.h"

#include <QtTest/QtTest>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
std::atomic<bool> armed{false};
std::atomic<long> allocations{0};
} // namespace

void *operator new(std::size_t size)
{
    if (armed.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

class TestRingRealtime : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void perPacketPathAllocatesNothing();
};

void TestRingRealtime::perPacketPathAllocatesNothing()
{
    // A logger that keeps errors only: the warnings, details and traces of the path (a boundary
    // crossing once per turn of a ring, reader moves) are then not even formatted.
    MemoryLog log;
    log.logger->setVerbosityAcceptedLevel(50);
    RawMediaPhysDevRingBuffer capture(QStringLiteral("mic"), 8000, 2, 1, 2000, log.logger.get());
    capture.setMaxBufferUsecs(60000);
    capture.setUsecsSkipQuantum(10000);
    capture.disableSkipping(false);
    TALNetworkEngine engine;
    RawMediaNetworkAudioDevRingBuffer network(QStringLiteral("nrt"), 8000, 2, 1, 2000, &engine, log.logger.get());
    network.setMinBufferUsecs(40000);
    network.setMaxBufferUsecs(60000);
    AudioMediaInfo format(8000, 2, 1);
    TALMediaDumper dumper(nullptr, QStringLiteral("spk"), log.logger.get(), &format, 250);
    const QString reader = QStringLiteral("spk");
    std::vector<qint16> packet(160, 7), out(160);
    const char *in = reinterpret_cast<const char *>(packet.data());
    char *dst = reinterpret_cast<char *>(out.data());
    quint64 captureRead = 0, networkRead = 0, slowRead = 0;
    int delivered = 0;

    // The first ticks fill the rings; their "ring is loading" errors are logged, as errors are.
    for (int tick = 0; tick < 5000; ++tick) {
        armed = tick >= 10;
        capture.append(in, 20000);
        capture.manageRing(true);
        // Every 50th packet is lost (a gap), every 70th comes twice (an overlap).
        const qint64 shift = tick % 50 == 49 ? 20000 : (tick % 70 == 69 ? -20000 : 0);
        if (shift)
            network.append_with_displacement(in, 20000, nullptr, shift);
        else
            network.append(in, 20000);
        network.manageRing(false);
        network.manageRing(true);
        dumper.append(in, 20000);
        delivered += capture.get(dst, 20000, &captureRead, reader);
        delivered += network.get(dst, 20000, &networkRead, reader);
        if (tick % 3 == 0)
            delivered += network.get(dst, 20000, &slowRead, reader);
    }
    armed = false;
    QCOMPARE(allocations.load(), 0L);
    QVERIFY(delivered > 9000);
}

QTEST_GUILESS_MAIN(TestRingRealtime)
#include "tst_ringrealtime.moc"
