// GSM, iLBC, Opus and G.729A through their coders; GSM, iLBC and G.729 cross-checked with ffmpeg's own decoders.
#include "CodecTestTools.h"
#include "Gsm_Codec.h"
#include "Ipp_G729A_Codec.h"
#include "OpusCodec.h"
#include "SpeexNbCodec.h"
#include "SpeexUbCodec.h"
#include "SpeexWbCodec.h"
#include "iLBC_Codec.h"

#include <opus/opus.h>

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

using namespace CodecTestTools;

namespace
{
MediaCodecInfo gsmInfo()
{
    // 8000 samples a second and one channel make a 20 ms frame 160 samples, or 320 bytes of 16-bit
    // PCM. The GSM, iLBC, G.729 and Opus tests below all count in these units.
    return MediaCodecInfo(3, QStringLiteral("GSM"), 8000, 2, 1, true);
}

MediaCodecInfo ilbcInfo()
{
    MediaCodecInfo d(97, QStringLiteral("iLBC"), 8000, 2, 1, true);
    d.setAllowedUsecsPerPkt(1, 30000);
    return d;
}

MediaCodecInfo g729Info(short pt = 18)
{
    // The payload type is a parameter because g729Packets needs a second description that differs
    // in nothing else, to show that the codec's duration answer depends on it.
    MediaCodecInfo d(pt, QStringLiteral("G729"), 8000, 2, 1, true);
    d.setAllowedUsecsPerPkt(1, 30000);
    return d;
}

MediaCodecInfo opusInfo()
{
    MediaCodecInfo d(105, QStringLiteral("opus"), 48000, 2, 2, true);
    // The constructor gets 48000 and 2, the way Opus is named in RTP whatever is really sent. The
    // two fields are then set to 8 kHz mono, so a 20 ms packet is 160 samples, the frame that
    // encodeAll and decodeAll work with.
    d.sampleRate = 8000;
    d.channels = 1;
    // opusRoundTrip relies on this parameter: it expects every packet to have the same size.
    d.addCodecFmtParam(QStringLiteral("cbr"), QStringLiteral("1"));
    return d;
}

// Codes the signal in 20 ms packets; returns the concatenated packets and their sizes.
QByteArray encodeAll(MediaCodec &c, const QVector<short> &pcm, QVector<int> *sizes = nullptr)
{
    // Samples left over after the last whole 160-sample frame are not coded. The first result of
    // zero or less throws away the whole stream, so a caller's size check fails instead of passing
    // on a shortened stream. Entries already added to sizes stay there.
    QByteArray out;
    EncodingParams p;
    p.inputBytes = 320;
    QVector<short> frame(160);
    QByteArray coded(640, 0);
    for (int i = 0; i + 160 <= pcm.size(); i += 160) {
        // The encoder takes a pointer to non-const samples, so each frame is copied out of the
        // const signal first.
        std::copy(pcm.begin() + i, pcm.begin() + i + 160, frame.begin());
        const long n = c.encode(frame.data(), coded.data(), &p);
        if (n <= 0)
            return QByteArray();
        out.append(coded.constData(), int(n));
        if (sizes)
            sizes->append(int(n));
    }
    return out;
}

QVector<short> decodeAll(MediaCodec &c, QByteArray coded, const QVector<int> &sizes)
{
    // The stream carries no packet boundaries, so sizes must list the packets in the order they
    // were coded. Each one has to give exactly 320 bytes of PCM, otherwise the result is empty.
    // The stream comes in by value because decode wants a mutable pointer, and writing through it
    // must not reach the caller's array.
    QVector<short> out;
    EncodingParams p;
    p.inputBytes = 320;
    short frame[160];
    int at = 0;
    for (int size : sizes) {
        if (c.decode(frame, coded.data() + at, size, &p) != 320)
            return QVector<short>();
        out.append(QVector<short>(frame, frame + 160));
        at += size;
    }
    return out;
}

QVector<int> fixedSizes(int total, int size)
{
    // Integer division drops an incomplete last packet: 3300 bytes at 33 each give 100 entries,
    // and 3310 bytes would give 100 as well.
    return QVector<int>(total / size, size);
}

// ffmpeg applies options to the file named after them, so this one list describes raw output when
// it stands before an output name and raw input when it stands before -i.
const QStringList rawPcm = rawPcmArgs();

// A 20 ms Opus packet of the given bandwidth, from an encoder at 48 kHz.
QByteArray opusPacket(int bandwidth)
{
    // 960 samples at 48 kHz are 20 ms, which is the duration opusDurations expects for each
    // bandwidth.
    int err = 0;
    OpusEncoder *enc = opus_encoder_create(48000, 1, OPUS_APPLICATION_AUDIO, &err);
    opus_encoder_ctl(enc, OPUS_SET_BANDWIDTH(bandwidth));
    opus_encoder_ctl(enc, OPUS_SET_BITRATE(64000));
    const QVector<short> sig = speechLikeSignal(48000, 960);
    QByteArray out(1500, 0);
    const int n = opus_encode(enc, sig.constData(), 960, reinterpret_cast<unsigned char *>(out.data()), out.size());
    opus_encoder_destroy(enc);
    // opus_encode returns a negative code on failure; clamping it to 0 turns a failure into an
    // empty packet, which the duration check of its row would then reject.
    out.resize(std::max(0, n));
    return out;
}
} // namespace

