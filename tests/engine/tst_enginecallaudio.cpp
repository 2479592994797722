// A real call's audio in both directions through the engine's graph: baresip's 440 Hz tone is heard
// on the speaker (a PulseAudio null sink) and recorded by a file joined to the line, and a 1000 Hz
// tone fed to the virtual microphone reaches baresip's dump of what it received.
#include "../media/MediaTestFiles.h"
#include "../sip/BaresipPeer.h"
#include "../sip/KamailioPeer.h"
#include "EngineSettings.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "SipAccount.h"
#include "TALCoreEngine.h"
#include "TalCallOptions.h"
#include "TestPulseServer.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QtTest>

#include <memory>

namespace
{
const QString kUser = QStringLiteral("alice");
const QString kPassword = QStringLiteral("pw-50-a1ice");
constexpr int kTimeout = 20000;

quint16 freePort()
{
    for (;;) {
        QUdpSocket udp;
        udp.bind(QHostAddress(QHostAddress::LocalHost), 0);
        QTcpServer tcp;
        if (tcp.listen(QHostAddress::LocalHost, udp.localPort()))
            return udp.localPort();
    }
}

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
        m_kamailioPort = freePort();
        QVERIFY2(m_kamailio.startRegistrar(m_kamailioPort, kUser, kPassword), qPrintable(m_kamailio.log()));
        QVERIFY(m_bob.start(QStringLiteral("bob"), true));

        TALLogConfig log;
        log.logDirectory = m_dir.path();
        m_engine.reset(new TALCoreEngine(log));
        EngineSettings *s = m_engine->getSettings();
        s->setLocalBindingAddress(QStringLiteral("127.0.0.1"));
        s->setLocalUdpPort(0);
        s->enableTcp(false);
        s->setDefaultProxy(QStringLiteral("127.0.0.1"), m_kamailioPort, m_kamailioPort, m_kamailioPort);
        s->setDefaultRegistrar(QStringLiteral("127.0.0.1"), m_kamailioPort, m_kamailioPort, m_kamailioPort);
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
};

QTEST_GUILESS_MAIN(TestEngineCallAudio)
#include "tst_enginecallaudio.moc"
