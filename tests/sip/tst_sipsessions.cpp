// Registration and calls against kamailio (registrar and proxy) and baresip (the far phone).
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

#include <QtCore/QtEndian>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QtTest>

namespace
{
// The same name and password go to kamailio's registrar and to the account in m_settings.
// wrongPasswordIsRefused() reuses the name with another password, so only the password differs
// there.
const QString kUser = QStringLiteral("alice");
const QString kPassword = QStringLiteral("s3cret-pw");
// Upper limit in milliseconds for the QTRY waits. They return as soon as their condition holds, so
// a large value costs time only when a case fails.
const int kTimeout = 20000;

// QString::arg replaces each occurrence of a marker, so eventPt lands in the m= line, the rtpmap
// and the fmtp together. localSdp(4000, 96) gives "m=audio 4000 RTP/AVP 0 96" with telephone-event
// mapped to 96. The three must agree, or the far end can't tell which payload type carries the
// tones.
QString localSdp(quint16 rtpPort, int eventPt)
{
    return QStringLiteral(
               "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
               "m=audio %1 RTP/AVP 0 %2\r\na=rtpmap:0 PCMU/8000\r\na=rtpmap:%2 telephone-event/8000\r\n"
               "a=fmtp:%2 0-15\r\na=ptime:20\r\na=sendrecv\r\n")
        .arg(rtpPort)
        .arg(eventPt);
}

// Sends one tone as RFC 4733 packets, one per 20 ms, as the writer device does.
void sendTone(QUdpSocket &rtp, const NetMediaFlowInfo &flow, int pt, DtmfTone tone, quint16 &seq, quint32 &ts)
{
    // tone is a copy, so stepping it leaves the caller's object alone. seq and ts are references
    // because they have to run on from one tone to the next within the same RTP stream.
    while (!tone.isFullyTransmitted()) {
        tone.incrementTimestamp();
        // RFC 4733 puts the marker bit on the first packet of an event.
        const bool marker = !tone.isPartiallyTransmitted();
        QByteArray packet(16, 0);
        packet[0] = char(0x80);
        // The top bit is the marker and the lower seven are the payload type: with pt 96 a marked
        // packet has 0xE0 here and the others 0x60.
        packet[1] = char((marker ? 0x80 : 0) | pt);
        qToBigEndian<quint16>(seq++, packet.data() + 2);
        // ts is not advanced inside the loop. Packets of one event share its start time, and the
        // growing duration travels in the payload.
        qToBigEndian<quint32>(ts, packet.data() + 4);
        qToBigEndian<quint32>(0x1234abcd, packet.data() + 8);
        // The 12-byte RTP header is followed by the 4-byte event payload, which makes up the 16
        // bytes reserved above.
        memcpy(packet.data() + 12, tone.data(), 4);
        rtp.writeDatagram(packet, QHostAddress(flow.remoteAddress), quint16(flow.remotePort));
        // Waiting in the event loop keeps the packet pace and also lets pending socket and SIP
        // events be handled meanwhile.
        QTest::qWait(20);
    }
    // A new timestamp makes the next tone a separate event. 8000 ticks are one second at 8000 Hz,
    // so three tones starting from 160 use 160, 8160 and 16160.
    ts += 8000;
}
} // namespace

