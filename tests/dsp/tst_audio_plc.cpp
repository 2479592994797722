/*
 * Feeds synthetic signals to the concealment classes and compares the result with levels and
 * lengths worked out by hand. A signal goes into a History, getPLCSamples gets the gap length and
 * that history, and the caller owns the array it returns, so tests wrap it in a smart pointer or
 * taken, or delete it. Tests through AudioPLC choose an algorithm first; those on G711_A1_AudioPLC
 * call it directly and can read its pitch and erased frame count. Erasure state lasts from call to
 * call on one object, so the gap has to come before the received frame that ends it.
 */
#include "AudioDspTexts.h"
#include "AudioPLC.h"
#include "G711_A1_AudioPLC.h"

#include <QtTest/QtTest>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// 160 samples are 20 ms at the 8000 Hz used by tone().
constexpr int kFrame = 160;

// Starts at phase 0, so equal calls give equal signals. A 100 Hz tone repeats every 80 samples,
// which puts two whole periods in a frame.
std::vector<short> tone(double hz, int count, double amplitude = 10000)
{
    std::vector<short> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        out[size_t(i)] = short(amplitude * std::sin(2 * M_PI * hz * i / 8000.0));
    return out;
}

// Rises in steps and drops back once per period. With period 67 it runs from -8000 to 7761 and
// then restarts.
std::vector<short> sawtooth(int period, int count)
{
    std::vector<short> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        out[size_t(i)] = short(-8000 + 16000 * (i % period) / period);
    return out;
}

// Five frames of history with room for the gap after them, as the ring passes them.
struct History {
    std::vector<short> samples;
    // Length of the history alone. It stays at the signal's length when samples grows, because
    // this is the value the calls pass as available history.
    unsigned long count;
    History(const std::vector<short> &signal, size_t gap)
        : samples(signal)
        , count(signal.size())
    {
        // The added samples are zero. G.711 concealment writes its output here, behind the
        // history, as eightFrameGap() checks.
        samples.resize(signal.size() + gap);
    }
    char *bytes()
    {
        return reinterpret_cast<char *>(samples.data());
    }
};

// Takes ownership of the buffer, which must come from new[], and returns a copy of its samples. A
// null buffer gives zeros of the requested length.
std::vector<short> taken(char *buffer, size_t samples)
{
    std::unique_ptr<char[]> owned(buffer);
    std::vector<short> out(samples);
    if (buffer)
        std::memcpy(out.data(), buffer, samples * sizeof(short));
    return out;
}

// Largest magnitude in the half-open range from..to, or 0 if the range is empty. Working in int
// keeps the magnitude of -32768 representable.
int peak(const std::vector<short> &s, size_t from, size_t to)
{
    int best = 0;
    for (size_t i = from; i < to; ++i)
        best = std::max(best, std::abs(int(s[i])));
    return best;
}

} // namespace

// Lets a test data column hold a signal. It has to stand outside any namespace and before the
// first addColumn with this type.
Q_DECLARE_METATYPE(std::vector<short>)

class TestAudioPlc : public QObject
{
    Q_OBJECT
private slots:
    void dispatch_data();
    void dispatch();
    void repetition();
    void pitchFound_data();
    void pitchFound();
    void eightFrameGap();
    void gapShorterThanTwoFrames();
    void erasureContinuesAcrossCalls();
    void mergeGains_data();
    void mergeGains();
    void shortReceivedFrame();
};

// historyNeed is in samples: the window for repetition, five frames (5 * 160 = 800) for G.711.
// historySamples is only the length the call is told; dispatch() always fills 800 samples.
void TestAudioPlc::dispatch_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<unsigned>("window");
    QTest::addColumn<unsigned long>("historySamples");
    QTest::addColumn<unsigned>("bytesPerSample");
    QTest::addColumn<long>("historyNeed");
    QTest::addColumn<bool>("produces");

    QTest::newRow("none") << 0 << 80u << 800ul << 2u << 0l << false;
    QTest::newRow("unknown kind 7") << 7 << 80u << 800ul << 2u << 0l << false;
    QTest::newRow("unknown kind -1") << -1 << 80u << 800ul << 2u << 0l << false;
    QTest::newRow("zero substitution") << 1 << 80u << 0ul << 2u << 0l << true;
    QTest::newRow("repetition") << 2 << 80u << 80ul << 2u << 80l << true;
    // One sample less than the window is already refused.
    QTest::newRow("repetition, short history") << 2 << 80u << 79ul << 2u << 80l << false;
    // The need reads 0 before the call, yet no samples come back, and afterwards the window reads
    // 1.
    QTest::newRow("repetition, window 0 and no history") << 2 << 0u << 0ul << 2u << 0l << false;
    QTest::newRow("G.711 I") << 3 << 80u << 800ul << 2u << 800l << true;
    QTest::newRow("G.711 I, four frames of history") << 3 << 80u << 640ul << 2u << 800l << false;
    QTest::newRow("G.711 I, 8-bit samples") << 3 << 80u << 800ul << 1u << 800l << false;
}

