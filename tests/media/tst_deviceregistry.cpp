/*
 * Exercises the device registry and the stream life cycle of the devices that join it. Each test
 * that needs devices builds its own MediaFixture, so ids start again at 0 and the literal ids in
 * the checks follow from the order of construction. Devices receive the fixture's registry when
 * they are built and are then found through it by id, by sound card index or by connection. The
 * last two tests also start device threads, which needs the fixture's clock to be started first.
 */
#include "MediaTestDevices.h"

#include <QtTest/QtTest>

using Pairs = QList<QPair<int, int>>;

namespace
{
// A Qt message handler is a plain function with no user argument, so the target list reaches it
// through this pointer. While it is null, messages are dropped.
QStringList *capturedDebug = nullptr;
void captureDebug(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg && capturedDebug)
        capturedDebug->append(text);
}
} // namespace

class TestDeviceRegistry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void idsAndLookups();
    void lookupBySoundCardIndex();
    void connectionInfo_data();
    void connectionInfo();
    void dumpConnections();
    void unregisterRemovesEveryOccurrence();
    void streamCounting();
    void disposal();
};

void TestDeviceRegistry::idsAndLookups()
{
    MediaFixture fx;
    TestInputDevice plain(QStringLiteral("plain"), &fx.registry);
    TestAudioInputDevice mic(QStringLiteral("mic"), &fx.registry);
    TestAudioOutputDevice speaker(QStringLiteral("speaker"), &fx.registry);
    TestOutputDevice writer(QStringLiteral("writer"), &fx.registry);
    // Inputs and outputs draw from one counter: plain 0, mic 1, speaker 2, writer 3, which leaves
    // 4 as the next id.
    QCOMPARE(plain.getDeviceId(), 0u);
    QCOMPARE(mic.getDeviceId(), 1u);
    QCOMPARE(writer.getDeviceId(), 3u);
    QCOMPARE(fx.registry.getNewDeviceId(), 4u);

    QCOMPARE(fx.registry.findVidById(0), &plain);
    QCOMPARE(fx.registry.findVdById(0), nullptr); // not an audio device
    QCOMPARE(fx.registry.findVidById(1), &mic);
    QCOMPARE(fx.registry.findVaidById(1), &mic);
    QCOMPARE(fx.registry.findVdById(1), &mic);
    QCOMPARE(fx.registry.findVadById(2), static_cast<VirtualAudioDevice *>(&speaker));
    QCOMPARE(fx.registry.findVaodById(2), &speaker);
    QCOMPARE(fx.registry.findVodById(3), &writer);
    QCOMPARE(fx.registry.findVaodById(3), nullptr);
    // Id 2 exists but belongs to the speaker, an output, so the input lookup must give null just
    // as it does for an unknown id.
    QCOMPARE(fx.registry.findVidById(2), nullptr);
    QCOMPARE(fx.registry.findVodById(99), nullptr);
    QCOMPARE(fx.registry.getGlistVAOutDevices(), QList<VirtualAudioOutputDevice *>{&speaker});
}

void TestDeviceRegistry::lookupBySoundCardIndex()
{
    MediaFixture fx;
    QCOMPARE(fx.registry.findVaidIdByHwId(3), -200);
    TestAudioInputDevice notACard(QStringLiteral("filter out"), &fx.registry);
    AudioReaderThread first(QStringLiteral("mic a"), &fx.registry, 3, 8000, 16, 1);
    AudioReaderThread other(QStringLiteral("mic b"), &fx.registry, 1, 8000, 16, 1);
    AudioReaderThread second(QStringLiteral("mic c"), &fx.registry, 3, 8000, 16, 1);
    AudioWriterThread speaker(QStringLiteral("spk"), &fx.registry, 3, 8000, 16, 1);
    // Two readers share card 3, with ids 1 and 3. The one registered later wins, so the result is
    // 3.
    QCOMPARE(fx.registry.findVaidIdByHwId(3), int(second.getDeviceId()));
    QCOMPARE(fx.registry.findVaidIdByHwId(1), int(other.getDeviceId()));
    QCOMPARE(fx.registry.findVaidIdByHwId(7), -200);
    // The speaker uses card 3 as well, yet inputs and outputs are searched separately, so neither
    // hides the other.
    QCOMPARE(fx.registry.findVaodIdByHwId(3), int(speaker.getDeviceId()));
    QCOMPARE(fx.registry.findVaodIdByHwId(1), -200);
}

