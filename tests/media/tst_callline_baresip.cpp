// A call line's media against baresip, in both directions: the line's offer answered by baresip,
// and baresip's offer answered by the line. The test speaks the few SIP messages itself over
// UDP; RTP then flows both ways between the line's devices and baresip.
#include "LineTestEnv.h"

#include "DtmfTone.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "NetworkAudioReaderThread.h"
#include "NetworkAudioWriterThread.h"
#include "ReSdpNegotiator.h"
#include "TimeTicker.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QTest>

#include <functional>
#include <memory>

namespace
{
// Milliseconds, used both for one SIP wait and for one wait on the media counters.
constexpr int kTimeout = 20000;
// baresip's start-up (modules, audio files, network probes) can take long on a loaded machine.
constexpr int kStartTimeout = 60000;

// Returns the value of the first header of that name, or an empty string if there is none. The
// multiline anchor keeps "To" from matching in the middle of a line, and trimming drops the
// carriage return left by the CRLF line end.
QString headerOf(const QByteArray &message, const char *name)
{
    const QString text = QString::fromLatin1(message);
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(QLatin1String(name)),
                                QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    return re.match(text).captured(1).trimmed();
}

// The body starts after the first blank line, so the offset of 4 skips CR LF CR LF. A message
// without that separator gives an empty string.
QString bodyOf(const QByteArray &message)
{
    const int at = message.indexOf("\r\n\r\n");
    return at < 0 ? QString() : QString::fromLatin1(message.mid(at + 4));
}

QString uriIn(const QString &header)
{
    return QRegularExpression(QStringLiteral("<([^>]*)>")).match(header).captured(1);
}

// The test's end of the SIP dialog: one UDP socket on loopback.
class SipSocket
{
public:
    SipSocket()
    {
        // Port 0 lets the system pick a free port. Binding in the constructor makes port() usable
        // at once, which the tests need for the Contact and dial addresses they write before any
        // traffic.
        socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
    }
    quint16 port() const
    {
        return socket.localPort();
    }
    void send(const QString &message, quint16 to)
    {
        socket.writeDatagram(message.toLatin1(), QHostAddress(QHostAddress::LocalHost), to);
    }
    // The first message the predicate accepts; the sender's port goes into `from`.
    QByteArray waitFor(const std::function<bool(const QByteArray &)> &accept, quint16 *from = nullptr)
    {
        // Messages that the predicate refuses are read and dropped, not kept for a later call.
        // Provisional replies and repeated requests fall away like this, so a test has to wait for
        // messages in the order they come. An empty result means that kTimeout has passed.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kTimeout) {
            // The short wait of 200 ms returns control to the loop, so the overall limit is
            // checked even when nothing arrives.
            if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(200))
                continue;
            while (socket.hasPendingDatagrams()) {
                // Sized from the waiting datagram, so a long SDP body is not cut off.
                QByteArray data(int(socket.pendingDatagramSize()), 0);
                quint16 port = 0;
                socket.readDatagram(data.data(), data.size(), nullptr, &port);
                if (accept(data)) {
                    if (from)
                        *from = port;
                    return data;
                }
            }
        }
        return QByteArray();
    }

private:
    QUdpSocket socket;
};

// The socket closes on return, which is what lets baresip bind the same number afterwards.
quint16 freeUdpPort()
{
    QUdpSocket s;
    s.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return s.localPort();
}

// Builds one SIP request with the test's socket as Via and Contact. The caller supplies the tags
// inside `from` and `to`, and picks the CSeq number: an ACK repeats that of its INVITE, a new
// request such as BYE takes its own.
QString request(const QString &method,
                const QString &uri,
                quint16 ourPort,
                const QString &from,
                const QString &to,
                const QString &callId,
                int cseq,
                const QString &body = QString())
{
    // Counts over the whole process, so each request gets its own Via branch. SIP matches
    // transactions by it, and the prefix z9hG4bK is the one RFC 3261 demands. The ACK of a 200 is
    // a transaction of its own and also needs a new branch.
    static int branch = 0;
    QString m = QStringLiteral("%1 %2 SIP/2.0\r\n").arg(method, uri);
    m += QStringLiteral("Via: SIP/2.0/UDP 127.0.0.1:%1;branch=z9hG4bK-line-%2;rport\r\n").arg(ourPort).arg(++branch);
    m += QStringLiteral("From: %1\r\nTo: %2\r\nCall-ID: %3\r\nCSeq: %4 %5\r\n")
             .arg(from, to, callId)
             .arg(cseq)
             .arg(method);
    m += QStringLiteral("Contact: <sip:zcti@127.0.0.1:%1>\r\nMax-Forwards: 70\r\n").arg(ourPort);
    if (!body.isEmpty())
        m += QStringLiteral("Content-Type: application/sdp\r\n");
    // The length is counted in Latin-1 bytes, the encoding that SipSocket::send() uses. The body
    // is joined on after arg(), so a percent sign in it can't be taken for a placeholder.
    m += QStringLiteral("Content-Length: %1\r\n\r\n").arg(body.toLatin1().size()) + body;
    return m;
}
} // namespace

