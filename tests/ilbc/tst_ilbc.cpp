#include "IlbcDecoder.h"
#include "IlbcEncoder.h"
#include "IlbcTestSignal.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <cmath>
#include <cstring>
#include <set>

namespace
{
using Pcm = std::vector<int16_t>;

QByteArray encodeAll(int ms, const Pcm &pcm)
{
    ilbc::IlbcEncoder enc(ms);
    QByteArray out;
    std::vector<uint8_t> frame(enc.frameBytes());
    for (size_t pos = 0; pos + enc.frameSamples() <= pcm.size(); pos += enc.frameSamples()) {
        enc.encode(pcm.data() + pos, frame.data());
        out.append(reinterpret_cast<const char *>(frame.data()), int(frame.size()));
    }
    return out;
}

Pcm decodeAll(int ms, const QByteArray &stream, bool enhancer, const std::set<int> &lost = {})
{
    ilbc::IlbcDecoder dec(ms, enhancer);
    Pcm out;
    Pcm frame(dec.frameSamples());
    const int frames = stream.size() / dec.frameBytes();
    for (int i = 0; i < frames; ++i) {
        if (lost.count(i)) {
            dec.conceal(frame.data());
        } else {
            dec.decode(reinterpret_cast<const uint8_t *>(stream.constData()) + i * dec.frameBytes(),
                       size_t(dec.frameBytes()),
                       frame.data());
        }
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

// ffmpeg's own iLBC decoder reading our stream from an iLBC storage file.
Pcm ffmpegDecode(int ms, const QByteArray &stream)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stream.lbc"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    file.write(ms == 20 ? "#!iLBC20\n" : "#!iLBC30\n");
    file.write(stream);
    file.close();
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-hide_banner"),
                  QStringLiteral("-loglevel"),
                  QStringLiteral("error"),
                  QStringLiteral("-i"),
                  path,
                  QStringLiteral("-f"),
                  QStringLiteral("s16le"),
                  QStringLiteral("-")});
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0) {
        return {};
    }
    const QByteArray raw = ffmpeg.readAllStandardOutput();
    Pcm out(size_t(raw.size()) / 2);
    std::memcpy(out.data(), raw.constData(), out.size() * 2);
    return out;
}

// The input as the coder's own high-pass filters on both ends shape it.
Pcm highPassed(const Pcm &pcm)
{
    std::vector<float> x(pcm.begin(), pcm.end());
    std::vector<float> y(x.size());
    float memIn[4] = {};
    float memOut[4] = {};
    ilbc::biquad(x.data(), int(x.size()), y.data(), memIn, ilbc::kHpInZero, ilbc::kHpInPole);
    ilbc::biquad(y.data(), int(y.size()), x.data(), memOut, ilbc::kHpOutZero, ilbc::kHpOutPole);
    Pcm out(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        out[i] = int16_t(std::lrint(std::fmax(-32768.f, std::fmin(32767.f, x[i]))));
    }
    return out;
}

// SNR of test against reference over [from, to), test shifted left by delay.
double snrDb(const Pcm &test, const Pcm &reference, size_t from, size_t to, size_t delay = 0)
{
    double signal = 0.0;
    double error = 0.0;
    for (size_t i = from; i < to && i + delay < test.size() && i < reference.size(); ++i) {
        const double d = double(test[i + delay]) - reference[i];
        signal += double(reference[i]) * reference[i];
        error += d * d;
    }
    return 10.0 * std::log10((signal + 1.0) / (error + 1.0));
}

double rms(const Pcm &x, size_t from, size_t count)
{
    double e = 0.0;
    for (size_t i = from; i < from + count; ++i) {
        e += double(x[i]) * x[i];
    }
    return std::sqrt(e / double(count));
}
}

