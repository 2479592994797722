// The network reader and writer devices over loopback: sequence analysis, telephone
// events, loss and jitter (against tshark's stream analysis), and the packets the writer sends.
#include "MediaTestDevices.h"
#include "MediaTestFiles.h"

#include "FileReaderThread.h"

#include "DeviceInfo.h"
#include "NetMediaFlow.h"
#include "NetworkAudioReaderThread.h"
#include "NetworkAudioWriterThread.h"
#include "NetworkMediaTexts.h"
#include "PCMU_Codec.h"
#include "RawMediaNetworkAudioDevRingBuffer.h"
#include "RawMediaRingBuffer.h"
#include "TALNetworkEngine.h"
#include "TALRtpSession.h"
#include "TalGlobals.h"
#include "TracewellWriter.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <cmath>

namespace
{
// One packet to send to a reader. The defaults are 20 ms of u-law silence: payload type 0 and 160
// bytes of 0xff at 8000 samples a second. Tests fill it by position, so the order of the fields
// matters.
struct Rtp {
    quint16 seq;
    quint32 ts;
    quint32 ssrc = 0x1234;
    quint8 pt = 0;
    bool marker = false;
    QByteArray payload = QByteArray(160, '\xff');
};

// Writes the fixed 12-byte RTP header in network byte order and appends the payload. 0x80 means
// version 2 with no padding, extension or contributing sources, so the payload starts at byte 12.
QByteArray encode(const Rtp &r)
{
    QByteArray packet(12, 0);
    packet[0] = char(0x80);
    // The marker takes the top bit, so pt must stay below 128.
    packet[1] = char((r.marker ? 0x80 : 0) | r.pt);
    packet[2] = char(r.seq >> 8);
    packet[3] = char(r.seq);
    for (int i = 0; i < 4; ++i) {
        packet[4 + i] = char(r.ts >> (24 - 8 * i));
        packet[8 + i] = char(r.ssrc >> (24 - 8 * i));
    }
    return packet + r.payload;
}

// Builds the 4-byte telephone-event payload: code, end bit with volume, and a 16-bit duration in
// timestamp units. A duration of 800, 100 ms at 8000 Hz, becomes 0x03 0x20. The volume must stay
// below 64, or it would spill into the flag bits.
QByteArray dtmfEvent(int code, bool end, int duration, int volume = 10)
{
    QByteArray p(4, 0);
    p[0] = char(code);
    p[1] = char((end ? 0x80 : 0) | volume);
    p[2] = char(duration >> 8);
    p[3] = char(duration);
    return p;
}

// Each call makes a new codec object, so a test that changes its info does not affect another
// device.
QSharedPointer<MediaCodec> pcmu()
{
    return QSharedPointer<MediaCodec>(
        new PCMU_Codec(MediaCodecInfo(0, QStringLiteral("PCMU"), 8000, 2, 1, true), nullptr));
}

// Reads a big-endian 32-bit field; the caller makes sure that four bytes follow `at`. The casts
// through quint8 matter because char may be signed: 0xA1 would otherwise spread its sign over the
// higher bytes.
quint32 be32(const QByteArray &d, int at)
{
    return (quint32(quint8(d[at])) << 24) | (quint32(quint8(d[at + 1])) << 16) | (quint32(quint8(d[at + 2])) << 8)
        | quint8(d[at + 3]);
}

// The reader's per-tick cycle run from the test thread, one packet at a time.
class TestReader : public NetworkAudioReaderThread
{
public:
    using NetworkAudioReaderThread::NetworkAudioReaderThread;
    // Does the thread's opening work in the caller's thread, without starting one; it comes before
    // the first tick().
    void begin()
    {
        startOfThread();
    }
    // One round of the device loop, the body and then its statistics step. As both run here, a
    // test can check counters and signals as soon as the call returns.
    void tick()
    {
        threadBody();
        postTBodyStatsOperations();
    }
    // Length in microseconds of each piece of decoded audio, in order; a packet that decodes to
    // nothing leaves no entry.
    QList<quint64> appended;

protected:
    // Records the length before passing the call on, so an entry shows that audio was decoded, not
    // that the ring accepted it.
    int appendMediaToRing(const char *pcm, quint64 usecs) override
    {
        appended.append(usecs);
        return NetworkAudioReaderThread::appendMediaToRing(pcm, usecs);
    }
};

// A reader on a session whose negotiated peer is a plain UDP socket of the test.
struct ReaderRig {
    // The peer is bound first because its port becomes the session's destination. Session, flow,
    // codec and log writer are all in place before begin() runs the reader's set-up.
    ReaderRig()
        : session(QStringLiteral("1"), fixture.dir.filePath(QStringLiteral("rtp.log")))
        , reader(QStringLiteral("reader"), &fixture.registry)
    {
        peer.bind(QHostAddress(QHostAddress::LocalHost), 0);
        session.createNewRtpSession(0, 20000, 30000, false, QHostAddress::LocalHost);
        session.addRtpDestination(QStringLiteral("127.0.0.1"), peer.localPort(), 0, 160);
        reader.setRtpFlowPointer(&session);
        reader.setMediaFlowPointer(&flow);
        reader.bindCodec(pcmu(), nullptr, 20000);
        memory = Tracewell::instance(QStringLiteral("TALLOGTAG"))->createMemoryWriter();
        reader.getLogger()->addWriter(memory);
        reader.getLogger()->setVerbosityAcceptedLevel(100000);
        reader.begin();
    }
    // Sends one datagram and ticks until the reader has taken it.
    bool feed(const QByteArray &datagram, QUdpSocket *from = nullptr)
    {
        // The received count decides, so a packet that arrives but decodes to nothing still gives
        // true, while one that is not accepted ends in false.
        const quint64 before = reader.getReceivedPackets();
        (from ? from : &peer)->writeDatagram(datagram, QHostAddress::LocalHost, quint16(session.getLocalRtpPort()));
        // The first 10 rounds only let events run and the other 390 wait 5 ms each, so a packet
        // that is not taken costs about 2 s before the function gives up.
        for (int i = 0; i < 400; ++i) {
            reader.tick();
            if (reader.getReceivedPackets() != before)
                return true;
            QTest::qWait(i < 10 ? 0 : 5);
        }
        return false;
    }
    bool logged(const QString &text) const
    {
        return memory->texts().join(QLatin1Char('\n')).contains(text);
    }
    // Declaration order is construction order: the session needs the fixture's directory and the
    // reader its registry. On destruction the reader goes before the session and the flow it
    // points to.
    MediaFixture fixture;
    NetMediaFlow flow{3};
    TALRtpSession session;
    TestReader reader;
    QUdpSocket peer;
    std::shared_ptr<MemoryWriter> memory;
};

} // namespace

