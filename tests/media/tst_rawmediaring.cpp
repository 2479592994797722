#include "MediaTestDevices.h"

#include "RawMediaFileDevRingBuffer.h"
#include "RawMediaNetworkAudioDevRingBuffer.h"
#include "RawMediaPhysDevRingBuffer.h"
#include "RawMediaRtpRingBuffer.h"
#include "RingTexts.h"
#include "TALNetworkEngine.h"
#include "Tracewell.h"

#include <QtTest/QtTest>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// 16-bit mono samples counting up from `first`, so a read shows where it came from.
std::vector<qint16> ramp(int count, int first = 1)
{
    std::vector<qint16> s(count);
    for (int i = 0; i < count; ++i)
        s[i] = qint16(first + i);
    return s;
}

const char *bytes(const std::vector<qint16> &s)
{
    return reinterpret_cast<const char *>(s.data());
}

std::unique_ptr<RawMediaFileDevRingBuffer> fileRing(double rate = 8000, quint64 ms = 2000, Logger *logger = nullptr)
{
    return std::make_unique<RawMediaFileDevRingBuffer>(QStringLiteral("file"), rate, 2, 1, ms, logger);
}

// The RTP ring leaves its management to a subclass.
class RtpRing : public RawMediaRtpRingBuffer
{
public:
    RtpRing(float rate, quint64 ms)
        : RawMediaRtpRingBuffer(QStringLiteral("rtp"), rate, 2, 1, ms, nullptr)
    {
    }
    void manageRing(bool) override
    {
    }
};

} // namespace

class TestRawMediaRing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void construction_data();
    void construction();
    void appendDurations_data();
    void appendDurations();
    void appendLongerThanTheRingKeepsTheNewest();
    void readersAreKeptInStep();
    void readersAtDifferentSpeeds();
    void underrunOnlyForTheFastestReader();
    void resetRefillsBeforeReading();
    void bufferSettings();
    void skipQuantum_data();
    void skipQuantum();
    void lastSamplesPadWithSilence();
    void physRingSkipsAboveMaximumPerRing();
    void fileRingNeverSkips();
    void networkRingSkipsDownToCurrentMinimum();
    void networkRingReleasesAnUnderrunInOneTick();
    void networkRingKeepsItsScheduleOverALostPacket_data();
    void networkRingKeepsItsScheduleOverALostPacket();
    void networkRingStaysBelowItsMaximum_data();
    void networkRingStaysBelowItsMaximum();
    void networkRingFollowsTheMonitor();
    void displacedAppends();
    void networkMinimumRefusedAboveUsage();
    void networkRingConcealsAGap_data();
    void networkRingConcealsAGap();
    void rtpInfoFollowsTheSamples();
    void rtpInfoCoversARoundedUpRing();
    void arrivalTraceCountsEachPacketOnce();
};

void TestRawMediaRing::construction_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<quint64>("ms");
    QTest::addColumn<quint64>("samples");
    QTest::addColumn<quint64>("tolerance");
    QTest::addColumn<quint32>("usage");
    QTest::newRow("8 kHz 2000 ms") << 8000.0 << quint64(2000) << quint64(16000) << quint64(40) << 1959u;
    QTest::newRow("16 kHz 2000 ms") << 16000.0 << quint64(2000) << quint64(32000) << quint64(40) << 1959u;
    QTest::newRow("8 kHz 20 ms") << 8000.0 << quint64(20) << quint64(160) << quint64(20) << 0u;
    QTest::newRow("44.1 kHz 10 ms rounds up") << 44100.0 << quint64(10) << quint64(441) << quint64(10) << 0u;
    QTest::newRow("not a number is 8 kHz") << double(NAN) << quint64(2000) << quint64(16000) << quint64(40) << 1959u;
    QTest::newRow("length 0") << 8000.0 << quint64(0) << quint64(1) << quint64(0) << 0u;
}

void TestRawMediaRing::construction()
{
    QFETCH(double, rate);
    QFETCH(quint64, ms);
    QFETCH(quint64, samples);
    QFETCH(quint64, tolerance);
    QFETCH(quint32, usage);
    auto ring = fileRing(rate, ms);
    QCOMPARE(ring->getRingSamples(), samples);
    QCOMPARE(ring->getMaxMsTolerance(), tolerance);
    QCOMPARE(ring->getMaxMsRingUsageTolerance(), usage);
    QVERIFY(ring->isWaitingForMinBuffer());
    QVERIFY(!ring->isBufferEmpty());
}

