// The PortAudio layer against a private PulseAudio server with null sinks,
// reached through ALSA's pulse plugin.
#include "MediaTestDevices.h"
#include "TestPulseServer.h"

#include "AudioReaderThread.h"
#include "AudioWriterThread.h"
#include "FileReaderThread.h"
#include "FileWriterThread.h"
#include "PortaudioAudioWrapper.h"
#include "PortaudioLibrary.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>

#include <portaudio.h>

namespace
{
// Runs sox's `stat` effect over the file and returns the number printed after `label`. It returns
// -1.0 when no such line is found, as when sox or the recording is missing. Callers need no
// separate check, because -1 fails each of their comparisons: |-1 - 1000| = 1001 is not below 30,
// and -1 is not above 0.3.
double soxFigure(const QString &file, const QString &label)
{
    QProcess sox;
    // `stat` prints its report on standard error, and readAll() would not return that without
    // merged channels.
    sox.setProcessChannelMode(QProcess::MergedChannels);
    // The first 0.2 s is cut off, so start-up silence weighs less in the figures. Lengths come out
    // 0.2 s short for the same reason.
    sox.start(QStringLiteral("sox"),
              {file, QStringLiteral("-n"), QStringLiteral("trim"), QStringLiteral("0.2"), QStringLiteral("stat")});
    sox.waitForFinished(10000);
    const QString stat = QString::fromLatin1(sox.readAll());
    // The label is escaped because "Length (seconds)" holds parentheses that would otherwise form
    // a group. Its inner spacing must match sox's report exactly, hence the three blanks in "Rough
    // frequency".
    const auto m =
        QRegularExpression(QRegularExpression::escape(label) + QStringLiteral(":\\s+(-?[0-9.]+)")).match(stat);
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
}
} // namespace

class TestSoundHardware : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void enumeration();
    void lookups_data();
    void lookups();
    void openErrors();
    void missingLibrary();
    void playsToneIntoSink();
    void soundCardDevices();
    void duplexDeviceIsAMicrophone();
    void echoControlAtCardRates_data();
    void echoControlAtCardRates();

private:
    QProcess *startTool(const QString &program, const QStringList &args);
    // Starts the devices' threads and streams in order, plays a 440 Hz tone into the virtual
    // microphone for the run when asked, then stops them in reverse order.
    bool runDevices(const QList<VirtualDevice *> &devices, int msecs, bool micTone);
    // Each call with the same `hz` writes the same path whatever the length, so a later call
    // replaces the earlier file. Don't call it while a device still reads that tone.
    QString toneFile(int hz, double seconds);
    bool pactl(const QStringList &args, QByteArray *out = nullptr);
    TestPulseServer m_pulse;
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    // Looks up the devices for all tests and stays initialised from initTestCase() to
    // cleanupTestCase(). Tests that open a stream directly do so on a wrapper of their own.
    PortaudioAudioWrapper m_hw;
    // QtTest runs cleanupTestCase() even after initTestCase() skipped or failed, so this flag
    // keeps deinit() from running without a successful init().
    bool m_initialised = false;
};

bool TestSoundHardware::pactl(const QStringList &args, QByteArray *out)
{
    return m_pulse.pactl(args, out);
}

void TestSoundHardware::initTestCase()
{
    // A skip here skips every test in the class, not just this step.
    if (!TestPulseServer::available())
        QSKIP("pulseaudio or pulseaudio-utils is not installed");
    QVERIFY2(m_pulse.start(), qPrintable(m_pulse.errorString()));
    m_env = m_pulse.environment();
    // The server has to be running by now: PortAudio collects its device list when it is
    // initialised, and sinks that appear later would not be in it.
    QCOMPARE(m_hw.init(), 0);
    m_initialised = true;
}

void TestSoundHardware::cleanupTestCase()
{
    // The audio layer is shut down before the server its devices belong to.
    if (m_initialised)
        m_hw.deinit();
    m_pulse.stop();
}

