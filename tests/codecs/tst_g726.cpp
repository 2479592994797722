// G.726-32 in both packings and the core at every rate, cross-checked with ffmpeg's g726le (RFC 3551) and g726 (AAL2)
// coders.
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
// The two variants differ here only in payload number and name; anyPacketTime is set on the
// finished descriptor for both.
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

// G.726 adapts to what it has coded so far, so the tests call this for a new codec wherever a
// stream starts. Reusing one would carry the predictor of the earlier stream into the next.
std::unique_ptr<G726_Codec> makeCodec(bool aal2)
{
    if (aal2)
        return std::make_unique<AAL2_G726_32_Codec>(descriptor(true), nullptr);
    return std::make_unique<G726_32_Codec>(descriptor(false), nullptr);
}

// Feeds one codec frame by frame, so its state runs on through the signal: 160 samples (320 bytes)
// become 80 bytes at 4 bits each. Samples after the last whole frame are left out. A frame of any
// other coded size gives an empty result, which callers notice by size, hash or SNR.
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

// The reverse of encodeAll, with the same rules for a partial tail and a failed frame. The array
// is taken by value because decode is handed a writable pointer.
QVector<short> decodeAll(G726_Codec &c, QByteArray coded)
{
    QVector<short> out;
    EncodingParams p;
    // For decoding, inputBytes tells the room in the output buffer in bytes, not the size of the
    // payload.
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
        // Without the unsigned type a byte from 0x80 up would shift in sign bits. 0x21 becomes
        // 0x12, and the bits that the left shift pushes above the byte are lost in the final cast.
        const auto u = static_cast<unsigned char>(c);
        c = static_cast<char>((u << 4) | (u >> 4));
    }
    return b;
}

// These arguments describe raw PCM on either side of a run: ahead of -i they apply to the input,
// and ahead of the output name to the output.
const QStringList rawPcm = rawPcmArgs();

// Integer arithmetic only, so that the signal and its coding are the same on every machine:
// a voiced stand-in with stepping level, a steady tone broken off by full-scale noise, a
// full-scale square wave, silence, faint noise and a slow ramp (5 s in all).
QVector<short> codingSignal()
{
    // The seed is fixed and quint32 wraps modulo 2^32, so the sequence is the same on each run.
    // The hashes in the tests depend on each constant and on the order of the parts below.
    quint32 seed = 12345;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The upper 16 bits are used because the low bits of such a generator repeat after short
        // periods. The result spans -32768 to 32767.
        return int(seed >> 16) - 32768;
    };
    // A triangle wave from the top 16 bits of the phase: phase 0 gives -32768, a quarter turn 0, a
    // half turn 32767, and then it falls again. It needs no floating-point sine.
    auto tri = [](quint32 phase) {
        const int p = int(phase >> 16);
        return p < 32768 ? 2 * p - 32768 : 98303 - 2 * p;
    };
    QVector<short> out;
    // Sums are clamped rather than wrapped, so an overshoot can't turn into a jump of opposite
    // sign.
    auto put = [&out](int v) {
        out.append(short(std::max(-32768, std::min(32767, v))));
    };
    quint32 low = 0, high = 0;
    // Gains in sixteenths, each held for 400 samples (50 ms): full, half, an eighth, three
    // quarters and silence. The jumps make the coder's step size adapt up and down.
    const int levels[5] = {16, 8, 2, 12, 0};
    for (int n = 0; n < 8000; ++n) {
        // The step is frequency / 8000 * 2^32 with the fraction dropped, so one period is one wrap
        // of the phase: 150 / 8000 * 2^32 = 80530636.8.
        low += 80530636u; // 150 Hz
        high += 590558003u; // 1100 Hz
        put((tri(low) / 3 + tri(high) / 6 + noise() / 64) * levels[(n / 400) % 5] / 16);
    }
    quint32 tone = 0;
    for (int n = 0; n < 8000; ++n) {
        // 1000 Hz is exactly an eighth of 2^32 per sample, so the tone repeats every eight
        // samples.
        tone += 536870912u; // 1000 Hz
        put(tri(tone) / 2);
    }
    for (int n = 0; n < 4000; ++n)
        put(noise());
    // Eight samples at each extreme make a 500 Hz square wave.
    for (int n = 0; n < 4000; ++n)
        put((n / 8) % 2 ? 32767 : -32768);
    for (int n = 0; n < 4000; ++n)
        put(0);
    // The division leaves values from -32 to 31, close to the smallest steps of the coder's
    // companded input.
    for (int n = 0; n < 4000; ++n)
        put(noise() / 1024);
    // The ramp climbs by 7 a sample from -32768 to 23225; 7 * 7999 = 55993 stays below 65536, so
    // it never wraps.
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
        // The top eight bits of the generator are taken, for the same reason as in the signal's
        // noise.
        c = char(seed >> 24);
    }
    return out;
}