void TestRawMediaRing::appendDurations_data()
{
    QTest::addColumn<quint64>("usecs");
    QTest::addColumn<int>("result");
    QTest::addColumn<quint64>("written");
    QTest::newRow("one sample") << quint64(125) << 0 << quint64(1);
    QTest::newRow("under one sample") << quint64(124) << -1 << quint64(0);
    QTest::newRow("zero") << quint64(0) << -1 << quint64(0);
    QTest::newRow("20 ms") << quint64(20000) << 0 << quint64(160);
    QTest::newRow("rounds half up") << quint64(20063) << 0 << quint64(161);
    QTest::newRow("rounds down") << quint64(20062) << 0 << quint64(160);
}

void TestRawMediaRing::appendDurations()
{
    QFETCH(quint64, usecs);
    QFETCH(int, result);
    QFETCH(quint64, written);
    auto ring = fileRing();
    const auto data = ramp(200);
    quint64 w = 999;
    QCOMPARE(ring->append(bytes(data), usecs, &w), result);
    QCOMPARE(ring->getCurrentElement_W(), written);
    if (result == 0)
        QCOMPARE(w, written);
    QCOMPARE(ring->appendSamples(nullptr, 10), -1);
}

void TestRawMediaRing::appendLongerThanTheRingKeepsTheNewest()
{
    auto ring = fileRing();
    const auto data = ramp(20000);
    QCOMPARE(ring->appendSamples(bytes(data), 20000), 0);
    QCOMPARE(ring->getCurrentElement_W(), quint64(16000));
    std::vector<qint16> last(16000);
    quint64 n = 16000;
    QVERIFY(ring->getLastSamplesInBuffer(reinterpret_cast<char *>(last.data()), n));
    QCOMPARE(last.front(), qint16(4001));
    QCOMPARE(last.back(), qint16(20000));
}

void TestRawMediaRing::readersAreKeptInStep()
{
    auto ring = fileRing();
    ring->setBufferFull();
    const auto data = ramp(1200);
    ring->appendSamples(bytes(data), 1200);
    std::vector<qint16> out(160);
    char *dst = reinterpret_cast<char *>(out.data());

    quint64 fast = 0;
    for (int i = 0; i < 5; ++i)
        QVERIFY(ring->getSamples(dst, 160, &fast, QStringLiteral("fast")));
    QCOMPARE(fast, quint64(800));
    QCOMPARE(ring->getCurrentElement_R(), quint64(800));

    // A new reader joins at the chunk the fastest reader read last.
    quint64 joining = 0;
    QVERIFY(ring->getSamples(dst, 160, &joining, QStringLiteral("new")));
    QCOMPARE(joining, quint64(800));
    QCOMPARE(out.front(), qint16(641));

    // 40 ms tolerance at 8 kHz is 320 samples: 39 ms behind keeps its index, 41 ms is moved to R - n.
    quint64 near = 800 - 312;
    QVERIFY(ring->getSamples(dst, 160, &near, QStringLiteral("near")));
    QCOMPARE(near, quint64(800 - 312 + 160));
    quint64 far = 800 - 328;
    QVERIFY(ring->getSamples(dst, 160, &far, QStringLiteral("far")));
    QCOMPARE(far, quint64(800));
    QCOMPARE(out.front(), qint16(641));
}

void TestRawMediaRing::readersAtDifferentSpeeds()
{
    // Per 20 ms tick the writer appends 160 samples; one reader takes 160 per tick, one
    // every other tick. The slow one is pulled forward, never more than the tolerance behind.
    auto ring = fileRing();
    ring->setBufferFull();
    std::vector<qint16> out(160);
    char *dst = reinterpret_cast<char *>(out.data());
    quint64 fast = 0, slow = 0;
    int slowReads = 0, maxLag = 0, fastMisses = 0;
    for (int tick = 0; tick < 500; ++tick) {
        const auto data = ramp(160, tick * 160 + 1);
        ring->appendSamples(bytes(data), 160);
        fastMisses += !ring->getSamples(dst, 160, &fast, QStringLiteral("fast"));
        if (tick % 2 == 0 && ring->getSamples(dst, 160, &slow, QStringLiteral("slow"))) {
            ++slowReads;
            maxLag = std::max(maxLag, int(ring->getCurrentElement_R() - slow));
            QCOMPARE(out.front(), qint16(slow - 160 + 1));
        }
    }
    QCOMPARE(fastMisses, 0);
    QCOMPARE(slowReads, 250);
    QVERIFY(maxLag <= 320 + 160);
}

