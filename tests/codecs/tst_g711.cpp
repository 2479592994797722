// G.711 and the pass-through codec; every linear input and every code against ffmpeg's coders.
#include "CodecTestTools.h"
#include "DummyAudioCodec.h"
#include "PCMA_Codec.h"
#include "PCMU_Codec.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

using namespace CodecTestTools;

namespace
{
// Returning the base class lets one test body drive both laws. Anything but "alaw" gives mu-law,
// so a misspelt law in a data row would quietly test PCMU.
std::unique_ptr<G711_Codec> makeCodec(const QString &law)
{
    if (law == QLatin1String("alaw"))
        return std::make_unique<PCMA_Codec>(MediaCodecInfo(8, QStringLiteral("PCMA"), 8000, 2, 1, true), nullptr);
    return std::make_unique<PCMU_Codec>(MediaCodecInfo(0, QStringLiteral("PCMU"), 8000, 2, 1, true), nullptr);
}
} // namespace

// Qt Test runs each slot named X_data first and then X once per row. QFETCH finds a column by its
// name and type, so both must match the addColumn call.
class TestG711 : public QObject
{
    Q_OBJECT
private slots:
    void knownCodes_data()
    {
        QTest::addColumn<QString>("law");
        QTest::addColumn<int>("sample");
        QTest::addColumn<int>("code");
        // A-law sets bit 7 for positive samples and then inverts the even bits (XOR 0x55). So 0
        // gives 0x80 ^ 0x55 = 0xD5, -1 gives 0x00 ^ 0x55 = 0x55, and the two ends give 0xFF ^ 0x55
        // = 0xAA and 0x7F ^ 0x55 = 0x2A.
        QTest::newRow("A 0") << "alaw" << 0 << 0xD5;
        QTest::newRow("A -1") << "alaw" << -1 << 0x55;
        QTest::newRow("A max") << "alaw" << 32767 << 0xAA;
        QTest::newRow("A min") << "alaw" << -32768 << 0x2A;
        // Mu-law inverts all eight bits, so silence is 0xFF, and the largest magnitudes are 0x80
        // on the positive side and 0x00 on the negative.
        QTest::newRow("u 0") << "ulaw" << 0 << 0xFF;
        QTest::newRow("u max") << "ulaw" << 32767 << 0x80;
        QTest::newRow("u min") << "ulaw" << -32768 << 0x00;
    }
    void knownCodes()
    {
        QFETCH(QString, law);
        QFETCH(int, sample);
        QFETCH(int, code);
        auto c = makeCodec(law);
        short pcm = static_cast<short>(sample);
        char out = 0;
        EncodingParams p;
        // The input size is in bytes, two for each sample, while encode returns the number of code
        // bytes written.
        p.inputBytes = 2;
        QCOMPARE(c->encode(&pcm, &out, &p), 1L);
        // Plain char may be signed; without the cast 0xD5 would compare as -43.
        QCOMPARE(int(static_cast<unsigned char>(out)), code);
        QCOMPARE(int(law == QLatin1String("alaw") ? G711_Codec::linear2alaw(sample) : G711_Codec::linear2ulaw(sample)),
                 code);
    }

    void knownLevels_data()
    {
        QTest::addColumn<QString>("law");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("level");
        // A-law has no zero level: the codes nearest to silence decode to 8 and -8. Mu-law has two
        // codes for zero, 0xFF and 0x7F.
        QTest::newRow("A D5") << "alaw" << 0xD5 << 8;
        QTest::newRow("A 55") << "alaw" << 0x55 << -8;
        QTest::newRow("u FF") << "ulaw" << 0xFF << 0;
        QTest::newRow("u 7F") << "ulaw" << 0x7F << 0;
        QTest::newRow("u 80") << "ulaw" << 0x80 << 32124;
        QTest::newRow("A AA") << "alaw" << 0xAA << 32256;
    }
    void knownLevels()
    {
        QFETCH(QString, law);
        QFETCH(int, code);
        QFETCH(int, level);
        auto c = makeCodec(law);
        char in = static_cast<char>(code);
        // No row expects 1, so a decoder that writes nothing fails even in the rows whose level is
        // 0.
        short pcm = 1;
        QCOMPARE(c->decode(&pcm, &in, 1, nullptr), 2L);
        QCOMPARE(int(pcm), level);
    }