// Qt Test runs the slots in the order they are declared, and this class depends on it. The first
// case registers alice, the cases in which bob dials her need that binding, and unregister()
// removes it at the end. One handler, one set of four lines and the two baresip phones are shared
// throughout, so a case must leave no call open and no line reserved. Signals are watched with
// spies made at the start of a case, before the action that causes them.
class TestSipSessions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, so the cases need no check of their own.
        if (!KamailioPeer::available() || !BaresipPeer::available())
            QSKIP("kamailio, baresip or sox is not installed");
        // Kept in a member because the proxy and registrar settings, the second handler's settings
        // and aliceAtProxy() must all name this port.
        m_kamailioPort = freeLocalPort();
        QVERIFY2(m_kamailio.startRegistrar(m_kamailioPort, kUser, kPassword), qPrintable(m_kamailio.log()));
        QVERIFY(m_bob.start(QStringLiteral("bob"), true));
        QVERIFY(m_carol.start(QStringLiteral("carol"), false));

        TALLogConfig log;
        log.logDirectory = m_dir.path();
        m_settings.reset(new EngineSettings(log));
        m_settings->setLocalUdpPort(0);
        m_settings->setLocalIpAddress(QStringLiteral("127.0.0.1"));
        m_settings->setDefaultProxy(
            SipServerNetInfo(QStringLiteral("127.0.0.1"), m_kamailioPort, m_kamailioPort, m_kamailioPort));
        m_settings->setDefaultRegistrar(
            SipServerNetInfo(QStringLiteral("127.0.0.1"), m_kamailioPort, m_kamailioPort, m_kamailioPort));
        auto *account = new SipAccount;
        account->setUserName(kUser);
        account->setPassword(kPassword);
        // A short expiry brings the refresh within the time
        // registerAnswersTheChallengeAndRefreshes() waits for a second registerOK.
        account->setExpireTime(4);
        account->setLocalAddress(QStringLiteral("127.0.0.1"));
        m_settings->getAccountList().append(account);
        // cleanup() and doNotDisturbRefusesWithoutALine() compare against this 4, so the numbers
        // have to change together.
        m_lines.allocateLineMemory(4);
        // The handler is given plain pointers to the lines and the settings. Both must outlive it.
        m_handler.reset(new ReSipHandler(&m_lines, m_settings.get()));
        m_handler->setActiveSipAccount(0);
        m_notifier = m_handler->getNotifier();
    }
    void cleanupTestCase()
    {
        // Ends the handler while the lines, the settings and the peers still exist, as they are
        // members that go only with the test object.
        m_handler.reset();
    }
    // Qt Test calls this after each case, so a line that stays taken is reported against the case
    // that took it and not against a later one.
    void cleanup()
    {
        // Every call of a case has ended and its line is free again.
        QTRY_COMPARE_WITH_TIMEOUT(m_lines.getNumberOfFreeLines(), 4, kTimeout);
    }

    // The expected exchange is a REGISTER without credentials, a challenge, a second REGISTER with
    // them, and later a refresh that nobody asks for. The signals show the outcome, and kamailio's
    // request log shows what was sent.
    void registerAnswersTheChallengeAndRefreshes()
    {
        QSignalSpy ok(m_notifier, &SipQtNotifier::registerOK);
        QSignalSpy fail(m_notifier, &SipQtNotifier::registerFail);
        QCOMPARE(m_handler->doRegister(0), 0);
        QTRY_VERIFY_WITH_TIMEOUT(ok.size() >= 1, kTimeout);
        // The first argument is the account index that was passed to doRegister().
        QCOMPARE(ok.first().at(0).toInt(), 0);
        QVERIFY(ok.first().at(1).toInt() > 0);
        QCOMPARE(m_settings->getAccountList().first()->getAccountState(), SipAccount::ACCOUNT_REGISTERED);
        QVERIFY(m_settings->getAccountList().first()->getRegisterHandle().isValid());
        // kamailio's registrar keeps the expiry short: the stack refreshes by itself.
        QTRY_VERIFY_WITH_TIMEOUT(ok.size() >= 2, kTimeout);
        QCOMPARE(fail.size(), 0);
        const QStringList registers = m_kamailio.requests().filter(QStringLiteral("REQ REGISTER"));
        // At least three: the one without credentials, the answer to the challenge and one
        // refresh. The next two checks depend on that order, with the first showing no user and
        // the second alice.
        QVERIFY(registers.size() >= 3);
        QVERIFY(registers.first().contains(QLatin1String("auth=<null>")));
        QVERIFY(registers.at(1).contains(QLatin1String("auth=alice")));
    }

    // Uses settings and a handler of its own, so that alice's registration in the shared handler
    // stays as the later cases need it. The two accounts fail with different codes, which shows
    // whether a result was matched to the right one.
    void wrongPasswordIsRefused()
    {
        QTemporaryDir dir;
        TALLogConfig log;
        log.logDirectory = dir.path();
        EngineSettings settings(log);
        settings.setLocalUdpPort(0);
        settings.setLocalIpAddress(QStringLiteral("127.0.0.1"));
        settings.setDefaultProxy(
            SipServerNetInfo(QStringLiteral("127.0.0.1"), m_kamailioPort, m_kamailioPort, m_kamailioPort));
        settings.setDefaultRegistrar(
            SipServerNetInfo(QStringLiteral("127.0.0.1"), m_kamailioPort, m_kamailioPort, m_kamailioPort));
        SipAccount other, wrong;
        other.setUserName(QStringLiteral("nobody"));
        wrong.setUserName(kUser);
        wrong.setPassword(QStringLiteral("not-it"));
        // The position in this list is the index for doRegister(): 0 is "nobody", 1 is alice with
        // the wrong password.
        settings.getAccountList() << &other << &wrong;
        {
            // The inner block destroys this handler before the list is emptied and the accounts go
            // out of scope. It gets no line manager because it only registers.
            ReSipHandler handler(nullptr, &settings);
            QSignalSpy ok(handler.getNotifier(), &SipQtNotifier::registerOK);
            QSignalSpy fail(handler.getNotifier(), &SipQtNotifier::registerFail);
            // Account 1 goes first, so an implementation that paired results with accounts by
            // index order alone would not reliably pass.
            QCOMPARE(handler.doRegister(1), 0);
            QCOMPARE(handler.doRegister(0), 0);
            QTRY_COMPARE_WITH_TIMEOUT(fail.size(), 2, kTimeout);
            // Each result goes to the account whose registration it answers.
            QMap<int, int> codes;
            // Keyed by account index, because the two answers may arrive in either order.
            for (const QList<QVariant> &f : fail)
                codes.insert(f.at(0).toInt(), f.at(1).toInt());
            QCOMPARE(codes.value(1), 401);
            QCOMPARE(codes.value(0), 403);
            QCOMPARE(ok.size(), 0);
            QCOMPARE(wrong.getAccountState(), SipAccount::ACCOUNT_UNREGISTERED);
            // Half a second more, to show that neither account tries again and reports a third
            // failure.
            QTest::qWait(500);
            QCOMPARE(fail.size(), 2);
        }
        // The list holds the addresses of two locals that are destroyed before settings is, so
        // they are taken out first.
        settings.getAccountList().clear();
    }

    // An outgoing call from start to end: offer, answer, tones over a real RTP socket, then our
    // BYE. bob's console output serves as proof of what arrived at the far side.
    void callBaresipSendDtmfAndHangUp()
    {
        QSignalSpy active(m_notifier, &SipQtNotifier::receivedCallActive);
        QSignalSpy ended(m_notifier, &SipQtNotifier::receivedCallTerminated);
        QUdpSocket rtp;
        // Port 0 lets the system choose. The chosen port is then named in the offer, and the tones
        // leave from the same socket.
        QVERIFY(rtp.bind(QHostAddress(QHostAddress::LocalHost), 0));
        MoIpLine *line = m_lines.getFreeLine();
        QVERIFY(line);
        const int eventPt = 96;
        const QString offer = localSdp(rtp.localPort(), eventPt);
        QCOMPARE(m_handler->sendInvite(line, m_bob.uri(), offer, TalCallOptions()), 0);
        QTRY_COMPARE_WITH_TIMEOUT(active.size(), 1, kTimeout);
        QCOMPARE(active.first().at(0).toInt(), line->getLineId());
        QCOMPARE(line->getLineStatus(), MoIpLine::CallInProgress);
        QVERIFY(line->getCallId().size() > 0);
        QCOMPARE(line->getCallee(), m_bob.uri().section(QLatin1Char(':'), 0, 1));

        // baresip's answer, negotiated against our offer: its port and our event type.
        QString local = offer, remote = line->getRemoteSDP();
        // Starts at a value other than the offered 96, so the comparison below can only succeed if
        // negotiateSdp() wrote the event type.
        int negotiatedEvent = 101;
        const QVector<NetMediaFlowInfo> flows =
            m_handler->getSdpNegotiator()->negotiateSdp(local, remote, negotiatedEvent);
        QCOMPARE(flows.size(), 1);
        QCOMPARE(negotiatedEvent, eventPt);
        QCOMPARE(flows.first().codecs.first().name, QStringLiteral("PCMU"));
        QVERIFY(m_bob.waitForOutput(QStringLiteral("Call established")));

        quint16 seq = 1;
        quint32 ts = 160;
        // '9' is sent to bring out the end of '#'. Its own end is not waited for.
        for (char digit : {'5', '#', '9'})
            sendTone(rtp, flows.first(), negotiatedEvent, DtmfTone(digit, 140), seq, ts);
        // baresip reports a tone's end once the next one starts.
        QVERIFY(m_bob.waitForOutput(QStringLiteral("received event: '9' (end=0)")));
        const QString out = m_bob.output();
        const int five = out.indexOf(QLatin1String("received event: '5' (end=0)"));
        const int fiveEnd = out.indexOf(QLatin1String("received event: '5' (end=1)"));
        const int hash = out.indexOf(QLatin1String("received event: '#' (end=0)"));
        // indexOf() gives -1 for a missing text. With five at 0 or more, a missing end would fail
        // five < fiveEnd, so the chain also proves that each event was found.
        QVERIFY(five >= 0 && five < fiveEnd && fiveEnd < hash);
        QVERIFY(out.indexOf(QLatin1String("received event: '#' (end=1)")) > hash);

        QCOMPARE(m_handler->sendBye(line), 0);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kTimeout);
        QCOMPARE(ended.first().at(0).toInt(), line->getLineId());
    }

    // bob dials alice through the proxy, so this needs the binding made by the first case. The far
    // side hangs up here, while callBaresipSendDtmfAndHangUp() covers our own BYE.
    void calledByBaresipAndByeFromBaresip()
    {
        QSignalSpy invite(m_notifier, &SipQtNotifier::receivedInvite);
        QSignalSpy active(m_notifier, &SipQtNotifier::receivedCallActive);
        QSignalSpy bye(m_notifier, &SipQtNotifier::receivedBye);
        QSignalSpy ended(m_notifier, &SipQtNotifier::receivedCallTerminated);
        QVERIFY(m_bob.command(QStringLiteral("dial"), aliceAtProxy()));
        QTRY_COMPARE_WITH_TIMEOUT(invite.size(), 1, kTimeout);
        MoIpLine *line = m_lines.getLine(invite.first().at(0).toInt());
        QVERIFY(line);
        // The incoming INVITE has already taken a line by the time the signal is seen. Answering
        // it makes the call active.
        QCOMPARE(line->getLineStatus(), MoIpLine::LineReserved);
        QVERIFY(line->getCaller().startsWith(QLatin1String("sip:bob@")));
        QVERIFY(line->getRemoteSDP().contains(QLatin1String("m=audio")));
        QVERIFY(!line->isDelayedOffer());
        QCOMPARE(m_handler->sendOK(line, localSdp(freeLocalPort(), 101)), 0);
        QTRY_COMPARE_WITH_TIMEOUT(active.size(), 1, kTimeout);
        QVERIFY(m_bob.waitForOutput(QStringLiteral("Call established: ") + aliceAtProxy()));
        QVERIFY(m_bob.command(QStringLiteral("hangup")));
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kTimeout);
        // No wait is needed: receivedBye has been counted by the time the end of the call is
        // reported.
        QCOMPARE(bye.size(), 1);
        QCOMPARE(bye.first().at(0).toInt(), line->getLineId());
    }

    // First we refuse bob with 486, then carol refuses us. Only the second refusal may reach
    // receivedError, which the exact count of 1 checks.
    void refuseAndBeRefused()
    {
        QSignalSpy invite(m_notifier, &SipQtNotifier::receivedInvite);
        QSignalSpy error(m_notifier, &SipQtNotifier::receivedError);
        QSignalSpy busy(m_notifier, &SipQtNotifier::receivedBusy);
        QSignalSpy ringing(m_notifier, &SipQtNotifier::received180);

        QVERIFY(m_bob.command(QStringLiteral("dial"), aliceAtProxy()));
        QTRY_COMPARE_WITH_TIMEOUT(invite.size(), 1, kTimeout);
        MoIpLine *line = m_lines.getLine(invite.first().at(0).toInt());
        QCOMPARE(m_handler->sendBusy(line, 486), 0);
        QVERIFY2(m_bob.waitForOutput(QStringLiteral("486 Busy Here")), qPrintable(m_bob.output()));

        // carol rings and then refuses.
        MoIpLine *out = m_lines.getFreeLine();
        QCOMPARE(m_handler->sendInvite(out, m_carol.uri(), localSdp(freeLocalPort(), 101), TalCallOptions()), 0);
        QTRY_COMPARE_WITH_TIMEOUT(ringing.size(), 1, kTimeout);
        QVERIFY(m_carol.waitForOutput(QStringLiteral("Incoming call")));
        QVERIFY(m_carol.command(QStringLiteral("hangup")));
        QTRY_COMPARE_WITH_TIMEOUT(busy.size(), 1, kTimeout);
        // A busy answer raises receivedBusy as well as the general receivedError, which carries
        // the line, the status code and a text.
        QCOMPARE(error.size(), 1);
        QCOMPARE(error.first().at(0).toInt(), out->getLineId());
        QCOMPARE(error.first().at(1).toInt(), 486);
        QVERIFY(!error.first().at(2).toString().isEmpty());
    }

    void cancelBothWays()
    {
        QSignalSpy ringing(m_notifier, &SipQtNotifier::received180);
        QSignalSpy ended(m_notifier, &SipQtNotifier::receivedCallTerminated);
        QSignalSpy invite(m_notifier, &SipQtNotifier::receivedInvite);
        QSignalSpy cancel(m_notifier, &SipQtNotifier::receivedCancel);

        MoIpLine *out = m_lines.getFreeLine();
        QCOMPARE(m_handler->sendInvite(out, m_carol.uri(), localSdp(freeLocalPort(), 101), TalCallOptions()), 0);
        QTRY_COMPARE_WITH_TIMEOUT(ringing.size(), 1, kTimeout);
        QCOMPARE(m_handler->sendCancel(out), 0);
        // sendCancel() frees the line at once, without waiting for the far side to confirm the end
        // of the call.
        QCOMPARE(out->getLineStatus(), MoIpLine::LineAvailable);
        // The freed line carries a new call before the cancelled one has ended: that call is
        // neither reported as ended nor released.
        QCOMPARE(m_lines.getFreeLine(), out);
        QTRY_VERIFY_WITH_TIMEOUT(m_kamailio.requests().filter(QStringLiteral("REQ CANCEL")).size() >= 1, kTimeout);
        QVERIFY(m_carol.waitForOutput(QStringLiteral("Connection reset by peer")));
        // Gives the late answers to the cancelled INVITE time to arrive, so that the next two
        // checks would notice a wrong release or report.
        QTest::qWait(500);
        QCOMPARE(out->getLineStatus(), MoIpLine::LineReserved);
        QCOMPARE(ended.size(), 0);
        // The line is reserved but no call was started on it, so there is nothing to cancel.
        QCOMPARE(m_handler->sendCancel(out), -400);
        // The test itself reserved this line, and no call will end to free it. Without the release
        // cleanup() would time out waiting for four free lines.
        m_lines.releaseLine(out->getLineId());

        // bob rings us and gives up.
        QVERIFY(m_bob.command(QStringLiteral("dial"), aliceAtProxy()));
        QTRY_COMPARE_WITH_TIMEOUT(invite.size(), 1, kTimeout);
        // The id is noted now because the line is freed when bob gives up.
        const int id = invite.first().at(0).toInt();
        QVERIFY(m_bob.waitForOutput(QStringLiteral("Ringing")));
        QVERIFY(m_bob.command(QStringLiteral("hangup")));
        QTRY_COMPARE_WITH_TIMEOUT(cancel.size(), 1, kTimeout);
        QCOMPARE(cancel.first().at(0).toInt(), id);
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty() && ended.last().at(0).toInt() == id, kTimeout);
    }

    void redirect()
    {
        QSignalSpy invite(m_notifier, &SipQtNotifier::receivedInvite);
        QVERIFY(m_bob.command(QStringLiteral("dial"), aliceAtProxy()));
        QTRY_COMPARE_WITH_TIMEOUT(invite.size(), 1, kTimeout);
        MoIpLine *line = m_lines.getLine(invite.first().at(0).toInt());
        const QString rang = QStringLiteral("Incoming call from:  sip:bob@");
        // carol's output grows over the whole run, so only a rise in the count shows a new call.
        const int before = m_carol.output().count(rang);
        QCOMPARE(m_handler->sendRedirect(line, m_carol.uri()), 0);
        // bob follows the 302 to its Contact.
        QTRY_VERIFY_WITH_TIMEOUT(m_carol.output().count(rang) > before, kTimeout);
        // Ends the call between bob and carol, which occupies none of our lines, so cleanup()
        // can't notice it.
        QVERIFY(m_carol.command(QStringLiteral("hangup")));
    }

    void doNotDisturbRefusesWithoutALine()
    {
        QSignalSpy invite(m_notifier, &SipQtNotifier::receivedInvite);
        m_handler->enableDND(true);
        // Earlier cases have already left this text in bob's output, hence the comparison with a
        // count taken beforehand.
        const int before = m_bob.output().count(QStringLiteral("486 Busy Here"));
        QVERIFY(m_bob.command(QStringLiteral("dial"), aliceAtProxy()));
        QTRY_VERIFY_WITH_TIMEOUT(m_bob.output().count(QStringLiteral("486 Busy Here")) > before, kTimeout);
        // The handler is shared, so it has to accept calls again for the cases that follow.
        m_handler->enableDND(false);
        QCOMPARE(invite.size(), 0);
        QCOMPARE(m_lines.getNumberOfFreeLines(), 4);
    }

    // Stays last among the cases, since it removes the binding through which bob's calls reach
    // alice.
    void unregister()
    {
        const int before = m_kamailio.requests().filter(QStringLiteral("REQ REGISTER")).size();
        QCOMPARE(m_handler->doUnregister(0), 0);
        QCOMPARE(m_settings->getAccountList().first()->getAccountState(), SipAccount::ACCOUNT_UNREGISTERED);
        // The account state changes at once, but the handle is given up only later, so this one is
        // waited for.
        QTRY_VERIFY_WITH_TIMEOUT(!m_settings->getAccountList().first()->getRegisterHandle().isValid(), kTimeout);
        QVERIFY(m_kamailio.requests().filter(QStringLiteral("REQ REGISTER")).size() > before);
        // Without a binding the proxy has nowhere to send bob's call.
        QVERIFY(m_bob.command(QStringLiteral("dial"), aliceAtProxy()));
        QVERIFY(m_bob.waitForOutput(QStringLiteral("404 Not Found")));
    }

private:
    QString aliceAtProxy() const
    {
        return QStringLiteral("sip:%1@127.0.0.1:%2").arg(kUser).arg(m_kamailioPort);
    }

    // Declared first and so destroyed last: the log directory is removed after the objects that
    // use it.
    QTemporaryDir m_dir;
    KamailioPeer m_kamailio;
    BaresipPeer m_bob;
    BaresipPeer m_carol;
    quint16 m_kamailioPort = 0;
    QScopedPointer<EngineSettings> m_settings;
    MoIpLineManager m_lines;
    // Declared after m_settings and m_lines, so it is destroyed before the objects it points to.
    QScopedPointer<ReSipHandler> m_handler;
    SipQtNotifier *m_notifier = nullptr;
};

QTEST_GUILESS_MAIN(TestSipSessions)
#include "tst_sipsessions.moc"