void TestRawMediaRing::underrunOnlyForTheFastestReader()
{
    auto ring = fileRing();
    ring->setBufferFull();
    const auto data = ramp(400);
    ring->appendSamples(bytes(data), 400);
    std::vector<qint16> out(400);
    char *dst = reinterpret_cast<char *>(out.data());
    quint64 fast = 0;
    QVERIFY(ring->getSamples(dst, 320, &fast, QStringLiteral("fast")));
    quint64 slow = 160;
    QVERIFY(!ring->getSamples(dst, 400, &slow, QStringLiteral("slow")));
    QVERIFY(!ring->bufferUnderrunOccurred());
    QVERIFY(!ring->getSamples(dst, 160, &fast, QStringLiteral("fast")));
    QVERIFY(ring->bufferUnderrunOccurred());
    QCOMPARE(fast, quint64(320)); // a failed read moves nothing
}

void TestRawMediaRing::resetRefillsBeforeReading()
{
    MemoryLog log;
    auto ring = fileRing(8000, 2000, log.logger.get());
    ring->setMinBufferUsecs(40000);
    const auto data = ramp(800);
    ring->reset();
    ring->appendSamples(bytes(data), 160);
    std::vector<qint16> out(160);
    quint64 r = 0;
    log.memory->clear();
    QVERIFY(!ring->get(reinterpret_cast<char *>(out.data()), 20000, &r, QStringLiteral("out")));
    QCOMPARE(log.memory->texts().value(0),
             QStringLiteral("Ring [%1]: Not providing data to asking device since ring is loading.")
                 .arg(QString::asprintf("%p", static_cast<void *>(ring.get()))));
    ring->manageRing(true); // 20 ms < 40 ms: still loading
    QVERIFY(ring->isBufferEmpty());
    ring->appendSamples(bytes(data), 160);
    ring->manageRing(false); // only a tick that manages the state releases it
    QVERIFY(ring->isBufferEmpty());
    ring->manageRing(true);
    QVERIFY(!ring->isBufferEmpty());
    QVERIFY(ring->get(reinterpret_cast<char *>(out.data()), 20000, &r, QStringLiteral("out")));
    QCOMPARE(ring->getCurrentUsecsToSkip(), quint64(0));
}

void TestRawMediaRing::bufferSettings()
{
    auto ring = fileRing();
    ring->setMinBufferUsecs(9999);
    QCOMPARE(ring->getMinBufferUsecs(), quint64(125));
    ring->setBufferFull();
    ring->setMinBufferUsecs(10000);
    QCOMPARE(ring->getMinBufferUsecs(), quint64(10000));
    QCOMPARE(ring->getCurrentMinBufferUsecs(), quint64(10000));
    QVERIFY(ring->isBufferEmpty()); // a larger minimum refills
    ring->setBufferFull();
    ring->setMinBufferUsecs(10000);
    QVERIFY(!ring->isBufferEmpty()); // the same one does not
    ring->setMinBufferUsecs(1959000);
    QCOMPARE(ring->getMinBufferUsecs(), quint64(10000));

    ring->setCurrentMinBufferUsecs(5000);
    QCOMPARE(ring->getCurrentMinBufferUsecs(), quint64(10000));
    ring->setCurrentMinBufferUsecs(80000);
    QCOMPARE(ring->getCurrentMinBufferUsecs(), quint64(80000));
    ring->setDynamicRingManagementeEnabled(false);
    QCOMPARE(ring->getCurrentMinBufferUsecs(), quint64(10000));

    ring->setMaxBufferUsecs(9000);
    QCOMPARE(ring->getMaxBufferUsecs(), quint64(125));
    ring->setMaxBufferUsecs(5000000);
    QCOMPARE(ring->getMaxBufferUsecs(), quint64(1959000));
    ring->setMaxBufferUsecs(60000);
    QCOMPARE(ring->getMaxBufferUsecs(), quint64(60000));
}

void TestRawMediaRing::skipQuantum_data()
{
    QTest::addColumn<quint64>("asked");
    QTest::addColumn<quint64>("kept");
    QTest::newRow("1000") << quint64(1000) << quint64(1000);
    QTest::newRow("1100 rounds to samples") << quint64(1100) << quint64(1000);
    QTest::newRow("100 raised to one sample") << quint64(100) << quint64(125);
    QTest::newRow("150") << quint64(150) << quint64(125);
}