void TestSoundHardware::enumeration()
{
    const QStringList outputs = m_hw.getAudioDeviceList(TAL::AUDIO_DEVICE_OUTPUT);
    const QStringList all = m_hw.getAudioDeviceList(TAL::AUDIO_DEVICE_UNSPECIFIED);
    QVERIFY2(outputs.contains(QStringLiteral("zspk")), qPrintable(all.join(QLatin1Char(','))));
    // PortAudio knows the devices as "zspk" and "zmic", while the PulseAudio tools in the tests
    // below address the same paths as "spk.monitor" and "micsink".
    const int speaker = m_hw.getAudioOutputDevice(QStringLiteral("zspk"), 0, 0, 0);
    const int mic = m_hw.getAudioInputDevice(QStringLiteral("zmic"), 0, 0, 0);
    QVERIFY(speaker >= 0);
    QVERIFY(mic >= 0);
    QVERIFY(m_hw.getDeviceOutputChannels(speaker) >= 2);
    QVERIFY(m_hw.getDeviceInputChannels(mic) >= 1);
    QVERIFY(m_hw.getDeviceOutputLatency(speaker) > 0);

    const QJsonArray json =
        QJsonDocument::fromJson(m_hw.getAudioDevicesJsonList(TAL::AUDIO_DEVICE_OUTPUT).toUtf8()).array();
    QCOMPARE(json.size(), outputs.size());
    const QJsonObject first = json.at(0).toObject();
    // QJsonObject returns its keys sorted, so the expected list must stay alphabetical whatever
    // order the fields are written in.
    QCOMPARE(first.keys(),
             (QStringList{QStringLiteral("audioBackend"),
                          QStringLiteral("deviceId"),
                          QStringLiteral("deviceName"),
                          QStringLiteral("deviceType"),
                          QStringLiteral("isDefaultBackend")}));
    QCOMPARE(first.value(QStringLiteral("deviceType")).toString(), QStringLiteral("output"));
    QVERIFY(first.value(QStringLiteral("isDefaultBackend")).toBool());
    // Pins the exact text of a default-constructed entry, including the four-space indent, the
    // closing newline and the -1 that marks no device.
    QCOMPARE(TalAudioDeviceInfo().toJson(),
             QStringLiteral("{\n    \"audioBackend\": \"\",\n    \"deviceId\": -1,\n    \"deviceName\": \"\",\n"
                            "    \"deviceType\": \"Unspecified\",\n    \"isDefaultBackend\": false\n}\n"));
}

void TestSoundHardware::lookups_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("input");
    QTest::addColumn<bool>("found");
    QTest::newRow("speaker as output") << QStringLiteral("zspk") << false << true;
    QTest::newRow("microphone as input") << QStringLiteral("zmic") << true << true;
    // Names are matched case-sensitively: "ZSPK" must miss although "zspk" exists.
    QTest::newRow("case differs") << QStringLiteral("ZSPK") << false << false;
    QTest::newRow("unknown") << QStringLiteral("nothing") << true << false;
}

void TestSoundHardware::lookups()
{
    QFETCH(QString, name);
    QFETCH(bool, input);
    const int index =
        input ? m_hw.getAudioInputDevice(name, 8000, 16, 1) : m_hw.getAudioOutputDevice(name, 8000, 16, 1);
    // QTEST compares the result with the row's "found" column, so one body serves both hits and
    // misses.
    QTEST(index >= 0, "found");
    // A miss must give exactly -200, not just any negative number.
    if (index < 0)
        QCOMPARE(index, -200);
}

void TestSoundHardware::openErrors()
{
    PortaudioAudioWrapper stream;
    const int speaker = m_hw.getAudioOutputDevice(QStringLiteral("zspk"), 0, 0, 0);
    // Each call differs from the working arguments in playsToneIntoSink() (1, 2, 8000, 160) in one
    // place. 100000 as the third gives -124 and 4 as the fourth gives -125, so a caller can tell
    // the two refusals apart.
    QCOMPARE(stream.openDevice(speaker, TALMediaSupport::MEDIA_WRITE, 100000, 2, 8000, 160), -124);
    QCOMPARE(stream.openDevice(speaker, TALMediaSupport::MEDIA_WRITE, 1, 4, 8000, 160), -125);
    QVERIFY(stream.startStream(0) != 0); // nothing was opened
}