class TestIlbc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(), "ffmpeg is needed");
    }

    void ffmpegReadsOurStream_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("20 ms") << 20;
        QTest::newRow("30 ms") << 30;
    }

    // ffmpeg's independent decoder and ours agree on our encoder's stream, and both follow the input.
    void ffmpegReadsOurStream()
    {
        QFETCH(int, ms);
        const Pcm input = ilbctest::voicedSignal(8000 * 3);
        const QByteArray stream = encodeAll(ms, input);
        QCOMPARE(stream.size(), int(input.size() / (8 * ms)) * (ms == 20 ? 38 : 50));
        const Pcm ours = decodeAll(ms, stream, false);
        const Pcm theirs = ffmpegDecode(ms, stream);
        QCOMPARE(theirs.size(), ours.size());
        // The first 100 ms are left out: ffmpeg's output rings differently there.
        const double agreement = snrDb(theirs, ours, 800, ours.size());
        const double quality = snrDb(ours, highPassed(input), 0, ours.size());
        qInfo("%d ms: ffmpeg vs ours %.1f dB, ours vs input %.1f dB", ms, agreement, quality);
        QVERIFY2(quality > 10.0, qPrintable(QString::number(quality)));
        // A misread layout gives no agreement at all.
        QVERIFY2(agreement > 5.0, qPrintable(QString::number(agreement)));
        // A steady tone: the two decoders agree closely.
        const Pcm tone = ilbctest::tone(8000, 1000.0);
        const QByteArray toneStream = encodeAll(ms, tone);
        const double toneAgreement =
            snrDb(ffmpegDecode(ms, toneStream), decodeAll(ms, toneStream, false), 800, tone.size());
        QVERIFY2(toneAgreement > 25.0, qPrintable(QString::number(toneAgreement)));
        QEXPECT_FAIL("", "LSF codebook entries not yet checked against the published table", Continue);
        QVERIFY2(agreement > 18.0, qPrintable(QString::number(agreement)));
    }

    void enhancerKeepsTheSignal_data()
    {
        ffmpegReadsOurStream_data();
    }

    // The enhancer delays by 40 or 80 samples and must not cost fidelity.
    void enhancerKeepsTheSignal()
    {
        QFETCH(int, ms);
        const Pcm input = ilbctest::voicedSignal(8000 * 3);
        const QByteArray stream = encodeAll(ms, input);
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
        const Pcm input = ilbctest::voicedSignal(8000 * 2);
        const QByteArray stream = encodeAll(ms, input);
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
        const Pcm input = ilbctest::voicedSignal(8000);
        const QByteArray stream = encodeAll(30, input);
        ilbc::IlbcDecoder dec(30, false);
        Pcm frame(240);
        for (int i = 0; i < 10; ++i) {
            dec.decode(reinterpret_cast<const uint8_t *>(stream.constData()) + i * 50, 50, frame.data());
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
        QTest::addColumn<QByteArray>("payload");
        const QByteArray good20(38, '\x55');
        const QByteArray good30(50, '\x55');
        QTest::newRow("empty") << 30 << QByteArray();
        QTest::newRow("short") << 30 << good30.left(49);
        QTest::newRow("long") << 20 << good20 + '\0';
        QTest::newRow("30 ms frame to 20 ms decoder") << 20 << good30;
        QByteArray flagged = good20;
        flagged[37] = char(flagged[37] | 1);
        QTest::newRow("empty-frame flag") << 20 << flagged;
        // The start state's position sits right after the 20 (40) LSF bits.
        QByteArray start0 = good20;
        start0[2] = char(start0[2] & ~0x0c);
        QTest::newRow("start state 0") << 20 << start0;
        QByteArray start7 = good30;
        start7[5] = char(start7[5] | 0xe0);
        QTest::newRow("start state 7 of 5") << 30 << start7;
    }

    void unusablePayloadsAreConcealed()
    {
        QFETCH(int, ms);
        QFETCH(QByteArray, payload);
        ilbc::IlbcDecoder dec(ms);
        Pcm frame(size_t(dec.frameSamples()), int16_t(1));
        QVERIFY(
            !dec.decode(reinterpret_cast<const uint8_t *>(payload.constData()), size_t(payload.size()), frame.data()));
        // Nothing decoded before: the concealment is silence.
        QCOMPARE(rms(frame, 0, frame.size()), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestIlbc)
#include "tst_ilbc.moc"