QByteArray sha1(const QByteArray &bytes)
{
    // Hex text, so that the digest can be compared with a readable literal.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

QByteArray sha1(const QVector<short> &samples)
{
    return sha1(toBytes(samples));
}

// Code words of `bits` each, packed from the least significant bit up (the RFC 3551 order).
QByteArray packWords(const QVector<short> &words, int bits)
{
    // The size is rounded up to whole bytes: three 3-bit words are 9 bits and take two bytes, with
    // the unused top bits left zero.
    QByteArray out((words.size() * bits + 7) / 8, 0);
    // Bit b of word k becomes bit k * bits + b of the stream. With 3-bit words, word 2 fills bits
    // 6 and 7 of byte 0 and bit 0 of byte 1. Bits of a word above its width are dropped silently.
    for (int k = 0; k < words.size(); ++k)
        for (int b = 0; b < bits; ++b)
            if (words[k] >> b & 1)
                out[(k * bits + b) / 8] = char(out[(k * bits + b) / 8] | 1 << ((k * bits + b) % 8));
    return out;
}

QVector<short> unpackWords(const QByteArray &bytes, int bits)
{
    // Rounding down drops a last partial word, but padding can still look like a word: two bytes
    // holding three 3-bit words unpack to five. The caller therefore cuts the result to the count
    // it expects.
    QVector<short> out(bytes.size() * 8 / bits);
    for (int k = 0; k < out.size(); ++k)
        for (int b = 0; b < bits; ++b)
            if (static_cast<unsigned char>(bytes[(k * bits + b) / 8]) >> ((k * bits + b) % 8) & 1)
                out[k] = short(out[k] | 1 << b);
    return out;
}
} // namespace

