/*
 * Steps DtmfTone through whole transmissions and compares the packets, limits and texts it
 * produces. send() advances a tone until it reports itself fully transmitted and decodes each
 * payload into a Packet; the sequence, clamping and volume tests judge those packets. The other
 * tests read the tone's fields and strings directly. One packet stands for 20 ms, which is 160
 * samples.
 */
#include "DtmfTone.h"

#include <QtTest/QtTest>

namespace
{
struct Packet {
    quint16 duration;
    bool end;
    bool marker;
    unsigned char volumeByte;
};

// What the writer device does per 20 ms tick.
QVector<Packet> send(DtmfTone tone)
{
    // The tone is a copy, so the caller's is not advanced. The limit of 1000 packets ends the loop
    // should a tone never report that it is finished.
    QVector<Packet> out;
    while (!tone.isFullyTransmitted() && out.size() < 1000) {
        tone.incrementTimestamp();
        const bool marker = !tone.isPartiallyTransmitted();
        const unsigned char *p = tone.data();
        // Bytes 2 and 3 hold the duration, high byte first: 0x04 0x60 is 1120. The top bit of byte
        // 1 is the end flag, its low six bits the volume.
        out.append({quint16((p[2] << 8) | p[3]), (p[1] & 0x80) != 0, marker, p[1]});
    }
    return out;
}
} // namespace

class TestDtmfTone : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void characters_data()
    {
        QTest::addColumn<char>("c");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("valid");
        QTest::newRow("0") << '0' << 0 << true;
        QTest::newRow("9") << '9' << 9 << true;
        QTest::newRow("*") << '*' << 10 << true;
        QTest::newRow("#") << '#' << 11 << true;
        QTest::newRow("A") << 'A' << 12 << true;
        QTest::newRow("D") << 'D' << 15 << true;
        QTest::newRow("R") << 'R' << 16 << true;
        QTest::newRow("a") << 'a' << -1 << false;
        QTest::newRow("E") << 'E' << -1 << false;
        QTest::newRow("space") << ' ' << -1 << false;
    }
    void characters()
    {
        QFETCH(char, c);
        QFETCH(int, code);
        QFETCH(bool, valid);
        const DtmfTone t(c, 100);
        QCOMPARE(t.valid, valid);
        if (valid)
            QCOMPARE(int(t.rtpCode), code);
        QCOMPARE(int(t.volume), 16);
    }

    void packetSequence_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("packets");
        QTest::addColumn<int>("lastDuration");
        // 140 / 20 gives 7 steps of 160 samples, 1120 in all. The last one carries the end flag
        // and is sent twice more, hence 9 packets.
        QTest::newRow("140 ms") << 140 << 9 << 1120;
        QTest::newRow("150 ms like 140") << 150 << 9 << 1120;
        QTest::newRow("20 ms") << 20 << 3 << 160;
        // Less than one step leaves n at 0: two packets, both with the end flag and duration 0.
        QTest::newRow("19 ms") << 19 << 2 << 0;
        QTest::newRow("0 ms") << 0 << 2 << 0;
    }
    void packetSequence()
    {
        QFETCH(int, ms);
        QFETCH(int, packets);
        QFETCH(int, lastDuration);
        const QVector<Packet> p = send(DtmfTone('7', ms));
        QCOMPARE(p.size(), packets);
        const int n = ms / 20;
        for (int k = 0; k < p.size(); ++k) {
            QCOMPARE(int(p[k].duration), qMin(160 * (k + 1), 160 * n));
            QCOMPARE(p[k].end, k + 1 >= n);
            QCOMPARE(p[k].marker, k == 0);
        }
        QCOMPARE(int(p.last().duration), lastDuration);
    }

    // The 16-bit counter would wrap before a longer tone's end: it is clamped and still ends.
    void longToneIsClamped()
    {
        const DtmfTone t('1', 60000);
        // 60000 ms would be 480000 samples. 407 steps make 65120, and two more for the repeated
        // end reach 65440, still within 16 bits; one step more would reach 65600.
        QCOMPARE(t.durationSamples, 407u * 160u);
        QVERIFY(t.endSamples <= 65535u);
        const QVector<Packet> p = send(t);
        QCOMPARE(p.size(), 409);
        QVERIFY(p.last().end);
        QCOMPARE(t.getSipInfoPayload(), QStringLiteral("Signal=1\r\nDuration=60000"));
    }

    void volume()
    {
        DtmfTone t('5', 40);
        QVERIFY(t.setVolume(63));
        QVERIFY(!t.setVolume(64));
        QCOMPARE(int(t.volume), 63);
        QVERIFY(t.setVolume(10));
        // 0x8A is the end flag 0x80 with volume 10 in the low bits.
        QCOMPARE(send(t).last().volumeByte, static_cast<unsigned char>(0x8A));
    }

    void texts()
    {
        QCOMPARE(DtmfTone::DTMF_SIP_PAYLOAD, QStringLiteral("application/dtmf-relay"));
        QCOMPARE(DtmfTone('5', 140).getSipInfoPayload(), QStringLiteral("Signal=5\r\nDuration=140"));
        QCOMPARE(DtmfTone('5', 150).getSipInfoPayload(), QStringLiteral("Signal=5\r\nDuration=150"));
        QCOMPARE(DtmfTone('1', 100).toString(),
                 QStringLiteral("DTMF: 1 (char) 1 (rtpcode) -- duration: 100 (ms) 800 (samples) -- xmitted: 0"));
        const DtmfTone probe(static_cast<unsigned char>(200), 40);
        // An unsigned char picks the constructor that takes the code itself, so 200 is kept and
        // not looked up as a character.
        QVERIFY(probe.valid);
        QCOMPARE(int(probe.rtpCode), 200);
    }
};

QTEST_GUILESS_MAIN(TestDtmfTone)
#include "tst_dtmftone.moc"