// Without the library every call answers as a PortAudio without devices.
void TestSoundHardware::missingLibrary()
{
    // Shows first that the real library is present, so the failures below come from the made-up
    // name and not from the machine.
    QVERIFY(PortaudioLibrary::instance().isLoaded());
    const PortaudioLibrary missing("libportaudio-missing.so.2");
    QVERIFY(!missing.isLoaded());
    QVERIFY(missing.initialize() != paNoError);
    QCOMPARE(missing.deviceCount(), 0);
    QCOMPARE(missing.hostApiCount(), 0);
    QVERIFY(!missing.deviceInfo(0));
    QCOMPARE(missing.defaultOutputDevice(), paNoDevice);
    // The text has to come from the wrapper itself, as there is no library to ask.
    QVERIFY(qstrlen(missing.errorText(paNotInitialized)) > 0);
    // Starts out null and must still be null after the failed open, so no caller mistakes it for a
    // usable stream.
    PaStream *stream = nullptr;
    QVERIFY(missing.openStream(&stream, nullptr, nullptr, 8000, 160, paClipOff, nullptr, nullptr) != paNoError);
    QVERIFY(!stream);
}

void TestSoundHardware::playsToneIntoSink()
{
    // Three seconds of a 1 kHz tone written to the speaker, recorded from its monitor.
    const QString recording = m_dir.filePath(QStringLiteral("monitor.wav"));
    QProcess recorder;
    recorder.setProcessEnvironment(m_env);
    recorder.start(QStringLiteral("parecord"),
                   {QStringLiteral("-d"),
                    QStringLiteral("spk.monitor"),
                    QStringLiteral("--rate=8000"),
                    QStringLiteral("--channels=1"),
                    QStringLiteral("--format=s16le"),
                    QStringLiteral("--file-format=wav"),
                    recording});
    QVERIFY(recorder.waitForStarted(5000));
    // waitForStarted() only tells that the process runs. The pause gives parecord time to connect,
    // or the start of the tone would be lost.
    QTest::qWait(300);

    PortaudioAudioWrapper stream;
    const int speaker = m_hw.getAudioOutputDevice(QStringLiteral("zspk"), 0, 0, 0);
    QCOMPARE(stream.openDevice(speaker, TALMediaSupport::MEDIA_WRITE, 1, 2, 8000, 160), 0);
    QCOMPARE(stream.startStream(0), 0);
    // 160 samples at 8000 Hz are 20 ms, so the 150 packets below make three seconds.
    QVector<qint16> packet(160);
    for (int n = 0; n < 150; ++n) {
        // `n * 160 + i` counts samples across packets and keeps the sine continuous. At 1000 Hz a
        // period is 8 samples, so sample 2 is the peak, 16000, and each packet holds 20 whole
        // periods.
        for (int i = 0; i < 160; ++i)
            packet[i] = qint16(16000 * std::sin(2 * M_PI * 1000 * (n * 160 + i) / 8000.0));
        // A loaded machine may let the stream run dry between two writes: the
        // packet is still written, and the engine only logs it.
        const int written = stream.write(reinterpret_cast<char *>(packet.data()), 160);
        QVERIFY2(written == paNoError || written == paOutputUnderflowed, qPrintable(QString::number(written)));
    }
    QCOMPARE(stream.stopStream(0), 0);
    QCOMPARE(stream.closeDevice(0), 0);
    // Leaves time for the last samples to pass through the sink into the recorder.
    QTest::qWait(300);
    // SIGTERM lets parecord close its WAV file properly before sox reads it, which a kill would
    // not.
    recorder.terminate();
    QVERIFY(recorder.waitForFinished(5000));

    QVERIFY(std::abs(soxFigure(recording, QStringLiteral("Rough   frequency")) - 1000) < 30);
    // 16000 of 32767 peaks near 0.49.
    QVERIFY(std::abs(soxFigure(recording, QStringLiteral("Maximum amplitude")) - 0.49) < 0.05);
}

