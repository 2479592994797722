// A real call's audio in both directions through the engine's graph: baresip's 440 Hz tone is heard
// on the speaker (a PulseAudio null sink) and recorded by a file joined to the line, and a 1000 Hz
// tone fed to the virtual microphone reaches baresip's dump of what it received. An iLBC call's
// payloads, captured by tshark, decode in ffmpeg's independent decoder as in ours. An answer that
// renumbers Opus is sent to with its number, and its own Opus stream is heard.
#include "BaresipPeer.h"
#include "EngineSettings.h"
#include "IlbcFfmpeg.h"
#include "KamailioPeer.h"
#include "MediaTestFiles.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "SipAccount.h"
#include "SippRun.h"
#include "TALCoreEngine.h"
#include "TalCallOptions.h"
#include "TestPulseServer.h"
#include "TestTools.h"
#include "TsharkCapture.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QtEndian>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QtTest>

#include <opus.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
const QString kUser = QStringLiteral("alice");
const QString kPassword = QStringLiteral("pw-50-a1ice");
constexpr int kTimeout = 20000;

// sox's rough frequency and maximum amplitude of a file, past its first 0.3 s.
bool soxStat(const QString &file, double &frequency, double &maximum)
{
    QProcess sox;
    sox.setProcessChannelMode(QProcess::MergedChannels);
    sox.start(QStringLiteral("sox"),
              {file, QStringLiteral("-n"), QStringLiteral("trim"), QStringLiteral("0.3"), QStringLiteral("stat")});
    if (!sox.waitForFinished(30000))
        return false;
    const QString out = QString::fromLatin1(sox.readAll());
    const auto f = QRegularExpression(QStringLiteral("Rough\\s+frequency:\\s+(-?[0-9.]+)")).match(out);
    const auto m = QRegularExpression(QStringLiteral("Maximum amplitude:\\s+(-?[0-9.]+)")).match(out);
    frequency = f.captured(1).toDouble();
    maximum = m.captured(1).toDouble();
    return f.hasMatch() && m.hasMatch();
}

// Writes 8 kHz mono 16-bit samples as a WAV file (through sox).
bool writeWav(const QString &path, const ilbctest::Pcm &pcm)
{
    const QString raw = path + QStringLiteral(".raw");
    QFile file(raw);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(reinterpret_cast<const char *>(pcm.data()), qint64(pcm.size() * 2));
    file.close();
    QProcess sox;
    sox.setProcessChannelMode(QProcess::MergedChannels);
    sox.start(QStringLiteral("sox"),
              {QStringLiteral("-t"),
               QStringLiteral("raw"),
               QStringLiteral("-r"),
               QStringLiteral("8000"),
               QStringLiteral("-e"),
               QStringLiteral("signed"),
               QStringLiteral("-b"),
               QStringLiteral("16"),
               QStringLiteral("-c"),
               QStringLiteral("1"),
               raw,
               path});
    return sox.waitForFinished(30000) && sox.exitCode() == 0;
}

