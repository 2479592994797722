/*
 * Drives the echo canceller one sample at a time and checks its output as well as its inner state.
 * doAEC takes the microphone sample first and the loudspeaker sample second. EchoPath supplies
 * both: next() plays a sample and shifts the delay line, and echo() then reads that line, so
 * next() has to run first in each step. Levels, weights and hangover build up over the calls, so
 * each test starts with its own object.
 */
#include "AEC.h"

#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{

bool allZero(const float *values, int count)
{
    return std::all_of(values, values + count, [](float v) {
        return v == 0.0f;
    });
}

// Loudspeaker noise and its echo: 30 samples late, half level, with a
// decaying tail, as a room would return it.
struct EchoPath {
    // The fixed seed repeats the same noise in each run.
    std::mt19937 random{4711};
    std::uniform_int_distribution<int> noise{-8000, 8000};
    // Newest sample first, so played[k] was played k steps ago. The length must stay above 120,
    // the longest delay echo() reads.
    std::vector<int> played = std::vector<int>(200, 0);

    int next()
    {
        const int x = noise(random);
        played.insert(played.begin(), x);
        played.pop_back();
        return x;
    }
    // A lone sample of 8000 comes back as 4000 after 30 steps, -2000 after 31, 960 after 45 and
    // 400 after 120. It changes nothing, so it can be called repeatedly within a step.
    int echo() const
    {
        return int(0.5 * played[30] - 0.25 * played[31] + 0.12 * played[45] + 0.05 * played[120]);
    }
};

} // namespace

class TestEchoCanceller : public QObject
{
    Q_OBJECT
private slots:
    void silenceStaysSilent();
    void loudspeakerAloneDoesNotAdapt();
    void echoIsCancelled();
    void hangoverClearsWeights_data();
    void hangoverClearsWeights();
    void outputIsClamped();
    void resetKeepsDcAndHighPass();
    void doubleTalkStep_data();
    void doubleTalkStep();
};

void TestEchoCanceller::silenceStaysSilent()
{
    auto aec = std::make_unique<AEC>();
    for (int i = 0; i < 2000; ++i)
        QCOMPARE(aec->doAEC(0, 0), 0);
    QVERIFY(allZero(aec->weights, AEC::filterLength));
    QCOMPARE(aec->stepSize, 0.0f);
}

// With a silent microphone there is no echo to learn from, so the step stays 0 and the weights do
// not move. The playing loudspeaker keeps the hangover at its full value.
void TestEchoCanceller::loudspeakerAloneDoesNotAdapt()
{
    auto aec = std::make_unique<AEC>();
    EchoPath path;
    for (int i = 0; i < 4000; ++i) {
        aec->doAEC(0, path.next());
        QCOMPARE(aec->stepSize, 0.0f);
    }
    QVERIFY(allZero(aec->weights, AEC::filterLength));
    QCOMPARE(aec->hangover, AEC::hangoverSamples);
}

// Adapts for four seconds at 8000 Hz and measures only the fifth. 20 dB means that at most a
// hundredth of the echo energy remains.
void TestEchoCanceller::echoIsCancelled()
{
    auto aec = std::make_unique<AEC>();
    EchoPath path;
    const int total = 5 * 8000;
    const int tail = 8000;
    double echoEnergy = 0;
    double residualEnergy = 0;
    for (int i = 0; i < total; ++i) {
        const int spk = path.next();
        const int mic = path.echo();
        const int out = aec->doAEC(mic, spk);
        if (i >= total - tail) {
            echoEnergy += double(mic) * mic;
            residualEnergy += double(out) * out;
        }
    }
    // The lower bound of 1 keeps the division defined if nothing remains.
    const double erleDb = 10 * std::log10(echoEnergy / std::max(1.0, residualEnergy));
    qInfo("echo return loss enhancement after 4 s: %.1f dB", erleDb);
    QVERIFY2(erleDb >= 20, qPrintable(QString::number(erleDb)));
}

// One call apart: after 479 quiet calls the hangover is 1 and the weights survive, the 480th
// brings it to 0 and clears them.
void TestEchoCanceller::hangoverClearsWeights_data()
{
    QTest::addColumn<int>("silentCalls");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("479 calls") << 479 << false;
    QTest::newRow("480 calls") << 480 << true;
}

void TestEchoCanceller::hangoverClearsWeights()
{
    QFETCH(int, silentCalls);
    QFETCH(bool, cleared);
    auto aec = std::make_unique<AEC>();
    EchoPath path;
    for (int i = 0; i < 8000; ++i) {
        const int spk = path.next();
        aec->doAEC(path.echo(), spk);
    }
    // Without learned weights the check for clearing would prove nothing.
    QVERIFY(!allZero(aec->weights, AEC::filterLength));
    // Silence until the fast loudspeaker level is below the threshold.
    while (true) {
        aec->doAEC(0, 0);
        // Read after the call, since that same call has already lowered the hangover by one.
        if (aec->fastSpkLevel < 10.0f)
            break;
    }
    // That call counted as the first below the threshold.
    for (int i = 1; i < silentCalls; ++i)
        aec->doAEC(0, 0);
    QCOMPARE(allZero(aec->weights, AEC::filterLength), cleared);
    QCOMPARE(aec->hangover, cleared ? 0 : 1);
}

