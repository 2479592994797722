// Call control against kamailio (registrar and proxy) and baresip (the far phones): hold and
// resume seen on the far phone's RTP stream, blind and attended transfer among three user
// agents, DTMF over INFO, MESSAGEs both ways.
#include "BaresipPeer.h"
#include "DtmfTone.h"
#include "EngineSettings.h"
#include "KamailioPeer.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "ReSipHandler.h"
#include "SipAccount.h"
#include "SipQtNotifier.h"
#include "TalCallOptions.h"
#include "TestTools.h"

#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QtTest>

namespace
{
const QString kUser = QStringLiteral("alice");
const QString kPassword = QStringLiteral("s3cret-pw");
// Upper limit in milliseconds for each wait on a peer. The QTRY macros return as soon as their
// condition holds, so a large value costs time only when a case fails.
const int kTimeout = 20000;

// Builds an audio offer on the loopback address. The port tells the far phone where to send its
// RTP, and the direction (sendrecv, sendonly) becomes the last attribute line, which is what hold
// and resume change.
QString sdpWith(quint16 rtpPort, const QString &direction)
{
    return QStringLiteral(
               "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
               "m=audio %1 RTP/AVP 0 101\r\na=rtpmap:0 PCMU/8000\r\na=rtpmap:101 telephone-event/8000\r\n"
               "a=fmtp:101 0-15\r\na=ptime:20\r\na=%2\r\n")
        .arg(rtpPort)
        .arg(direction);
}

// RTP packets that reach the socket within a while.
int packetsWithin(QUdpSocket &rtp, int ms)
{
    // Empties the queue first, so that packets which arrived before the call, for example ahead of
    // a hold, are not counted.
    while (rtp.hasPendingDatagrams())
        rtp.receiveDatagram();
    int count = 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        // Waiting through the event loop keeps the SIP side and the peer processes served while
        // packets are being counted.
        QTest::qWait(20);
        while (rtp.hasPendingDatagrams()) {
            rtp.receiveDatagram();
            ++count;
        }
    }
    return count;
}

} // namespace