void TestRawMediaRing::skipQuantum()
{
    QFETCH(quint64, asked);
    QFETCH(quint64, kept);
    auto ring = fileRing();
    ring->setUsecsSkipQuantum(asked);
    QCOMPARE(ring->getUsecsSkipQuantum(), kept);
}

void TestRawMediaRing::lastSamplesPadWithSilence()
{
    auto ring = fileRing();
    const auto data = ramp(100);
    ring->appendSamples(bytes(data), 100);
    std::vector<qint16> out(160, -1);
    quint64 n = 160;
    QVERIFY(ring->getLastSamplesInBuffer(reinterpret_cast<char *>(out.data()), n));
    QCOMPARE(n, quint64(100));
    QCOMPARE(std::count(out.begin(), out.begin() + 60, qint16(0)), 60);
    QCOMPARE(out[60], qint16(1));
    QCOMPARE(out[159], qint16(100));
    quint64 usecs = 10000;
    QVERIFY(ring->getLastUsecsInBuffer(reinterpret_cast<char *>(out.data()), usecs));
    QCOMPARE(usecs, quint64(10000));
    QCOMPARE(out[79], qint16(100));
}

void TestRawMediaRing::physRingSkipsAboveMaximumPerRing()
{
    RawMediaPhysDevRingBuffer full(QStringLiteral("mic"), 8000, 2, 1, 2000, nullptr);
    RawMediaPhysDevRingBuffer calm(QStringLiteral("filter"), 8000, 2, 1, 2000, nullptr);
    for (auto *ring : {&full, &calm}) {
        QCOMPARE(ring->getMinBufferUsecs(), quint64(40000));
        ring->setMaxBufferUsecs(60000);
        ring->setUsecsSkipQuantum(10000);
        ring->disableSkipping(false);
    }
    const auto data = ramp(800);
    full.appendSamples(bytes(data), 800); // 100 ms
    calm.appendSamples(bytes(data), 400); // 50 ms: between minimum and maximum
    for (int i = 0; i < 10; ++i) {
        full.manageRing(true);
        calm.manageRing(true);
    }
    // The call that finds the minimum still skips its quantum, then ends the phase.
    QCOMPARE(full.getAvailableUsecs(), quint64(30000));
    QCOMPARE(calm.getAvailableUsecs(), quint64(50000)); // untouched by the other ring's phase
    QVERIFY(!full.isBufferEmpty());
    QCOMPARE(full.getCurrentUsecsToSkip(), quint64(0));
}

void TestRawMediaRing::fileRingNeverSkips()
{
    auto ring = fileRing();
    ring->setMinBufferUsecs(20000);
    ring->setMaxBufferUsecs(30000);
    ring->setUsecsSkipQuantum(10000);
    ring->disableSkipping(false);
    const auto data = ramp(1600);
    ring->appendSamples(bytes(data), 1600);
    ring->manageRing(true);
    ring->manageRing(true);
    QCOMPARE(ring->getAvailableUsecs(), quint64(200000));
    QCOMPARE(ring->getCurrentUsecsToSkip(), quint64(0));
    std::vector<qint16> out(1700);
    quint64 r = 0;
    QVERIFY(ring->getSamples(reinterpret_cast<char *>(out.data()), 1600, &r, QStringLiteral("out")));
    QVERIFY(!ring->getSamples(reinterpret_cast<char *>(out.data()), 160, &r, QStringLiteral("out")));
    ring->manageRing(true);
    QVERIFY(ring->bufferUnderrunOccurred()); // an underrun is not turned into a refill
    QVERIFY(!ring->isBufferEmpty());
}

