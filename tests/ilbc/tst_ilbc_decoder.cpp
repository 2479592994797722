#include "IlbcTestSupport.h"

#include <QtTest/QtTest>

Q_DECLARE_METATYPE(ilbctest::Bytes)

using namespace ilbctest;

class TestIlbcDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enhancerKeepsTheSignal_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("20 ms") << 20;
        QTest::newRow("30 ms") << 30;
    }

    // The enhancer delays by 40 or 80 samples and must not cost fidelity.
    void enhancerKeepsTheSignal()
    {
        QFETCH(int, ms);
        const Pcm input = voicedSignal(8000 * 3);
        const Bytes stream = encodeAll(ms, input);
        const Pcm reference = highPassed(input);
        const size_t delay = ms == 20 ? 40 : 80;
        const double plain = snrDb(decodeAll(ms, stream, false), reference, 0, reference.size() - delay);
        const double enhanced = snrDb(decodeAll(ms, stream, true), reference, 0, reference.size() - delay, delay);
        qInfo("%d ms: plain %.1f dB, enhanced %.1f dB", ms, plain, enhanced);
        QVERIFY2(enhanced > plain - 2.0, qPrintable(QString::number(enhanced)));
    }

    void lostFrameConcealsSmoothly_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<bool>("enhancer");
        QTest::newRow("20 ms") << 20 << false;
        QTest::newRow("30 ms") << 30 << false;
        QTest::newRow("20 ms enhanced") << 20 << true;
        QTest::newRow("30 ms enhanced") << 30 << true;
    }

    // A lost voiced frame keeps the level and the waveform's continuity, and the next frame recovers.
    void lostFrameConcealsSmoothly()
    {
        QFETCH(int, ms);
        QFETCH(bool, enhancer);
        const Pcm input = voicedSignal(8000 * 2);
        const Bytes stream = encodeAll(ms, input);
        const int block = 8 * ms;
        const int lostFrame = 20;
        const Pcm good = decodeAll(ms, stream, enhancer);
        const Pcm concealed = decodeAll(ms, stream, enhancer, {lostFrame});
        const size_t at = size_t(lostFrame * block);
        const double before = rms(good, at - block, block);
        const double during = rms(concealed, at, block);
        QVERIFY2(during > 0.3 * before && during < 2.0 * before,
                 qPrintable(QStringLiteral("%1 vs %2").arg(during).arg(before)));
        // No click at the edges: the steps there are no larger than the signal's own.
        int maxStep = 0;
        for (size_t i = at - block; i < at + 3 * size_t(block); ++i) {
            maxStep = std::max(maxStep, std::abs(good[i + 1] - good[i]));
        }
        for (size_t i : {at - 1, at + block - 1}) {
            QVERIFY2(std::abs(concealed[i + 1] - concealed[i]) <= 2 * maxStep, qPrintable(QString::number(i)));
        }
        // Two frames later the decoder follows the stream again.
        QVERIFY(snrDb(concealed, good, at + 3 * block, at + 6 * block) > 10.0);
    }

    // A long loss fades to silence instead of buzzing on.
    void longLossFadesOut()
    {
        const Pcm input = voicedSignal(8000);
        const Bytes stream = encodeAll(30, input);
        ilbc::IlbcDecoder dec(30, false);
        Pcm frame(240);
        for (int i = 0; i < 10; ++i) {
            dec.decode(stream.data() + i * 50, 50, frame.data());
        }
        double last = 0.0;
        for (int i = 0; i < 8; ++i) {
            dec.conceal(frame.data());
            last = rms(frame, 0, frame.size());
        }
        QVERIFY2(last < 5.0, qPrintable(QString::number(last)));
    }

    void unusablePayloadsAreConcealed_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<Bytes>("payload");
        const Bytes good20(38, 0x55);
        const Bytes good30(50, 0x55);
        QTest::newRow("empty") << 30 << Bytes();
        QTest::newRow("empty 20 ms") << 20 << Bytes();
        QTest::newRow("short") << 30 << Bytes(good30.begin(), good30.end() - 1);
        Bytes longer = good20;
        longer.push_back(0);
        QTest::newRow("long") << 20 << longer;
        QTest::newRow("30 ms frame to 20 ms decoder") << 20 << good30;
        Bytes flagged = good20;
        flagged[37] = uint8_t(flagged[37] | 1);
        QTest::newRow("empty-frame flag") << 20 << flagged;
        // The start state's position sits right after the 20 (40) LSF bits.
        Bytes start0 = good20;
        start0[2] = uint8_t(start0[2] & ~0x0c);
        QTest::newRow("start state 0") << 20 << start0;
        Bytes start7 = good30;
        start7[5] = uint8_t(start7[5] | 0xe0);
        QTest::newRow("start state 7 of 5") << 30 << start7;
    }

    void unusablePayloadsAreConcealed()
    {
        QFETCH(int, ms);
        QFETCH(Bytes, payload);
        ilbc::IlbcDecoder dec(ms);
        Pcm frame(size_t(dec.frameSamples()), int16_t(1));
        QVERIFY(!dec.decode(payload.empty() ? nullptr : payload.data(), payload.size(), frame.data()));
        // Nothing decoded before: the concealment is silence.
        QCOMPARE(rms(frame, 0, frame.size()), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestIlbcDecoder)
#include "tst_ilbc_decoder.moc"
