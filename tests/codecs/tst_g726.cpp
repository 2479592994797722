// G.726-32 in both packings, cross-checked with ffmpeg's g726le (RFC 3551) and g726 (AAL2) coders.
#include "AAL2_G726_32_Codec.h"
#include "CodecTestTools.h"
#include "G726_32_Codec.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

using namespace CodecTestTools;

namespace
{
MediaCodecInfo descriptor(bool aal2)
{
    MediaCodecInfo d(aal2 ? 96 : 94,
                     aal2 ? QStringLiteral("AAL2-G726-32") : QStringLiteral("G726-32"),
                     8000,
                     2,
                     1,
                     true);
    d.anyPacketTime = true;
    return d;
}

std::unique_ptr<G726_Codec> makeCodec(bool aal2)
{
    if (aal2)
        return std::make_unique<AAL2_G726_32_Codec>(descriptor(true), nullptr);
    return std::make_unique<G726_32_Codec>(descriptor(false), nullptr);
}

QByteArray encodeAll(G726_Codec &c, const QVector<short> &pcm)
{
    QByteArray out;
    EncodingParams p;
    p.inputBytes = 320;
    QVector<short> frame(160);
    char coded[80];
    for (int i = 0; i + 160 <= pcm.size(); i += 160) {
        std::copy(pcm.begin() + i, pcm.begin() + i + 160, frame.begin());
        if (c.encode(frame.data(), coded, &p) != 80)
            return QByteArray();
        out.append(coded, 80);
    }
    return out;
}

QVector<short> decodeAll(G726_Codec &c, QByteArray coded)
{
    QVector<short> out;
    EncodingParams p;
    p.inputBytes = 320;
    short frame[160];
    for (int i = 0; i + 80 <= coded.size(); i += 80) {
        if (c.decode(frame, coded.data() + i, 80, &p) != 320)
            return QVector<short>();
        out.append(QVector<short>(frame, frame + 160));
    }
    return out;
}

QByteArray swapNibbles(QByteArray b)
{
    for (char &c : b) {
        const auto u = static_cast<unsigned char>(c);
        c = static_cast<char>((u << 4) | (u >> 4));
    }
    return b;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QStringList rawPcm = {QStringLiteral("-f"),
                            QStringLiteral("s16le"),
                            QStringLiteral("-ar"),
                            QStringLiteral("8000"),
                            QStringLiteral("-ac"),
                            QStringLiteral("1")};
} // namespace

class TestG726 : public QObject
{
    Q_OBJECT
private slots:
    void packing()
    {
        // Code words 1 and 2 from a decoder fed one byte each way: the nibble order decides which comes first.
        auto rfc = makeCodec(false);
        auto aal2 = makeCodec(true);
        QByteArray frame(80, 0);
        frame[0] = 0x21;
        QByteArray swapped = swapNibbles(frame);
        QVector<short> a(160), b(160);
        EncodingParams p;
        p.inputBytes = 320;
        QCOMPARE(rfc->decode(a.data(), frame.data(), 80, &p), 320L);
        QCOMPARE(aal2->decode(b.data(), swapped.data(), 80, &p), 320L);
        QCOMPARE(a, b);

        const QVector<short> sig = speechLikeSignal(8000, 1600);
        const QByteArray one = encodeAll(*makeCodec(false), sig);
        const QByteArray other = encodeAll(*makeCodec(true), sig);
        QCOMPARE(one.size(), 800);
        QCOMPARE(swapNibbles(one), other);
        QVERIFY(one != other);
    }

    void freshCoderIsDeterministic()
    {
        const QVector<short> silence(160, 0);
        const QByteArray first = encodeAll(*makeCodec(false), silence);
        QCOMPARE(encodeAll(*makeCodec(false), silence), first);
        QCOMPARE(first.size(), 80);
    }

    void sizesAndDurations()
    {
        auto c = makeCodec(false);
        QVector<short> pcm(160, 0);
        char out[80];
        EncodingParams p;
        p.inputBytes = 320;
        QCOMPARE(c->encode(pcm.data(), out, &p), 80L);
        QCOMPARE(c->encode(pcm.data(), out, nullptr), 80L);
        QCOMPARE(c->getUsecsInBuffer(nullptr, 80), 20000LL);
        QCOMPARE(c->getUsecsInBuffer(nullptr, 160), 40000LL);
    }

    // Packet lengths come from the network: short ones are refused, long ones never overflow the output.
    void packetLengths_data()
    {
        QTest::addColumn<int>("payload");
        QTest::addColumn<int>("room");
        QTest::addColumn<long>("result");
        QTest::newRow("one frame") << 80 << 320 << 320L;
        QTest::newRow("short") << 79 << 320 << -1L;
        QTest::newRow("empty") << 0 << 320 << -1L;
        QTest::newRow("two frames and a half") << 200 << 640 << 640L;
        QTest::newRow("three frames, room for two") << 240 << 640 << 640L;
        QTest::newRow("three frames, room for one") << 240 << 320 << 320L;
        QTest::newRow("room less than a frame") << 80 << 200 << -1L;
    }
    void packetLengths()
    {
        QFETCH(int, payload);
        QFETCH(int, room);
        QFETCH(long, result);
        auto c = makeCodec(false);
        QByteArray in(payload + 1, char(0x5A));
        QVector<short> out(room / 2 + 8, 0x7777);
        EncodingParams p;
        p.inputBytes = room;
        QCOMPARE(c->decode(out.data(), in.data(), payload, &p), result);
        for (int i = int(std::max(0L, result)) / 2; i < out.size(); ++i)
            QCOMPARE(out[i], short(0x7777));
    }

