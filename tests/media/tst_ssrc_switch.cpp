// The network reader against a paced far end on the signalled address. A stream switched to a new
// SSRC without new signalling (music on hold, a bridged transfer) is played within 100 ms of its
// first packet; a forged stream from the same address, interleaved with the live one, never is.
#include "MediaTestDevices.h"
#include "PacedRtpSender.h"

#include "NetMediaFlow.h"
#include "NetworkAudioReaderThread.h"
#include "PCMU_Codec.h"
#include "TALRtpSession.h"

#include <QtTest/QTest>

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// u-law bytes that decode to silence, a large positive and a large negative sample: each stream
// of a case is told by the sign of what it plays.
constexpr unsigned char silentByte = 0xFF;
constexpr unsigned char positiveByte = 0x80;
constexpr unsigned char negativeByte = 0x00;

enum Heard { Silence, Positive, Negative, kinds };

// Counts what the reader plays by stream, with the monotonic time of each stream's first packet.
class ListeningReader : public NetworkAudioReaderThread
{
public:
    using NetworkAudioReaderThread::NetworkAudioReaderThread;
    std::atomic<int> count[kinds] = {};
    std::atomic<qint64> firstNs[kinds] = {};

protected:
    int appendMediaToRing(const char *pcm, quint64 usecs) override
    {
        const qint16 sample = reinterpret_cast<const qint16 *>(pcm)[usecs * 8 / 1000 / 2];
        const Heard kind = sample > 1000 ? Positive : sample < -1000 ? Negative : Silence;
        qint64 none = 0;
        firstNs[kind].compare_exchange_strong(none, PacedRtpSender::monotonicNs());
        ++count[kind];
        return NetworkAudioReaderThread::appendMediaToRing(pcm, usecs);
    }
};

// A UDP socket on 127.0.0.1 for the far end's senders.
struct FarSocket {
    FarSocket()
    {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &size) == 0)
            port = ntohs(a.sin_port);
    }
    ~FarSocket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int fd = -1;
    quint16 port = 0;
};

// A reader playing the session of a call whose far end is `far`, on a running media clock.
struct CallRig {
    explicit CallRig(const FarSocket &far)
        : session(QStringLiteral("1"), fixture.dir.filePath(QStringLiteral("rtp.log")))
        , reader(QStringLiteral("reader"), &fixture.registry)
    {
        fixture.startClock(1);
        session.createNewRtpSession(0, 20000, 30000, false, QHostAddress::LocalHost);
        session.addRtpDestination(QStringLiteral("127.0.0.1"), far.port, 0, 160);
        reader.setRtpFlowPointer(&session);
        reader.setMediaFlowPointer(&flow);
        reader.bindCodec(QSharedPointer<MediaCodec>(
                             new PCMU_Codec(MediaCodecInfo(0, QStringLiteral("PCMU"), 8000, 2, 1, true), nullptr)),
                         nullptr,
                         20000);
    }
    bool start()
    {
        reader.start(QThread::TimeCriticalPriority);
        return QTest::qWaitFor([&] {
                   return reader.isRunning();
               })
            && reader.startStream() == 0;
    }
    ~CallRig()
    {
        reader.stopStream();
        reader.stopThreadWithNoConnectedDevices();
        reader.wait(5000);
    }
    MediaFixture fixture;
    NetMediaFlow flow{1};
    TALRtpSession session;
    ListeningReader reader;
};

const char *payloadOf(unsigned char byte)
{
    static char payloads[256][160];
    static std::once_flag filled;
    std::call_once(filled, [] {
        for (int b = 0; b < 256; ++b)
            memset(payloads[b], b, 160);
    });
    return payloads[byte];
}
} // namespace

class TestSsrcSwitch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void switchedStreamHeardAtOnce();
    void interleavedForgeryNeverPlayed();
};

void TestSsrcSwitch::switchedStreamHeardAtOnce()
{
    FarSocket far;
    QVERIFY(far.port != 0);
    CallRig rig(far);
    QVERIFY(rig.start());
    // Three streams of 50 packets (a second) each, one after the other from the same address: their
    // own SSRC, sequence numbers and timestamps, as a relay switching its source sends them.
    constexpr quint32 perStream = 50;
    const unsigned char bytes[3] = {silentByte, positiveByte, negativeByte};
    std::atomic<qint64> switchNs[3] = {};
    {
        PacedRtpSender sender(
            far.fd,
            quint16(rig.session.getLocalRtpPort()),
            0,
            [&](quint32 i) {
                return payloadOf(bytes[qMin<quint32>(i / perStream, 2)]);
            },
            [&](quint32 i, qint64 ns) {
                if (i % perStream == 0 && i / perStream < 3)
                    switchNs[i / perStream] = ns;
            },
            [&](quint32 i, quint32 &ssrc, quint16 &seq, quint32 &timestamp) {
                const quint32 stream = qMin<quint32>(i / perStream, 2);
                ssrc = 0x51000 + stream;
                seq = quint16(stream * 20011 + i);
                timestamp = stream * 0x01000193u + i * 160;
            });
        QTRY_VERIFY_WITH_TIMEOUT(rig.reader.count[Negative] > 20, 10000);
    }
    for (const Heard kind : {Positive, Negative}) {
        const qint64 delayMs = (rig.reader.firstNs[kind] - switchNs[kind]) / 1000000;
        qInfo("stream %d first played %lld ms after its first packet", int(kind), delayMs);
        QVERIFY2(rig.reader.firstNs[kind] > 0 && delayMs <= 100, qPrintable(QString::number(delayMs)));
    }
    // Each stream was played nearly whole: its probation costs a packet, the switch two more.
    QVERIFY2(rig.reader.count[Positive] >= int(perStream) - 6, qPrintable(QString::number(rig.reader.count[Positive])));
}

void TestSsrcSwitch::interleavedForgeryNeverPlayed()
{
    FarSocket far;
    QVERIFY(far.port != 0);
    CallRig rig(far);
    QVERIFY(rig.start());
    const quint16 port = quint16(rig.session.getLocalRtpPort());
    PacedRtpSender live(far.fd, port, 0, [](quint32) {
        return payloadOf(positiveByte);
    });
    QTest::qWait(10);
    // From the same address and port, in sequence, halfway between the live packets.
    {
        PacedRtpSender forged(
            far.fd,
            port,
            0,
            [](quint32) {
                return payloadOf(negativeByte);
            },
            {},
            [](quint32 i, quint32 &ssrc, quint16 &seq, quint32 &timestamp) {
                ssrc = 0xF0F0F0F0u;
                seq = quint16(40000 + i);
                timestamp = 0x5000000u + i * 160;
            });
        QTest::qWait(1500);
    }
    QTest::qWait(100);
    qInfo("live packets played %d, forged %d, dropped %llu",
          rig.reader.count[Positive].load(),
          rig.reader.count[Negative].load(),
          (unsigned long long)rig.session.droppedOtherSourcePackets());
    QVERIFY(rig.reader.count[Positive] > 50);
    QCOMPARE(rig.reader.count[Negative].load(), 0);
    QVERIFY(rig.session.droppedOtherSourcePackets() > 50);
}

QTEST_GUILESS_MAIN(TestSsrcSwitch)
#include "tst_ssrc_switch.moc"
