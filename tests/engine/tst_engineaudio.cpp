// The engine's sound-card devices on a private PulseAudio server: lists, lookups by name, the default
// devices, a file played to the speaker through the engine's graph, and the echo set-up order.
#include "EngineTestEnv.h"
#include "MediaTestFiles.h"
#include "TestPulseServer.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtTest/QtTest>

namespace
{
// Runs sox's stat effect on a file, past its first 0.3 s, and returns the number after the given
// label. The result is -1.0 when no such line is found, for instance when sox did not run, so the
// callers' range checks fail on a missing figure.
double soxFigure(const QString &file, const QString &label)
{
    QProcess sox;
    // sox prints the stat figures on standard error, so the channels are merged for readAll() to
    // see them.
    sox.setProcessChannelMode(QProcess::MergedChannels);
    sox.start(QStringLiteral("sox"),
              {file, QStringLiteral("-n"), QStringLiteral("trim"), QStringLiteral("0.3"), QStringLiteral("stat")});
    sox.waitForFinished(10000);
    // The label is escaped and must match sox's own spacing, such as the three spaces in "Rough
    // frequency"; the colon and the blanks after it are matched here.
    const auto m = QRegularExpression(QRegularExpression::escape(label) + QStringLiteral(":\\s+(-?[0-9.]+)"))
                       .match(QString::fromLatin1(sox.readAll()));
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
}
} // namespace

// The tests share one engine and one sound server, and Qt Test runs the slots in declaration
// order. That order matters: echoSetUpOrder() plays the tone file that fileToSpeaker() writes, and
// it expects a microphone and speaker not yet paired for echo cancelling.
class TestEngineAudio : public QObject
{
    Q_OBJECT

    TestPulseServer m_pulse;
    std::unique_ptr<EngineTestEnv> m_env;
    // Borrowed from m_env and set in initTestCase(); it dangles once cleanupTestCase() resets
    // m_env.
    TALCoreEngine *e = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips every test of the class.
        if (!TestPulseServer::available() || QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
            QSKIP("pulseaudio, pulseaudio-utils or sox is not installed");
        // The server is started before the engine, so that its devices exist when init() brings up
        // the sound library.
        QVERIFY2(m_pulse.start(), qPrintable(m_pulse.errorString()));
        m_env = std::make_unique<EngineTestEnv>();
        e = m_env->engine.get();
        // The sound library starts with the engine: before it, no list has an entry.
        QVERIFY(e->getAudioOutputDeviceList().isEmpty());
        // -1 is the answer before init(); after it an unknown name gives -200, as lookupsByName()
        // checks.
        QCOMPARE(e->getAudioInputDevice(QStringLiteral("zmic"), 8000, 16, 1), -1);
        QCOMPARE(e->init(), 0);
        QCOMPARE(e->setModuleDebugLevel(TAL::LogLevelType(1), TAL::MODULE_CORE), 0);
    }

    void cleanupTestCase()
    {
        // The engine goes first, while the server its devices use is still running.
        m_env.reset();
        m_pulse.stop();
    }