// The sign alternates because a constant input would be taken out as DC. The limits are symmetric:
// -32767, not -32768.
void TestEchoCanceller::outputIsClamped()
{
    auto aec = std::make_unique<AEC>();
    int highest = 0;
    int lowest = 0;
    for (int i = 0; i < 200; ++i) {
        const int out = aec->doAEC(i % 2 ? 40000 : -40000, 0);
        highest = std::max(highest, out);
        lowest = std::min(lowest, out);
    }
    QCOMPARE(highest, 32767);
    QCOMPARE(lowest, -32767);
}

void TestEchoCanceller::resetKeepsDcAndHighPass()
{
    auto aec = std::make_unique<AEC>();
    EchoPath path;
    for (int i = 0; i < 3000; ++i) {
        // The offsets of 500 and 300 give both DC estimates something to hold, so that keeping
        // them differs from clearing them.
        const int spk = path.next() + 500;
        aec->doAEC(path.echo() + 300, spk);
    }
    const float micDc = aec->micDcLevel;
    const float spkDc = aec->spkDcLevel;
    // Copied before reset() so there is something to compare with, and later handed to the fresh
    // object.
    std::vector<float> delay(std::begin(aec->micFirDelay), std::end(aec->micFirDelay));
    QVERIFY(micDc != 0.0f && spkDc != 0.0f);

    aec->reset();
    QCOMPARE(aec->micDcLevel, micDc);
    QCOMPARE(aec->spkDcLevel, spkDc);
    QVERIFY(std::equal(delay.begin(), delay.end(), aec->micFirDelay));

    const auto fresh = std::make_unique<AEC>();
    QCOMPARE(aec->gain, fresh->gain);
    QCOMPARE(aec->fastMicLevel, 6.0f);
    QCOMPARE(aec->slowMicLevel, 6.0f);
    QCOMPARE(aec->fastSpkLevel, 3.0f);
    QCOMPARE(aec->slowSpkLevel, 3.0f);
    QCOMPARE(aec->spkWhitenIn + aec->spkWhitenOut + aec->errWhitenIn + aec->errWhitenOut, 0.0f);
    QCOMPARE(aec->historyIndex, 80);
    QCOMPARE(aec->whitenedEnergy, 2687836.0);
    QCOMPARE(aec->hangover, 0);
    QVERIFY(allZero(aec->weights, AEC::filterLength));
    QVERIFY(allZero(aec->spkHistory, AEC::historyLength));
    QVERIFY(allZero(aec->whitenedSpkHistory, AEC::historyLength));
    // From there it runs exactly as a fresh canceller with the same DC and filter state.
    std::copy(delay.begin(), delay.end(), fresh->micFirDelay);
    fresh->micDcLevel = micDc;
    fresh->spkDcLevel = spkDc;
    for (int i = 0; i < 2000; ++i) {
        // One played sample feeds both objects, so next() runs once per step.
        const int spk = path.next();
        QCOMPARE(aec->doAEC(path.echo(), spk), fresh->doAEC(path.echo(), spk));
    }
}

// The step is full up to ratio 1, half at 1.75 and zero at 3. The quiet microphone row has ratio
// 0.09, which alone would give a full step, so there the low level decides.
void TestEchoCanceller::doubleTalkStep_data()
{
    QTest::addColumn<float>("fastMic");
    QTest::addColumn<float>("fastSpk");
    QTest::addColumn<float>("step");
    // Slow levels 100 and 100: the ratio is fastMic / fastSpk.
    QTest::newRow("ratio 0.5") << 50.0f << 100.0f << 1.0f;
    QTest::newRow("ratio 1") << 100.0f << 100.0f << 1.0f;
    QTest::newRow("ratio 1.75") << 175.0f << 100.0f << 0.5f;
    QTest::newRow("ratio 3") << 300.0f << 100.0f << 0.0f;
    QTest::newRow("quiet microphone") << 9.0f << 100.0f << 0.0f;
    QTest::newRow("quiet loudspeaker") << 100.0f << 9.0f << 0.0f;
}

// Sets the four levels directly, without any doAEC call, since the step is worked out from them.
void TestEchoCanceller::doubleTalkStep()
{
    QFETCH(float, fastMic);
    QFETCH(float, fastSpk);
    QFETCH(float, step);
    AEC aec;
    aec.fastMicLevel = fastMic;
    aec.fastSpkLevel = fastSpk;
    aec.slowMicLevel = aec.slowSpkLevel = 100.0f;
    QVERIFY2(std::fabs(aec.doubleTalkStep() - step) < 1e-5f, qPrintable(QString::number(aec.doubleTalkStep())));
}

QTEST_GUILESS_MAIN(TestEchoCanceller)
#include "tst_echo_canceller.moc"
