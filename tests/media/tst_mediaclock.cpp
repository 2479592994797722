/*
 * Checks the media clock at two levels: the static arithmetic that turns a time origin into
 * elapsed milliseconds and a tick's lateness into the next sleep, fed from data tables, and the
 * running clock thread. The live cases build a MediaFixture, which holds the clock and the
 * registry whose millisecond counter the clock advances, and read the effect through getCycles(),
 * getClockMsecs() or the threads it wakes. Rates are judged by ratios and wide bounds, because a
 * loaded machine stretches sleeps and ticks alike.
 */
#include "MediaTestDevices.h"

#include <QtTest/QtTest>

#include <atomic>
#include <thread>

class TestMediaClock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void elapsedArithmetic_data();
    void elapsedArithmetic();
    void sleepAfterTick_data();
    void sleepAfterTick();
    void firstTickCountsFromConstruction();
    void switchesBetweenIdleAndWorkingPeriods();
    void stopRightAfterStartEndsTheThread();
    void wakesWaitingDevices();
    void sleepsThroughTicksNobodyIsDueAt();
};

// Seconds and microseconds are subtracted separately, and the microsecond part is divided by 1000
// with truncation toward zero. From 10 s 500 us to 12 s the parts are 2 s and -500 us: 2000 + 0 =
// 2000, although 1999.5 ms passed.
void TestMediaClock::elapsedArithmetic_data()
{
    QTest::addColumn<qint64>("originSecs");
    QTest::addColumn<qint64>("originUsecs");
    QTest::addColumn<qint64>("nowSecs");
    QTest::addColumn<qint64>("nowUsecs");
    QTest::addColumn<quint64>("expected");
    QTest::newRow("usecs -500 truncates toward zero")
        << qint64(10) << qint64(500) << qint64(12) << qint64(0) << quint64(2000);
    QTest::newRow("same second") << qint64(5) << qint64(0) << qint64(5) << qint64(999) << quint64(0);
    QTest::newRow("usecs -999") << qint64(5) << qint64(999) << qint64(6) << qint64(0) << quint64(1000);
    QTest::newRow("usecs +1500") << qint64(5) << qint64(0) << qint64(6) << qint64(1500) << quint64(1001);
    QTest::newRow("a day") << qint64(0) << qint64(0) << qint64(86400) << qint64(0) << quint64(86400000);
}

void TestMediaClock::elapsedArithmetic()
{
    QFETCH(qint64, originSecs);
    QFETCH(qint64, originUsecs);
    QFETCH(qint64, nowSecs);
    QFETCH(qint64, nowUsecs);
    QFETCH(quint64, expected);
    QCOMPARE(TimeTicker::elapsedMsecs(originSecs, originUsecs, nowSecs, nowUsecs), expected);
}

// Lateness is taken off the period only while it lies between 0 and the period: 10 - 3 = 7 and 10
// - 10 = 0. Outside that range, early or more than a period late, a full period is slept, so the
// clock does not race through missed ticks.
void TestMediaClock::sleepAfterTick_data()
{
    QTest::addColumn<quint32>("period");
    QTest::addColumn<qint32>("lateness");
    QTest::addColumn<quint32>("sleep");
    QTest::newRow("on time") << 10u << 0 << 10u;
    QTest::newRow("late 3") << 10u << 3 << 7u;
    QTest::newRow("late one period") << 10u << 10 << 0u;
    QTest::newRow("late 11") << 10u << 11 << 10u;
    QTest::newRow("early") << 10u << -2 << 10u;
    // A plain unsigned 1 - 4990 would wrap into a sleep of about 49 days.
    QTest::newRow("working period behind old schedule") << 1u << 4990 << 1u;
}

void TestMediaClock::sleepAfterTick()
{
    QFETCH(quint32, period);
    QFETCH(qint32, lateness);
    QFETCH(quint32, sleep);
    QCOMPARE(TimeTicker::sleepMsecs(period, lateness), sleep);
}

// The origin is the clock's construction, not start(): after 60 ms without a thread, the first
// non-zero counter value must already be at least 60.
void TestMediaClock::firstTickCountsFromConstruction()
{
    MediaFixture fx;
    QCOMPARE(fx.clock->getCycles(), quint64(0));
    QCOMPARE(fx.clock->getPeriod(), 10u);
    QCOMPARE(fx.clock->getIdlePeriod(), 10u);
    QCOMPARE(fx.clock->getWorkingPeriod(), 1u);
    QThread::msleep(60);
    fx.clock->start();
    QTRY_VERIFY(fx.registry.getClockMsecs() > 0);
    QVERIFY(fx.registry.getClockMsecs() >= 60);
    fx.stopClock();
    const quint64 last = fx.registry.getClockMsecs();
    QThread::msleep(20);
    QCOMPARE(fx.registry.getClockMsecs(), last);
}