    // Our coders against ffmpeg's on all 65,536 inputs and all 256 codes; the helpers agree with the frame loops.
    // ffmpeg puts its decision levels halfway between two output levels, where G.711 puts them on the interval
    // bounds (they part most at segment edges): between two levels the two coders may pick different neighbours.
    void matchesFfmpeg_data()
    {
        QTest::addColumn<QString>("law");
        // The format is ffmpeg's name for the headerless file type, which for mu-law differs from
        // the name makeCodec takes. It also serves as the file suffix.
        QTest::addColumn<QString>("format");
        QTest::newRow("A-law") << "alaw"
                               << "alaw";
        QTest::newRow("mu-law") << "ulaw"
                                << "mulaw";
    }
    void matchesFfmpeg()
    {
        if (!ffmpegAvailable())
            QSKIP("ffmpeg is not installed");
        QFETCH(QString, law);
        QFETCH(QString, format);
        auto c = makeCodec(law);
        const bool isA = law == QLatin1String("alaw");

        QVector<short> all(65536);
        // Index i holds the sample i - 32768, so index 0 is -32768 and index 32768 is 0.
        for (int i = 0; i < 65536; ++i)
            all[i] = static_cast<short>(i - 32768);
        QByteArray ours(all.size(), 0);
        EncodingParams p;
        p.inputBytes = all.size() * 2;
        QCOMPARE(c->encode(all.data(), ours.data(), &p), long(all.size()));

        QByteArray codes(256, 0);
        for (int i = 0; i < 256; ++i)
            codes[i] = static_cast<char>(i);
        QVector<short> decoded(256);
        QCOMPARE(c->decode(decoded.data(), codes.data(), 256, nullptr), 512L);

        QTemporaryDir dir;
        const QString pcmIn = dir.filePath(QStringLiteral("in.raw")),
                      codedOut = dir.filePath(QStringLiteral("out.") + format),
                      codesIn = dir.filePath(QStringLiteral("codes.") + format),
                      pcmOut = dir.filePath(QStringLiteral("out.raw"));
        QFile f(pcmIn);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(toBytes(all));
        // Closing flushes QFile's buffer; ffmpeg, a separate process, might otherwise read a
        // truncated file.
        f.close();
        QFile g(codesIn);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write(codes);
        g.close();
        const QString codec = isA ? QStringLiteral("pcm_alaw") : QStringLiteral("pcm_mulaw");
        QString err;
        // First run: ffmpeg encodes the full linear range. Options before -i describe the input
        // and those after it the output, and raw samples carry no header to tell rate or channels.
        QVERIFY2(runFfmpeg({QStringLiteral("-f"),
                            QStringLiteral("s16le"),
                            QStringLiteral("-ar"),
                            QStringLiteral("8000"),
                            QStringLiteral("-ac"),
                            QStringLiteral("1"),
                            QStringLiteral("-i"),
                            pcmIn,
                            QStringLiteral("-c:a"),
                            codec,
                            QStringLiteral("-f"),
                            format,
                            codedOut},
                           &err),
                 qPrintable(err));
        // Second run: ffmpeg expands the 256 codes to 16-bit samples, for comparison with our
        // decoded table.
        QVERIFY2(runFfmpeg({QStringLiteral("-f"),
                            format,
                            QStringLiteral("-ar"),
                            QStringLiteral("8000"),
                            QStringLiteral("-ac"),
                            QStringLiteral("1"),
                            QStringLiteral("-i"),
                            codesIn,
                            QStringLiteral("-f"),
                            QStringLiteral("s16le"),
                            pcmOut},
                           &err),
                 qPrintable(err));

        QFile r(codedOut);
        QVERIFY(r.open(QIODevice::ReadOnly));
        const QByteArray theirs = r.readAll();
        QCOMPARE(theirs.size(), ours.size());
        // Going through unsigned char keeps codes from 0x80 up in the range 128 to 255 where char
        // is signed.
        auto level = [isA](char code) {
            const int c = static_cast<unsigned char>(code);
            return isA ? G711_Codec::alaw2linear(c) : G711_Codec::ulaw2linear(c);
        };
        int roundedApart = 0;
        for (int i = 0; i < 65536; ++i) {
            const int helper = isA ? G711_Codec::linear2alaw(all[i]) : G711_Codec::linear2ulaw(all[i]);
            // The single-sample helper must agree with the frame loop before ffmpeg's answer is
            // looked at, so a mismatch here is between our own two paths.
            QCOMPARE(helper, int(static_cast<unsigned char>(ours[i])));
            if (ours[i] == theirs[i])
                continue;
            ++roundedApart;
            const int a = level(ours[i]), b = level(theirs[i]);
            // A differing code passes only if the sample lies between both output levels and these
            // are close neighbours. For sample 16, levels 24 and 8 would pass: 16 lies between
            // them and their distance is just the allowed 16. Further out the allowance grows with
            // the level, as the steps do.
            if (all[i] < std::min(a, b) || all[i] > std::max(a, b) || std::abs(a - b) > std::max(16, std::abs(a) / 8))
                QFAIL(qPrintable(QStringLiteral("sample %1: ours %2, ffmpeg %3")
                                     .arg(all[i])
                                     .arg(static_cast<unsigned char>(ours[i]))
                                     .arg(static_cast<unsigned char>(theirs[i]))));
        }
        qInfo("%d of 65536 inputs lie between two levels that the coders split differently", roundedApart);
        // Fewer than 2048 inputs may differ; more would point to something other than rounding at
        // the decision levels.
        QVERIFY(roundedApart < 65536 / 32);
        QFile s(pcmOut);
        QVERIFY(s.open(QIODevice::ReadOnly));
        const QVector<short> theirLevels = toSamples(s.readAll());
        QCOMPARE(theirLevels.size(), 256);
        for (int i = 0; i < 256; ++i) {
            QCOMPARE(decoded[i], theirLevels[i]);
            // The helper is checked against the frame decoder for the same code, as was done for
            // encoding.
            QCOMPARE(int(decoded[i]), isA ? G711_Codec::alaw2linear(i) : G711_Codec::ulaw2linear(i));
        }
    }

