/*
 * Checks AudioConverter on samples worked out by hand and then against the sox program. Small
 * helpers build a format, turn integers into 16-bit little-endian bytes and back, and run a single
 * conversion on a new converter, so nothing is carried from one call to the next. The table tests
 * cover rates, channels and sample widths one case at a time; the later tests look at the
 * averaging windows of an uneven rate ratio, at refused formats and at how much of a sweep gets
 * through above the new Nyquist rate.
 */
#include "AudioConverter.h"
#include "TestTools.h"

#include <QtCore/QVector>
#include <QtCore/QtEndian>
#include <QtTest/QtTest>

#include <cmath>
#include <memory>

namespace
{

// The data pointer and length are not set here: convert() sets them for the source, and for the
// destination they are read only after Convert has succeeded.
Audio format(double rate, int bits, int channels, bool isSigned = true)
{
    Audio a;
    a.sampleRate = rate;
    a.bitsPerSample = bits;
    a.channels = channels;
    a.isSigned = isSigned;
    return a;
}

QByteArray pcm16(const QVector<int> &samples)
{
    // The byte order is written out explicitly, so the expected bytes do not depend on the machine
    // running the test.
    QByteArray out(samples.size() * 2, '\0');
    for (int i = 0; i < samples.size(); ++i)
        qToLittleEndian<qint16>(qint16(samples[i]), out.data() + 2 * i);
    return out;
}

QVector<int> samples16(const QByteArray &bytes)
{
    // An odd last byte is ignored, and the null array of a failed conversion gives an empty list,
    // which then fails the caller's comparison.
    QVector<int> out;
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        out.append(qFromLittleEndian<qint16>(bytes.constData() + i));
    return out;
}

// Runs one conversion; the result's bytes, or a null array when it failed.
QByteArray convert(Audio src, const QByteArray &in, Audio dst)
{
    // The format holds a mutable pointer, so it gets a private copy of the input, which lives
    // until the conversion is over.
    QByteArray copy = in;
    src.data = copy.data();
    src.length = quint32(copy.size());
    AudioConverter converter;
    if (!converter.Convert(&src, &dst))
        return QByteArray();
    // After a success the output buffer belongs to the caller and is released as an array. The
    // returned QByteArray makes its own copy before that happens.
    std::unique_ptr<char[]> owned(dst.data);
    return QByteArray(dst.data, int(dst.length));
}

double rms(const QVector<int> &s, int from, int to)
{
    double sum = 0;
    // The range runs from the first index up to but not including the last. An empty range gives
    // 0, as the divisor is kept at 1 or more.
    for (int i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / std::max(1, to - from));
}

} // namespace

class TestAudioConverter : public QObject
{
    Q_OBJECT
private slots:
    void conversions_data();
    void conversions();
    void sampleReading_data();
    void sampleReading();
    void downSamplingWindows();
    void invalidFormat();
    void sweepAgainstSox();
};

void TestAudioConverter::conversions_data()
{
    QTest::addColumn<double>("fromRate");
    QTest::addColumn<int>("fromChannels");
    QTest::addColumn<double>("toRate");
    QTest::addColumn<int>("toChannels");
    QTest::addColumn<QVector<int>>("in");
    QTest::addColumn<QVector<int>>("out");

    QTest::newRow("same format") << 8000.0 << 1 << 8000.0 << 1 << QVector<int>{1, -2, 32767, -32768}
                                 << QVector<int>{1, -2, 32767, -32768};
    // Each pair is averaged and the fraction cut off: 3 and 4 give 3.5 and so 3, -3 and -4 give -3
    // and not -4.
    QTest::newRow("16k to 8k: means toward zero")
        << 16000.0 << 1 << 8000.0 << 1 << QVector<int>{3, 4, -3, -4, 100, 101} << QVector<int>{3, -3, 100};
    QTest::newRow("8k to 16k: held") << 8000.0 << 1 << 16000.0 << 1 << QVector<int>{5, -7, 9}
                                     << QVector<int>{5, 5, -7, -7, 9, 9};
    QTest::newRow("stereo to mono") << 8000.0 << 2 << 8000.0 << 1 << QVector<int>{3, 4, -3, -4, 1000, -1000}
                                    << QVector<int>{3, -3, 0};
    QTest::newRow("mono to stereo") << 8000.0 << 1 << 8000.0 << 2 << QVector<int>{7, -8} << QVector<int>{7, 7, -8, -8};
    // The channels are averaged to 20 and 50, and the doubled rate then puts 35 between them. The
    // last value has no successor and is repeated. With one channel, in the row for 8k to 16k
    // above, values are held instead.
    QTest::newRow("8k stereo to 16k mono: interpolated")
        << 8000.0 << 2 << 16000.0 << 1 << QVector<int>{10, 30, 40, 60} << QVector<int>{20, 35, 50, 50};
    QTest::newRow("48k to 8k: 960 frames to 160")
        << 48000.0 << 1 << 8000.0 << 1 << QVector<int>(960, -1200) << QVector<int>(160, -1200);
}

