// The RTP/RTCP session and its flow wrapper over loopback, decoded by tshark where it is installed.
#include "RTPPacket.h"
#include "RTPSourceData.h"
#include "TALRtpSession.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QTest>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
// Builds an RTP packet by hand, so a test can choose SSRC, sequence number and timestamp freely.
// The default payload of 160 bytes is 20 ms of PCMU.
QByteArray rtp(quint8 pt, quint16 seq, quint32 ts, quint32 ssrc, const QByteArray &payload = QByteArray(160, 'x'))
{
    QByteArray packet(12, 0);
    // Version 2 with no padding, no extension and no contributing sources, so the header is
    // exactly 12 bytes.
    packet[0] = char(0x80);
    // The top bit of this byte is the marker, so a payload type below 128 leaves it clear.
    packet[1] = char(pt);
    packet[2] = char(seq >> 8);
    packet[3] = char(seq);
    // Most significant byte first: i = 0 shifts by 24 and i = 3 by 0, which fills bytes 4 to 7
    // with the timestamp and 8 to 11 with the SSRC.
    for (int i = 0; i < 4; ++i) {
        packet[4 + i] = char(ts >> (24 - 8 * i));
        packet[8 + i] = char(ssrc >> (24 - 8 * i));
    }
    return packet + payload;
}

// Two sessions on loopback, each the other's destination once connect() has returned true.
struct Pair {
    Pair(QTemporaryDir &dir)
        : a(QStringLiteral("1"), dir.filePath(QStringLiteral("rtp.log")))
        , b(QStringLiteral("2"), dir.filePath(QStringLiteral("rtp.log")))
    {
    }
    bool connect()
    {
        // Both sessions are created before either gets a destination, because each needs the port
        // that the other has bound. The first failure ends the attempt.
        if (a.createNewRtpSession(0, 30000, 40000, false, QHostAddress::LocalHost) != 0
            || b.createNewRtpSession(0, 30000, 40000, false, QHostAddress::LocalHost) != 0)
            return false;
        return a.addRtpDestination(QStringLiteral("127.0.0.1"), b.getLocalRtpPort(), 0, 160) == 0
            && b.addRtpDestination(QStringLiteral("127.0.0.1"), a.getLocalRtpPort(), 0, 160) == 0;
    }
    TALRtpSession a, b;
};

// Takes every queued packet of a session.
QList<QPair<quint16, quint32>> drain(talrtp::RTPSession &s)
{
    // Returns sequence number and timestamp of each packet. Callers add up the results of several
    // calls, since a call returns just what has arrived by then.
    QList<QPair<quint16, quint32>> out;
    // Poll() takes in what waits on the socket; the packets are then read between
    // BeginDataAccess() and EndDataAccess().
    s.Poll();
    s.BeginDataAccess();
    // Asks for the first source with data again after the inner loop has emptied one, and so ends
    // when no source has packets left.
    while (s.GotoFirstSourceWithData()) {
        while (talrtp::RTPPacket *p = s.GetNextPacket()) {
            out.append({p->GetSequenceNumber(), p->GetTimestamp()});
            // GetNextPacket() hands the packet over to the caller, who must give it back for
            // deletion after reading its fields.
            s.DeletePacket(p);
        }
    }
    s.EndDataAccess();
    return out;
}
} // namespace

class TestRtpSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void addressText_data();
    void addressText();
    void creationAndDestination();
    void foreignSourcesDropped();
    void latchesFirstSourceBehindNat();
    void rtcpReportsAndTshark();
    void rttProbeVolumeAndTimers();
    void destroyWhileSending();
    void lockedToOneSource();
    void ownStreamReflectedBack();
    void jitterFromArrivalTime();
};

