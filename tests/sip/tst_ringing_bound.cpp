// Incoming calls that nobody answers or cancels: INVITEs as from the PBX whose senders are gone
// (SIPp, no ACK, no CANCEL, sockets closed) hold the lines only until the ringing limit (Timer
// C, short here); then each ends as a missed call and a normal call is answered again.
#include "CodecFactory.h"
#include "EngineSettings.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "ReSipHandler.h"
#include "SipAccount.h"
#include "SipQtNotifier.h"
#include "SippRun.h"
#include "VirtualDeviceFactory.h"
#include "VirtualDeviceGlobalConfig.h"

#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QtTest>

namespace
{
const int kLines = 4;
const int kRingingLimitMs = 5000;

quint16 freeUdpPort()
{
    QUdpSocket udp;
    udp.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    return udp.localPort();
}

const QString kAnswer = QStringLiteral(
    "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
    "m=audio 40000 RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\na=sendrecv\r\n");
} // namespace

class TestRingingBound : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("sipp")).isEmpty())
            QSKIP("sipp is not installed");
        // The PBX is 127.0.0.1; SIPp sends as from it.
        const quint16 pbxPort = freeUdpPort();
        TALLogConfig log;
        log.logDirectory = m_dir.path();
        m_settings.reset(new EngineSettings(log));
        m_settings->setLocalUdpPort(0);
        m_settings->setLocalIpAddress(QStringLiteral("127.0.0.1"));
        m_settings->setDefaultProxy(SipServerNetInfo(QStringLiteral("127.0.0.1"), pbxPort, pbxPort, pbxPort));
        m_settings->setDefaultRegistrar(SipServerNetInfo(QStringLiteral("127.0.0.1"), pbxPort, pbxPort, pbxPort));
        QCOMPARE(m_settings->getRingingLimitMs(), 180000);
        m_settings->setRingingLimitMs(kRingingLimitMs);
        auto *account = new SipAccount;
        account->setUserName(QStringLiteral("alice"));
        account->setLocalAddress(QStringLiteral("127.0.0.1"));
        m_settings->getAccountList().append(account);
        m_lines.allocateLineMemory(kLines);
        m_handler.reset(new ReSipHandler(&m_lines, m_settings.get()));
        m_handler->setActiveSipAccount(0);
        m_notifier = m_handler->getNotifier();
        m_phone =
            QStringLiteral("127.0.0.1:%1").arg(m_handler->getLocalSipPort(TAL::CallSignalingTransportProtocol::UDP));
    }
    void cleanupTestCase()
    {
        m_handler.reset();
    }

    void uncancelledInvitesFreeTheirLines()
    {
        QSignalSpy invite(m_notifier, &SipQtNotifier::receivedInvite);
        QSignalSpy cancel(m_notifier, &SipQtNotifier::receivedCancel);
        QElapsedTimer since;
        since.start();
        // Four INVITEs, each from a port of its own, closed as soon as sent.
        SippRun forged;
        forged.start(
            QStringLiteral("forged-invite.xml"),
            QStringLiteral("127.0.0.1"),
            freeUdpPort(),
            m_phone,
            {},
            kLines,
            {QStringLiteral("-t"), QStringLiteral("un"), QStringLiteral("-max_socket"), QStringLiteral("100")});
        QVERIFY2(forged.finish() == 0, qPrintable(forged.output()));
        QTRY_COMPARE_WITH_TIMEOUT(invite.size(), kLines, 10000);
        QCOMPARE(m_lines.getNumberOfFreeLines(), 0);

        // Meanwhile every line rings: another call is refused.
        SippRun busy;
        startScenario(busy, QStringLiteral("refused-invite.xml"), 486);
        QVERIFY2(busy.finish() == 0, qPrintable(busy.output()));
        QVERIFY2(since.elapsed() < kRingingLimitMs, "the machine is too slow for the bound of this test");
        QCOMPARE(cancel.size(), 0);

        // At the bound each ends as a missed call, its line free again.
        QTRY_COMPARE_WITH_TIMEOUT(m_lines.getNumberOfFreeLines(), kLines, kRingingLimitMs + 10000);
        QVERIFY(since.elapsed() >= kRingingLimitMs - 100);
        QCOMPARE(cancel.size(), kLines);
        qInfo("lines free again %lld ms after the INVITEs (ringing limit %d ms)", since.elapsed(), kRingingLimitMs);

        // A normal call rings, is answered and ended.
        QSignalSpy active(m_notifier, &SipQtNotifier::receivedCallActive);
        QSignalSpy ended(m_notifier, &SipQtNotifier::receivedCallTerminated);
        invite.clear();
        SippRun caller;
        caller.start(QStringLiteral("answered-invite.xml"), QStringLiteral("127.0.0.1"), freeUdpPort(), m_phone);
        QTRY_COMPARE_WITH_TIMEOUT(invite.size(), 1, 10000);
        MoIpLine *line = m_lines.getLine(invite.first().at(0).toInt());
        QVERIFY(line);
        QCOMPARE(m_handler->sendOK(line, kAnswer), 0);
        QTRY_VERIFY2_WITH_TIMEOUT(active.size() == 1, qPrintable(caller.output()), 10000);
        // An answered call outlives the ringing limit.
        QTest::qWait(kRingingLimitMs + 500);
        QCOMPARE(line->getLineStatus(), MoIpLine::CallInProgress);
        QCOMPARE(m_handler->sendBye(line), 0);
        QVERIFY2(caller.finish() == 0, qPrintable(caller.output()));
        QTRY_COMPARE_WITH_TIMEOUT(m_lines.getNumberOfFreeLines(), kLines, 10000);
        QCOMPARE(cancel.size(), kLines);
    }

    // A caller still there sees the end: 408, which it acknowledges.
    void theCallerIsToldTheCallTimedOut()
    {
        QSignalSpy cancel(m_notifier, &SipQtNotifier::receivedCancel);
        SippRun caller;
        startScenario(caller, QStringLiteral("refused-invite.xml"), 408);
        QVERIFY2(caller.finish() == 0, qPrintable(caller.output()));
        QCOMPARE(cancel.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_lines.getNumberOfFreeLines(), kLines, 10000);
    }

private:
    // A scenario whose expected final answer (@CODE@) is filled in.
    void startScenario(SippRun &sipp, const QString &name, int code)
    {
        QFile in(QFINDTESTDATA(QStringLiteral("sipp/") + name));
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QString path = m_dir.filePath(QStringLiteral("%1-%2").arg(code).arg(name));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(in.readAll().replace("@CODE@", QByteArray::number(code)));
        out.close();
        sipp.start(path, QStringLiteral("127.0.0.1"), freeUdpPort(), m_phone);
    }

    TALLogConfig lineLog() const
    {
        TALLogConfig log;
        log.logDirectory = m_dir.path();
        return log;
    }

    QTemporaryDir m_dir;
    QString m_phone;
    std::unique_ptr<EngineSettings> m_settings;
    CodecFactory m_codecs{lineLog()};
    VirtualDeviceGlobalConfig m_registry{lineLog()};
    VirtualDeviceFactory m_factory{&m_registry, nullptr};
    MoIpLineManager m_lines{nullptr, &m_codecs, &m_factory};
    std::unique_ptr<ReSipHandler> m_handler;
    SipQtNotifier *m_notifier = nullptr;
};

QTEST_GUILESS_MAIN(TestRingingBound)
#include "tst_ringing_bound.moc"
