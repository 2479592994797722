// G.726-32 in both packings, cross-checked with ffmpeg's g726le (RFC 3551) and g726 (AAL2) coders.
#include "AAL2_G726_32_Codec.h"
#include "CodecTestTools.h"
#include "G726_32_Codec.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <algorithm>
#include <cstring>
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

const QStringList rawPcm = rawPcmArgs();

// Integer arithmetic only, so that the signal and its coding are the same on every machine:
// a voiced stand-in with stepping level, a steady tone broken off by full-scale noise, a
// full-scale square wave, silence, faint noise and a slow ramp (5 s in all).
QVector<short> codingSignal()
{
    quint32 seed = 12345;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return int(seed >> 16) - 32768;
    };
    auto tri = [](quint32 phase) {
        const int p = int(phase >> 16);
        return p < 32768 ? 2 * p - 32768 : 98303 - 2 * p;
    };
    QVector<short> out;
    auto put = [&out](int v) {
        out.append(short(std::max(-32768, std::min(32767, v))));
    };
    quint32 low = 0, high = 0;
    const int levels[5] = {16, 8, 2, 12, 0};
    for (int n = 0; n < 8000; ++n) {
        low += 80530636u; // 150 Hz
        high += 590558003u; // 1100 Hz
        put((tri(low) / 3 + tri(high) / 6 + noise() / 64) * levels[(n / 400) % 5] / 16);
    }
    quint32 tone = 0;
    for (int n = 0; n < 8000; ++n) {
        tone += 536870912u; // 1000 Hz
        put(tri(tone) / 2);
    }
    for (int n = 0; n < 4000; ++n)
        put(noise());
    for (int n = 0; n < 4000; ++n)
        put((n / 8) % 2 ? 32767 : -32768);
    for (int n = 0; n < 4000; ++n)
        put(0);
    for (int n = 0; n < 4000; ++n)
        put(noise() / 1024);
    for (int n = 0; n < 8000; ++n)
        put((n * 7) % 65536 - 32768);
    return out;
}

// Code words or payload bytes of no particular order, for the decoders.
QByteArray noiseBytes(int count)
{
    QByteArray out(count, 0);
    quint32 seed = 777;
    for (char &c : out) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    return out;
}

QByteArray sha1(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

QByteArray sha1(const QVector<short> &samples)
{
    return sha1(toBytes(samples));
}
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

    // The coder's output, bit for bit, as first built: A-law through the codec, and the core's
    // mu-law path over one buffer with the reset argument on a state full of garbage.
    void codingIsUnchanged()
    {
        const QVector<short> sig = codingSignal();
        const QByteArray payload = encodeAll(*makeCodec(false), sig);
        QCOMPARE(sha1(payload), QByteArray("23af471566a40431b7c179b2dc8e7dd28960cb38"));
        QCOMPARE(sha1(decodeAll(*makeCodec(false), payload)), QByteArray("baf0cd9b73d40003f62d3d45961a6721151f7d89"));
        QCOMPARE(sha1(decodeAll(*makeCodec(false), noiseBytes(payload.size()))),
                 QByteArray("0acd52190c8bccc78df154fa1310a74428ce7a08"));

        const long n = sig.size();
        QVector<short> ulaw(n), words(n), back(n);
        G726_Codec::ulaw_compress(n, sig.constData(), ulaw.data());
        G726_state state;
        std::memset(&state, 0x5A, sizeof state);
        G726_Codec::G726_encode(ulaw.data(), words.data(), n, "0", 4, 1, &state);
        QCOMPARE(sha1(words), QByteArray("8ae7046c876f22c3ec968a3fff28aae778aded18"));
        std::memset(&state, 0x5A, sizeof state);
        G726_Codec::G726_decode(words.data(), back.data(), n, "0", 4, 1, &state);
        QCOMPARE(sha1(back), QByteArray("3efe38bb6e19919d580fbf0fa456f4dc2bb984cb"));
        const QByteArray noise = noiseBytes(int(n));
        for (long i = 0; i < n; ++i)
            words[i] = short(static_cast<unsigned char>(noise[int(i)]) & 15);
        std::memset(&state, 0x5A, sizeof state);
        G726_Codec::G726_decode(words.data(), back.data(), n, "0", 4, 1, &state);
        QCOMPARE(sha1(back), QByteArray("5b7ce0f52604bc95142f06d6cb1ea4825ee09861"));
    }

    void crossCheckWithFfmpeg_data()
    {
        QTest::addColumn<bool>("aal2");
        QTest::addColumn<QString>("format");
        QTest::newRow("RFC 3551 / g726le") << false << QStringLiteral("g726le");
        QTest::newRow("AAL2 / g726") << true << QStringLiteral("g726");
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
