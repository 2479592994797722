// The capture echo chain: SpeexDSP cancellation of a delayed, attenuated copy of the
// played signal, and the level-driven suppressor's steps.
#include <AudioDeviceInfo.h>
#include <CaptureEchoChain.h>

#include <QtTest/QtTest>

#include <cmath>
#include <random>

class TestEchoControl : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cancelsEcho();
    void suppressorSteps();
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
    QVector<qint16> loud(frames);
    for (int i = 0; i < frames; ++i)
        loud[i] = qint16(20000 * std::sin(2 * M_PI * 1000 * i / 8000.0));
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

QTEST_GUILESS_MAIN(TestEchoControl)
#include "tst_echocontrol.moc"