// Each test runs one call through the same stages: start baresip, swap SDP over SIP, run the media
// with carryMediaAndRelease(), send BYE, then look at what baresip recorded. init() and cleanup()
// give every test a new environment and clock.
class TestCallLineBaresip : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void lineOffersBaresipAnswers();
    void baresipOffersLineAnswers();

private:
    bool startBaresip(const QStringList &extraArgs, const QString &account);
    void writeConfig();
    // Starts the line's devices, checks RTP both ways, stops them and releases the line.
    void carryMediaAndRelease(MoIpLineManager &pool, MoIpLine &line, int pt);
    // baresip decoded the line's packets: its dump of what it received holds them.
    void checkBaresipDecodedTheLine();

    // Holds the registry whose counter and waiters the clock works on, so it is made before
    // m_clock and released after it.
    std::unique_ptr<LineTestEnv> m_env;
    std::unique_ptr<TimeTicker> m_clock;
    QProcess m_baresip;
    // baresip's SIP port, chosen by startBaresip(). The test in which baresip calls doesn't need
    // it, because it replies to the port the INVITE came from.
    quint16 m_baresipPort = 0;
};

void TestCallLineBaresip::init()
{
    for (const char *tool : {"baresip", "sox"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    m_env = std::make_unique<LineTestEnv>();
    TimeTickerConfig config(m_env->registry.getClockCounter());
    config.waiters = m_env->registry.getClockWaiters();
    m_clock = std::make_unique<TimeTicker>(config);
    m_clock->changePeriod(1);
    m_clock->start(QThread::TimeCriticalPriority);
}

// A failed check leaves a test early with baresip still running, so the process is ended here
// first. The clock thread must have finished before the environment it counts in goes away.
// m_clock is still null if init() skipped the test.
void TestCallLineBaresip::cleanup()
{
    if (m_baresip.state() != QProcess::NotRunning) {
        m_baresip.terminate();
        if (!m_baresip.waitForFinished(10000))
            m_baresip.kill();
    }
    if (m_clock) {
        m_clock->stop();
        m_clock->wait();
    }
    m_clock.reset();
    m_env.reset();
}

// Writes the tone, the config and the account into the test's directory and launches baresip from
// there. True means only that the process has started; callers must still wait for its ready
// message.
bool TestCallLineBaresip::startBaresip(const QStringList &extraArgs, const QString &account)
{
    const QDir dir(m_env->dir.path());
    QProcess sox;
    // A 440 Hz tone of 20 seconds at half volume, mono, 16 bits. Its 8000 Hz is the rate of G.711,
    // the only codec module loaded below.
    sox.start(QStringLiteral("sox"),
              {QStringLiteral("-n"),
               QStringLiteral("-r"),
               QStringLiteral("8000"),
               QStringLiteral("-c"),
               QStringLiteral("1"),
               QStringLiteral("-b"),
               QStringLiteral("16"),
               dir.filePath(QStringLiteral("tone.wav")),
               QStringLiteral("synth"),
               QStringLiteral("20"),
               QStringLiteral("sine"),
               QStringLiteral("440"),
               QStringLiteral("vol"),
               QStringLiteral("0.5")});
    if (!sox.waitForFinished(30000))
        return false;
    m_baresipPort = freeUdpPort();
    QFile config(dir.filePath(QStringLiteral("config")));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    // The tone file stands in for a microphone. snd_path sends the recordings of the sndfile
    // module to the directory that checkBaresipDecodedTheLine() searches.
    config.write(QStringLiteral("sip_listen 127.0.0.1:%1\nnet_interface 127.0.0.1\naudio_source aufile,%2\n"
                                "module_path /usr/lib/baresip/modules\nmodule g711.so\nmodule aufile.so\n"
                                "module sndfile.so\nmodule account.so\nmodule menu.so\nsnd_path %3\nanswermode auto\n"
                                "rtp_ports 40002-50000\n")
                     .arg(m_baresipPort)
                     .arg(dir.filePath(QStringLiteral("tone.wav")), dir.path())
                     .toUtf8());
    // Closing flushes the buffered text to disk; baresip reads the file as soon as it starts.
    config.close();
    QFile accounts(dir.filePath(QStringLiteral("accounts")));
    if (!accounts.open(QIODevice::WriteOnly))
        return false;
    accounts.write(account.toUtf8() + "\n");
    accounts.close();
    // The tests read standard output only, so merging lets them also see what baresip writes to
    // standard error.
    m_baresip.setProcessChannelMode(QProcess::MergedChannels);
    m_baresip.start(QStringLiteral("baresip"), QStringList{QStringLiteral("-f"), dir.path()} + extraArgs);
    return m_baresip.waitForStarted();
}

// Needs a line whose flow 0 is already negotiated and set up; `pt` is the DTMF payload type agreed
// in the SDP. The devices are stopped and joined before the line is released, so no device thread
// is at work during the release.
void TestCallLineBaresip::carryMediaAndRelease(MoIpLineManager &pool, MoIpLine &line, int pt)
{
    // The cast gives null for another kind of device, which the check below turns into a failure.
    auto *reader = dynamic_cast<NetworkAudioReaderThread *>(line.getNRT(0));
    auto *writer = dynamic_cast<NetworkAudioWriterThread *>(line.getNWT(0));
    QVERIFY(reader && writer);
    QCOMPARE(reader->getDTMFPayloadType(), pt);
    QCOMPARE(writer->getDTMFPayloadType(), pt);
    line.setLineStatus(MoIpLine::CallInProgress);
    for (VirtualDevice *d : {static_cast<VirtualDevice *>(reader), static_cast<VirtualDevice *>(writer)}) {
        d->start(QThread::TimeCriticalPriority);
        QTRY_VERIFY(d->isRunning());
        QCOMPARE(d->startStream(), 0);
    }
    // Over 100 packets each way show a steady flow rather than a single lucky packet. At 20 ms a
    // packet that is about two seconds of sound.
    QTRY_VERIFY_WITH_TIMEOUT(reader->getReceivedPackets() > 100, kTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(writer->getSentPackets() > 100, kTimeout);
    // The result 0 covers the line's side only; whether baresip heard the digit is not checked.
    QCOMPARE(line.sendDtmf(DtmfTone('5', 100), -1), 0);

    // What the line reports of the running call.
    QCOMPARE(line.getRemoteMediaSourceAddress(-1), QStringLiteral("127.0.0.1"));
    QTRY_VERIFY_WITH_TIMEOUT(line.getCallIncomingBytesPerSec(-1) > 0, kTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(line.getCallOutgoingBytesPerSec(0) > 0, kTimeout);
    unsigned long long first = 0, later = 0;
    QCOMPARE(line.getLastSentExRTPSeqNum(-1, first), 0);
    // The comma expression reads the number anew on each poll before comparing it, so the check
    // passes once ten more packets have gone out.
    QTRY_VERIFY_WITH_TIMEOUT((line.getLastSentExRTPSeqNum(-1, later), later >= first + 10), kTimeout);
    int error = 0;
    QTRY_VERIFY_WITH_TIMEOUT(line.getCallStats(TAL::STAT_RTP_PKT_RX, 0, TAL::VAL_LAST, error).toULongLong() > 50,
                             kTimeout);
    QCOMPARE(error, 0);

    for (VirtualDevice *d : {static_cast<VirtualDevice *>(reader), static_cast<VirtualDevice *>(writer)}) {
        d->stopStream();
        d->stopThreadWithNoConnectedDevices();
        QVERIFY(d->wait(5000));
    }
    // Read before the release, after which the test no longer touches the reader.
    const unsigned long long received = reader->getReceivedPackets();
    pool.releaseLine(line.getLineId());
    // Releasing only marks the line. It becomes available a while later, hence the polling with a
    // long limit.
    QCOMPARE(line.getLineStatus(), MoIpLine::LineToBeFreed);
    QTRY_COMPARE_WITH_TIMEOUT(line.getLineStatus(), MoIpLine::LineAvailable, 30000);
    // After the call its statistics stay readable under its flow number.
    QVERIFY(line.getCallStats(TAL::STAT_RTP_PKT_RX, 0, TAL::VAL_LAST, error).toULongLong() >= received / 2);
}

// Call it after the BYE. baresip has to exit first, so that its recording is complete on disk.
void TestCallLineBaresip::checkBaresipDecodedTheLine()
{
    m_baresip.terminate();
    QVERIFY(m_baresip.waitForFinished(10000));
    const QDir dir(m_env->dir.path());
    const QStringList dumps = dir.entryList({QStringLiteral("dump-*-dec.wav")});
    QCOMPARE(dumps.size(), 1);
    // 8000 samples a second of 2 bytes each make 16000 bytes, so the file must hold more than
    // about one second of sound.
    QVERIFY(QFileInfo(dir.filePath(dumps.first())).size() > 16000);
}

void TestCallLineBaresip::lineOffersBaresipAnswers()
{
    QVERIFY(startBaresip({}, QStringLiteral("<sip:bs@127.0.0.1>;regint=0;answermode=auto")));
    QByteArray out;
    // The output is gathered over all polls, so the message is found even if it arrives in two
    // pieces.
    QTRY_VERIFY2_WITH_TIMEOUT((out += m_baresip.readAll()).contains("baresip is ready."),
                              out.right(2000).constData(),
                              kStartTimeout);

    // Declared before the pool, so it is destroyed after the lines that were given its address.
    ReSdpNegotiator negotiator;
    MoIpLineManager pool(&m_env->settings, &m_env->codecs, &m_env->factory);
    QCOMPARE(pool.allocateLineMemory(6), 0);
    pool.setRtpBindIP(QStringLiteral("127.0.0.1"));
    MoIpLine &line = *pool.getFreeLine(5);
    line.setSdpNegotiator(&negotiator);
    QCOMPARE(line.allocateMediaFlows(1, 0, 0), 0);
    const QString offer = line.createLocalSDP(1, 0, 0, &m_env->settings);

    SipSocket sip;
    const QString uri = QStringLiteral("sip:bs@127.0.0.1:%1").arg(m_baresipPort);
    const QString from = QStringLiteral("<sip:zcti@127.0.0.1:%1>;tag=line5").arg(sip.port());
    const QString callId = QStringLiteral("line-offer@127.0.0.1");
    sip.send(request(QStringLiteral("INVITE"),
                     uri,
                     sip.port(),
                     from,
                     QLatin1Char('<') + uri + QLatin1Char('>'),
                     callId,
                     1,
                     offer),
             m_baresipPort);
    const QByteArray ok = sip.waitFor([](const QByteArray &m) {
        return m.startsWith("SIP/2.0 200") && m.contains("INVITE");
    });
    QVERIFY2(!ok.isEmpty(), out.constData());
    // The To of the reply carries the tag that baresip added. ACK and BYE must repeat it and go to
    // the Contact address, or they would not belong to this dialog.
    const QString to = headerOf(ok, "To");
    const QString contact = uriIn(headerOf(ok, "Contact"));
    sip.send(request(QStringLiteral("ACK"), contact, sip.port(), from, to, callId, 1), m_baresipPort);

    // baresip's answer, as it came, sets up the line's flow.
    line.setRemoteSDP(bodyOf(ok));
    // 101 is only the starting value: negotiateSDP() gets `pt` by reference, and what it holds
    // afterwards is set on the line.
    int error = 0, pt = 101;
    const QVector<NetMediaFlowInfo> flows = line.negotiateSDP(error, pt);
    QCOMPARE(error, 0);
    QCOMPARE(flows.size(), 1);
    QCOMPARE(flows.first().codecs.first().name.toUpper(), QStringLiteral("PCMU"));
    QCOMPARE(line.setupRtpMediaForMediaFlow(flows.first()), 0);
    QCOMPARE(line.setDTMFPayloadType(pt, -1), 0);
    // An answer with "m=audio 40010 RTP/AVP 0" must make the line send to port 40010.
    QCOMPARE(line.getRemoteRtpPort(0),
             QRegularExpression(QStringLiteral("m=audio (\\d+)")).match(bodyOf(ok)).captured(1).toInt());

    carryMediaAndRelease(pool, line, pt);
    sip.send(request(QStringLiteral("BYE"), contact, sip.port(), from, to, callId, 2), m_baresipPort);
    QVERIFY(!sip.waitFor([](const QByteArray &m) {
                    return m.startsWith("SIP/2.0 200") && m.contains("BYE");
                })
                 .isEmpty());
    checkBaresipDecodedTheLine();
}

void TestCallLineBaresip::baresipOffersLineAnswers()
{
    // Comes before baresip, since the port goes into the dial command on its command line.
    SipSocket sip;
    const QString target = QStringLiteral("sip:zcti@127.0.0.1:%1").arg(sip.port());
    QVERIFY(startBaresip({QStringLiteral("-e"), QStringLiteral("/dial ") + target},
                         QStringLiteral("<sip:alice@127.0.0.1>;regint=0")));
    QByteArray out;
    // The INVITE may arrive during this wait. It stays in the socket's buffer until waitFor()
    // reads it.
    QTRY_VERIFY2_WITH_TIMEOUT((out += m_baresip.readAll()).contains("baresip is ready."),
                              out.right(2000).constData(),
                              kStartTimeout);
    quint16 baresipPort = 0;
    const QByteArray invite = sip.waitFor(
        [](const QByteArray &m) {
            return m.startsWith("INVITE ");
        },
        &baresipPort);
    QVERIFY2(!invite.isEmpty(), (out + m_baresip.readAll()).right(2000).constData());
    const QString offer = bodyOf(invite);
    QVERIFY(offer.contains(QLatin1String("m=audio")));

    ReSdpNegotiator negotiator;
    MoIpLineManager pool(&m_env->settings, &m_env->codecs, &m_env->factory);
    QCOMPARE(pool.allocateLineMemory(7), 0);
    pool.setRtpBindIP(QStringLiteral("127.0.0.1"));
    MoIpLine &line = *pool.getFreeLine(6);
    line.setSdpNegotiator(&negotiator);
    line.setRemoteSDP(offer);
    QCOMPARE(line.answerCall(1, 0, 0, &m_env->settings), 0);
    const QString answer = line.getNegotiatedSDP();
    // The answer has to keep the number that the offer gave to telephone-event. If the offer has
    // none, `pt` becomes 0 and the next check fails.
    const int pt =
        QRegularExpression(QStringLiteral("a=rtpmap:(\\d+) telephone-event")).match(offer).captured(1).toInt();
    QVERIFY(answer.contains(QStringLiteral("a=rtpmap:%1 telephone-event/8000").arg(pt)));

    // The answer goes back in the 200 OK; baresip acknowledges it.
    const QString to = headerOf(invite, "To") + QStringLiteral(";tag=line6");
    QString ok = QStringLiteral("SIP/2.0 200 OK\r\n");
    // SIP wants the Via rows back unchanged and in order; baresip finds its INVITE transaction by
    // them.
    for (const QString &row : QString::fromLatin1(invite).split(QStringLiteral("\r\n"))) {
        if (row.startsWith(QLatin1String("Via:"), Qt::CaseInsensitive))
            ok += row + QStringLiteral("\r\n");
    }
    ok += QStringLiteral("From: %1\r\nTo: %2\r\nCall-ID: %3\r\nCSeq: %4\r\n")
              .arg(headerOf(invite, "From"), to, headerOf(invite, "Call-ID"), headerOf(invite, "CSeq"));
    ok += QStringLiteral("Contact: <%1>\r\nContent-Type: application/sdp\r\nContent-Length: %2\r\n\r\n")
              .arg(target)
              .arg(answer.toLatin1().size())
        + answer;
    sip.send(ok, baresipPort);
    QVERIFY(!sip.waitFor([](const QByteArray &m) {
                    return m.startsWith("ACK ");
                })
                 .isEmpty());

    carryMediaAndRelease(pool, line, pt);
    // The line was called, so From and To change places against the INVITE, with our tag now in
    // From. Each side numbers its own requests, so our first one can use CSeq 1.
    sip.send(request(QStringLiteral("BYE"),
                     uriIn(headerOf(invite, "Contact")),
                     sip.port(),
                     to,
                     headerOf(invite, "From"),
                     headerOf(invite, "Call-ID"),
                     1),
             baresipPort);
    QVERIFY(!sip.waitFor([](const QByteArray &m) {
                    return m.startsWith("SIP/2.0 200") && m.contains("BYE");
                })
                 .isEmpty());
    checkBaresipDecodedTheLine();
}

QTEST_GUILESS_MAIN(TestCallLineBaresip)
#include "tst_callline_baresip.moc"
