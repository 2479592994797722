/*
 * Runs a GarbageCollector in a thread of its own and checks when it deletes the devices handed to
 * it and when it reports their line as free. A test passes a line number and a device list to
 * collectVdList, then watches the freeLine signal, the count of destroyed devices, or both. That
 * count is shared by the whole process, so tests compare it with a value taken beforehand.
 * Collection happens later and in another thread: expected results are polled for, while results
 * that must not occur are given a fixed time to show up.
 */
#include "MediaTestDevices.h"
#include "TALLogConfig.h"

#include "GarbageCollector.h"
#include "MediaCoreTexts.h"
#include "TalGlobals.h"
#include "Tracewell.h"

#include <QtCore/QSemaphore>
#include <QtTest/QtTest>

// The collector in its own "VDParent_Thread", as the device factory sets it up.
class CollectorFixture : public MediaFixture
{
public:
    // The collector is moved to the running thread before start is called, so its work takes place
    // there and not in the test's thread.
    CollectorFixture()
    {
        parentThread.setObjectName(QLatin1String(MediaCoreTexts::gcThreadName));
        parentThread.start();
        gc = new GarbageCollector(Tracewell::instance(QLatin1String(TALLog::tracewellInstance))
                                      ->createLogger(QLatin1String(MediaCoreTexts::gcLogger)));
        gc->moveToThread(&parentThread);
        gc->start();
    }
    // The collector lives in parentThread, so its deletion is requested there instead of being
    // done here. The wait is needed because a QThread object must not be destroyed while its
    // thread still runs.
    ~CollectorFixture()
    {
        gc->stop();
        QMetaObject::invokeMethod(gc, "deleteLater");
        parentThread.quit();
        parentThread.wait();
    }
    // Creates a device in the calling thread and moves it to the collector's thread, where it can
    // be deleted. After being passed to collectVdList it belongs to the collector.
    template<typename T>
    T *device(const QString &name)
    {
        auto *d = new T(name, &registry);
        d->moveToThread(&parentThread);
        return d;
    }

    QThread parentThread;
    GarbageCollector *gc;
};

class TestGarbageCollector : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void stoppedDevicesAreDeletedAndTheLineFreed();
    void runningDeviceWaitsForItsThread();
    void busyConnectLockDefersThePass();
    void emptyAndFlushedListsFreeNothing();
    void stoppedCollectorKeepsLinesPending();
    void stressManyDevicesFromSeveralThreads();
};

void TestGarbageCollector::stoppedDevicesAreDeletedAndTheLineFreed()
{
    CollectorFixture fx;
    QSignalSpy freed(fx.gc, &GarbageCollector::freeLine);
    const int before = DeviceCounters::destroyed().load();
    QElapsedTimer t;
    t.start();
    fx.gc->collectVdList(
        7,
        {fx.device<TestInputDevice>(QStringLiteral("nrt")), fx.device<TestOutputDevice>(QStringLiteral("nwt"))});
    QTRY_COMPARE_WITH_TIMEOUT(freed.count(), 1, 5000);
    // Collection is delayed on purpose: even devices that never ran are kept for at least 200 ms.
    QVERIFY(t.elapsed() >= 200);
    QCOMPARE(freed.at(0).at(0).toInt(), 7);
    QTRY_COMPARE(DeviceCounters::destroyed().load() - before, 2);
    QCOMPARE(fx.registry.findVidById(0), nullptr);
    // Leaves time for further passes, which must not report the same line again.
    QTest::qWait(400);
    QCOMPARE(freed.count(), 1);
}

void TestGarbageCollector::runningDeviceWaitsForItsThread()
{
    CollectorFixture fx;
    fx.startClock(1);
    QSignalSpy freed(fx.gc, &GarbageCollector::freeLine);
    const int before = DeviceCounters::destroyed().load();
    auto *running = fx.device<TestInputDevice>(QStringLiteral("running"));
    running->start();
    QTRY_VERIFY(running->isInMainLoop());
    fx.gc->collectVdList(3, {running, fx.device<TestOutputDevice>(QStringLiteral("stopped"))});
    QTRY_COMPARE_WITH_TIMEOUT(DeviceCounters::destroyed().load() - before, 1, 5000);
    QTest::qWait(500);
    QCOMPARE(freed.count(), 0);
    QCOMPARE(DeviceCounters::destroyed().load() - before, 1);

    // Ending the thread is all that was missing; the list is not handed over a second time.
    running->stopThreadWithNoConnectedDevices();
    QVERIFY(running->wait(5000));
    QTRY_COMPARE_WITH_TIMEOUT(freed.count(), 1, 5000);
    QCOMPARE(freed.at(0).at(0).toInt(), 3);
    QTRY_COMPARE(DeviceCounters::destroyed().load() - before, 2);
}