// tshark's fields of the packets of a capture that pass `filter`, one line a packet, with the UDP
// port `port` dissected as `protocol`.
QByteArray tsharkFields(const QString &capture,
                        quint16 port,
                        const QString &protocol,
                        const QString &filter,
                        const QStringList &fields)
{
    QStringList args{QStringLiteral("-r"),
                     capture,
                     QStringLiteral("-d"),
                     QStringLiteral("udp.port==%1,%2").arg(port).arg(protocol),
                     QStringLiteral("-Y"),
                     filter,
                     QStringLiteral("-T"),
                     QStringLiteral("fields")};
    for (const QString &field : fields)
        args << QStringLiteral("-e") << field;
    QProcess p;
    p.start(QStringLiteral("tshark"), args);
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

// An RTP packet as tshark dissected it; payload type -1: not RTP.
struct CapturedRtp {
    int payloadType = -1;
    quint32 timestamp = 0;
    QByteArray payload;
};

// The RTP packets sent to `port` in a capture, in their order.
QList<CapturedRtp> rtpPackets(const QString &capture, quint16 port)
{
    const QByteArray text =
        tsharkFields(capture,
                     port,
                     QStringLiteral("rtp"),
                     QStringLiteral("udp.dstport==%1").arg(port),
                     {QStringLiteral("rtp.p_type"), QStringLiteral("rtp.timestamp"), QStringLiteral("rtp.payload")});
    QList<CapturedRtp> out;
    for (const QByteArray &line : text.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        // A datagram that is not RTP has no payload type: it counts against the stream.
        const QList<QByteArray> fields = line.trimmed().split('\t');
        CapturedRtp packet;
        if (!fields.at(0).isEmpty())
            packet.payloadType = fields.at(0).toInt();
        packet.timestamp = fields.value(1).toUInt();
        packet.payload = QByteArray::fromHex(fields.value(2).replace(':', ""));
        out.append(packet);
    }
    return out;
}

// The payload types our INVITE's offer in a capture gives Opus.
QStringList offeredOpusTypes(const QString &capture, quint16 sipPort)
{
    const QByteArray text = tsharkFields(capture,
                                         sipPort,
                                         QStringLiteral("sip"),
                                         QStringLiteral("sip.Method == \"INVITE\""),
                                         {QStringLiteral("sdp.media_attr")});
    QStringList types;
    static const QRegularExpression rtpmap(QStringLiteral("rtpmap:(\\d+) opus/"),
                                           QRegularExpression::CaseInsensitiveOption);
    auto it = rtpmap.globalMatch(QString::fromLatin1(text));
    while (it.hasNext())
        types.append(it.next().captured(1));
    types.removeDuplicates();
    return types;
}

// The payloads of rtpPackets() end to end; every payload type seen is added to `types` and every
// payload size to `sizes`.
ilbctest::Bytes rtpPayloads(const QString &capture, quint16 port, QSet<int> &types, QSet<int> &sizes)
{
    ilbctest::Bytes out;
    for (const CapturedRtp &packet : rtpPackets(capture, port)) {
        types.insert(packet.payloadType);
        sizes.insert(packet.payload.size());
        out.insert(out.end(), packet.payload.begin(), packet.payload.end());
    }
    return out;
}

// The shift of `decoded` that best matches `reference` over [from, from + span): the tone is
// periodic, so the shift is looked for on the speech-like part.
size_t alignment(const ilbctest::Pcm &decoded, const ilbctest::Pcm &reference, size_t from, size_t span)
{
    size_t best = 0;
    double bestCorrelation = -1.0;
    for (size_t d = 0; d + reference.size() <= decoded.size(); ++d) {
        double c = 0;
        double energy = 1.0;
        for (size_t i = from; i < from + span; ++i) {
            c += double(decoded[d + i]) * reference[i];
            energy += double(decoded[d + i]) * decoded[d + i];
        }
        if (c / std::sqrt(energy) > bestCorrelation) {
            bestCorrelation = c / std::sqrt(energy);
            best = d;
        }
    }
    return best;
}

// The median over half-second windows of [from, to) of the SNR of `decoded` against `reference`,
// each window aligned on its own: a stall of the loaded machine that shifts the rest of the stream
// costs one window, not the figure.
double windowedQuality(const ilbctest::Pcm &decoded, const ilbctest::Pcm &reference, size_t from, size_t to)
{
    constexpr size_t window = 4000;
    std::vector<double> figures;
    for (size_t w = from; w + window <= to; w += window)
        figures.push_back(ilbctest::snrDb(decoded, reference, w, w + window, alignment(decoded, reference, w, window)));
    if (figures.empty())
        return -100.0;
    std::sort(figures.begin(), figures.end());
    return figures[figures.size() / 2];
}

// SIPp as a far end on `sipPort` that answers with one codec and names `rtpPort`, which the test
// holds, as its RTP port; true once it listens.
bool answerOnPort(SippRun &far, quint16 sipPort, int pt, const QString &codec, const QString &fmtp, quint16 rtpPort)
{
    far.start(QFINDTESTDATA(QStringLiteral("../sip/sipp/answer-on-port.xml")),
              QStringLiteral("127.0.0.1"),
              sipPort,
              QString(),
              {QStringLiteral("pt"),
               QString::number(pt),
               QStringLiteral("codec"),
               codec,
               QStringLiteral("fmtp"),
               fmtp,
               QStringLiteral("rtp_port"),
               QString::number(rtpPort)});
    return SippRun::waitListening(QStringLiteral("127.0.0.1"), sipPort);
}

// A far end's own Opus stream: a tone encoded by libopus at 48 kHz in 20 ms packets, sent with
// its payload type and SSRC from the socket its SDP named, paced by the clock (a late timer
// sends what is due at once, as a network burst would deliver it).
class OpusFarEnd
{
public:
    OpusFarEnd(QUdpSocket &socket, int payloadType, quint32 ssrc, double hz)
        : m_socket(socket)
        , m_payloadType(payloadType)
        , m_ssrc(ssrc)
        , m_hz(hz)
    {
        int error = 0;
        m_encoder = opus_encoder_create(48000, 1, OPUS_APPLICATION_VOIP, &error);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            sendDue();
        });
        m_timer.setTimerType(Qt::PreciseTimer);
    }
    ~OpusFarEnd()
    {
        opus_encoder_destroy(m_encoder);
    }
    bool valid() const
    {
        return m_encoder;
    }
    void start(const QHostAddress &to, quint16 port)
    {
        m_to = to;
        m_port = port;
        m_clock.start();
        m_timer.start(5);
    }
    void stop()
    {
        m_timer.stop();
    }
    int sent() const
    {
        return m_sent;
    }