void TestAudioPlc::dispatch()
{
    QFETCH(int, kind);
    QFETCH(unsigned, window);
    QFETCH(unsigned long, historySamples);
    QFETCH(unsigned, bytesPerSample);
    QFETCH(long, historyNeed);
    QFETCH(bool, produces);
    AudioPLC plc(kFrame);
    QCOMPARE(plc.getCurrentPLCType(), TAL::PLC_NONE);
    plc.setCurrentPLC_Type(TAL::PLCType(kind));
    plc.setPLC_Window_Samples(window);
    QCOMPARE(plc.getPLCHistorySamples(), historyNeed);

    History history(tone(100, 800), kFrame);
    // The null pointer and size 0 at the end mean that no received frame is passed, so the call
    // only conceals. The smart pointer frees the array and accepts the null result of the refused
    // rows.
    std::unique_ptr<char[]> out(plc.getPLCSamples(kFrame, bytesPerSample, history.bytes(), historySamples, nullptr, 0));
    QCOMPARE(out != nullptr, produces);
    if (kind == 1)
        QVERIFY(std::all_of(out.get(), out.get() + kFrame * 2, [](char c) {
            return c == 0;
        }));
    if (window == 0)
        QCOMPARE(plc.getPLC_Window_Samples(), 1u);
}

// Each window value is distinct (-300 up to 253), so a wrong offset shows up. 200 samples are two
// and a half windows: the last one, index 199, must equal window[39], which is -27. The vector has
// no room behind its 80 samples, so repetition must not write there.
void TestAudioPlc::repetition()
{
    AudioPLC plc(kFrame);
    plc.setCurrentPLC_Type(TAL::PLC_REPETITION);
    plc.setPLC_Window_Samples(80);
    std::vector<short> window(80);
    for (int i = 0; i < 80; ++i)
        window[size_t(i)] = short(i * 7 - 300);
    const std::vector<short> out =
        taken(plc.getPLCSamples(200, 2, reinterpret_cast<char *>(window.data()), 80, nullptr, 0), 200);
    for (int i = 0; i < 200; ++i)
        QCOMPARE(out[size_t(i)], window[size_t(i % 80)]);
}

void TestAudioPlc::pitchFound_data()
{
    QTest::addColumn<std::vector<short>>("signal");
    QTest::addColumn<int>("period");
    QTest::newRow("100 Hz tone") << tone(100, 800) << 80;
    // Periods whose double lies outside the search range.
    QTest::newRow("sawtooth, period 67") << sawtooth(67, 800) << 67;
    QTest::newRow("sawtooth, period 113") << sawtooth(113, 800) << 113;
}

// The returned samples are dropped, as only the pitch found on the way matters. One sample of
// deviation is accepted, and the cast to int lets the difference go negative.
void TestAudioPlc::pitchFound()
{
    QFETCH(std::vector<short>, signal);
    QFETCH(int, period);
    G711_A1_AudioPLC plc(kFrame);
    plc.initialize();
    History history(signal, kFrame);
    delete[] plc.getPLCSamples(kFrame, 2, history.bytes(), history.count, nullptr, 0);
    QVERIFY2(std::abs(int(plc.pitch()) - period) <= 1, qPrintable(QString::number(plc.pitch())));
}

