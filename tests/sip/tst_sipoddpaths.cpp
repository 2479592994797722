// The paths a PBX or a far phone seldom produce, scripted with SIPp: an INVITE from a stranger,
// early media, a delayed offer, a re-INVITE from the peer, a challenge under another realm,
// hold answers and a refused re-INVITE, NOTIFYs after a REFER, MESSAGEs from the PBX and from
// a stranger, a message-summary subscription.
#include "CodecFactory.h"
#include "EngineSettings.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "ReSipHandler.h"
#include "SipAccount.h"
#include "SipQtNotifier.h"
#include "SippRun.h"
#include "TalCallOptions.h"
#include "VirtualDeviceFactory.h"
#include "VirtualDeviceGlobalConfig.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QtTest>

namespace
{
// Milliseconds, the upper limit of each wait that takes it. The QTRY macros return as soon as
// their condition holds, so a passing run does not spend this time.
const int kTimeout = 20000;

// Binding to port 0 lets the system pick a port that is free on this address. The socket closes on
// return, so SIPp or another socket can then bind the same number. A failed bind gives 0.
quint16 freeUdpPort(const QString &host)
{
    QUdpSocket udp;
    udp.bind(QHostAddress(host), 0);
    return udp.localPort();
}

// The cases tell this offer from the far end's SDP by its numbers: audio on port 40000 and
// telephone-event as payload type 101. "a=sendrecv" occurs just once, and withDirection() relies
// on that.
const QString kOffer = QStringLiteral(
    "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
    "m=audio 40000 RTP/AVP 0 8 101\r\na=rtpmap:0 PCMU/8000\r\na=rtpmap:8 PCMA/8000\r\n"
    "a=rtpmap:101 telephone-event/8000\r\na=sendrecv\r\n");

// The offer with another direction, as the engine core builds a hold or resume offer.
QString withDirection(const QString &direction)
{
    // replace() edits the string in place, so it works on a copy and the shared constant keeps its
    // direction. With "sendonly" the last line becomes "a=sendonly" and the rest stays the same.
    QString sdp = kOffer;
    return sdp.replace(QLatin1String("a=sendrecv"), QLatin1String("a=") + direction);
}

} // namespace

