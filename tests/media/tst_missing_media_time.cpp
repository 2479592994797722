// A call whose far end stops sending: baresip, answering through kamailio, is frozen (SIGSTOP) in
// mid-call. The engine's missing-media warning comes after its threshold in seconds and, with the
// hang-up policy set, the call ends then, whether the far end sent 20 or 30 ms packets.
#include "BaresipPeer.h"
#include "EngineSettings.h"
#include "KamailioPeer.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "SipAccount.h"
#include "TALCoreEngine.h"
#include "TalCallOptions.h"
#include "TestTools.h"
#include "VirtualInputDevice.h"
#include "VirtualOutputDevice.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <csignal>
#include <memory>

namespace
{
const QString kUser = QStringLiteral("alice");
const QString kPassword = QStringLiteral("pw-92-a1ice");
constexpr int kTimeout = 20000;
} // namespace

class TestMissingMediaTime : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    KamailioPeer m_kamailio;
    quint16 m_kamailioPort = 0;

private Q_SLOTS:
    void initTestCase()
    {
        if (!KamailioPeer::available() || !BaresipPeer::available())
            QSKIP("kamailio, baresip or sox is not installed");
        m_kamailioPort = freeLocalPort();
        QVERIFY2(m_kamailio.startRegistrar(m_kamailioPort, kUser, kPassword), qPrintable(m_kamailio.log()));
    }

    void warningAndHangupOnTime_data()
    {
        // The far end's packet time; the threshold in seconds (0: the engine's default of 10 s);
        // whether the engine hangs up when it passes.
        QTest::addColumn<int>("ptime");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("hangup");
        QTest::newRow("20 ms, default warning") << 20 << 0 << false;
        QTest::newRow("20 ms, hang-up after 2 s") << 20 << 2 << true;
        QTest::newRow("30 ms, hang-up after 3 s") << 30 << 3 << true;
    }

    void warningAndHangupOnTime()
    {
        QFETCH(int, ptime);
        QFETCH(int, seconds);
        QFETCH(bool, hangup);
        const qint64 expectedMs = (seconds == 0 ? 10 : seconds) * 1000;

        BaresipPeer bob;
        BaresipPeer::Options options;
        options.toneSeconds = 60;
        options.dumpAudio = false;
        options.accountParams = QStringLiteral(";ptime=%1").arg(ptime);
        bob.setOptions(options);
        QVERIFY(bob.start(QStringLiteral("bob"), true));

        TALLogConfig log;
        log.logDirectory = m_dir.path();
        TALCoreEngine engine(log);
        EngineSettings *s = engine.getSettings();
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
        // As the program applies "SecondsWithoutMediaBeforeHangup".
        if (seconds != 0)
            QCOMPARE(engine.setWarningThresholdForMissingMedia(seconds), 0);
        if (hangup)
            QCOMPARE(engine.hangupWhenMediaMissingOverThreshold(true), 0);

        QElapsedTimer clock;
        qint64 missingAt = -1;
        qint64 restartedAt = -1;
        qint64 finishedAt = -1;
        int established = -1;
        connect(&engine, &TALCoreEngine::sigCallEstablished, this, [&](int line) {
            established = line;
        });
        connect(&engine, &TALCoreEngine::sigMediaMissingOnLineFlow, this, [&](int, int) {
            if (missingAt < 0)
                missingAt = clock.elapsed();
        });
        connect(&engine, &TALCoreEngine::sigMediaRestartedOnLineFlow, this, [&](int, int) {
            if (restartedAt < 0)
                restartedAt = clock.elapsed();
        });
        connect(&engine, &TALCoreEngine::sigCallFinished, this, [&](int) {
            if (finishedAt < 0)
                finishedAt = clock.elapsed();
        });
        bool registered = false;
        connect(&engine, &TALCoreEngine::sigRegistrationOk, this, [&](int, int, QString) {
            registered = true;
        });
        QCOMPARE(engine.init(), 0);
        QCOMPARE(engine.setActiveSipAccount(0), 0);
        QCOMPARE(engine.registerSipAccount(0), 0);
        QTRY_VERIFY_WITH_TIMEOUT(registered, kTimeout);

        TalCallOptions o;
        o.setFlows(TAL::FLOW_AUDIO, 1);
        const int line = engine.startCall(bob.uri(), o);
        QVERIFY(line >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(established, line, kTimeout);
        // The line's network devices run as they do once joined to the sound devices.
        MoIpLine *l = engine.getLinePool()->getLine(line);
        VirtualDevice *reader = l->getNRT(0);
        QVERIFY(reader);
        for (VirtualDevice *d : {reader, static_cast<VirtualDevice *>(l->getNWT(0))}) {
            d->start(QThread::TimeCriticalPriority);
            QTRY_VERIFY(d->isRunning());
            QCOMPARE(d->startStream(), 0);
        }
        // Whatever the outcome, the far end thaws and the devices stop before the engine goes.
        struct Cleanup {
            qint64 pid;
            QList<VirtualDevice *> devices;
            ~Cleanup()
            {
                ::kill(pid_t(pid), SIGCONT);
                for (VirtualDevice *d : devices) {
                    d->stopStream();
                    d->stopThreadWithNoConnectedDevices();
                    d->wait(5000);
                }
            }
        } cleanup{bob.pid(), {reader, l->getNWT(0)}};
        auto received = [&] {
            bool ok = true;
            return engine.getCallStats(TAL::STAT_RTP_PKT_RX, line, 0, TAL::VAL_LAST, ok).toULongLong();
        };
        QTRY_VERIFY_WITH_TIMEOUT(received() > 20, kTimeout);
        // The reader works at the far end's packet time.
        QTRY_COMPARE_WITH_TIMEOUT(reader->getDeviceInfo()->m_deviceUsecsPerPkt, quint64(ptime * 1000), 5000);
        QTest::qWait(300);
        QCOMPARE(missingAt, qint64(-1));

        // The far end stops sending (its process frozen, no BYE).
        clock.start();
        QCOMPARE(::kill(pid_t(bob.pid()), SIGSTOP), 0);
        QTRY_VERIFY_WITH_TIMEOUT(missingAt >= 0, int(expectedMs) + 5000);
        qInfo("media missing reported after %lld ms (threshold %lld ms, %d ms packets)", missingAt, expectedMs, ptime);
        QVERIFY2(qAbs(missingAt - expectedMs) <= 1000, qPrintable(QString::number(missingAt)));
        if (hangup) {
            QTRY_VERIFY_WITH_TIMEOUT(finishedAt >= 0, 5000);
            qInfo("call hung up after %lld ms", finishedAt);
            QVERIFY2(qAbs(finishedAt - expectedMs) <= 1000, qPrintable(QString::number(finishedAt)));
        } else {
            QTest::qWait(300);
            QCOMPARE(finishedAt, qint64(-1));
        }
        // The far end back: its first packets end the outage (while the call lasts).
        QCOMPARE(::kill(pid_t(bob.pid()), SIGCONT), 0);
        if (!hangup) {
            QTRY_VERIFY_WITH_TIMEOUT(restartedAt >= 0, 5000);
            QVERIFY(engine.stopEstablishedCall(line) == 0);
        }
        for (VirtualDevice *d : cleanup.devices) {
            d->stopStream();
            d->stopThreadWithNoConnectedDevices();
            QVERIFY(d->wait(5000));
        }
        cleanup.devices.clear(); // the line's release deletes them
        QTRY_COMPARE_WITH_TIMEOUT(engine.getLineStatus(line), int(MoIpLine::LineAvailable), kTimeout);
    }
};

QTEST_GUILESS_MAIN(TestMissingMediaTime)
#include "tst_missing_media_time.moc"
