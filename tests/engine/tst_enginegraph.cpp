// The started engine's device graph: joins and their failures, the connection count and the media clock,
// the line, flow and filter forms, file devices and filter stages, with RTP to a loopback socket and
// WAV files checked by sox.
#include "EngineMediaTexts.h"
#include "EngineTestEnv.h"
#include "FilterDevice.h"
#include "FilterInputDevice.h"
#include "FilterOutputDevice.h"
#include "MediaTestFiles.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QtTest>

#include <algorithm>
#include <vector>

namespace
{
// Guards events, which the engine's callback fills and the test thread reads.
QMutex eventsMutex;
// Nothing clears this list during the run, so a test has to compare a count taken before its
// action with one taken after it.
QList<QPair<int, int>> events; // (event, line)

// Keeps only the two numbers and ignores the text pointer, so nothing here depends on how long
// that text lives.
void eventCallback(TAL::TALEventType type, int line, const char *)
{
    QMutexLocker lock(&eventsMutex);
    events.append({int(type), line});
}

// Takes the lock itself. QMutex is not recursive by default, so calling this while eventsMutex is
// held would block for good.
int eventCount(int type)
{
    QMutexLocker lock(&eventsMutex);
    int n = 0;
    for (const auto &e : qAsConst(events))
        n += e.first == type ? 1 : 0;
    return n;
}

// Runs a program to its end, for at most 30 seconds. A program that cannot be started, runs too
// long or exits with a non-zero code gives false, and out is then left untouched.
bool run(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    // The stat effect of sox prints its report to standard error; without merging the channels
    // readAll() would miss it.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAll();
    return true;
}

// Input and output devices that are not audio devices.
class PlainInput : public VirtualInputDevice
{
public:
    using VirtualInputDevice::VirtualInputDevice;

protected:
    // With an empty body the device delivers no media. It exists only to be refused by
    // connectDevices.
    void threadBody() override
    {
    }
};

class PlainOutput : public VirtualOutputDevice
{
public:
    using VirtualOutputDevice::VirtualOutputDevice;
};
} // namespace

// The slots depend on their declaration order: beforeInit needs an engine that has not started,
// startUp starts it, and shutdownClearsTheGraph stops and restarts it at the end. In between, each
// slot has to undo its joins, because others expect a count of 0 and a clock period of 10.
class TestEngineGraph : public QObject
{
    Q_OBJECT

    std::unique_ptr<EngineTestEnv> m_env;
    QString m_tone;
    // Does not own the engine; m_env does, and the pointer must not be used once cleanupTestCase
    // has reset m_env.
    TALCoreEngine *e = nullptr;