void TestAudioPlc::eightFrameGap()
{
    AudioPLC plc(kFrame);
    plc.setCurrentPLC_Type(TAL::PLC_G711_APPENDIX_I);
    // Thirteen frames of one tone: the first five become the history, the last eight are what
    // would have followed without the loss.
    const std::vector<short> signal = tone(100, 5 * kFrame + 8 * kFrame);
    History history(std::vector<short>(signal.begin(), signal.begin() + 5 * kFrame), 8 * kFrame);
    const std::vector<short> out =
        taken(plc.getPLCSamples(8 * kFrame, 2, history.bytes(), history.count, nullptr, 0), 8 * kFrame);

    // Frame 1 continues the last period at full level.
    for (int i = 0; i < kFrame; ++i)
        QVERIFY2(std::abs(out[size_t(i)] - signal[size_t(5 * kFrame + i)]) <= 2, qPrintable(QString::number(i)));
    // Frames 2 to 6 fade linearly from 1.0 to 0; 7 and 8 are silent.
    for (int k = 1; k < 6; ++k) {
        // k counts frames from 0, so k = 1 fades from 1.0 to 0.8 and k = 5 from 0.2 to 0.
        const double start = 1.0 - 0.2 * (k - 1);
        const double end = start - 0.2;
        // Twenty samples are a quarter period, so each edge window holds a crest of the tone. The
        // first reaches about 0.997 of full level at its sample 19, where the fade has taken
        // 0.024. The last has its crest at sample 140 of the frame, still 0.025 above the end
        // level. The margin of 0.03 covers both.
        const int first = peak(out, size_t(k * kFrame), size_t(k * kFrame + 20));
        const int last = peak(out, size_t((k + 1) * kFrame - 20), size_t((k + 1) * kFrame));
        // For k = 1 this allows 9500 to 10002.
        QVERIFY2(first <= 10000 * start + 2 && first >= 10000 * (start - 0.03) - 200,
                 qPrintable(QStringLiteral("frame %1 starts at %2").arg(k + 1).arg(first)));
        QVERIFY2(last <= 10000 * (end + 0.03) + 2 && last >= 10000 * end - 200,
                 qPrintable(QStringLiteral("frame %1 ends at %2").arg(k + 1).arg(last)));
    }
    QCOMPARE(peak(out, 6 * kFrame, 8 * kFrame), 0);
    // Concealment and history form one signal for the next gap.
    QVERIFY(std::equal(out.begin(), out.end(), history.samples.begin() + 5 * kFrame));
}

// 250 samples are one whole frame and 90 more. Only the frame is concealed; the 90 stay silent and
// a message is logged.
void TestAudioPlc::gapShorterThanTwoFrames()
{
    AudioPLC plc(kFrame);
    plc.setCurrentPLC_Type(TAL::PLC_G711_APPENDIX_I);
    History history(tone(100, 5 * kFrame), 250);
    // Has to precede the call that logs. The test also fails if the message does not appear.
    QTest::ignoreMessage(QtDebugMsg, AudioDspTexts::plcNoRoom);
    const std::vector<short> out = taken(plc.getPLCSamples(250, 2, history.bytes(), history.count, nullptr, 0), 250);
    QVERIFY(peak(out, 0, kFrame) > 9000);
    QCOMPARE(peak(out, kFrame, 250), 0);
}

// One gap of 480 samples, concealed in one call and as 160 + 320 in two, must give identical
// samples. That holds only if pitch, fade position and phase survive between calls.
void TestAudioPlc::erasureContinuesAcrossCalls()
{
    G711_A1_AudioPLC whole(kFrame);
    G711_A1_AudioPLC split(kFrame);
    History one(tone(100, 5 * kFrame), 3 * kFrame);
    // Copied before either call, because concealment writes into the buffer it is given.
    History two = one;
    const std::vector<short> expected =
        taken(whole.getPLCSamples(3 * kFrame, 2, one.bytes(), one.count, nullptr, 0), 3 * kFrame);
    std::vector<short> got = taken(split.getPLCSamples(kFrame, 2, two.bytes(), two.count, nullptr, 0), kFrame);
    // The ring passes the newest five frames again, concealment included.
    History next(std::vector<short>(two.samples.begin() + kFrame, two.samples.begin() + 6 * kFrame), 2 * kFrame);
    const std::vector<short> rest =
        taken(split.getPLCSamples(2 * kFrame, 2, next.bytes(), next.count, nullptr, 0), 2 * kFrame);
    got.insert(got.end(), rest.begin(), rest.end());
    QVERIFY(got == expected);
    // One frame from the first call and two from the second.
    QCOMPARE(split.erasedFrames(), 3u);
}

