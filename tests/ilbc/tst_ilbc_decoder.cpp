/*
 * Checks the iLBC decoder from three sides: the LSF codebook it reads from, the quality of speech
 * that was encoded and decoded again, and the output when frames are lost or unusable. Where two
 * decodes are compared, both read the same encoded stream, so they differ only in the enhancer or
 * in one lost frame. The loss and payload tests drive a decoder frame by frame instead and look at
 * the level of what it writes. Each test builds its own signal and decoders, so none depends on
 * another having run.
 */
#include "IlbcTestSupport.h"

#include <QtTest/QtTest>

#include <algorithm>

// QVariant must know Bytes before a test table can have a column of that type, as the payload
// table below does. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ilbctest::Bytes)

using namespace ilbctest;

class TestIlbcDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lsfCodebookHoldsThePublishedEntries_data()
    {
        QTest::addColumn<int>("split");
        QTest::addColumn<int>("vector");
        QTest::addColumn<QList<int>>("q13");
        QTest::newRow("1st split, first") << 0 << 0 << QList<int>{1273, 2238, 3696};
        QTest::newRow("1st split, 40") << 0 << 40 << QList<int>{1582, 2822, 5269};
        QTest::newRow("1st split, last") << 0 << 63 << QList<int>{2552, 4757, 6870};
        QTest::newRow("2nd split, first") << 1 << 0 << QList<int>{10905, 12917, 14578};
        QTest::newRow("2nd split, 64") << 1 << 64 << QList<int>{5742, 6859, 9260};
        QTest::newRow("2nd split, 100") << 1 << 100 << QList<int>{7040, 8490, 10771};
        QTest::newRow("2nd split, last") << 1 << 127 << QList<int>{8029, 9618, 11909};
        QTest::newRow("3rd split, first") << 2 << 0 << QList<int>{13973, 17644, 19647, 22474};
        QTest::newRow("3rd split, 64") << 2 << 64 << QList<int>{13232, 16683, 21107, 23221};
        QTest::newRow("3rd split, last") << 2 << 127 << QList<int>{15878, 18550, 20718, 22906};
    }

    // Entries from the published table (Q13), at both ends of each split and where a wrong table drifts.
    void lsfCodebookHoldsThePublishedEntries()
    {
        QFETCH(int, split);
        QFETCH(int, vector);
        QFETCH(QList<int>, q13);
        // The codebook is one flat array, split after split and vector after vector, so a split
        // starts at the sum of size times dimension of those before it. Split 2 starts at 64 * 3 +
        // 128 * 3 = 576, and its vector 64 at 576 + 64 * 4 = 832.
        int offset = 0;
        for (int s = 0; s < split; ++s)
            offset += ilbc::kLsfSplitSize[s] * ilbc::kLsfSplitDim[s];
        // A row of the wrong length has to stop here, because the index below takes the row's
        // length as the dimension of the vector.
        QCOMPARE(q13.size(), ilbc::kLsfSplitDim[split]);
        // Q13 integers are the values times 8192, so 1273 stands for about 0.1554. Dividing by a
        // power of two loses nothing in a float for numbers this small.
        for (int j = 0; j < q13.size(); ++j)
            QCOMPARE(ilbc::kLsfCodebook[size_t(offset + vector * q13.size() + j)], q13.at(j) / 8192.0f);
    }

    // LSFs are ordered: every vector of every split rises strictly, and no two neighbours repeat.
    void lsfCodebookVectorsRise()
    {
        int offset = 0;
        for (int s = 0; s < ilbc::kLsfSplits; ++s) {
            const int dim = ilbc::kLsfSplitDim[s];
            for (int v = 0; v < ilbc::kLsfSplitSize[s]; ++v) {
                const float *e = &ilbc::kLsfCodebook[size_t(offset + v * dim)];
                for (int j = 1; j < dim; ++j)
                    QVERIFY2(e[j] > e[j - 1], qPrintable(QStringLiteral("split %1 vector %2").arg(s).arg(v)));
                // The vector before lies dim floats back. Vector 0 has none in its own split, so
                // it is left out.
                if (v > 0)
                    QVERIFY2(!std::equal(e, e + dim, e - dim),
                             qPrintable(QStringLiteral("split %1 vector %2").arg(s).arg(v)));
            }
            offset += ilbc::kLsfSplitSize[s] * dim;
        }
        // The splits together must fill the table exactly, with nothing left over at its end.
        QCOMPARE(offset, ilbc::kLsfCodebookSize);
    }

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
        // Both decodes are scored over the same stretch of the reference. It ends short by the
        // delay, which leaves room for the shift that lines the enhanced output up with the
        // reference.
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
        // The undamaged decode uses the same enhancer setting, so both outputs have the same delay
        // and can be compared sample by sample.
        const Pcm good = decodeAll(ms, stream, enhancer);
        const Pcm concealed = decodeAll(ms, stream, enhancer, {lostFrame});
        // At 20 ms a block is 160 samples and the lost frame starts at sample 3200; at 30 ms it is
        // 240 and 4800. Both lie well inside the 16000 samples of input, with whole frames on
        // either side.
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
        // The two joins are the step into the lost frame and the step out of it, each from the
        // last sample of one frame to the first of the next.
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
        // Overwritten on each round, so only the eighth concealed frame in a row, 240 ms into the
        // loss, is judged; the earlier ones may still be audible.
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
        // In the 20 ms frame the 20 LSF bits take two bytes and the upper half of the third, so
        // the two position bits are 0x0c there. Clearing them turns 0x55 into 0x51, position 0.
        start0[2] = uint8_t(start0[2] & ~0x0c);
        QTest::newRow("start state 0") << 20 << start0;
        Bytes start7 = good30;
        // In the 30 ms frame 40 LSF bits fill five bytes, so the three position bits are the top
        // of the sixth. Setting them turns 0x55 into 0xf5, position 7.
        start7[5] = uint8_t(start7[5] | 0xe0);
        QTest::newRow("start state 7 of 5") << 30 << start7;
    }

    void unusablePayloadsAreConcealed()
    {
        QFETCH(int, ms);
        QFETCH(Bytes, payload);
        ilbc::IlbcDecoder dec(ms);
        // Filled with ones, so that the silence checked below must have been written by the
        // decoder and cannot be what the buffer held before.
        Pcm frame(size_t(dec.frameSamples()), int16_t(1));
        QVERIFY(!dec.decode(payload.empty() ? nullptr : payload.data(), payload.size(), frame.data()));
        // Nothing decoded before: the concealment is silence.
        QCOMPARE(rms(frame, 0, frame.size()), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestIlbcDecoder)
#include "tst_ilbc_decoder.moc"
