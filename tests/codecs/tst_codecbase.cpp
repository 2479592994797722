// Codec descriptors and the codec base classes.
#include "AudioMediaInfo.h"
#include "DummyAudioCodec.h"
#include "MediaCodecInfo.h"
#include "MediaTrait.h"
#include "PCMU_Codec.h"

#include <QtTest/QtTest>

using Overrides = QMap<QString, QMap<QString, QString>>;
using Params = QMap<QString, QString>;

namespace
{
// Accepts every codec as input and refuses every codec as output, so a test can tell that the
// codec hands back the trait's own answer in both directions.
class RecordingTrait : public MediaTrait
{
public:
    bool matchesCodecInput(QSharedPointer<MediaCodec> codec) const override
    {
        seen = codec.data();
        return true;
    }
    bool matchesCodecOutput(QSharedPointer<MediaCodec> codec) const override
    {
        seen = codec.data();
        return false;
    }
    // Mutable because the matching methods are const. It is a raw pointer and keeps nothing alive,
    // so it may be compared only while the test still holds the codec.
    mutable MediaCodec *seen = nullptr;
};

// A media format that is not an AudioMediaInfo. Its sample size of 2 bytes agrees with the PCMU
// codec under test, so a refusal cannot come from that value.
class OtherFormat : public MediaInfo
{
public:
    int mediaKind() const override
    {
        return 99;
    }
    unsigned char getBytesPerSample() const override
    {
        return 2;
    }
    void reset() override
    {
    }
    MediaInfo *clone() const override
    {
        return new OtherFormat;
    }
    bool assign(const MediaInfo *) override
    {
        return false;
    }
    // Equality is identity here, so even a clone differs from its source.
    bool equals(const MediaInfo *other) const override
    {
        return other == this;
    }
};
} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own descriptors and codecs, so the order of the
// tests does not matter.
class TestCodecBase : public QObject
{
    Q_OBJECT
private slots:
    void defaultDescriptor()
    {
        const MediaCodecInfo d;
        QCOMPARE(d.payloadType, -1);
        QCOMPARE(d.name, QStringLiteral("DUMMY_INVALID"));
        QCOMPARE(d.keyName, QStringLiteral("DUMMY_INVALID"));
        QVERIFY(d.isDummy);
        QVERIFY(!d.anyPacketTime);
        QVERIFY(!d.enabled);
        // A default descriptor has no usable packet time, so even the common 20 ms is refused.
        QVERIFY(!d.allowsPTime(20000));
    }

    void construction_data()
    {
        QTest::addColumn<int>("pt");
        QTest::addColumn<bool>("dummy");
        // The rows sit on both sides of the boundary: 16374 and 16375 make a descriptor
        // pass-through, 16373 just below does not.
        QTest::newRow("16374 is pass-through") << 16374 << true;
        QTest::newRow("16375 is pass-through") << 16375 << true;
        QTest::newRow("16373 is not") << 16373 << false;
        QTest::newRow("0 is not") << 0 << false;
    }
    void construction()
    {
        QFETCH(int, pt);
        QFETCH(bool, dummy);
        // The mixed-case name shows that the constructor derives an upper-case keyName from it.
        const MediaCodecInfo d(short(pt), QStringLiteral("iLbc"), 8000, 2, 1, true);
        QCOMPARE(d.keyName, QStringLiteral("ILBC"));
        QCOMPARE(d.sampleRate, 8000u);
        QCOMPARE(d.isDummy, dummy);
        QCOMPARE(d.anyPacketTime, dummy);
        // The constructor fills the first slot with 20 ms and leaves the second at 0, meaning
        // unused.
        QCOMPARE(d.allowedUsecsPerPkt[0], 20000u);
        QCOMPARE(d.allowedUsecsPerPkt[1], 0u);
        // 30 ms is no multiple of 20 ms, so only a pass-through descriptor, which takes any packet
        // time, accepts it.
        QCOMPARE(d.allowsPTime(30000), dummy);
    }

    void packetTimes_data()
    {
        QTest::addColumn<unsigned>("second");
        QTest::addColumn<unsigned>("usecs");
        QTest::addColumn<bool>("allowed");
        // A packet time is allowed when it is a multiple of at least one slot in use. With 20 and
        // 30 ms, 90 ms passes as 3 x 30 although 20 does not divide it, while 50 ms fails because
        // sums of different slots do not count. Zero is a multiple of 20 ms and passes.
        QTest::newRow("40 ms of 20") << 0u << 40000u << true;
        QTest::newRow("30 ms of 20") << 0u << 30000u << false;
        QTest::newRow("0 us") << 0u << 0u << true;
        QTest::newRow("60 ms of 20,30") << 30000u << 60000u << true;
        QTest::newRow("90 ms of 20,30") << 30000u << 90000u << true;
        QTest::newRow("50 ms of 20,30") << 30000u << 50000u << false;
    }
    void packetTimes()
    {
        QFETCH(unsigned, second);
        QFETCH(unsigned, usecs);
        QFETCH(bool, allowed);
        MediaCodecInfo d(0, QStringLiteral("PCMU"), 8000, 2, 1, true);
        // Slot 0 keeps the constructor's 20 ms; writing 0 to slot 1 succeeds and leaves that slot
        // unused.
        QCOMPARE(d.setAllowedUsecsPerPkt(1, second), 0);
        QCOMPARE(d.allowsPTime(usecs), allowed);
    }

