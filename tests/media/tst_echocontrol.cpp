// The capture echo chain: SpeexDSP cancellation of a delayed, attenuated copy of the
// played signal, the level-driven suppressor's steps, and the capture interface's reset.
#include "MediaTestDevices.h"

#include "AEC.h"
#include "AudioCardRWMediaInterface.h"
#include "AudioDeviceInfo.h"
#include "CaptureEchoChain.h"

#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
constexpr int packetFrames = 160;

// A loud far end: a 1 kHz tone at 20000 peak, one packet.
QVector<qint16> loudPacket()
{
    QVector<qint16> out(packetFrames);
    for (int i = 0; i < packetFrames; ++i)
        out[i] = qint16(20000 * std::sin(2 * M_PI * 1000 * i / 8000.0));
    return out;
}
} // namespace

class TestEchoControl : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cancelsEcho();
    void suppressorSteps();
    void resetAEC();
};

void TestEchoControl::cancelsEcho()
{
    constexpr int frames = 160;
    constexpr int rate = 8000;
    constexpr int delay = 320; // 40 ms
    CaptureEchoChain chain;
    chain.setUp(frames, rate);
    chain.reset(30);
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 4000);
    std::vector<qint16> played(size_t(rate) * 8);
    for (qint16 &s : played)
        s = qint16(qBound(-32767.0, noise(random), 32767.0));
    double echoEnergy = 0;
    double residualEnergy = 0;
    double nearEnergy = 0;
    double nearOut = 0;
    qint16 captured[frames];
    qint16 out[frames];
    for (int packet = 0; packet < 8 * rate / frames; ++packet) {
        const bool measuring = packet >= 5 * rate / frames && packet < 6 * rate / frames;
        // Near-end speech stand-in in the last two seconds.
        const bool talking = packet >= 6 * rate / frames;
        for (int i = 0; i < frames; ++i) {
            const int n = packet * frames + i;
            const double echo = n >= delay ? 0.5 * played[size_t(n - delay)] : 0;
            const double near = talking ? 3000 * std::sin(2 * M_PI * 300 * n / rate) : 0;
            captured[i] = qint16(echo + near);
            if (measuring)
                echoEnergy += echo * echo;
            if (talking)
                nearEnergy += near * near;
        }
        chain.cancel(captured, &played[size_t(packet) * frames], out);
        for (int i = 0; i < frames; ++i) {
            if (measuring)
                residualEnergy += double(out[i]) * out[i];
            if (talking)
                nearOut += double(out[i]) * out[i];
        }
    }
    const double reduction = 10 * std::log10(echoEnergy / qMax(residualEnergy, 1.0));
    qInfo("echo reduced by %.1f dB after 5 s", reduction);
    QVERIFY2(reduction >= 20, qPrintable(QString::number(reduction)));
    // The near end still comes through (within 6 dB).
    QVERIFY(10 * std::log10(nearOut / nearEnergy) > -6);
}

void TestEchoControl::suppressorSteps()
{
    constexpr int frames = 160;
    CaptureEchoChain chain;
    chain.setUp(frames, 8000);
    chain.reset(30);
    AudioDeviceInfo settings;
    const QVector<qint16> loud = loudPacket();
    QVector<qint16> quiet(frames, 0);
    QVector<qint16> mic(frames, 3000);
    // Released at start: a quiet far end attenuates nothing.
    QCOMPARE(chain.suppress(quiet.data(), mic.data(), settings), 0);
    QVector<int> dividers;
    QVector<qint16> ref;
    // The reference is denoised first; a few packets let the denoiser settle.
    for (int i = 0; i < 10; ++i) {
        ref = loud;
        mic.fill(3000);
        dividers = {chain.suppress(ref.data(), mic.data(), settings)};
    }
    QCOMPARE(mic[0], qint16(100));
    for (int i = 0; i < 30; ++i) {
        ref = quiet;
        mic.fill(3000);
        dividers.append(chain.suppress(ref.data(), mic.data(), settings));
    }
    // The denoiser's one-packet delay keeps the first quiet packet loud.
    QVector<int> expected{30, 30};
    for (int d = 29; d >= 2; --d)
        expected.append(d);
    expected.append(0);
    QCOMPARE(dividers, expected);
    QCOMPARE(mic[0], qint16(3000));
}

void TestEchoControl::resetAEC()
{
    // A far end loud for longer than the switch time ends the low-threshold phase.
    CaptureEchoChain chain;
    chain.setUp(packetFrames, 8000);
    chain.reset(30);
    AudioDeviceInfo settings;
    settings.suppressionTholdSwitchMsecs = 100;
    QVector<qint16> mic(packetFrames, 3000);
    for (int packet = 0; packet < 12; ++packet) {
        QVector<qint16> ref = loudPacket();
        chain.suppress(ref.data(), mic.data(), settings);
    }
    QVERIFY(!chain.isLowThresholdPhase());
    chain.restartLowThresholdPhase();
    QVERIFY(chain.isLowThresholdPhase());

    // The card interface resets its device's LMS filter; a device without one is left alone.
    MediaFixture fx;
    AudioReaderThread reader(QStringLiteral("mic"), &fx.registry, -1, 0, 0, 0);
    AudioWriterThread writer(QStringLiteral("speaker"), &fx.registry, -1, 0, 0, 0);
    AEC *aec = reader.getDeviceInfo()->aec;
    QVERIFY(aec);
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0, 3000);
    int previous = 0;
    for (int n = 0; n < 4000; ++n) {
        const int spk = int(noise(random));
        aec->doAEC(previous / 2, spk);
        previous = spk;
    }
    QVERIFY(std::any_of(std::begin(aec->weights), std::end(aec->weights), [](float w) {
        return w != 0;
    }));
    AudioCardInterfaceParams params;
    params.value = -200;
    AudioMediaInfo format;
    AudioCardReadMediaInterface capture(reader.getAudioDeviceInfo(), &params, &format);
    capture.resetAEC();
    QVERIFY(capture.isLowThresholdPhase());
    QVERIFY(std::all_of(std::begin(aec->weights), std::end(aec->weights), [](float w) {
        return w == 0;
    }));
    QCOMPARE(aec->hangover, 0);
    QVERIFY(!writer.getDeviceInfo()->aec);
    AudioCardWriteMediaInterface playback(writer.getAudioDeviceInfo(), &params, &format);
    playback.resetAEC();
    QVERIFY(playback.isLowThresholdPhase());
}

QTEST_GUILESS_MAIN(TestEchoControl)
#include "tst_echocontrol.moc"