// Drives one ReSipHandler over real UDP on the loopback addresses while SIPp or a plain socket
// plays the other side. Results are read from three places: the notifier's signals, the state of
// the line and the far end's exit code. The handler, its two lines and the first account are
// shared by the cases, except registrars(), which builds its own. A case therefore has to end its
// call and give back its line; cleanup() holds it to that.
class TestSipOddPaths : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Builds the shared engine once for all the cases. The order matters: the settings and the
    // lines must exist before the handler, which is given pointers to both.
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, so a machine without SIPp reports no
        // failures.
        if (QStandardPaths::findExecutable(QStringLiteral("sipp")).isEmpty())
            QSKIP("sipp is not installed");
        // The PBX is 127.0.0.1 (SIPp plays it); a stranger sends from 127.0.0.2.
        m_pbxPort = freeUdpPort(QStringLiteral("127.0.0.1"));
        TALLogConfig log;
        log.logDirectory = m_dir.path();
        m_settings.reset(new EngineSettings(log));
        // Port 0 leaves the choice to the system, so runs side by side do not collide. The port
        // really in use is read back from the handler below for m_phone.
        m_settings->setLocalUdpPort(0);
        m_settings->setLocalIpAddress(QStringLiteral("127.0.0.1"));
        m_settings->setDefaultProxy(SipServerNetInfo(QStringLiteral("127.0.0.1"), m_pbxPort, m_pbxPort, m_pbxPort));
        m_settings->setDefaultRegistrar(SipServerNetInfo(QStringLiteral("127.0.0.1"), m_pbxPort, m_pbxPort, m_pbxPort));
        auto *account = new SipAccount;
        account->setUserName(QStringLiteral("alice"));
        account->setPassword(QStringLiteral("s3cret-pw"));
        account->setLocalAddress(QStringLiteral("127.0.0.1"));
        m_settings->getAccountList().append(account);
        // Two lines, the number that cleanup() and inviteFromAStrangerIsRefused() compare with.
        // Change it there too if it changes here.
        m_lines.allocateLineMemory(2);
        m_handler.reset(new ReSipHandler(&m_lines, m_settings.get()));
        // An index into the account list: 0 is the account appended above.
        // messageSummarySubscription() later adds a second one at index 1.
        m_handler->setActiveSipAccount(0);
        m_notifier = m_handler->getNotifier();
        m_phone =
            QStringLiteral("127.0.0.1:%1").arg(m_handler->getLocalSipPort(TAL::CallSignalingTransportProtocol::UDP));
    }
    void cleanupTestCase()
    {
        // The handler goes first, while the lines and settings it points to still exist. After
        // this m_notifier must not be used. Resetting an empty pointer does nothing, so a skipped
        // run passes through here as well.
        m_handler.reset();
    }
    void cleanup()
    {
        // Runs after each case and each data row. A line may come back a little after the last
        // signal of a call, hence the wait. A line that stays taken is thus reported against the
        // case that kept it, not against the next one.
        QTRY_COMPARE_WITH_TIMEOUT(m_lines.getNumberOfFreeLines(), 2, kTimeout);
    }

    void inviteFromAStrangerIsRefused()
    {
        // The spy is made before SIPp starts, so a signal sent during the scenario cannot be
        // missed.
        QSignalSpy invite(m_notifier, &SipQtNotifier::receivedInvite);
        SippRun sipp;
        sipp.start(QStringLiteral("stranger-invite.xml"),
                   QStringLiteral("127.0.0.2"),
                   freeUdpPort(QStringLiteral("127.0.0.2")),
                   m_phone);
        QVERIFY2(sipp.finish() == 0, qPrintable(sipp.output()));
        // That nothing was reported can be judged only now, after finish() has seen the scenario
        // through.
        QCOMPARE(invite.size(), 0);
        QCOMPARE(m_lines.getNumberOfFreeLines(), 2);
    }

    // An INVITE gets one "100 Trying", then the call is refused and the refusal acknowledged.
    void oneTrying()
    {
        QSignalSpy invite(m_notifier, &SipQtNotifier::receivedInvite);
        // A plain socket instead of SIPp, so that the case sees each datagram itself and can count
        // the provisional answers.
        QUdpSocket pbx;
        QVERIFY(pbx.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        const QByteArray from = "127.0.0.1:" + QByteArray::number(pbx.localPort());
        // The headers that INVITE and ACK share. The ACK of a refusal belongs to the INVITE's
        // transaction, so it must repeat the same branch, From tag and Call-ID. The port in the
        // Call-ID keeps it different from one run to another.
        const QByteArray common = "Via: SIP/2.0/UDP " + from + ";branch=z9hG4bKtrying1\r\nMax-Forwards: 70\r\n"
            + "From: <sip:bob@" + from + ">;tag=b1\r\nCall-ID: trying-" + QByteArray::number(pbx.localPort()) + "\r\n";
        const QByteArray target = "sip:alice@" + m_phone.toLatin1();
        const QByteArray sdp = kOffer.toLatin1();
        // Content-Length is the size of the SDP in bytes, taken from the same byte array that is
        // appended after the blank line.
        pbx.writeDatagram("INVITE " + target + " SIP/2.0\r\n" + common + "To: <" + target
                              + ">\r\nCSeq: 1 INVITE\r\nContact: <sip:bob@" + from
                              + ">\r\nContent-Type: application/sdp\r\nContent-Length: "
                              + QByteArray::number(sdp.size()) + "\r\n\r\n" + sdp,
                          QHostAddress(QStringLiteral("127.0.0.1")),
                          quint16(m_handler->getLocalSipPort(TAL::CallSignalingTransportProtocol::UDP)));
        QTRY_COMPARE_WITH_TIMEOUT(invite.size(), 1, kTimeout);
        // Leaves the INVITE unanswered for a second, so that a repeated 100 has time to arrive.
        // The socket keeps the datagrams until the loop below reads them.
        QTest::qWait(1000);
        // The first argument of receivedInvite is the line's id, which is how a case finds the
        // line the handler chose for the call.
        MoIpLine *line = m_lines.getLine(invite.first().at(0).toInt());
        QCOMPARE(m_handler->sendBusy(line, 486), 0);
        int trying = 0;
        QByteArray toWithTag;
        QElapsedTimer t;
        t.start();
        // Reads until the 486 has come or the time is up. qWait() runs the event loop between the
        // reads, which keeps the handler working in the same thread.
        while (toWithTag.isEmpty() && t.elapsed() < kTimeout) {
            QTest::qWait(20);
            while (pbx.hasPendingDatagrams()) {
                const QByteArray d = pbx.receiveDatagram().data();
                // The comparison adds 1 or 0. One "SIP/2.0 100 Trying" brings the count to 1, and
                // a second would make the check at the end fail.
                trying += d.startsWith("SIP/2.0 100 ");
                // The phone adds its own tag to To in the refusal, and the ACK must carry that
                // same To. Splitting at '\n' leaves a '\r' at the end of each header, which
                // trimmed() removes.
                if (d.startsWith("SIP/2.0 486 ")) {
                    for (const QByteArray &h : d.split('\n')) {
                        if (h.startsWith("To:"))
                            toWithTag = h.trimmed();
                    }
                }
            }
        }
        QVERIFY(!toWithTag.isEmpty());
        // Same CSeq number as the INVITE, but with the method ACK. Over UDP a refusal is repeated
        // until it is acknowledged, so without this the transaction would linger into the next
        // case.
        pbx.writeDatagram("ACK " + target + " SIP/2.0\r\n" + common + toWithTag
                              + "\r\nCSeq: 1 ACK\r\nContent-Length: 0\r\n\r\n",
                          QHostAddress(QStringLiteral("127.0.0.1")),
                          quint16(m_handler->getLocalSipPort(TAL::CallSignalingTransportProtocol::UDP)));
        // Checked last, so that the call is acknowledged and closed even when the count is wrong.
        QCOMPARE(trying, 1);
    }

    // Calls the far end straight at its own port, past the configured proxy, and checks that the
    // session description in the 183 is already applied before the call is answered.
    void earlyMediaOnADirectCall()
    {
        QSignalSpy early(m_notifier, &SipQtNotifier::received183);
        QSignalSpy active(m_notifier, &SipQtNotifier::receivedCallActive);
        const quint16 farPort = freeUdpPort(QStringLiteral("127.0.0.1"));
        SippRun sipp;
        // The empty target makes SIPp the called side: it waits on farPort for our INVITE.
        sipp.start(QStringLiteral("early-media.xml"), QStringLiteral("127.0.0.1"), farPort, QString());
        QTest::qWait(300);
        SipAccount *account = m_settings->getAccountList().first();
        // Stores a profile with an outbound proxy first, so that there is something a direct call
        // could wrongly change. The proxy is compared again right after sendInvite().
        account->storeUserProfile(m_handler->createUserProfileForAccount(account));
        const QString storedProxy = account->getUserProfile()->outboundProxy;
        QVERIFY(!storedProxy.isEmpty());
        MoIpLine *line = m_lines.getFreeLine();
        TalCallOptions options;
        options.callWithoutProxy(true);
        QCOMPARE(m_handler->sendInvite(line, QStringLiteral("sip:far@127.0.0.1:%1").arg(farPort), kOffer, options), 0);
        // The direct call left the stored profile as it was.
        QCOMPARE(account->getUserProfile()->outboundProxy, storedProxy);
        QTRY_COMPARE_WITH_TIMEOUT(early.size(), 1, kTimeout);
        QCOMPARE(line->getLineStatus(), MoIpLine::LineSessionProgress);
        // The offer has telephone-event as 101, so 98 can only come from the far end's SDP. Port
        // 41000 below, against the 40000 offered, shows the same for the media flow.
        QCOMPARE(line->getDTMFPayloadType(), 98);
        QCOMPARE(line->getMediaFlows().size(), 1);
        QCOMPARE(line->getMediaFlows().first().remotePort, 41000);
        QCOMPARE(line->getMediaFlows().first().codecs.first().name, QStringLiteral("PCMU"));
        QVERIFY(early.first().at(1).toString().contains(QLatin1String("m=audio 41000")));
        QTRY_COMPARE_WITH_TIMEOUT(active.size(), 1, kTimeout);
        // The second 183 was not negotiated again.
        QCOMPARE(early.size(), 1);
        QCOMPARE(line->getDTMFPayloadType(), 98);
        QCOMPARE(m_handler->sendBye(line), 0);
        QVERIFY2(sipp.finish() == 0, qPrintable(sipp.output()));
    }

    // The peer's INVITE carries no SDP, so the roles turn round: our 200 OK holds the offer and
    // the peer's ACK brings the answer.
    void delayedOffer()
    {
        QSignalSpy invite(m_notifier, &SipQtNotifier::receivedInvite);
        QSignalSpy active(m_notifier, &SipQtNotifier::receivedCallActive);
        QSignalSpy bye(m_notifier, &SipQtNotifier::receivedBye);
        SippRun sipp;
        sipp.start(QStringLiteral("delayed-offer.xml"),
                   QStringLiteral("127.0.0.1"),
                   freeUdpPort(QStringLiteral("127.0.0.1")),
                   m_phone);
        QTRY_COMPARE_WITH_TIMEOUT(invite.size(), 1, kTimeout);
        MoIpLine *line = m_lines.getLine(invite.first().at(0).toInt());
        QVERIFY(line->isDelayedOffer());
        // Empty until the ACK arrives, because the peer has described no media yet.
        QVERIFY(line->getRemoteSDP().isEmpty());
        QCOMPARE(m_handler->sendOK(line, kOffer), 0);
        QTRY_COMPARE_WITH_TIMEOUT(active.size(), 1, kTimeout);
        // Waited for instead of compared at once, so the case does not depend on whether the
        // signal or the stored SDP comes first.
        QTRY_VERIFY_WITH_TIMEOUT(line->getRemoteSDP().contains(QLatin1String("m=audio 42000")), kTimeout);
        // The peer hangs up here, so the case sends no BYE of its own.
        QTRY_COMPARE_WITH_TIMEOUT(bye.size(), 1, kTimeout);
        QVERIFY2(sipp.finish() == 0, qPrintable(sipp.output()));
    }

    // The peer changes its media during a call. The case calls sendOK() just once, for the first
    // INVITE; the handler answers the second by itself.
    void reInviteFromThePeer()
    {
        QSignalSpy invite(m_notifier, &SipQtNotifier::receivedInvite);
        QSignalSpy bye(m_notifier, &SipQtNotifier::receivedBye);
        SippRun sipp;
        sipp.start(QStringLiteral("peer-reinvite.xml"),
                   QStringLiteral("127.0.0.1"),
                   freeUdpPort(QStringLiteral("127.0.0.1")),
                   m_phone);
        QTRY_COMPARE_WITH_TIMEOUT(invite.size(), 1, kTimeout);
        MoIpLine *line = m_lines.getLine(invite.first().at(0).toInt());
        QCOMPARE(m_handler->sendOK(line, kOffer), 0);
        QTRY_VERIFY_WITH_TIMEOUT(line->getRemoteSDP().contains(QLatin1String("m=audio 43002")), kTimeout);
        QCOMPARE(line->getLineStatus(), MoIpLine::CallInProgress);
        QTRY_COMPARE_WITH_TIMEOUT(bye.size(), 1, kTimeout);
        // Still one: a re-INVITE is not reported as a new call. This is checked after the BYE,
        // when no further INVITE can be on its way.
        QCOMPARE(invite.size(), 1);
        QVERIFY2(sipp.finish() == 0, qPrintable(sipp.output()));
    }

    // Each row pairs the direction we offer with the one the far end answers. By the offer/answer
    // rules "sendonly" may be met by "recvonly" or "inactive", and "inactive" only by "inactive".
    // The other two rows expect a failed hold and a line back in FullDuplex.
    void holdAndResume_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("answered");
        // The state is an int because the enum would need a registered metatype to be a column;
        // holdAndResume() casts the handler's state the same way.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("hold answered recvonly") << "sendonly"
                                                << "recvonly" << int(ReSipHandler::RemoteOnHold) << true;
        QTest::newRow("hold answered inactive") << "sendonly"
                                                << "inactive" << int(ReSipHandler::RemoteOnHold) << true;
        QTest::newRow("hold answered sendrecv") << "sendonly"
                                                << "sendrecv" << int(ReSipHandler::FullDuplex) << false;
        QTest::newRow("inactive answered inactive") << "inactive"
                                                    << "inactive" << int(ReSipHandler::Inactive) << true;
        QTest::newRow("inactive answered recvonly") << "inactive"
                                                    << "recvonly" << int(ReSipHandler::FullDuplex) << false;
    }
    void holdAndResume()
    {
        QFETCH(QString, offered);
        QFETCH(QString, answered);
        QFETCH(int, state);
        QFETCH(bool, accepted);
        QSignalSpy ok(m_notifier, &SipQtNotifier::onHoldRequestOk);
        QSignalSpy fail(m_notifier, &SipQtNotifier::onHoldRequestFail);
        SippRun sipp;
        // "hold" and its value go to the scenario as a variable, so one XML file serves all the
        // rows.
        MoIpLine *line = callSipp(sipp, QStringLiteral("hold-answers.xml"), {QStringLiteral("hold"), answered});
        QVERIFY(line);
        QCOMPARE(m_handler->getLineHoldState(line), ReSipHandler::FullDuplex);
        QCOMPARE(m_handler->getRemoteContactHost(line), QStringLiteral("127.0.0.1"));

        // The requested state is set before the re-INVITE goes out. The answer then turns it into
        // a settled one: ReqRemoteOnHold becomes RemoteOnHold when accepted and FullDuplex when
        // not.
        m_handler->setLineHoldState(line,
                                    offered == QLatin1String("inactive") ? ReSipHandler::ReqInactive
                                                                         : ReSipHandler::ReqRemoteOnHold);
        QCOMPARE(m_handler->sendReInvite(line, withDirection(offered)), 0);
        // Either signal ends the wait, so a wrong outcome shows up in the comparisons below and
        // not as a timeout. For "sendonly" answered "sendrecv" the counts are ok 0 and fail 1.
        QTRY_COMPARE_WITH_TIMEOUT(ok.size() + fail.size(), 1, kTimeout);
        QCOMPARE(int(m_handler->getLineHoldState(line)), state);
        QCOMPARE(ok.size(), accepted ? 1 : 0);
        if (accepted) {
            QCOMPARE(ok.first().at(0).toInt(), line->getLineId());
            QVERIFY(ok.first().at(1).toString().contains(QLatin1String("a=") + answered));
        }
        // The media were not renegotiated by the answer.
        QVERIFY(line->getRemoteSDP().contains(QLatin1String("a=sendrecv")));

        // The resume is sent after a failed hold as well, to show that the line can still
        // renegotiate. It adds one success: 1 becomes 2 after an accepted hold, and 0 becomes 1
        // after a failed one.
        m_handler->setLineHoldState(line, ReSipHandler::ReqFullDuplex);
        QCOMPARE(m_handler->sendReInvite(line, withDirection(QStringLiteral("sendrecv"))), 0);
        QTRY_COMPARE_WITH_TIMEOUT(ok.size(), accepted ? 2 : 1, kTimeout);
        QCOMPARE(m_handler->getLineHoldState(line), ReSipHandler::FullDuplex);
        QCOMPARE(line->getLineStatus(), MoIpLine::CallInProgress);
        QCOMPARE(m_handler->sendBye(line), 0);
        QVERIFY2(sipp.finish() == 0, qPrintable(sipp.output()));
    }

    // A refusal of the re-INVITE concerns only the change it asked for. The hold state falls back
    // to FullDuplex and the established call has to survive.
    void refusedReInviteRevertsTheHoldState()
    {
        QSignalSpy ok(m_notifier, &SipQtNotifier::onHoldRequestOk);
        QSignalSpy fail(m_notifier, &SipQtNotifier::onHoldRequestFail);
        QSignalSpy error(m_notifier, &SipQtNotifier::receivedError);
        QSignalSpy ended(m_notifier, &SipQtNotifier::receivedCallTerminated);
        SippRun sipp;
        MoIpLine *line = callSipp(sipp, QStringLiteral("refused-reinvite.xml"));
        QVERIFY(line);
        m_handler->setLineHoldState(line, ReSipHandler::ReqRemoteOnHold);
        QCOMPARE(m_handler->sendReInvite(line, withDirection(QStringLiteral("sendonly"))), 0);
        QTRY_COMPARE_WITH_TIMEOUT(fail.size(), 1, kTimeout);
        QCOMPARE(fail.first().at(0).toInt(), line->getLineId());
        QCOMPARE(m_handler->getLineHoldState(line), ReSipHandler::FullDuplex);
        // The call goes on: neither an error of the call nor its end.
        QTest::qWait(300);
        // The pause above gives a late signal the chance to arrive; without it these zeros would
        // prove little.
        QCOMPARE(ok.size(), 0);
        QCOMPARE(error.size(), 0);
        QCOMPARE(ended.size(), 0);
        QCOMPARE(line->getLineStatus(), MoIpLine::CallInProgress);
        QCOMPARE(m_handler->sendBye(line), 0);
        QVERIFY2(sipp.finish() == 0, qPrintable(sipp.output()));
        // The end is reported once our own BYE is done. It also shows that this spy does receive
        // the signal, so the zero before was a real one.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kTimeout);
    }

    // Requests that need a call return -400 on a line that has none, and sendReInvite() does so
    // for a null line too. updateLineOnHoldStatus() returns 0 here instead.
    void requestsWithoutACall()
    {
        MoIpLine *line = m_lines.getFreeLine();
        QCOMPARE(m_handler->sendReInvite(line, kOffer), -400);
        QCOMPARE(m_handler->sendReInvite(nullptr, kOffer), -400);
        QCOMPARE(m_handler->sendRefer(line, QStringLiteral("sip:carol@example.net")), -400);
        QCOMPARE(m_handler->sendInfo(line, QStringLiteral("x"), QStringLiteral("text/plain")), -400);
        QCOMPARE(m_handler->bridgeLinesRemotely(line, line), -400);
        QCOMPARE(m_handler->updateLineOnHoldStatus(line), 0);
        // No call ends here to free the line, so it is given back by hand. Otherwise cleanup()
        // would wait for two free lines in vain.
        m_lines.releaseLine(line->getLineId());
    }

    // The case looks at no signal for the NOTIFYs. It gives them a fixed time to arrive and leaves
    // it to the scenario's exit code to tell whether they were answered.
    void referIsSentWithoutSubscriptionAndItsNotifiesAnswered()
    {
        QSignalSpy ended(m_notifier, &SipQtNotifier::receivedCallTerminated);
        SippRun sipp;
        MoIpLine *line = callSipp(sipp, QStringLiteral("refer-notify.xml"));
        QVERIFY(line);
        QCOMPARE(m_handler->sendRefer(line, QStringLiteral("sip:carol@example.net")), 0);
        // The far end's NOTIFYs are answered and the call stays as it was.
        QTest::qWait(1500);
        QCOMPARE(line->getLineStatus(), MoIpLine::CallInProgress);
        QCOMPARE(ended.size(), 0);
        QCOMPARE(m_handler->sendBye(line), 0);
        QVERIFY2(sipp.finish() == 0, qPrintable(sipp.output()));
    }

    // A REFER within a call, and one while our BYE is under way, are refused by the stack; the
    // call goes on, then ends as asked.
    void refersWithinACall()
    {
        QSignalSpy ended(m_notifier, &SipQtNotifier::receivedCallTerminated);
        SippRun sipp;
        MoIpLine *line = callSipp(sipp, QStringLiteral("refer-in-call.xml"));
        QVERIFY(line);
        // Time for the far end's REFER to arrive and be refused before the state of the call is
        // checked.
        QTest::qWait(1000);
        QCOMPARE(line->getLineStatus(), MoIpLine::CallInProgress);
        QCOMPARE(ended.size(), 0);
        QCOMPARE(m_handler->sendBye(line), 0);
        QVERIFY2(sipp.finish() == 0, qPrintable(sipp.output()));
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kTimeout);
        // Keeps the event loop running after the end of the call, so that anything late from the
        // far end reaches the handler within this case.
        QTest::qWait(1000);
    }

    void outOfDialogMessages_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("reported");
        QTest::newRow("from the PBX") << "incoming-message.xml"
                                      << "127.0.0.1" << true;
        QTest::newRow("from a stranger") << "stranger-message.xml"
                                         << "127.0.0.2" << false;
    }
    void outOfDialogMessages()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, source);
        QFETCH(bool, reported);
        QSignalSpy message(m_notifier, &SipQtNotifier::receivedMsg);
        SippRun sipp;
        // The free port is looked up on the very address SIPp will send from, since a port free on
        // one loopback address may be taken on the other.
        sipp.start(scenario, source, freeUdpPort(source), m_phone);
        QVERIFY2(sipp.finish() == 0, qPrintable(sipp.output()));
        // Lets a late signal arrive before the count, which matters most for the row that expects
        // none.
        QTest::qWait(200);
        QCOMPARE(message.size(), reported ? 1 : 0);
        if (reported) {
            // No line has the id -1: a message outside a call belongs to none. The arguments after
            // it are the sender, the recipient and the decoded text.
            QCOMPARE(message.first().at(0).toInt(), -1);
            QVERIFY(message.first().at(1).toString().startsWith(QLatin1String("sip:bob@")));
            QVERIFY(message.first().at(2).toString().startsWith(QLatin1String("sip:alice@")));
            // Decoded by the charset the message names.
            QCOMPARE(message.first().at(3).toString().trimmed(), QStringLiteral("caff\u00e8 pi\u00f9 tard"));
            // Logged by type and length, never the text.
            QTRY_VERIFY_WITH_TIMEOUT(logs().contains(QLatin1String("Body: (text/plain, ")), kTimeout);
            // Looked for only after the "Body:" line has appeared, when the message is known to be
            // logged. "caff" is the plain ASCII start of the first word, so it would be found
            // whatever encoding the log used.
            QVERIFY(!logs().contains(QLatin1String("caff")));
        }
    }

    // Follows one subscription from rejected arguments through its NOTIFY to its removal. Account
    // index 1 is used on purpose: the signal must name that account and not the active one.
    void messageSummarySubscription()
    {
        QSignalSpy notify(m_notifier, &SipQtNotifier::incomingNotify);
        // Made by a second account (the same user at the same PBX): its NOTIFY is that account's.
        auto *second = new SipAccount;
        second->setUserName(QStringLiteral("alice"));
        second->setLocalAddress(QStringLiteral("127.0.0.1"));
        m_settings->getAccountList().append(second);
        // A failed check returns from the function at once, so the clean-up sits in a guard. The
        // account leaves the list before it is deleted, and later cases find just the first
        // account again.
        const auto forget = qScopeGuard([&] {
            m_settings->getAccountList().removeAll(second);
            delete second;
        });
        // The PBX's notifier, reached through the outbound proxy.
        const quint16 port = m_pbxPort;
        const QString mailbox = QStringLiteral("sip:alice-mailbox@127.0.0.1");
        const QString event = QStringLiteral("message-summary");
        const QString type = QStringLiteral("application/simple-message-summary");
        SippRun sipp;
        sipp.start(QStringLiteral("message-summary.xml"), QStringLiteral("127.0.0.1"), port, QString());
        // SIPp must be listening before the first SUBSCRIBE is sent to this port.
        QVERIFY(SippRun::waitListening(QStringLiteral("127.0.0.1"), port));
        // The content type must have the form type/subtype: "application" lacks the second part
        // and "a/b/c" has one too many. Both return -3.
        QCOMPARE(m_handler->sendSubscribe(0, mailbox, event, QStringLiteral("application"), 120), -3);
        QCOMPARE(m_handler->sendSubscribe(0, mailbox, event, QStringLiteral("a/b/c"), 120), -3);
        QCOMPARE(m_handler->sendSubscribe(1, mailbox, event, type, 120), 0);
        // The same account, mailbox and event again: -3, because that subscription already exists.
        QCOMPARE(m_handler->sendSubscribe(1, mailbox, event, type, 120), -3);
        QTRY_COMPARE_WITH_TIMEOUT(notify.size(), 1, kTimeout);
        QCOMPARE(notify.first().at(0).toInt(), 1);
        QCOMPARE(notify.first().at(1).toString(), event);
        QVERIFY(notify.first().at(2).toString().startsWith(QLatin1String("sip:alice@")));
        QVERIFY(notify.first().at(3).toString().contains(QLatin1String("Voice-Message: 2/8 (0/2)")));
        QVERIFY(m_handler->getSupportedContentTypes(QStringLiteral("NOTIFY")).contains(type));
        // Logged by type and length, never the counts.
        QTRY_VERIFY_WITH_TIMEOUT(logs().contains(QLatin1String("Body: (application/simple-message-summary, ")),
                                 kTimeout);
        QVERIFY(!logs().contains(QLatin1String("Voice-Message")));

        // The event and the mailbox must both match a subscription. Each of these two calls gets
        // one of them wrong, returns -3 and leaves the real subscription in place for the next
        // call.
        QCOMPARE(m_handler->sendUnSubscribe(0, mailbox, QStringLiteral("presence")), -3);
        QCOMPARE(m_handler->sendUnSubscribe(0, QStringLiteral("sip:other@127.0.0.1"), event), -3);
        QCOMPARE(m_handler->sendUnSubscribe(1, mailbox, event), 0);
        QVERIFY(m_handler->getSubscriptions().isEmpty());
        // Nothing is left to end, so the same mailbox and event now give -3.
        QCOMPARE(m_handler->sendUnSubscribe(0, mailbox, event), -3);
        QVERIFY2(sipp.finish() == 0, qPrintable(sipp.output()));
        // Counted after the scenario is over: unsubscribing caused no second report.
        QCOMPARE(notify.size(), 1);
    }

    // A refused subscription is tried again only after the time its refusal names, if at all;
    // unsubscribing then forgets it.
    void refusedSubscriptionWaitsForRetryAfter()
    {
        const QString mailbox = QStringLiteral("sip:alice-mailbox@127.0.0.1");
        const QString event = QStringLiteral("message-summary");
        QUdpSocket pbx;
        // Takes the PBX's own port, where the outbound proxy leads the SUBSCRIBE. SIPp used it in
        // the case before and must have ended by now.
        QVERIFY(pbx.bind(QHostAddress(QStringLiteral("127.0.0.1")), m_pbxPort));
        QByteArray firstCSeq;
        QElapsedTimer sinceRefusal;
        QList<qint64> retries;
        // Runs whenever the waits below turn the event loop, and leaves its findings in the locals
        // it captures by reference.
        connect(&pbx, &QUdpSocket::readyRead, this, [&] {
            while (pbx.hasPendingDatagrams()) {
                const QNetworkDatagram d = pbx.receiveDatagram();
                // Requests of earlier cases' subscriptions may still arrive here.
                if (!d.data().startsWith("SUBSCRIBE " + mailbox.toUtf8() + ' '))
                    continue;
                QByteArray reply("SIP/2.0 503 Service Unavailable\r\n");
                QByteArray cseq;
                for (const QByteArray &line : d.data().split('\n')) {
                    const QByteArray h = line.trimmed();
                    // A response must repeat these headers for the phone to match it to its
                    // request. To is repeated as well, but with the tag that the answering side
                    // adds.
                    if (h.startsWith("Via:") || h.startsWith("From:") || h.startsWith("Call-ID:"))
                        reply += h + "\r\n";
                    else if (h.startsWith("To:"))
                        reply += h + ";tag=pbx1\r\n";
                    else if (h.startsWith("CSeq:"))
                        reply += (cseq = h) + "\r\n";
                }
                // The first CSeq marks the first try. A repeated datagram with that CSeq gets the
                // same answer, with Retry-After, and is not counted. A different CSeq is a new
                // try: its delay since the first refusal is noted and it is refused without a
                // time.
                if (firstCSeq.isEmpty()) {
                    firstCSeq = cseq;
                    sinceRefusal.start();
                }
                // Only the first refusal names a time; a retransmission is not a new try.
                if (cseq == firstCSeq)
                    reply += "Retry-After: 2\r\n";
                else
                    retries << sinceRefusal.elapsed();
                pbx.writeDatagram(reply + "Content-Length: 0\r\n\r\n", d.senderAddress(), quint16(d.senderPort()));
            }
        });
        QCOMPARE(m_handler->sendSubscribe(0, mailbox, event, QStringLiteral("application/simple-message-summary"), 120),
                 0);
        QTRY_VERIFY_WITH_TIMEOUT(!firstCSeq.isEmpty(), kTimeout);
        // Longer than the 2 seconds named in the refusal, so a retry that waits properly falls
        // within it, with room to notice a further one.
        QTest::qWait(5000);
        // 1900 instead of 2000 leaves 100 ms for timer tolerance and for the moment at which the
        // clock was started.
        for (qint64 ms : qAsConst(retries))
            QVERIFY2(ms >= 1900, qPrintable(QStringLiteral("tried again after %1 ms").arg(ms)));
        // No retry at all is accepted too. A second one is not, since the refusal of the retry
        // named no time.
        QVERIFY(retries.size() <= 1);
        // Returns 0 although the subscription was refused: it is still on the handler's list until
        // this call takes it off.
        QCOMPARE(m_handler->sendUnSubscribe(0, mailbox, event), 0);
        QVERIFY(m_handler->getSubscriptions().isEmpty());
        // Prints -1 when there was no retry.
        qInfo("tries after the refusal: %s ms", qPrintable(QString::number(retries.value(0, -1))));
    }

    void registrars_data()
    {
        // "successes" is the number of registerOK signals to expect, and "calls" the number of
        // calls SIPp has to play before it ends.
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("natMethod");
        QTest::addColumn<int>("successes");
        QTest::addColumn<int>("calls");
        // Answered under the challenge's realm with the account's credentials.
        QTest::newRow("401 with another realm") << "register-other-realm.xml" << int(TAL::NAT_NONE) << 1 << 1;
        // Seen from another address: removal, then a new registration (a second Call-ID) that
        // advertises that address in Via and Contact; its success starts nothing more.
        QTest::newRow("behind a NAT, re-REGISTER with received and rport")
            << "register-behind-nat.xml" << int(TAL::NAT_REREGISTER_RECEIVED_RPORT) << 2 << 2;
    }
    // Each row has its own settings, registrar port, account and handler, so the shared engine
    // keeps its configuration and its log directory.
    void registrars()
    {
        QFETCH(QString, scenario);
        QFETCH(int, natMethod);
        QFETCH(int, successes);
        QFETCH(int, calls);
        QTemporaryDir dir;
        TALLogConfig log;
        log.logDirectory = dir.path();
        EngineSettings settings(log);
        const quint16 registrarPort = freeUdpPort(QStringLiteral("127.0.0.1"));
        settings.setLocalUdpPort(0);
        settings.setLocalIpAddress(QStringLiteral("127.0.0.1"));
        settings.setDefaultProxy(
            SipServerNetInfo(QStringLiteral("127.0.0.1"), registrarPort, registrarPort, registrarPort));
        settings.setDefaultRegistrar(
            SipServerNetInfo(QStringLiteral("127.0.0.1"), registrarPort, registrarPort, registrarPort));
        SipAccount account;
        account.setUserName(QStringLiteral("alice"));
        account.setPassword(QStringLiteral("s3cret-pw"));
        settings.getAccountList() << &account;
        SippRun sipp;
        sipp.start(scenario, QStringLiteral("127.0.0.1"), registrarPort, QString(), QStringList(), calls);
        QTest::qWait(300);
        {
            // The inner block ends the handler before the account leaves the list below. It gets
            // no line manager, as registering uses no line.
            ReSipHandler handler(nullptr, &settings);
            // Set before doRegister(), so that it already applies to the answer of the first
            // REGISTER.
            handler.setNatTraversalMethod(natMethod);
            QSignalSpy ok(handler.getNotifier(), &SipQtNotifier::registerOK);
            QSignalSpy fail(handler.getNotifier(), &SipQtNotifier::registerFail);
            QCOMPARE(handler.doRegister(0), 0);
            // A failure counts towards the sum too. Where one result is expected, a refused
            // registration ends the wait at once and the next comparison reports it.
            QTRY_COMPARE_WITH_TIMEOUT(ok.size() + fail.size(), successes, kTimeout);
            QCOMPARE(ok.size(), successes);
            QCOMPARE(ok.last().at(1).toInt(), 60);
            if (natMethod == TAL::NAT_NONE)
                QCOMPARE(handler.doUnregister(0), 0);
            QVERIFY2(sipp.finish() == 0, qPrintable(sipp.output()));
            // Compared again after SIPp has finished: neither the unregistering nor the renewed
            // registration brought a further registerOK.
            QCOMPARE(ok.size(), successes);
        }
        // The list holds the address of a local account that is destroyed before the settings, so
        // it is emptied first.
        settings.getAccountList().clear();
    }