void TestDeviceRegistry::connectionInfo_data()
{
    // Devices: mic (id 0) feeds writer A (1) and writer B (2); file (3) feeds writer B.
    QTest::addColumn<int>("inputId");
    QTest::addColumn<int>("outputId");
    QTest::addColumn<Pairs>("expected");
    using L = Pairs;
    QTest::newRow("all") << -1 << -1 << L{{0, 1}, {0, 2}, {3, 2}};
    QTest::newRow("inputs of B") << -1 << 2 << L{{0, 2}, {3, 2}};
    // A negative id matches every device on that side; -5 shows that this is not limited to -1.
    QTest::newRow("outputs of mic") << 0 << -5 << L{{0, 1}, {0, 2}};
    QTest::newRow("one pair") << 3 << 2 << L{{3, 2}};
    QTest::newRow("no such pair") << 3 << 1 << L{};
}

void TestDeviceRegistry::connectionInfo()
{
    QFETCH(int, inputId);
    QFETCH(int, outputId);
    QFETCH(Pairs, expected);
    MediaFixture fx;
    TestAudioInputDevice mic(QStringLiteral("mic"), &fx.registry);
    TestOutputDevice a(QStringLiteral("A"), &fx.registry);
    TestOutputDevice b(QStringLiteral("B"), &fx.registry);
    TestInputDevice file(QStringLiteral("file"), &fx.registry);
    QCOMPARE(a.registerInputDevice(&mic), 0);
    QCOMPARE(b.registerInputDevice(&mic), 0);
    QCOMPARE(b.registerInputDevice(&file), 0);
    // A repeated registration is refused with -201 and leaves a single connection, so {3, 2}
    // appears just once in the expected pairs.
    QCOMPARE(b.registerInputDevice(&file), -201);

    const QMap<int, int> info = fx.registry.getConnectionInfo(inputId, outputId);
    // The key is the input id and can repeat: in the "all" row key 0 carries both 1 and 2. Walking
    // the iterator collects both, where a lookup by key would yield one. Sorting then fixes the
    // order of values under an equal key.
    Pairs pairs;
    for (auto it = info.cbegin(); it != info.cend(); ++it)
        pairs.append({it.key(), it.value()});
    std::sort(pairs.begin(), pairs.end());
    QCOMPARE(pairs, expected);
}

void TestDeviceRegistry::dumpConnections()
{
    MediaFixture fx;
    TestOutputDevice empty(QStringLiteral("empty"), &fx.registry);
    TestOutputDevice busy(QStringLiteral("busy"), &fx.registry);
    TestInputDevice mic(QStringLiteral("mic"), &fx.registry);
    busy.registerInputDevice(&mic);

    QStringList lines;
    capturedDebug = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(captureDebug);
    fx.registry.dumpConnections(false);
    const QStringList compact = lines;
    lines.clear();
    fx.registry.dumpConnections(true);
    // The previous handler goes back before the pointer is cleared and before the local list dies,
    // so later messages, such as those during device destruction, cannot reach a dead list.
    qInstallMessageHandler(previous);
    capturedDebug = nullptr;

    QCOMPARE(compact,
             (QStringList{QStringLiteral("VOD 0 (empty) is connected with the following VIDs"),
                          QStringLiteral("VOD 1 (busy) is connected with the following VIDs"),
                          QStringLiteral("\tConnection 0: 2 (mic)")}));
    // The full dump prints one heading for each of the two outputs plus 25 slots each, 52 lines in
    // all. The short form lists occupied slots only.
    QCOMPARE(lines.size(), 2 + 25 + 25);
    QCOMPARE(lines.count(QStringLiteral("\tConnection 24: NOT CONNECTED")), 2);
    QCOMPARE(lines.at(1), QStringLiteral("\tConnection 0: NOT CONNECTED"));
}