    void frameSizes_data()
    {
        QTest::addColumn<int>("inputBytes");
        QTest::addColumn<long>("result");
        // Byte counts are halved rounding down: 321 bytes are 160 samples and 1 byte is none.
        QTest::newRow("20 ms") << 320 << 160L;
        QTest::newRow("odd byte ignored") << 321 << 160L;
        QTest::newRow("less than a sample") << 1 << 0L;
        QTest::newRow("nothing") << 0 << 0L;
    }
    void frameSizes()
    {
        QFETCH(int, inputBytes);
        QFETCH(long, result);
        for (const QString &law : {QStringLiteral("alaw"), QStringLiteral("ulaw")}) {
            auto c = makeCodec(law);
            // With 161 samples the odd 321-byte row still stays inside the buffer. A positive
            // sample codes to 0x80 or above in both laws, so a written byte can't be taken for the
            // filler 'x' (0x78).
            QVector<short> pcm(161, 1000);
            QByteArray out(200, 'x');
            EncodingParams p;
            p.inputBytes = inputBytes;
            QCOMPARE(c->encode(pcm.data(), out.data(), &p), result);
            // The byte just after the reported result must still hold the filler, which shows that
            // encode wrote no more than it claims.
            QCOMPARE(out.at(int(result)), 'x');
        }
    }

    void decodeSizesAndDurations()
    {
        auto c = makeCodec(QStringLiteral("alaw"));
        QVector<short> pcm(160);
        QByteArray in(160, char(0xD5));
        QCOMPARE(c->decode(pcm.data(), in.data(), 160, nullptr), 320L);
        QCOMPARE(c->decode(pcm.data(), in.data(), 0, nullptr), 0L);
        // The null buffer shows that the duration rests on the length alone: 160 codes at 8000 a
        // second are 20,000 microseconds.
        QCOMPARE(c->getUsecsInBuffer(nullptr, 160), 20000LL);
    }

    void lawTranscoding()
    {
        // Each conversion keeps the sign and lands on a level within one step of the other law.
        for (int a = 0; a < 256; ++a) {
            const int level = G711_Codec::alaw2linear(a);
            const int viaU = G711_Codec::ulaw2linear(alaw2ulaw(a));
            // An A-law level is never zero, so a positive one must stay positive; a negative one
            // may become zero in mu-law.
            QVERIFY2((level > 0) == (viaU > 0), qPrintable(QString::number(a)));
            // The tolerance is 16 near silence and a sixteenth of the level above that. For
            // instance, 32256 may land on 32124: the gap of 132 is well below 2016.
            QVERIFY2(std::abs(level - viaU) <= std::max(16, std::abs(level) / 16), qPrintable(QString::number(a)));
        }
        for (int u = 0; u < 256; ++u) {
            const int level = G711_Codec::ulaw2linear(u);
            const int viaA = G711_Codec::alaw2linear(ulaw2alaw(u));
            // Mu-law zero is exempt from the sign check because A-law can only offer 8 or -8 for
            // it.
            QVERIFY2(level == 0 || (level > 0) == (viaA > 0), qPrintable(QString::number(u)));
            QVERIFY2(std::abs(level - viaA) <= std::max(16, std::abs(level) / 16), qPrintable(QString::number(u)));
        }
        // The search gives the index of the first entry not below the value: 5 matches entry 1, 6
        // moves on to entry 2, and 14, above them all, gives the table size 4.
        const int table[4] = {1, 5, 9, 13};
        QCOMPARE(G711_Codec::search(5, table, 4), 1);
        QCOMPARE(G711_Codec::search(6, table, 4), 2);
        QCOMPARE(G711_Codec::search(14, table, 4), 4);
    }

    void passThrough()
    {
        DummyAudioCodec c(MediaCodecInfo(16374, QStringLiteral("DUMMY"), 8000, 2, 1, true), nullptr);
        EncodingParams p;
        p.inputBytes = 320;
        QByteArray out(4, 'x');
        // The codec reports the input size as coded without touching either buffer: the input is
        // null, and the output has room for only 4 of the 320 bytes.
        QCOMPARE(c.encode(nullptr, out.data(), &p), 320L);
        QCOMPARE(out, QByteArray(4, 'x'));
        QCOMPARE(c.decode(nullptr, out.data(), 4, &p), 0L);
        QCOMPARE(c.getUsecsInBuffer(nullptr, 320), 20000LL);
        // Here the bytes are 16-bit samples, 16,000 bytes a second, so 321 bytes last 20,062.5
        // microseconds and the fraction is dropped.
        QCOMPARE(c.getUsecsInBuffer(nullptr, 321), 20062LL);
        QVERIFY(c.allowsPTime(1234567));
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The .moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestG711)
#include "tst_g711.moc"
