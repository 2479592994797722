// The network reader and writer in a call with baresip, set up by a SIPp scenario: baresip's
// 440 Hz tone reaches the reader, the writer's 1000 Hz tone and a DTMF digit reach baresip;
// tshark decodes the loopback traffic as valid RTP, RFC 4733 events and RTCP.
#include "MediaTestDevices.h"
#include "MediaTestFiles.h"

#include "FileReaderThread.h"

#include "NetworkAudioReaderThread.h"
#include "NetworkAudioWriterThread.h"
#include "OpusCodec.h"
#include "PCMU_Codec.h"
#include "TALRtpSession.h"
#include "TalWaveFileParser.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <cmath>

namespace
{
// Payload type 0 gives PCMU at 8000 Hz; every other number gives Opus at 48000 Hz under that
// number, such as 96 in the last row. The reader and the writer each get an instance of their own.
QSharedPointer<MediaCodec> codecFor(int payloadType)
{
    if (payloadType == 0)
        return QSharedPointer<MediaCodec>(
            new PCMU_Codec(MediaCodecInfo(0, QStringLiteral("PCMU"), 8000, 2, 1, true), nullptr));
    return QSharedPointer<MediaCodec>(
        new OpusCodec(MediaCodecInfo(short(payloadType), QStringLiteral("opus"), 48000, 2, 1, true), nullptr));
}

// Keeps every decoded sample.
class RecordingReader : public NetworkAudioReaderThread
{
public:
    using NetworkAudioReaderThread::NetworkAudioReaderThread;
    // 16-bit mono samples at 8000 Hz, whichever codec is bound. The reader appends here while the
    // call runs and the test takes the result once the thread has ended.
    QByteArray pcm;
    QMutex mutex;

protected:
    // Copies the samples and then hands them on, so the reader works as it does without recording.
    int appendMediaToRing(const char *data, quint64 usecs) override
    {
        {
            // The inner block releases the mutex before the base class call, so the lock covers
            // the copy alone.
            QMutexLocker lock(&mutex);
            // The length comes as a duration: 20000 us * 8000 / 1000000 is 160 samples, times 2
            // bytes is 320. Multiplying before dividing keeps the whole-number division from
            // losing samples.
            pcm.append(data, int(usecs * 8000 / 1000000 * 2));
        }
        return NetworkAudioReaderThread::appendMediaToRing(data, usecs);
    }
};

// Puts a 44-byte header before the samples, because sox takes rate and sample format from it. The
// header is fixed to mono, 16 bits and 8000 Hz, so pcm must be in that form.
void writeWav(const QString &path, const QByteArray &pcm)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // Shifting out one byte at a time gives little-endian order on any host.
    auto le32 = [](quint32 v) {
        const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        return QByteArray(bytes, 4);
    };
    // The RIFF size leaves out its own 8 bytes, hence 36 plus the data: 48000 bytes of samples
    // give 48036. The byte groups with zeros in them need an explicit length, since a plain
    // literal would end at the first zero.
    f.write("RIFF" + le32(quint32(36 + pcm.size())) + "WAVEfmt " + le32(16) + QByteArray("\x01\x00\x01\x00", 4)
            + le32(8000) + le32(16000) + QByteArray("\x02\x00\x10\x00", 4) + "data" + le32(quint32(pcm.size())) + pcm);
}

// sox's rough frequency and RMS amplitude of a file.
bool soxStat(const QString &path, double &frequency, double &rms)
{
    QProcess sox;
    sox.start(QStringLiteral("sox"), {path, QStringLiteral("-n"), QStringLiteral("stat")});
    // False here means a timeout or a sox that could not be started.
    if (!sox.waitForFinished(30000))
        return false;
    // sox prints the result of its stat effect on standard error, not on standard output.
    const QString out = QString::fromUtf8(sox.readAllStandardError());
    const auto f = QRegularExpression(QStringLiteral(R"(Rough\s+frequency:\s+(\d+))")).match(out);
    const auto r = QRegularExpression(QStringLiteral(R"(RMS\s+amplitude:\s+([\d.]+))")).match(out);
    // Without a match captured() is empty and the figure becomes 0, so callers must look at the
    // return value before they use the figures.
    frequency = f.captured(1).toDouble();
    rms = r.captured(1).toDouble();
    return f.hasMatch() && r.hasMatch();
}