void TestRawMediaRing::networkRingSkipsDownToCurrentMinimum()
{
    TALNetworkEngine engine;
    RawMediaNetworkAudioDevRingBuffer ring(QStringLiteral("nrt"), 8000, 2, 1, 2000, &engine, nullptr);
    ring.setMinBufferUsecs(60000);
    ring.setMaxBufferUsecs(120000);
    ring.setUsecsSkipQuantum(1000);
    ring.disableSkipping(false);
    const auto data = ramp(2400);
    ring.appendSamples(bytes(data), 2400); // 300 ms
    ring.manageRing(true);
    QVERIFY(!ring.isBufferEmpty()); // released at once: 300 ms >= 60 ms
    QCOMPARE(ring.getCurrentUsecsToSkip(), quint64(0));
    ring.manageRing(false);
    QCOMPARE(ring.getCurrentUsecsToSkip(), quint64(180000));
    QCOMPARE(ring.getAvailableUsecs(), quint64(299000));
    for (int i = 1; i < 100; ++i)
        ring.manageRing(false);
    QCOMPARE(ring.getAvailableUsecs(), quint64(201000)); // 99 skips in the first 100 calls
    int calls = 0;
    while (ring.getAvailableUsecs() > 60000 && calls < 1000) {
        ring.manageRing(false);
        ++calls;
    }
    QCOMPARE(ring.getAvailableUsecs(), quint64(60000));
    // The call that finds 60 ms skips once more and ends the phase with its total.
    QTest::ignoreMessage(QtDebugMsg, "Skipping audio stop. Total skipped usecs in this phase: 241000");
    ring.manageRing(false);
    QCOMPARE(ring.getAvailableUsecs(), quint64(59000));
    ring.manageRing(false);
    QCOMPARE(ring.getAvailableUsecs(), quint64(59000));
    QCOMPARE(engine.getOwnerRingMinBufferUsecs(), quint64(60000));
    QCOMPARE(engine.getMaxPktArrivalTimeDelta(), 0.06);
}

void TestRawMediaRing::networkRingReleasesAnUnderrunInOneTick()
{
    TALNetworkEngine engine;
    RawMediaNetworkAudioDevRingBuffer ring(QStringLiteral("nrt"), 8000, 2, 1, 2000, &engine, nullptr);
    ring.setMinBufferUsecs(60000);
    const auto data = ramp(640);
    ring.appendSamples(bytes(data), 640);
    ring.manageRing(true);
    std::vector<qint16> out(640);
    quint64 r = 0;
    QVERIFY(ring.getSamples(reinterpret_cast<char *>(out.data()), 640, &r, QStringLiteral("spk")));
    QVERIFY(!ring.getSamples(reinterpret_cast<char *>(out.data()), 160, &r, QStringLiteral("spk")));
    QVERIFY(ring.bufferUnderrunOccurred());
    ring.appendSamples(bytes(data), 640); // 80 ms again
    ring.manageRing(true);
    QVERIFY(!ring.bufferUnderrunOccurred());
    QVERIFY(ring.getSamples(reinterpret_cast<char *>(out.data()), 160, &r, QStringLiteral("spk")));
}

void TestRawMediaRing::networkRingKeepsItsScheduleOverALostPacket_data()
{
    // After a read refused at the edge: the next packet comes after a gap (the one the read waited
    // for is lost) or is that one, late.
    QTest::addColumn<bool>("lost");
    QTest::newRow("lost packet") << true;
    QTest::newRow("late packet") << false;
}

// A lost packet at the edge costs its own slot, not a refill that delays the rest of the call; a
// late one refills as before, so the playout moves back to where the stream can be heard whole.
void TestRawMediaRing::networkRingKeepsItsScheduleOverALostPacket()
{
    QFETCH(bool, lost);
    TALNetworkEngine engine;
    RawMediaNetworkAudioDevRingBuffer ring(QStringLiteral("nrt"), 8000, 2, 1, 2000, &engine, nullptr);
    ring.setMinBufferUsecs(40000);
    ring.disableSkipping(true);
    std::vector<qint16> packet(160);
    auto fill = [&](int seq) {
        std::fill(packet.begin(), packet.end(), qint16(100 + seq));
        return reinterpret_cast<const char *>(packet.data());
    };
    std::vector<qint16> out(160);
    quint64 r = 0;
    auto read = [&] {
        return ring.getSamples(reinterpret_cast<char *>(out.data()), 160, &r, QStringLiteral("spk"));
    };
    // Packets 0 and 1 start the playout; 0 and 1 are played, 2 is not there when its turn comes.
    for (int seq = 0; seq < 2; ++seq) {
        ring.append(fill(seq), 20000);
        ring.manageRing(true);
    }
    QVERIFY(read());
    QVERIFY(read());
    QVERIFY(!read());
    if (lost)
        ring.append_with_displacement(fill(3), 20000, nullptr, 20000); // 3, after the gap of 2
    else
        ring.append(fill(2), 20000);
    ring.manageRing(true);
    if (lost) {
        // Packet 3 at its own time: the read after the refused one.
        QVERIFY(read());
        QCOMPARE(out[80], qint16(103));
    } else {
        QVERIFY(!read()); // refilling to the minimum
        ring.append(fill(3), 20000);
        ring.manageRing(true);
        QVERIFY(read());
        QCOMPARE(out[80], qint16(102));
    }
}