void TestAudioConverter::conversions()
{
    QFETCH(double, fromRate);
    QFETCH(int, fromChannels);
    QFETCH(double, toRate);
    QFETCH(int, toChannels);
    QFETCH(QVector<int>, in);
    QFETCH(QVector<int>, out);
    const QByteArray result = convert(format(fromRate, 16, fromChannels), pcm16(in), format(toRate, 16, toChannels));
    QCOMPARE(samples16(result), out);
}

void TestAudioConverter::sampleReading_data()
{
    QTest::addColumn<int>("fromBits");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<int>("toBits");
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("out");

    // 16 to 8 bits: the low byte of trunc(sample / 512).
    QTest::newRow("16 to 8 bits") << 16 << true << 8 << pcm16({32767, -32768, 1000, -1000})
                                  << QByteArray::fromHex("3fc001ff");
    // Unsigned samples are centred first, then scaled by 128: 0xff is 127 above the middle and
    // gives 16256, 0x00 is 128 below it and gives -16384. Full scale in 8 bits therefore comes out
    // as half scale in 16.
    QTest::newRow("unsigned 8-bit 0x80 is 0")
        << 8 << false << 16 << QByteArray::fromHex("80ff00") << pcm16({0, 16256, -16384});
    QTest::newRow("signed 8-bit 0x80 is -128")
        << 8 << true << 16 << QByteArray::fromHex("807f") << pcm16({-16384, 16256});
    // The bytes are little-endian, so these are 8388607 and -8388608. Divided by 512 they give
    // 16383 and -16384, the same half scale as for 8 bits.
    QTest::newRow("24-bit extremes") << 24 << true << 16 << QByteArray::fromHex("ffff7f000080")
                                     << pcm16({16383, -16384});
    QTest::newRow("unsigned 24-bit midpoint") << 24 << false << 16 << QByteArray::fromHex("000080") << pcm16({0});
}

void TestAudioConverter::sampleReading()
{
    QFETCH(int, fromBits);
    QFETCH(bool, isSigned);
    QFETCH(int, toBits);
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, out);
    QCOMPARE(convert(format(8000, fromBits, 1, isSigned), in, format(8000, toBits, 1)).toHex(), out.toHex());
}

void TestAudioConverter::downSamplingWindows()
{
    // 10 ms at 44100 Hz: 441 frames give 80. An impulse in the sixth frame
    // falls on the first window's edge (weight 0.5125) and the second
    // window's start (0.4875); a constant stays constant.
    QVector<int> in(441, 0);
    // One output sample covers 44100 / 8000 = 5.5125 input frames. The first window thus takes
    // 0.5125 of this frame and the second the other 0.4875: 11025 * 0.5125 / 5.5125 = 1025, and
    // with 0.4875 it is 975.
    in[5] = 11025;
    const QVector<int> out = samples16(convert(format(44100, 16, 1), pcm16(in), format(8000, 16, 1)));
    QCOMPARE(out.size(), 80);
    QVERIFY2(qAbs(out[0] - 1025) <= 1, qPrintable(QString::number(out[0])));
    QVERIFY2(qAbs(out[1] - 975) <= 1, qPrintable(QString::number(out[1])));
    for (int i = 2; i < out.size(); ++i)
        QCOMPARE(out[i], 0);

    const QVector<int> flat =
        samples16(convert(format(44100, 16, 1), pcm16(QVector<int>(441, 2000)), format(8000, 16, 1)));
    QCOMPARE(flat.size(), 80);
    for (int v : flat)
        QVERIFY2(qAbs(v - 2000) <= 1, qPrintable(QString::number(v)));
}