// Marks the steps of a row with the seconds since it began, so that a row
// stopped by the suite's time limit shows which peer it was waiting for.
class Steps
{
public:
    Steps()
    {
        // The clock starts with the object, so the times count from where the row declares it,
        // after the search for the tools.
        m_clock.start();
    }
    void operator()(const char *what) const
    {
        qInfo("%6.1f s: %s", m_clock.elapsed() / 1000.0, what);
    }

private:
    QElapsedTimer m_clock;
};

// Binding to port 0 lets the system choose. The socket closes on return, which frees the number
// for the other process that is to bind it.
quint16 freeUdpPort()
{
    QUdpSocket s;
    s.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return s.localPort();
}
} // namespace

// Qt Test pairs the slots by name: the one ending in _data fills the table, then the other runs
// once for each row.
class TestRtpBaresip : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void callWithBaresip_data();
    void callWithBaresip();
};

void TestRtpBaresip::callWithBaresip_data()
{
    // The offer's codec and packet time, which baresip follows in what it sends.
    QTest::addColumn<int>("payloadType");
    QTest::addColumn<QString>("rtpmap");
    QTest::addColumn<int>("ptime");
    QTest::newRow("PCMU 20 ms") << 0 << QStringLiteral("PCMU/8000") << 20;
    // The packet time differs from the 20 ms of the other rows, which shows that the reader
    // follows what the peer sends: its timestamps step by 240 instead of 160.
    QTest::newRow("PCMU 30 ms") << 0 << QStringLiteral("PCMU/8000") << 30;
    QTest::newRow("opus") << 96 << QStringLiteral("opus/48000/2") << 20;
}