    // Test devices are built with this registry so that the engine can find them by id.
    VirtualDeviceGlobalConfig *registry() const
    {
        return e->getDeviceRegistry();
    }
    // The period serves as a probe for activity: the slots see 10 while nothing is joined and 1 as
    // soon as a pair of test devices is.
    unsigned period() const
    {
        return e->getMediaClock()->getPeriod();
    }
    static int id(VirtualDevice *d)
    {
        return int(d->getDeviceId());
    }
    // A file device is disposed of once its thread has ended.
    int disposeWhenStopped(bool input, int device)
    {
        // Retries every 10 ms for as long as the answer is -42, and returns any other result at
        // once. After 5 seconds the -42 itself is returned, so the caller's comparison fails and
        // shows the real code.
        QDeadlineTimer deadline(5000);
        for (;;) {
            const int r = input ? e->disposeFileInputDevice(device) : e->disposeFileOutputDevice(device);
            if (r != -42 || deadline.hasExpired())
                return r;
            QTest::qWait(10);
        }
    }
    QString path(const QString &name) const
    {
        return m_env->dir.filePath(name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Checked before the engine is built. A skip in initTestCase skips all the test slots, so
        // none of them runs with e still null.
        if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
            QSKIP("sox is not installed");
        m_env = std::make_unique<EngineTestEnv>();
        e = m_env->engine.get();
        m_tone = path(QStringLiteral("tone.wav"));
        QVERIFY(makeTone(m_tone, 440, 0.4));
    }

    void cleanupTestCase()
    {
        m_env.reset();
    }

    // Before start-up: the primitives refuse, files and filter stages can be made, modules that do not exist say so.
    void beforeInit()
    {
        QCOMPARE(e->connectDevices(0, 1), -1);
        QVERIFY(m_env->logText().contains(QLatin1String("TAL init() not called before calling connectDevices")));
        QCOMPARE(e->disconnectDevices(0, 1), -1);
        QCOMPARE(e->disconnectDevice(0), -1);
        QCOMPARE(e->connectLineToDevice(0, 1), -41);
        QCOMPARE(e->dumpConnections(), QStringLiteral("{\"VdConnections\":[]}"));
        QCOMPARE(e->getNumberOfFreeLines(), -1);
        QCOMPARE(e->getDefaultAudioInputDevice(), -1);

        const int stage = e->createFilterDevice(QStringLiteral("DUMMY_FILTER"));
        QVERIFY(stage >= 0);
        // Filter names are case-sensitive: the lower-case spelling finds no filter.
        QCOMPARE(e->createFilterDevice(QStringLiteral("dummy_filter")), -200);
        QCOMPARE(e->resetFilterDevice(stage), 0);
        QCOMPARE(e->resetFilterDevice(stage + 100), -200);
        // This file device is never joined, so it can be disposed of at once, without the polling
        // in disposeWhenStopped.
        const int file = e->getFileInputDevice(m_tone, false, 0);
        QVERIFY(file >= 0);
        QCOMPARE(e->disposeFileInputDevice(file), 0);

        // The 7 shows whether the output argument was written. The call refused with -1 leaves it
        // alone, while getCurrentProgressiveFrameNumber sets it to 0 even though it fails with
        // -500.
        unsigned long long value = 7;
        QCOMPARE(e->getLastSentFrameNumber(0, 0, value), -1);
        QCOMPARE(value, 7ull);
        QCOMPARE(e->getVideoFrameWidth(0), -500);
        QCOMPARE(e->getVideoDeviceList(), QStringList{QStringLiteral("Video Module Not Enabled!")});
        QCOMPARE(e->getCurrentProgressiveFrameNumber(0, 0, value), -500);
        QCOMPARE(value, 0ull);
        using RawForm = int (TALCoreEngine::*)(int, int);
        // The ten raw network forms share one signature, so a single loop over member pointers
        // covers them. They answer -500 even before init(), ahead of any -1 for an engine that has
        // not started.
        for (RawForm form : {&TALCoreEngine::connectLineToRawNetwork,
                             &TALCoreEngine::connectRawNetworkToLine,
                             &TALCoreEngine::connectRawNetworkToRawNetwork,
                             &TALCoreEngine::connectDeviceToRawNetwork,
                             &TALCoreEngine::connectRawNetworkToDevice,
                             &TALCoreEngine::disconnectLineFromRawNetwork,
                             &TALCoreEngine::disconnectRawNetworkFromLine,
                             &TALCoreEngine::disconnectRawNetworkFromRawNetwork,
                             &TALCoreEngine::disconnectDeviceFromRawNetwork,
                             &TALCoreEngine::disconnectRawNetworkFromDevice})
            QCOMPARE((e->*form)(0, 0), -500);
        QCOMPARE(e->disposeFilterDevice(stage), 0);
    }

    void startUp()
    {
        QCOMPARE(e->init(), 0);
        e->registerCallback(eventCallback);
        QCOMPARE(period(), 10u);
        QCOMPARE(e->getDeviceConnectionCount(), 0);
        // A started engine has 100 lines, with ids 0 to 99, which makes 100 the first invalid id
        // in the checks below.
        QCOMPARE(e->getNumberOfFreeLines(), 100);
        QCOMPARE(e->getNumberOfBusyLines(), 0);
        unsigned long long value = 7;
        QCOMPARE(e->getLastSentFrameNumber(0, 0, value), -500);
        QCOMPARE(value, 0ull);
        QCOMPARE(e->getLastSentFrameNumber(100, 0, value), -41);
    }

    void connectErrors()
    {
        GraphInput in(QStringLiteral("in"), registry());
        GraphInput in2(QStringLiteral("in2"), registry());
        GraphOutput out(QStringLiteral("out"), registry());
        GraphInput broken(QStringLiteral("broken"), registry());
        broken.setValid(false);
        PlainInput plainIn(QStringLiteral("plain in"), registry());
        PlainOutput plainOut(QStringLiteral("plain out"), registry());

        // Ids that no device has: -1, and an id 1000 above the newest output. The offset keeps the
        // second one clear of whatever the registry has handed out.
        QCOMPARE(e->connectDevices(-1, id(&out)), -200);
        QCOMPARE(e->connectDevices(id(&in), id(&out) + 1000), -200);
        QVERIFY(m_env->logText().contains(
            QStringLiteral("On connection request, VOD %1 does not exist").arg(id(&out) + 1000)));
        // The output exists, but not as an input. Each side of a join is looked up by its own
        // direction, so an id used on the wrong side counts as unknown.
        QCOMPARE(e->connectDevices(id(&out), id(&out)), -200);
        QCOMPARE(e->connectDevices(id(&broken), id(&out)), -200);
        QVERIFY(m_env->logText().contains(QLatin1String("Vid or Vod are invalid, vid valid: false vod valid: true")));
        // The code tells which side is not an audio device: -203 for the input, -205 for the
        // output.
        QCOMPARE(e->connectDevices(id(&plainIn), id(&out)), -203);
        QCOMPARE(e->connectDevices(id(&in), id(&plainOut)), -205);
        // None of the refused joins above may have left a trace in the count or in the clock.
        QCOMPARE(e->getDeviceConnectionCount(), 0);
        QCOMPARE(period(), 10u);

        // The same pair twice counts once.
        QCOMPARE(e->connectDevices(id(&in), id(&out)), 0);
        // The first join takes the clock from 10 to 1.
        QCOMPARE(period(), 1u);
        QCOMPARE(e->connectDevices(id(&in), id(&out)), -201);
        QCOMPARE(e->getDeviceConnectionCount(), 1);
        QCOMPARE(e->connectDevices(id(&in2), id(&out)), 0);
        QCOMPARE(e->getDeviceConnectionCount(), 2);

        QCOMPARE(e->disconnectDevices(id(&in), id(&out)), 0);
        // The clock stays fast because in2 is still joined to the same output; only the removal of
        // the last pair brings back 10.
        QCOMPARE(period(), 1u);
        // A pair that is no longer joined answers -200, the same code as an unknown device; the
        // log line is what tells the two apart.
        QCOMPARE(e->disconnectDevices(id(&in), id(&out)), -200);
        QVERIFY(m_env->logText().contains(
            QStringLiteral("On disconnection request, VID %1 is not connected to VOD %2").arg(id(&in)).arg(id(&out))));
        QCOMPARE(e->disconnectDevices(id(&in2), id(&out)), 0);
        QCOMPARE(e->getDeviceConnectionCount(), 0);
        QCOMPARE(period(), 10u);
        QCOMPARE(e->disconnectDevices(-1, id(&out)), -200);
    }

    // A stream that does not start undoes the join: graph, count and clock stay as they were.
    void streamStartFailureRollsBack_data()
    {
        QTest::addColumn<bool>("inputFails");
        QTest::addColumn<int>("expected");
        QTest::newRow("input stream") << true << -215;
        QTest::newRow("output stream") << false << -216;
    }
    void streamStartFailureRollsBack()
    {
        QFETCH(bool, inputFails);
        QFETCH(int, expected);
        // One device is built with -120 and the other with 0. The join does not pass the -120 on
        // but answers with a code for the side that failed, -215 for the input and -216 for the
        // output.
        GraphInput in(QStringLiteral("in"), registry(), inputFails ? -120 : 0);
        GraphOutput out(QStringLiteral("out"), registry(), inputFails ? 0 : -120);
        QCOMPARE(e->connectDevices(id(&in), id(&out)), expected);
        QCOMPARE(e->getDeviceConnectionCount(), 0);
        QCOMPARE(period(), 10u);
        QCOMPARE(e->dumpConnections(), QStringLiteral("{\"VdConnections\":[]}"));
        // Nothing of the failed join is left behind: a good input joins the same output.
        if (!inputFails)
            return;
        // Only worth trying when the input failed; in the other row this output is the one that
        // cannot start.
        GraphInput good(QStringLiteral("good"), registry());
        QCOMPARE(e->connectDevices(id(&good), id(&out)), 0);
        QCOMPARE(e->disconnectDevice(id(&out)), 0);
        QCOMPARE(e->getDeviceConnectionCount(), 0);
    }

    // A pair whose output had stopped still leaves the table and the count.
    void disconnectFromStoppedOutput()
    {
        GraphInput in(QStringLiteral("in"), registry());
        GraphOutput out(QStringLiteral("out"), registry());
        QCOMPARE(e->connectDevices(id(&in), id(&out)), 0);
        QCOMPARE(period(), 1u);
        // Stops the output behind the engine's back and waits for its thread to end, so that the
        // disconnect below is sure to meet a stopped device.
        out.stopStream();
        QVERIFY(out.wait(10000));
        // The code is negative although the pair has been removed, so a caller must not take -2 to
        // mean that the devices are still joined.
        QCOMPARE(e->disconnectDevices(id(&in), id(&out)), -2);
        QCOMPARE(e->getDeviceConnectionCount(), 0);
        QCOMPARE(period(), 10u);
        QCOMPARE(e->dumpConnections(), QStringLiteral("{\"VdConnections\":[]}"));
        // The same pair can be joined again, so the earlier stop does not spoil the output, and
        // this time the disconnect returns 0.
        QCOMPARE(e->connectDevices(id(&in), id(&out)), 0);
        QCOMPARE(e->disconnectDevices(id(&in), id(&out)), 0);
    }

    void bulkDisconnectAndDumpOrder()
    {
        GraphInput a(QStringLiteral("a"), registry());
        GraphInput b(QStringLiteral("b"), registry());
        GraphOutput x(QStringLiteral("x"), registry());
        GraphOutput y(QStringLiteral("y"), registry());
        QCOMPARE(e->connectDevices(id(&b), id(&x)), 0);
        QCOMPARE(e->connectDevices(id(&a), id(&x)), 0);
        QCOMPARE(e->connectDevices(id(&a), id(&y)), 0);
        // Ordered by input; for one input the output registered last comes first.
        QCOMPARE(e->dumpConnections(),
                 QStringLiteral("{\"VdConnections\":[{\"vid\":%1,\"vod\":%4},{\"vid\":%1,\"vod\":%3},"
                                "{\"vid\":%2,\"vod\":%3}]}")
                     .arg(id(&a))
                     .arg(id(&b))
                     .arg(id(&x))
                     .arg(id(&y)));
        // Input a feeds both x and y, and one call removes both pairs, taking the count from 3 to
        // 1.
        QCOMPARE(e->disconnectDevice(id(&a)), 0);
        QCOMPARE(e->getDeviceConnectionCount(), 1);
        GraphInput c(QStringLiteral("c"), registry());
        QCOMPARE(e->connectDevices(id(&c), id(&x)), 0);
        // The same call works from the output side: x holds b and c by now, and both pairs go.
        QCOMPARE(e->disconnectDevice(id(&x)), 0);
        QCOMPARE(e->getDeviceConnectionCount(), 0);
        QCOMPARE(e->disconnectDevice(id(&y) + 1000), -200);
    }

    // 25 inputs fill one output; 500 joins fill the engine.
    void connectionLimits()
    {
        std::vector<std::unique_ptr<GraphInput>> inputs;
        std::vector<std::unique_ptr<GraphOutput>> outputs;
        // One more device of each kind than the limits need: 20 outputs with 25 inputs each make
        // the 500 joins, and input 25 and output 20 stay free to probe the edges.
        for (int i = 0; i < 26; ++i)
            inputs.push_back(std::make_unique<GraphInput>(QStringLiteral("in%1").arg(i), registry()));
        for (int i = 0; i < 21; ++i)
            outputs.push_back(std::make_unique<GraphOutput>(QStringLiteral("out%1").arg(i), registry()));
        for (int o = 0; o < 20; ++o) {
            for (int i = 0; i < 25; ++i)
                QCOMPARE(e->connectDevices(id(inputs[i].get()), id(outputs[o].get())), 0);
        }
        // Output 0 is full and so is the engine. The answer is -204 and not -206, so the limit of
        // the engine is checked first.
        QCOMPARE(e->connectDevices(id(inputs[25].get()), id(outputs[0].get())), -204);
        QCOMPARE(e->getDeviceConnectionCount(), 500);
        QCOMPARE(e->disconnectDevices(id(inputs[0].get()), id(outputs[0].get())), 0);
        // With 499 joins the engine has room again, so the limit of output 1, which still holds
        // 25, comes to light.
        QCOMPARE(e->connectDevices(id(inputs[25].get()), id(outputs[1].get())), -206);
        QCOMPARE(e->connectDevices(id(inputs[25].get()), id(outputs[20].get())), 0);
        // The spare output has taken the 500th place, so this join fails on the engine's limit
        // although output 0 has a place free.
        QCOMPARE(e->connectDevices(id(inputs[0].get()), id(outputs[0].get())), -204);
        for (auto &output : outputs)
            QCOMPARE(e->disconnectDevice(id(output.get())), 0);
        QCOMPARE(e->getDeviceConnectionCount(), 0);
        QCOMPARE(period(), 10u);
    }

    void lineFormsWithoutMedia_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("expected");
        QTest::newRow("line to device, no reader") << "connectLineToDevice" << 0 << -200;
        QTest::newRow("line flow to device, no reader") << "connectLineFlowToDevice" << 0 << -651;
        QTest::newRow("line to line, no devices") << "connectLineToLine" << 0 << -651;
        QTest::newRow("line from line, no devices") << "disconnectLineFromLine" << 0 << -200;
        QTest::newRow("device to line, no writer") << "connectDeviceToLine" << 0 << -651;
        QTest::newRow("line to filter, no reader") << "connectLineToFilter" << 0 << -651;
        QTest::newRow("line id = number of lines") << "connectLineToDevice" << 100 << -41;
        QTest::newRow("negative line id") << "disconnectDeviceFromLineFlow" << -1 << -41;
        QTest::newRow("second line invalid") << "connectLineToLine" << -2 << -41;
    }
    void lineFormsWithoutMedia()
    {
        QFETCH(QString, form);
        QFETCH(int, line);
        QFETCH(int, expected);
        GraphOutput out(QStringLiteral("out"), registry());
        GraphInput in(QStringLiteral("in"), registry());
        const int stage = e->createFilterDevice(QStringLiteral("DUMMY_FILTER"));
        // Every row expects a negative code, so a form name that matches no branch leaves 0 here
        // and fails the comparison instead of passing unnoticed.
        int result = 0;
        if (form == QLatin1String("connectLineToDevice"))
            result = e->connectLineToDevice(line, id(&out));
        else if (form == QLatin1String("connectLineFlowToDevice"))
            result = e->connectLineFlowToDevice(line, 0, id(&out));
        else if (form == QLatin1String("connectLineToLine"))
            result = line == -2 ? e->connectLineToLine(0, 100) : e->connectLineToLine(line, 1);
        else if (form == QLatin1String("disconnectLineFromLine"))
            result = e->disconnectLineFromLine(line, 1);
        else if (form == QLatin1String("connectDeviceToLine"))
            result = e->connectDeviceToLine(id(&in), line);
        else if (form == QLatin1String("connectLineToFilter"))
            result = e->connectLineToFilter(line, stage);
        else if (form == QLatin1String("disconnectDeviceFromLineFlow"))
            result = e->disconnectDeviceFromLineFlow(id(&in), line, 0);
        QCOMPARE(result, expected);
        // The form text doubles as the operation name in the engine's log, so the row names must
        // match the method names exactly.
        if (expected == -41)
            QVERIFY(m_env->logText().contains(QStringLiteral("Invalid Line Id for operation %1").arg(form)));
        QCOMPARE(e->disposeFilterDevice(stage), 0);
    }