// The process belongs to the test object, so callers stop it but don't delete it. A failed start
// is not reported here; it shows up later as a missing recording or tone.
QProcess *TestSoundHardware::startTool(const QString &program, const QStringList &args)
{
    auto *p = new QProcess(this);
    p->setProcessEnvironment(m_env);
    p->start(program, args);
    p->waitForStarted(5000);
    return p;
}

bool TestSoundHardware::runDevices(const QList<VirtualDevice *> &devices, int msecs, bool micTone)
{
    for (VirtualDevice *device : devices)
        device->start(QThread::TimeCriticalPriority);
    // No stream is started until every thread has reached its main loop. qWaitFor() gives up after
    // its default five seconds, and the run then counts as failed.
    if (!QTest::qWaitFor([&devices] {
            return std::all_of(devices.begin(), devices.end(), [](VirtualDevice *d) {
                return d->isInMainLoop();
            });
        }))
        return false;
    bool ok = true;
    // The call stands before `&& ok` so that it is made for every device even after one has
    // failed. The stop and wait loops below do the same.
    for (VirtualDevice *device : devices)
        ok = device->startStream() == 0 && ok;
    // The tone starts only once the streams run, and its 3 s outlast the 2500 ms that callers ask
    // for, so the microphone has a signal throughout.
    QProcess *player = micTone
        ? startTool(QStringLiteral("paplay"), {QStringLiteral("-d"), QStringLiteral("micsink"), toneFile(440, 3)})
        : nullptr;
    QTest::qWait(msecs);
    // Callers list sources before the devices they feed, so going backwards stops each consumer
    // first: for {mic, file}, the file and then the microphone.
    for (auto it = devices.rbegin(); it != devices.rend(); ++it)
        ok = (*it)->stopStream() == 0 && ok;
    // Callers destroy the devices right after this returns, so their threads must have ended. A
    // thread still running after five seconds fails the run.
    for (VirtualDevice *device : devices)
        ok = device->wait(5000) && ok;
    if (player) {
        player->kill();
        player->waitForFinished(5000);
    }
    return ok;
}

QString TestSoundHardware::toneFile(int hz, double seconds)
{
    const QString path = m_dir.filePath(QStringLiteral("tone%1.wav").arg(hz));
    // Writes 8000 Hz, 16-bit mono at half of full scale, well above the 0.3 amplitude the
    // recordings are checked against.
    QProcess::execute(QStringLiteral("sox"),
                      {QStringLiteral("-n"),
                       QStringLiteral("-r"),
                       QStringLiteral("8000"),
                       QStringLiteral("-b"),
                       QStringLiteral("16"),
                       QStringLiteral("-c"),
                       QStringLiteral("1"),
                       path,
                       QStringLiteral("synth"),
                       QString::number(seconds),
                       QStringLiteral("sine"),
                       QString::number(hz),
                       QStringLiteral("vol"),
                       QStringLiteral("0.5")});
    return path;
}