    void slotAboveThreeIsRefused()
    {
        MediaCodecInfo d(0, QStringLiteral("PCMU"), 8000, 2, 1, true);
        // A refused index must change nothing: the first slot stays at 20 ms and 30 ms does not
        // become allowed.
        QCOMPARE(d.setAllowedUsecsPerPkt(4, 30000), -1);
        QCOMPARE(d.allowedUsecsPerPkt[0], 20000u);
        QVERIFY(!d.allowsPTime(30000));
        // With its only used slot cleared, the descriptor allows no packet time. A zero slot must
        // be skipped, not used as a divisor.
        d.allowedUsecsPerPkt[0] = 0;
        QVERIFY(!d.allowsPTime(20000));
    }

    void sdpText_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<Params>("own");
        QTest::addColumn<Overrides>("overrides");
        QTest::addColumn<QString>("expected");
        const QString rtpmap = QStringLiteral("a=rtpmap:96 x/8000\r\n");
        QTest::newRow("no parameters") << 1 << Params() << Overrides() << rtpmap;
        // The parameters go in as b, a and come out as a, b, because the map sorts its keys.
        QTest::newRow("keys in order") << 1
                                       << Params{{QStringLiteral("b"), QStringLiteral("2")},
                                                 {QStringLiteral("a"), QStringLiteral("1")}}
                                       << Overrides() << rtpmap + QStringLiteral("a=fmtp:96 a=1;b=2\r\n");
        // An override replaces the value of a parameter with the same name and leaves the others:
        // a turns from 1 to 9, b stays 2.
        QTest::newRow("override replaces")
            << 1 << Params{{QStringLiteral("b"), QStringLiteral("2")}, {QStringLiteral("a"), QStringLiteral("1")}}
            << Overrides{{QStringLiteral("X"), Params{{QStringLiteral("a"), QStringLiteral("9")}}}}
            << rtpmap + QStringLiteral("a=fmtp:96 a=9;b=2\r\n");
        // Overrides are looked up by keyName, which is X for the codec x, so an entry under the
        // lower-case x has no effect.
        QTest::newRow("override under another key")
            << 1 << Params() << Overrides{{QStringLiteral("x"), Params{{QStringLiteral("a"), QStringLiteral("9")}}}}
            << rtpmap;
        QTest::newRow("override only") << 1 << Params()
                                       << Overrides{{QStringLiteral("X"),
                                                     Params{{QStringLiteral("Z"), QStringLiteral("1")}}}}
                                       << rtpmap + QStringLiteral("a=fmtp:96 Z=1\r\n");
        // The channel count is written only when there is more than one channel.
        QTest::newRow("two channels") << 2 << Params() << Overrides() << QStringLiteral("a=rtpmap:96 x/8000/2\r\n");
    }
    void sdpText()
    {
        QFETCH(int, channels);
        QFETCH(Params, own);
        QFETCH(Overrides, overrides);
        QFETCH(QString, expected);
        MediaCodecInfo d(96, QStringLiteral("x"), 8000, 2, static_cast<unsigned char>(channels), true);
        for (auto it = own.cbegin(); it != own.cend(); ++it)
            d.addCodecFmtParam(it.key(), it.value());
        QCOMPARE(d.getAttributesSdpString(overrides), expected);
    }

    void fmtpAttribute()
    {
        MediaCodecInfo d(105, QStringLiteral("opus"), 48000, 2, 2, true);
        // Without parameters the attribute is invalid, which lets a caller leave out the whole
        // fmtp line.
        QVERIFY(!d.getCodecFmtParams(Params()).isValid());
        d.addCodecFmtParam(QStringLiteral("cbr"), QStringLiteral("1"));
        const SessionAttribute a = d.getCodecFmtParams(Params());
        QCOMPARE(a.name, QStringLiteral("fmtp"));
        // The value already ends in a line break, so toString must not add a second one.
        QCOMPARE(a.value, QStringLiteral("105 cbr=1\r\n"));
        QCOMPARE(a.toString(), QStringLiteral("a=fmtp:105 cbr=1\r\n"));
        QCOMPARE(d.getAttributesSdpString(Overrides()),
                 QStringLiteral("a=rtpmap:105 opus/48000/2\r\na=fmtp:105 cbr=1\r\n"));
    }

    void bytesToMicroseconds_data()
    {
        QTest::addColumn<unsigned>("rate");
        QTest::addColumn<int>("bytesPerSample");
        QTest::addColumn<int>("channels");
        QTest::addColumn<unsigned>("bytes");
        QTest::addColumn<quint64>("usecs");
        // The duration is bytes * 1000000 / (rate * bytes per sample * channels). 320 bytes at
        // 8000 Hz, 2 bytes, mono give 320 / 16000 s = 20000 us; a single byte gives 62.5, cut to
        // 62.
        QTest::newRow("20 ms") << 8000u << 2 << 1 << 320u << quint64(20000);
        QTest::newRow("one byte truncated") << 8000u << 2 << 1 << 1u << quint64(62);
        QTest::newRow("48 kHz stereo") << 48000u << 2 << 2 << 3840u << quint64(20000);
        // Both the product and the result of 250000000000 us exceed 32 bits, so the calculation
        // has to be done in 64 bits.
        QTest::newRow("no overflow") << 8000u << 2 << 1 << 4000000000u << quint64(250000000000ull);
    }
    void bytesToMicroseconds()
    {
        QFETCH(unsigned, rate);
        QFETCH(int, bytesPerSample);
        QFETCH(int, channels);
        QFETCH(unsigned, bytes);
        QFETCH(quint64, usecs);
        DummyAudioCodec c(MediaCodecInfo(16374,
                                         QStringLiteral("DUMMY"),
                                         rate,
                                         static_cast<unsigned char>(bytesPerSample),
                                         static_cast<unsigned char>(channels),
                                         true),
                          nullptr);
        QCOMPARE(c.transformBytesToMicroseconds(bytes), usecs);
    }

    void formatMatching_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("bytesPerSample");
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same") << 8000.0 << 2 << 1 << true;
        // A rate in the format is a double and is compared by its whole part, so 8000.7 matches
        // 8000.
        QTest::newRow("rate truncated") << 8000.7 << 2 << 1 << true;
        QTest::newRow("other rate") << 16000.0 << 2 << 1 << false;
        QTest::newRow("stereo") << 8000.0 << 2 << 2 << false;
        QTest::newRow("8 bit") << 8000.0 << 1 << 1 << false;
    }
    void formatMatching()
    {
        QFETCH(double, rate);
        QFETCH(int, bytesPerSample);
        QFETCH(int, channels);
        QFETCH(bool, matches);
        PCMU_Codec c(MediaCodecInfo(0, QStringLiteral("PCMU"), 8000, 2, 1, true), nullptr);
        const AudioMediaInfo f(rate, static_cast<unsigned char>(bytesPerSample), static_cast<unsigned char>(channels));
        // Input and output expect the same format here, so one column serves both directions.
        QCOMPARE(c.inputMatches(&f), matches);
        QCOMPARE(c.outputMatches(&f), matches);
    }

    void formatMatchingRefusesOtherKinds()
    {
        PCMU_Codec c(MediaCodecInfo(0, QStringLiteral("PCMU"), 8000, 2, 1, true), nullptr);
        const OtherFormat other;
        // inputMatches is overloaded for formats and traits; the cast selects the format overload,
        // as a bare nullptr would be ambiguous.
        QVERIFY(!c.inputMatches(static_cast<const MediaInfo *>(nullptr)));
        QVERIFY(!c.inputMatches(&other));
        QVERIFY(!c.outputMatches(&other));
    }

    // The trait sees the codec, and the codec survives the trait's reference.
    void traitsSeeTheCodecWithoutOwningIt()
    {
        auto codec = QSharedPointer<MediaCodec>(
            new PCMU_Codec(MediaCodecInfo(0, QStringLiteral("PCMU"), 8000, 2, 1, true), nullptr));
        RecordingTrait trait;
        // The trait's true must come back unchanged here, and its false from the output call
        // below.
        QVERIFY(codec->inputMatches(&trait));
        QCOMPARE(trait.seen, codec.data());
        QVERIFY(!codec->outputMatches(&trait));
        QVERIFY(!codec->inputMatches(static_cast<const MediaTrait *>(nullptr)));
        // Reads the codec after the trait has been given its reference, so a codec destroyed by
        // that reference would show up here.
        QCOMPARE(codec->info.name, QStringLiteral("PCMU"));
        QCOMPARE(codec.dynamicCast<TalAudioCodec>()->decodedBytesPerSample, 2);
    }

    void codecDefaults()
    {
        PCMU_Codec c(MediaCodecInfo(0, QStringLiteral("PCMU"), 8000, 2, 1, true), nullptr);
        // A codec built directly, not through the factory, carries these placeholder parameters.
        QCOMPARE(c.params.name, QStringLiteral("NOCODEC"));
        QCOMPARE(c.params.encoding.framesPerPacket, qint16(1));
        QCOMPARE(c.params.encoding.mode, qint16(0));
        QVERIFY(c.pcmLittleEndian && c.pcmSigned);
        QCOMPARE(c.encoderInputBytesPerSample, 2);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCodecBase)
#include "tst_codecbase.moc"