// With a pitch of 80 the overlap is 20, so the merge lengths are 20, 52 and 160 (20 + 192 is
// capped at a frame). The continuation starts with gain 1.0, 0.8 and 0.
void TestAudioPlc::mergeGains_data()
{
    QTest::addColumn<int>("concealed");
    QTest::newRow("one frame") << 1;
    QTest::newRow("two frames") << 2;
    QTest::newRow("seven frames") << 7;
}

// Two objects go through the same gap and so hold the same continuation. One then receives
// silence, the other a constant 1000, and both frames are blended in place. Subtracting the two
// results cancels the continuation and leaves 1000 times the received weight.
void TestAudioPlc::mergeGains()
{
    QFETCH(int, concealed);
    G711_A1_AudioPLC plc(kFrame);
    History history(tone(100, 5 * kFrame), size_t(concealed * kFrame));
    delete[] plc.getPLCSamples(concealed * kFrame, 2, history.bytes(), history.count, nullptr, 0);
    const int overlap = int(plc.pitch() / 4);
    // Each further lost frame lengthens the merge by 32 samples, up to one frame.
    const int length = std::min(kFrame, overlap + (concealed - 1) * 32);

    // A silent received frame shows the continuation's weight; a constant one its own.
    G711_A1_AudioPLC twin(kFrame);
    History again(tone(100, 5 * kFrame), size_t(concealed * kFrame));
    delete[] twin.getPLCSamples(concealed * kFrame, 2, again.bytes(), again.count, nullptr, 0);

    std::vector<short> silent(kFrame, 0);
    // A gap of 0 samples together with a received frame means merge only. The frame's size is
    // given in bytes.
    delete[] plc
        .getPLCSamples(0, 2, history.bytes(), history.count, reinterpret_cast<char *>(silent.data()), kFrame * 2);
    std::vector<short> constant(kFrame, 1000);
    delete[] twin
        .getPLCSamples(0, 2, again.bytes(), again.count, reinterpret_cast<char *>(constant.data()), kFrame * 2);
    QCOMPARE(plc.erasedFrames(), 0u);

    const double gain = std::max(0.0, 1.0 - (concealed - 1) * 0.2);
    // With length 20 the first received sample weighs 0.05, adding 50 of the 1000, and the
    // twentieth weighs 1.
    const double step = 1.0 / length;
    for (int i = 0; i < length; ++i) {
        // Received weight rises from 1/m; the continuation carries the rest.
        const double received = step * (i + 1);
        QVERIFY2(std::abs(constant[size_t(i)] - silent[size_t(i)] - 1000 * received) <= 2,
                 qPrintable(QString::number(i)));
        if (gain == 0)
            QCOMPARE(silent[size_t(i)], short(0));
    }
    // Behind the merge the received frame must be untouched.
    for (int i = length; i < kFrame; ++i) {
        QCOMPARE(silent[size_t(i)], short(0));
        QCOMPARE(constant[size_t(i)], short(1000));
    }
    if (concealed == 1)
        QCOMPARE(length, overlap);
    if (concealed == 7)
        QCOMPARE(length, kFrame);
}

void TestAudioPlc::shortReceivedFrame()
{
    // A received packet shorter than a frame is blended only as far as it goes.
    G711_A1_AudioPLC plc(kFrame);
    History history(tone(100, 5 * kFrame), 7 * kFrame);
    delete[] plc.getPLCSamples(7 * kFrame, 2, history.bytes(), history.count, nullptr, 0);
    // Exactly 40 samples are allocated, so a merge over the full 160 would write past the end.
    auto packet = std::make_unique<short[]>(40);
    std::fill(packet.get(), packet.get() + 40, short(1000));
    delete[] plc.getPLCSamples(0, 2, history.bytes(), history.count, reinterpret_cast<char *>(packet.get()), 80);
    // Seven lost frames leave a silent continuation, so only the received weight counts. The ramp
    // is cut to the 40 samples of the packet: the first is 1000 / 40 = 25, the last reaches full
    // level.
    QCOMPARE(packet[0], short(25));
    QVERIFY(std::abs(packet[39] - 1000) <= 1);
    QCOMPARE(plc.erasedFrames(), 0u);
}

// The moc include below is needed because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TestAudioPlc)
#include "tst_audio_plc.moc"