    // A 10 ms device binding holds half a frame: nothing is read past it.
    void shortInputIsNotOverRead()
    {
        auto c = makeCodec(false);
        QVector<short> pcm(80, 100);
        char out[80];
        EncodingParams p;
        p.inputBytes = 160;
        QCOMPARE(c->encode(pcm.data(), out, &p), 0L);
        QVector<short> two(320, 100);
        char out2[160];
        p.inputBytes = 640;
        QCOMPARE(c->encode(two.data(), out2, &p), 160L);
    }

    void crossCheckWithFfmpeg_data()
    {
        QTest::addColumn<bool>("aal2");
        QTest::addColumn<QString>("format");
        QTest::newRow("RFC 3551 / g726le") << false << "g726le";
        QTest::newRow("AAL2 / g726") << true << "g726";
    }
    void crossCheckWithFfmpeg()
    {
        if (!ffmpegAvailable())
            QSKIP("ffmpeg is not installed");
        QFETCH(bool, aal2);
        QFETCH(QString, format);
        const QVector<short> sig = speechLikeSignal(8000, 8000 * 3);
        QTemporaryDir dir;
        const QString sigFile = dir.filePath(QStringLiteral("sig.raw"));
        QVERIFY(writeFile(sigFile, toBytes(sig)));
        const QStringList coded = {QStringLiteral("-f"),
                                   format,
                                   QStringLiteral("-code_size"),
                                   QStringLiteral("4"),
                                   QStringLiteral("-sample_rate"),
                                   QStringLiteral("8000")};
        QString err;

        // Ours encoded, decoded by both.
        const QByteArray ours = encodeAll(*makeCodec(aal2), sig);
        const QVector<short> ourRoundTrip = decodeAll(*makeCodec(aal2), ours);
        QVERIFY(writeFile(dir.filePath(QStringLiteral("ours.g726")), ours));
        QVERIFY2(runFfmpeg(coded + QStringList{QStringLiteral("-i"), dir.filePath(QStringLiteral("ours.g726"))} + rawPcm
                               + QStringList{dir.filePath(QStringLiteral("ours.raw"))},
                           &err),
                 qPrintable(err));
        const QVector<short> theirDecode = toSamples(readFile(dir.filePath(QStringLiteral("ours.raw"))));
        QCOMPARE(theirDecode.size(), ourRoundTrip.size());
        const double roundTripSnr = snrDb(sig, ourRoundTrip);
        const double decodersAgree = snrDb(theirDecode, ourRoundTrip);
        qInfo("our round trip %.1f dB; ffmpeg's decoding of our stream against ours %.1f dB",
              roundTripSnr,
              decodersAgree);
        QVERIFY(roundTripSnr > 20.0);
        // The two decoders differ only by the A-law step of our output.
        QVERIFY(decodersAgree > 30.0);

        // Theirs encoded, decoded by both.
        QVERIFY2(runFfmpeg(rawPcm
                               + QStringList{QStringLiteral("-i"),
                                             sigFile,
                                             QStringLiteral("-c:a"),
                                             format,
                                             QStringLiteral("-b:a"),
                                             QStringLiteral("32k"),
                                             QStringLiteral("-f"),
                                             format,
                                             dir.filePath(QStringLiteral("theirs.g726"))},
                           &err),
                 qPrintable(err));
        QVERIFY2(runFfmpeg(coded + QStringList{QStringLiteral("-i"), dir.filePath(QStringLiteral("theirs.g726"))}
                               + rawPcm + QStringList{dir.filePath(QStringLiteral("theirs.raw"))},
                           &err),
                 qPrintable(err));
        const QByteArray theirs = readFile(dir.filePath(QStringLiteral("theirs.g726")));
        QVector<short> theirRoundTrip = toSamples(readFile(dir.filePath(QStringLiteral("theirs.raw"))));
        const QVector<short> ourDecode = decodeAll(*makeCodec(aal2), theirs);
        QVERIFY(ourDecode.size() >= sig.size() - 160);
        theirRoundTrip.resize(ourDecode.size());
        const double reverse = snrDb(theirRoundTrip, ourDecode);
        qInfo("our decoding of ffmpeg's stream against ffmpeg's own %.1f dB; against the signal %.1f dB",
              reverse,
              snrDb(sig, ourDecode));
        QVERIFY(reverse > 30.0);
        QVERIFY(snrDb(sig, ourDecode) > 20.0);
    }
};

QTEST_GUILESS_MAIN(TestG726)
#include "tst_g726.moc"
