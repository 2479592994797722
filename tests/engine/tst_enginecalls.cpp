// The engine's call operations over the real SIP stack: kamailio as registrar and proxy, baresip
// as the far phones. Result codes per operation, placement and answering, in-call operations
// checked at the far phone and on the RTP stream, statistics against tshark, and a run of calls
// that must give every line back.
#include "BaresipPeer.h"
#include "EngineSettings.h"
#include "KamailioPeer.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "NetworkAudioReaderThread.h"
#include "NetworkAudioWriterThread.h"
#include "PathUtil.h"
#include "ResipCallData.h"
#include "SipAccount.h"
#include "SippRun.h"
#include "TALCoreEngine.h"
#include "TalCallOptions.h"
#include "TestTools.h"
#include "TsharkCapture.h"

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

namespace
{
// The registrar is started with this user and password and the engine's account registers with the
// same pair, so the two sides cannot drift apart. The tests on call info also expect the user name
// as the caller.
const QString kUser = QStringLiteral("alice");
const QString kPassword = QStringLiteral("pw-57-a1ice");
// Milliseconds. It bounds the waits on SIP traffic, which go through several processes; the waits
// return as soon as their condition holds, so a generous value costs time only on failure.
constexpr int kTimeout = 20000;

// Builds the exact text the engine returns for an error. The tests compare it character by
// character, so the five blanks after the XML declaration and the closing CR LF are part of the
// expectation.
QString xmlError(int code, const QString &message)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>     <TALError>\n<Code>%1</Code>\n<Message>%2"
               "</Message>\n</TALError>\r\n")
        .arg(code)
        .arg(message);
}

// Every call operation of the engine, by name, on one line or account.
using Op = std::function<double(TALCoreEngine &, int)>;
// Pairs a name for failure messages with a call of the operation. The arguments besides the line
// are well formed, so that a refusal is about the engine or the line: sendDtmf, for instance,
// would answer -3 to a duration of 0. The names carry meaning too: invalidLinesAndStates leaves
// out those beginning with "start" on a free line and treats "startCall" apart for a negative
// line.
QList<QPair<QString, Op>> lineOperations()
{
    return {
        {QStringLiteral("startAudioCall(line)"),
         [](TALCoreEngine &e, int l) {
             return e.startAudioCall(QStringLiteral("sip:b@h"), l);
         }},
        {QStringLiteral("startVideoCall(line)"),
         [](TALCoreEngine &e, int l) {
             return e.startVideoCall(QStringLiteral("sip:b@h"), l);
         }},
        {QStringLiteral("startAVCall(line)"),
         [](TALCoreEngine &e, int l) {
             return e.startAVCall(QStringLiteral("sip:b@h"), l);
         }},
        {QStringLiteral("startCall"),
         [](TALCoreEngine &e, int l) {
             TalCallOptions o;
             o.specifyLine(l);
             // One audio flow is asked for explicitly, as placeTo does when its options carry
             // none.
             o.setFlows(TAL::FLOW_AUDIO, 1);
             return e.startCall(QStringLiteral("sip:b@h"), o);
         }},
        {QStringLiteral("answerAudioCall"),
         [](TALCoreEngine &e, int l) {
             return e.answerAudioCall(l);
         }},
        {QStringLiteral("answerVideoCall"),
         [](TALCoreEngine &e, int l) {
             return e.answerVideoCall(l);
         }},
        {QStringLiteral("answerAVCall"),
         [](TALCoreEngine &e, int l) {
             return e.answerAVCall(l);
         }},
        {QStringLiteral("sendSessionProgress"),
         [](TALCoreEngine &e, int l) {
             return e.sendSessionProgress(l);
         }},
        {QStringLiteral("refuseCall"),
         [](TALCoreEngine &e, int l) {
             return e.refuseCall(l);
         }},
        {QStringLiteral("stopEstablishedCall"),
         [](TALCoreEngine &e, int l) {
             return e.stopEstablishedCall(l);
         }},
        {QStringLiteral("cancelUnansweredCall"),
         [](TALCoreEngine &e, int l) {
             return e.cancelUnansweredCall(l);
         }},
        {QStringLiteral("abortCall"),
         [](TALCoreEngine &e, int l) {
             return e.abortCall(l);
         }},
        {QStringLiteral("sendDtmf"),
         [](TALCoreEngine &e, int l) {
             return e.sendDtmf(l, '5', 100);
         }},
        {QStringLiteral("sendSipInfo"),
         [](TALCoreEngine &e, int l) {
             // The content type needs the type/subtype form; without the slash the answer would be
             // -3, as the DTMF case checks.
             return e.sendSipInfo(l, QStringLiteral("x"), QStringLiteral("a/b"));
         }},
        {QStringLiteral("redirectIncoming"),
         [](TALCoreEngine &e, int l) {
             return e.redirectIncomingCallToSipAddress(l, QStringLiteral("sip:c@h"));
         }},
        {QStringLiteral("redirectEstablished"),
         [](TALCoreEngine &e, int l) {
             return e.redirectEstablishedCallToSipAddress(l, QStringLiteral("sip:c@h"));
         }},
        {QStringLiteral("bridgeLinesRemotely"),
         [](TALCoreEngine &e, int l) {
             // The same line stands on both sides, so a bad or free line gives the same refusal
             // whichever of the two is looked at first.
             return e.bridgeLinesRemotely(l, l);
         }},
        {QStringLiteral("getLineOnHoldStatus"),
         [](TALCoreEngine &e, int l) {
             return e.getLineOnHoldStatus(l);
         }},

    };
}
// Operations that check no call state, or read figures of any state.
QList<QPair<QString, Op>> stateFreeOperations()
{
    // Kept apart from lineOperations because a free line does not make these answer -42:
    // getLineStatus gives 0 there, the pause calls -650 and a hold request -400. Before init() and
    // for a bad line id they answer like the others, so the two lists are joined for those checks.
    return {
        {QStringLiteral("pauseLineIncomingAudio"),
         [](TALCoreEngine &e, int l) {
             return e.pauseLineIncomingAudio(true, l);
         }},
        {QStringLiteral("pauseLineOutgoingAudio"),
         [](TALCoreEngine &e, int l) {
             return e.pauseLineOutgoingAudio(true, l);
         }},
        {QStringLiteral("isIncomingAudioLinePaused"),
         [](TALCoreEngine &e, int l) {
             return e.isIncomingAudioLinePaused(l);
         }},
        {QStringLiteral("isOutgoingAudioLinePaused"),
         [](TALCoreEngine &e, int l) {
             return e.isOutgoingAudioLinePaused(l);
         }},
        {QStringLiteral("setLineOnHoldStatus"),
         [](TALCoreEngine &e, int l) {
             return e.setLineOnHoldStatus(l, TAL::LINE_LOCAL_ON_HOLD);
         }},
        {QStringLiteral("getLineStatus"),
         [](TALCoreEngine &e, int l) {
             return e.getLineStatus(l);
         }},
        {QStringLiteral("getCallCurrentRTTUSecs"),
         [](TALCoreEngine &e, int l) {
             // The figure comes as a wider integer; the cast fits it to the common double result,
             // in which small codes such as -1 and -41 are still exact.
             return double(e.getCallCurrentRTTUSecs(l));
         }},
        {QStringLiteral("getCallDtmfRtt"),
         [](TALCoreEngine &e, int l) {
             return double(e.getCallDtmfRtt(l));
         }},
        {QStringLiteral("getCallJitterUSecs"),
         [](TALCoreEngine &e, int l) {
             return double(e.getCallJitterUSecs(l));
         }},
        {QStringLiteral("getCallDuration"),
         [](TALCoreEngine &e, int l) {
             return e.getCallDuration(l);
         }},
        {QStringLiteral("getCallPacketLoss"),
         [](TALCoreEngine &e, int l) {
             return e.getCallPacketLoss(l);
         }},
        {QStringLiteral("getCallJitBuffPktLossPercent"),
         [](TALCoreEngine &e, int l) {
             return e.getCallJitBuffPktLossPercent(l);
         }},
        {QStringLiteral("getCallRfc3550JitterMSecs"),
         [](TALCoreEngine &e, int l) {
             return e.getCallRfc3550JitterMSecs(l);
         }},
        {QStringLiteral("getCallIncominBytesPerSec"),
         [](TALCoreEngine &e, int l) {
             return e.getCallIncominBytesPerSec(l);
         }},
        {QStringLiteral("getCallOutgoingBytesPerSec"),
         [](TALCoreEngine &e, int l) {
             return e.getCallOutgoingBytesPerSec(l);
         }},
        {QStringLiteral("getShadowPacket"),
         [](TALCoreEngine &e, int l) {
             // Out-parameters the table has no use for; only the result code is compared.
             QByteArray p;
             bool f = false;
             return e.getShadowPacket(l, 1, p, f);
         }},
        {QStringLiteral("injectLostPacket"),
         [](TALCoreEngine &e, int l) {
             return e.injectLostPacket(l, "abc", 3, false);
         }},
    };
}

