// The engine's audio controls of devices and lines, its codec and per-line SDP operations, and its network
// getters, before and after start-up.
#include "EngineTestEnv.h"
#include "FilterDevice.h"
#include "FilterInputDevice.h"
#include "MediaTestFiles.h"
#include "NetMediaFlow.h"
#include "NetworkAudioReaderThread.h"
#include "NetworkAudioWriterThread.h"
#include "TALRtpSession.h"

#include <QtCore/QRegularExpression>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QtTest>

#include <climits>

namespace
{
// An input device that is only registered and looked up by id. deviceKindsPerOperation uses it as
// the device that exists but has no gain control, so the engine answers -203 for it instead of the
// -200 given for an unknown id.
class PlainInput : public VirtualInputDevice
{
public:
    using VirtualInputDevice::VirtualInputDevice;

protected:
    void threadBody() override
    {
    }
};

// The catalogue as "name:E" or "name:D" entries, in catalogue order.
QStringList catalogue(const QString &document)
{
    // Entries keep the document's order, because codecSelection compares order as well as flags.
    QStringList entries;
    // The dot must match line breaks, since a name and its status may stand on different lines.
    // The lazy gap stops at the nearest status after the name, and only the first character of
    // that status is captured, so PCMU with a status beginning with E becomes "PCMU:E".
    const QRegularExpression re(QStringLiteral("<Name>([^<]*)</Name>.*?<Status>(\\w)"),
                                QRegularExpression::DotMatchesEverythingOption);
    for (auto it = re.globalMatch(document); it.hasNext();) {
        const auto m = it.next();
        entries << m.captured(1) + QLatin1Char(':') + m.captured(2);
    }
    return entries;
}

// The order and flags that codecSelection restores before each row. It doubles as the expected
// outcome of rows whose operation is refused or changes nothing.
const QStringList initialCatalogue{QStringLiteral("PCMU:E"),
                                   QStringLiteral("PCMA:E"),
                                   QStringLiteral("GSM:E"),
                                   QStringLiteral("opus:E"),
                                   QStringLiteral("ILBC:E"),
                                   QStringLiteral("G729:E")};
} // namespace

class TestEngineControls : public QObject
{
    Q_OBJECT

    std::unique_ptr<EngineTestEnv> m_env;
    // Borrowed from m_env, which owns the engine; it must not be used once cleanupTestCase has
    // reset m_env.
    TALCoreEngine *e = nullptr;
    // Stands in for the remote end of the RTP flows. Its port is what lineWithMedia sends to and
    // what networkGetters expects back as the remote port.
    QUdpSocket m_peer;