// Qt Test runs each private slot as a test, and a slot with a _data twin once for each row of the
// table. Speech codecs carry state from one frame to the next, so the codecs are created inside
// the tests and no row depends on what ran before it.
class TestLibraryCodecs : public QObject
{
    Q_OBJECT
private slots:
    void gsmDurations_data()
    {
        QTest::addColumn<int>("len");
        QTest::addColumn<qlonglong>("usecs");
        // A GSM frame is 33 bytes for 20 ms, so 66 bytes are two frames and 40000 microseconds. An
        // empty buffer is a valid zero, while 32 bytes are not a whole frame and give -1.
        QTest::newRow("66") << 66 << 40000LL;
        QTest::newRow("0") << 0 << 0LL;
        QTest::newRow("33") << 33 << 20000LL;
        QTest::newRow("32") << 32 << -1LL;
    }
    void gsmDurations()
    {
        QFETCH(int, len);
        QFETCH(qlonglong, usecs);
        Gsm_Codec c(gsmInfo(), nullptr);
        QCOMPARE(c.getUsecsInBuffer(nullptr, quint64(len)), usecs);
    }

    // Every frame of a 40 ms packet is coded both ways; short payloads are refused.
    void gsmPackets()
    {
        Gsm_Codec enc(gsmInfo(), nullptr), dec(gsmInfo(), nullptr);
        const QVector<short> sig = speechLikeSignal(8000, 320);
        // The buffer is larger than the 66 bytes expected from two frames and is filled with a
        // marker, so a write past the packet shows up at index 66.
        QByteArray coded(80, 'x');
        EncodingParams p;
        p.inputBytes = 640;
        p.framesPerPacket = 2;
        QCOMPARE(enc.encode(const_cast<short *>(sig.constData()), coded.data(), &p), 66L);
        QCOMPARE(coded.at(66), 'x');
        // The same marker idea for PCM: samples 160 to 319 must change, which proves the second
        // frame was decoded, and sample 320 must not, which proves the decoder stopped after 640
        // bytes.
        QVector<short> out(330, 0x5555);
        QCOMPARE(dec.decode(out.data(), coded.data(), 66, &p), 640L);
        QVERIFY(out.mid(160, 160) != QVector<short>(160, 0x5555));
        QCOMPARE(out.at(320), short(0x5555));
        // With room for one frame only, the same 66 bytes must give 320 bytes of PCM. In decoding,
        // inputBytes is the limit of the output buffer, not the length of the payload.
        p.inputBytes = 320;
        QCOMPARE(dec.decode(out.data(), coded.data(), 66, &p), 320L);
        QCOMPARE(dec.decode(out.data(), coded.data(), 32, &p), -1L);
        QCOMPARE(dec.decode(out.data(), coded.data(), 0, &p), -1L);
    }