private:
    static constexpr int kFrame = 960;

    void sendDue()
    {
        while (qint64(m_sent) * 20 <= m_clock.elapsed()) {
            opus_int16 pcm[kFrame];
            for (int i = 0; i < kFrame; ++i)
                pcm[i] = opus_int16(16000 * std::sin(2 * M_PI * m_hz * double(m_sent * kFrame + i) / 48000.0));
            unsigned char packet[12 + 1275];
            const int n = opus_encode(m_encoder, pcm, kFrame, packet + 12, 1275);
            if (n <= 0)
                return;
            const quint16 seq = quint16(0x7ff0 + m_sent);
            const quint32 ts = 0x10000000u + quint32(m_sent) * kFrame;
            packet[0] = 0x80;
            packet[1] = quint8(m_payloadType | (m_sent == 0 ? 0x80 : 0));
            qToBigEndian(seq, packet + 2);
            qToBigEndian(ts, packet + 4);
            qToBigEndian(m_ssrc, packet + 8);
            m_socket.writeDatagram(reinterpret_cast<const char *>(packet), 12 + n, m_to, m_port);
            ++m_sent;
        }
    }

    QUdpSocket &m_socket;
    const int m_payloadType;
    const quint32 m_ssrc;
    const double m_hz;
    OpusEncoder *m_encoder = nullptr;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QHostAddress m_to;
    quint16 m_port = 0;
    int m_sent = 0;
};

// Opus payloads decoded by libopus at 8 kHz, end to end; a payload it refuses leaves it empty.
ilbctest::Pcm opusDecode(const QList<QByteArray> &payloads)
{
    int error = 0;
    OpusDecoder *decoder = opus_decoder_create(8000, 1, &error);
    if (!decoder)
        return {};
    ilbctest::Pcm out;
    opus_int16 pcm[960];
    for (const QByteArray &payload : payloads) {
        const int n = opus_decode(decoder,
                                  reinterpret_cast<const unsigned char *>(payload.constData()),
                                  opus_int32(payload.size()),
                                  pcm,
                                  960,
                                  0);
        if (n < 0) {
            out.clear();
            break;
        }
        out.insert(out.end(), pcm, pcm + n);
    }
    opus_decoder_destroy(decoder);
    return out;
}
} // namespace

class TestEngineCallAudio : public QObject
{
    Q_OBJECT

    TestPulseServer m_pulse;
    QTemporaryDir m_dir;
    KamailioPeer m_kamailio;
    BaresipPeer m_bob;
    quint16 m_kamailioPort = 0;
    std::unique_ptr<TALCoreEngine> m_engine;
    QList<QPair<QString, int>> m_events;

    int countOf(const char *kind, int line) const
    {
        int n = 0;
        for (const auto &e : m_events)
            n += e.first == QLatin1String(kind) && e.second == line;
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!TestPulseServer::available() || !KamailioPeer::available() || !BaresipPeer::available())
            QSKIP("pulseaudio, kamailio, baresip or sox is not installed");
        QVERIFY2(m_pulse.start(), qPrintable(m_pulse.errorString()));
        m_kamailioPort = freeLocalPort();
        QVERIFY2(m_kamailio.startRegistrar(m_kamailioPort, kUser, kPassword), qPrintable(m_kamailio.log()));
        QVERIFY(m_bob.start(QStringLiteral("bob"), true));