    // A file played into a line's flow goes out as RTP; joins mark the line's media as attached.
    void lineFormsCarryMedia()
    {
        // Port 0 lets the system choose a free port, and localPort() then tells the flows where to
        // send.
        QUdpSocket peer;
        QVERIFY(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
        MoIpLine *line = m_env->line(3);
        MoIpLine *other = m_env->line(4);
        QVERIFY(line->isMediaNotConnected());
        // One flow is allocated, with id 0, before its RTP side is set up. Flow 1 does not exist,
        // which the -651 further down relies on.
        QCOMPARE(line->allocateMediaFlows(1, 0, 0), 0);
        QCOMPARE(line->setupRtpMediaForMediaFlow(pcmuTo(peer.localPort())), 0);
        QCOMPARE(other->allocateMediaFlows(1, 0, 0), 0);
        QCOMPARE(other->setupRtpMediaForMediaFlow(pcmuTo(peer.localPort())), 0);

        // The file loops, so it cannot run out while the joins are being checked.
        const int file = e->getFileInputDevice(m_tone, true, 0);
        QCOMPARE(e->connectDeviceToLine(file, 3), 0);
        QVERIFY(!line->isMediaNotConnected());
        QTRY_VERIFY_WITH_TIMEOUT(peer.hasPendingDatagrams(), 10000);
        // The line form had joined the file to flow 0, so naming that flow outright meets the same
        // pair and gives -201. The recorder below shows the same for the reading side.
        QCOMPARE(e->connectDeviceToLineFlow(file, 3, 0), -201);
        QCOMPARE(e->connectDeviceToLineFlow(file, 3, 1), -651);

        const int recorder = e->getFileOutputDevice(path(QStringLiteral("line.wav")));
        QCOMPARE(e->connectLineToDevice(3, recorder), 0);
        QCOMPARE(e->connectLineFlowToDevice(3, 0, recorder), -201);
        QVERIFY(other->isMediaNotConnected());
        QCOMPARE(e->connectLineToLine(3, 4), 0);
        QVERIFY(!other->isMediaNotConnected());
        QCOMPARE(e->getDeviceConnectionCount(), 3);

        QCOMPARE(e->disconnectLineFromLine(3, 4), 0);
        // Takes apart through the flow form what the line form had joined; the line form then
        // finds nothing left and answers -200.
        QCOMPARE(e->disconnectLineFlowFromDevice(3, 0, recorder), 0);
        QCOMPARE(e->disconnectLineFromDevice(3, recorder), -200);
        QCOMPARE(e->disconnectDeviceFromLine(file, 3), 0);
        QCOMPARE(e->getDeviceConnectionCount(), 0);
        QCOMPARE(e->dumpConnections(), QStringLiteral("{\"VdConnections\":[]}"));
        QCOMPARE(period(), 10u);
        QCOMPARE(disposeWhenStopped(true, file), 0);
        QCOMPARE(disposeWhenStopped(false, recorder), 0);
    }

    // File -> stage a -> stage b -> WAV file; a stage that is disposed of leaves the graph first.
    void filterForms()
    {
        const int a = e->createFilterDevice(QStringLiteral("DUMMY_FILTER"));
        const int b = e->createFilterDevice(QStringLiteral("DUMMY_FILTER"));
        const int file = e->getFileInputDevice(m_tone, true, 0);
        const QString recording = path(QStringLiteral("filtered.wav"));
        const int recorder = e->getFileOutputDevice(recording);

        // An unknown stage gives -230 in the connect and disconnect forms, but -200 in
        // resetFilterDevice.
        QCOMPARE(e->connectFilterToFilter(a, b + 1000), -230);
        QVERIFY(m_env->logText().contains(
            QStringLiteral("On connection request, FILTER (out) %1 does not exist").arg(b + 1000)));
        QCOMPARE(e->connectDeviceToFilter(file, a + 1000), -230);
        QCOMPARE(e->connectLineToFilter(0, a), -651);

        QCOMPARE(e->connectDeviceToFilter(file, a), 0);
        QCOMPARE(e->connectFilterToFilter(a, b), 0);
        QCOMPARE(e->connectFilterToDevice(b, recorder), 0);
        // A stage appears in the graph as two devices: media enters through its output device and
        // leaves through its input device. A join from a to b is therefore listed as the vid of a
        // with the vod of b.
        const int aOut = id(e->getFilterVidByFilterId(a));
        const int bIn = id(e->getFilterVodByFilterId(b));
        QVERIFY(e->dumpConnections().contains(QStringLiteral("{\"vid\":%1,\"vod\":%2}").arg(aOut).arg(bIn)));
        // Waits for more than 8000 bytes, so that sox has sound to measure. QFileInfo is built
        // anew on each attempt, because an existing one may keep a cached size.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(recording).size() > 8000, 10000);

        QCOMPARE(e->disconnectFilterFromFilter(a, b + 1000), -230);
        // Takes the chain apart in the middle and closes it again while the file is playing; the
        // count must come back to 3.
        QCOMPARE(e->disconnectFilterFromFilter(a, b), 0);
        QCOMPARE(e->connectFilterToFilter(a, b), 0);
        QCOMPARE(e->getDeviceConnectionCount(), 3);
        QCOMPARE(e->disposeFilterDevice(a), 0);
        QVERIFY(!e->getFilterByFilterId(a));
        QVERIFY(!e->findVdById(aOut));
        // Disposing of stage a removed both joins it took part in, file to a and a to b; only b to
        // recorder is left.
        QCOMPARE(e->getDeviceConnectionCount(), 1);
        QCOMPARE(e->resetFilterDevice(a), -200);
        QCOMPARE(e->connectDeviceToFilter(file, a), -230);
        QCOMPARE(e->disconnectFilterFromDevice(b, recorder), 0);
        QCOMPARE(e->disposeFilterDevice(b), 0);
        QCOMPARE(e->getDeviceConnectionCount(), 0);
        QCOMPARE(disposeWhenStopped(true, file), 0);
        QCOMPARE(disposeWhenStopped(false, recorder), 0);

        QByteArray stat;
        // By now the recorder has been disposed of, so sox reads a file that is no longer being
        // written. The -n stands for no output file; only the report is wanted.
        QVERIFY(run(QStringLiteral("sox"), {recording, QStringLiteral("-n"), QStringLiteral("stat")}, &stat));
        const auto m =
            QRegularExpression(QStringLiteral("Rough\\s+frequency:\\s+(\\d+)")).match(QString::fromLatin1(stat));
        QVERIFY2(m.hasMatch(), stat.constData());
        // Accepts 401 to 479. The figure from sox is a rough estimate, so the test asks only
        // whether the tone came through both stages recognisably.
        QVERIFY2(qAbs(m.captured(1).toInt() - 440) < 40, stat.constData());
    }

    void fileDeviceErrors()
    {
        QFile text(path(QStringLiteral("notes.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray(200, 'x'));
        text.close();
        const QString alaw = path(QStringLiteral("alaw.wav"));
        // The a-law file is a proper WAV file with an encoding the engine does not take, hence
        // -61, whereas the text file is not WAV at all and gives -60.
        QVERIFY(run(QStringLiteral("sox"), {m_tone, QStringLiteral("-e"), QStringLiteral("a-law"), alaw}));

        // Its id is the reference point: the next device created would get before + 1, and the
        // check below relies on ids being handed out in sequence.
        const int before = e->getFileOutputDevice(path(QStringLiteral("unused.wav")));
        QCOMPARE(e->getFileInputDevice(path(QStringLiteral("missing.wav")), false, 0), -220);
        // The failed device left the registry with its id.
        QVERIFY(!e->findVdById(before + 1));
        QCOMPARE(e->getFileInputDevice(text.fileName(), false, 0), -60);
        QCOMPARE(e->getFileInputDevice(alaw, false, 0), -61);

        // An input device that does not read a file gives -203. The id of an output given to the
        // input form gives -200, since it is not found among the inputs.
        GraphInput notAFile(QStringLiteral("in"), registry());
        QCOMPARE(e->disposeFileInputDevice(id(&notAFile)), -203);
        QCOMPARE(e->disposeFileInputDevice(before), -200);
        QCOMPARE(e->disposeFileOutputDevice(before + 1000), -200);
        const int file = e->getFileInputDevice(m_tone, true, 0);
        QCOMPARE(e->connectDevices(file, before), 0);
        // While the pair is joined both disposals are refused with -42, and the devices stay
        // usable. The pair has to be disconnected first.
        QCOMPARE(e->disposeFileInputDevice(file), -42);
        QCOMPARE(e->disposeFileOutputDevice(before), -42);
        QCOMPARE(e->disconnectDevices(file, before), 0);
        QCOMPARE(disposeWhenStopped(true, file), 0);
        QCOMPARE(disposeWhenStopped(false, before), 0);
        QVERIFY(!e->findVdById(file));
    }

    // Taking a looping tone off its output (a ringing call answered) does not wait out the
    // sleep of a reader whose ring is full.
    void disconnectOfLoopingFileIsPrompt()
    {
        std::vector<qint64> ms;
        for (int round = 0; round < 7; ++round) {
            const int file = e->getFileInputDevice(m_tone, true, 0);
            const int recorder = e->getFileOutputDevice(path(QStringLiteral("answered.wav")));
            QCOMPARE(e->connectDevices(file, recorder), 0);
            // Waits from 300 to 378 ms in steps of 13, so that the disconnects fall at different
            // moments of the reader's cycle.
            QTest::qWait(300 + 13 * round);
            QElapsedTimer t;
            t.start();
            QCOMPARE(e->disconnectDevices(file, recorder), 0);
            ms.push_back(t.elapsed());
            QCOMPARE(disposeWhenStopped(true, file), 0);
            QCOMPARE(disposeWhenStopped(false, recorder), 0);
        }
        std::sort(ms.begin(), ms.end());
        qInfo("disconnect: median %lld ms, longest %lld ms", ms[ms.size() / 2], ms.back());
        // The limit applies to the median, the fourth of the seven sorted times, so a single slow
        // round on a busy machine does not fail the test; the longest is only printed.
        QVERIFY2(ms[ms.size() / 2] < 40, qPrintable(QString::number(ms[ms.size() / 2])));
    }

    // Without loop the end of playback is reported once, as a signal and as event 18 with line -1.
    void endOfPlaybackIsReportedOnce()
    {
        // The spy must exist before the join, because the join starts playback and the signal
        // comes only once.
        QSignalSpy finished(e, &TALCoreEngine::sigFileReadingFinished);
        const int file = e->getFileInputDevice(m_tone, false, 0);
        const int recorder = e->getFileOutputDevice(path(QStringLiteral("once.wav")));
        const int before = eventCount(TAL::EVT_FILE_READING_FINISHED);
        QCOMPARE(e->connectDevices(file, recorder), 0);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(finished.first().first().toInt(), file);
        // Not polled: the callback must already have run by the time the spy holds the signal.
        QCOMPARE(eventCount(TAL::EVT_FILE_READING_FINISHED), before + 1);
        {
            // The list is read directly here, so the lock is taken by hand. The inner scope
            // releases it before the wait below, during which the engine may report again.
            QMutexLocker lock(&eventsMutex);
            QCOMPARE(events.last(), qMakePair(int(TAL::EVT_FILE_READING_FINISHED), -1));
        }
        // The devices stay joined for another 1.5 seconds, giving a second report the time to
        // appear.
        QTest::qWait(1500);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(e->disconnectDevices(file, recorder), 0);
        QCOMPARE(disposeWhenStopped(true, file), 0);
        QCOMPARE(disposeWhenStopped(false, recorder), 0);
    }

    void pausing()
    {
        GraphInput in(QStringLiteral("in"), registry());
        // The answer is 0, 1 or a negative code, so it must not be used as a bool: -200 for an
        // unknown device would read as paused. The device here is not joined to anything, and
        // pausing works all the same.
        QCOMPARE(e->isDevicePaused(id(&in)), 0);
        QCOMPARE(e->pauseDevice(true, id(&in)), 0);
        QCOMPARE(e->isDevicePaused(id(&in)), 1);
        QCOMPARE(e->pauseDevice(false, id(&in)), 0);
        QCOMPARE(e->isDevicePaused(id(&in)), 0);
        QCOMPARE(e->pauseDevice(true, id(&in) + 1000), -200);
        QCOMPARE(e->isDevicePaused(id(&in) + 1000), -200);
    }

    // Shutdown removes what is still joined and forgets the filter stages.
    void shutdownClearsTheGraph()
    {
        // The stage and the file are left joined and are not disposed of, so that shutdown() has
        // something to clear.
        const int stage = e->createFilterDevice(QStringLiteral("DUMMY_FILTER"));
        const int file = e->getFileInputDevice(m_tone, true, 0);
        QCOMPARE(e->connectDeviceToFilter(file, stage), 0);
        QCOMPARE(e->shutdown(), 0);
        QVERIFY(!e->getFilterByFilterId(stage));
        QCOMPARE(e->dumpConnections(), QStringLiteral("{\"VdConnections\":[]}"));
        // Shutdown disposes of the settings: a new start needs its configuration again.
        m_env->configure();
        // The same engine object starts a second time, with an empty graph and the idle clock
        // period, and is left running for cleanupTestCase to end.
        QCOMPARE(e->init(), 0);
        QCOMPARE(e->getDeviceConnectionCount(), 0);
        QCOMPARE(period(), 10u);
    }
};

// No display is needed, but the application object is: the socket, the sox processes and the timed
// waits rely on Qt's event handling.
QTEST_GUILESS_MAIN(TestEngineGraph)
#include "tst_enginegraph.moc"