// The tests work on two levels. The codec objects take 160-sample frames at 4 bits and keep their
// own state between calls. The static core functions take a buffer of any length, one code word
// per short, the rate in bits, and a state owned by the caller.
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
        // In RFC 3551 order the low nibble comes first, so 0x21 holds word 1 and then word 2; AAL2
        // needs 0x12 for the same pair.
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
        // If each byte held two equal nibbles, the swapped comparison would pass whatever the
        // packing; this rules that out.
        QVERIFY(one != other);
    }

    void freshCoderIsDeterministic()
    {
        const QVector<short> silence(160, 0);
        const QByteArray first = encodeAll(*makeCodec(false), silence);
        QCOMPARE(encodeAll(*makeCodec(false), silence), first);
        // Two failed encodings would also compare equal, as empty arrays, so the size is checked
        // as well.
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
        // Without parameters the codec takes the input to be one full frame.
        QCOMPARE(c->encode(pcm.data(), out, nullptr), 80L);
        // Two samples share a byte, so 80 bytes are 160 samples, or 20 ms at 8000 Hz.
        QCOMPARE(c->getUsecsInBuffer(nullptr, 80), 20000LL);
        QCOMPARE(c->getUsecsInBuffer(nullptr, 160), 40000LL);
    }

    // Packet lengths come from the network: short ones are refused, long ones never overflow the output.
    void packetLengths_data()
    {
        // Payload and room are in bytes, and so is the result: each whole 80-byte frame yields 320
        // bytes of samples.
        QTest::addColumn<int>("payload");
        QTest::addColumn<int>("room");
        QTest::addColumn<long>("result");
        QTest::newRow("one frame") << 80 << 320 << 320L;
        QTest::newRow("short") << 79 << 320 << -1L;
        QTest::newRow("empty") << 0 << 320 << -1L;
        // The frames decoded are the smaller of those in the payload and those that fit the room.
        // 200 / 80 gives two whole frames, and the remaining 40 bytes are ignored.
        QTest::newRow("two frames and a half") << 200 << 640 << 640L;
        QTest::newRow("three frames, room for two") << 240 << 640 << 640L;
        QTest::newRow("three frames, room for one") << 240 << 320 << 320L;
        // Not even one frame fits here, so the call is refused rather than writing part of a
        // frame.
        QTest::newRow("room less than a frame") << 80 << 200 << -1L;
    }
    void packetLengths()
    {
        QFETCH(int, payload);
        QFETCH(int, room);
        QFETCH(long, result);
        auto c = makeCodec(false);
        // The extra byte keeps the buffer from being empty in the row without payload.
        QByteArray in(payload + 1, char(0x5A));
        // Eight spare samples behind the room catch a write past the end, and the filler 0x7777
        // shows which samples were touched.
        QVector<short> out(room / 2 + 8, 0x7777);
        EncodingParams p;
        p.inputBytes = room;
        QCOMPARE(c->decode(out.data(), in.data(), payload, &p), result);
        // A refused packet returns -1, which counts as 0 here, so the whole buffer must still hold
        // the filler. For a result of 320 the check starts at sample 160.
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
        // Half a frame gives 0, not an error, and the buffer holds exactly the 80 samples
        // announced.
        QCOMPARE(c->encode(pcm.data(), out, &p), 0L);
        QVector<short> two(320, 100);
        char out2[160];
        // One call may carry several frames: 640 bytes are two, coded to 160 bytes.
        p.inputBytes = 640;
        QCOMPARE(c->encode(two.data(), out2, &p), 160L);
    }

    // The coder's output, bit for bit, as first built: A-law through the codec...
    void codingIsUnchanged()
    {
        // The digests pin exact output, so a change of a single bit fails here even where the SNR
        // tests would still pass. They don't tell where the streams part.
        const QVector<short> sig = codingSignal();
        const QByteArray payload = encodeAll(*makeCodec(false), sig);
        QCOMPARE(sha1(payload), QByteArray("23af471566a40431b7c179b2dc8e7dd28960cb38"));
        QCOMPARE(sha1(decodeAll(*makeCodec(false), payload)), QByteArray("baf0cd9b73d40003f62d3d45961a6721151f7d89"));
        // Noise drives the decoder through sequences of words that the encoder need not produce
        // for a real signal.
        QCOMPARE(sha1(decodeAll(*makeCodec(false), noiseBytes(payload.size()))),
                 QByteArray("0acd52190c8bccc78df154fa1310a74428ce7a08"));
    }

    // ...and the core's mu-law path at every rate, over one buffer with the reset argument on a
    // state full of garbage.
    void coreCodingIsUnchanged_data()
    {
        // The rate is the number of bits per code word; at 8000 words a second, 2 bits make 16
        // kbit/s and 5 bits make 40.
        QTest::addColumn<int>("rate");
        QTest::addColumn<QByteArray>("encoded");
        QTest::addColumn<QByteArray>("decoded");
        QTest::addColumn<QByteArray>("noiseDecoded");
        QTest::newRow("16 kbit/s") << 2 << QByteArray("4b83b145fbfbfac173efe48b5ec31073bff04dd0")
                                   << QByteArray("b155a618a282a9e6f07f59ec8ddc58675663cb66")
                                   << QByteArray("51eb3e7a94b5288338faea694fe1758cc28a0799");
        QTest::newRow("24 kbit/s") << 3 << QByteArray("c86fbf80dc75705e90c22160a57a7d8ccb2dc721")
                                   << QByteArray("dbdb13a7397f4e650d47c02c79a0677d6b57ddc9")
                                   << QByteArray("221589346e9876570284018799c80a89c3d71603");
        QTest::newRow("32 kbit/s") << 4 << QByteArray("8ae7046c876f22c3ec968a3fff28aae778aded18")
                                   << QByteArray("3efe38bb6e19919d580fbf0fa456f4dc2bb984cb")
                                   << QByteArray("5b7ce0f52604bc95142f06d6cb1ea4825ee09861");
        QTest::newRow("40 kbit/s") << 5 << QByteArray("5edfdfeac0db4f4265ddcdcda37075953c52ca5a")
                                   << QByteArray("924d346fbcd9db5ea0e4c7ca5d6bf691923cf06a")
                                   << QByteArray("3192e1af47a28adb9e3511436e64fc97ebf8f784");
    }
    void coreCodingIsUnchanged()
    {
        QFETCH(int, rate);
        QFETCH(QByteArray, encoded);
        QFETCH(QByteArray, decoded);
        QFETCH(QByteArray, noiseDecoded);
        const QVector<short> sig = codingSignal();
        const long n = sig.size();
        QVector<short> ulaw(n), words(n), back(n);
        // The core takes companded samples, not linear ones. The law argument has to match them:
        // "0" goes with the mu-law codes here, as "1" goes with A-law in the ffmpeg comparison.
        G726_Codec::ulaw_compress(n, sig.constData(), ulaw.data());
        G726_state state;
        // If the reset left any field that matters uncleared, the 0x5A pattern would leak into the
        // output and change the digest.
        std::memset(&state, 0x5A, sizeof state);
        G726_Codec::G726_encode(ulaw.data(), words.data(), n, "0", short(rate), 1, &state);
        QCOMPARE(sha1(words), encoded);
        // The state is filled with garbage again because the decoder has to reset it by itself,
        // not profit from the encoder's reset.
        std::memset(&state, 0x5A, sizeof state);
        G726_Codec::G726_decode(words.data(), back.data(), n, "0", short(rate), 1, &state);
        QCOMPARE(sha1(back), decoded);
        const QByteArray noise = noiseBytes(int(n));
        // The mask keeps each noise byte within the code word's width: at 3 bits it is 7, so the
        // words run from 0 to 7.
        for (long i = 0; i < n; ++i)
            words[i] = short(static_cast<unsigned char>(noise[int(i)]) & ((1 << rate) - 1));
        std::memset(&state, 0x5A, sizeof state);
        G726_Codec::G726_decode(words.data(), back.data(), n, "0", short(rate), 1, &state);
        QCOMPARE(sha1(back), noiseDecoded);
    }

    // The core at every rate against ffmpeg's G.726, which codes linear PCM: it gets the A-law
    // signal expanded, so both coders see the same 14-bit input. The two are not bit-exact (their
    // predictors part within the first 100 ms even at 32 kbit/s), so each stream is decoded by both
    // and compared by SNR. At 40 kbit/s ffmpeg's zero predictor leaks by 2^-8 like the lower rates
    // instead of 2^-9, so its decoder does not track ours there and only the round trips compare.
    void coreAgainstFfmpeg_data()
    {
        QTest::addColumn<int>("rate");
        // The floor for our own round trip rises with the rate, since each added bit makes the
        // quantiser finer.
        QTest::addColumn<double>("minSnr");
        QTest::addColumn<bool>("sameLeak");
        QTest::newRow("16 kbit/s") << 2 << 9.0 << true;
        QTest::newRow("24 kbit/s") << 3 << 13.0 << true;
        QTest::newRow("32 kbit/s") << 4 << 20.0 << true;
        QTest::newRow("40 kbit/s") << 5 << 26.0 << false;
    }
    void coreAgainstFfmpeg()
    {
        if (!ffmpegAvailable())
            QSKIP("ffmpeg is not installed");
        QFETCH(int, rate);
        QFETCH(double, minSnr);
        QFETCH(bool, sameLeak);
        const QVector<short> sig = speechLikeSignal(8000, 8000 * 3);
        const long n = sig.size();
        QVector<short> alaw(n), linear(n);
        // Our coder gets the A-law codes and ffmpeg their expansion, so the loss from companding
        // is in both inputs alike.
        G726_Codec::alaw_compress(n, sig.constData(), alaw.data());
        G726_Codec::alaw_expand(n, alaw.constData(), linear.data());
        // The words come by value because the core takes a writable pointer. The state is left
        // uninitialised, which is sound only because the reset argument is 1.
        auto ourDecode = [n, rate](QVector<short> words) {
            QVector<short> codes(n), pcm(n);
            G726_state state;
            G726_Codec::G726_decode(words.data(), codes.data(), n, "1", short(rate), 1, &state);
            G726_Codec::alaw_expand(n, codes.constData(), pcm.data());
            return pcm;
        };
        QVector<short> ourWords(n);
        G726_state state;
        G726_Codec::G726_encode(alaw.data(), ourWords.data(), n, "1", short(rate), 1, &state);
        // A word outside the rate's range would lose its upper bits in packWords, and ffmpeg would
        // then decode a different stream from ours.
        QVERIFY(std::all_of(ourWords.begin(), ourWords.end(), [rate](short w) {
            return w >= 0 && w < (1 << rate);
        }));

        QTemporaryDir dir;
        const QString code = QString::number(rate);
        // The stream has no header, so ffmpeg must be told the bits per word before it can split
        // the bytes.
        const QStringList coded = {QStringLiteral("-f"), QStringLiteral("g726le"), QStringLiteral("-code_size"), code};
        QString err;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("in.raw")), toBytes(linear)));
        QVERIFY2(runFfmpeg(rawPcm
                               + QStringList{QStringLiteral("-i"),
                                             dir.filePath(QStringLiteral("in.raw")),
                                             QStringLiteral("-c:a"),
                                             QStringLiteral("g726le"),
                                             QStringLiteral("-code_size"),
                                             code,
                                             QStringLiteral("-f"),
                                             QStringLiteral("g726le"),
                                             dir.filePath(QStringLiteral("theirs.g726"))},
                           &err),
                 qPrintable(err));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("ours.g726")), packWords(ourWords, rate)));
        // QVERIFY2 returns without a value and so can't be used in a lambda that yields samples. A
        // failed run is logged instead, and the sample counts are compared further down.
        auto theirDecode = [&](const QString &name) {
            QString error;
            const QString out = dir.filePath(name + QStringLiteral(".raw"));
            if (!runFfmpeg(coded + QStringList{QStringLiteral("-i"), dir.filePath(name + QStringLiteral(".g726"))}
                               + rawPcm + QStringList{out},
                           &error))
                qWarning("%s", qPrintable(error));
            return toSamples(readFile(out)).mid(0, int(n));
        };
        QVector<short> theirWords = unpackWords(readFile(dir.filePath(QStringLiteral("theirs.g726"))), rate);
        QVERIFY(theirWords.size() >= n);
        // Words beyond the signal's length, from padding or a coder's tail, are cut so that both
        // streams cover the same samples.
        theirWords.resize(n);

        // Four decodings follow: each coder's stream through each decoder. Comparing them
        // separates a difference in encoding from one in decoding.
        const QVector<short> ours = ourDecode(ourWords);
        const QVector<short> oursByThem = theirDecode(QStringLiteral("ours"));
        const QVector<short> theirsByUs = ourDecode(theirWords);
        const QVector<short> theirs = theirDecode(QStringLiteral("theirs"));
        QCOMPARE(oursByThem.size(), sig.size());
        QCOMPARE(theirs.size(), sig.size());
        const double own = snrDb(sig, ours), reference = snrDb(sig, theirs);
        // The figures are printed ahead of the checks so that they're in the log when one fails.
        qInfo(
            "rate %d: round trip ours %.1f dB, ffmpeg's %.1f dB; ours decoded by ffmpeg %.1f dB, ffmpeg's by us "
            "%.1f dB; decoders agree on our stream %.1f dB, on ffmpeg's %.1f dB",
            rate,
            own,
            reference,
            snrDb(sig, oursByThem),
            snrDb(sig, theirsByUs),
            snrDb(ours, oursByThem),
            snrDb(theirs, theirsByUs));
        QVERIFY(own > minSnr);
        // Both round trips are measured against the original signal, so the two coders must lose
        // nearly the same amount.
        QVERIFY(std::abs(own - reference) < 0.5);
        if (sameLeak) {
            QVERIFY(snrDb(ours, oursByThem) > 30.0);
            QVERIFY(snrDb(theirs, theirsByUs) > 30.0);
            // Swapping ffmpeg's decoder for ours on its own stream may shift the quality by less
            // than half a decibel.
            QVERIFY(std::abs(snrDb(sig, theirsByUs) - reference) < 0.5);
        }
    }

    void crossCheckWithFfmpeg_data()
    {
        QTest::addColumn<bool>("aal2");
        QTest::addColumn<QString>("format");
        // The format name also selects ffmpeg's encoder. Pairing the wrong one with a codec swaps
        // the nibbles of each byte, and the SNR limits would then fail.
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
        // Decoding needs the word size, here 4 bits for 32 kbit/s, and the rate spelled out, since
        // the file holds nothing but code words.
        const QStringList coded = {QStringLiteral("-f"),
                                   format,
                                   QStringLiteral("-code_size"),
                                   QStringLiteral("4"),
                                   QStringLiteral("-sample_rate"),
                                   QStringLiteral("8000")};
        QString err;

        // Ours encoded, decoded by both.
        const QByteArray ours = encodeAll(*makeCodec(aal2), sig);
        // Decoding uses a new codec, as the far end of a call would, not the one that has just
        // encoded.
        const QVector<short> ourRoundTrip = decodeAll(*makeCodec(aal2), ours);
        QVERIFY(writeFile(dir.filePath(QStringLiteral("ours.g726")), ours));
        QVERIFY2(runFfmpeg(coded + QStringList{QStringLiteral("-i"), dir.filePath(QStringLiteral("ours.g726"))} + rawPcm
                               + QStringList{dir.filePath(QStringLiteral("ours.raw"))},
                           &err),
                 qPrintable(err));
        const QVector<short> theirDecode = toSamples(readFile(dir.filePath(QStringLiteral("ours.raw"))));
        // The SNR compares sample by sample, so the lengths have to agree first.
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
        // decodeAll drops an incomplete last frame, so up to 160 samples may be missing at the
        // end.
        QVERIFY(ourDecode.size() >= sig.size() - 160);
        // ffmpeg also decodes that tail, so its output is brought to our length before the
        // comparison.
        theirRoundTrip.resize(ourDecode.size());
        const double reverse = snrDb(theirRoundTrip, ourDecode);
        qInfo("our decoding of ffmpeg's stream against ffmpeg's own %.1f dB; against the signal %.1f dB",
              reverse,
              snrDb(sig, ourDecode));
        QVERIFY(reverse > 30.0);
        // The first check ties our decoder to ffmpeg's; this one ties it to the signal, so that
        // two decoders agreeing on a poor result can't pass.
        QVERIFY(snrDb(sig, ourDecode) > 20.0);
    }
};

QTEST_GUILESS_MAIN(TestG726)
#include "tst_g726.moc"