private:
    // Every log file the handler wrote so far.
    QString logs() const
    {
        // Reads the files anew at each call, so a QTRY condition that uses it sees lines written
        // in the meantime. A file that cannot be opened is left out.
        QString all;
        QDirIterator it(m_dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(f.readAll());
        }
        return all;
    }
    // A direct call to a SIPp far end, up and running.
    MoIpLine *callSipp(SippRun &sipp, const QString &scenario, const QStringList &variables = QStringList())
    {
        // Returns null if SIPp does not listen, the INVITE is not sent or the call does not become
        // active in time. The QtTest check macros use a plain return and so do not fit a function
        // with a result; the callers check the pointer instead. They also own the SippRun, because
        // the scenario goes on after this returns.
        QSignalSpy active(m_notifier, &SipQtNotifier::receivedCallActive);
        const quint16 farPort = freeUdpPort(QStringLiteral("127.0.0.1"));
        sipp.start(scenario, QStringLiteral("127.0.0.1"), farPort, QString(), variables);
        // An INVITE sent before SIPp has its socket open would reach nobody.
        if (!SippRun::waitListening(QStringLiteral("127.0.0.1"), farPort))
            return nullptr;
        MoIpLine *line = m_lines.getFreeLine();
        TalCallOptions options;
        options.callWithoutProxy(true);
        if (m_handler->sendInvite(line, QStringLiteral("sip:far@127.0.0.1:%1").arg(farPort), kOffer, options) != 0)
            return nullptr;
        // Turns the event loop while waiting, which the handler needs to deliver its signal, and
        // gives false when the time is up.
        if (!QTest::qWaitFor(
                [&] {
                    return active.size() == 1;
                },
                kTimeout))
            return nullptr;
        return line;
    }

    TALLogConfig lineLog() const
    {
        // Called from the initialisers of the members below, so it may use only what is declared
        // before them.
        TALLogConfig log;
        log.logDirectory = m_dir.path();
        return log;
    }

    // Must stay the first member: lineLog() takes its path while the later ones are being built.
    // Its files are removed when the object goes.
    QTemporaryDir m_dir;
    quint16 m_pbxPort = 0;
    QString m_phone;
    QScopedPointer<EngineSettings> m_settings;
    // The lines set up the media of an answer as in the engine: a failed set-up ends the call.
    CodecFactory m_codecs{lineLog()};
    // Declared in order of use: the factory points to this object, and the lines point to the
    // factory and the codecs. Members are destroyed in reverse, so none of them outlives what it
    // points to.
    VirtualDeviceGlobalConfig m_registry{lineLog()};
    VirtualDeviceFactory m_factory{&m_registry, nullptr};
    MoIpLineManager m_lines{nullptr, &m_codecs, &m_factory};
    QScopedPointer<ReSipHandler> m_handler;
    // Obtained from the handler and not deleted here; usable only between initTestCase() and
    // cleanupTestCase().
    SipQtNotifier *m_notifier = nullptr;
};

// Supplies a main() with a QCoreApplication: sockets and timers need an event loop, but no display
// is needed.
QTEST_GUILESS_MAIN(TestSipOddPaths)
#include "tst_sipoddpaths.moc"