void TestDeviceRegistry::unregisterRemovesEveryOccurrence()
{
    MediaFixture fx;
    auto *mic = new TestAudioInputDevice(QStringLiteral("twice"), &fx.registry);
    // Construction has already registered the device, so these calls add it a second time. One
    // unregisterVID must clear the repeats from the audio lookup too, and the null entry must do
    // no harm.
    fx.registry.registerVID(mic);
    fx.registry.registerAudioDevice(mic);
    fx.registry.registerAudioDevice(nullptr);
    fx.registry.unregisterVID(mic);
    QCOMPARE(fx.registry.findVidById(0), nullptr);
    QCOMPARE(fx.registry.findVaidById(0), nullptr);
    delete mic;
}

void TestDeviceRegistry::streamCounting()
{
    MediaFixture fx;
    fx.startClock(1);
    TestInputDevice device(QStringLiteral("counted"), &fx.registry);
    // Before the thread has been started there is no stream to stop: the call returns -121 and the
    // device counts as closing until start().
    QCOMPARE(device.stopStream(), -121);
    QVERIFY(device.isClosing());
    QVERIFY(!device.isInMainLoop());

    device.start();
    QTRY_VERIFY(device.isInMainLoop());
    QVERIFY(!device.isClosing());
    QCOMPARE(device.startStream(), 0);
    QCOMPARE(device.startStream(), 0);
    QVERIFY(!device.stopThreadWithNoConnectedDevices());
    // Streams are counted: after two starts the first stop leaves one open and the bodies keep
    // running. The second stop brings the count to zero, which also ends the thread.
    QCOMPARE(device.stopStream(), 0);
    QVERIFY(device.hasStreamOpen());
    QTRY_VERIFY(device.bodies.load() > 5);
    QCOMPARE(device.stopStream(), 0);
    QVERIFY(!device.hasStreamOpen());
    QVERIFY(device.wait(5000));
    const int bodies = device.bodies.load();
    // On a 1 ms clock, 20 ms would be enough for a surviving loop to raise the count.
    QThread::msleep(20);
    QCOMPARE(device.bodies.load(), bodies);
}

void TestDeviceRegistry::disposal()
{
    MediaFixture fx;
    fx.registry.disposeAllVODs(); // empty: returns at once
    fx.startClock(1);
    // The counter is shared by all test devices in the process, so only its growth during this
    // test is meaningful.
    const int destroyedBefore = DeviceCounters::destroyed().load();
    // The registry deletes these devices itself, so they must live on the heap and their pointers
    // must not be used after disposal. They cover three states: thread running without a stream,
    // stream open, and never started.
    auto *running = new TestAudioInputDevice(QStringLiteral("running"), &fx.registry);
    auto *streaming = new TestInputDevice(QStringLiteral("streaming"), &fx.registry);
    auto *idle = new TestAudioOutputDevice(QStringLiteral("idle"), &fx.registry);
    running->start();
    streaming->start();
    QTRY_VERIFY(running->isInMainLoop() && streaming->isInMainLoop());
    streaming->startStream();
    QTRY_VERIFY(streaming->bodies.load() > 0);

    fx.registry.disposeAllVODs();
    fx.registry.disposeAllVIDs();
    QCOMPARE(DeviceCounters::destroyed().load() - destroyedBefore, 3);
    QCOMPARE(fx.registry.findVidById(0), nullptr);
    QCOMPARE(fx.registry.findVaidById(0), nullptr);
    QCOMPARE(fx.registry.findVodById(2), nullptr);
    Q_UNUSED(idle)
}

QTEST_GUILESS_MAIN(TestDeviceRegistry)
#include "tst_deviceregistry.moc"