void TestRawMediaRing::networkRingStaysBelowItsMaximum_data()
{
    // Per 20 ms cycle, packets that arrive and packets the reader takes, as repeating patterns.
    QTest::addColumn<QVector<int>>("arrivals");
    QTest::addColumn<QVector<int>>("reads");
    QTest::addColumn<bool>("dropsAudio");
    QTest::newRow("nobody reads") << QVector<int>{1} << QVector<int>{0} << true;
    QTest::newRow("reads too slowly") << QVector<int>{1} << QVector<int>{1, 0, 1} << true;
    QTest::newRow("reads in step") << QVector<int>{1} << QVector<int>{1} << false;
    QTest::newRow("packets in pairs") << QVector<int>{2, 0} << QVector<int>{1} << false;
    QTest::newRow("reads 100 ms blocks") << QVector<int>{1} << QVector<int>{0, 0, 0, 0, 5} << false;
}

// The line's set-up: skipping off (excess goes in silence), 100-120 ms, and a steady tone that
// brings no silence. What stays above the maximum goes within a 200 ms window; jitter costs nothing.
void TestRawMediaRing::networkRingStaysBelowItsMaximum()
{
    QFETCH(QVector<int>, arrivals);
    QFETCH(QVector<int>, reads);
    QFETCH(bool, dropsAudio);
    TALNetworkEngine engine;
    RawMediaNetworkAudioDevRingBuffer ring(QStringLiteral("nrt"), 8000, 2, 1, 2000, &engine, nullptr);
    ring.setMinBufferUsecs(100000);
    ring.setMaxBufferUsecs(120000);
    ring.disableSkipping(true);
    const auto packet = ramp(160); // 20 ms
    std::vector<qint16> out(160 * 5);
    quint64 r = 0;
    quint64 highest = 0;
    for (int i = 0; i < 500; ++i) {
        for (int k = 0; k < arrivals[i % arrivals.size()]; ++k) {
            ring.appendSamples(bytes(packet), 160);
            ring.manageRing(true);
        }
        if (i > 50)
            highest = std::max(highest, ring.getAvailableUsecs());
        if (const int n = reads[i % reads.size()])
            ring.getSamples(reinterpret_cast<char *>(out.data()), quint64(160 * n), &r, QStringLiteral("spk"));
    }
    QVERIFY2(highest <= 120000 + 200000 + 20000, qPrintable(QStringLiteral("ring held %1 us").arg(highest)));
    QCOMPARE(ring.getCurrentSkippedSamples() > 0, dropsAudio);
}

void TestRawMediaRing::networkRingFollowsTheMonitor()
{
    TALNetworkEngine engine;
    RawMediaNetworkAudioDevRingBuffer ring(QStringLiteral("nrt"), 8000, 2, 1, 2000, &engine, nullptr);
    ring.setMinBufferUsecs(40000);
    ring.setDynamicRingManagementeEnabled(true);
    engine.setMaxPktArrivalTimeDelta(0.085);
    ring.manageRing(false);
    QCOMPARE(ring.getCurrentMinBufferUsecs(), quint64(85000));
    engine.setMaxPktArrivalTimeDelta(0.01); // below the minimum: refused
    ring.manageRing(false);
    QCOMPARE(ring.getCurrentMinBufferUsecs(), quint64(85000));
    ring.setDynamicRingManagementeEnabled(false);
    QCOMPARE(ring.getCurrentMinBufferUsecs(), quint64(40000));
}