void TestRtpSession::addressText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("ip");
    // Each part becomes one byte, the first on top: 192, 168, 10, 20 are C0, A8, 0A, 14.
    QTest::newRow("plain") << "192.168.10.20" << quint32(0xC0A80A14);
    // 300 is 0x12C, of which the low byte 2C stays; the parts beside it are not touched by the
    // excess.
    QTest::newRow("low byte of a large part") << "10.0.0.300" << quint32(0x0A00002C);
    // A part that is not a number counts as 0, and the parts after it are still read.
    QTest::newRow("text part") << "10.x.0.1" << quint32(0x0A000001);
}

void TestRtpSession::addressText()
{
    QFETCH(QString, text);
    QFETCH(quint32, ip);
    const auto address = TALRtpSession::translateQString2RTPAddress(text, 40000);
    QCOMPARE(address.GetIP(), ip);
    QCOMPARE(int(address.GetPort()), 40000);
    // The way back must give the same text, which would show two byte orders that do not match.
    QCOMPARE(TALRtpSession::translateRTPAddress2QString(
                 TALRtpSession::translateQString2RTPAddress(QStringLiteral("192.168.10.20"), 1)),
             QStringLiteral("192.168.10.20"));
}

void TestRtpSession::creationAndDestination()
{
    QTemporaryDir dir;
    TALRtpSession session(QStringLiteral("7"), dir.filePath(QStringLiteral("rtp.log")));
    QCOMPARE(session.createNewRtpSession(0, 31000, 39000, false, QHostAddress::LocalHost), 0);
    const int first = session.getLocalRtpPort();
    // RTP takes an even port and leaves the odd one above it for RTCP. Both ends of the given
    // range are allowed.
    QVERIFY(first >= 31000 && first <= 39000 && first % 2 == 0);
    // Created again on an active session: a new session, bound anew.
    QCOMPARE(session.createNewRtpSession(0, 31000, 39000, false, QHostAddress::LocalHost), 0);
    QVERIFY(session.IsActive());

    // The peer is a plain UDP socket, so the checks below look at the bytes on the wire and not at
    // another session's reading of them.
    QUdpSocket peer;
    QVERIFY(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
    QCOMPARE(session.addRtpDestination(QStringLiteral("127.0.0.1"), peer.localPort(), 264, 160), 0);
    QCOMPARE(session.getTimestampIncrement(), 160u);
    QCOMPARE(session.getCurrentDestination().GetPort(), peer.localPort());
    // The same address cannot be added twice; the call reports an error instead of 0.
    QCOMPARE(session.addRtpDestination(QStringLiteral("127.0.0.1"), peer.localPort(), 8, 160), -613);

    const QByteArray payload(160, '\x55');
    QCOMPARE(session.SendPacket(payload.constData(), size_t(payload.size())), 0);
    QCOMPARE(session.SendPacket(payload.constData(), size_t(payload.size())), 0);
    // 2989 bytes of payload and 12 of header make 3001, one more than the limit.
    QVERIFY(session.SendPacket(QByteArray(2989, 0).constData(), 2989) < 0); // over 3000 bytes
    QList<QByteArray> got;
    QElapsedTimer t;
    t.start();
    // Pending datagrams are looked for first, because waitForReadyRead() waits for a new arrival
    // and could miss one that is already queued.
    while (got.size() < 2 && t.elapsed() < 5000) {
        if (peer.hasPendingDatagrams() || peer.waitForReadyRead(100)) {
            QByteArray d(int(peer.pendingDatagramSize()), 0);
            peer.readDatagram(d.data(), d.size());
            got.append(d);
        }
    }
    QCOMPARE(got.size(), 2);
    QCOMPARE(quint8(got[0][1]), quint8(8)); // 264: its low 8 bits, no marker
    // The bytes go through quint8 before they are widened; as a signed char, 0xA0 would fill the
    // upper bits with ones.
    const auto ts = [](const QByteArray &d) {
        return (quint32(quint8(d[4])) << 24) | (quint32(quint8(d[5])) << 16) | (quint32(quint8(d[6])) << 8)
            | quint8(d[7]);
    };
    // The first timestamp need not be known: the unsigned difference is 160 even if the value
    // wraps between the two packets.
    QCOMPARE(ts(got[1]) - ts(got[0]), 160u);
    QCOMPARE(got[0].mid(12), payload);
}

void TestRtpSession::foreignSourcesDropped()
{
    QTemporaryDir dir;
    Pair pair(dir);
    QVERIFY(pair.connect());
    // Same host address as the real peer but another port, so a filter on the address alone would
    // let these packets in.
    QUdpSocket intruder;
    QVERIFY(intruder.bind(QHostAddress(QHostAddress::LocalHost), 0));
    // Foreign and genuine packets alternate, so dropping the one must not cost the other: five of
    // each are sent, five taken and five counted as dropped.
    for (quint16 i = 0; i < 5; ++i) {
        intruder.writeDatagram(rtp(0, i, i * 160u, 0xBADBAD),
                               QHostAddress::LocalHost,
                               quint16(pair.a.getLocalRtpPort()));
        QVERIFY(pair.b.SendPacket("abcd", 4) == 0);
    }
    QList<QPair<quint16, quint32>> got;
    QElapsedTimer t;
    t.start();
    while (got.size() < 5 && t.elapsed() < 5000) {
        got += drain(pair.a);
        QTest::qWait(10);
    }
    QCOMPARE(got.size(), 5);
    QTRY_COMPARE(int(pair.a.droppedForeignPackets()), 5);
    pair.a.BeginDataAccess();
    // The one source is the other session. A dropped packet must not even leave an entry for its
    // SSRC.
    QCOMPARE(pair.a.GetSourceCount(), 1);
    QVERIFY(pair.a.GetSourceInfo(0xBADBAD) == nullptr);
    pair.a.EndDataAccess();
}

void TestRtpSession::latchesFirstSourceBehindNat()
{
    talrtp::RTPSession session;
    talrtp::RTPSessionParams params;
    // With this set, the session takes the address of the first packet it accepts as the real far
    // end, as is needed when a NAT changes the address that the peer announced.
    params.latchFirstSource = true;
    talrtp::RTPUDPv4TransmissionParams transmission;
    transmission.bindIP = 0x7f000001;
    // With 0 the system picks the port, which is read back with GetLocalPort() below.
    transmission.portbase = 0;
    QCOMPARE(session.Create(params, transmission), 0);
    QUdpSocket nat, other;
    QVERIFY(nat.bind(QHostAddress(QHostAddress::LocalHost), 0) && other.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const quint16 port = session.GetLocalPort();
    // Nothing is accepted before the answer gave a destination.
    nat.writeDatagram(rtp(0, 1, 160, 1), QHostAddress::LocalHost, port);
    // The condition is tried again until the datagram has come in; each try drains the session,
    // and that must yield nothing while the counter goes to 1.
    QTRY_VERIFY(drain(session).isEmpty() && session.droppedForeignPackets() == 1);
    // Port 9 is not the port of either socket, so what comes next can pass only through the latch
    // and not by matching the destination.
    QCOMPARE(session.AddDestination(talrtp::RTPIPv4Address(0x7f000001, 9)), 0); // the address in the SDP
    nat.writeDatagram(rtp(0, 2, 320, 1), QHostAddress::LocalHost, port);
    // Each drain removes what it returns, so the count has to be kept across the repeated tries.
    int taken = 0;
    QTRY_VERIFY((taken += drain(session).size()) == 1);
    // Same host, same SSRC and the next sequence number; the port alone differs from the latched
    // one, and that is enough to be dropped.
    other.writeDatagram(rtp(0, 3, 480, 1), QHostAddress::LocalHost, port);
    QTRY_VERIFY(drain(session).isEmpty() && session.droppedForeignPackets() == 2);
    // Replies go to the latched address.
    QCOMPARE(session.SetDefaultPayloadType(0), 0);
    QCOMPARE(session.SendPacket("abcd", 4), 0);
    // This socket has received nothing so far, so a datagram here shows that the reply left port 9
    // aside.
    QVERIFY(nat.waitForReadyRead(5000));
}

void TestRtpSession::rtcpReportsAndTshark()
{
    QTemporaryDir dir;
    Pair pair(dir);
    QVERIFY(pair.connect());
    const QString tshark = QStandardPaths::findExecutable(QStringLiteral("tshark"));
    const QString capture = dir.filePath(QStringLiteral("rtp.pcap"));
    const int pa = pair.a.getLocalRtpPort(), pb = pair.b.getLocalRtpPort();
    QProcess dumper;
    // tshark is optional here: without it the traffic still runs and the sessions' own counters
    // are still checked.
    if (!tshark.isEmpty()) {
        dumper.start(tshark,
                     {QStringLiteral("-i"),
                      QStringLiteral("lo"),
                      QStringLiteral("-q"),
                      QStringLiteral("-w"),
                      capture,
                      QStringLiteral("-f"),
                      QStringLiteral("udp and (port %1 or port %2 or port %3 or port %4)")
                          .arg(pa)
                          .arg(pa + 1)
                          .arg(pb)
                          .arg(pb + 1)});
        QVERIFY(dumper.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(capture), 60000);
        // The capture file can exist a little before packets are recorded, hence the extra half
        // second.
        QTest::qWait(500);
    }
    // 3.5 s of 20 ms packets both ways.
    const QByteArray payload(160, '\x7f');
    QElapsedTimer t;
    t.start();
    int sent = 0;
    // Each pass takes at least about 20 ms, so each side sends at most some 175 packets. The
    // limits below, 100 received and 200 captured in both directions together, leave room for a
    // slow machine.
    while (t.elapsed() < 3500) {
        pair.a.SendPacket(payload.constData(), size_t(payload.size()));
        pair.b.SendPacket(payload.constData(), size_t(payload.size()));
        ++sent;
        QTest::qWait(20);
        // Draining also polls the sessions, and it keeps the received packets from piling up
        // during the run.
        drain(pair.a);
        drain(pair.b);
    }
    QVERIFY(pair.a.rtcpPacketsSent() >= 2);
    QVERIFY(pair.b.rtcpPacketsSent() >= 2);
    pair.b.BeginDataAccess();
    // A source is looked up by SSRC, so a's own SSRC leads to what b has recorded about a's
    // stream. The entry is used only before EndDataAccess().
    talrtp::RTPSourceData *fromA = pair.b.GetSourceInfo(pair.a.GetLocalSSRC());
    QVERIFY(fromA);
    QCOMPARE(fromA->INF_GetCumulativeLost(), 0);
    QVERIFY(fromA->INF_GetNumPacketsReceived() > 100);
    pair.b.EndDataAccess();
    if (tshark.isEmpty())
        QSKIP("tshark is not installed");
    QTest::qWait(300);
    dumper.terminate();
    QVERIFY(dumper.waitForFinished(10000));

    QProcess decode;
    // These ports say nothing to tshark, so all four are named. Fields come separated by tabs in
    // the order of the -e options: protocol 0, report types 1, malformed 3.
    decode.start(tshark, {QStringLiteral("-r"), capture,
                          QStringLiteral("-d"), QStringLiteral("udp.port==%1,rtp").arg(pa),
                          QStringLiteral("-d"), QStringLiteral("udp.port==%1,rtp").arg(pb),
                          QStringLiteral("-d"), QStringLiteral("udp.port==%1,rtcp").arg(pa + 1),
                          QStringLiteral("-d"), QStringLiteral("udp.port==%1,rtcp").arg(pb + 1),
                          QStringLiteral("-T"), QStringLiteral("fields"),
                          QStringLiteral("-e"), QStringLiteral("_ws.col.Protocol"),
                          QStringLiteral("-e"), QStringLiteral("rtcp.pt"),
                          QStringLiteral("-e"), QStringLiteral("rtcp.ssrc.high_seq"),
                          QStringLiteral("-e"), QStringLiteral("_ws.malformed"),
                          QStringLiteral("-e"), QStringLiteral("_ws.expert")});
    QVERIFY(decode.waitForFinished(30000));
    const QString out = QString::fromUtf8(decode.readAllStandardOutput());
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int rtpPackets = 0, reports = 0;
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char('\t'));
        QVERIFY2(f.value(3).isEmpty(), qPrintable(line));
        if (f.value(0) == QLatin1String("RTP"))
            ++rtpPackets;
        if (f.value(0) == QLatin1String("RTCP")) {
            ++reports;
            // RFC 3550 wants each compound packet to begin with a sender report (200) or a
            // receiver report (201); the source description (202) with the CNAME comes next.
            QVERIFY2(f.value(1).startsWith(QLatin1String("200,202")) || f.value(1).startsWith(QLatin1String("201,202")),
                     qPrintable(line));
        }
    }
    QVERIFY2(rtpPackets > 200, qPrintable(QString::number(rtpPackets)));
    // Two reports from each side, the same number that the sessions' counters had to show above.
    QVERIFY(reports >= 4);
}