    // Our GSM stream decoded by ffmpeg's own decoder, and ffmpeg's libgsm stream decoded by ours.
    void gsmWithFfmpeg()
    {
        if (!ffmpegAvailable())
            QSKIP("ffmpeg is not installed");
        const QVector<short> sig = speechLikeSignal(8000, 8000 * 2);
        Gsm_Codec enc(gsmInfo(), nullptr), dec(gsmInfo(), nullptr);
        const QByteArray ours = encodeAll(enc, sig);
        QCOMPARE(ours.size(), 100 * 33);
        const QVector<short> ourRoundTrip = decodeAll(dec, ours, fixedSizes(ours.size(), 33));
        const double roundTrip = snrDb(sig, ourRoundTrip);

        QTemporaryDir dir;
        QString err;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("ours.gsm")), ours));
        // Options before -i describe the input. The stream has no header, so its format must be
        // named, and -c:a gsm asks for ffmpeg's native decoder instead of the libgsm wrapper.
        QVERIFY2(runFfmpeg(QStringList{QStringLiteral("-f"),
                                       QStringLiteral("gsm"),
                                       QStringLiteral("-c:a"),
                                       QStringLiteral("gsm"),
                                       QStringLiteral("-i"),
                                       dir.filePath(QStringLiteral("ours.gsm"))}
                               + rawPcm + QStringList{dir.filePath(QStringLiteral("ours.raw"))},
                           &err),
                 qPrintable(err));
        const QVector<short> theirs = toSamples(readFile(dir.filePath(QStringLiteral("ours.raw"))));
        // snrDb compares sample by sample, so both decodings must have the same length before
        // their ratio means anything.
        QCOMPARE(theirs.size(), ourRoundTrip.size());
        const double agree = snrDb(ourRoundTrip, theirs);

        QVERIFY(writeFile(dir.filePath(QStringLiteral("sig.raw")), toBytes(sig)));
        QVERIFY2(runFfmpeg(rawPcm
                               + QStringList{QStringLiteral("-i"),
                                             dir.filePath(QStringLiteral("sig.raw")),
                                             QStringLiteral("-c:a"),
                                             QStringLiteral("libgsm"),
                                             QStringLiteral("-f"),
                                             QStringLiteral("gsm"),
                                             dir.filePath(QStringLiteral("theirs.gsm"))},
                           &err),
                 qPrintable(err));
        const QByteArray theirStream = readFile(dir.filePath(QStringLiteral("theirs.gsm")));
        // A GSM decoder keeps filter and prediction state between frames. The first decoder has
        // already played our stream, so ffmpeg's stream starts on a new one.
        Gsm_Codec dec2(gsmInfo(), nullptr);
        const QVector<short> ourDecode = decodeAll(dec2, theirStream, fixedSizes(theirStream.size(), 33));
        const double theirsByOurs = snrDb(sig, ourDecode);
        qInfo("GSM: round trip %.1f dB, ffmpeg's decoder against ours %.1f dB, ffmpeg's stream through ours %.1f dB",
              roundTrip,
              agree,
              theirsByOurs);
        // The limits differ because the comparisons do. Against the original signal the loss of
        // coding itself counts, so 8 dB is enough; two decoders reading the same bytes should
        // nearly match, so 30 dB is asked of them.
        QVERIFY(roundTrip > 8.0);
        QVERIFY(agree > 30.0);
        QVERIFY(theirsByOurs > 8.0);
    }

    void ilbcDurations_data()
    {
        QTest::addColumn<int>("len");
        QTest::addColumn<qlonglong>("usecs");
        // An iLBC frame is 50 bytes for 30 ms or 38 bytes for 20 ms, and the length alone has to
        // tell which. 1900 is both 38 frames of 50 and 50 frames of 38; the expected 1140000 is 38
        // times 30000, so the 30 ms reading wins. 40 fits neither and gives -1.
        QTest::newRow("50") << 50 << 30000LL;
        QTest::newRow("38") << 38 << 20000LL;
        QTest::newRow("76") << 76 << 40000LL;
        QTest::newRow("150") << 150 << 90000LL;
        QTest::newRow("1900, a multiple of both") << 1900 << 1140000LL;
        QTest::newRow("40") << 40 << -1LL;
    }
    void ilbcDurations()
    {
        QFETCH(int, len);
        QFETCH(qlonglong, usecs);
        iLBC_Codec c(ilbcInfo(), nullptr);
        QCOMPARE(c.getUsecsInBuffer(nullptr, quint64(len)), usecs);
    }

    // The mode picks the frame, but never one longer than the device's buffer; every whole frame is coded.
    void ilbcFrames_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("inputBytes");
        QTest::addColumn<long>("coded");
        // Buffer sizes are in bytes: 320 for a 20 ms frame and 480 for 30 ms. Mode 0 stands for 30
        // ms frames but falls back to 20 ms when only 320 bytes are there. In mode 20, 640 bytes
        // make two 38-byte frames, while 480 is no multiple of 320 and is coded as one 30 ms
        // frame. A size of 0 still codes one 30 ms frame.
        QTest::newRow("mode 0, 30 ms buffer") << 0 << 480 << 50L;
        QTest::newRow("mode 20, 20 ms buffer") << 20 << 320 << 38L;
        QTest::newRow("mode 0, 20 ms buffer") << 0 << 320 << 38L;
        QTest::newRow("mode 20, 30 ms buffer") << 20 << 480 << 50L;
        QTest::newRow("mode 20, 40 ms buffer") << 20 << 640 << 76L;
        QTest::newRow("mode 0, 60 ms buffer") << 0 << 960 << 100L;
        QTest::newRow("mode 0, no buffer size") << 0 << 0 << 50L;
        QTest::newRow("buffer shorter than a frame") << 20 << 200 << 0L;
    }
    void ilbcFrames()
    {
        QFETCH(int, mode);
        QFETCH(int, inputBytes);
        QFETCH(long, coded);
        iLBC_Codec enc(ilbcInfo(), nullptr), dec(ilbcInfo(), nullptr);
        // 480 samples are 960 bytes, the largest buffer in the table, so no row makes the encoder
        // read past the signal.
        QVector<short> sig = speechLikeSignal(8000, 480);
        QByteArray out(200, 'x');
        EncodingParams p;
        p.mode = qint16(mode);
        p.inputBytes = inputBytes;
        QCOMPARE(enc.encode(sig.data(), out.data(), &p), coded);
        // The byte after the packet must still hold the marker. In the row that codes nothing this
        // is the first byte, so the output must be wholly untouched.
        QCOMPARE(out.at(int(coded)), 'x');
        if (coded == 0)
            return;
        // The frame length is worked back from the packet size: 76 is no multiple of 50, so it is
        // two 38-byte frames and 640 bytes of PCM, while 100 is two 50-byte frames and 960 bytes.
        // Zero would pass as a multiple of 50, which is why that row has already returned.
        const int frameBytes = coded % 50 == 0 ? 50 : 38;
        const long pcmBytes = coded / frameBytes * (frameBytes == 50 ? 480 : 320);
        QVector<short> pcm(500, 0x5555);
        EncodingParams room;
        room.inputBytes = int(pcmBytes);
        QCOMPARE(dec.decode(pcm.data(), out.data(), int(coded), &room), pcmBytes);
        QCOMPARE(pcm.at(int(pcmBytes / 2)), short(0x5555));
    }

    // A packet is decoded by the decoder of its frame length, only as far as the buffer holds;
    // a payload shorter than a frame is refused.
    void ilbcDecoding()
    {
        iLBC_Codec enc(ilbcInfo(), nullptr), dec(ilbcInfo(), nullptr);
        QVector<short> sig = speechLikeSignal(8000, 480);
        QByteArray f20(38, 0), f30(50, 0);
        // p30 keeps its default mode and relies on the 480-byte buffer to get a 30 ms frame. One
        // encoder codes both packets, so it has to change its frame length between calls.
        EncodingParams p20, p30;
        p20.mode = 20;
        p20.inputBytes = 320;
        p30.inputBytes = 480;
        QCOMPARE(enc.encode(sig.data(), f20.data(), &p20), 38L);
        QCOMPARE(enc.encode(sig.data(), f30.data(), &p30), 50L);
        short pcm[480];
        // Without parameters there is no buffer limit to apply, so the packet length alone decides
        // the result. The array has room for 480 samples, the longer of the two frames. A 20-byte
        // payload is shorter than either frame and is refused, as is a null pointer with a
        // plausible length.
        QCOMPARE(dec.decode(pcm, f20.data(), 38, nullptr), 320L);
        QCOMPARE(dec.decode(pcm, f30.data(), 50, nullptr), 480L);
        QCOMPARE(dec.decode(pcm, f20.data(), 20, nullptr), -1L);
        QCOMPARE(dec.decode(pcm, nullptr, 50, nullptr), -1L);
        ilbc::IlbcDecoder spare(20);
        // decodeFrame returns samples, where decode returns bytes. The last argument is 1 for
        // ordinary frames in ilbcWithFfmpeg; 2 must give no samples here, while 0 with no data
        // must still fill one 20 ms block of 160.
        QCOMPARE(dec.decodeFrame(spare, pcm, f20.constData(), 38, 2), 0);
        QCOMPARE(dec.decodeFrame(spare, pcm, nullptr, 0, 0), 160);
    }

    // Our codec's stream in each mode is read by ffmpeg's own iLBC decoder, which agrees with ours
    // (ffmpeg has no enhancer: ours runs without it here).
    void ilbcWithFfmpeg_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("20 ms") << 20;
        QTest::newRow("30 ms") << 30;
    }
    void ilbcWithFfmpeg()
    {
        if (!ffmpegAvailable())
            QSKIP("ffmpeg is not installed");
        QFETCH(int, mode);
        const int block = mode == 20 ? 160 : 240;
        QVector<short> sig(8000 * 2);
        // A 1000 Hz tone at 8000 samples a second repeats every 8 samples, so once both decoders
        // have settled they can be compared on a steady signal.
        for (int i = 0; i < sig.size(); ++i)
            sig[i] = short(8000.0 * std::sin(2.0 * M_PI * 1000.0 * i / 8000.0));
        iLBC_Codec codec(ilbcInfo(), nullptr);
        ilbc::IlbcDecoder plain(mode, false);
        EncodingParams p;
        p.mode = qint16(mode);
        p.inputBytes = block * 2;
        // This line opens an iLBC storage file and tells the reader the frame length, so ffmpeg
        // needs no format option. Frames follow it with nothing in between.
        QByteArray stream = mode == 20 ? QByteArray("#!iLBC20\n") : QByteArray("#!iLBC30\n");
        QVector<short> ours;
        QByteArray frame(50, 0);
        QVector<short> pcm(block);
        // At 30 ms only 66 whole blocks fit into 16000 samples, and the last 160 samples are left
        // out of both the stream and our decoding, so the lengths still match.
        for (int i = 0; i + block <= sig.size(); i += block) {
            const long n = codec.encode(sig.data() + i, frame.data(), &p);
            QCOMPARE(n, long(mode == 20 ? 38 : 50));
            stream.append(frame.constData(), int(n));
            // decodeFrame is used instead of decode because it lets the test pass its own decoder,
            // the one built without the enhancer.
            QCOMPARE(codec.decodeFrame(plain, pcm.data(), frame.constData(), int(n), 1), block);
            ours += pcm;
        }
        QTemporaryDir dir;
        QString err;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("ours.lbc")), stream));
        QVERIFY2(runFfmpeg(QStringList{QStringLiteral("-i"), dir.filePath(QStringLiteral("ours.lbc"))} + rawPcm
                               + QStringList{dir.filePath(QStringLiteral("ours.raw"))},
                           &err),
                 qPrintable(err));
        const QVector<short> theirs = toSamples(readFile(dir.filePath(QStringLiteral("ours.raw"))));
        QCOMPARE(theirs.size(), ours.size());
        // The first 100 ms ring differently in the two decoders.
        const double agree = snrDb(ours.mid(800), theirs.mid(800));
        qInfo("iLBC %d ms: ffmpeg's decoder against ours %.1f dB", mode, agree);
        QVERIFY(agree > 25.0);
    }

    void g729Sizes_data()
    {
        QTest::addColumn<int>("inputBytes");
        QTest::addColumn<long>("coded");
        // A G.729 frame is 10 ms: 80 samples, 160 bytes of PCM, coded in 10 bytes. Of 300 bytes
        // one frame is coded and the other 140 are left out, and 100 bytes give nothing.
        QTest::newRow("20 ms") << 320 << 20L;
        QTest::newRow("one frame and a rest") << 300 << 10L;
        QTest::newRow("less than a frame") << 100 << 0L;
    }
    void g729Sizes()
    {
        QFETCH(int, inputBytes);
        QFETCH(long, coded);
        Ipp_G729A_Codec c(g729Info(), nullptr);
        QVERIFY(c.isUsable());
        QVector<short> pcm(160, 300);
        char out[40];
        EncodingParams p;
        p.inputBytes = inputBytes;
        QCOMPARE(c.encode(pcm.data(), out, &p), coded);
    }

    // Packet lengths: 10-byte speech frames, a trailing 2-byte SID frame as comfort noise, nothing else.
    void g729Packets_data()
    {
        QTest::addColumn<int>("len");
        QTest::addColumn<int>("room");
        QTest::addColumn<long>("pcm");
        // Every frame, speech or SID, yields 160 bytes of PCM. 12 bytes are one speech frame and
        // one SID frame, so 320; 40 bytes would give 640 but stop at the 320 the buffer holds. A
        // length that fits no such pattern gives 0 here, not the -1 of GSM and iLBC.
        QTest::newRow("two frames") << 20 << 320 << 320L;
        QTest::newRow("empty") << 0 << 320 << 0L;
        QTest::newRow("speech and SID") << 12 << 320 << 320L;
        QTest::newRow("SID alone") << 2 << 320 << 160L;
        QTest::newRow("broken") << 5 << 320 << 0L;
        QTest::newRow("more than the buffer") << 40 << 320 << 320L;
    }
    void g729Packets()
    {
        QFETCH(int, len);
        QFETCH(int, room);
        QFETCH(long, pcm);
        Ipp_G729A_Codec c(g729Info(), nullptr);
        const QVector<short> sig = speechLikeSignal(8000, 320);
        EncodingParams p;
        p.inputBytes = 640;
        QByteArray coded(64, 0);
        QCOMPARE(c.encode(const_cast<short *>(sig.constData()), coded.data(), &p), 40L);
        // In the 12-byte row these two bytes are the trailing SID frame. The longer rows read them
        // as the start of their second speech frame, and only the output length is checked there.
        coded[10] = char(0x55);
        coded[11] = char(0x21);
        p.inputBytes = room;
        QVector<short> out(room / 2 + 8, 0x7777);
        QCOMPARE(c.decode(out.data(), coded.data(), len, &p), pcm);
        QCOMPARE(out.at(room / 2), short(0x7777));
        QCOMPARE(c.getUsecsInBuffer(nullptr, 10), 10000LL);
        // Payload type 18 is the static RTP number of G.729. The same 10 bytes under type 4 must
        // give a duration of 0.
        Ipp_G729A_Codec other(g729Info(4), nullptr);
        QCOMPARE(other.getUsecsInBuffer(nullptr, 10), 0LL);
    }

    // Our G.729A stream decoded by ffmpeg's G.729 decoder gives the signal we decode ourselves.
    void g729WithFfmpeg()
    {
        if (!ffmpegAvailable())
            QSKIP("ffmpeg is not installed");
        const QVector<short> sig = speechLikeSignal(8000, 8000 * 2);
        Ipp_G729A_Codec enc(g729Info(), nullptr), dec(g729Info(), nullptr);
        const QByteArray ours = encodeAll(enc, sig);
        // Each 20 ms packet holds two 10-byte frames, so 100 packets are 2000 bytes.
        QCOMPARE(ours.size(), 100 * 20);
        const QVector<short> ourRoundTrip = decodeAll(dec, ours, fixedSizes(ours.size(), 20));
        QTemporaryDir dir;
        QString err;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("ours.g729")), ours));
        QVERIFY2(runFfmpeg(QStringList{QStringLiteral("-f"),
                                       QStringLiteral("g729"),
                                       QStringLiteral("-i"),
                                       dir.filePath(QStringLiteral("ours.g729"))}
                               + rawPcm + QStringList{dir.filePath(QStringLiteral("ours.raw"))},
                           &err),
                 qPrintable(err));
        const QVector<short> theirs = toSamples(readFile(dir.filePath(QStringLiteral("ours.raw"))));
        // ffmpeg's output may be up to 160 samples, one 20 ms packet, shorter than ours.
        QVERIFY(theirs.size() >= ourRoundTrip.size() - 160);
        // The encoder looks ahead, so the decoded signal lags behind the original and must be
        // aligned before the two are compared. The two decodings come from the same bytes and are
        // compared without a shift.
        const int delay = bestDelay(sig, ourRoundTrip, 200);
        const double roundTrip = snrDb(sig, ourRoundTrip, 0, delay);
        const double agree = snrDb(ourRoundTrip, theirs);
        qInfo("G.729A: round trip %.1f dB at a delay of %d samples, ffmpeg's decoder against ours %.1f dB",
              roundTrip,
              delay,
              agree);
        QVERIFY(roundTrip > 3.0);
        QVERIFY(agree > 15.0);
    }

    void opusPacketTimes_data()
    {
        QTest::addColumn<unsigned>("usecs");
        QTest::addColumn<bool>("allowed");
        // 120 ms is the longest duration an Opus packet can have, and the next row exceeds it by a
        // single microsecond.
        QTest::newRow("120 ms") << 120000u << true;
        QTest::newRow("past 120 ms") << 120001u << false;
        QTest::newRow("10 ms") << 10000u << true;
    }
    void opusPacketTimes()
    {
        QFETCH(unsigned, usecs);
        QFETCH(bool, allowed);
        OpusCodec c(opusInfo(), nullptr);
        QCOMPARE(c.allowsPTime(usecs), allowed);
    }

    void opusDurations_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<qlonglong>("usecs");
        // An Opus packet states its own duration, so 20000 is expected whatever the bandwidth and
        // although the packets were coded at 48 kHz. An empty packet has no such statement and
        // gives -1, unlike the 0 of GSM and G.729.
        QTest::newRow("narrowband") << opusPacket(OPUS_BANDWIDTH_NARROWBAND) << 20000LL;
        QTest::newRow("wideband") << opusPacket(OPUS_BANDWIDTH_WIDEBAND) << 20000LL;
        QTest::newRow("fullband") << opusPacket(OPUS_BANDWIDTH_FULLBAND) << 20000LL;
        QTest::newRow("empty") << QByteArray() << -1LL;
        QTest::newRow("garbage") << QByteArray::fromHex("ffffffffffff") << -1LL;
    }
    void opusDurations()
    {
        QFETCH(QByteArray, packet);
        QFETCH(qlonglong, usecs);
        OpusCodec c(opusInfo(), nullptr);
        QCOMPARE(c.getUsecsInBuffer(reinterpret_cast<signed char *>(packet.data()), quint64(packet.size())), usecs);
        // Only the valid packets are decoded. An Opus decoder gives output at its own rate, so 20
        // ms coded at 48 kHz must come out as 160 samples at 8 kHz, which is 320 bytes.
        if (usecs > 0) {
            QVector<short> out(160);
            EncodingParams p;
            p.inputBytes = 320;
            QCOMPARE(c.decode(out.data(), packet.data(), packet.size(), &p), 320L);
        }
    }

    void opusRoundTrip()
    {
        const QVector<short> sig = speechLikeSignal(8000, 8000 * 2);
        OpusCodec enc(opusInfo(), nullptr), dec(opusInfo(), nullptr);
        // Sizes are recorded packet by packet, both to check that they are constant and to let
        // decodeAll split the stream. At 12 kbit/s, 20 ms are 240 bits, hence the 30 bytes
        // expected below.
        QVector<int> sizes;
        const QByteArray coded = encodeAll(enc, sig, &sizes);
        QCOMPARE(sizes.size(), 100);
        // cbr=1 is advertised: every packet has the size of 12 kbit/s.
        for (int s : sizes)
            QCOMPARE(s, 30);
        const QVector<short> out = decodeAll(dec, coded, sizes);
        QCOMPARE(out.size(), sig.size());
        const int delay = bestDelay(sig, out, 200);
        const double snr = snrDb(sig, out, 0, delay);
        qInfo("Opus 12 kbit/s: %.1f dB at a delay of %d samples", snr, delay);
        QVERIFY(snr > 6.0);
        // A lost packet is concealed.
        short pcm[160];
        // Null data with length 0 carries no duration, yet the result must be the full 320 bytes
        // set here, so that playback has no gap.
        EncodingParams p;
        p.inputBytes = 320;
        QCOMPARE(dec.decode(pcm, nullptr, 0, &p), 320L);
    }

    // Each Speex class codes its own band in 20 ms packets through the coder its mode picks.
    void speexRoundTrip_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("mode");
        QTest::newRow("narrowband") << 8000 << 0;
        QTest::newRow("wideband") << 16000 << 1;
        QTest::newRow("ultra-wideband") << 32000 << 2;
    }
    void speexRoundTrip()
    {
        QFETCH(int, rate);
        QFETCH(int, mode);
        const MediaCodecInfo d(96, QStringLiteral("speex"), unsigned(rate), 2, 1, true);
        // The base class pointers let one loop drive all three bands. The mode in the parameters
        // is the row's 0, 1 or 2, separate from the 7 or 8 given to the constructors.
        std::unique_ptr<Speex_Codec> enc, dec;
        if (mode == 0) {
            enc = std::make_unique<SpeexNbCodec>(d, nullptr, 7);
            dec = std::make_unique<SpeexNbCodec>(d, nullptr, 7);
        } else if (mode == 1) {
            enc = std::make_unique<SpeexWbCodec>(d, nullptr, 8);
            dec = std::make_unique<SpeexWbCodec>(d, nullptr, 8);
        } else {
            enc = std::make_unique<SpeexUbCodec>(d, nullptr, 8);
            dec = std::make_unique<SpeexUbCodec>(d, nullptr, 8);
        }
        // A fiftieth of a second is 20 ms: 160, 320 or 640 samples for the three rates. It is
        // doubled wherever bytes are meant.
        const int frame = rate / 50;
        const QVector<short> sig = speechLikeSignal(rate, rate * 2);
        QVector<short> out;
        EncodingParams p;
        p.mode = static_cast<qint16>(mode);
        p.inputBytes = frame * 2;
        QByteArray packet(Speex_Codec::MaxEncodedBytes, 0);
        QVector<short> pcm(frame);
        for (int i = 0; i + frame <= sig.size(); i += frame) {
            // The packet size is taken from each result, and the decoder is given exactly that
            // many bytes of the reused buffer.
            const long n = enc->encode(const_cast<short *>(sig.constData()) + i, packet.data(), &p);
            QVERIFY(n > 0);
            QCOMPARE(dec->decode(pcm.data(), packet.data(), int(n), &p), long(frame * 2));
            out += pcm;
        }
        const int delay = bestDelay(sig, out, rate / 50);
        const double snr = snrDb(sig, out, 0, delay);
        qInfo("Speex at %d Hz: %.1f dB at a delay of %d samples", rate, snr, delay);
        QVERIFY(snr > 3.0);
        // 40 ms is two whole 20 ms frames and is allowed; 30 ms would need half a frame and is
        // not.
        QVERIFY(enc->allowsPTime(40000) && !enc->allowsPTime(30000));
        QCOMPARE(enc->getUsecsInBuffer(nullptr, 38), 0LL);
    }

    void speexQualityFollowsTheMode()
    {
        const MediaCodecInfo d(96, QStringLiteral("speex"), 8000, 2, 1, true);
        const QVector<short> sig = speechLikeSignal(8000, 160);
        EncodingParams p;
        p.inputBytes = 320;
        QByteArray packet(Speex_Codec::MaxEncodedBytes, 0);
        QVector<long> sizes;
        // The order matters: it lists the modes by rising quality, not by number, so that the
        // sizes must rise strictly. Each mode gets a new codec, and the parameters stay the same,
        // so only the constructor's last argument varies.
        for (int mode : {1, 8, 7}) {
            SpeexNbCodec c(d, nullptr, mode);
            sizes << c.encode(const_cast<short *>(sig.constData()), packet.data(), &p);
        }
        // Modes 1, 8 and 7 are qualities 0, 1 and 10: larger qualities give larger packets.
        QVERIFY2(sizes[0] < sizes[1] && sizes[1] < sizes[2],
                 qPrintable(QStringLiteral("%1 %2 %3").arg(sizes[0]).arg(sizes[1]).arg(sizes[2])));
    }
};

// This main runs without a GUI, so the tests need no display. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLibraryCodecs)
#include "tst_librarycodecs.moc"