void TestRawMediaRing::displacedAppends()
{
    TALNetworkEngine engine;
    RawMediaNetworkAudioDevRingBuffer ring(QStringLiteral("nrt"), 8000, 2, 1, 2000, &engine, nullptr);
    const auto first = ramp(800);
    ring.appendSamples(bytes(first), 800);
    const auto chunk = ramp(160, 5000);
    quint64 w = 0;
    QCOMPARE(ring.append_with_displacement(bytes(chunk), 20000, &w, -20000), 0);
    QCOMPARE(ring.getCurrentElement_W(), quint64(800));
    ring.setBufferFull();
    std::vector<qint16> out(320);
    quint64 n = 320;
    ring.getLastSamplesInBuffer(reinterpret_cast<char *>(out.data()), n);
    QCOMPARE(out[159], qint16(640)); // sample 640 of the first write is kept
    QCOMPARE(out[160], qint16(5000)); // the chunk starts at 640
    QCOMPARE(out[319], qint16(5159));

    QCOMPARE(ring.append_with_displacement(bytes(chunk), 20000, &w, 40000), 0);
    QCOMPARE(ring.getCurrentElement_W(), quint64(800 + 320 + 160));
    QCOMPARE(w, quint64(1280));
    QCOMPARE(ring.append_with_displacement(nullptr, 0, nullptr, 0), -1);
    QCOMPARE(ring.append_with_displacement(bytes(chunk), 100, nullptr, 0), -1);
}

void TestRawMediaRing::networkMinimumRefusedAboveUsage()
{
    MemoryLog log;
    TALNetworkEngine engine;
    RawMediaNetworkAudioDevRingBuffer ring(QStringLiteral("nrt"), 8000, 2, 1, 2000, &engine, log.logger.get());
    ring.setMaxMsRingUsageTolerance(10);
    QCOMPARE(ring.getMaxMsRingUsageTolerance(), 10u);
    log.memory->clear();
    ring.setMinBufferUsecs(20000);
    QCOMPARE(ring.getMinBufferUsecs(), quint64(125));
    QVERIFY(
        log.memory->texts().contains(QStringLiteral("Min buffer usecs cannot be equal or more than 10000 microseconds "
                                                    "(total buffer tolerated usage), ignoring command")));
    ring.setMaxMsRingUsageTolerance(5000);
    QCOMPARE(ring.getMaxMsRingUsageTolerance(), 1960u);
}

void TestRawMediaRing::networkRingConcealsAGap_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("type");
    QTest::addColumn<quint64>("written");
    QTest::addColumn<int>("firstConcealed"); // -1: the slots keep what they held (zeros here)
    QTest::newRow("off: the gap is skipped over") << false << int(TAL::PLC_REPETITION) << quint64(480) << 0;
    QTest::newRow("repetition of the last packet") << true << int(TAL::PLC_REPETITION) << quint64(480) << 1;
    QTest::newRow("zero substitution") << true << int(TAL::PLC_ZERO_SUBSTITUTION) << quint64(480) << 0;
    QTest::newRow("none conceals nothing") << true << int(TAL::PLC_NONE) << quint64(320) << -1;
}

void TestRawMediaRing::networkRingConcealsAGap()
{
    QFETCH(bool, enabled);
    QFETCH(int, type);
    QFETCH(quint64, written);
    QFETCH(int, firstConcealed);
    TALNetworkEngine engine; // 20 ms packets
    RawMediaNetworkAudioDevRingBuffer ring(QStringLiteral("plc"), 8000, 2, 1, 2000, &engine, nullptr);
    QVERIFY(!ring.isPlcEnabled());
    ring.enablePlc(enabled);
    ring.setPlcType(TAL::PLCType(type));
    QCOMPARE(int(ring.getPlcType()), type);
    ring.setPlcWindowUsecs(20000);
    QCOMPARE(ring.getPlcWindowUsecs(), 160u); // held in samples

    const auto first = ramp(160, 1);
    const auto next = ramp(160, 1001);
    QCOMPARE(ring.append(bytes(first), 20000), 0);
    QCOMPARE(ring.append_with_displacement(bytes(next), 20000, nullptr, 20000), 0);
    QCOMPARE(ring.getCurrentElement_W(), written);

    std::vector<qint16> all(written);
    quint64 n = written;
    QVERIFY(ring.getLastSamplesInBuffer(reinterpret_cast<char *>(all.data()), n));
    QCOMPARE(all.front(), qint16(1));
    QCOMPARE(all.back(), qint16(1160));
    if (written == 480) {
        QCOMPARE(all[160], qint16(firstConcealed));
        QCOMPARE(all[319], qint16(firstConcealed ? 160 : 0));
    } else {
        QCOMPARE(all[160], qint16(1001)); // the next packet follows at once
    }
}