// While another party holds the mutex behind muxCD, the collector must neither delete devices nor
// report lines.
void TestGarbageCollector::busyConnectLockDefersThePass()
{
    CollectorFixture fx;
    QMutex cd;
    muxCD = &cd;
    QSignalSpy freed(fx.gc, &GarbageCollector::freeLine);
    const int before = DeviceCounters::destroyed().load();
    // Locked before the hand-over, so no pass can get in first.
    cd.lock();
    fx.gc->collectVdList(0, {fx.device<TestInputDevice>(QStringLiteral("held"))});
    QTest::qWait(700);
    QCOMPARE(freed.count(), 0);
    QCOMPARE(DeviceCounters::destroyed().load(), before);
    cd.unlock();
    // The stamp was left alone: the next tick proceeds.
    QTRY_COMPARE_WITH_TIMEOUT(freed.count(), 1, 2000);
    QTRY_COMPARE(DeviceCounters::destroyed().load() - before, 1);
    // The mutex is destroyed before fx, whose collector is still running at that point, so the
    // global must not point to it any longer.
    muxCD = nullptr;
}

void TestGarbageCollector::emptyAndFlushedListsFreeNothing()
{
    CollectorFixture fx;
    QSignalSpy freed(fx.gc, &GarbageCollector::freeLine);
    const int before = DeviceCounters::destroyed().load();
    // Not moved to the collector's thread, because this device is meant to survive and be deleted
    // here.
    auto *kept = new TestInputDevice(QStringLiteral("kept"), &fx.registry);
    fx.gc->collectVdList(1, {});
    fx.gc->collectVdList(2, {kept});
    fx.gc->flushVdList();
    QTest::qWait(600);
    QCOMPARE(freed.count(), 0);
    QCOMPARE(DeviceCounters::destroyed().load(), before);
    QCOMPARE(fx.registry.findVidById(int(kept->getDeviceId())), kept);
    // Flushing leaves ownership with the caller. The device goes before the fixture and its
    // registry do.
    delete kept;
}

// A list handed over while the collector is stopped is kept, and start picks it up without a new
// call.
void TestGarbageCollector::stoppedCollectorKeepsLinesPending()
{
    CollectorFixture fx;
    QSignalSpy freed(fx.gc, &GarbageCollector::freeLine);
    fx.gc->stop();
    fx.gc->collectVdList(5, {fx.device<TestInputDevice>(QStringLiteral("later"))});
    QTest::qWait(600);
    QCOMPARE(freed.count(), 0);
    fx.gc->start();
    QTRY_COMPARE_WITH_TIMEOUT(freed.count(), 1, 2000);
}

void TestGarbageCollector::stressManyDevicesFromSeveralThreads()
{
    constexpr int workers = 4;
    constexpr int linesPerWorker = 25;
    constexpr int devicesPerLine = 25;
    constexpr int total = 10000;
    // 10000 / (4 * 25) = 100 rounds per worker, so each of its 25 lines is used four times.
    constexpr int rounds = total / (workers * devicesPerLine);

    CollectorFixture fx;
    fx.startClock(1);
    // One permit per line: a worker cannot hand over a new list for a line until freeLine has
    // reported the previous one.
    std::vector<std::unique_ptr<QSemaphore>> lineFree;
    for (int i = 0; i < GarbageCollector::maxLines; ++i)
        lineFree.push_back(std::make_unique<QSemaphore>(1));
    // A direct connection runs the lambda in the emitting thread, so workers are released without
    // any event loop of the test's; QSemaphore allows a release from another thread.
    connect(
        fx.gc,
        &GarbageCollector::freeLine,
        fx.gc,
        [&lineFree](int line) {
            lineFree[line]->release();
        },
        Qt::DirectConnection);

    const int before = DeviceCounters::destroyed().load();
    std::atomic<int> created{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back(QThread::create([&, w] {
            for (int round = 0; round < rounds; ++round) {
                // Workers use separate ranges of lines: worker 2 has 50 to 74, and its round 30
                // takes 50 + 30 % 25 = 55.
                const int line = w * linesPerWorker + round % linesPerWorker;
                lineFree[line]->acquire();
                QList<VirtualDevice *> devices;
                for (int d = 0; d < devicesPerLine; ++d) {
                    VirtualDevice *device;
                    if (d % 2)
                        device = new TestAudioInputDevice(QStringLiteral("in"), &fx.registry);
                    else
                        device = new TestOutputDevice(QStringLiteral("out"), &fx.registry);
                    // Some devices still run, or are closing, when they are handed over.
                    if (d == 0) {
                        // Waiting for the main loop ensures the device really ran. The stop is
                        // requested but not waited for, so the collector may receive it while it
                        // is still closing.
                        device->start();
                        while (!device->isInMainLoop())
                            QThread::usleep(100);
                        device->stopThreadWithNoConnectedDevices();
                    }
                    // Done by the worker that created the device, since an object can only be
                    // moved away by the thread it belongs to.
                    device->moveToThread(&fx.parentThread);
                    devices.append(device);
                    created.fetch_add(1);
                }
                fx.gc->collectVdList(line, devices);
            }
        }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        QVERIFY(thread->wait(240000));
    // The workers are finished by now, but their last lists may still be pending.
    QTRY_COMPARE_WITH_TIMEOUT(DeviceCounters::destroyed().load() - before, total, 60000);
    QCOMPARE(created.load(), total);
    QCOMPARE(fx.registry.getConnectionInfo(-1, -1).size(), 0);
    QCOMPARE(fx.registry.findVidById(total / 2), nullptr);
}

QTEST_GUILESS_MAIN(TestGarbageCollector)
#include "tst_garbagecollector.moc"