void TestSoundHardware::soundCardDevices()
{
    // Declared outside the blocks below because the devices hold a pointer to its registry and
    // must be gone before it is.
    MediaFixture fx;
    fx.startClock(1);
    // A negative index yields an object that can be queried but is not valid: it has no codec and
    // reports -200 as its device.
    AudioReaderThread none(QStringLiteral("none"), &fx.registry, -1, 0, 0, 0);
    QVERIFY(!none.isValid());
    QVERIFY(!none.getCodec());
    QCOMPARE(none.getPortAudioDeviceIndex(), -200);

    // File -> speaker device; the speaker's monitor is recorded.
    const QString played = m_dir.filePath(QStringLiteral("speaker.wav"));
    QProcess *recorder = startTool(QStringLiteral("parecord"),
                                   {QStringLiteral("-d"),
                                    QStringLiteral("spk.monitor"),
                                    QStringLiteral("--rate=8000"),
                                    QStringLiteral("--channels=1"),
                                    QStringLiteral("--format=s16le"),
                                    QStringLiteral("--file-format=wav"),
                                    played});
    QTest::qWait(300);
    const int speakerIndex = m_hw.getAudioOutputDevice(QStringLiteral("zspk"), 0, 0, 0);
    {
        FileReaderThread tone(toneFile(1000, 3), &fx.registry);
        AudioWriterThread speaker(QStringLiteral("speaker"), &fx.registry, speakerIndex, 0, 16, 1);
        QVERIFY(speaker.isValid());
        // The speaker was created with 0 as its rate, which resolves to 8000.
        QCOMPARE(speaker.getCardFormat().sampleRate, 8000.0);
        QCOMPARE(speaker.registerInputDevice(&tone), 0);
        speaker.setCDOpPending(true);
        tone.start(QThread::TimeCriticalPriority);
        speaker.start(QThread::TimeCriticalPriority);
        QTRY_VERIFY(tone.isInMainLoop() && speaker.isInMainLoop());
        QCOMPARE(tone.startStream(), 0);
        QCOMPARE(speaker.startStream(), 0);
        // Shorter than the 3 s tone, so the source doesn't run out during the measurement.
        QTest::qWait(2000);
        QCOMPARE(speaker.stopStream(), 0);
        QCOMPARE(tone.stopStream(), 0);
        QVERIFY(speaker.wait(5000) && tone.wait(5000));
    }
    QTest::qWait(200);
    recorder->terminate();
    QVERIFY(recorder->waitForFinished(5000));
    QVERIFY(std::abs(soxFigure(played, QStringLiteral("Rough   frequency")) - 1000) < 30);
    QVERIFY(soxFigure(played, QStringLiteral("Maximum amplitude")) > 0.3);

    // A tone played into the virtual microphone -> microphone device -> file.
    const QString captured = m_dir.filePath(QStringLiteral("captured.wav"));
    const int micIndex = m_hw.getAudioInputDevice(QStringLiteral("zmic"), 0, 0, 0);
    {
        AudioReaderThread mic(QStringLiteral("mic"), &fx.registry, micIndex, 8000, 16, 1);
        // Echo cancellation on without a reference: each captured packet goes on unprocessed.
        mic.setEchoCancelStarted(true);
        FileWriterThread file(captured, &fx.registry);
        QCOMPARE(file.registerInputDevice(&mic), 0);
        file.setCDOpPending(true);
        // 440 Hz rather than the speaker's 1000 Hz: with a tolerance of 25, leftover speaker sound
        // could not pass for the microphone's signal.
        QVERIFY(runDevices({&mic, &file}, 2500, true));
    }
    QVERIFY(std::abs(soxFigure(captured, QStringLiteral("Rough   frequency")) - 440) < 25);
    QVERIFY(soxFigure(captured, QStringLiteral("Maximum amplitude")) > 0.3);
}