        TALLogConfig log;
        log.logDirectory = m_dir.path();
        m_engine.reset(new TALCoreEngine(log));
        EngineSettings *s = m_engine->getSettings();
        s->setLocalIpAddress(QStringLiteral("127.0.0.1"));
        s->setLocalUdpPort(0);
        s->enableTcp(false);
        s->setDefaultProxy(
            SipServerNetInfo(QStringLiteral("127.0.0.1"), m_kamailioPort, m_kamailioPort, m_kamailioPort));
        s->setDefaultRegistrar(
            SipServerNetInfo(QStringLiteral("127.0.0.1"), m_kamailioPort, m_kamailioPort, m_kamailioPort));
        auto *account = new SipAccount;
        account->setUserName(kUser);
        account->setPassword(kPassword);
        account->setLocalAddress(QStringLiteral("127.0.0.1"));
        s->getAccountList().append(account);
        connect(m_engine.get(), &TALCoreEngine::sigCallEstablished, this, [this](int l) {
            m_events.append({QStringLiteral("established"), l});
        });
        connect(m_engine.get(), &TALCoreEngine::sigCallTerminated, this, [this](int l) {
            m_events.append({QStringLiteral("terminated"), l});
        });
        connect(m_engine.get(), &TALCoreEngine::sigRegistrationOk, this, [this](int a, int, QString) {
            m_events.append({QStringLiteral("registered"), a});
        });
        QCOMPARE(m_engine->init(), 0);
        QCOMPARE(m_engine->setActiveSipAccount(0), 0);
        QCOMPARE(m_engine->registerSipAccount(0), 0);
        QTRY_VERIFY_WITH_TIMEOUT(countOf("registered", 0) > 0, kTimeout);
    }

    void cleanupTestCase()
    {
        m_engine.reset();
        m_bob.stop();
        m_pulse.stop();
    }

    void bothDirectionsOfACallAreHeard()
    {
        const QString micTone = m_pulse.filePath(QStringLiteral("mic1000.wav"));
        QVERIFY(makeTone(micTone, 1000, 8));
        const QString speakerHeard = m_pulse.filePath(QStringLiteral("speaker.wav"));
        const QString fileHeard = m_dir.filePath(QStringLiteral("line.wav"));

        TalCallOptions options;
        options.setFlows(TAL::FLOW_AUDIO, 1);
        const int line = m_engine->startCall(m_bob.uri(), options);
        QVERIFY(line >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(countOf("established", line) == 1, kTimeout);

        const int speaker = m_engine->getAudioOutputDevice(QStringLiteral("zspk"), 8000, 16, 1);
        const int mic = m_engine->getAudioInputDevice(QStringLiteral("zmic"), 8000, 16, 1);
        const int file = m_engine->getFileOutputDevice(fileHeard);
        QVERIFY(speaker >= 0 && mic >= 0 && file >= 0);
        QVERIFY(m_pulse.startRecording(speakerHeard));
        QProcess feeder;
        feeder.setProcessEnvironment(m_pulse.environment());
        feeder.start(QStringLiteral("paplay"), {QStringLiteral("-d"), QStringLiteral("micsink"), micTone});
        QVERIFY(feeder.waitForStarted(5000));
        QCOMPARE(m_engine->connectLineToDevice(line, speaker), 0);
        QCOMPARE(m_engine->connectLineToDevice(line, file), 0);
        QCOMPARE(m_engine->connectDeviceToLine(mic, line), 0);
        QTest::qWait(4000);
        QCOMPARE(m_engine->disconnectLineFromDevice(line, speaker), 0);
        QCOMPARE(m_engine->disconnectLineFromDevice(line, file), 0);
        QCOMPARE(m_engine->disconnectDevice(mic), 0);
        QVERIFY(m_pulse.stopRecording());
        feeder.kill();
        feeder.waitForFinished(5000);
        QCOMPARE(m_engine->stopEstablishedCall(line), 0);
        QTRY_VERIFY_WITH_TIMEOUT(countOf("terminated", line) == 1, kTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->getLineStatus(line), int(MoIpLine::LineAvailable), kTimeout);

        double frequency = 0;
        double maximum = 0;
        QVERIFY(soxStat(speakerHeard, frequency, maximum));
        QVERIFY2(qAbs(frequency - 440) < 30 && maximum > 0.1,
                 qPrintable(QStringLiteral("speaker: %1 Hz, %2").arg(frequency).arg(maximum)));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(fileHeard).size() > 8000, 5000);
        QVERIFY(soxStat(fileHeard, frequency, maximum));
        QVERIFY2(qAbs(frequency - 440) < 30 && maximum > 0.1,
                 qPrintable(QStringLiteral("file: %1 Hz, %2").arg(frequency).arg(maximum)));

        // baresip writes its dumps when the call ends.
        const QDir bob(m_bob.folder());
        QTRY_VERIFY_WITH_TIMEOUT(!bob.entryList({QStringLiteral("dump-*-dec.wav")}).isEmpty(), kTimeout);
        const QString received = bob.filePath(bob.entryList({QStringLiteral("dump-*-dec.wav")}).first());
        QVERIFY(soxStat(received, frequency, maximum));
        QVERIFY2(qAbs(frequency - 1000) < 40 && maximum > 0.1,
                 qPrintable(QStringLiteral("baresip: %1 Hz, %2").arg(frequency).arg(maximum)));
    }

    void ilbcCallReachesAnIndependentDecoder_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("mode=30") << 30;
        QTest::newRow("mode=20") << 20;
    }

    // A call to a far end that takes only iLBC in one frame length: the payloads it is sent, as tshark
    // captured them, decode in ffmpeg's decoder as in ours, for a tone and for a speech-like signal.
    void ilbcCallReachesAnIndependentDecoder()
    {
        QFETCH(int, ms);
        for (const char *tool : {"sipp", "tshark", "ffmpeg"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP("sipp, tshark or ffmpeg is not installed");
        }
        using namespace ilbctest;
        const size_t toneSamples = 8000 * 3 / 2;
        const size_t speechSamples = 8000 * 3;
        Pcm input = tone(int(toneSamples), 1000.0);
        const Pcm speech = voicedSignal(int(speechSamples));
        input.insert(input.end(), speech.begin(), speech.end());
        const QString wav = m_dir.filePath(QStringLiteral("ilbc-%1.wav").arg(ms));
        QVERIFY(writeWav(wav, input));

        // The far end's RTP port is held, so that the engine's packets meet no closed port.
        const quint16 rtpPort = freeLocalPort();
        QUdpSocket farRtp;
        QVERIFY(farRtp.bind(QHostAddress::LocalHost, rtpPort));
        const QString capture = m_dir.filePath(QStringLiteral("ilbc-%1.pcap").arg(ms));
        TsharkCapture tshark;
        QVERIFY(tshark.start(QStringLiteral("udp dst port %1").arg(rtpPort), capture));
        const quint16 sipPort = freeLocalPort();
        SippRun far;
        QVERIFY(
            answerOnPort(far, sipPort, 97, QStringLiteral("iLBC/8000"), QStringLiteral("mode=%1").arg(ms), rtpPort));

        const int line = m_engine->startAudioCall(QStringLiteral("sip:far@127.0.0.1:%1").arg(sipPort));
        QVERIFY(line >= 0);
        const int established = countOf("established", line);
        const int terminated = countOf("terminated", line);
        QTRY_VERIFY_WITH_TIMEOUT(countOf("established", line) > established, kTimeout);
        const int file = m_engine->getFileInputDevice(wav, false, 0);
        QVERIFY(file >= 0);
        QCOMPARE(m_engine->connectDeviceToLine(file, line), 0);
        QTest::qWait(int(input.size() / 8) + 1000);
        QCOMPARE(m_engine->disconnectDevice(file), 0);
        QCOMPARE(m_engine->stopEstablishedCall(line), 0);
        QTRY_VERIFY_WITH_TIMEOUT(countOf("terminated", line) > terminated, kTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->getLineStatus(line), int(MoIpLine::LineAvailable), kTimeout);
        QVERIFY2(far.finish() == 0, qPrintable(far.output()));
        QVERIFY(tshark.stop());

        QSet<int> types;
        QSet<int> sizes;
        const Bytes stream = rtpPayloads(capture, rtpPort, types, sizes);
        const int frameBytes = ms == 20 ? 38 : 50;
        QCOMPARE(types, QSet<int>{97});
        for (const int size : sizes)
            QVERIFY2(size > 0 && size % frameBytes == 0, qPrintable(QString::number(size)));
        const Pcm ours = decodeAll(ms, stream, false);
        const Pcm theirs = ffmpegDecode(ms, stream);
        QCOMPARE(theirs.size(), ours.size());
        QVERIFY2(ours.size() > input.size(), qPrintable(QString::number(ours.size())));

        const Pcm reference = highPassed(input);
        const size_t start = alignment(ours, reference, toneSamples, 4000);
        // The tone past its first 100 ms, then the speech-like signal.
        const size_t speechStart = start + toneSamples;
        const size_t end = start + input.size();
        const double toneAgreement = snrDb(theirs, ours, start + 800, speechStart);
        const double speechAgreement = snrDb(theirs, ours, speechStart, end);
        const double toneQuality = windowedQuality(ours, reference, 0, toneSamples);
        const double speechQuality = windowedQuality(ours, reference, toneSamples, input.size());
        qInfo(
            "%d ms, %d bytes a packet: ffmpeg vs ours tone %.1f dB, speech %.1f dB; ours vs input tone %.1f dB, "
            "speech %.1f dB",
            ms,
            *sizes.cbegin(),
            toneAgreement,
            speechAgreement,
            toneQuality,
            speechQuality);
        QVERIFY2(toneAgreement > 28.0, qPrintable(QString::number(toneAgreement)));
        QVERIFY2(speechAgreement > 28.0, qPrintable(QString::number(speechAgreement)));
        QVERIFY2(toneQuality > 10.0, qPrintable(QString::number(toneQuality)));
        QVERIFY2(speechQuality > 10.0, qPrintable(QString::number(speechQuality)));
        QCOMPARE(m_engine->disposeFileInputDevice(file), 0);
    }

    // A far end that answers our Opus offer under another payload type (96) is sent every packet
    // with that number, and its own Opus stream (its payload type, its SSRC) is played: the tone
    // each side sends is found in what the other side got, our packets decoded by libopus.
    void opusRenumberedByTheAnswerGoesBothWays()
    {
        for (const char *tool : {"sipp", "tshark"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP("sipp or tshark is not installed");
        }
        const QString ourTone = m_dir.filePath(QStringLiteral("opus440.wav"));
        QVERIFY(makeTone(ourTone, 440, 6));
        const QString speakerHeard = m_pulse.filePath(QStringLiteral("opus-speaker.wav"));

        const quint16 rtpPort = freeLocalPort();
        QUdpSocket farRtp;
        QVERIFY(farRtp.bind(QHostAddress::LocalHost, rtpPort));
        const quint16 sipPort = freeLocalPort();
        const QString capture = m_dir.filePath(QStringLiteral("opus.pcap"));
        TsharkCapture tshark;
        QVERIFY(tshark.start(QStringLiteral("udp dst port %1 or udp dst port %2").arg(rtpPort).arg(sipPort), capture));
        SippRun far;
        QVERIFY(
            answerOnPort(far, sipPort, 96, QStringLiteral("opus/48000/2"), QStringLiteral("useinbandfec=1"), rtpPort));

        TALLogConfig log;
        log.logDirectory = m_dir.path();
        QFile deviceLog(log.getDeviceLoggerFile());
        const qint64 logStart = deviceLog.size();
        const int line = m_engine->startAudioCall(QStringLiteral("sip:far@127.0.0.1:%1").arg(sipPort));
        QVERIFY(line >= 0);
        const int established = countOf("established", line);
        const int terminated = countOf("terminated", line);
        QTRY_VERIFY_WITH_TIMEOUT(countOf("established", line) > established, kTimeout);
        const CodecParams codec = m_engine->getLinePool()->getLine(line)->getMediaFlows().first().codecs.first();
        QCOMPARE(codec.name.toLower(), QStringLiteral("opus"));
        QCOMPARE(codec.payloadType, 96);
        QCOMPARE(codec.clockRate, 48000);

        const int speaker = m_engine->getAudioOutputDevice(QStringLiteral("zspk"), 8000, 16, 1);
        const int file = m_engine->getFileInputDevice(ourTone, false, 0);
        QVERIFY(speaker >= 0 && file >= 0);
        QVERIFY(m_pulse.startRecording(speakerHeard));
        QCOMPARE(m_engine->connectLineToDevice(line, speaker), 0);
        QCOMPARE(m_engine->connectDeviceToLine(file, line), 0);
        OpusFarEnd stream(farRtp, 96, 0x5eed0096u, 600);
        QVERIFY(stream.valid());
        stream.start(QHostAddress::LocalHost, quint16(m_engine->getLocalRtpPort(line)));
        QTest::qWait(3500);
        stream.stop();
        QCOMPARE(m_engine->disconnectLineFromDevice(line, speaker), 0);
        QCOMPARE(m_engine->disconnectDevice(file), 0);
        QVERIFY(m_pulse.stopRecording());
        QCOMPARE(m_engine->stopEstablishedCall(line), 0);
        QTRY_VERIFY_WITH_TIMEOUT(countOf("terminated", line) > terminated, kTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->getLineStatus(line), int(MoIpLine::LineAvailable), kTimeout);
        QVERIFY2(far.finish() == 0, qPrintable(far.output()));
        QVERIFY(tshark.stop());
        QCOMPARE(m_engine->disposeFileInputDevice(file), 0);
        // The reader counts the far end's timestamps in Opus's 48 kHz clock.
        QVERIFY(deviceLog.open(QIODevice::ReadOnly) && deviceLog.seek(logStart));
        const QByteArray readerLog = deviceLog.readAll();
        QVERIFY2(!readerLog.contains("RTP timestamp jump"), readerLog.right(2000).constData());

        // Our offer named Opus otherwise: the 96 we send is the answer's number, not ours.
        const QStringList offered = offeredOpusTypes(capture, sipPort);
        QVERIFY2(!offered.isEmpty() && !offered.contains(QStringLiteral("96")),
                 qPrintable(offered.join(QLatin1Char(' '))));

        // Every packet carries 96, and its timestamp steps 20 ms in Opus's 48 kHz clock (a multiple
        // where a loaded machine made the writer skip a packet).
        QSet<int> types;
        QSet<quint32> steps;
        QList<QByteArray> payloads;
        const QList<CapturedRtp> packets = rtpPackets(capture, rtpPort);
        for (const CapturedRtp &packet : packets) {
            types.insert(packet.payloadType);
            if (!payloads.isEmpty())
                steps.insert(packet.timestamp - packets.at(payloads.size() - 1).timestamp);
            payloads.append(packet.payload);
        }
        QCOMPARE(types, QSet<int>{96});
        for (const quint32 step : steps)
            QVERIFY2(step > 0 && step % 960 == 0, qPrintable(QString::number(step)));
        QVERIFY2(payloads.size() > 100, qPrintable(QString::number(payloads.size())));
        const ilbctest::Pcm decoded = opusDecode(payloads);
        QCOMPARE(decoded.size(), size_t(payloads.size()) * 160);
        const QString sent = m_dir.filePath(QStringLiteral("opus-sent.wav"));
        QVERIFY(writeWav(sent, decoded));
        double frequency = 0;
        double maximum = 0;
        QVERIFY(soxStat(sent, frequency, maximum));
        double heardFrequency = 0;
        double heardMaximum = 0;
        QVERIFY(soxStat(speakerHeard, heardFrequency, heardMaximum));
        qInfo("we sent %d packets of PT 96, decoded: %.0f Hz, %.2f; the far end sent %d, heard: %.0f Hz, %.2f",
              int(payloads.size()),
              frequency,
              maximum,
              stream.sent(),
              heardFrequency,
              heardMaximum);
        QVERIFY(qAbs(frequency - 440) < 30 && maximum > 0.1);
        QVERIFY(qAbs(heardFrequency - 600) < 30 && heardMaximum > 0.1);
    }
};

QTEST_GUILESS_MAIN(TestEngineCallAudio)
#include "tst_enginecallaudio.moc"