// The RTP streams tshark found in a capture: "<src port>-><dst port>" to (packets, lost, mean jitter ms).
struct StreamFigures {
    int packets = 0;
    // A number of packets. The percentage tshark prints in parentheses behind it is matched by the
    // row pattern but not captured.
    int lost = 0;
    double meanJitterMs = 0;
};
// Runs tshark over a finished capture and turns its stream table into a map. The whole output is
// handed back in report, so that a failed check can show what tshark really printed.
QMap<QString, StreamFigures> tsharkStreams(const QString &capture, QString &report)
{
    QProcess p;
    // The capture for this report leaves out the proxy's port and with it the SDP that would
    // announce the RTP ports, so tshark is told to recognise RTP by its packet form.
    p.start(QStringLiteral("tshark"),
            {QStringLiteral("-r"),
             capture,
             QStringLiteral("-q"),
             QStringLiteral("-o"),
             QStringLiteral("rtp.heuristic_rtp:TRUE"),
             QStringLiteral("-z"),
             QStringLiteral("rtp,streams")});
    // The result is not looked at: if tshark yields nothing, the map stays empty and the caller's
    // packet count check fails with the report as its message.
    p.waitForFinished(60000);
    QMap<QString, StreamFigures> streams;
    // Start, end, Src IP, Src port, Dst IP, Dst port, SSRC, Payload, Pkts, Lost (percent), deltas, jitters.
    static const QRegularExpression row(QStringLiteral(
        "^\\s*[\\d.]+\\s+[\\d.]+\\s+(\\S+)\\s+(\\d+)\\s+(\\S+)\\s+(\\d+)\\s+(0x[0-9a-fA-F]+)\\s+(\\S+)\\s+"
        "(\\d+)\\s+(-?\\d+)\\s+\\(.*?\\)\\s+([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)"));
    report = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString &line : report.split(QLatin1Char('\n'))) {
        // Header and separator lines do not match and are skipped. In a matching row group 2 is
        // the source port, 4 the destination port, 7 the packets and 8 the lost packets; groups 9
        // to 11 are the three deltas, 12 the least jitter and 13 the mean.
        const QRegularExpressionMatch m = row.match(line);
        if (!m.hasMatch())
            continue;
        StreamFigures f;
        f.packets = m.captured(7).toInt();
        f.lost = m.captured(8).toInt();
        f.meanJitterMs = m.captured(13).toDouble();
        // Two rows with the same pair of ports share a key, and the later one replaces the
        // earlier.
        streams.insert(m.captured(2) + QLatin1String("->") + m.captured(4), f);
    }
    return streams;
}
} // namespace