// All cases share one registrar, two far phones and one registered handler, set up once in
// initTestCase(). A case gets its line from call() and must end that call itself, because
// cleanup() waits for all four lines to be free before the next case. The output of the phones and
// the registrar's log keep growing from case to case, so a check on them has to allow for earlier
// entries.
class TestSipCallControl : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips all the cases, so a machine without these programs
        // reports no failures.
        if (!KamailioPeer::available() || !BaresipPeer::available())
            QSKIP("kamailio, baresip or sox is not installed");
        // The port has to be known before bob starts, since aliceAtProxy() builds the address he
        // is given from it.
        m_kamailioPort = freeLocalPort();
        QVERIFY2(m_kamailio.startRegistrar(m_kamailioPort, kUser, kPassword), qPrintable(m_kamailio.log()));
        QVERIFY(m_bob.start(QStringLiteral("bob"), true, aliceAtProxy()));
        QVERIFY(m_carol.start(QStringLiteral("carol"), true));

        TALLogConfig log;
        log.logDirectory = m_dir.path();
        m_settings.reset(new EngineSettings(log));
        m_settings->setLocalUdpPort(0);
        m_settings->setLocalIpAddress(QStringLiteral("127.0.0.1"));
        // One port for all three transports, so the port is the same whichever transport is used.
        m_settings->setDefaultProxy(
            SipServerNetInfo(QStringLiteral("127.0.0.1"), m_kamailioPort, m_kamailioPort, m_kamailioPort));
        m_settings->setDefaultRegistrar(
            SipServerNetInfo(QStringLiteral("127.0.0.1"), m_kamailioPort, m_kamailioPort, m_kamailioPort));
        auto *account = new SipAccount;
        account->setUserName(kUser);
        account->setPassword(kPassword);
        account->setLocalAddress(QStringLiteral("127.0.0.1"));
        m_settings->getAccountList().append(account);
        // Has to match the number of free lines that cleanup() waits for.
        m_lines.allocateLineMemory(4);
        m_handler.reset(new ReSipHandler(&m_lines, m_settings.get()));
        m_handler->setActiveSipAccount(0);
        m_handler->enableMethod(QStringLiteral("INFO"), DtmfTone::DTMF_SIP_PAYLOAD);
        m_handler->enableMethod(QStringLiteral("MESSAGE"), QString());
        m_notifier = m_handler->getNotifier();
        // The spy exists before the request goes out, so a quick answer cannot be missed.
        // doRegister() returning 0 does not mean registered; that is known when the signal
        // arrives.
        QSignalSpy ok(m_notifier, &SipQtNotifier::registerOK);
        QCOMPARE(m_handler->doRegister(0), 0);
        QTRY_VERIFY_WITH_TIMEOUT(ok.size() >= 1, kTimeout);
    }
    void cleanupTestCase()
    {
        // The handler was given bare pointers to the lines and the settings, so it goes first,
        // while both still exist. After a skipped start the pointer is empty and this does
        // nothing.
        m_handler.reset();
    }
    void cleanup()
    {
        // Every call of a case has ended and its line is free again.
        QTRY_COMPARE_WITH_TIMEOUT(m_lines.getNumberOfFreeLines(), 4, kTimeout);
    }

    void holdAndResumeStopAndRestartTheFarStream()
    {
        QSignalSpy ok(m_notifier, &SipQtNotifier::onHoldRequestOk);
        QSignalSpy fail(m_notifier, &SipQtNotifier::onHoldRequestFail);
        QSignalSpy ended(m_notifier, &SipQtNotifier::receivedCallTerminated);
        QUdpSocket rtp;
        QVERIFY(rtp.bind(QHostAddress(QHostAddress::LocalHost), 0));
        MoIpLine *line = call(m_bob, sdpWith(rtp.localPort(), QStringLiteral("sendrecv")));
        QVERIFY(line);
        // The answer set up the call's medium toward bob.
        QCOMPARE(line->getMediaFlows().size(), 1);
        QVERIFY(line->getMediaFlows().first().remotePort > 0);
        // At 20 ms a packet, half a second brings about 25, so more than 10 shows a running stream
        // with room for a slow start.
        QTRY_VERIFY_WITH_TIMEOUT(packetsWithin(rtp, 500) > 10, kTimeout);

        // The wanted state is set before the re-INVITE is sent. When the answer arrives,
        // ReqRemoteOnHold has become RemoteOnHold; resuming goes the same way from ReqFullDuplex
        // to FullDuplex.
        m_handler->setLineHoldState(line, ReSipHandler::ReqRemoteOnHold);
        QCOMPARE(m_handler->sendReInvite(line, sdpWith(rtp.localPort(), QStringLiteral("sendonly"))), 0);
        QTRY_COMPARE_WITH_TIMEOUT(ok.size(), 1, kTimeout);
        QCOMPARE(m_handler->getLineHoldState(line), ReSipHandler::RemoteOnHold);
        // Argument 1 of the signal carries the answer's SDP: an offer of sendonly is answered with
        // recvonly.
        QVERIFY(ok.first().at(1).toString().contains(QLatin1String("a=recvonly")));
        // Counts again, one second at a time, until a whole second passes without a packet, as the
        // far phone may need a moment to stop.
        QTRY_COMPARE_WITH_TIMEOUT(packetsWithin(rtp, 1000), 0, kTimeout);

        m_handler->setLineHoldState(line, ReSipHandler::ReqFullDuplex);
        QCOMPARE(m_handler->sendReInvite(line, sdpWith(rtp.localPort(), QStringLiteral("sendrecv"))), 0);
        // The spy still holds the hold's signal, so the resume makes it two.
        QTRY_COMPARE_WITH_TIMEOUT(ok.size(), 2, kTimeout);
        QCOMPARE(m_handler->getLineHoldState(line), ReSipHandler::FullDuplex);
        QTRY_VERIFY_WITH_TIMEOUT(packetsWithin(rtp, 500) > 10, kTimeout);
        QCOMPARE(fail.size(), 0);
        QCOMPARE(m_handler->sendBye(line), 0);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kTimeout);
    }

    void dtmfOverInfo()
    {
        QSignalSpy ended(m_notifier, &SipQtNotifier::receivedCallTerminated);
        MoIpLine *line = call(m_bob, sdpWith(freeLocalPort(), QStringLiteral("sendrecv")));
        QVERIFY(line);
        const QString type = DtmfTone::DTMF_SIP_PAYLOAD;
        QCOMPARE(m_handler->sendInfo(line, DtmfTone('7', 160).getSipInfoPayload(), type), 0);
        QVERIFY2(m_bob.waitForOutput(QStringLiteral("received DTMF: '7' (duration=160)")), qPrintable(m_bob.output()));
        // Content types that are not type/subtype, and a tone the keypad does not know.
        QCOMPARE(m_handler->sendInfo(line, QStringLiteral("x"), QStringLiteral("application")), -3);
        QCOMPARE(m_handler->sendInfo(line, QStringLiteral("x"), QStringLiteral("application/dtmf/relay")), -3);
        QCOMPARE(m_handler->sendInfo(line, DtmfTone('E', 160).getSipInfoPayload(), type), -3);
        QCOMPARE(m_handler->sendBye(line), 0);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kTimeout);
        // Shows that the three refused requests never reached bob. The count covers his output
        // since the start, so it holds while no other case sends tones.
        QCOMPARE(m_bob.output().count(QLatin1String("received DTMF")), 1);
    }

    void messagesWithNonAsciiTextBothWays()
    {
        QSignalSpy message(m_notifier, &SipQtNotifier::receivedMsg);
        // The accented letters take two bytes in UTF-8 and the euro sign three, so a mix-up of
        // character and byte counts would cut or garble the text.
        const QString toBob = QStringLiteral("Ciao Bob, \u00e8 l'ora del caff\u00e8 \u20ac");
        QCOMPARE(m_handler->sendMessage(0, m_bob.uri(), toBob), 0);
        // Sent through the PBX, which found bob for it.
        QTRY_VERIFY_WITH_TIMEOUT(!m_kamailio.requests().filter(QStringLiteral("REQ MESSAGE")).isEmpty(), kTimeout);
        // The registrar's list keeps growing; first() is our message because bob sends his later
        // in this case.
        QVERIFY(
            m_kamailio.requests().filter(QStringLiteral("REQ MESSAGE")).first().contains(QLatin1String("ru=sip:bob@")));
        // The text as the PBX passed it on to bob (baresip answers it but does not print it).
        QTRY_VERIFY2_WITH_TIMEOUT(m_kamailio.log().contains(QStringLiteral("BODY ") + toBob),
                                  qPrintable(m_kamailio.log().right(600)),
                                  kTimeout);

        const QString toAlice = QStringLiteral("Grazie, arrivo gi\u00f9 \u2615");
        QVERIFY(m_bob.command(QStringLiteral("message"), toAlice));
        QTRY_COMPARE_WITH_TIMEOUT(message.size(), 1, kTimeout);
        // Argument 1 is the sender's URI and argument 3 the text. Just the start of the URI is
        // compared, since bob's host and port follow it.
        QCOMPARE(message.first().at(0).toInt(), -1);
        QVERIFY(message.first().at(1).toString().startsWith(QLatin1String("sip:bob@")));
        QCOMPARE(message.first().at(3).toString(), toAlice);
    }

    void blindTransfer()
    {
        QSignalSpy ended(m_notifier, &SipQtNotifier::receivedCallTerminated);
        MoIpLine *line = call(m_bob, sdpWith(freeLocalPort(), QStringLiteral("sendrecv")));
        QVERIFY(line);
        const QString rang = QStringLiteral("Call established: sip:bob@");
        // Carol's output may hold earlier calls, so the case waits for one more match than before.
        const int before = m_carol.output().count(rang);
        QCOMPARE(m_handler->sendRefer(line, m_carol.uri()), 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_carol.output().count(rang) > before, kTimeout);
        // Ends the new call between bob and carol, in which we take no part.
        QVERIFY(m_carol.command(QStringLiteral("hangup")));
        // The transfer may already have ended our call with bob, so a BYE is sent just when the
        // line is still in use. Either way one terminated signal is expected.
        if (line->getLineStatus() == MoIpLine::CallInProgress)
            QCOMPARE(m_handler->sendBye(line), 0);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kTimeout);
    }

    void attendedTransferNamesTheSecondCallToBeReplaced()
    {
        QSignalSpy ended(m_notifier, &SipQtNotifier::receivedCallTerminated);
        MoIpLine *toBob = call(m_bob, sdpWith(freeLocalPort(), QStringLiteral("sendrecv")));
        QVERIFY(toBob);
        MoIpLine *toCarol = call(m_carol, sdpWith(freeLocalPort(), QStringLiteral("sendrecv")));
        QVERIFY(toCarol);
        // Read while the call is up, as the transfer may end it and free the line.
        const QString callId = toCarol->getCallId();
        const QString transferring = QStringLiteral("transferring call");
        const int before = m_bob.output().count(transferring);
        QCOMPARE(m_handler->bridgeLinesRemotely(toBob, toCarol), 0);
        // bob takes the REFER and calls carol's address with our dialog with her to be replaced.
        QTRY_VERIFY2_WITH_TIMEOUT(m_bob.output().count(transferring) > before,
                                  qPrintable(m_bob.output().right(1500)),
                                  kTimeout);
        const QString out = m_bob.output();
        // Cuts the output at the latest transfer, so that text from an earlier one cannot satisfy
        // the checks below.
        const QString transfer = out.mid(out.lastIndexOf(transferring));
        QVERIFY2(transfer.contains(QLatin1String("<sip:carol@127.0.0.1")), qPrintable(transfer.left(400)));
        QVERIFY2(transfer.contains(QLatin1String("replaces=") + callId, Qt::CaseInsensitive),
                 qPrintable(transfer.left(400)));
        // Either call may have ended through the transfer; those left are closed here, which makes
        // two terminated signals in all.
        for (MoIpLine *line : {toBob, toCarol}) {
            if (line->getLineStatus() == MoIpLine::CallInProgress)
                m_handler->sendBye(line);
        }
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, kTimeout);
    }