void TestRawMediaRing::rtpInfoFollowsTheSamples()
{
    RtpRing ring(8000, 100); // 800 samples
    const auto chunk = ramp(160);
    QCOMPARE(ring.append(bytes(chunk), 20000, 1000, 7), 0);
    QCOMPARE(ring.getCurrentElement_W(), quint64(160));
    QCOMPARE(ring.last_write_rtp_tstamp(), quint64(1000));
    QCOMPARE(ring.last_write_rtp_ssrc(), quint64(7));
    QCOMPARE(ring.last_read_rtp_tstamp(), quint64(0)); // nothing stamped at index 0 yet

    // Five appends wrap the 800-sample table: the stamps of the last one start at index 0.
    for (int i = 1; i < 5; ++i)
        QCOMPARE(ring.append(bytes(chunk), 20000, 1000 + 160 * i, 8), 0);
    QCOMPARE(ring.getCurrentElement_W(), quint64(800));
    QCOMPARE(ring.last_write_rtp_tstamp(), quint64(1640));
    QCOMPARE(ring.last_read_rtp_tstamp(), quint64(1640));
    QCOMPARE(ring.last_read_rtp_ssrc(), quint64(8));

    QCOMPARE(ring.append(nullptr, 20000, 1, 1), -1);
    QCOMPARE(ring.last_write_rtp_tstamp(), quint64(1640));
}

void TestRawMediaRing::rtpInfoCoversARoundedUpRing()
{
    // 8000.5 Hz for 1 ms: the ring rounds up to 9 samples while the table formula gives 8.
    RtpRing ring(8000.5f, 1);
    QCOMPARE(ring.getRingSamples(), quint64(9));
    const auto chunk = ramp(8);
    QCOMPARE(ring.append(bytes(chunk), 1000, 500, 3), 0);
    QCOMPARE(ring.getCurrentElement_W(), quint64(8));
    QCOMPARE(ring.last_write_rtp_tstamp(), quint64(500));
    QCOMPARE(ring.last_write_rtp_ssrc(), quint64(3));
}

QTEST_GUILESS_MAIN(TestRawMediaRing)
// Packets end at absolute sample indexes; the first read past an index counts the packet once, at
// that read's time, whichever reader makes it; a ring reset forgets packets and figures.
void TestRawMediaRing::arrivalTraceCountsEachPacketOnce()
{
    ArrivalTrace trace;
    QCOMPARE(trace.percentileMs(0.5), -1.0);
    const quint64 t0 = 1000000;
    trace.noteWritten(160, t0);
    trace.noteWritten(320, t0 + 20000);
    trace.noteWritten(480, t0 + 40000);
    trace.noteRead(100, t0 + 30000); // inside the first packet: not all of it out yet
    QCOMPARE(trace.count(), quint64(0));
    trace.noteRead(160, t0 + 50000);
    trace.noteRead(160, t0 + 90000); // a slower reader at the same place
    QCOMPARE(trace.count(), quint64(1));
    trace.noteRead(480, t0 + 120000); // two packets in one read
    QCOMPARE(trace.count(), quint64(3));
    // 50, 100 and 80 ms, in half-millisecond bins reported by their upper edge.
    QCOMPARE(trace.percentileMs(0.34), 80.5);
    QCOMPARE(trace.percentileMs(0.3), 50.5);
    QCOMPARE(trace.percentileMs(0.99), 100.5);
    trace.noteWritten(640, t0 + 60000);
    trace.noteRead(640, t0 + 60000 + 5000000); // beyond the range: in the last bin
    QCOMPARE(trace.percentileMs(1.0), double(ArrivalTrace::Bins) * ArrivalTrace::BinUsecs / 1000.0);

    RawMediaNetworkAudioDevRingBuffer ring(QStringLiteral("n"), 8000, 2, 1, 2000, nullptr, nullptr);
    QVERIFY(!ring.arrivalTrace());
    ArrivalTrace *onRing = ring.enableArrivalTrace();
    QCOMPARE(ring.enableArrivalTrace(), onRing);
    std::vector<char> pcm(320);
    ring.append(pcm.data(), 20000);
    onRing->noteWritten(ring.getCurrentElement_W(), ArrivalTrace::nowUsecs());
    quint64 position = 0;
    QVERIFY(ring.get(pcm.data(), 20000, &position, QStringLiteral("out")));
    QCOMPARE(onRing->count(), quint64(1));
    ring.reset();
    QCOMPARE(onRing->count(), quint64(0));
}

#include "tst_rawmediaring.moc"