    // Test devices are constructed with the engine's own registry, which is how the engine's calls
    // find them by id.
    VirtualDeviceGlobalConfig *registry() const
    {
        return e->getDeviceRegistry();
    }
    // Converts to the int that the engine's calls take. Tests add 1000 to such an id to get one
    // that no device has.
    static int id(VirtualDevice *d)
    {
        return int(d->getDeviceId());
    }
    // A substring match anywhere in the log text: it shows that a message was written, not when or
    // how often.
    bool logged(const QString &text) const
    {
        return m_env->logText().contains(text);
    }
    // A line whose first flow has its network reader and writer.
    MoIpLine *lineWithMedia(int line)
    {
        MoIpLine *l = m_env->line(line);
        // Media is set up only while the line has no flow, so asking again for the same line
        // reuses the existing one. A failed set-up gives a null pointer, which callers check
        // before going on.
        if (l->getNumberOfMediaFlows() == 0 && l->setupRtpMediaForMediaFlow(pcmuTo(m_peer.localPort())) != 0)
            return nullptr;
        return l;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Port 0 lets the system pick a free port. The bind has to come before any lineWithMedia
        // call, because localPort() is 0 on an unbound socket.
        QVERIFY(m_peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
        m_env = std::make_unique<EngineTestEnv>();
        e = m_env->engine.get();
    }

    void cleanupTestCase()
    {
        // Resetting here destroys the engine while m_peer is still open; left to the destructor,
        // m_peer would go first, as members are destroyed in reverse order of declaration.
        m_env.reset();
    }

    // Covers both sides of the start-up rule: line and codec operations are refused before init(),
    // while the TOS, DSCP policy and middleware settings are accepted only now and answer -900 in
    // startUp.
    void beforeInit()
    {
        QCOMPARE(e->enableAudioCodec(QStringLiteral("PCMU")), -1);
        QVERIFY(logged(QStringLiteral("TAL init() not called before calling enableAudioCodec")));
        // Getters that return text have no room for a code, so the refusal shows as an error text
        // here and as an empty string in the per-line getters below.
        QCOMPARE(e->getAvailableAudioCodecs(), QStringLiteral("ERROR - Init Not Done"));
        QCOMPARE(e->setAudioCodecPriority({QStringLiteral("PCMA")}), -1);
        QCOMPARE(e->setSdpCustomAttributeForLine(QStringLiteral("x"), QStringLiteral("y"), 0), -1);
        QCOMPARE(e->getSdpCustomAttributeForLine(QStringLiteral("x"), 0), QString());
        QCOMPARE(e->getCodecParamForLine(QStringLiteral("opus"), QStringLiteral("x"), 0), QString());
        QCOMPARE(e->setMediaQosDscpForLine(0, 2, 1), -1);

        // TOS bytes: a value above a byte refuses all three.
        QCOMPARE(e->setQosDefaultValues(256, 56, 0), -3);
        // 56 would have been a valid audio value, yet it is not stored either: all three values
        // are checked before the first one is written.
        QCOMPARE(int(e->getSettings()->getSipTos()), 0);
        QCOMPARE(int(e->getSettings()->getAudioTos()), 0);
        QCOMPARE(e->setQosDefaultValues(40, 56, 0), 0);
        QCOMPARE(int(e->getSettings()->getSipTos()), 40);
        QCOMPARE(int(e->getSettings()->getAudioTos()), 56);
        // 3 and -1 lie just outside what is accepted, and the refused values must leave the way
        // open for the valid 1 that follows.
        QCOMPARE(e->setDscpAdjustPolicy(3), -3);
        QCOMPARE(e->setDscpAdjustPolicy(-1), -3);
        QCOMPARE(e->setDscpAdjustPolicy(1), 0);
        QCOMPARE(int(e->getSettings()->getDscpPolicy()), 1);

        QCOMPARE(e->setLineIncomingVolumeLevel(0, 50), -1);
        QCOMPARE(e->setLinesAudioJitterBufferSize(100, 140), -1);
        QCOMPARE(e->setOutputDeviceAgcMaxAmplificationRate(0, 2.0), -1);
        // Preset to a value the call does not produce, so the -1 below must have been written by
        // the call. The returned 0.0 alone could also be the level of a silent line.
        int result = 5;
        QCOMPARE(e->getLineIncomingPeakLevel(0, TAL::AUDIO_CHANNEL_FIRST, result), 0.0);
        QCOMPARE(result, -1);
        QVERIFY(logged(QStringLiteral("Init not called before operation getLineIncomingPeakLevel")));
        QCOMPARE(e->getManualSipMethods(), QStringLiteral("NONE"));

        QCOMPARE(e->getLocalSipPort(), -1);
        QVERIFY(logged(QStringLiteral("TAL init() not called before calling getLocalSipPort")));
        // A numeric address comes back unchanged, and this look-up works without init().
        QCOMPARE(e->lookupDnsName(QStringLiteral("127.0.0.1")), QStringLiteral("127.0.0.1"));
        // Unlike most calls in this slot, this one answers before init() with -41, the code that
        // networkGetters later expects for a line id out of range.
        QCOMPARE(e->getLocalRtpPort(0), -41);
        QCOMPARE(e->getRemoteAddress(0), QString());
        QVERIFY(!e->isBinaryMiddlewareEnabled());
        // Switched on and off again so that the flag is false when startUp tries to enable it;
        // only then does the getter there show that the refused call changed nothing.
        QCOMPARE(e->enableBinaryMiddleware(true), 0);
        QVERIFY(e->isBinaryMiddlewareEnabled());
        QCOMPARE(e->enableBinaryMiddleware(false), 0);
        // The code depends on the engine's state: -1 before init(), and -500 for the same call in
        // startUp.
        QCOMPARE(e->answerIaxAudioCall(0), -1);
    }

    void startUp()
    {
        // The only init() of the whole run; the slots below depend on its success.
        QCOMPARE(e->init(), 0);
        // The same values were accepted in beforeInit, so -900 is about the time of the call and
        // not about its arguments.
        QCOMPARE(e->setQosDefaultValues(40, 56, 0), -900);
        QVERIFY(logged(QStringLiteral("TAL init() already called before calling setQosDefaultValues")));
        QCOMPARE(e->setDscpAdjustPolicy(0), -900);
        QCOMPARE(e->enableBinaryMiddleware(true), -900);
        QVERIFY(!e->isBinaryMiddlewareEnabled());
        QCOMPARE(e->answerIaxAudioCall(0), -500);
    }

    // Operations whose module is absent must still answer with a definite code. -500 is expected
    // for IAX and video calls, -800 for the manual SIP response switches.
    void modulesNotProvided()
    {
        QCOMPARE(e->IAXRegister(QString(), QString(), QString(), QString()), -500);
        QCOMPARE(e->answerIaxCall(0, 0, 0, 0), -500);
        QCOMPARE(e->enableVideoCodec(QStringLiteral("H264")), -500);
        QCOMPARE(e->disableAllVideoCodecs(), -500);
        QCOMPARE(e->getAvailableVideoCodecs(), QStringLiteral("Video Module Not Enabled!"));
        QCOMPARE(e->setLineVideoJitterBufferSize(0, 100, 200), -500);
        QCOMPARE(e->setOutputMinSendWinPkts(100, 0, 1), -41);
        QCOMPARE(e->setOutputMaxSendWinPkts(0, 0, 1), -500);
        QCOMPARE(e->enableManualSipInfoResponse(true), -800);
        QCOMPARE(e->enableManualSipMessageResponse(true), -800);
        // Answering succeeds with 0 even though switching manual responses on was refused just
        // above.
        QCOMPARE(e->respondToSipInfo(0, 200, QStringLiteral("OK"), QString()), 0);
        QCOMPARE(e->respondToSipMessage(0, 200, QStringLiteral("OK"), QString()), 0);
    }

    void volume()
    {
        GraphInput in(QStringLiteral("in"), registry());
        // The two ends of the range are treated differently: a negative level is clamped to 0,
        // logged and reported as success, while a level above 65535 is refused with -3.
        QCOMPARE(e->setDeviceVolumeLevel(id(&in), -5), 0);
        QCOMPARE(e->getDeviceVolumeLevel(id(&in)), 0);
        QVERIFY(logged(QStringLiteral("Setting volume to 0% for device %1").arg(id(&in))));
        // The highest level accepted. It also gives the later checks a known value that refused
        // calls must leave in place. Cut to 16 bits, the next level, 65636, would become 65636 -
        // 65536 = 100.
        QCOMPARE(e->setDeviceVolumeLevel(id(&in), 65535), 0);
        // Above 16 bits the level would wrap to a quiet one: refused, the level stays.
        QCOMPARE(e->setDeviceVolumeLevel(id(&in), 65636), -3);
        QCOMPARE(e->getDeviceVolumeLevel(id(&in)), 65535);
        QCOMPARE(e->setDeviceVolumeLevel(id(&in) + 1000, 50), -200);
        QCOMPARE(e->getDeviceVolumeLevel(id(&in) + 1000), -200);
        // While automatic gain control is on, it owns the level: setting one by hand answers -51
        // and the stored 65535 stays.
        QCOMPARE(e->enableDeviceAgc(true, id(&in)), 0);
        QCOMPARE(e->setDeviceVolumeLevel(id(&in), 50), -51);
        QCOMPARE(e->getDeviceVolumeLevel(id(&in)), 65535);
    }

    // Checks which kinds of device each operation takes. -200 covers both an id without a device
    // and a device of the wrong direction; -203 is for a device that exists but cannot do what is
    // asked.
    void deviceKindsPerOperation()
    {
        GraphInput in(QStringLiteral("in"), registry());
        GraphOutput out(QStringLiteral("out"), registry());
        PlainInput plain(QStringLiteral("plain"), registry());
        // Devices created after one another could take neighbouring ids, so the unused id is set
        // well away from the ones in use here.
        const int none = id(&out) + 1000;

        QCOMPARE(e->enableDeviceAgc(true, id(&out)), 0);
        QVERIFY(out.isAgcEnabled());
        QCOMPARE(e->enableDeviceAgc(true, id(&plain)), -203);
        QCOMPARE(e->enableDeviceAgc(true, none), -200);
        QCOMPARE(e->enableDeviceVad(true, id(&out)), 0);
        QVERIFY(out.isVadEnabled());
        QCOMPARE(e->enableDeviceVad(true, none), -200);
        // The output exists, but noise reduction looks for an input, so the answer is the same
        // -200 as for an unknown id.
        QCOMPARE(e->enableDeviceNoiseReduction(true, id(&out)), -200);
        QCOMPARE(e->enableDeviceNoiseReduction(true, id(&in)), 0);
        QVERIFY(in.isNoiseReductionEnabled());

        // The engine's call takes a percentage and the device keeps a fraction: 50.0 is read back
        // as 0.5.
        QCOMPARE(e->setOutputDeviceAgcDynamicRangePercent(id(&out), 50.0), 0);
        QCOMPARE(out.getAGCDynamicRangePercent(), 0.5);
        QCOMPARE(e->setOutputDeviceAgcMaxAmplificationRate(id(&out), 4.0), 0);
        QCOMPARE(out.getAGCmaxAmplificationRate(), 4.0);
        // An output-only setter given an input's id: the value 1.5 is not the reason for the
        // refusal, the direction is.
        QCOMPARE(e->setOutputDeviceAgcAmplificationIncreaseStep(id(&in), 1.5), -200);

        // Range checks come before the device look-up where the operation says so.
        QCOMPARE(e->setInputDeviceMaxAudioTolerance(none, 0), -3);
        QCOMPARE(e->setInputDeviceMaxAudioTolerance(none, 60), -200);
        QCOMPARE(e->setInputDeviceMaxAudioTolerance(id(&in), 60), 0);
        QCOMPARE(e->getInputDeviceMaxAudioTolerance(id(&out)), -200);
        // A threshold of 101 is refused with -3. The valid 50 on the next line then fails only
        // because its target is an output.
        QCOMPARE(e->setDeviceVadPowerThreshold(101, id(&in)), -3);
        QCOMPARE(e->setDeviceVadPowerThreshold(50, id(&out)), -200);
        QCOMPARE(e->setDeviceVadPowerThreshold(55, id(&in)), 0);
        // Remembered to compare with the result for 50. Both inputs must give the same device
        // threshold, so the argument does not map one to one onto what the device holds.
        const double at55 = in.getVadPowerThreshold();
        QCOMPARE(e->setDeviceVadPowerThreshold(50, id(&in)), 0);
        QCOMPARE(in.getVadPowerThreshold(), at55);
        QCOMPARE(e->setDeviceVadTimeThreshold(-1, id(&in)), -3);
        // Zero is a valid time threshold; the limit lies between -1 and 0.
        QCOMPARE(e->setDeviceVadTimeThreshold(0, id(&in)), 0);

        int result = 5;
        QCOMPARE(e->getDevicePeakLevel(none, TAL::AUDIO_CHANNEL_FIRST, result), 0.0);
        QCOMPARE(result, -200);
        // The level itself is left unchecked because nothing fixes it here. Only the code matters,
        // which must change from the -200 of the call before to 0.
        e->getDevicePeakLevel(id(&in), TAL::AUDIO_CHANNEL_FIRST, result);
        QCOMPARE(result, 0);
    }

    void mediaCaching()
    {
        GraphInput in(QStringLiteral("in"), registry());
        GraphOutput out(QStringLiteral("out"), registry());
        // The id of a filter stage is used below like a device id. The stage belongs to the engine
        // and not to this scope, so it has to be disposed of at the end.
        const int stage = e->createFilterDevice(QStringLiteral("DUMMY_FILTER"));
        const QString dump = m_env->dir.filePath(QStringLiteral("dump.wav"));
        // Both calls use the same unknown id: -1 fails the range check first, and the valid 100
        // gets through to the look-up and its -200.
        QCOMPARE(e->enableDeviceMediaCaching(id(&out) + 1000, -1), -3);
        QCOMPARE(e->enableDeviceMediaCaching(id(&out) + 1000, 100), -200);
        // Nothing has been cached yet for this existing output, which gives -210 and not the -200
        // of an unknown device.
        QCOMPARE(e->dumpDeviceCachedMedia(id(&out), dump), -210);
        QCOMPARE(e->dumpDeviceCachedMedia(id(&out) + 1000, dump), -200);
        // A stage id reaches the stage's input side.
        QCOMPARE(e->enableDeviceMediaCaching(stage, 100), 0);
        QVERIFY(e->getFilterVodByFilterId(stage)->isMediaDumpingEnabled());
        QCOMPARE(e->enableDeviceMediaCaching(stage, 0), 0);
        QVERIFY(!e->getFilterVodByFilterId(stage)->isMediaDumpingEnabled());
        // A size above 0 turns caching on and 0 turns it off, so this is the state that the
        // refused call below must preserve.
        QCOMPARE(e->enableDeviceMediaCaching(id(&out), 200), 0);
        QVERIFY(out.isMediaDumpingEnabled());
        // A connected device refuses to have its caching switched off: the call answers -4 and
        // caching goes on. The devices are disconnected again before they go out of scope.
        QCOMPARE(e->connectDevices(id(&in), id(&out)), 0);
        QCOMPARE(e->enableDeviceMediaCaching(id(&out), 0), -4);
        QVERIFY(out.isMediaDumpingEnabled());
        QCOMPARE(e->disconnectDevices(id(&in), id(&out)), 0);
        QCOMPARE(e->disposeFilterDevice(stage), 0);
    }

    // Walks through the order that echo cancelling needs: caching on the playback device, then
    // pairing the capture device with it, then pausing, then disabling.
    void echoControls()
    {
        GraphInput capture(QStringLiteral("capture"), registry());
        GraphOutput playback(QStringLiteral("playback"), registry());
        // The capture device comes first and the playback device second. Swapped, each id names a
        // device of the wrong direction, hence -200.
        QCOMPARE(e->enableEchoCancelBetweenDevices(id(&playback), id(&capture)), -200);
        // In the right order the pairing still fails with -710, because the playback device caches
        // no media yet. The same call succeeds once caching is on.
        QCOMPARE(e->enableEchoCancelBetweenDevices(id(&capture), id(&playback)), -710);
        // -711 means that the capture device has no echo cancelling set up, so there is nothing to
        // pause or to adjust.
        QCOMPARE(e->pauseDeviceEchoCancel(true, id(&capture)), -711);
        QCOMPARE(e->enableDeviceEchoCancelLmsFilter(true, id(&capture)), -711);
        QCOMPARE(e->isDeviceEchoCancelEnabled(id(&playback)), -200);
        QCOMPARE(e->enableDeviceMediaCaching(id(&playback), 200), 0);
        QCOMPARE(e->enableEchoCancelBetweenDevices(id(&capture), id(&playback)), 0);
        QVERIFY(capture.isEchoCancelStarted());
        // Pausing stops the canceller but does not remove it: disabling still succeeds afterwards,
        // and only then does the query return to -711.
        QCOMPARE(e->pauseDeviceEchoCancel(true, id(&capture)), 0);
        QVERIFY(!capture.isEchoCancelStarted());
        QCOMPARE(e->disableDeviceEchoCancel(id(&capture)), 0);
        QCOMPARE(e->isDeviceEchoCancelEnabled(id(&capture)), -711);
    }

    void echoSuppressionParameters_data()
    {
        // The first four columns are passed on as they are; "device" chooses between a real
        // capture id and an unused one.
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<int>("switchMs");
        QTest::addColumn<int>("divider");
        QTest::addColumn<bool>("device");
        QTest::addColumn<int>("expected");
        // Each refused row breaks one rule and keeps the other values valid, so its -3 can be
        // traced to that rule.
        QTest::newRow("lower above upper") << 30.0 << 1.0 << 5000 << 30 << true << -3;
        QTest::newRow("switch time 0") << 1.0 << 30.0 << 0 << 30 << true << -3;
        QTest::newRow("divider 0") << 1.0 << 30.0 << 5000 << 0 << true << -3;
        QTest::newRow("negative lower") << -1.0 << 30.0 << 5000 << 30 << true << -3;
        // Marks the inclusive limits: both bounds may be 0 and equal, and the switch time and the
        // divider may be as low as 1.
        QTest::newRow("smallest accepted") << 0.0 << 0.0 << 1 << 1 << true << 0;
        // Every value here breaks a rule, yet -200 is expected: this operation looks up the device
        // before it checks ranges, unlike setDeviceVadPowerThreshold.
        QTest::newRow("no device before the range") << 30.0 << 1.0 << 0 << 0 << false << -200;
    }
    void echoSuppressionParameters()
    {
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(int, switchMs);
        QFETCH(int, divider);
        QFETCH(bool, device);
        GraphInput capture(QStringLiteral("capture"), registry());
        const int target = device ? id(&capture) : id(&capture) + 1000;
        // QTEST compares the result with the current row's "expected" column, so that column is
        // not fetched above.
        QTEST(e->setDeviceEchoSuppressionParameters(lower, upper, switchMs, divider, target), "expected");
    }

    void lineControlsWithoutMedia()
    {
        // Lines count from 0, so the number of lines is the first invalid id.
        const int lines = e->getLineManager()->getSipLineCount();
        QCOMPARE(e->setLineIncomingVolumeLevel(lines, 50), -41);
        QVERIFY(logged(QStringLiteral("Invalid Line Id for operation setLineIncomingVolumeLevel")));
        int result = 5;
        QCOMPARE(e->getLineOutgoingPeakLevel(-1, TAL::AUDIO_CHANNEL_FIRST, result), 0.0);
        QCOMPARE(result, -41);
        QVERIFY(logged(QStringLiteral("Invalid line id for operation getLineOutgoingPeakLevel")));
        // Without media a peak level is simply 0.0 with code 0, whereas the volume calls below
        // report -651 for the same line.
        QCOMPARE(e->getLineIncomingPeakLevel(0, TAL::AUDIO_CHANNEL_FIRST, result), 0.0);
        QCOMPARE(result, 0);

        QCOMPARE(e->setLineIncomingVolumeLevel(0, 50), -651);
        QCOMPARE(e->getLineIncomingVolumeLevel(0), -651);
        QCOMPARE(e->enableOutgoingLineAgc(true, 0), -203);
        QCOMPARE(e->enableIncomingLineVad(true, 0), -203);
        QCOMPARE(e->setOutgoingLineAgcMaxAmplificationRate(0, 2.0), -203);
        // A missing reader is reported before the range.
        QCOMPARE(e->setLineMaxAudioToleranceForFlow(0, 0, 0), -200);
        QCOMPARE(e->getLineMaxAudioToleranceForFlow(0, 0), -200);
        // Flow 5 does not exist, and this getter reports that with -300.
        QCOMPARE(e->isLineFlowAudioPlcEnabled(0, 5), -300);
        QCOMPARE(e->setRttRequestViaDtmfForLineFlow(163, 1, 0, 0), -651);

        // A flow without its devices.
        MoIpLine *bare = m_env->line(1);
        // Creates one flow without a reader or writer. That separates two cases: flow 0 exists but
        // lacks its devices (-651), and flow 1 is past the end (-300).
        QCOMPARE(bare->allocateMediaFlows(1, 0, 0), 0);
        QCOMPARE(e->isLineFlowAudioPlcEnabled(1, 0), -651);
        QCOMPARE(e->isLineFlowAudioPlcEnabled(1, 1), -300);
        // The line-wide setting needs no devices: it is stored on the line and read back. The type
        // is not range-checked either, as 7 returns unchanged.
        QCOMPARE(e->enableLineAudioPlc(1, true), 0);
        QCOMPARE(e->isLineAudioPlcEnabled(1), 1);
        QCOMPARE(e->setLineAudioPlcType(1, 7), 0);
        QCOMPARE(e->getLineAudioPlcType(1), 7);
    }

    void lineControlsOnMedia()
    {
        MoIpLine *l = lineWithMedia(2);
        QVERIFY(l);
        // The casts give access to the concrete threads, so the checks below can see that an
        // incoming setting reached the reader and an outgoing one the writer. A wrong or missing
        // type gives null and ends the test here.
        auto *reader = qobject_cast<NetworkAudioReaderThread *>(l->getNRT(0));
        auto *writer = qobject_cast<NetworkAudioWriterThread *>(l->getNWT(0));
        QVERIFY(reader && writer);

        QCOMPARE(e->setLineIncomingVolumeLevel(2, 70), 0);
        QCOMPARE(e->getLineIncomingVolumeLevel(2), 70);
        QCOMPARE(e->enableIncomingLineAgc(true, 2), 0);
        QVERIFY(reader->isAgcEnabled());
        QCOMPARE(e->enableOutgoingLineAgc(true, 2), 0);
        QVERIFY(writer->isAgcEnabled());
        QCOMPARE(e->enableOutgoingLineVad(true, 2), 0);
        QVERIFY(writer->isVadEnabled());
        QCOMPARE(e->enableIncomingLineNoiseReduction(true, 2), 0);
        QVERIFY(reader->isNoiseReductionEnabled());
        QCOMPARE(e->setOutgoingLineAgcAmplificationIncreaseStep(2, 1.2), 0);
        QCOMPARE(writer->getAGCamplificationIncreaseStep(), 1.2);
        // With a reader in place the range check is reached, so 0 now gives -3 where
        // lineControlsWithoutMedia got -200.
        QCOMPARE(e->setLineMaxAudioToleranceForFlow(2, 0, 0), -3);
        QCOMPARE(e->setLineMaxAudioToleranceForFlow(2, 80, 0), 0);

        QCOMPARE(e->enableLineFlowAudioPlc(2, 0, true), 0);
        QCOMPARE(e->isLineFlowAudioPlcEnabled(2, 0), 1);
        QCOMPARE(e->setLineFlowAudioPlcType(2, 0, TAL::PLC_REPETITION), 0);
        QCOMPARE(e->getLineFlowAudioPlcType(2, 0), int(TAL::PLC_REPETITION));
        // The window is in microseconds: 30000 is 30 ms.
        QCOMPARE(e->setLineFlowAudioPlcWindowSize(2, 0, 30000), 0);
        QCOMPARE(e->getLineCurrentAudioPLCWindowUsecs(2, 0), 30000);
        QCOMPARE(e->keepLineFlowAudioPlcWindowSizeEqualToFlowMillisecondsPerPacket(2, 0, true), 0);
        QCOMPARE(e->isLineFlowAudioPlcWindowSizeEqualToFlowMillisecondsPerPacket(2, 0), 1);

        int error = 0;
        TALRtpSession *session = l->getMediaFlow(0, error)->getRtpSession();
        // One second as the interval starts the request timer; an interval of 0, further down,
        // stops it.
        QCOMPARE(e->setRttRequestViaDtmfForLineFlow(163, 1, 2, 0), 0);
        QVERIFY(session->isRttRequestTimerActive());
        // Seconds above 65 do not wrap in a 16-bit count of milliseconds.
        QCOMPARE(e->setRttRequestViaDtmfForLineFlow(163, 70, 2, 0), 0);
        // 70 s is 70000 ms. Held in 16 bits it would become 70000 - 65536 = 4464 ms.
        QCOMPARE(session->getRttRequestIntervalMs(), 70000);
        QCOMPARE(e->setRttResponseViaDtmfForLineFlow(164, 100, 2, 0), 0);
        QCOMPARE(session->getRttResponseReEnableMs(), 100000u);
        QCOMPARE(e->setRttRequestViaDtmfForLineFlow(163, 0, 2, 0), 0);
        QVERIFY(!session->isRttRequestTimerActive());
        QCOMPARE(e->setRttResponseViaDtmfForLineFlow(164, 2, 2, 0), 0);
        // Flow 1 was not set up on this line, and this operation reports that with -651, where the
        // loss concealment getter uses -300.
        QCOMPARE(e->setRttResponseViaDtmfForLineFlow(164, 2, 2, 1), -651);
    }

    void jitterBuffers()
    {
        int minimum = 0;
        int maximum = 0;
        // One below the limit: a minimum of 100 needs a maximum of at least 120.
        QCOMPARE(e->setLineAudioJitterBufferSize(0, 100, 119), -3);
        // The distance of 30 would be enough, so the refusal comes from the minimum of 0.
        QCOMPARE(e->setLineAudioJitterBufferSize(0, 0, 30), -3);
        // The rule max >= min + 20 holds without overflow at the top of the range.
        QCOMPARE(e->setLineAudioJitterBufferSize(0, INT_MAX - 5, INT_MAX), -3);
        QCOMPARE(e->setLineAudioJitterBufferSize(0, 100, 140), 0);
        QCOMPARE(e->getLineAudioJitterBufferSize(0, minimum, maximum), 0);
        QCOMPARE(minimum, 100);
        QCOMPARE(maximum, 140);
        QCOMPARE(e->setLineDefaultMaxAudioTolerance(0, 0), -3);
        // Each setter changes its own fields only.
        QCOMPARE(e->setLineDefaultMaxAudioTolerance(0, 60), 0);
        QCOMPARE(e->getLineAudioJitterBufferSize(0, minimum, maximum), 0);
        QCOMPARE(minimum, 100);
        QCOMPARE(maximum, 140);
        QCOMPARE(e->getLineDefaultMaxAudioTolerance(0), 60);
        // The reverse direction of the same check: new buffer sizes must leave the tolerance of 60
        // alone.
        QCOMPARE(e->setLineAudioJitterBufferSize(0, 80, 200), 0);
        QCOMPARE(e->getLineDefaultMaxAudioTolerance(0), 60);
        // param4 and param5 were not given to either setter and must still hold 150 and 300 after
        // both have run.
        QCOMPARE(m_env->line(0)->getAudioFlowParams().param4, 150);
        QCOMPARE(m_env->line(0)->getAudioFlowParams().param5, 300);

        // 90 is less than 80 + 20, so the call for all lines is refused as a whole.
        QCOMPARE(e->setLinesAudioJitterBufferSize(80, 90), -3);
        QCOMPARE(e->getLineAudioJitterBufferSize(0, minimum, maximum), 0);
        QCOMPARE(minimum, 80);
        QCOMPARE(e->setLinesAudioJitterBufferSize(50, 300), 0);
        for (int line : {0, 57, 99}) {
            QCOMPARE(e->getLineAudioJitterBufferSize(line, minimum, maximum), 0);
            QCOMPARE(minimum, 50);
            QCOMPARE(maximum, 300);
        }
        QCOMPARE(e->getLineAudioJitterBufferSize(100, minimum, maximum), -41);
    }

    void codecSelection_data()
    {
        // Each operation is a small code: "-name" disables a codec, "+name" enables one, "-*"
        // disables them all, and "=A,B" sets the priority order. "results" holds one return code
        // for each operation, in the same order.
        QTest::addColumn<QStringList>("operations");
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("disable by lower-case name") << QStringList{QStringLiteral("-g729")} << QList<int>{0}
                                                    << QStringList{QStringLiteral("PCMU:E"),
                                                                   QStringLiteral("PCMA:E"),
                                                                   QStringLiteral("GSM:E"),
                                                                   QStringLiteral("opus:E"),
                                                                   QStringLiteral("ILBC:E"),
                                                                   QStringLiteral("G729:D")};
        QTest::newRow("no such codec") << QStringList{QStringLiteral("-G711"), QStringLiteral("-SPEEX")}
                                       << QList<int>{-24, -24} << initialCatalogue;
        QTest::newRow("all off, one on") << QStringList{QStringLiteral("-*"), QStringLiteral("+pcmu")}
                                         << QList<int>{0, 0}
                                         << QStringList{QStringLiteral("PCMU:E"),
                                                        QStringLiteral("PCMA:D"),
                                                        QStringLiteral("GSM:D"),
                                                        QStringLiteral("opus:D"),
                                                        QStringLiteral("ILBC:D"),
                                                        QStringLiteral("G729:D")};
        // The named codecs move to the front in the given order, and the others follow in the
        // order they had before.
        QTest::newRow("two first") << QStringList{QStringLiteral("=G729,PCMA")} << QList<int>{0}
                                   << QStringList{QStringLiteral("G729:E"),
                                                  QStringLiteral("PCMA:E"),
                                                  QStringLiteral("PCMU:E"),
                                                  QStringLiteral("GSM:E"),
                                                  QStringLiteral("opus:E"),
                                                  QStringLiteral("ILBC:E")};
        QTest::newRow("case-insensitive order") << QStringList{QStringLiteral("=OPUS")} << QList<int>{0}
                                                << QStringList{QStringLiteral("opus:E"),
                                                               QStringLiteral("PCMU:E"),
                                                               QStringLiteral("PCMA:E"),
                                                               QStringLiteral("GSM:E"),
                                                               QStringLiteral("ILBC:E"),
                                                               QStringLiteral("G729:E")};
        // Moving a codec to the front does not enable it: GSM leads the list but stays disabled.
        QTest::newRow("order keeps enabled flags")
            << QStringList{QStringLiteral("-gsm"), QStringLiteral("=GSM")} << QList<int>{0, 0}
            << QStringList{QStringLiteral("GSM:D"),
                           QStringLiteral("PCMU:E"),
                           QStringLiteral("PCMA:E"),
                           QStringLiteral("opus:E"),
                           QStringLiteral("ILBC:E"),
                           QStringLiteral("G729:E")};
        // A list naming a codec the catalogue lacks, wherever it stands, changes nothing (the
        // driver drops a PBX's unknown names before it asks).
        QTest::newRow("unknown name first")
            << QStringList{QStringLiteral("=G722,PCMA,opus")} << QList<int>{-23} << initialCatalogue;
        QTest::newRow("unknown name in the middle")
            << QStringList{QStringLiteral("=PCMA,G726-32,opus")} << QList<int>{-23} << initialCatalogue;
        QTest::newRow("unknown name last")
            << QStringList{QStringLiteral("=GSM,PCMA,G722")} << QList<int>{-23} << initialCatalogue;
        // The refused second list must leave the order set by the first one, not fall back to the
        // initial order.
        QTest::newRow("unknown name after a good order")
            << QStringList{QStringLiteral("=G729,PCMA"), QStringLiteral("=PCMU,speex")} << QList<int>{0, -23}
            << QStringList{QStringLiteral("G729:E"),
                           QStringLiteral("PCMA:E"),
                           QStringLiteral("PCMU:E"),
                           QStringLiteral("GSM:E"),
                           QStringLiteral("opus:E"),
                           QStringLiteral("ILBC:E")};
        // Seven names for a catalogue of six: the repeated PCMU makes the list too long, and it is
        // refused without any change.
        QTest::newRow("more names than codecs")
            << QStringList{QStringLiteral("=PCMU,PCMA,GSM,opus,ILBC,G729,PCMU")} << QList<int>{-23} << initialCatalogue;
        // An order without names is valid and leaves the catalogue as it was.
        QTest::newRow("empty order") << QStringList{QStringLiteral("=")} << QList<int>{0} << initialCatalogue;
    }
    void codecSelection()
    {
        QFETCH(QStringList, operations);
        QFETCH(QList<int>, results);
        // The engine outlives the rows, so each row first undoes what the previous one did: this
        // call restores the flags and the next one the order.
        QCOMPARE(e->enableAllAudioCodecs(), 0);
        QCOMPARE(e->setAudioCodecPriority({QStringLiteral("PCMU"),
                                           QStringLiteral("PCMA"),
                                           QStringLiteral("GSM"),
                                           QStringLiteral("opus"),
                                           QStringLiteral("ILBC"),
                                           QStringLiteral("G729")}),
                 0);
        // The lists name the full catalogue; a codec this build does not carry is left out of them.
        const QStringList initial = catalogue(e->getAvailableAudioCodecs());
        // Guards the comparisons below. If the pattern matched nothing, present() would empty the
        // expected lists too, and they would compare equal without testing anything.
        QVERIFY(initial.size() >= 5);
        // Keeps the entries whose codec is in this build's catalogue, in the order of the
        // argument. The colon is part of the comparison so that a name does not match a longer one
        // starting with the same letters.
        const auto present = [&initial](const QStringList &entries) {
            QStringList kept;
            for (const QString &entry : entries) {
                const QString name = entry.section(QLatin1Char(':'), 0, 0);
                for (const QString &i : initial)
                    if (i.startsWith(name + QLatin1Char(':')))
                        kept << entry;
            }
            return kept;
        };
        QCOMPARE(initial, present(initialCatalogue));
        for (int i = 0; i < operations.size(); ++i) {
            const QString op = operations.at(i);
            const QString name = op.mid(1);
            // "-*" has to be tested before the plain minus, or it would be taken for a codec named
            // "*". An empty order is passed as an empty list, because splitting an empty string
            // would give a list holding one empty name.
            int r = 0;
            if (op == QLatin1String("-*"))
                r = e->disableAllAudioCodecs();
            else if (op.startsWith(QLatin1Char('-')))
                r = e->disableAudioCodec(name);
            else if (op.startsWith(QLatin1Char('+')))
                r = e->enableAudioCodec(name);
            else
                r = e->setAudioCodecPriority(name.isEmpty() ? QStringList() : name.split(QLatin1Char(',')));
            // Checked after every step, so a row with several operations shows which of them gave
            // the wrong code.
            QCOMPARE(r, results.at(i));
        }
        QFETCH(QStringList, expected);
        QCOMPARE(catalogue(e->getAvailableAudioCodecs()), present(expected));
    }

    void sdpAttributesAndCodecParameters()
    {
        QCOMPARE(e->setSdpCustomAttributeForLine(QStringLiteral("first"), QStringLiteral("1"), 0), 0);
        QCOMPARE(e->setSdpCustomAttributeForLine(QStringLiteral("second"), QStringLiteral("2"), 0), 0);
        // Setting an existing name replaces its value in place. The SDP below must therefore hold
        // one "a=first:" with the value 3, still ahead of "second".
        QCOMPARE(e->setSdpCustomAttributeForLine(QStringLiteral("first"), QStringLiteral("3"), 0), 0);
        QCOMPARE(e->getSdpCustomAttributeForLine(QStringLiteral("first"), 0), QStringLiteral("3"));
        // Attribute names are case-sensitive, unlike the codec names further down.
        QCOMPARE(e->getSdpCustomAttributeForLine(QStringLiteral("FIRST"), 0), QString());
        const QString sdp = m_env->line(0)->createLocalSDP(1, 0, 0, e->getSettings());
        QCOMPARE(sdp.count(QStringLiteral("a=first:")), 1);
        QVERIFY(sdp.indexOf(QStringLiteral("a=first:3")) >= 0);
        QVERIFY(sdp.indexOf(QStringLiteral("a=first:3")) < sdp.indexOf(QStringLiteral("a=second:2")));
        QCOMPARE(e->removeSdpCustomAttributeForLine(QStringLiteral("first"), 0), 0);
        // Removing a name that is no longer there still counts as success.
        QCOMPARE(e->removeSdpCustomAttributeForLine(QStringLiteral("first"), 0), 0);
        QCOMPARE(e->getSdpCustomAttributeForLine(QStringLiteral("first"), 0), QString());

        QCOMPARE(e->setCodecParamForLine(QStringLiteral("opus"),
                                         QStringLiteral("maxplaybackrate"),
                                         QStringLiteral("16000"),
                                         0),
                 0);
        // The codec name is matched without regard to case, but the parameter name must match
        // exactly, so "MaxPlaybackRate" finds nothing. Removal follows the same rule for the codec
        // name.
        QCOMPARE(e->getCodecParamForLine(QStringLiteral("OPUS"), QStringLiteral("maxplaybackrate"), 0),
                 QStringLiteral("16000"));
        QCOMPARE(e->getCodecParamForLine(QStringLiteral("Opus"), QStringLiteral("maxplaybackrate"), 0),
                 QStringLiteral("16000"));
        QCOMPARE(e->getCodecParamForLine(QStringLiteral("opus"), QStringLiteral("MaxPlaybackRate"), 0), QString());
        QCOMPARE(e->removeCodecParamForLine(QStringLiteral("oPuS"), QStringLiteral("maxplaybackrate"), 0), 0);
        QCOMPARE(e->getCodecParamForLine(QStringLiteral("opus"), QStringLiteral("maxplaybackrate"), 0), QString());

        // The ids just outside both ends of the line range. Setters and removers can return -41,
        // while the getters can only return an empty string.
        for (int line : {-1, 100}) {
            QCOMPARE(e->setSdpCustomAttributeForLine(QStringLiteral("x"), QStringLiteral("y"), line), -41);
            QCOMPARE(e->removeCodecParamForLine(QStringLiteral("x"), QStringLiteral("y"), line), -41);
            QCOMPARE(e->getSdpCustomAttributeForLine(QStringLiteral("x"), line), QString());
            QCOMPARE(e->getCodecParamForLine(QStringLiteral("x"), QStringLiteral("y"), line), QString());
        }
        QVERIFY(logged(QStringLiteral("Invalid Line Id for operation setSdpCustomAttributeForLine")));
    }

    void mediaMarks()
    {
        QCOMPARE(e->setMediaQosDscpForLine(500, 2, 46), -683);
        QCOMPARE(e->setMediaQosDscpForLine(100, 0, 46), -41);
        // 302 is accepted here, although setQosDefaultValues refuses anything above 255.
        QCOMPARE(e->setMediaQosDscpForLine(7, 0, 302), 0);
        QCOMPARE(e->setMediaQosDscpForLine(7, 1, 46), 0);
        MoIpLine *busy = m_env->line(8);
        // A reserved line refuses the change with -42. The reservation is given back afterwards
        // because the engine and its lines live on into the next slot.
        QVERIFY(busy->reserveLine());
        QCOMPARE(e->setMediaQosDscpForLine(8, 0, 46), -42);
        busy->unreserveLine();
    }

    void networkGetters()
    {
        // The top-level domain "invalid" is reserved and never resolves, so the failure does not
        // depend on the network.
        QCOMPARE(e->lookupDnsName(QStringLiteral("no-such-host.invalid")), QString());
        // Whether localhost gives an IPv4 or an IPv6 address depends on the system's resolver
        // settings, so both are accepted.
        const QString localhost = e->lookupDnsName(QStringLiteral("localhost"));
        QVERIFY2(localhost == QLatin1String("127.0.0.1") || localhost == QLatin1String("::1"), qPrintable(localhost));

        // The SIP port is the stack's: nobody else can bind it.
        const int sipPort = e->getLocalSipPort();
        QVERIFY(sipPort > 0);
        QUdpSocket probe;
        QVERIFY(!probe.bind(QHostAddress(QStringLiteral("127.0.0.1")), quint16(sipPort)));

        for (int line : {-1, 100}) {
            QCOMPARE(e->getLocalRtpPort(line), -41);
            QCOMPARE(e->getRemoteRtpPort(line), -41);
            QCOMPARE(e->terminateRTP(line), -41);
            QCOMPARE(e->getRemoteAddress(line), QString());
            QCOMPARE(e->getRemoteSignalingAddress(line), QString());
        }
        QCOMPARE(e->getLocalRtpPort(9), -651);
        QCOMPARE(e->getRemoteRtpPort(9), -651);
        QCOMPARE(e->terminateRTP(9), -651);

        MoIpLine *l = lineWithMedia(9);
        QVERIFY(l);
        QVERIFY(e->getLocalRtpPort(9) > 0);
        QCOMPARE(e->getRemoteRtpPort(9), int(m_peer.localPort()));
        // With a contact host set, both address getters return it as it stands, without resolving
        // it.
        l->setRemoteContactHost(QStringLiteral("pbx.example"));
        QCOMPARE(e->getRemoteAddress(9), QStringLiteral("pbx.example"));
        QCOMPARE(e->getRemoteSignalingAddress(9), QStringLiteral("pbx.example"));
        // Ending RTP works once; the second call finds it already ended and answers -610, which
        // differs from the -651 of a line that had no media.
        QCOMPARE(e->terminateRTP(9), 0);
        QCOMPARE(e->terminateRTP(9), -610);
        // Releasing the line also forgets the remote host, so both getters return to an empty
        // string.
        l->releaseLine();
        QCOMPARE(e->getRemoteAddress(9), QString());
        QCOMPARE(e->getRemoteSignalingAddress(9), QString());
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because a
// Q_OBJECT class defined in a source file needs its generated code in the same file.
QTEST_GUILESS_MAIN(TestEngineControls)
#include "tst_enginecontrols.moc"