void TestRtpBaresip::callWithBaresip()
{
    QFETCH(int, payloadType);
    QFETCH(QString, rtpmap);
    QFETCH(int, ptime);
    // A machine without one of the four programs skips the row instead of failing it.
    for (const char *tool : {"baresip", "sipp", "sox", "tshark"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    const Steps mark;
    MediaFixture fixture;
    fixture.startClock(1);
    const QDir dir(fixture.dir.path());

    TALRtpSession session(QStringLiteral("1"), dir.filePath(QStringLiteral("rtp.log")));
    // Our range ends at 40000 and baresip's rtp_ports begin at 40002, so the two never compete for
    // a port, even with our RTCP on 40001.
    QCOMPARE(session.createNewRtpSession(0, 20000, 40000, false, QHostAddress::LocalHost), 0);
    const int ourPort = session.getLocalRtpPort();
    RecordingReader reader(QStringLiteral("reader"), &fixture.registry);
    // The writer sends what it mixes from its input: a 1000 Hz tone file.
    const QString ours = dir.filePath(QStringLiteral("ours.wav"));
    QVERIFY(makeTone(ours, 1000, 30));
    FileReaderThread input(ours, &fixture.registry);
    NetworkAudioWriterThread writer(QStringLiteral("writer"), &fixture.registry);
    // Bound as a line binds them: the codec's own packet time; the reader follows the peer's.
    QCOMPARE(reader.bindCodec(codecFor(payloadType), nullptr, 0), 0);
    QCOMPARE(writer.bindCodec(codecFor(payloadType), nullptr, 0), 0);
    if (payloadType != 0)
        session.setTimestampClockRate(48000);
    QCOMPARE(writer.registerInputDevice(&input), 0);
    writer.setCDOpPending(true);
    // Both devices share one session, so RTP in both directions passes through ourPort. The
    // capture filter and the sorting by source port below rely on that.
    reader.setRtpFlowPointer(&session);
    writer.setRtpFlowPointer(&session);
    writer.setAudioPayloadType(payloadType);

    // baresip answers automatically, plays a 440 Hz tone and dumps what it receives.
    mark("making baresip's tone with sox");
    QProcess sox;
    // Half of full scale gives a sine an RMS of 0.5 / 1.414, about 0.35, well above the 0.1 asked
    // of the reader's recording.
    sox.start(QStringLiteral("sox"),
              {QStringLiteral("-n"),
               QStringLiteral("-r"),
               // baresip plays the file at the codec's rate and channels.
               QString::number(payloadType == 0 ? 8000 : 48000),
               QStringLiteral("-c"),
               QString::number(payloadType == 0 ? 1 : 2),
               QStringLiteral("-b"),
               QStringLiteral("16"),
               dir.filePath(QStringLiteral("tone.wav")),
               QStringLiteral("synth"),
               QStringLiteral("20"),
               QStringLiteral("sine"),
               QStringLiteral("440"),
               QStringLiteral("vol"),
               QStringLiteral("0.5")});
    QVERIFY(sox.waitForFinished(30000));
    const quint16 sipPort = freeUdpPort();
    QFile config(dir.filePath(QStringLiteral("config")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // snd_path sends the recordings of the sndfile module into the fixture's directory, where they
    // are looked up after the call. The two paths go in with one arg() call, so a percent sign in
    // the first is not taken for a marker.
    config.write(
        QStringLiteral("sip_listen 127.0.0.1:%1\nnet_interface 127.0.0.1\naudio_source aufile,%2\n"
                       "module_path /usr/lib/baresip/modules\nmodule g711.so\nmodule opus.so\nmodule aufile.so\n"
                       "module sndfile.so\nmodule account.so\nsnd_path %3\nanswermode auto\n"
                       "rtp_ports 40002-50000\n")
            .arg(sipPort)
            .arg(dir.filePath(QStringLiteral("tone.wav")), dir.path())
            .toUtf8());
    // Closing writes out what QFile still buffers; baresip must find the whole text when it
    // starts.
    config.close();
    QFile accounts(dir.filePath(QStringLiteral("accounts")));
    QVERIFY(accounts.open(QIODevice::WriteOnly));
    // regint=0 keeps baresip from registering, as there is no registrar here.
    accounts.write("<sip:bs@127.0.0.1>;regint=0;answermode=auto\n");
    accounts.close();
    QFile fields(dir.filePath(QStringLiteral("fields.csv")));
    QVERIFY(fields.open(QIODevice::WriteOnly));
    // The first line tells SIPp to take the rows in order. With port 20000 the first test row
    // writes 20000;0;PCMU/8000;20; and the scenario picks these fields by position, so their order
    // must not change.
    fields.write(
        QStringLiteral("SEQUENTIAL\n%1;%2;%3;%4;\n").arg(ourPort).arg(payloadType).arg(rtpmap).arg(ptime).toUtf8());
    fields.close();

    const QString capture = dir.filePath(QStringLiteral("call.pcap"));
    QProcess dumper;
    // The filter matches a port as source or destination, so both directions of RTP and, one port
    // higher, of RTCP are kept. The SIP messages are not.
    dumper.start(QStringLiteral("tshark"),
                 {QStringLiteral("-i"),
                  QStringLiteral("lo"),
                  QStringLiteral("-q"),
                  QStringLiteral("-w"),
                  capture,
                  QStringLiteral("-f"),
                  QStringLiteral("udp and (port %1 or port %2)").arg(ourPort).arg(ourPort + 1)});
    QVERIFY(dumper.waitForStarted());
    mark("waiting for tshark's capture file");
    // The file's existence shows that tshark has got as far as opening its output; the call must
    // not begin earlier.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(capture), 60000);

    QProcess baresip;
    // Both output channels are merged, so the ready message is found on whichever one it comes.
    baresip.setProcessChannelMode(QProcess::MergedChannels);
    baresip.start(QStringLiteral("baresip"), {QStringLiteral("-f"), dir.path()});
    QVERIFY(baresip.waitForStarted());
    mark("waiting for baresip to be ready");
    // The wait below evaluates its condition again and again and readAll() returns just the new
    // bytes, so the text is gathered here; otherwise a message split between two reads would be
    // missed.
    QByteArray baresipOut;
    // Its start-up (modules, audio files, network probes) can take long on a loaded machine.
    QTRY_VERIFY2_WITH_TIMEOUT((baresipOut += baresip.readAll()).contains("baresip is ready."),
                              baresipOut.right(2000).constData(),
                              60000);

    // ZCTI_SOURCE_DIR must hold the root of the source tree, or SIPp is given a path that does not
    // exist.
    const QString scenario =
        QString::fromUtf8(qgetenv("ZCTI_SOURCE_DIR")) + QStringLiteral("/tests/media/data/rtp_call_uac.xml");
    const QString sippLog = dir.filePath(QStringLiteral("sipp.log"));
    QProcess sipp;
    // One call (-m 1) makes SIPp exit when the scenario is over, and its exit code then tells how
    // that call went.
    sipp.start(QStringLiteral("sipp"),
               {QStringLiteral("-sf"),
                scenario,
                QStringLiteral("-inf"),
                fields.fileName(),
                QStringLiteral("-m"),
                QStringLiteral("1"),
                QStringLiteral("-i"),
                QStringLiteral("127.0.0.1"),
                QStringLiteral("-p"),
                QString::number(freeUdpPort()),
                QStringLiteral("-trace_logs"),
                QStringLiteral("-log_file"),
                sippLog,
                QStringLiteral("-nostdin"),
                QStringLiteral("127.0.0.1:%1").arg(sipPort)});
    QVERIFY(sipp.waitForStarted());
    mark("waiting for baresip's answer through SIPp");
    QString answer;
    QString sippText;
    QElapsedTimer answerWait;
    answerWait.start();
    // The log is opened afresh every 50 ms and read from its start. A file that is not there yet,
    // or has no ANSWER-PORT line, leaves answer empty and the loop goes on for up to 15 s.
    while (answer.isEmpty() && answerWait.elapsed() < 15000) {
        QTest::qWait(50);
        QFile log(sippLog);
        if (!log.open(QIODevice::ReadOnly))
            continue;
        sippText = QString::fromUtf8(log.readAll());
        answer = QRegularExpression(QStringLiteral("ANSWER-PORT (\\d+)")).match(sippText).captured(1);
    }
    QVERIFY2(!answer.isEmpty(), qPrintable(sippText + QString::fromUtf8(baresipOut + baresip.readAll())));
    const int baresipPort = answer.toInt();
    // The destination can be set only now, since baresip's RTP port is first known from its
    // answer.
    QCOMPARE(session.addRtpDestination(QStringLiteral("127.0.0.1"),
                                       baresipPort,
                                       payloadType,
                                       unsigned(writer.getClockIncrement())),
             0);
    mark("starting the devices");
    reader.start();
    input.start();
    writer.start();
    // The streams are started only after the input and the writer report that their loops run.
    QTRY_VERIFY_WITH_TIMEOUT(input.isInMainLoop() && writer.isInMainLoop(), 5000);
    QCOMPARE(reader.startStream(), 0);
    QCOMPARE(input.startStream(), 0);
    QCOMPARE(writer.startStream(), 0);
    // Tone flows for 1.5 s first, so the digit falls inside a running stream and its packets have
    // audio before them.
    QTest::qWait(1500);
    writer.sendDtmf(DtmfTone('5', 100));
    mark("waiting for SIPp to end the call");
    QVERIFY(sipp.waitForFinished(30000));
    QCOMPARE(sipp.exitCode(), 0);
    // The writer goes before the input it draws from. Each thread has ended before the next device
    // is stopped, and all three before these local objects are destroyed.
    for (VirtualDevice *d : {static_cast<VirtualDevice *>(&reader),
                             static_cast<VirtualDevice *>(&writer),
                             static_cast<VirtualDevice *>(&input)}) {
        d->stopStream();
        d->stopThreadWithNoConnectedDevices();
        QVERIFY(d->wait(5000));
    }
    mark("stopping baresip and tshark");
    // Waiting for the exit matters: sox reads baresip's recording below and needs the finished
    // file.
    baresip.terminate();
    QVERIFY(baresip.waitForFinished(10000));
    // Gives tshark time to take in the last packets before it is told to close the capture.
    QTest::qWait(300);
    dumper.terminate();
    QVERIFY(dumper.waitForFinished(10000));

    // What the reader decoded is baresip's tone.
    const QString received = dir.filePath(QStringLiteral("received.wav"));
    {
        QMutexLocker lock(&reader.mutex);
        // 16000 bytes are one second at 8000 samples of 2 bytes, so more than 3 s must have been
        // decoded.
        QVERIFY(reader.pcm.size() > 16000 * 3);
        writeWav(received, reader.pcm);
    }
    mark("measuring both sides' audio with sox");
    double frequency = 0, rms = 0;
    QVERIFY(soxStat(received, frequency, rms));
    qInfo("reader: %.0f Hz, RMS %.3f", frequency, rms);
    // sox's figure is an estimate, so 415 to 465 Hz passes. The RMS floor keeps a nearly silent
    // recording from passing.
    QVERIFY2(qAbs(frequency - 440) < 25 && rms > 0.1,
             qPrintable(QStringLiteral("%1 Hz, RMS %2").arg(frequency).arg(rms)));
    QCOMPARE(int(reader.getLostPackets()), 0);

    // What baresip decoded is the writer's tone.
    const QStringList dumps = dir.entryList({QStringLiteral("dump-*-dec.wav")});
    // One call leaves one decoded recording; a second would mean that baresip took more than one
    // stream or call.
    QCOMPARE(dumps.size(), 1);
    QVERIFY(soxStat(dir.filePath(dumps.first()), frequency, rms));
    qInfo("baresip: %.0f Hz, RMS %.3f", frequency, rms);
    // The band of 950 to 1050 Hz leaves out baresip's own 440 Hz, so a recording of the wrong
    // direction fails.
    QVERIFY2(qAbs(frequency - 1000) < 50 && rms > 0.05,
             qPrintable(QStringLiteral("%1 Hz, RMS %2").arg(frequency).arg(rms)));

    // tshark reads every packet as valid RTP, telephone events and RTCP.
    mark("decoding the capture with tshark");
    QProcess decode;
    // The SIP exchange is not in the capture, so tshark has to be told which port carries RTP and
    // which RTCP. The -e options fix the columns read below, from 0 for the source port to 9 for
    // the round trip; a new field belongs at the end. The threshold of 0 lets even loopback's
    // short round trips be reported.
    decode.start(QStringLiteral("tshark"),
                 {QStringLiteral("-r"), capture,
                  QStringLiteral("-d"), QStringLiteral("udp.port==%1,rtp").arg(ourPort),
                  QStringLiteral("-d"), QStringLiteral("udp.port==%1,rtcp").arg(ourPort + 1),
                  QStringLiteral("-T"), QStringLiteral("fields"),
                  QStringLiteral("-E"), QStringLiteral("separator=;"),
                  QStringLiteral("-e"), QStringLiteral("udp.srcport"),
                  QStringLiteral("-e"), QStringLiteral("rtp.p_type"),
                  QStringLiteral("-e"), QStringLiteral("rtp.seq"),
                  QStringLiteral("-e"), QStringLiteral("rtp.timestamp"),
                  QStringLiteral("-e"), QStringLiteral("rtpevent.event_id"),
                  QStringLiteral("-e"), QStringLiteral("rtpevent.end_of_event"),
                  QStringLiteral("-e"), QStringLiteral("rtcp.pt"),
                  QStringLiteral("-e"), QStringLiteral("rtcp.sender.packetcount"),
                  QStringLiteral("-e"), QStringLiteral("_ws.malformed"),
                  QStringLiteral("-e"), QStringLiteral("rtcp.roundtrip-delay"),
                  QStringLiteral("-o"), QStringLiteral("rtcp.show_roundtrip_calculation:TRUE"),
                  QStringLiteral("-o"), QStringLiteral("rtcp.roundtrip_min_threshhold:0")});
    QVERIFY(decode.waitForFinished(30000));
    const QStringList lines =
        QString::fromUtf8(decode.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int ourAudio = 0, theirAudio = 0, events = 0, endEvents = 0, ourReports = 0, theirReports = 0;
    // -1 marks that no packet has been seen yet, so the first one is not compared with anything.
    qint64 lastSeq = -1, lastTs = -1, theirLastTs = -1;
    // Counts how often each timestamp step between successive packets of baresip occurs.
    QMap<qint64, int> theirSteps;
    int tsharkRttMs = -1;
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char(';'));
        QVERIFY2(f.value(8).isEmpty(), qPrintable(line));
        // The source port tells the direction: ourPort for our RTP and the next one for our RTCP;
        // other packets count as baresip's.
        const bool ours = f.value(0).toInt() == ourPort || f.value(0).toInt() == ourPort + 1;
        // The comparison adds 1 or 0, so telephone events, which carry another payload type, are
        // not counted as audio.
        if (!f.value(1).isEmpty()) {
            (ours ? ourAudio : theirAudio) += f.value(1) == QString::number(payloadType);
            if (ours) {
                const qint64 seq = f.value(2).toLongLong(), ts = f.value(3).toLongLong();
                // Audio and events share one numbering, so each packet of ours must follow the
                // last by exactly 1. Adding 65536 covers the wrap: from 65535 to 0 gives 1.
                if (lastSeq >= 0)
                    QCOMPARE((seq - lastSeq + 65536) % 65536, 1LL);
                // Equal timestamps are allowed, because the packets of one event repeat the time
                // at which it began. A fall of more than half the 32-bit range is a wrap, not a
                // step back.
                QVERIFY(lastTs < 0 || ts >= lastTs || lastTs - ts > (1LL << 31));
                lastSeq = seq;
                lastTs = ts;
            }
            if (!ours && f.value(1) == QString::number(payloadType)) {
                const qint64 ts = f.value(3).toLongLong();
                // The same idea for 32 bits: from 4294967200 to 64 the step comes out as 160.
                if (theirLastTs >= 0)
                    ++theirSteps[(ts - theirLastTs + (1LL << 32)) % (1LL << 32)];
                theirLastTs = ts;
            }
            if (ours && f.value(1) == QLatin1String("101")) {
                ++events;
                QCOMPARE(f.value(4), QStringLiteral("5"));
                endEvents += f.value(5) == QLatin1String("1");
            }
        }
        // A compound RTCP packet lists its types with commas, so a sender report shows as a text
        // that starts with 200.
        if (!f.value(6).isEmpty()) {
            if (ours) {
                ++ourReports;
                if (f.value(6).startsWith(QLatin1String("200")))
                    QVERIFY(f.value(7).toInt() > 0);
            } else {
                ++theirReports;
                // Later reports overwrite earlier ones, so the last round trip is the one compared
                // with the reader's.
                if (!f.value(9).isEmpty())
                    tsharkRttMs = f.value(9).toInt(); // from baresip's report on our SR
            }
        }
    }
    qInfo("tshark: %d+%d audio packets, %d events (%d end), RTCP %d ours / %d baresip's",
          ourAudio,
          theirAudio,
          events,
          endEvents,
          ourReports,
          theirReports);
    // 150 packets are 3 s of audio at 20 ms and 4.5 s at 30 ms.
    QVERIFY(ourAudio > 150 && theirAudio > 150);
    // baresip sent the offered packet time, which the reader decoded.
    const qint64 step = qint64(ptime) * (payloadType == 0 ? 8 : 48);
    QVERIFY2(theirSteps.value(step) > theirAudio * 9 / 10, qPrintable(QString::number(theirSteps.firstKey())));
    // Four packets without the end bit and three with it; RFC 4733 has the final packet sent three
    // times so that a loss does not hide the end.
    QCOMPARE(events, 7);
    QCOMPARE(endEvents, 3);
    QVERIFY(ourReports >= 3);
    QVERIFY(theirReports >= 1);
    // The round-trip time from baresip's reports: ours (from LSR and DLSR) against tshark's.
    qInfo("round trip: ours %llu us, tshark %d ms", reader.getRttUsecs(), tsharkRttMs);
    QVERIFY(tsharkRttMs >= 0);
    // tshark gives whole milliseconds, so the figures can only agree roughly: 1800 us against 1 ms
    // differ by 800. The signed casts keep the difference right when ours is the smaller.
    QVERIFY(qAbs(qint64(reader.getRttUsecs()) - qint64(tsharkRttMs) * 1000) <= 5000);
}

QTEST_GUILESS_MAIN(TestRtpBaresip)
#include "tst_rtp_baresip.moc"