    void lists()
    {
        const QStringList outputs = e->getAudioOutputDeviceList();
        const QStringList inputs = e->getAudioInputDeviceList();
        QVERIFY2(outputs.contains(QStringLiteral("zspk")), qPrintable(outputs.join(QLatin1Char(','))));
        // The pulse plugin's devices play and capture: they are listed in both lists.
        QVERIFY(outputs.contains(QStringLiteral("zmic")));
        QVERIFY(inputs.contains(QStringLiteral("zmic")));
        QVERIFY(e->getAudioInputDevice(QStringLiteral("zmic"), 8000, 16, 1) >= 0);

        const QJsonArray json = QJsonDocument::fromJson(e->listAudioOutputDevices().toUtf8()).array();
        QCOMPARE(json.size(), outputs.size());
        for (int i = 0; i < json.size(); ++i) {
            QCOMPARE(json.at(i).toObject().value(QStringLiteral("deviceName")).toString(), outputs.at(i));
            // The type names the list asked for, not all the device can do: zmic is "output" here
            // and "input" in the input list below.
            QCOMPARE(json.at(i).toObject().value(QStringLiteral("deviceType")).toString(), QStringLiteral("output"));
        }
        // Only a lower bound is checked, because the lists overlap: three outputs and two inputs
        // that are all among them make three devices, not five.
        const QJsonArray all =
            QJsonDocument::fromJson(e->listAudioDevices(TAL::AUDIO_DEVICE_UNSPECIFIED).toUtf8()).array();
        // Each device once, whatever it does.
        QVERIFY(all.size() >= qMax(outputs.size(), inputs.size()));
        for (const QJsonValue &device : QJsonDocument::fromJson(e->listAudioInputDevices().toUtf8()).array())
            QCOMPARE(device.toObject().value(QStringLiteral("deviceType")).toString(), QStringLiteral("input"));
        QCOMPARE(e->getAudioDeviceList(TAL::AudioDeviceType(3)), QStringList());
    }