void TestSoundHardware::duplexDeviceIsAMicrophone()
{
    // The test headset plays and records: it is offered in both lists, and as the microphone it
    // carries what reaches its source.
    QVERIFY(m_hw.getAudioDeviceList(TAL::AUDIO_DEVICE_INPUT).contains(QStringLiteral("zheadset")));
    QVERIFY(m_hw.getAudioDeviceList(TAL::AUDIO_DEVICE_OUTPUT).contains(QStringLiteral("zheadset")));
    const QJsonArray inputs =
        QJsonDocument::fromJson(m_hw.getAudioDevicesJsonList(TAL::AUDIO_DEVICE_INPUT).toUtf8()).array();
    // A device that also plays must still be typed "input" in this list.
    for (const QJsonValue &device : inputs)
        QCOMPARE(device.toObject().value(QStringLiteral("deviceType")).toString(), QStringLiteral("input"));
    const int headset = m_hw.getAudioInputDevice(QStringLiteral("zheadset"), 0, 0, 0);
    QVERIFY(headset >= 0);
    // Both lookups give one index, so the direction comes from how the device is opened, here by
    // an AudioReaderThread.
    QCOMPARE(m_hw.getAudioOutputDevice(QStringLiteral("zheadset"), 0, 0, 0), headset);

    MediaFixture fx;
    fx.startClock(1);
    const QString captured = m_dir.filePath(QStringLiteral("headset.wav"));
    {
        AudioReaderThread mic(QStringLiteral("headset"), &fx.registry, headset, 8000, 16, 1);
        QVERIFY(mic.isValid());
        FileWriterThread file(captured, &fx.registry);
        QCOMPARE(file.registerInputDevice(&mic), 0);
        file.setCDOpPending(true);
        QVERIFY(runDevices({&mic, &file}, 2500, true));
    }
    QVERIFY(std::abs(soxFigure(captured, QStringLiteral("Rough   frequency")) - 440) < 25);
    QVERIFY(soxFigure(captured, QStringLiteral("Maximum amplitude")) > 0.3);
}

void TestSoundHardware::echoControlAtCardRates_data()
{
    QTest::addColumn<int>("rate");
    QTest::newRow("16 kHz") << 16000;
    QTest::newRow("48 kHz") << 48000;
}

void TestSoundHardware::echoControlAtCardRates()
{
    // A microphone faster than the internal rate, with cancellation, noise reduction and
    // suppression on against a playing speaker: the whole chain runs on every captured packet.
    QFETCH(int, rate);
    MediaFixture fx;
    fx.startClock(1);
    const QString captured = m_dir.filePath(QStringLiteral("echo%1.wav").arg(rate));
    const int speakerIndex = m_hw.getAudioOutputDevice(QStringLiteral("zspk"), 0, 0, 0);
    const int micIndex = m_hw.getAudioInputDevice(QStringLiteral("zmic"), 0, 0, 0);
    {
        // Four seconds, to outlast the run and keep the speaker playing throughout.
        FileReaderThread tone(toneFile(1000, 4), &fx.registry);
        AudioWriterThread speaker(QStringLiteral("speaker"), &fx.registry, speakerIndex, 0, 16, 1);
        QCOMPARE(speaker.enableDeviceMediaCaching(1000), 0);
        QCOMPARE(speaker.registerInputDevice(&tone), 0);
        // Declared after the speaker it takes as echo reference, and therefore destroyed before
        // it.
        AudioReaderThread mic(QStringLiteral("mic"), &fx.registry, micIndex, rate, 16, 1);
        // The card must keep the requested rate; a fallback to 8000 would leave the higher rates
        // untested.
        QCOMPARE(mic.getCardFormat().sampleRate, double(rate));
        QCOMPARE(mic.setEchoCancelReference(&speaker), 0);
        mic.setEchoCancelStarted(true);
        mic.setEchoSuppressionStarted(true);
        mic.enableNoiseReduction(true);
        FileWriterThread file(captured, &fx.registry);
        QCOMPARE(file.registerInputDevice(&mic), 0);
        speaker.setCDOpPending(true);
        file.setCDOpPending(true);
        // Stopping in reverse gives file, microphone, speaker, tone, so the microphone stops
        // before its echo reference does.
        QVERIFY(runDevices({&tone, &speaker, &mic, &file}, 2500, true));
    }
    // The packets went through the chain (ASan watches the buffers) and on to the file;
    // a loaded machine may lose some of the 2.5 s.
    QVERIFY(soxFigure(captured, QStringLiteral("Length (seconds)")) > 1.0);
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSoundHardware)
#include "tst_soundhardware.moc"