void TestRtpSession::rttProbeVolumeAndTimers()
{
    QTemporaryDir dir;
    TALRtpSession session(QStringLiteral("3"), dir.filePath(QStringLiteral("rtp.log")));
    // The volume changes with every call and comes round after 64: the first call gives 1, the
    // loop makes 62 more, and the 64th gives 0.
    QCOMPARE(int(session.getRttRequestDtmfVolume()), 1);
    for (int i = 2; i < 64; ++i)
        session.getRttRequestDtmfVolume();
    QCOMPARE(int(session.getRttRequestDtmfVolume()), 0);

    // Periods of a minute and more keep their length (65536 ms must not become 0).
    for (quint32 ms : {500u, 65536u, 70000u}) {
        // In 16 bits 65536 would turn into 0 and 70000 into 4464; 500 is the ordinary case beside
        // them.
        session.enableRttDtmfMeasure(20, ms);
        QVERIFY(session.isRttRequestTimerActive());
        QCOMPARE(session.getRttRequestIntervalMs(), int(ms));
    }
    // An interval of 0 stops the timer, yet the new code is still stored.
    session.enableRttDtmfMeasure(21, 0);
    QVERIFY(!session.isRttRequestTimerActive());
    QCOMPARE(int(session.getRttRequestDtmfCode()), 21);

    session.enableRttDtmfResponse(20, 200);
    QVERIFY(session.isRttResponseEnabled());
    session.disableRttResponse();
    // Enabling again is delayed: straight after the call the response is still off, and it comes
    // on later by itself.
    session.triggerReEnableRttResponse();
    QVERIFY(!session.isRttResponseEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(session.isRttResponseEnabled(), 5000);

    session.startRttTimeMeasure();
    QVERIFY(session.isRttRequestPending());
    QTest::qWait(20);
    // The result is in nanoseconds. 15 ms is asked for after a wait of 20, because timers may fire
    // a little early.
    QVERIFY(session.stopRttTimeMeasure() >= 15 * 1000000LL);
    QVERIFY(!session.isRttRequestPending());
    QCOMPARE(session.setRTPSessionDSCP(46), 0);
    QCOMPARE(int(session.getSessionDscp()), 46);
}

void TestRtpSession::destroyWhileSending()
{
    // Writers keep sending while the session is destroyed and made again: a send either goes
    // out on the session's socket or finds no session, never a closed (or reused) descriptor.
    QUdpSocket peer;
    QVERIFY(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
    talrtp::RTPSession session;
    talrtp::RTPSessionParams params;
    talrtp::RTPUDPv4TransmissionParams transmission;
    transmission.bindIP = 0x7f000001;
    transmission.portbase = 0;
    // Destination, payload type and timestamp increment are set again each time, since a newly
    // created session has none of them and could not send.
    const auto create = [&] {
        return session.Create(params, transmission) == 0
            && session.AddDestination(talrtp::RTPIPv4Address(0x7f000001, peer.localPort())) == 0
            && session.SetDefaultPayloadType(0) == 0 && session.SetDefaultTimestampIncrement(160) == 0;
    };
    QVERIFY(create());
    // Four writer threads and this one share these values, hence the atomics.
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0}, failed{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < 4; ++i)
        writers.emplace_back([&] {
            while (!stop.load()) {
                // 0 counts as sent and ERR_RTP_SENDFAILED as failed. Any other code adds 0: the
                // writer met a session that was gone or not yet set up, which is expected here.
                const int result = session.SendPacket("abcd", 4);
                (result == 0 ? sent : failed) += result == 0 || result == talrtp::ERR_RTP_SENDFAILED ? 1 : 0;
            }
        });
    // A failure ends the loop through this flag and is checked only after the threads are joined.
    // A QVERIFY inside the loop would return with running threads, and destroying a joinable
    // std::thread ends the program.
    bool recreated = true;
    for (int round = 0; round < 300 && recreated; ++round) {
        session.Destroy();
        recreated = create();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    // Stop first, then join, then read the counters: only after the join are they final.
    stop.store(true);
    for (std::thread &writer : writers)
        writer.join();
    QVERIFY(recreated);
    // Without a single success the zero failures below would prove nothing.
    QVERIFY(sent.load() > 0);
    QCOMPARE(failed.load(), 0);
}

namespace
{
// A far end on loopback: an RTP socket and the RTCP socket above it.
struct FarEnd {
    bool bind()
    {
        // The system picks the RTP port, but the next one may be taken. Then the first socket is
        // closed and another pair tried, up to 50 times.
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (!socket.bind(QHostAddress(QHostAddress::LocalHost), 0))
                return false;
            if (rtcp.bind(QHostAddress(QHostAddress::LocalHost), quint16(socket.localPort() + 1)))
                return true;
            socket.close();
        }
        return false;
    }
    void send(talrtp::RTPSession &to, quint32 ssrc, quint16 seq)
    {
        // The timestamp follows from the sequence number at 160 units a packet, so packets sent 20
        // ms apart look like a steady 8000 Hz stream.
        socket.writeDatagram(::rtp(0, seq, seq * 160u, ssrc), QHostAddress::LocalHost, to.GetLocalPort());
    }
    QUdpSocket socket;
    QUdpSocket rtcp;
};

bool createToward(talrtp::RTPSession &session, const FarEnd &far, double rtcpInterval = 5.0)
{
    talrtp::RTPSessionParams params;
    // The interval is in seconds; a test that waits for a report passes a shorter one.
    params.minimumRTCPTransmissionInterval = rtcpInterval;
    talrtp::RTPUDPv4TransmissionParams transmission;
    transmission.bindIP = 0x7f000001;
    transmission.portbase = 0;
    return session.Create(params, transmission) == 0
        && session.AddDestination(talrtp::RTPIPv4Address(0x7f000001, far.socket.localPort())) == 0;
}

// The SSRCs of every queued packet, in order.
QList<quint32> drainSsrcs(talrtp::RTPSession &s)
{
    QList<quint32> out;
    s.Poll();
    s.BeginDataAccess();
    while (s.GotoFirstSourceWithData()) {
        while (talrtp::RTPPacket *p = s.GetNextPacket()) {
            out.append(p->GetSSRC());
            s.DeletePacket(p);
        }
    }
    s.EndDataAccess();
    return out;
}
} // namespace

void TestRtpSession::lockedToOneSource()
{
    FarEnd far;
    QVERIFY(far.bind());
    talrtp::RTPSession session;
    QVERIFY(createToward(session, far));
    constexpr quint32 first = 0x1111, forged = 0xF00D, restarted = 0x2222;
    QList<quint32> heard;
    quint16 seq = 100;
    // Ten packets from one SSRC establish it as the source that the session is locked to.
    for (int i = 0; i < 10; ++i, ++seq) {
        far.send(session, first, seq);
        QTest::qWait(20);
        heard += drainSsrcs(session);
    }
    QCOMPARE(heard, QVector<quint32>(10, first).toList());

    // Forged packets from the far end's own address and port, with another SSRC, in sequence.
    heard.clear();
    // Genuine and forged packets come in turn, so the locked stream never falls silent. Just its
    // 20 packets may be heard, and the 20 forged ones must be counted as dropped.
    for (int i = 0; i < 20; ++i, ++seq) {
        far.send(session, first, seq);
        far.send(session, forged, quint16(5000 + i));
        QTest::qWait(20);
        heard += drainSsrcs(session);
    }
    QCOMPARE(heard, QVector<quint32>(20, first).toList());
    QCOMPARE(int(session.droppedOtherSourcePackets()), 20);

    // The far end restarts its stream with a new SSRC: heard again within 2 s.
    QElapsedTimer sinceRestart;
    sinceRestart.start();
    qint64 heardAfter = -1;
    // Now the old SSRC is silent, which sets a restart apart from the forgery above. The loop
    // would run for about 3 s, longer than the 2 s allowed, so a late switch is measured and not
    // just missed.
    for (quint16 i = 0; i < 150 && heardAfter < 0; ++i) {
        far.send(session, restarted, quint16(30000 + i));
        QTest::qWait(20);
        if (drainSsrcs(session).contains(restarted))
            heardAfter = sinceRestart.elapsed();
    }
    qInfo("the restarted stream was heard after %lld ms", heardAfter);
    QVERIFY(heardAfter >= 0 && heardAfter < 2000);
    // And the lock moved with it.
    far.send(session, first, seq);
    // 30200 lies above the highest number used in the loop, 30149, so these two packets are newer
    // than anything heard from this SSRC.
    far.send(session, restarted, 30200);
    far.send(session, restarted, 30201);
    QTest::qWait(50);
    // The packet of the old SSRC was sent first and is missing from the list: it is now the one
    // shut out.
    QCOMPARE(drainSsrcs(session), (QList<quint32>{restarted, restarted}));
}

// A far end that sends our own packets back (a media loop): the first one is taken for an SSRC
// collision and we change SSRC once; the loop is then known by its address and our SSRC stays.
void TestRtpSession::ownStreamReflectedBack()
{
    FarEnd far;
    QVERIFY(far.bind());
    talrtp::RTPSession session;
    QVERIFY(createToward(session, far));
    QVERIFY(session.SetDefaultPayloadType(0) == 0 && session.SetDefaultTimestampIncrement(160) == 0);
    // Collects the SSRCs seen in our own packets; its size tells how often the session has changed
    // its SSRC.
    QSet<quint32> sent;
    for (int i = 0; i < 50; ++i) {
        QVERIFY(session.SendPacket("abcd", 4) == 0);
        QTest::qWait(20);
        while (far.socket.hasPendingDatagrams()) {
            QByteArray d(int(far.socket.pendingDatagramSize()), 0);
            far.socket.readDatagram(d.data(), d.size());
            // The SSRC stands in bytes 8 to 11 of the RTP header, most significant first.
            sent.insert(quint32(quint8(d[8])) << 24 | quint32(quint8(d[9])) << 16 | quint32(quint8(d[10])) << 8
                        | quint8(d[11]));
            // The packet goes back unchanged from the far end's real address, so it passes the
            // address check and reaches the session with the session's own SSRC.
            far.socket.writeDatagram(d, QHostAddress::LocalHost, session.GetLocalPort());
        }
        // Polls the session in each round, so the reflected packets are taken in before the next
        // one is sent.
        drainSsrcs(session);
    }
    // The SSRC at the start and the one after the single change make 2. Without recognising the
    // loop, each reflected packet could cause another change.
    QVERIFY2(sent.size() <= 2, qPrintable(QString::number(sent.size())));
    // A stream of the far end's own is still heard.
    QList<quint32> heard;
    for (quint16 seq = 0; seq < 5; ++seq) {
        far.send(session, 0x7a7a, seq);
        QTest::qWait(20);
        heard += drainSsrcs(session);
    }
    QVERIFY(heard.contains(0x7a7a));
}

void TestRtpSession::jitterFromArrivalTime()
{
    // Packets 20 ms apart on the wire, read only after the last one came: the jitter is that of
    // the sending (A.8 on the send instants), not of the late reads, and the receiver report says so.
    FarEnd far;
    QVERIFY(far.bind());
    talrtp::RTPSession session;
    QVERIFY(createToward(session, far, 0.5));
    constexpr quint32 ssrc = 0x3333;
    QElapsedTimer clock;
    clock.start();
    double expected = 0;
    qint64 previous = 0;
    for (quint16 i = 0; i < 40; ++i) {
        // Waits for a fixed instant, packet number times 20 ms from the start, so a late wake-up
        // does not shift the packets after it.
        while (clock.nsecsElapsed() < qint64(i) * 20000000)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const qint64 sent = clock.nsecsElapsed();
        far.send(session, ssrc, i);
        if (i > 0) {
            // Difference between the real spacing and the 160 units of the timestamps: 20 ms gives
            // 0, 21 ms gives 168 - 160 = 8, which raises a jitter of 0 to 8 / 16 = 0.5.
            const double d = double(sent - previous) * 8000.0 / 1e9 - 160.0;
            expected += (std::fabs(d) - expected) / 16.0;
        }
        previous = sent;
    }
    // Nothing has been read so far. If arrival were taken at the read, the packets would seem to
    // come together, each difference would be near 160 and the jitter would climb to about 147.
    QTest::qWait(50);
    QCOMPARE(drainSsrcs(session).size(), 40);
    session.BeginDataAccess();
    const talrtp::RTPSourceData *source = session.GetSourceInfo(ssrc);
    QVERIFY(source);
    // The value is copied out because the source entry belongs to the session and is used only
    // before EndDataAccess().
    const double jitter = source->INF_GetJitter();
    session.EndDataAccess();
    qInfo("jitter %.1f units, %.1f expected from the send instants", jitter, expected);
    // 4 units are half a millisecond at 8000 Hz, the room left for delays between sending and
    // arrival.
    QVERIFY2(std::fabs(jitter - expected) <= 4.0, qPrintable(QString::number(jitter)));

    // The next receiver report's block about that source carries the figure.
    quint32 reported = 0;
    bool found = false;
    QElapsedTimer wait;
    wait.start();
    // No more packets are sent, so the jitter stays as read above while the session is polled
    // until its report is due.
    while (!found && wait.elapsed() < 5000) {
        session.Poll();
        while (far.rtcp.hasPendingDatagrams()) {
            QByteArray d(int(far.rtcp.pendingDatagramSize()), 0);
            far.rtcp.readDatagram(d.data(), d.size());
            const auto word = [&d](int at) {
                return (quint32(quint8(d[at])) << 24) | (quint32(quint8(d[at + 1])) << 16)
                    | (quint32(quint8(d[at + 2])) << 8) | quint8(d[at + 3]);
            };
            // A receiver report (PT 201) with one block: its SSRC at 8, its jitter at 20.
            if (d.size() >= 32 && quint8(d[1]) == 201 && (d[0] & 0x1f) >= 1 && word(8) == ssrc) {
                // The report block starts at byte 8: SSRC at 8, loss at 12, highest sequence
                // number at 16, jitter at 20. The block ends at 32, hence the size check.
                reported = word(20);
                found = true;
            }
        }
        QTest::qWait(20);
    }
    QVERIFY(found);
    // The report carries whole units, so the session's figure is cut the same way before
    // comparing: 12.7 is reported as 12.
    QCOMPARE(double(reported), double(quint32(jitter)));
}

QTEST_GUILESS_MAIN(TestRtpSession)
#include "tst_rtpsession.moc"