private:
    QString aliceAtProxy() const
    {
        return QStringLiteral("sip:%1@127.0.0.1:%2").arg(kUser).arg(m_kamailioPort);
    }
    // A call from us to a far phone, established.
    MoIpLine *call(BaresipPeer &peer, const QString &sdp)
    {
        // Created before the INVITE so that the active signal cannot be missed. No free line, a
        // refused INVITE and a timeout all give a null pointer, which the calling case turns into
        // a failure with QVERIFY.
        QSignalSpy active(m_notifier, &SipQtNotifier::receivedCallActive);
        MoIpLine *line = m_lines.getFreeLine();
        if (!line || m_handler->sendInvite(line, peer.uri(), sdp, TalCallOptions()) != 0)
            return nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    return active.size() == 1;
                },
                kTimeout))
            return nullptr;
        return line;
    }

    QTemporaryDir m_dir;
    KamailioPeer m_kamailio;
    BaresipPeer m_bob;
    BaresipPeer m_carol;
    quint16 m_kamailioPort = 0;
    QScopedPointer<EngineSettings> m_settings;
    MoIpLineManager m_lines;
    QScopedPointer<ReSipHandler> m_handler;
    // Taken from the handler in initTestCase() and not deleted here.
    SipQtNotifier *m_notifier = nullptr;
};

QTEST_GUILESS_MAIN(TestSipCallControl)
#include "tst_sipcallcontrol.moc"