void TestAudioConverter::invalidFormat()
{
    const QByteArray in = pcm16({1, 2, 3});
    // No channels, a rate of zero and 4-bit samples must each be refused. The null array is what
    // convert() returns on failure, so any converted data would fail the check.
    QVERIFY(convert(format(8000, 16, 0), in, format(8000, 16, 1)).isNull());
    QVERIFY(convert(format(8000, 16, 1), in, format(0, 16, 1)).isNull());
    QVERIFY(convert(format(8000, 4, 1), in, format(8000, 16, 1)).isNull());
}

void TestAudioConverter::sweepAgainstSox()
{
    if (!TestTools::available(QStringLiteral("sox")))
        QSKIP("sox is not installed");
    // Raw audio has no header, so sox must be told the format. The list describes the output of
    // the first run and the input of the second.
    const QStringList raw44 = {QStringLiteral("-t"),
                               QStringLiteral("raw"),
                               QStringLiteral("-r"),
                               QStringLiteral("44100"),
                               QStringLiteral("-b"),
                               QStringLiteral("16"),
                               QStringLiteral("-c"),
                               QStringLiteral("1"),
                               QStringLiteral("-e"),
                               QStringLiteral("signed")};
    QStringList synth = {QStringLiteral("-n")};
    synth << raw44 << QStringLiteral("-") << QStringLiteral("synth") << QStringLiteral("2") << QStringLiteral("sine")
          << QStringLiteral("100:22000") << QStringLiteral("vol") << QStringLiteral("0.5");
    const TestTools::Result sweep = TestTools::run(QStringLiteral("sox"), synth);
    QVERIFY2(sweep.ok(), sweep.describe().constData());
    // Two seconds at 44100 Hz are 88200 samples of two bytes each.
    QCOMPARE(sweep.out.size(), 2 * 88200);

    QStringList resample = raw44;
    resample << QStringLiteral("-") << QStringLiteral("-t") << QStringLiteral("raw") << QStringLiteral("-r")
             << QStringLiteral("8000") << QStringLiteral("-");
    const TestTools::Result reference = TestTools::run(QStringLiteral("sox"), resample, sweep.out);
    QVERIFY2(reference.ok(), reference.describe().constData());

    // As a device converts: 10 ms at a time.
    QByteArray ours;
    // 882 bytes are 441 frames, which give exactly 80 samples. The sweep is 200 such pieces, so no
    // piece is cut short and the total is 16000 samples.
    for (int at = 0; at < sweep.out.size(); at += 882)
        ours += convert(format(44100, 16, 1), sweep.out.mid(at, 882), format(8000, 16, 1));
    QCOMPARE(ours.size(), 2 * 16000);

    // The sweep passes 3400 Hz at 0.31 s and 4600 Hz at 0.42 s. The box
    // filter's side lobes let the band above the new Nyquist rate through
    // some 13 dB down, where sox's filter removes it.
    const QVector<int> soxOut = samples16(reference.out);
    const QVector<int> ourOut = samples16(ours);
    // The sweep rises by 10950 Hz a second from 100 Hz. Samples 400 to 2400 are 0.05 to 0.3 s,
    // about 650 to 3385 Hz; samples 3600 to 15600 are 0.45 to 1.95 s, about 5000 to 21450 Hz. The
    // floor of 1.0 keeps a silent upper band from causing a division by zero.
    const auto rejection = [](const QVector<int> &s) {
        return 20 * std::log10(rms(s, 400, 2400) / std::max(1.0, rms(s, 3600, 15600)));
    };
    const double soxDb = rejection(soxOut);
    const double oursDb = rejection(ourOut);
    const double passBandDb = 20 * std::log10(rms(ourOut, 400, 2400) / rms(soxOut, 400, 2400));
    qInfo("above 4 kHz: sox %.1f dB down, converter %.1f dB down; 100-3400 Hz: converter %.2f dB against sox",
          soxDb,
          oursDb,
          passBandDb);
    // The first limit checks the reference itself, since a poor sox result would make the
    // comparison meaningless. The pass band may differ from sox by 2 dB either way.
    QVERIFY(soxDb >= 40);
    QVERIFY2(oursDb >= 12, qPrintable(QString::number(oursDb)));
    QVERIFY2(qAbs(passBandDb) <= 2, qPrintable(QString::number(passBandDb)));
}

QTEST_GUILESS_MAIN(TestAudioConverter)
#include "tst_audio_converter.moc"