// The reader's packet analysis is tested through ReaderRig, step by step in the test thread.
// Playback to a speaker, the writer and the round-trip probe use real device threads and therefore
// start the fixture's clock.
class TestNetworkDevices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sequenceAnalysis_data();
    void sequenceAnalysis();
    void bindingRefusals();
    void followsThePeersPacketTime_data();
    void followsThePeersPacketTime();
    void otherAddressNeverFollowed();
    void telephoneEvents_data();
    void telephoneEvents();
    void payloadHandling();
    void decodedAudioFeedsTheInputRing();
    void inputRingHoldsTheInternalFormat();
    void settersAndStart();
    void decodedAudioReachesItsReaders();
    void missingMediaRelayed();
    void jitterAndLossAgainstTshark();
    void writerPackets();
    void rttProbeBetweenTwoEnds();
};

void TestNetworkDevices::sequenceAnalysis_data()
{
    // Packets as "seq[/ssrc]" in arrival order; timestamps follow the sequence numbers.
    QTest::addColumn<QStringList>("packets");
    QTest::addColumn<int>("lost");
    // Whole packets of displacement, turned into time at 20000 us each. It is kept apart from loss
    // because a late packet takes back the loss but not the displacement.
    QTest::addColumn<int>("displacedPackets");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("in order") << QStringList{QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")} << 0 << 0
                              << QString();
    QTest::newRow("one lost") << QStringList{QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("13")} << 1 << 1
                              << QString();
    // When 12 follows 10, packet 11 counts as lost and displaced; its late arrival brings the loss
    // back to 0 and leaves the displacement at 1.
    QTest::newRow("reordered") << QStringList{QStringLiteral("10"),
                                              QStringLiteral("12"),
                                              QStringLiteral("11"),
                                              QStringLiteral("13")}
                               << 0 << 1 << "Negative RTP seq. No. delta but SSRC has not changed";
    // The repeated 11 changes neither figure, but it is still counted as received and handed to
    // the ring: four of each are expected.
    QTest::newRow("duplicate") << QStringList{QStringLiteral("10"),
                                              QStringLiteral("11"),
                                              QStringLiteral("11"),
                                              QStringLiteral("12")}
                               << 0 << 0 << QString();
    // Sequence numbers have 16 bits, so 65535 to 0 is a step of one. The timestamp is computed
    // from the wrapped number and drops from 10486600 to 1000, which must not be taken for a loss
    // either.
    QTest::newRow("wrap") << QStringList{QStringLiteral("65534"),
                                         QStringLiteral("65535"),
                                         QStringLiteral("0"),
                                         QStringLiteral("1")}
                          << 0 << 0 << QString();
    QTest::newRow("wrap with loss") << QStringList{QStringLiteral("65534"),
                                                   QStringLiteral("65535"),
                                                   QStringLiteral("1")}
                                    << 1 << 1 << QString();
    // Here 0 after 65534 opens a gap of one, and 65535 fills it although its value is the larger.
    QTest::newRow("late across wrap") << QStringList{QStringLiteral("65534"),
                                                     QStringLiteral("0"),
                                                     QStringLiteral("65535"),
                                                     QStringLiteral("1")}
                                      << 0 << 1 << QString();
    // A far end that restarts its stream: the new SSRC, after the first has gone quiet, passes
    // its probation ("~": that packet is not delivered), then is read.
    QTest::newRow("ssrc change, same address") << QStringList{QStringLiteral("10"),
                                                              QStringLiteral("11"),
                                                              QStringLiteral("~4999/77"),
                                                              QStringLiteral("5000/77"),
                                                              QStringLiteral("5001/77"),
                                                              QStringLiteral("5003/77")}
                                               << 1 << 1 << "SSRC has changed: resetting seq no. counters";
}

// Sends the row's packets one by one and checks the totals at the end. In the SSRC row the jump
// from 11 to 5000 costs nothing because counting starts again with the new stream; the missing
// 5002 gives the one lost and one displaced packet.
void TestNetworkDevices::sequenceAnalysis()
{
    QFETCH(QStringList, packets);
    QFETCH(int, lost);
    QFETCH(int, displacedPackets);
    QFETCH(QString, logLine);
    ReaderRig rig;
    int delivered = 0;
    for (QString p : packets) {
        const bool probation = p.startsWith(QLatin1Char('~'));
        if (probation) {
            p.remove(0, 1);
            QTest::qWait(100); // past the locked source's three packet times
        }
        const QStringList parts = p.split(QLatin1Char('/'));
        // Packet 10 gets timestamp 10 * 160 + 1000 = 2600: one step in sequence is 20 ms of
        // samples.
        Rtp r{quint16(parts[0].toUInt()), parts[0].toUInt() * 160u + 1000};
        if (parts.size() > 1)
            r.ssrc = parts[1].toUInt();
        if (probation) {
            // Taken in with the next packet, by the same poll.
            rig.peer.writeDatagram(encode(r), QHostAddress::LocalHost, quint16(rig.session.getLocalRtpPort()));
            // feed() is avoided for this packet, as it would wait in vain for the received count
            // to move, and the packet is not added to `delivered`.
            continue;
        }
        QVERIFY2(rig.feed(encode(r)), qPrintable(p));
        ++delivered;
    }
    QCOMPARE(int(rig.reader.getLostPackets()), lost);
    QCOMPARE(rig.reader.getDisplacedUsecsTotal(), quint64(displacedPackets) * 20000);
    QCOMPARE(int(rig.reader.getReceivedPackets()), delivered);
    QCOMPARE(rig.reader.appended.size(), delivered);
    if (!logLine.isEmpty())
        QVERIFY(rig.logged(logLine));
    QCOMPARE(rig.flow.getNetStats().get(TAL::STAT_RTP_PKT_RX, TAL::VAL_LAST), QString::number(delivered));
}

// Refusals are negative codes: -21 without a codec, -62 for a packet time the codec does not
// allow. They leave the reader usable, since the last bind on the same object succeeds.
void TestNetworkDevices::bindingRefusals()
{
    MediaFixture fixture;
    NetworkAudioReaderThread reader(QStringLiteral("reader"), &fixture.registry);
    QCOMPARE(reader.bindCodec(QSharedPointer<MediaCodec>(), nullptr, 20000), -21);
    // G.711 packets are multiples of 20 ms.
    QCOMPARE(reader.bindCodec(pcmu(), nullptr, 30000), -62);
    CodecParams params;
    // With 0 as the third argument the packet time comes from the parameters: 50 ms is no multiple
    // of 20 and is refused, 40 ms is taken.
    params.packetTimeMs = 50;
    QCOMPARE(reader.bindCodec(pcmu(), &params, 0), -62);
    params.packetTimeMs = 40;
    QCOMPARE(reader.bindCodec(pcmu(), &params, 0), 0);
    QCOMPARE(reader.getCodec()->info.payloadType, 0);
}

void TestNetworkDevices::followsThePeersPacketTime_data()
{
    QTest::addColumn<int>("msecs");
    QTest::newRow("30 ms") << 30;
    QTest::newRow("40 ms") << 40;
}

void TestNetworkDevices::followsThePeersPacketTime()
{
    // Bound at 20 ms, the peer sends longer packets: one lost packet is one of the peer's.
    QFETCH(int, msecs);
    ReaderRig rig;
    // u-law has 8 one-byte samples per millisecond, so a 30 ms packet holds 240.
    const int samples = msecs * 8;
    // Number 13 is left out. A reader that kept its bound 20 ms would report 20000 us of
    // displacement instead of 30000 or 40000.
    for (quint16 seq : {10, 11, 12, 14}) {
        Rtp r{seq, quint32(seq) * quint32(samples) + 1000};
        r.payload = QByteArray(samples, '\xff');
        QVERIFY(rig.feed(encode(r)));
    }
    QCOMPARE(int(rig.reader.getLostPackets()), 1);
    QCOMPARE(rig.reader.getDisplacedUsecsTotal(), quint64(msecs) * 1000);
    // From 12 to 14 the timestamp moves by two of the peer's packets, 480 at 30 ms, which agrees
    // with the sequence gap, so neither jump message may appear.
    QVERIFY(!rig.logged(QLatin1String(NetworkMediaTexts::tsJumpWithoutSeqGap)));
    QVERIFY(!rig.logged(QLatin1String(NetworkMediaTexts::tsJumpWithSeqGap)));
}

// The other socket shares the loopback address and differs only in its port, yet its packets must
// be neither counted nor able to switch the SSRC. Each of the five refused feeds runs to its
// limit, so the test takes about 10 s.
void TestNetworkDevices::otherAddressNeverFollowed()
{
    ReaderRig rig;
    QVERIFY(rig.feed(encode({10, 1600})));
    QUdpSocket intruder;
    QVERIFY(intruder.bind(QHostAddress(QHostAddress::LocalHost), 0));
    for (quint16 s = 0; s < 5; ++s)
        QVERIFY(!rig.feed(encode({quint16(100 + s), 99999u + s * 160, 0xEEEE}), &intruder));
    // Number 11 follows 10 without loss only if the foreign numbers 100 to 104 did not reach the
    // sequence state.
    QVERIFY(rig.feed(encode({11, 1760})));
    QCOMPARE(int(rig.reader.getReceivedPackets()), 2);
    QCOMPARE(int(rig.reader.getLostPackets()), 0);
    QVERIFY(!rig.logged(QStringLiteral("SSRC has changed")));
}

void TestNetworkDevices::telephoneEvents_data()
{
    // Each packet: "seq ts marker code end duration"; audio as "seq ts audio".
    QTest::addColumn<QStringList>("packets");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("logLine");
    // Three packets carry the end bit, but the event stops once, at the first of them; the repeats
    // are only logged.
    QTest::newRow("seven packets, three ends") << QStringList{QStringLiteral("1 800 1 5 0 160"),
                                                              QStringLiteral("2 800 0 5 0 320"),
                                                              QStringLiteral("3 800 0 5 0 480"),
                                                              QStringLiteral("4 800 0 5 0 640"),
                                                              QStringLiteral("5 800 0 5 1 800"),
                                                              QStringLiteral("6 800 0 5 1 800"),
                                                              QStringLiteral("7 800 0 5 1 800")}
                                               << QStringList{QStringLiteral("start 5"), QStringLiteral("stop 5 800")}
                                               << "Received a repeated end packet for last telephone event";
    QTest::newRow("first packet lost")
        << QStringList{QStringLiteral("2 800 0 9 0 320"),
                       QStringLiteral("3 800 0 9 1 480"),
                       QStringLiteral("4 800 0 9 1 480")}
        << QStringList{QStringLiteral("start 9"), QStringLiteral("stop 9 480")}
        << "Implicit telephone event start detected (first packet not marked: lost or not compliant. RTP Stamp is 800)";
    // The new timestamp 1600 closes event 3 with the last duration it reported, 320, before event
    // 4 starts.
    QTest::newRow("no end, next event")
        << QStringList{QStringLiteral("1 800 1 3 0 160"),
                       QStringLiteral("2 800 0 3 0 320"),
                       QStringLiteral("3 1600 1 4 0 160"),
                       QStringLiteral("4 1600 0 4 1 320")}
        << QStringList{QStringLiteral("start 3"),
                       QStringLiteral("stop 3 320"),
                       QStringLiteral("start 4"),
                       QStringLiteral("stop 4 320")}
        << "Previous telephone event was closed without an explicit end (No packets with E bit set).";
    // The second packet is ignored for its repeated number, so its marker does not cause a second
    // start.
    QTest::newRow("repeated sequence number")
        << QStringList{QStringLiteral("1 800 1 1 0 160"),
                       QStringLiteral("1 800 1 1 0 160"),
                       QStringLiteral("2 800 0 1 1 320")}
        << QStringList{QStringLiteral("start 1"), QStringLiteral("stop 1 320")}
        << "Received (and ignored) a non conformant Telephone Event packet packet (repeated SN)";
    // Audio at 960 is 160 ticks after the event began and leaves it open; at 81120 it is 80320
    // ticks, just over 10 s at 8000 Hz, and the event is given up without a stop for 7. The last
    // packet is both marked and ended, so it alone yields a start and a stop.
    QTest::newRow("no end, time-out on audio")
        << QStringList{QStringLiteral("1 800 1 7 0 160"),
                       QStringLiteral("2 960 audio"),
                       QStringLiteral("3 81120 audio"),
                       QStringLiteral("4 81280 1 8 1 0")}
        << QStringList{QStringLiteral("start 7"), QStringLiteral("start 8"), QStringLiteral("stop 8 0")}
        << "Previous telephone event timed out.";
}

void TestNetworkDevices::telephoneEvents()
{
    QFETCH(QStringList, packets);
    QFETCH(QStringList, expected);
    QFETCH(QString, logLine);
    ReaderRig rig;
    QStringList seen;
    // The reader is ticked in this thread, so the slots are called directly and `seen` keeps
    // starts and stops in the order they were emitted.
    connect(&rig.reader, &NetworkAudioReaderThread::sigDtmfStarted, this, [&](int e) {
        seen << QStringLiteral("start %1").arg(e);
    });
    connect(&rig.reader, &NetworkAudioReaderThread::sigDtmfStopped, this, [&](int e, int d) {
        seen << QStringLiteral("stop %1 %2").arg(e).arg(d);
    });
    for (const QString &line : packets) {
        const QStringList f = line.split(QLatin1Char(' '));
        Rtp r{quint16(f[0].toUInt()), f[1].toUInt()};
        if (f[2] != QLatin1String("audio")) {
            // The rig sets no telephone-event type, so 101 has to be the reader's default.
            r.pt = 101;
            r.marker = f[2] == QLatin1String("1");
            r.payload = dtmfEvent(f[3].toInt(), f[4] == QLatin1String("1"), f[5].toInt());
        }
        QVERIFY2(rig.feed(encode(r)), qPrintable(line));
    }
    QCOMPARE(seen, expected);
    QVERIFY2(rig.logged(logLine), qPrintable(rig.memory->texts().join(QLatin1Char('\n'))));
}

// feed() returning true shows that a packet was received, and the size of `appended` shows whether
// it was decoded. The size staying at 1 therefore means that the later packets were counted but
// gave no audio.
void TestNetworkDevices::payloadHandling()
{
    ReaderRig rig;
    // Comfort noise with PCMU bound is still decoded as PCMU.
    QVERIFY(rig.feed(encode({1, 160, 0x1234, 13})));
    QCOMPARE(rig.reader.appended.size(), 1);
    QCOMPARE(rig.reader.appended.first(), quint64(20000));
    // A telephone event shorter than its 4 bytes is dropped without harm.
    QVERIFY(rig.feed(encode({2, 320, 0x1234, 101, false, QByteArray(2, 0)})));
    QCOMPARE(rig.reader.appended.size(), 1);
    // An RTP packet without payload decodes nothing.
    QVERIFY(rig.feed(encode({3, 480, 0x1234, 0, false, QByteArray()})));
    QCOMPARE(rig.reader.appended.size(), 1);

    // The object is a PCMU codec labelled as G.729. Two bytes are the size of a G.729 silence
    // descriptor, not of a 10-byte speech frame, and must add no audio.
    ReaderRig g729;
    auto codec = QSharedPointer<MediaCodec>(
        new PCMU_Codec(MediaCodecInfo(18, QStringLiteral("G729"), 8000, 2, 1, true), nullptr));
    g729.reader.bindCodec(codec, nullptr, 20000);
    QVERIFY(g729.feed(encode({1, 160, 0x1234, 18, false, QByteArray(2, 0)})));
    QVERIFY(g729.reader.appended.isEmpty());
}

// Output devices read a reader through its input ring: the decoded audio must land there, and the
// ring must be the device's registered adapted-audio element ring.
void TestNetworkDevices::decodedAudioFeedsTheInputRing()
{
    ReaderRig rig;
    RawMediaRingBuffer *ring = rig.reader.getInputRing();
    QVERIFY(ring);
    // If these were two rings, decoded audio would go into one while output devices read the
    // other.
    QCOMPARE(ring, static_cast<RawMediaRingBuffer *>(rig.reader.getRing()));
    QVERIFY(rig.reader.getDeviceInfo()->ringManager.getRing(VdRingBuffer::AdaptedAudioRingType));
    // PCMU 0x80 is close to full scale.
    for (quint16 i = 0; i < 5; ++i)
        QVERIFY(rig.feed(encode({quint16(10 + i), quint32(160 * i), 0x1234, 0, false, QByteArray(160, '\x80')})));
    // 20 ms at 8000 Hz are 160 samples of two bytes.
    QByteArray out(320, 0);
    quint64 position = 0;
    QVERIFY(ring->get(out.data(), 20000, &position, QStringLiteral("speaker")));
    // Joins the two bytes low byte first; the cast to qint16 restores the sign.
    const qint16 sample = qint16(quint8(out[0]) | (quint8(out[1]) << 8));
    QVERIFY2(qAbs(int(sample)) > 30000, qPrintable(QString::number(sample)));
}

// With another internal format the decoded packets are converted to it before they reach the ring.
void TestNetworkDevices::inputRingHoldsTheInternalFormat()
{
    // The internal format is a global that counts while the rig is built. It is put back straight
    // after, so later tests are not affected.
    const AudioMediaInfo saved = gmws;
    gmws = AudioMediaInfo(16000, 2, 1);
    ReaderRig rig;
    gmws = saved;
    // A 1000 Hz PCMU tone: 8 samples per period.
    QByteArray tone(160, 0);
    // Eight samples at 8000 Hz are one period of 1000 Hz. A packet holds exactly 20 periods, so
    // packets join without a phase jump.
    static const char period[8] = {'\xff', '\xa2', '\x9e', '\xa2', '\x7f', '\x22', '\x1e', '\x22'};
    for (int i = 0; i < tone.size(); ++i)
        tone[i] = period[i % 8];
    for (quint16 i = 0; i < 6; ++i)
        QVERIFY(rig.feed(encode({quint16(10 + i), quint32(160 * i), 0x1234, 0, false, tone})));
    QByteArray out(640, 0);
    quint64 position = 0;
    // 20 ms at 16000 Hz are 320 samples: all of them filled by the conversion.
    QVERIFY(rig.reader.getInputRing()->get(out.data(), 20000, &position, QStringLiteral("speaker")));
    // Still 1000 Hz in both halves: about 20 sign changes in each 10 ms (an unconverted packet fills
    // the first half at 2000 Hz and leaves the second silent).
    for (int half = 0; half < 2; ++half) {
        int changes = 0;
        int last = 0;
        // The index counts bytes: each half is 320 bytes, which is 160 samples or 10 ms.
        for (int i = half * 320; i + 1 < (half + 1) * 320; i += 2) {
            const int v = qint16(quint8(out[i]) | (quint8(out[i + 1]) << 8));
            // Samples within 1000 of zero are skipped, so ripple around a crossing adds no
            // changes. While `last` is 0 no sign is known yet, and the first loud sample counts
            // nothing.
            if (qAbs(v) > 1000) {
                changes += last != 0 && (v > 0) != (last > 0);
                last = v;
            }
        }
        // Ten periods with two changes each give 20; five either way allow for the edges of the
        // half.
        QVERIFY2(changes >= 15 && changes <= 25, qPrintable(QStringLiteral("%1: %2").arg(half).arg(changes)));
    }
}

void TestNetworkDevices::settersAndStart()
{
    MediaFixture fixture;
    NetworkAudioReaderThread reader(QStringLiteral("r"), &fixture.registry);
    NetworkAudioWriterThread writer(QStringLiteral("w"), &fixture.registry);
    // 96 to 127 is RTP's dynamic range, and both ends of it are accepted.
    for (int pt : {96, 127}) {
        reader.setDTMFPayloadType(pt);
        QCOMPARE(reader.getDTMFPayloadType(), pt);
    }
    // Values outside the range are ignored, not clamped: the reader keeps the 127 set above and
    // the writer its default of 101.
    for (int pt : {95, 128, 200}) {
        reader.setDTMFPayloadType(pt);
        writer.setDTMFPayloadType(pt);
    }
    QCOMPARE(reader.getDTMFPayloadType(), 127);
    QCOMPARE(writer.getDTMFPayloadType(), 101);
    // With neither codec nor session attached, both devices refuse to start their stream.
    QCOMPARE(reader.startStream(), -21);
    QCOMPARE(writer.startStream(), -21);

    struct Case {
        unsigned clock;
        int packetTimeMs;
        int increment;
    };
    // The increment is timestamp ticks per packet: 8000 * 20 / 1000 = 160 and 16000 * 30 / 1000 =
    // 480. At 44100 Hz the exact product is 882, while the expected 880 is 44 whole ticks per
    // millisecond times 20.
    for (const Case &c : {Case{8000, 20, 160}, Case{16000, 30, 480}, Case{44100, 20, 880}}) {
        auto codec = QSharedPointer<MediaCodec>(
            new PCMU_Codec(MediaCodecInfo(0, QStringLiteral("X"), c.clock, 2, 1, true), nullptr));
        // The second case needs 30 ms to be allowed; bindingRefusals() shows the same packet time
        // refused without this entry.
        codec->info.allowedUsecsPerPkt[1] = 30000;
        CodecParams params;
        params.packetTimeMs = c.packetTimeMs;
        QCOMPARE(writer.bindCodec(codec, &params, 0), 0);
        QCOMPARE(writer.getClockIncrement(), c.increment);
    }
    // The bare 12-byte header is enough. All four SSRC bytes have their top bit set, which would
    // expose a sign-extended read.
    QCOMPARE(NetworkAudioReaderThread::getSSRCFromRtpPacket(
                 reinterpret_cast<const unsigned char *>(encode({1, 2, 0xA1B2C3D4}).constData()),
                 12),
             0xA1B2C3D4u);
}

// A running reader hands the audio it decodes to the devices that read it, as a speaker joined
// to a line does, and its arrival trace times each packet from the socket to that read.
void TestNetworkDevices::decodedAudioReachesItsReaders()
{
    MediaFixture fixture;
    fixture.startClock(1);
    TALRtpSession session(QStringLiteral("1"), fixture.dir.filePath(QStringLiteral("rtp.log")));
    QUdpSocket peer;
    QVERIFY(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
    session.createNewRtpSession(0, 20000, 30000, false, QHostAddress::LocalHost);
    session.addRtpDestination(QStringLiteral("127.0.0.1"), peer.localPort(), 0, 160);
    NetworkAudioReaderThread reader(QStringLiteral("reader"), &fixture.registry);
    reader.getLogger()->setVerbosityAcceptedLevel(10);
    reader.setRtpFlowPointer(&session);
    QCOMPARE(reader.bindCodec(pcmu(), nullptr, 20000), 0);
    reader.start();
    // The ring belongs to the running thread, so it has to be awaited before the trace can be
    // switched on.
    QTRY_VERIFY(reader.getRing() && reader.isRunning());
    QCOMPARE(reader.startStream(), 0);
    ArrivalTrace *trace = reader.getRing()->enableArrivalTrace();
    QCOMPARE(reader.getInputRing(), static_cast<RawMediaRingBuffer *>(reader.getRing()));

    // u-law 0x80 decodes to the largest positive sample: nothing else in the ring is that loud.
    const QByteArray loud(160, '\x80');
    std::vector<short> speaker(160);
    quint64 position = 0;
    int deliveries = 0, loudDeliveries = 0;
    // 40 packets, 20 ms apart as from a live sender, take about 0.8 s, with one read after each.
    for (quint16 seq = 0; seq < 40; ++seq) {
        Rtp packet{seq, quint32(seq) * 160};
        packet.payload = loud;
        peer.writeDatagram(encode(packet), QHostAddress::LocalHost, quint16(session.getLocalRtpPort()));
        QTest::qWait(20);
        // A read can fail while the buffer is still filling, so only successes count. `position`
        // is kept between calls and lets each read go on from the last.
        if (reader.giveData(reinterpret_cast<char *>(speaker.data()), &position, 20000, QStringLiteral("speaker"))) {
            ++deliveries;
            loudDeliveries += speaker[80] > 8000 ? 1 : 0;
        }
    }
    // The trace goes with the ring, which the thread's end releases: read it first.
    const int traced = int(trace->count());
    const double p50 = trace->percentileMs(0.5);
    const double p99 = trace->percentileMs(0.99);
    // The thread must have ended before the reader, the socket and the session are destroyed.
    reader.stopStream();
    reader.stopThreadWithNoConnectedDevices();
    QVERIFY(reader.wait(5000));
    QVERIFY2(loudDeliveries >= 10, qPrintable(QStringLiteral("%1 of %2 reads").arg(loudDeliveries).arg(deliveries)));
    QVERIFY(traced >= 10);
    // The de-jitter buffer holds 40 ms at least; a loaded machine adds, but not seconds.
    QVERIFY2(p50 >= 20 && p99 < 1000, qPrintable(QString::number(p50)));
}

// The fixture's clock is not started, so the counter holds just what the test stores and the
// silence is exactly as long as it says.
void TestNetworkDevices::missingMediaRelayed()
{
    ReaderRig rig;
    rig.reader.setWarningThresholdForMissingMedia(100);
    QSignalSpy overdue(&rig.reader, &NetworkAudioReaderThread::missingMediaThresholdOverdue);
    QSignalSpy restarted(&rig.reader, &NetworkAudioReaderThread::missingMediaRestarted);
    // One empty tick per 20 ms packet time on the media clock, which this test moves.
    std::atomic<quint64> &clock = rig.fixture.registry.getClockCounter();
    // The silence counts from the tick at 1000, so at 1080 only 80 of the 100 ms have passed. The
    // tick at 1100 reaches the threshold, and those up to 1280 must not warn again.
    for (quint64 ms = 1000; ms < 1100; ms += 20) {
        clock.store(ms);
        rig.reader.tick();
    }
    QCOMPARE(overdue.count(), 0);
    for (quint64 ms = 1100; ms < 1300; ms += 20) {
        clock.store(ms);
        rig.reader.tick();
    }
    QCOMPARE(overdue.count(), 1);
    QCOMPARE(overdue.first().first().value<unsigned char>(), static_cast<unsigned char>(3)); // the flow's number
    QVERIFY(rig.feed(encode({1, 160})));
    QCOMPARE(restarted.count(), 1);
}

void TestNetworkDevices::jitterAndLossAgainstTshark()
{
    const QString tshark = QStandardPaths::findExecutable(QStringLiteral("tshark"));
    if (tshark.isEmpty())
        QSKIP("tshark is not installed");
    ReaderRig rig;
    const QString capture = rig.fixture.dir.filePath(QStringLiteral("jitter.pcap"));
    QProcess dumper;
    dumper.start(tshark,
                 {QStringLiteral("-i"),
                  QStringLiteral("lo"),
                  QStringLiteral("-q"),
                  QStringLiteral("-w"),
                  capture,
                  QStringLiteral("-f"),
                  QStringLiteral("udp and dst port %1").arg(rig.session.getLocalRtpPort())});
    QVERIFY(dumper.waitForStarted());
    // The output file shows that tshark is up, and the extra 500 ms let it begin capturing;
    // packets sent too early would upset the counts compared below.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(capture), 60000);
    QTest::qWait(500);
    // 150 packets of 20 ms sent 10 or 30 ms apart in turn; five of them never sent.
    int lost = 0;
    for (quint16 s = 0; s < 150; ++s) {
        // Leaves out 17, 47, 77, 107 and 137, each with its neighbours present, so every gap is
        // exactly one packet.
        if (s % 30 == 17) {
            ++lost;
            continue;
        }
        QVERIFY(rig.feed(encode({quint16(s + 100), 5000u + s * 160u})));
        // The uneven spacing creates the jitter, while each pair still averages 20 ms and the
        // stream keeps pace with its timestamps.
        QTest::qWait(s % 2 ? 30 : 10);
    }
    // Gives the last packets time to reach the capture before tshark is told to finish.
    QTest::qWait(500);
    dumper.terminate();
    QVERIFY(dumper.waitForFinished(10000));
    QCOMPARE(int(rig.reader.getLostPackets()), lost);

    QProcess analysis;
    // The capture holds no signalling that announces the port, so -d tells tshark to read it as
    // RTP.
    analysis.start(tshark,
                   {QStringLiteral("-r"),
                    capture,
                    QStringLiteral("-q"),
                    QStringLiteral("-d"),
                    QStringLiteral("udp.port==%1,rtp").arg(rig.session.getLocalRtpPort()),
                    QStringLiteral("-z"),
                    QStringLiteral("rtp,streams")});
    QVERIFY(analysis.waitForFinished(30000));
    const QString out = QString::fromUtf8(analysis.readAllStandardOutput());
    // Columns: ... Payload Pkts Lost (pct) Min Delta Mean Delta Max Delta Min Jitter Mean Jitter Max Jitter Problem?
    const QRegularExpression row(QStringLiteral(
        R"(\s(\d+)\s+(-?\d+)\s+\([^)]*\)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+))"));
    // Captures 1 and 2 are packets and losses, 3 to 5 the deltas and 6 to 8 the jitter, hence 7
    // for the mean and 8 for the maximum.
    const auto m = row.match(out);
    QVERIFY2(m.hasMatch(), qPrintable(out));
    QCOMPARE(m.captured(1).toInt(), 150 - lost);
    QCOMPARE(m.captured(2).toInt(), lost);
    const double meanJitter = m.captured(7).toDouble();
    const double maxJitter = m.captured(8).toDouble();
    const double ours = rig.reader.getJitterRfc3550Ms();
    qInfo("jitter: ours %.2f ms, tshark mean %.2f max %.2f ms", ours, meanJitter, maxJitter);
    // The same estimator on the same arrivals: ours ends near tshark's running mean and under its maximum.
    QVERIFY2(ours > 0.5 * meanJitter && ours < 1.5 * maxJitter + 1, qPrintable(out));
    // The session's own estimate runs in the codec's timestamp units: the two agree.
    const double session = rig.reader.getJitterUsecs() / 1000.0;
    QVERIFY2(qAbs(session - ours) < 0.3 * ours + 0.5, qPrintable(QStringLiteral("%1 / %2").arg(session).arg(ours)));
}

// A running writer sends to a plain socket: first tone, then a digit, then nothing while its input
// is paused, then tone again. The packets are examined only after both threads have ended, by
// their position in `packets`.
void TestNetworkDevices::writerPackets()
{
    MediaFixture fixture;
    fixture.startClock(1);
    TALRtpSession session(QStringLiteral("1"), fixture.dir.filePath(QStringLiteral("rtp.log")));
    QUdpSocket peer;
    QVERIFY(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
    QCOMPARE(session.createNewRtpSession(0, 20000, 30000, false, QHostAddress::LocalHost), 0);
    // The writer's input: a 440 Hz tone file joined to it, paused for silence.
    const QString tone = fixture.dir.filePath(QStringLiteral("tone.wav"));
    QVERIFY(makeTone(tone, 440, 30));
    FileReaderThread input(tone, &fixture.registry);
    NetworkAudioWriterThread writer(QStringLiteral("writer"), &fixture.registry);
    writer.bindCodec(pcmu(), nullptr, 0);
    QCOMPARE(writer.registerInputDevice(&input), 0);
    writer.setCDOpPending(true);
    // The writer has to be bound before this call, because the clock increment passed here, 160
    // for 20 ms, comes from its codec.
    QCOMPARE(session.addRtpDestination(QStringLiteral("127.0.0.1"),
                                       peer.localPort(),
                                       0,
                                       unsigned(writer.getClockIncrement())),
             0);
    writer.setRtpFlowPointer(&session);
    writer.setAudioPayloadType(0);
    writer.setDTMFPayloadType(101);
    auto memory = Tracewell::instance(QStringLiteral("TALLOGTAG"))->createMemoryWriter();
    writer.getLogger()->addWriter(memory);
    writer.getLogger()->setVerbosityAcceptedLevel(100000);
    input.start();
    writer.start();
    QTRY_VERIFY_WITH_TIMEOUT(input.isInMainLoop() && writer.isInMainLoop(), 5000);
    QCOMPARE(input.startStream(), 0);
    QCOMPARE(writer.startStream(), 0);

    QList<QByteArray> packets;
    // `count` is the total wanted in `packets`, not the number to add: collect(30) after exactly
    // five needs 25 more. The 20 s limit turns a silent writer into a failed check instead of a
    // hang.
    auto collect = [&](int count) {
        QElapsedTimer t;
        t.start();
        while (packets.size() < count && t.elapsed() < 20000) {
            if (peer.hasPendingDatagrams() || peer.waitForReadyRead(50)) {
                QByteArray d(int(peer.pendingDatagramSize()), 0);
                peer.readDatagram(d.data(), d.size());
                packets.append(d);
            }
        }
        return packets.size() >= count;
    };
    // Audio must come before the digit, as the checks look at the packet just ahead of the first
    // event packet.
    QVERIFY(collect(5));
    // The profiling figures are read while the writer runs.
    QTRY_VERIFY_WITH_TIMEOUT(writer.getProfilingStats(TAL::PROF_WRITE_RATE, TAL::VAL_LAST).toDouble() > 0, 10000);
    writer.sendDtmf(DtmfTone('5', 100));
    // 30 in all leave room for the seven event packets and for audio after them.
    QVERIFY(collect(30));
    input.pause(true);
    writer.enableVad(true);
    QTest::qWait(200);
    // Drains until 50 ms pass without a packet, more than two packet times, so one sent before the
    // suppression is not mistaken for the first after it.
    while (peer.hasPendingDatagrams() || peer.waitForReadyRead(50)) {
        QByteArray d(int(peer.pendingDatagramSize()), 0);
        peer.readDatagram(d.data(), d.size());
        packets.append(d);
    }
    // This will be the index of the first packet after the pause; the one before it is the last
    // ahead of the gap.
    const int beforeGap = packets.size();
    input.pause(false);
    QVERIFY(collect(beforeGap + 3));
    // The writer is stopped before the input it draws from, and both threads must end before the
    // locals they use are destroyed.
    for (VirtualDevice *d : {static_cast<VirtualDevice *>(&writer), static_cast<VirtualDevice *>(&input)}) {
        d->stopStream();
        d->stopThreadWithNoConnectedDevices();
        QVERIFY(d->wait(5000));
    }

    // Plausible figures, in ms and samples per second; the writer does not time its bodies.
    auto figure = [&](TAL::ProfilingStatNameType metric, TAL::CallStatValueType value) {
        return writer.getProfilingStats(metric, value).toDouble();
    };
    QVERIFY(figure(TAL::PROF_WRITE_DURATION, TAL::VAL_MAX) > 0);
    // On average a write has to fit into the 20 ms packet time.
    QVERIFY(figure(TAL::PROF_WRITE_DURATION, TAL::VAL_AVG) < 20);
    const double readInterval = figure(TAL::PROF_READ_INTERVAL, TAL::VAL_AVG);
    QVERIFY2(readInterval > 5 && readInterval < 60, qPrintable(QString::number(readInterval)));
    // PCMU nominally gives 8000 samples a second; the bounds leave room for load.
    const double rate = figure(TAL::PROF_WRITE_RATE, TAL::VAL_LAST);
    QVERIFY2(rate > 2000 && rate < 12000, qPrintable(QString::number(rate)));
    QCOMPARE(writer.getProfilingStats(TAL::PROF_THREAD_BODY_INTERVAL, TAL::VAL_MAX), QStringLiteral("0"));

    QVERIFY(quint8(packets[0][1]) & 0x80); // the first packet of the writer's life is marked
    QCOMPARE(quint8(packets[0][1]) & 0x7f, 0);
    int first = -1, count = 0;
    for (int i = 0; i < packets.size(); ++i) {
        if ((quint8(packets[i][1]) & 0x7f) != 101)
            continue;
        if (first < 0)
            first = i;
        ++count;
        // All packets of one event carry the timestamp of its start, and only the first is marked.
        QCOMPARE(be32(packets[i], 4), be32(packets[first], 4));
        QCOMPARE(bool(quint8(packets[i][1]) & 0x80), i == first);
        QCOMPARE(quint8(packets[i][12]), quint8(5));
    }
    QCOMPARE(count, 7); // 100 ms: five packets and two repeated ends
    // Byte 13 is the second payload byte, whose top bit is the end flag.
    QCOMPARE(int(quint8(packets[first + 6][13]) & 0x80), 0x80);
    // The event takes the timestamp after the last audio packet, and audio resumes 160 after that,
    // so the seven packets together advance it by a single packet time.
    QCOMPARE(be32(packets[first - 1], 4) + 160, be32(packets[first], 4));
    QCOMPARE(be32(packets[first + 7], 4), be32(packets[first], 4) + 160);
    for (int i = 1; i < first; ++i)
        QCOMPARE(be32(packets[i], 4) - be32(packets[i - 1], 4), 160u);
    // The joined tone is what the audio packets carry (u-law 0xff and 0x7f are silence).
    int toned = 0;
    for (const QByteArray &p : qAsConst(packets)) {
        if ((quint8(p[1]) & 0x7f) != 0 || p.size() != 12 + 160)
            continue;
        // The count includes the 12 header bytes, so a tone packet may reach a few; fewer than 20
        // in 172 marks it as tone.
        const int quiet = p.count(char(0xff)) + p.count(char(0x7f));
        toned += quiet < 20;
    }
    QVERIFY2(toned > 10, qPrintable(QString::number(toned)));
    // The suppressed periods advanced the timestamp by whole packets.
    const quint32 gap = be32(packets[beforeGap], 4) - be32(packets[beforeGap - 1], 4);
    QVERIFY2(gap > 160 && gap % 160 == 0, qPrintable(QString::number(gap)));
    QVERIFY(memory->texts()
                .join(QLatin1Char('\n'))
                .contains(QStringLiteral("VAD is enabled...no data will be sent on the network")));
    // The digit never reaches the log.
    const QStringList dtmfLines = memory->texts().filter(QStringLiteral("Sending a DTMF for"));
    // An empty list would let the loop below pass without checking a line.
    QVERIFY(!dtmfLines.isEmpty());
    for (const QString &line : dtmfLines)
        QVERIFY2(!line.contains(QStringLiteral("5 (char)")) && line.contains(QStringLiteral("* (char) * (rtpcode)")),
                 qPrintable(line));
}

// End A measures the round trip with telephone events and B answers with its own. Both ends have a
// session, a reader and a writer, and share one clock.
void TestNetworkDevices::rttProbeBetweenTwoEnds()
{
    MediaFixture fixture;
    fixture.startClock(1);
    struct End {
        End(MediaFixture &f, const QString &n)
            : session(n, f.dir.filePath(QStringLiteral("rtp.log")))
            , reader(n + QStringLiteral(" reader"), &f.registry)
            , writer(n + QStringLiteral(" writer"), &f.registry)
        {
            session.createNewRtpSession(0, 20000, 30000, false, QHostAddress::LocalHost);
            reader.bindCodec(pcmu(), nullptr, 20000);
            writer.bindCodec(pcmu(), nullptr, 20000);
            reader.setRtpFlowPointer(&session);
            writer.setRtpFlowPointer(&session);
            // Direct connections run the writer's slot in whichever thread the session emits from,
            // without waiting for an event loop.
            QObject::connect(&session,
                             &TALRtpSession::rttMeasureResponseRequested,
                             &writer,
                             &NetworkAudioWriterThread::sendRttMeasureResponse,
                             Qt::DirectConnection);
            QObject::connect(&session,
                             &TALRtpSession::rttMeasureRequested,
                             &writer,
                             &NetworkAudioWriterThread::sendRttMeasureRequest,
                             Qt::DirectConnection);
        }
        // Needs the peer's port, so both ends must be constructed before either is started.
        void go(int peerPort)
        {
            session.addRtpDestination(QStringLiteral("127.0.0.1"), peerPort, 0, 160);
            reader.start();
            writer.start();
            reader.startStream();
            writer.startStream();
        }
        void stop()
        {
            for (VirtualDevice *d : {static_cast<VirtualDevice *>(&reader), static_cast<VirtualDevice *>(&writer)}) {
                d->stopStream();
                d->stopThreadWithNoConnectedDevices();
                d->wait(5000);
            }
        }
        // Declared first and so destroyed last: the reader and the writer hold pointers to it.
        TALRtpSession session;
        NetworkAudioReaderThread reader;
        NetworkAudioWriterThread writer;
    };
    End a(fixture, QStringLiteral("A")), b(fixture, QStringLiteral("B"));
    a.session.enableRttDtmfMeasure(20, 400);
    b.session.enableRttDtmfResponse(20, 8000);
    // B's reader reports each of A's requests as an event, so this spy counts requests, answered
    // or not.
    QSignalSpy bEvents(&b.reader, &NetworkAudioReaderThread::sigDtmfStarted);
    a.go(b.session.getLocalRtpPort());
    b.go(a.session.getLocalRtpPort());
    QTRY_VERIFY_WITH_TIMEOUT(a.reader.getDtmfRttUsecs() > 0, 20000);
    // Within B's 8 s pause only the first request is answered.
    QTRY_VERIFY_WITH_TIMEOUT(bEvents.count() >= 3, 20000);
    a.stop();
    b.stop();
    // B answers at the first packet of the request, on its next play period: well under a second.
    QVERIFY2(a.reader.getDtmfRttUsecs() > 0 && a.reader.getDtmfRttUsecs() < 1000000,
             qPrintable(QString::number(a.reader.getDtmfRttUsecs())));
    // B's answering is switched off by its first reply and is still off here, as the pause has not
    // run out.
    QVERIFY(!b.session.isRttResponseEnabled());
    QCOMPARE(a.reader.getNetStats().get(TAL::STAT_RTP_PKT_RX, TAL::VAL_LAST).toInt() > 10, true);
}

QTEST_GUILESS_MAIN(TestNetworkDevices)
#include "tst_networkdevices.moc"