// A 10 ms period gives about 0.1 ticks per millisecond, a 1 ms period about 1. The lower bound of
// 0.02 accepts an idle clock running five times too slow.
void TestMediaClock::switchesBetweenIdleAndWorkingPeriods()
{
    MediaFixture fx;
    fx.startClock(fx.clock->getIdlePeriod());
    // Ticks per millisecond over the time that really passed: on a loaded machine the
    // test's own sleep stretches too.
    auto tickRate = [&](int ms) {
        QElapsedTimer t;
        t.start();
        const quint64 before = fx.clock->getCycles();
        QThread::msleep(ms);
        return double(fx.clock->getCycles() - before) / double(std::max<qint64>(1, t.elapsed()));
    };
    const double idle = tickRate(300);
    fx.clock->changePeriod(fx.clock->getWorkingPeriod());
    QCOMPARE(fx.clock->getPeriod(), 1u);
    const double working = tickRate(300);
    fx.clock->changePeriod(fx.clock->getIdlePeriod());
    // This result is dropped: the run lets a wait begun under the old period finish before the
    // idle rate is measured.
    tickRate(30);
    const double idleAgain = tickRate(300);
    qInfo("ticks per ms: idle %.3f, working %.3f, idle again %.3f", idle, working, idleAgain);
    QVERIFY(idle > 0.02 && idle < 0.12);
    QVERIFY(working > 3 * idle);
    QVERIFY(idleAgain < 0.12);
}

// stop() may arrive before the new thread has entered its loop; if the request were lost, wait()
// would run into its 5 s limit.
void TestMediaClock::stopRightAfterStartEndsTheThread()
{
    MediaFixture fx;
    fx.clock->start();
    fx.clock->stop();
    QVERIFY(fx.clock->wait(5000));
    // A finished clock starts again, and its counter goes on from the same origin.
    const quint64 before = fx.registry.getClockMsecs();
    QThread::msleep(20);
    fx.startClock(10);
    QTRY_VERIFY(fx.registry.getClockMsecs() > before);
}

void TestMediaClock::wakesWaitingDevices()
{
    MediaFixture fx;
    TestInputDevice device(QStringLiteral("waiter"), &fx.registry);
    fx.startClock(1);
    device.start();
    QTRY_VERIFY(device.isInMainLoop());
    QCOMPARE(device.startStream(), 0);
    QTRY_VERIFY(device.bodies.load() > 20);
    QCOMPARE(device.stopStream(), 0);
    QVERIFY(device.wait(5000));
    QVERIFY(!device.hasStreamOpen());
}

// At the 1 ms working period a device due every 20 ms is woken about once per 20 ms, and the clock
// wakes for it and to renew the counter, not on each of the thousand ticks a second it counts.
void TestMediaClock::sleepsThroughTicksNobodyIsDueAt()
{
    MediaFixture fx;
    fx.startClock(fx.clock->getWorkingPeriod());
    QTRY_VERIFY(threadSwitches(QStringLiteral("TimeTicker"), false) > 0);
    std::atomic<bool> stop{false};
    std::atomic<int> wakes{0};
    std::thread device([&] {
        // Each round asks for a time 20 ms past the present counter, so a delayed thread builds up
        // no backlog of due times.
        while (!stop.load()) {
            fx.registry.waitForClockMsecs(fx.registry.getClockMsecs() + 20);
            wakes.fetch_add(1);
        }
    });
    const quint64 cycles = fx.clock->getCycles();
    const qint64 clockSwitches = threadSwitches(QStringLiteral("TimeTicker"), false);
    QElapsedTimer t;
    t.start();
    QThread::msleep(600);
    const qint64 elapsed = t.elapsed();
    const qint64 clockWakes = threadSwitches(QStringLiteral("TimeTicker"), false) - clockSwitches;
    const quint64 ticks = fx.clock->getCycles() - cycles;
    stop.store(true);
    // The clock still runs here, so the device's last wait can end and join() returns before fx
    // and the atomics are destroyed.
    device.join();
    qInfo("in %lld ms: %llu ticks, clock woke %llu times, device %d times",
          elapsed,
          (unsigned long long)ticks,
          (unsigned long long)clockWakes,
          wakes.load());
    // For 600 ms there are 30 due times: at least 300 ticks, 10 to 65 device wake-ups and at most
    // 150 clock switches pass.
    QVERIFY(ticks >= quint64(elapsed) / 2);
    QVERIFY(wakes.load() >= elapsed / 20 / 3);
    QVERIFY(wakes.load() <= elapsed / 20 * 2 + 5);
    QVERIFY(clockWakes <= elapsed / 4);
}

QTEST_GUILESS_MAIN(TestMediaClock)
#include "tst_mediaclock.moc"