    void lookupsByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("input");
        QTest::addColumn<bool>("found");
        QTest::newRow("microphone") << QStringLiteral("zmic") << true << true;
        QTest::newRow("speaker") << QStringLiteral("zspk") << false << true;
        QTest::newRow("letter case differs") << QStringLiteral("ZMIC") << true << false;
        QTest::newRow("unknown") << QStringLiteral("nothing") << false << false;
    }
    void lookupsByName()
    {
        QFETCH(QString, name);
        QFETCH(bool, input);
        QFETCH(bool, found);
        const auto get = [&](int rate) {
            return input ? e->getAudioInputDevice(name, rate, 16, 1) : e->getAudioOutputDevice(name, rate, 16, 1);
        };
        const int first = get(8000);
        if (!found) {
            QCOMPARE(first, -200);
            return;
        }
        QVERIFY(first >= 0);
        // A second request with another format gets the same device, unchanged.
        QCOMPARE(get(16000), first);
        QVERIFY(m_env->logText().contains(QLatin1String("Examined audioreader with portaudio id")));
    }

    void defaultDevices()
    {
        const int in = e->getDefaultAudioInputDevice();
        const int out = e->getDefaultAudioOutputDevice();
        QVERIFY(in >= 0);
        QVERIFY(out >= 0);
        // The default ids must also resolve through the finders, the input through one and the
        // output through the other.
        QVERIFY(e->findVaidById(in));
        QVERIFY(e->findVaodById(out));
    }

    // A file joined to the speaker device is heard on the speaker's monitor.
    void fileToSpeaker()
    {
        const QString tone = m_pulse.filePath(QStringLiteral("tone1000.wav"));
        QVERIFY(makeTone(tone, 1000, 3));
        const QString heard = m_pulse.filePath(QStringLiteral("heard.wav"));
        QProcess recorder;
        // parecord needs the private server's environment to reach that server and find
        // spk.monitor.
        recorder.setProcessEnvironment(m_pulse.environment());
        recorder.start(QStringLiteral("parecord"),
                       {QStringLiteral("-d"),
                        QStringLiteral("spk.monitor"),
                        QStringLiteral("--rate=8000"),
                        QStringLiteral("--channels=1"),
                        QStringLiteral("--format=s16le"),
                        QStringLiteral("--file-format=wav"),
                        heard});
        QVERIFY(recorder.waitForStarted(5000));
        // Recording runs about 300 ms before the join, roughly the 0.3 s that soxFigure() cuts
        // off, so what is measured is mostly the tone.
        QTest::qWait(300);
        const int speaker = e->getAudioOutputDevice(QStringLiteral("zspk"), 8000, 16, 1);
        const int file = e->getFileInputDevice(tone, false, 0);
        QCOMPARE(e->connectDevices(file, speaker), 0);
        QTest::qWait(2000);
        QCOMPARE(e->disconnectDevices(file, speaker), 0);
        QTest::qWait(200);
        // On terminate() parecord closes its WAV file and exits; the file is read only after the
        // process has ended.
        recorder.terminate();
        QVERIFY(recorder.waitForFinished(5000));
        // A missing figure of -1 fails both checks: it is 1001 away from 1000, and below 0.3.
        QVERIFY(qAbs(soxFigure(heard, QStringLiteral("Rough   frequency")) - 1000) < 30);
        QVERIFY(soxFigure(heard, QStringLiteral("Maximum amplitude")) > 0.3);
    }

    // Cache on the speaker, reference on the microphone, then the joins; once running, neither changes.
    void echoSetUpOrder()
    {
        const int mic = e->getAudioInputDevice(QStringLiteral("zmic"), 8000, 16, 1);
        const int speaker = e->getAudioOutputDevice(QStringLiteral("zspk"), 8000, 16, 1);
        const int recorder = e->getFileOutputDevice(m_pulse.filePath(QStringLiteral("mic.wav")));
        const int tone = e->getFileInputDevice(m_pulse.filePath(QStringLiteral("tone1000.wav")), true, 0);

        // With no cache on the speaker, pairing is refused with -710; with no reference on the
        // microphone, the next two calls give -711.
        QCOMPARE(e->enableEchoCancelBetweenDevices(mic, speaker), -710);
        QCOMPARE(e->isDeviceEchoCancelEnabled(mic), -711);
        QCOMPARE(e->enableDeviceEchoSuppression(true, mic), -711);
        QCOMPARE(e->enableDeviceMediaCaching(speaker, 200), 0);
        QCOMPARE(e->enableEchoCancelBetweenDevices(mic, speaker), 0);
        // Once paired, the query returns the speaker's device id rather than a plain yes.
        QCOMPARE(e->isDeviceEchoCancelEnabled(mic), speaker);
        QCOMPARE(e->enableDeviceEchoSuppression(true, mic), 0);
        QCOMPARE(e->enableDeviceEchoCancelLmsFilter(false, mic), 0);
        QCOMPARE(e->pauseDeviceEchoCancel(true, mic), 0);
        QCOMPARE(e->pauseDeviceEchoCancel(false, mic), 0);

        // The joins set the devices running; from here changes to the pairing or the cache give
        // -4, while the query still answers.
        QCOMPARE(e->connectDevices(tone, speaker), 0);
        QCOMPARE(e->connectDevices(mic, recorder), 0);
        QCOMPARE(e->enableEchoCancelBetweenDevices(mic, speaker), -4);
        QCOMPARE(e->disableDeviceEchoCancel(mic), -4);
        QCOMPARE(e->isDeviceEchoCancelEnabled(mic), speaker);
        // A running device keeps its cache as it is, and the caller is told.
        QCOMPARE(e->enableDeviceMediaCaching(speaker, 0), -4);
        // Half a second of running gives the cache something to dump. A plain WAV header takes 44
        // bytes, so a larger file holds audio.
        QTest::qWait(500);
        QCOMPARE(e->dumpDeviceCachedMedia(speaker, m_pulse.filePath(QStringLiteral("cache.wav"))), 0);
        QVERIFY(QFileInfo(m_pulse.filePath(QStringLiteral("cache.wav"))).size() > 44);

        QCOMPARE(e->disconnectDevice(mic), 0);
        QCOMPARE(e->disconnectDevice(speaker), 0);
        // The device may still be running when the disconnect returns, so its state is polled;
        // disabling echo cancelling gave -4 while it ran and must now give 0.
        QTRY_VERIFY(!e->findVdById(mic)->isRunning());
        QCOMPARE(e->disableDeviceEchoCancel(mic), 0);
        QCOMPARE(e->isDeviceEchoCancelEnabled(mic), -711);
    }
};

// No GUI is needed, but the QCoreApplication made here serves the event loop that qWait() and
// QTRY_VERIFY spin.
QTEST_GUILESS_MAIN(TestEngineAudio)
#include "tst_engineaudio.moc"