// One engine, one proxy and three far phones serve all cases, which run in the order of their
// declaration. Engine signals are appended to m_events and stay there for the whole run, so a case
// that waits for an event takes a count first and waits for one more. Cases get calls through
// placeTo and incomingFrom and must leave the lines free, which cleanup checks after each of them.
class TestEngineCalls : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Both phones and engine find each other through this proxy, so initTestCase starts it before
    // them.
    KamailioPeer m_kamailio;
    BaresipPeer m_bob;
    BaresipPeer m_carol;
    BaresipPeer m_dave;
    // Zero until initTestCase picks a port; aliceAtProxy gives a usable address only after that.
    quint16 m_kamailioPort = 0;
    // Stays null when initTestCase skips or fails before creating it, which is why cleanup tests
    // it first.
    std::unique_ptr<TALCoreEngine> m_engine;
    // Engine events as they reached this thread: kind and line.
    QList<QPair<QString, int>> m_events;
    // The caller of the latest incoming call; the next one overwrites it.
    QString m_incomingCaller;

    // Engines made with this log into the temporary directory of the run. The cases build a fresh
    // configuration just to learn the path of the main log file and read it back.
    TALLogConfig logConfig() const
    {
        TALLogConfig log;
        log.logDirectory = m_dir.path();
        return log;
    }
    QString aliceAtProxy() const
    {
        return QStringLiteral("sip:%1@127.0.0.1:%2").arg(kUser).arg(m_kamailioPort);
    }
    void record(const char *kind, int line)
    {
        m_events.append({QLatin1String(kind), line});
    }
    // Counts events since the start of the run. A line of -2 means any line; -1 could not serve
    // for that, because lastLine returns it for "no such event".
    int countOf(const char *kind, int line = -2) const
    {
        int n = 0;
        for (const auto &e : m_events)
            n += e.first == QLatin1String(kind) && (line == -2 || e.second == line);
        return n;
    }
    // The count is the total for the line since the start of the run, not the number of new
    // events. To wait for a new one pass countOf(kind, line) + 1; the default of 1 is met at once
    // if the line has seen the event before.
    bool waitFor(const char *kind, int line, int count = 1)
    {
        // Spins the event loop while it waits. That is what lets signals queued from other threads
        // reach record().
        return QTest::qWaitFor(
            [&] {
                return countOf(kind, line) >= count;
            },
            kTimeout);
    }
    // Searches from the newest event back, so an event of the same kind on another line earlier in
    // the run does not count. Gives -1 if there is none.
    int lastLine(const char *kind) const
    {
        for (int i = m_events.size() - 1; i >= 0; --i) {
            if (m_events.at(i).first == QLatin1String(kind))
                return m_events.at(i).second;
        }
        return -1;
    }
    MoIpLine *lineOf(int id) const
    {
        return m_engine->getLinePool()->getLine(id);
    }
    // The line's network devices run as they would once connected to the sound devices.
    void startMedia(int id)
    {
        MoIpLine *line = lineOf(id);
        // The casts to the common base let one loop take both network devices of index 0, the NRT
        // and the NWT, through the same steps.
        for (VirtualDevice *d :
             {static_cast<VirtualDevice *>(line->getNRT(0)), static_cast<VirtualDevice *>(line->getNWT(0))}) {
            QVERIFY(d);
            d->start(QThread::TimeCriticalPriority);
            // The stream is started only once the thread is seen running.
            QTRY_VERIFY(d->isRunning());
            QCOMPARE(d->startStream(), 0);
        }
    }
    // As the host does at the end of a call: the devices stop before the line is released.
    void stopMedia(int id)
    {
        // The counterpart of startMedia, to be called before endCall: stream first, then thread,
        // then a wait of up to five seconds for the thread to end, so that neither device is still
        // running when the line is released.
        MoIpLine *line = lineOf(id);
        for (VirtualDevice *d :
             {static_cast<VirtualDevice *>(line->getNRT(0)), static_cast<VirtualDevice *>(line->getNWT(0))}) {
            d->stopStream();
            d->stopThreadWithNoConnectedDevices();
            QVERIFY(d->wait(5000));
        }
    }
    quint64 receivedPackets(int id)
    {
        // The statistic comes as text. An error document is no number and converts to 0, so a
        // failed query reads as "no packets".
        bool ok = true;
        return m_engine->getCallStats(TAL::STAT_RTP_PKT_RX, id, 0, TAL::VAL_LAST, ok).toULongLong();
    }
    // Whether RTP from the peer keeps arriving on the line over a while.
    bool mediaArrives(int id)
    {
        // At 20 ms a packet, 1.5 seconds of running audio bring about 75 packets. More than 10 is
        // taken as audio, which leaves room for a slow machine in one direction and for a few late
        // packets on a held line in the other.
        const quint64 before = receivedPackets(id);
        QTest::qWait(1500);
        return receivedPackets(id) > before + 10;
    }
    // Places a call and returns its line once it is established, or -1 if it was refused or not
    // answered in time. The caller owns the call from then on and has to end it.
    int placeTo(BaresipPeer &peer, const TalCallOptions &options = TalCallOptions())
    {
        const int established = countOf("established");
        // The options come in as a constant reference, so the audio flow is added to a copy.
        TalCallOptions o = options;
        if (o.getFlows(TAL::FLOW_AUDIO) == 0)
            o.setFlows(TAL::FLOW_AUDIO, 1);
        const int line = m_engine->startCall(peer.uri(), o);
        // The count is read after startCall has returned. Signals from another thread are
        // delivered only while this thread's event loop runs, and that happens inside waitFor, so
        // the establishment of this call is still to come in the count.
        if (line < 0 || !waitFor("established", line, countOf("established", line) + 1))
            return -1;
        Q_UNUSED(established)
        return line;
    }
    // The call's end: our BYE, its termination, and the line back in the pool.
    void endCall(int line)
    {
        // Taken before the BYE goes out, so that the termination it causes is the one waited for
        // and not one from an earlier call on the same line.
        const int before = countOf("terminated", line);
        // stopEstablishedCall answers -42 on a line without an established call, so it is called
        // only while the call is in progress.
        if (m_engine->getLineStatus(line) == MoIpLine::CallInProgress)
            QCOMPARE(m_engine->stopEstablishedCall(line), 0);
        QVERIFY(waitFor("terminated", line, before + 1));
        // The event and the release of the line are two things; the status is polled until the
        // line can be used again.
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->getLineStatus(line), int(MoIpLine::LineAvailable), kTimeout);
    }
    // Lets the peer dial alice through the proxy and returns the line the engine chose, or -1. The
    // call is not answered yet: the caller must answer, refuse or redirect it.
    int incomingFrom(BaresipPeer &peer)
    {
        // Counted over all lines, because which line the call will take is not known beforehand.
        const int before = countOf("incoming");
        if (!peer.command(QStringLiteral("dial"), aliceAtProxy()))
            return -1;
        if (!QTest::qWaitFor(
                [&] {
                    return countOf("incoming") > before;
                },
                kTimeout))
            return -1;
        return lastLine("incoming");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip here skips the whole test class, not just this function.
        if (!KamailioPeer::available() || !BaresipPeer::available())
            QSKIP("kamailio, baresip or sox is not installed");
        m_kamailioPort = freeLocalPort();
        // The registrar comes first: the engine registers with it below and the phones are reached
        // by way of it.
        QVERIFY2(m_kamailio.startRegistrar(m_kamailioPort, kUser, kPassword), qPrintable(m_kamailio.log()));
        QVERIFY(m_bob.start(QStringLiteral("bob"), true, aliceAtProxy()));
        QVERIFY(m_carol.start(QStringLiteral("carol"), true));
        // Started with false where bob and carol get true: dave rings without answering, which
        // refuseCancelAndAbort depends on to have a call it can cancel.
        QVERIFY(m_dave.start(QStringLiteral("dave"), false));

        m_engine.reset(new TALCoreEngine(logConfig()));
        // The settings are filled in before init(). Some are refused afterwards: setRtpPortRange,
        // for one, answers -900 on a running engine.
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
        // This is the one account and has index 0. accountOperations relies on that when it
        // expects -30 for the indexes -1, 1, 2 and 3.
        s->getAccountList().append(account);

        TALCoreEngine *e = m_engine.get();
        // With this object as the context, the lambdas run in its thread, queued if the signal
        // comes from another one. So m_events needs no lock. The connections are made before
        // init(), so that no early event is missed.
        connect(e, &TALCoreEngine::sigCallEstablished, this, [this](int l) {
            record("established", l);
        });
        connect(e, &TALCoreEngine::sigCallTerminated, this, [this](int l) {
            record("terminated", l);
        });
        connect(e, &TALCoreEngine::sigCallFinished, this, [this](int l) {
            record("finished", l);
        });
        connect(e, &TALCoreEngine::sigRinging, this, [this](int l) {
            record("ringing", l);
        });
        connect(e, &TALCoreEngine::sigCallCancelAccepted, this, [this](int l) {
            record("cancelAccepted", l);
        });
        connect(e, &TALCoreEngine::sigCallCanceled, this, [this](int l) {
            record("canceled", l);
        });
        connect(e, &TALCoreEngine::sigOnHoldOk, this, [this](int l) {
            record("holdOk", l);
        });
        connect(e, &TALCoreEngine::sigOnHoldFail, this, [this](int l) {
            record("holdFail", l);
        });
        connect(e, &TALCoreEngine::sigRegistrationOk, this, [this](int a, int, QString) {
            // Here the number is the account index, not a line; waitFor("registered", 0) below
            // means account 0.
            record("registered", a);
        });
        connect(e, &TALCoreEngine::sigIncomingCall, this, [this](int l, QString caller, QString) {
            // Stored before the event is recorded, so whoever sees the new "incoming" finds the
            // caller that belongs to it.
            m_incomingCaller = caller;
            record("incoming", l);
        });

        QCOMPARE(m_engine->init(), 0);
        QCOMPARE(m_engine->setActiveSipAccount(0), 0);
        QCOMPARE(m_engine->enableSipMethod(QStringLiteral("INFO"), QStringLiteral("application/dtmf-relay")), 0);
        QCOMPARE(m_engine->registerSipAccount(0), 0);
        // The proxy can pass calls for alice to the engine only after the registration, so no case
        // starts before it is confirmed.
        QVERIFY(waitFor("registered", 0));
    }
    void cleanupTestCase()
    {
        // The engine goes while the test object is still whole, since its signals end in m_events.
        // On a null pointer this does nothing.
        m_engine.reset();
    }
    void cleanup()
    {
        // Every case leaves all lines free.
        MoIpLineManager *pool = m_engine ? m_engine->getLinePool() : nullptr;
        // Runs after each test function and each data row. The count is polled because a call
        // ended at the close of a case may still be on its way out. A line that stays taken is
        // thus blamed on the case that took it.
        if (pool)
            QTRY_COMPARE_WITH_TIMEOUT(pool->getNumberOfFreeLines(), pool->getTotalLines(), kTimeout);
    }

    void everyOperationBeforeInitAnswersMinusOne()
    {
        // A second engine beside the running one, on which init() is not called. It writes to the
        // same log directory, where its message is looked for at the end.
        TALCoreEngine idle(logConfig());
        for (const auto &op : lineOperations() + stateFreeOperations())
            QVERIFY2(op.second(idle, 0) == -1, qPrintable(op.first));
        // The overloads without a line, and the account operations, are not in the tables and are
        // checked one by one.
        QCOMPARE(idle.startAudioCall(QStringLiteral("sip:b@h")), -1);
        QCOMPARE(idle.startAudioCall(QStringLiteral("sip:b@h"), QStringLiteral("sip:a@h")), -1);
        QCOMPARE(idle.startEncryptedAudioCall(QStringLiteral("x")), -1);
        QCOMPARE(idle.sendRinging(0), -1);
        QCOMPARE(idle.sendSipMessage(0, QStringLiteral("sip:b@h"), QStringLiteral("t")), -1);
        QCOMPARE(idle.subscribeToService(0, QStringLiteral("sip:b@h"), QStringLiteral("presence"), QString(), 60), -1);
        QCOMPARE(idle.sendNotifyUpdate(0, QString(), QString(), QString()), -1);
        // This one answers -500 even before init(), not -1 like the others.
        QCOMPARE(idle.startIaxAudioCall(QStringLiteral("b")), -500);
        const QString notStarted =
            xmlError(-1, QStringLiteral("TAL Engine was not properly setup. Maybe you forgot to call init()?"));
        // ok is set to true before each query, so that finding it false proves that this query
        // cleared it.
        bool ok = true;
        QCOMPARE(idle.getCallStats(TAL::STAT_RTT, 0, 0, TAL::VAL_LAST, ok), notStarted);
        QVERIFY(!ok);
        ok = true;
        QCOMPARE(idle.getLineIncomingProfilingStats(TAL::PROF_WRITE_DURATION, 0, 0, TAL::VAL_LAST, ok), notStarted);
        QVERIFY(!ok);
        ok = true;
        QCOMPARE(idle.getDeviceProfilingStats(TAL::PROF_WRITE_DURATION, 1, TAL::VAL_LAST, ok), notStarted);
        QVERIFY(!ok);
        QCOMPARE(idle.getCallInfo(0), notStarted);
        // The port range is a set-up value: checked before the start only.
        QCOMPARE(idle.setRtpPortRange(20000, 20000), -3);
        // With the line above and those below this fixes the rules: the range must not be empty
        // (20000 to 20000), must not begin under 1024 nor end over 65534. The widest permitted
        // range, 1024 to 65534, is accepted.
        QCOMPARE(idle.setRtpPortRange(1023, 2000), -3);
        QCOMPARE(idle.setRtpPortRange(2000, 65535), -3);
        QCOMPARE(idle.setRtpPortRange(1024, 65534), 0);
        // The same range that was just accepted is refused by the engine that is already running.
        QCOMPARE(m_engine->setRtpPortRange(1024, 65534), -900);
        QFile log(logConfig().getMainLoggerFile());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("TAL init() not called before calling stopEstablishedCall"));
    }

    void invalidLinesAndStates()
    {
        const int lines = m_engine->getLinePool()->getTotalLines();
        // Valid ids are 0 to 99. The fixed ids 99 and 100 in other checks count on this size, so
        // it is pinned here.
        QCOMPARE(lines, 100);
        for (const auto &op : lineOperations() + stateFreeOperations()) {
            // Just outside either end of the range: -1 and 100.
            for (int bad : {-1, lines}) {
                // A negative line in the options asks for any line.
                if (bad < 0 && op.first == QLatin1String("startCall"))
                    continue;
                QVERIFY2(op.second(*m_engine, bad) == -41, qPrintable(op.first + QString::number(bad)));
            }
        }
        // A free line is in no call: every call-state check refuses it.
        for (const auto &op : lineOperations()) {
            // The placing operations are left out because a free line is what they need; they
            // would really dial. "stopEstablishedCall" does not begin with "start" and is checked.
            if (!op.first.startsWith(QLatin1String("start")))
                QVERIFY2(op.second(*m_engine, 3) == -42, qPrintable(op.first));
        }
        // The operations that do not look at the call state have their own answers on a free line:
        // plain zeros for status, loss and duration, particular codes for the rest.
        QCOMPARE(m_engine->getLineStatus(3), 0);
        QCOMPARE(m_engine->getCallPacketLoss(3), 0.0);
        QCOMPARE(m_engine->getCallDuration(3), 0);
        QCOMPARE(m_engine->pauseLineIncomingAudio(true, 3), -650);
        QCOMPARE(m_engine->isOutgoingAudioLinePaused(3), -650);
        // A hold request that cannot go out is reported and leaves the hold state alone.
        QCOMPARE(m_engine->setLineOnHoldStatus(3, TAL::LINE_LOCAL_ON_HOLD), -400);
        QCOMPARE(lineOf(3)->getLineOnHoldStatus(), MoIpLine::FullDuplex);
        QByteArray packet;
        bool flag = false;
        QCOMPARE(m_engine->getShadowPacket(3, 1, packet, flag), -500);
        QCOMPARE(m_engine->injectLostPacket(3, "abc", 3, true), -500);
        // A line without a call gives a document with empty elements, not an error document.
        QCOMPARE(m_engine->getCallInfo(3),
                 QStringLiteral("<CallInfo><Caller></Caller><Callee></Callee><CallId></CallId></CallInfo>"));
        // What the far end put in its headers is text in the document, never markup.
        lineOf(3)->setCallInfo(QStringLiteral("id&1</CallId><X>"),
                               QStringLiteral("\"Eve\" <sip:eve@127.0.0.1></Caller><Callee>x"),
                               QStringLiteral("sip:bob@127.0.0.1"));
        // setCallInfo takes the call id, the caller and the callee, while the document has the
        // order caller, callee, call id. That is why the expected texts below begin with the
        // caller and end with the call id.
        const QString info = m_engine->getCallInfo(3);
        QXmlStreamReader xml(info);
        QStringList elements, texts;
        // Reading the document back shows whether the escaping holds: unescaped header text would
        // close an element early, add an element such as X, or make the reader stop with an error.
        // Names and texts are collected in order and compared as whole lists.
        while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
            if (xml.isStartElement())
                elements << xml.name().toString();
            else if (xml.isCharacters())
                texts << xml.text().toString();
        }
        QVERIFY2(!xml.hasError(), qPrintable(info));
        QCOMPARE(elements,
                 (QStringList{QStringLiteral("CallInfo"),
                              QStringLiteral("Caller"),
                              QStringLiteral("Callee"),
                              QStringLiteral("CallId")}));
        QCOMPARE(texts,
                 (QStringList{QStringLiteral("\"Eve\" <sip:eve@127.0.0.1></Caller><Callee>x"),
                              QStringLiteral("sip:bob@127.0.0.1"),
                              QStringLiteral("id&1</CallId><X>")}));
        lineOf(3)->setCallInfo(QString(), QString(), QString());
        bool ok = true;
        // 100 is the first id past the end of the pool. The refusal comes as a document, with ok
        // cleared.
        QCOMPARE(m_engine->getCallStats(TAL::STAT_RTT, 100, 0, TAL::VAL_LAST, ok),
                 xmlError(-41, QStringLiteral("There is no VoIP line with such id")));
        QVERIFY(!ok);
        ok = true;
        QCOMPARE(m_engine->getDeviceProfilingStats(TAL::PROF_READ_INTERVAL, 99999, TAL::VAL_LAST, ok),
                 xmlError(-200, QStringLiteral("The requested device does not exist")));
        QVERIFY(!ok);
        // Automatic ringing answers -4 before the line is looked at.
        QCOMPARE(m_engine->sendRinging(-1), -4);
        QCOMPARE(m_engine->sendRinging(3), -4);
    }

    void accountOperations()
    {
        // The time has to fit in 0 to 65535: one above and one below are refused with -3 on an
        // account that exists.
        QCOMPARE(
            m_engine->subscribeToService(0, QStringLiteral("sip:b@h"), QStringLiteral("presence"), QString(), 65536),
            -3);
        QCOMPARE(m_engine->subscribeToService(0, QStringLiteral("sip:b@h"), QStringLiteral("presence"), QString(), -1),
                 -3);
        QCOMPARE(m_engine->subscribeToService(1, QStringLiteral("sip:b@h"), QStringLiteral("presence"), QString(), 60),
                 -30);
        QCOMPARE(m_engine->unsubscribeFromService(-1, QStringLiteral("sip:b@h"), QStringLiteral("presence")), -30);
        QCOMPARE(m_engine->sendSipMessage(1, m_bob.uri(), QStringLiteral("t")), -30);
        // Code -32 stands for an address the engine cannot use, here one without a host. The
        // account is valid, so -30 is ruled out.
        QCOMPARE(m_engine->sendSipMessage(0, QStringLiteral("bob-without-host"), QStringLiteral("t")), -32);
        QCOMPARE(m_engine->sendSipNotify(0, QStringLiteral("nobody"), QStringLiteral("b")), -32);
        QCOMPARE(m_engine->sendSipNotify(3, m_bob.uri(), QStringLiteral("b")), -30);
        // Account 0 exists and gives -800, account 1 does not and gives -30; the pair shows that
        // the two refusals are told apart.
        QCOMPARE(m_engine->sendNotifyUpdate(0, QString(), QString(), QString()), -800);
        QCOMPARE(m_engine->sendNotifyUpdate(1, QString(), QString(), QString()), -30);
        QCOMPARE(m_engine->addServiceSubscriptionHandling(0, QStringLiteral("e"), QString(), QString(), 70000), -3);
        QCOMPARE(m_engine->addServiceSubscriptionHandling(2, QStringLiteral("e"), QString(), QString(), 60), -30);
        QCOMPARE(m_engine->removeServiceSubscriptionHandling(2, QStringLiteral("e"), QString()), -30);
        QFile log(logConfig().getMainLoggerFile());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The refused destination appears in the log with its last three characters replaced, so
        // the expected text ends in "hXXX" and not in "host".
        QVERIFY(log.readAll().contains(
            "Trying to send a SIP MESSAGE (using account 0) to malformed destination: bob-without-hXXX"));
        // A MESSAGE that goes is carried to bob through the proxy.
        QCOMPARE(m_engine->sendSipMessage(0, m_bob.uri(), QStringLiteral("ciao")), 0);
        // The result 0 says only that the engine took the message; the proxy's request list shows
        // that it was sent. The refused messages above did not go out, so one MESSAGE in the list
        // is enough.
        QTRY_VERIFY_WITH_TIMEOUT(!m_kamailio.requests().filter(QStringLiteral("REQ MESSAGE")).isEmpty(), kTimeout);
    }

    void placementsThatFailGiveTheirLineBack()
    {
        MoIpLineManager *pool = m_engine->getLinePool();
        // The reference for the check below: after all the refused placements the number of free
        // lines must be the same.
        const int free = pool->getNumberOfFreeLines();
        QCOMPARE(m_engine->startAudioCall(QStringLiteral("no-at-sign")), -32);
        // The caller's address is checked like the destination and gives the same code.
        QCOMPARE(m_engine->startAudioCall(m_bob.uri(), QStringLiteral("bad from")), -32);
        QCOMPARE(m_engine->startVideoCall(m_bob.uri()), -500);
        QCOMPARE(m_engine->startAVCall(m_bob.uri(), 4), -500);
        TalCallOptions iax;
        iax.setCallProtocol(TAL::CallSignalingProtocol::IAX);
        QCOMPARE(m_engine->startCall(m_bob.uri(), iax), -500);
        // A destination that decodes to nothing usable.
        const QString garbage =
            QString::fromLatin1(PathUtil::xrot(QByteArray("nothing").toBase64(), false, PathUtil::shift));
        // The text is built the way the engine expects it, Base64 and then xrot. It decodes well,
        // but "nothing" is no SIP address, so the refusal is that of a bad address.
        QCOMPARE(m_engine->startEncryptedAudioCall(garbage), -32);
        QCOMPARE(pool->getNumberOfFreeLines(), free);
        QCOMPARE(lineOf(0)->getLineStatus(), MoIpLine::LineAvailable);

        // With every line taken, no placement finds one.
        QList<MoIpLine *> taken;
        // getFreeLine reserves the line it returns, so the loop ends with a null pointer when the
        // pool is empty.
        while (MoIpLine *l = pool->getFreeLine())
            taken.append(l);
        QCOMPARE(m_engine->startAudioCall(m_bob.uri()), -40);
        QCOMPARE(m_engine->startAudioCall(m_bob.uri(), 7), -40);
        QCOMPARE(m_engine->startCall(m_bob.uri(), TalCallOptions()), -40);
        // The lines taken by hand have to be given back by hand, or cleanup and the cases after
        // this one would find no free line.
        for (MoIpLine *l : taken)
            l->unreserveLine();
    }

    void placeWithOptionsAndEnd()
    {
        TalCallOptions options;
        // A chosen line must be the one used; the check after placeTo expects exactly 5.
        options.specifyLine(5);
        options.setCallPriority(TAL::CallPriorityLevel::URGENT);
        options.setCodecParam(QStringLiteral("pcmu"), QStringLiteral("x-test"), QStringLiteral("57"));
        const int line = placeTo(m_bob, options);
        QCOMPARE(line, 5);
        QCOMPARE(m_engine->getLineStatus(line), int(MoIpLine::CallInProgress));
        // The options' codec parameter went into this call's offer only.
        QVERIFY2(lineOf(line)->getLocalSDP().contains(QLatin1String("x-test=57")),
                 qPrintable(lineOf(line)->getLocalSDP()));
        QCOMPARE(m_engine->getLineOnHoldStatus(line), int(TAL::LINE_FULL_DUPLEX));
        const QString info = m_engine->getCallInfo(line);
        // The callee is the dialled address and the caller our own account, because this call goes
        // out. In answerIncomingCalls the caller is bob.
        QVERIFY2(info.contains(QLatin1String("<Callee>sip:bob@127.0.0.1")), qPrintable(info));
        QVERIFY(info.contains(QLatin1String("<Caller>sip:alice@")));
        QVERIFY(!lineOf(line)->getCallId().isEmpty() && info.contains(lineOf(line)->getCallId()));
        // Answering, refusing or cancelling an established call is refused; abort ends it.
        QCOMPARE(m_engine->answerAudioCall(line), -42);
        QCOMPARE(m_engine->cancelUnansweredCall(line), -42);
        QCOMPARE(m_engine->redirectIncomingCallToSipAddress(line, m_carol.uri()), -42);
        // The call is established, so the state is right and the bad address is what gets refused.
        // In the same way the duration of 0 below gives -3 and not -42.
        QCOMPARE(m_engine->redirectEstablishedCallToSipAddress(line, QStringLiteral("not-an-address")), -32);
        QCOMPARE(m_engine->sendDtmf(line, '1', 0), -3);
        QCOMPARE(m_engine->abortCall(line), 0);
        QVERIFY(waitFor("terminated", line));
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->getLineStatus(line), 0, kTimeout);
        // The parameter belonged to the call's options. Were it still on the line, the next call
        // there would offer it too.
        QVERIFY(!lineOf(line)->getExtraCodecParams().value(QStringLiteral("PCMU")).contains(QStringLiteral("x-test")));
        // The line keeps the call's identity until its next call.
        QCOMPARE(m_engine->getCallInfo(line), info);
    }

    void encryptedDestinationDialsUpToTheNul()
    {
        // The explicit length of 6 keeps the zero byte and what follows it; without it the literal
        // would count as empty. The decoded text is bob's address, a zero byte and ";junk", and
        // the call succeeds only with the part before the zero.
        const QByteArray plain = m_bob.uri().toUtf8() + QByteArray("\0;junk", 6);
        const QString encoded = QString::fromLatin1(PathUtil::xrot(plain.toBase64(), false, PathUtil::shift));
        const int line = m_engine->startEncryptedAudioCall(encoded);
        QVERIFY(line >= 0);
        QVERIFY(waitFor("established", line, countOf("established", line) + 1));
        QVERIFY(m_engine->getCallInfo(line).contains(QLatin1String("<Callee>sip:bob@127.0.0.1")));
        endCall(line);
    }

    void dtmfInBothModesReachesBaresip()
    {
        const int line = placeTo(m_bob);
        QVERIFY(line >= 0);
        // RFC 4733 tones travel as events in the RTP stream, so the line's writer must be running
        // before they are queued.
        startMedia(line);
        m_engine->setDtmfDeliveryMode(TAL::DTMF_SIP_INFO);
        QCOMPARE(m_engine->sendDtmf(line, '7', 160), 0);
        // In INFO mode baresip prints the tone and its duration, so the 160 ms is checked along
        // with the key.
        QVERIFY2(m_bob.waitForOutput(QStringLiteral("received DTMF: '7' (duration=160)")), qPrintable(m_bob.output()));
        m_engine->setDtmfDeliveryMode(TAL::DTMF_RFC4733);
        QCOMPARE(m_engine->sendDtmf(line, '4', 120), 0);
        // A character the keypad does not know is refused: it would go out as the event of "0".
        auto *writer = dynamic_cast<NetworkAudioWriterThread *>(lineOf(line)->getNWT(0));
        QVERIFY(writer);
        // Taken before the refused tone. The writer keeps sending in the meantime and may shrink
        // the queue, so the check is "not more than" and not "equal".
        const int queued = writer->queuedTones();
        QCOMPARE(m_engine->sendDtmf(line, 'x', 120), -3);
        QVERIFY(writer->queuedTones() <= queued);
        // Sent also to bring out the report on '4', which baresip completes when the next tone
        // begins.
        QCOMPARE(m_engine->sendDtmf(line, '#', 120), 0);
        // baresip reports a tone's end once the next one starts.
        QVERIFY2(m_bob.waitForOutput(QStringLiteral("received event: '#'")), qPrintable(m_bob.output().right(2000)));
        QVERIFY(m_bob.output().contains(QLatin1String("received event: '4' (end=1)")));
        QVERIFY(!m_bob.output().contains(QLatin1String("received event: '0'")));
        // The unknown key must be refused in INFO mode too, not only on the RTP path.
        m_engine->setDtmfDeliveryMode(TAL::DTMF_SIP_INFO);
        QCOMPARE(m_engine->sendDtmf(line, 'x', 120), -3);
        QCOMPARE(m_engine->sendSipInfo(line, QStringLiteral("x"), QStringLiteral("application")), -3);
        // Devices first, then the call, as stopMedia requires.
        stopMedia(line);
        endCall(line);

        // The engine's log names the tones by count and masks the far end's user name.
        QFile file(logConfig().getMainLoggerFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(file.readAll());
        // The tone itself must not be in the log: the count is expected, and the form that would
        // open a quotation after "Sending DTMF" is ruled out.
        QVERIFY(log.contains(QStringLiteral("Sending DTMF (1 tone) on line %1").arg(line)));
        QVERIFY(log.contains(QStringLiteral("Refusing an unknown DTMF tone on line %1").arg(line)));
        QVERIFY(!log.contains(QLatin1String("Sending DTMF \"")));
        QVERIFY(log.contains(QLatin1String("Requested to place a sip call to sip:XXX@127.0.0.1")));
        QVERIFY(!log.contains(QLatin1String("Requested to place a sip call to sip:bob@")));
    }

    // An answer without a codec the phone has ends the call: BYE goes out, the call is reported finished and never
    // established, and the line goes back to the pool.
    void unusableAnswerEndsTheCall_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("200 OK") << QStringLiteral("unusable-answer.xml");
    }
    void unusableAnswerEndsTheCall()
    {
        QFETCH(QString, scenario);
        if (QStandardPaths::findExecutable(QStringLiteral("sipp")).isEmpty())
            QSKIP("sipp is not installed");
        const quint16 port = freeLocalPort();
        QProcess sipp;
        // Puts SIPp's error output into the text that is shown when the exit code is wrong.
        sipp.setProcessChannelMode(QProcess::MergedChannels);
        // SIPp handles one call and then exits. If that call does not come to its end, it gives up
        // after 30 seconds and exits with an error, so the process cannot hang for good.
        sipp.start(QStringLiteral("sipp"),
                   {QStringLiteral("-sf"),
                    QFINDTESTDATA(QStringLiteral("../sip/sipp/") + scenario),
                    QStringLiteral("-i"),
                    QStringLiteral("127.0.0.1"),
                    QStringLiteral("-p"),
                    QString::number(port),
                    QStringLiteral("-m"),
                    QStringLiteral("1"),
                    QStringLiteral("-timeout"),
                    QStringLiteral("30"),
                    QStringLiteral("-timeout_error"),
                    QStringLiteral("-nostdin")});
        QVERIFY(sipp.waitForStarted(5000));
        // SIPp holds its port once it is ready.
        QVERIFY(QTest::qWaitFor(
            [&] {
                // If binding fails, SIPp has the port. If it succeeds, the socket is destroyed at
                // the end of the lambda and frees the port again for SIPp to take.
                QUdpSocket probe;
                return !probe.bind(QHostAddress::LocalHost, port);
            },
            kTimeout));
        const int line = m_engine->startAudioCall(QStringLiteral("sip:far@127.0.0.1:%1").arg(port));
        QVERIFY(line >= 0);
        // The number at the start of the call; at the end it must be unchanged, which proves that
        // the call was not reported as established in between.
        const int established = countOf("established", line);
        QVERIFY(waitFor("finished", line, countOf("finished", line) + 1));
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The limit of 40 seconds is longer than SIPp's own 30, so SIPp ends first and
                // leaves its exit code and output to judge by.
                return sipp.state() == QProcess::NotRunning;
            },
            40000));
        const QString output = QString::fromLocal8Bit(sipp.readAll());
        // Exit code 0 means that the scenario went through to its end.
        QVERIFY2(sipp.exitCode() == 0, qPrintable(output.right(3000)));
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->getLineStatus(line), int(MoIpLine::LineAvailable), kTimeout);
        QCOMPARE(countOf("established", line), established);
        QFile file(logConfig().getMainLoggerFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("Received a negotiation error, aborting the call"));
    }

    // A BYE the SIP layer cannot send (the line's dialog is one the stack no longer knows, as when the
    // far end's termination crossed ours) is reported and gives the line back.
    // 183s without usable SDP are progress: the call rings, goes on to its 200 and takes its
    // media from the answer, in the answer's codec order and with the answer's payload type.
    void answerAfterProgress_data()
    {
        // formats is the list of payload types in the answer, codec the encoding the scenario
        // names for the first of them, and name the codec the engine must then use. In the second
        // row "8 0" puts PCMA first, so PCMA is expected although PCMU is listed as well.
        QTest::addColumn<QString>("formats");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("name");
        QTest::newRow("183s without usable SDP, then PCMU") << "0"
                                                            << "PCMU/8000"
                                                            << "PCMU";
        QTest::newRow("answer lists PCMA before PCMU") << "8 0"
                                                       << "PCMA/8000"
                                                       << "PCMA";
        QTest::newRow("answer gives PCMA a dynamic payload type") << "96"
                                                                  << "PCMA/8000"
                                                                  << "PCMA";
    }
    void answerAfterProgress()
    {
        QFETCH(QString, formats);
        QFETCH(QString, codec);
        QFETCH(QString, name);
        if (QStandardPaths::findExecutable(QStringLiteral("sipp")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("tshark")).isEmpty())
            QSKIP("sipp or tshark is not installed");
        // The first entry of the list is the payload type that must appear on the wire: "8 0"
        // gives "8", and "96" stays as it is.
        const QString pt = formats.section(QLatin1Char(' '), 0, 0);
        const quint16 port = freeLocalPort();
        const quint16 media = freeLocalPort();
        const QString capture = m_dir.filePath(QStringLiteral("answer-%1.pcap").arg(media));
        TsharkCapture tshark;
        // Takes just the packets sent to SIPp's media port, which is what the engine sends. It
        // starts before the call, so the first packets are in it too.
        QVERIFY(tshark.start(QStringLiteral("udp dst port %1").arg(media), capture));
        SippRun sipp;
        sipp.start(QFINDTESTDATA(QStringLiteral("../sip/sipp/answer-after-progress.xml")),
                   QStringLiteral("127.0.0.1"),
                   port,
                   QString(),
                   {QStringLiteral("formats"), formats, QStringLiteral("pt"), pt, QStringLiteral("codec"), codec},
                   1,
                   {QStringLiteral("-mp"), QString::number(media)});
        if (!SippRun::waitListening(QStringLiteral("127.0.0.1"), port))
            QFAIL(qPrintable(QStringLiteral("SIPp did not start: %1 %2").arg(sipp.finish()).arg(sipp.output())));
        // Taken before dialling. The 183 answers must produce a ringing event on the way to the
        // 200.
        const int ringing = countOf("ringing");
        const int line = m_engine->startAudioCall(QStringLiteral("sip:far@127.0.0.1:%1").arg(port));
        QVERIFY(line >= 0);
        QVERIFY2(waitFor("established", line, countOf("established", line) + 1), qPrintable(sipp.output()));
        QVERIFY(countOf("ringing") > ringing);
        // The answer's order decides, so the first codec of the first flow must be the one the row
        // names.
        QCOMPARE(lineOf(line)->getMediaFlows().first().codecs.first().name, name);
        startMedia(line);
        // What the writer sends is read off the wire below; the far end's audio toward us is
        // the baresip cases' concern.
        QTest::qWait(1500);
        stopMedia(line);
        endCall(line);
        QVERIFY2(sipp.finish() == 0, qPrintable(sipp.output()));
        QVERIFY(tshark.stop());
        QProcess read;
        // The capture holds no signalling that would mark the port as RTP, so the decoding is set
        // by hand. The output is one payload type per packet.
        read.start(QStringLiteral("tshark"),
                   {QStringLiteral("-r"),
                    capture,
                    QStringLiteral("-d"),
                    QStringLiteral("udp.port==%1,rtp").arg(media),
                    QStringLiteral("-T"),
                    QStringLiteral("fields"),
                    QStringLiteral("-e"),
                    QStringLiteral("rtp.p_type")});
        QVERIFY(read.waitForFinished(30000));
        QStringList types =
            QString::fromLatin1(read.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // About 75 packets are sent in the 1.5 seconds. More than 10 makes sure that the
        // comparison below rests on real traffic.
        QVERIFY(types.size() > 10);
        // Leaves each type once. The list must then consist of the expected type alone; a single
        // packet with another one would fail it.
        types.removeDuplicates();
        QCOMPARE(types, QStringList{pt});
    }

    void failedByeGivesTheLineBack()
    {
        MoIpLineManager *pool = m_engine->getLinePool();
        const int free = pool->getNumberOfFreeLines();
        MoIpLine *line = pool->getFreeLine(9);
        QVERIFY(line);
        // Call data made by hand, with a line id and no dialog behind it, gives the engine a call
        // that looks established but for which no BYE can be sent.
        ResipCallData stale;
        stale.lineId = 9;
        QVERIFY(line->addSipSessionHandle(&stale));
        line->setLineStatus(MoIpLine::CallInProgress);
        QCOMPARE(pool->getNumberOfFreeLines(), free - 1);
        QVERIFY(m_engine->stopEstablishedCall(9) < 0);
        // Checked without waiting: the line is already free when stopEstablishedCall returns its
        // error.
        QCOMPARE(m_engine->getLineStatus(9), int(MoIpLine::LineAvailable));
        // The handle must be cleared with the call, because the data it pointed to is a local
        // variable of this case.
        QCOMPARE(line->getSipSessionHandle(), nullptr);
        QCOMPARE(pool->getNumberOfFreeLines(), free);
        QFile file(logConfig().getMainLoggerFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("The BYE on line 9 could not be sent"));
    }

    void holdAndResumeOnTheRtpStream()
    {
        const int line = placeTo(m_bob);
        QVERIFY(line >= 0);
        startMedia(line);
        // Audio must arrive before the hold, or its absence afterwards would prove nothing.
        QVERIFY(mediaArrives(line));
        QCOMPARE(m_engine->setLineOnHoldStatus(line, TAL::LINE_LOCAL_ON_HOLD), 0);
        // A quick answer may have settled the request already.
        const int pending = m_engine->getLineOnHoldStatus(line);
        QVERIFY2(pending == int(TAL::LINE_CHANGE_REQUESTED) || pending == int(TAL::LINE_LOCAL_ON_HOLD),
                 qPrintable(QString::number(pending)));
        // The totals 1 and 2 are absolute. They hold because no earlier case gets a hold through:
        // the one request before this is refused with -400. A case with a successful hold placed
        // ahead of this one would call for relative counts.
        QVERIFY(waitFor("holdOk", line, 1));
        QCOMPARE(m_engine->getLineOnHoldStatus(line), int(TAL::LINE_LOCAL_ON_HOLD));
        // Gives packets already under way time to arrive before the silence is measured.
        QTest::qWait(500);
        QVERIFY(!mediaArrives(line));

        QCOMPARE(m_engine->setLineOnHoldStatus(line, TAL::LINE_FULL_DUPLEX), 0);
        QVERIFY(waitFor("holdOk", line, 2));
        QCOMPARE(m_engine->getLineOnHoldStatus(line), int(TAL::LINE_FULL_DUPLEX));
        QVERIFY(mediaArrives(line));
        // The hold and the return from it must both succeed without a failed attempt in between.
        QCOMPARE(countOf("holdFail", line), 0);
        stopMedia(line);
        endCall(line);
    }

    void statisticsOfALiveCallMatchTshark()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("tshark")).isEmpty())
            QSKIP("tshark is not installed");
        // The capture takes every RTP port of the range the lines use.
        const QString capture = m_dir.filePath(QStringLiteral("call.pcap"));
        TsharkCapture tshark;
        // The proxy's port may lie in the same range, so it is taken out to keep the signalling
        // out of the capture.
        QVERIFY(tshark.start(QStringLiteral("udp portrange 15000-65534 and not port %1").arg(m_kamailioPort), capture));
        const int line = placeTo(m_carol);
        QVERIFY(line >= 0);
        startMedia(line);
        // Read while the call is up. Later this port tells the two directions apart in tshark's
        // table.
        const int localPort = lineOf(line)->getLocalRtpPort(0);
        QTest::qWait(1200);
        // Durations are whole seconds: after 1.2 seconds at least 1, and after 2.1 more at least 2
        // on top of that.
        QCOMPARE(m_engine->getCallDuration(line) >= 1, true);
        const int d1 = m_engine->getCallDuration(line);
        QTest::qWait(2100);
        QVERIFY(m_engine->getCallDuration(line) >= d1 + 2);
        // The rate is zero until there is something to measure, so the figures are read only after
        // it has turned positive.
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->getCallIncominBytesPerSec(line) > 0, kTimeout);
        const double inRate = m_engine->getCallIncominBytesPerSec(line);
        const double outRate = m_engine->getCallOutgoingBytesPerSec(line);
        const double loss = m_engine->getCallPacketLoss(line);
        const double jitterMs = m_engine->getCallRfc3550JitterMSecs(line);
        const qint64 rtt = m_engine->getCallCurrentRTTUSecs(line);
        // Read before the devices stop, while tshark goes on capturing. So the engine's count may
        // be below tshark's but not above it.
        const quint64 received = receivedPackets(line);
        bool ok = true;
        const QString all = m_engine->getCallStats(TAL::STAT_ALL, line, 0, TAL::VAL_LAST, ok);
        QVERIFY(ok);
        // An answer of plain text with ok left true: this combination is reported as not
        // implemented and not as an error document. The index of -2 in the next query does give an
        // error.
        QCOMPARE(m_engine->getCallStats(TAL::STAT_RTT, line, 0, TAL::CallStatValueType(7), ok),
                 QStringLiteral("ALL_VALUES not implemented for metric 0"));
        QVERIFY(ok);
        QCOMPARE(m_engine->getCallStats(TAL::STAT_RTT, line, -2, TAL::VAL_LAST, ok),
                 xmlError(-300, QStringLiteral("The specified value is out of range")));
        stopMedia(line);
        endCall(line);
        // The duration can still be read after the call is over. The waits above add up to 3.3
        // seconds, hence at least 3.
        const int duration = m_engine->getCallDuration(line);
        QVERIFY(duration >= 3);
        QVERIFY(tshark.stop());

        QString report;
        const QMap<QString, StreamFigures> streams = tsharkStreams(capture, report);
        const int remotePort = -1;
        Q_UNUSED(remotePort)
        StreamFigures in, out;
        for (auto it = streams.cbegin(); it != streams.cend(); ++it) {
            // Keys have the form "source->destination". The arrow is part of the comparison, so
            // that one port cannot match as the tail of another: "->5000" does not fit "->15000".
            if (it.key().endsWith(QLatin1String("->") + QString::number(localPort)))
                in = it.value();
            else if (it.key().startsWith(QString::number(localPort) + QLatin1String("->")))
                out = it.value();
        }
        qInfo(
            "engine: in %.0f B/s, out %.0f B/s, loss %.2f, jitter %.3f ms, rtt %lld us, rx %llu; tshark: in %d "
            "packets lost %d jitter %.3f ms, out %d packets",
            inRate,
            outRate,
            loss,
            jitterMs,
            rtt,
            received,
            in.packets,
            in.lost,
            in.meanJitterMs,
            out.packets);
        // At 50 packets a second, 3.3 seconds give about 165 each way. Fewer than 100 would mean
        // that the stream was not captured properly, and the report is printed.
        QVERIFY2(in.packets > 100 && out.packets > 100, qPrintable(report));
        // Same stream, same figures within what a loaded machine allows.
        QVERIFY(received <= quint64(in.packets) && received >= quint64(in.packets) * 8 / 10);
        QCOMPARE(in.lost, 0);
        QCOMPARE(loss, 0.0);
        // The two jitters are not the same measure, one being the engine's figure at a moment and
        // the other tshark's mean over the stream, so they may differ by up to 5 ms.
        QVERIFY2(qAbs(jitterMs - in.meanJitterMs) < 5.0, qPrintable(QString::number(jitterMs)));
        // PCMU at 20 ms: 50 packets of 160 bytes a second.
        QVERIFY2(inRate > 8000 * 0.6 && inRate < 8000 * 1.6, qPrintable(QString::number(inRate)));
        // 50 packets of 160 bytes make 8000 bytes a second. The limits are 4800 and 12800, because
        // a rate taken over a short time swings.
        QVERIFY2(outRate > 8000 * 0.6 && outRate < 8000 * 1.6, qPrintable(QString::number(outRate)));
        QVERIFY(rtt >= 0);
        QVERIFY2(all.contains(QLatin1String("rtp_pkt_rx")), qPrintable(all));
    }

    void answerIncomingCalls()
    {
        // Straight answer; bob hangs up.
        int line = incomingFrom(m_bob);
        QVERIFY(line >= 0);
        QVERIFY(m_incomingCaller.contains(QLatin1String("bob")));
        // An incoming call that is not yet answered holds its line as reserved. So the two
        // operations for established calls are refused with -42.
        QCOMPARE(m_engine->getLineStatus(line), int(MoIpLine::LineReserved));
        QCOMPARE(m_engine->stopEstablishedCall(line), -42);
        QCOMPARE(m_engine->redirectEstablishedCallToSipAddress(line, m_carol.uri()), -42);
        QCOMPARE(m_engine->answerAudioCall(line), 0);
        QVERIFY(waitFor("established", line, countOf("established", line) + 1));
        QVERIFY(m_engine->getCallInfo(line).contains(QLatin1String("<Caller>sip:bob@")));
        QVERIFY(m_bob.command(QStringLiteral("hangup")));
        // When the far end hangs up the event is "finished". endCall, where the BYE is ours, waits
        // for "terminated" instead.
        QVERIFY(waitFor("finished", line, countOf("finished", line) + 1));
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->getLineStatus(line), 0, kTimeout);

        // Early media first: the answer then sets up nothing again.
        bool ringing = true;
        // sendRinging answers -4 as long as ringing is automatic, so this has to be switched off
        // before the call comes in.
        QCOMPARE(m_engine->disableAutomaticRinging(true), 0);
        // The variable starts as true, so the false read back must have been written by the call.
        QCOMPARE(m_engine->isAutomaticRingingEnabled(ringing), 0);
        QVERIFY(!ringing);
        line = incomingFrom(m_bob);
        QVERIFY(line >= 0);
        QCOMPARE(m_engine->sendRinging(line), 0);
        QVERIFY(m_bob.waitForOutput(QStringLiteral("Ringing")));
        QCOMPARE(m_engine->sendSessionProgress(line), 0);
        QCOMPARE(m_engine->getLineStatus(line), int(MoIpLine::LineSessionProgress));
        // Once session progress is sent, the call can be neither refused nor announced as ringing
        // again, and INFO still needs an established call.
        QCOMPARE(m_engine->refuseCall(line), -42);
        QCOMPARE(m_engine->sendRinging(line), -42);
        QCOMPARE(m_engine->sendSipInfo(line, QStringLiteral("x"), QStringLiteral("a/b")), -42);
        // The media flows were set up for the session progress. The answer must use them again, so
        // their number may not change.
        const int flows = lineOf(line)->getNumberOfMediaFlows();
        QCOMPARE(m_engine->answerAudioCall(line), 0);
        QCOMPARE(lineOf(line)->getNumberOfMediaFlows(), flows);
        QVERIFY(waitFor("established", line, countOf("established", line) + 1));
        // Back to automatic ringing, on which the other cases are built.
        QCOMPARE(m_engine->disableAutomaticRinging(false), 0);
        endCall(line);

        // A video answer cannot be given: the INVITE is rejected with 488.
        line = incomingFrom(m_bob);
        QVERIFY(line >= 0);
        // The call needs no further ending here: the rejection closes it, and cleanup waits for
        // the line.
        QVERIFY(m_engine->answerVideoCall(line) < 0);
        QVERIFY(m_bob.waitForOutput(QStringLiteral("488 Not Acceptable Here")));
    }

    void refuseCancelAndAbort()
    {
        // Refused: bob hears busy.
        int line = incomingFrom(m_bob);
        QVERIFY(line >= 0);
        // bob's output grows over the run, so the new "busy" is recognised by a higher count and
        // not by the text being there.
        const int busy = m_bob.output().count(QStringLiteral("486 Busy Here"));
        QCOMPARE(m_engine->refuseCall(line), 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_bob.output().count(QStringLiteral("486 Busy Here")) > busy, kTimeout);

        // dave rings and does not answer: cancelled, then aborted.
        for (bool abort : {false, true}) {
            // Both counts are taken before the call, the ringing on any line and the CANCEL
            // requests at the proxy, so the second round cannot pass on the events of the first.
            const int before = countOf("ringing");
            const int cancels = m_kamailio.requests().filter(QStringLiteral("REQ CANCEL")).size();
            line = m_engine->startAudioCall(m_dave.uri());
            QVERIFY(line >= 0);
            // SIP lets a CANCEL go out only after a provisional response, so the case waits until
            // dave rings.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return countOf("ringing") > before;
                },
                kTimeout));
            QCOMPARE(abort ? m_engine->abortCall(line) : m_engine->cancelUnansweredCall(line), 0);
            // Either way the line is free as soon as the operation returns; the CANCEL itself is
            // then looked for at the proxy.
            QCOMPARE(m_engine->getLineStatus(line), 0);
            QTRY_VERIFY_WITH_TIMEOUT(m_kamailio.requests().filter(QStringLiteral("REQ CANCEL")).size() > cancels,
                                     kTimeout);
        }
        // The line is now in no call, so both operations are refused.
        QCOMPARE(m_engine->cancelUnansweredCall(line), -42);
        QCOMPARE(m_engine->abortCall(line), -42);
    }

    void redirectAndTransfers()
    {
        // 302: bob follows it to carol.
        const QRegularExpression rang(QStringLiteral("answering call on line \\d+ from sip:bob@"));
        int before = m_carol.output().count(rang);
        int line = incomingFrom(m_bob);
        QVERIFY(line >= 0);
        // A bad target is refused without touching the call, which is still there for the valid
        // redirect that follows.
        QCOMPARE(m_engine->redirectIncomingCallToSipAddress(line, QStringLiteral("nowhere")), -32);
        QCOMPARE(m_engine->redirectIncomingCallToSipAddress(line, m_carol.uri()), 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_carol.output().count(rang) > before, kTimeout);
        // The call is now between bob and carol and no longer the engine's, so a phone has to end
        // it.
        QVERIFY(m_carol.command(QStringLiteral("hangup")));
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->getLineStatus(line), 0, kTimeout);

        // Blind transfer of an established call.
        const QString established = QStringLiteral("Call established: sip:bob@");
        // carol's output may already hold such a line from before, so the transfer is recognised
        // by one more of them.
        before = m_carol.output().count(established);
        line = placeTo(m_bob);
        QVERIFY(line >= 0);
        QCOMPARE(m_engine->redirectEstablishedCallToSipAddress(line, m_carol.uri()), 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_carol.output().count(established) > before, kTimeout);
        QVERIFY(m_carol.command(QStringLiteral("hangup")));
        // After the transfer our own call with bob may be over already or still up. Both are
        // accepted, and a call still up is ended here.
        if (m_engine->getLineStatus(line) == MoIpLine::CallInProgress)
            endCall(line);
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->getLineStatus(line), 0, kTimeout);

        // Attended: bob is told to call carol in place of our call with her.
        const int toBob = placeTo(m_bob);
        QVERIFY(toBob >= 0);
        // 99 is a valid line without a call and gives -42; 100 is no line at all and gives -41.
        QCOMPARE(m_engine->bridgeLinesRemotely(toBob, 99), -42);
        QCOMPARE(m_engine->bridgeLinesRemotely(toBob, 100), -41);
        const int toCarol = placeTo(m_carol);
        QVERIFY(toCarol >= 0);
        // Read before the transfer. This Call-ID must come back in what bob receives, since it
        // names the call that his new one is to replace.
        const QString callId = lineOf(toCarol)->getCallId();
        const QString transferring = QStringLiteral("transferring call");
        const int was = m_bob.output().count(transferring);
        QCOMPARE(m_engine->bridgeLinesRemotely(toBob, toCarol), 0);
        QTRY_VERIFY2_WITH_TIMEOUT(m_bob.output().count(transferring) > was,
                                  qPrintable(m_bob.output().right(1500)),
                                  kTimeout);
        const QString out = m_bob.output();
        // Looks only behind the last "transferring call", because the blind transfer above left
        // such a line too, without this Call-ID.
        QVERIFY(
            out.mid(out.lastIndexOf(transferring)).contains(QLatin1String("replaces=") + callId, Qt::CaseInsensitive));
        for (int l : {toBob, toCarol}) {
            // Either call may end by itself through the transfer, even between the check and the
            // BYE, so the result is not compared; what counts is that both lines become free.
            if (m_engine->getLineStatus(l) == MoIpLine::CallInProgress)
                m_engine->stopEstablishedCall(l);
            QTRY_COMPARE_WITH_TIMEOUT(m_engine->getLineStatus(l), 0, kTimeout);
        }
        // Ends what may be left between bob and carol, so that both phones are idle for the next
        // case. There may be nothing to end, so the results are not checked.
        m_carol.command(QStringLiteral("hangup"));
        m_bob.command(QStringLiteral("hangup"));
    }

    // Places and ends calls one after the other. An unset, zero, negative or unreadable value of
    // the variable gives 50 calls. With 100 lines, a line lost per call would make placeTo fail
    // soon after the first hundred in a long run; in the short run the final count of free lines
    // shows it.
    void manyCallsLeaveEveryLine()
    {
        // ZCTI_LEAK_CALLS=1000 for the long run.
        const int calls =
            qEnvironmentVariableIntValue("ZCTI_LEAK_CALLS") > 0 ? qEnvironmentVariableIntValue("ZCTI_LEAK_CALLS") : 50;
        MoIpLineManager *pool = m_engine->getLinePool();
        for (int i = 0; i < calls; ++i) {
            const int line = placeTo(m_carol);
            QVERIFY2(line >= 0, qPrintable(QStringLiteral("call %1").arg(i)));
            endCall(line);
        }
        QTRY_COMPARE_WITH_TIMEOUT(pool->getNumberOfFreeLines(), pool->getTotalLines(), kTimeout);
        qInfo("%d calls placed and ended, %d of %d lines free",
              calls,
              pool->getNumberOfFreeLines(),
              pool->getTotalLines());
    }
};

// Runs the tests with an event loop but without a GUI. The moc file is included below because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEngineCalls)
#include "tst_enginecalls.moc"
