/*
 * Starts, uses and stops a TALCoreEngine against a real kamailio process on loopback and checks
 * what shows from outside: return codes, Qt signals, the C callback, log lines, sockets and
 * threads. initTestCase() starts the shared kamailio once, and each test then builds an engine of
 * its own. configure() has to fill the settings before init(), and again after a shutdown(), which
 * empties the servers and accounts. Work for the engine thread goes through inEngineThread(),
 * which needs a running engine. Nearly all tests write to one shared log, so those that count
 * lines first note where they began.
 */
#include "CBlowFish.h"
#include "EngineSettings.h"
#include "EngineTexts.h"
#include "KamailioPeer.h"
#include "LocalPeerCredentials.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "MvSipHandlerIface.h"
#include "NetMediaFlow.h"
#include "RefusalReport.h"
#include "SipAccount.h"
#include "SipQtNotifier.h"
#include "TALCoreEngine.h"
#include "TALRtpSession.h"
#include "TalGlobals.h"
#include "TestTools.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpSocket>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace
{
// Given to the account in configure() and to the registrar in blockingRegistration().
// startStopAndStartAgain() searches the log for it, so it has to be a text that could not turn up
// there by chance.
const char password[] = "pw-7f3c9a-secret";

// Linux keeps one directory per thread of the process in /proc/self/task, so counting them,
// without "." and "..", counts the threads. Threads that the engine does not own are in the number
// too, so callers compare it with an earlier count instead of a fixed value.
int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// A file that cannot be opened reads as an empty text. A check that the log lacks something would
// then pass for the wrong reason, so it needs a check beside it that the log does contain
// something.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// One call of the C callback. The thread is stored so that notifierConnections() can compare it
// with the thread in which the engine's signal was emitted.
struct Event {
    int type;
    int line;
    QString text;
    QThread *thread;
};
// The callback may append in the engine thread while the test thread reads or clears the list, so
// both sides take this mutex.
QMutex eventsMutex;
QList<Event> events;

// The callback type has no context argument, which is why the list it fills is a global. The text
// is copied into a QString at once, so the pointer need not outlive the call.
void eventCallback(TAL::TALEventType type, int line, const char *text)
{
    QMutexLocker lock(&eventsMutex);
    events.append({int(type), line, QString::fromLatin1(text), QThread::currentThread()});
}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer manyCycles() makes a quarter of the rounds. Its kamailio check, done
// every 50th round, then runs once (round 0) and not four times (0, 50, 100, 150).
constexpr int cycles = 50;
#else
constexpr int cycles = 200;
#endif
} // namespace

// The engine's life cycle over the real SIP stack, with kamailio as the proxy and registrar.
class TestEngineLifecycle : public QObject
{
    Q_OBJECT

    KamailioPeer m_kamailio;
    // Zero until initTestCase() has chosen a port. configure() uses it when its caller names no
    // server port.
    quint16 m_kamailioPort = 0;
    // Holds the shared log and is deleted with its content when the test object goes.
    QTemporaryDir m_dir;
    // Given to every engine here but the one in destructorShutsDown(), so the main log grows from
    // test to test and a search of the whole file also finds the lines of earlier tests.
    TALLogConfig m_log;

    // Fills in what init() needs: addresses, servers and one account. Local port 0 lets the system
    // pick a port, and server port 0 means the shared kamailio. It appends the account to the
    // list, so a second call without a shutdown() between them would leave two accounts and make
    // index 1 valid, which initRules() expects to be refused.
    void configure(TALCoreEngine &engine, quint16 localPort = 0, quint16 serverPort = 0)
    {
        if (serverPort == 0)
            serverPort = m_kamailioPort;
        EngineSettings *s = engine.getSettings();
        s->setLocalIpAddress(QStringLiteral("127.0.0.1"));
        s->setLocalUdpPort(localPort);
        s->enableTcp(false);
        const SipServerNetInfo server(QStringLiteral("127.0.0.1"), serverPort, serverPort, serverPort);
        s->setDefaultProxy(server);
        s->setDefaultRegistrar(server);
        auto *a = new SipAccount();
        // The registrar in blockingRegistration() is started with this same user name and
        // password, so a change to either has to be made in both places.
        a->setUserName(QStringLiteral("201"));
        a->setPassword(QLatin1String(password));
        a->setRegistrar(RemoteSipServerInfo(QStringLiteral("127.0.0.1"), serverPort, serverPort, serverPort));
        // Keep-alives go to registered accounts only.
        a->setAccountState(SipAccount::ACCOUNT_REGISTERED);
        s->getAccountList().append(a);
    }

    // Runs f in the engine thread and waits for it.
    static void inEngineThread(TALCoreEngine &engine, const std::function<void()> &f)
    {
        // The call is queued to the thread in which the SIP handler lives, and the caller sleeps
        // until f has returned. It can be used only between init() and shutdown(), when there is a
        // handler, and never from the engine thread itself, which would then wait for itself
        // forever.
        QMetaObject::invokeMethod(engine.getSipHandler(), f, Qt::BlockingQueuedConnection);
    }

    // The stack really talks to kamailio: keep-alive OPTIONS arrive there.
    bool reachesKamailio(TALCoreEngine &engine)
    {
        // Requests from earlier calls and tests are in the same list, so only growth beyond this
        // number counts.
        const int before = m_kamailio.requests().size();
        // The engine's own enableSipOptionsKeepalives() gives -900 once init() is done, so the
        // handler is asked directly, in its own thread.
        inEngineThread(engine, [&] {
            engine.getSipHandler()->enableSipOptionsKeepalives(true, 100, 70);
        });
        QElapsedTimer t;
        t.start();
        // Ends with the first new request or after 10 seconds. qWait() keeps this thread's event
        // loop running, which a plain sleep would not.
        while (m_kamailio.requests().size() == before && t.elapsed() < 10000)
            QTest::qWait(20);
        return m_kamailio.requests().size() > before;
    }

private Q_SLOTS:
    // A skip or a failure here keeps QtTest from running the other test functions, so none of them
    // has to check for kamailio itself.
    void initTestCase()
    {
        if (!KamailioPeer::available())
            QSKIP("kamailio is not installed");
        m_kamailioPort = freeLocalPort();
        QVERIFY2(m_kamailio.start(m_kamailioPort), qPrintable(m_kamailio.log()));
        m_log.logDirectory = m_dir.path();
    }

    // Takes one engine object through two full runs: start, calls that a running engine refuses,
    // shutdown, an init() refused for lack of settings, then a new configure() and a second start.
    void startStopAndStartAgain()
    {
        TALCoreEngine engine(m_log);
        configure(engine);
        QCOMPARE(engine.init(), 0);
        QVERIFY(engine.initDone());
        // Local port 0: start-up completed only once the stack had bound its UDP port.
        QVERIFY(engine.getSipHandler()->getLocalSipPort(TAL::CallSignalingTransportProtocol::UDP) > 0);
        // This global is set while an engine runs. The tests expect it to be null again after
        // shutdown(), after a failed start and after the engine's destruction.
        QVERIFY(muxCD);
        QVERIFY(reachesKamailio(engine));

        // -900 answers calls that are allowed only before init(), a second init() included.
        // enableSipOptionsKeepalives() is the same call that gives 0 before the start in
        // initRules().
        QCOMPARE(engine.init(), -900);
        QCOMPARE(engine.setLogfileMaxSize(5), -900);
        QCOMPARE(engine.setLogfileRotationRange(2), -900);
        QCOMPARE(engine.enableSipOptionsKeepalives(true, 1000, 70), -900);
        // The cast passes a module number that is refused with -300, while MODULE_ALL on the next
        // line is accepted.
        QCOMPARE(engine.setModuleDebugLevel(TAL::LOG_INFO, TAL::ModuleNameType(6)), -300);
        QCOMPARE(engine.setModuleDebugLevel(TAL::LOG_INFO, TAL::MODULE_ALL), 0);
        // The line pool is module 4, and part of "all".
        MoIpLine *line = engine.getLineManager()->getLine(0);
        QCOMPARE(engine.setModuleDebugLevel(TAL::LOG_ERROR, TAL::MODULE_LINES), 0);
        QCOMPARE(line->getDebugLevel(), 10);
        QCOMPARE(engine.setModuleDebugLevel(TAL::LOG_WARNING, TAL::MODULE_ALL), 0);
        QCOMPARE(line->getDebugLevel(), 100);
        // Kept to compare after the restart: the engine has to hand out the same clock object in
        // its second run.
        TimeTicker *clock = engine.getMediaClock();
        QVERIFY(clock);

        QCOMPARE(engine.shutdown(), 0);
        QVERIFY(!engine.initDone());
        QVERIFY(!engine.isRunning());
        // With the handler gone, inEngineThread() cannot be used until the next init(), and a
        // handler or notifier pointer fetched earlier must not be used either.
        QVERIFY(!engine.getSipHandler());
        QVERIFY(!muxCD);
        // -901 means that there was no running engine to stop. A shutdown() asked for while
        // another is in progress gives -902 instead, see queuedSignalDuringShutdown().
        QCOMPARE(engine.shutdown(), -901);

        // Shutdown forgot the servers and accounts.
        QCOMPARE(engine.init(), -10);
        // The refused init() leaves the engine able to start: with servers and an account set
        // again, the same object gives 0.
        configure(engine);
        QCOMPARE(engine.init(), 0);
        QCOMPARE(engine.getMediaClock(), clock);
        QVERIFY(engine.getSipHandler());
        QVERIFY(reachesKamailio(engine));
        QCOMPARE(engine.shutdown(), 0);

        // The checks for lines that must be present also show that the file was really read,
        // without which the last check, that the password is absent, would mean nothing.
        const QString log = readAll(m_log.getMainLoggerFile());
        QVERIFY(log.contains(QLatin1String("TAL init() already called before calling init")));
        QVERIFY(log.contains(QLatin1String("TAL init() already called before calling setLogfileMaxSize")));
        QVERIFY(log.contains(QLatin1String("Configuration settings were complete")));
        QVERIFY(!log.contains(QLatin1String(password)));
    }

    // Configured to "any interface", signalling binds to the address toward the PBX (loopback
    // here): so does every line's RTP socket.
    void rtpBindsWhereSipDoes()
    {
        TALCoreEngine engine(m_log);
        configure(engine);
        engine.getSettings()->setLocalIpAddress(QStringLiteral("0.0.0.0"));
        QCOMPARE(engine.init(), 0);
        MoIpLine *line = engine.getLineManager()->getLine(0);
        QVERIFY(line);
        // The line already holds the resolved address, not the wildcard, before it has any media
        // flow.
        QCOMPARE(line->getRtpBindIP(), QHostAddress(QHostAddress::LocalHost));
        // A failing QCOMPARE inside the lambda returns only from the lambda. It marks the test as
        // failed, but the code after this call still runs, so the flow pointer gets a check of its
        // own below.
        inEngineThread(engine, [line] {
            QCOMPARE(line->allocateMediaFlows(1, 0, 0), 0);
        });
        int error = 0;
        NetMediaFlow *flow = line->getMediaFlow(0, error);
        QVERIFY(flow);
        sockaddr_in bound{};
        socklen_t size = sizeof bound;
        // Asks the kernel where the socket is bound and does not rely on what the engine says
        // about it. The size goes in as the room available and comes back as the length used.
        QCOMPARE(::getsockname(flow->getRtpSession()->GetRTPSocket(), reinterpret_cast<sockaddr *>(&bound), &size), 0);
        // The socket address is in network byte order and INADDR_LOOPBACK in host order, so one of
        // them has to be converted: both sides are then 0x7F000001.
        QCOMPARE(ntohl(bound.sin_addr.s_addr), quint32(INADDR_LOOPBACK));
        inEngineThread(engine, [line] {
            line->unreserveLine();
        });
        QCOMPARE(engine.shutdown(), 0);
    }

    // A SIP port already taken: the stack cannot start, init() gives -401 and can be called again.
    void sipStackCannotStart()
    {
        // Holds the port for the whole test, on the same loopback address that configure() sets,
        // so the engine's bind to that port has to fail.
        QUdpSocket blocker;
        QVERIFY(blocker.bind(QHostAddress(QHostAddress::LocalHost), 0));
        TALCoreEngine engine(m_log);
        configure(engine, blocker.localPort());
        // A failed start leaves the same state as a shutdown as far as callers can see: not
        // initialised, no handler, no muxCD.
        QCOMPARE(engine.init(), -401);
        QVERIFY(!engine.initDone());
        QVERIFY(!engine.getSipHandler());
        QVERIFY(!muxCD);
        QVERIFY(readAll(m_log.getMainLoggerFile())
                    .contains(QLatin1String("Could not initialize SIP Stack, TAL will not be working good")));
        // Only the port changes. There is no second configure() here because a failed start,
        // unlike shutdown(), keeps the servers and accounts; without them init() would give -10.
        engine.getSettings()->setLocalUdpPort(0);
        QCOMPARE(engine.init(), 0);
        QCOMPARE(engine.shutdown(), 0);
    }

    // Each notifier signal reaches its engine slot in the engine thread, except the two automatic
    // ones, which run in the thread that owns the engine; the C callback runs where the slot runs.
    void notifierConnections()
    {
        TALCoreEngine engine(m_log);
        configure(engine);
        QCOMPARE(engine.init(), 0);
        engine.registerCallback(&eventCallback);
        // The thread in which the handler lives is the engine thread. The check below makes sure
        // that it is not the test thread, since otherwise the comparisons in the loop would prove
        // nothing.
        QThread *engineThread = engine.getSipHandler()->thread();
        QVERIFY(engineThread != QThread::currentThread());
        SipQtNotifier *n = engine.getSipHandler()->getNotifier();

        // One notifier signal and what must come of it: emitIt raises it, listen connects to the
        // engine signal expected to follow, and event is the number the C callback has to receive.
        struct Row {
            const char *name;
            std::function<void()> emitIt;
            // Returns the connection so that the loop can end it after its row. Two rows listen to
            // sigCallFinished, and a listener left over from the first would fire again in the
            // second.
            std::function<QMetaObject::Connection(std::function<void()>)> listen;
            int event; // -1: no engine event
            // True when the engine's slot is expected in the thread that owns the engine, which is
            // the test thread, and so only after that thread has run its event loop.
            bool automatic;
        };
        TALCoreEngine *e = &engine;
        // Makes a listener for an engine signal of any signature; the inner lambda takes no
        // arguments, so Qt drops them. It is connected without a context object on purpose: it
        // then runs directly in whatever thread emits the signal. With a context object Qt would
        // queue it to that object's thread, and the thread check in the loop would see the wrong
        // one.
        const auto on = [e](auto signal) {
            return [e, signal](std::function<void()> f) {
                return QObject::connect(e, signal, [f] {
                    f();
                });
            };
        };
        const QList<Row> rows = {
            {"registerOK",
             [n] {
                 Q_EMIT n->registerOK(0, 3600);
             },
             on(&TALCoreEngine::sigRegistrationOk),
             14,
             false},
            {"registerFail",
             [n] {
                 Q_EMIT n->registerFail(0, 403);
             },
             on(&TALCoreEngine::sigRegistrationFail),
             15,
             false},
            {"receivedBye",
             [n] {
                 Q_EMIT n->receivedBye(1);
             },
             on(&TALCoreEngine::sigCallFinished),
             3,
             false},
            {"receivedInfo",
             [n] {
                 Q_EMIT n->receivedInfo(1, QStringLiteral("x"));
             },
             on(&TALCoreEngine::sigRecvdSipInfo),
             10,
             false},
            {"receivedDtmf",
             [n] {
                 // The body has to hold a valid DTMF number, because the slot parses it:
                 // eventSlots() shows that a text such as "five" gives no event.
                 Q_EMIT n->receivedDtmf(1, QStringLiteral("Signal=5\r\nDuration=160"));
             },
             on(&TALCoreEngine::sigRecvdDTMF),
             13,
             false},
            {"received183",
             [n] {
                 Q_EMIT n->received183(1, QString());
             },
             on(&TALCoreEngine::sigSessionProgress),
             8,
             false},
            {"receivedRefer",
             [n] {
                 Q_EMIT n->receivedRefer(1, QStringLiteral("sip:9@x"));
             },
             on(&TALCoreEngine::sigRecvdRedirectRequest),
             9,
             false},
            {"receivedCancelAck",
             [n] {
                 Q_EMIT n->receivedCancelAck(1);
             },
             on(&TALCoreEngine::sigCallCancelAccepted),
             7,
             false},
            {"receivedCancel",
             [n] {
                 Q_EMIT n->receivedCancel(1);
             },
             on(&TALCoreEngine::sigCallCanceled),
             5,
             false},
            {"receivedBusy",
             [n] {
                 Q_EMIT n->receivedBusy(1);
             },
             on(&TALCoreEngine::sigCallRefused),
             6,
             false},
            {"receivedMsg",
             [n] {
                 Q_EMIT n->receivedMsg(-1, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("hi"));
             },
             on(&TALCoreEngine::sigRecvdSipMessage),
             12,
             false},
            {"receivedInfoResponse",
             [n] {
                 Q_EMIT n->receivedInfoResponse(1, QStringLiteral("ok"));
             },
             on(&TALCoreEngine::sigRecvdSipInfoResponse),
             11,
             false},
            {"receivedInvite",
             [n] {
                 Q_EMIT n->receivedInvite(2, QStringLiteral("A"), QStringLiteral("B"));
             },
             on(&TALCoreEngine::sigIncomingCall),
             0,
             false},
            {"incomingNotify",
             [n] {
                 // One of the two automatic rows, with registerRequestOk. The signal is raised in
                 // the engine thread while the receiver lives in the test thread, so Qt queues the
                 // call.
                 Q_EMIT n->incomingNotify(0,
                                          QStringLiteral("dialog"),
                                          QStringLiteral("sip:u@h"),
                                          QStringLiteral("<x/>"));
             },
             on(&TALCoreEngine::sigOnIncomingNotify),
             21,
             true},
            {"receivedCallActive",
             [n] {
                 Q_EMIT n->receivedCallActive(1);
             },
             on(&TALCoreEngine::sigCallEstablished),
             2,
             false},
            {"receivedCallTerminated",
             [n] {
                 Q_EMIT n->receivedCallTerminated(1);
             },
             on(&TALCoreEngine::sigCallTerminated),
             4,
             false},
            {"received180",
             [n] {
                 Q_EMIT n->received180(1);
             },
             on(&TALCoreEngine::sigRinging),
             1,
             false},
            {"onHoldRequestOk",
             [n] {
                 Q_EMIT n->onHoldRequestOk(1, QString());
             },
             on(&TALCoreEngine::sigOnHoldOk),
             19,
             false},
            {"onHoldRequestFail",
             [n] {
                 Q_EMIT n->onHoldRequestFail(1);
             },
             on(&TALCoreEngine::sigOnHoldFail),
             20,
             false},
            {"receivedError",
             [n] {
                 Q_EMIT n->receivedError(1, 486, QStringLiteral("Busy Here"));
             },
             on(&TALCoreEngine::sigSipError),
             666,
             false},
            {"receivedNegotiationError",
             [n] {
                 // Ends in the same engine signal and event number as receivedBye, so a client
                 // cannot tell the two apart by the event type.
                 Q_EMIT n->receivedNegotiationError(1);
             },
             on(&TALCoreEngine::sigCallFinished),
             3,
             false},
            {"registerRequestOk",
             [n] {
                 Q_EMIT n->registerRequestOk(QStringLiteral("sip:7@h"));
             },
             on(&TALCoreEngine::sigNewRegisteredUser),
             17,
             true},
            {"manualInfoResponseRequested",
             [n] {
                 // Passed on as a Qt signal only. The event value -1 makes the loop check that the
                 // C callback stayed silent.
                 Q_EMIT n->manualInfoResponseRequested(1);
             },
             on(&TALCoreEngine::sigRequestSipInfoManualResponse),
             -1,
             false},
            {"manualMessageResponseRequested",
             [n] {
                 Q_EMIT n->manualMessageResponseRequested(1);
             },
             on(&TALCoreEngine::sigRequestSipMessageManualResponse),
             -1,
             false},
        };
        for (const Row &row : rows) {
            {
                // The lock has a scope of its own because it must be free again before the signal
                // is raised. The callback takes the same mutex in the engine thread while this
                // thread sleeps in inEngineThread(), so holding it would block both for good.
                QMutexLocker lock(&eventsMutex);
                events.clear();
            }
            // Plain variables are enough here: the engine thread writes them only while this
            // thread is blocked waiting for it, and the automatic rows write them in this thread.
            QThread *ranIn = nullptr;
            int count = 0;
            const QMetaObject::Connection c = row.listen([&] {
                ranIn = QThread::currentThread();
                ++count;
            });
            // For a direct row the slot, the signal and the callback have run by the time this
            // returns, so their results can be read without waiting.
            inEngineThread(engine, row.emitIt);
            if (row.automatic) {
                // The blocking call has returned, but the queued slot cannot have run, because
                // this thread has not been back in its event loop. A count of 1 here would mean
                // that the slot ran in the engine thread. The next line runs the loop until the
                // slot comes.
                QCOMPARE(count, 0);
                QTRY_COMPARE_WITH_TIMEOUT(count, 1, 10000);
            }
            // Disconnected before the checks, since a failed check returns from the function and
            // the listener refers to variables of this loop round.
            QObject::disconnect(c);
            QVERIFY2(count == 1, row.name);
            QVERIFY2(ranIn == (row.automatic ? QThread::currentThread() : engineThread), row.name);
            // Held to the end of the round, which does no harm because nothing is raised any more;
            // leaving through continue releases it as well.
            QMutexLocker lock(&eventsMutex);
            if (row.event < 0) {
                QVERIFY2(events.isEmpty(), row.name);
                continue;
            }
            QVERIFY2(events.size() == 1, row.name);
            QVERIFY2(events.at(0).type == row.event, row.name);
            QVERIFY2(events.at(0).thread == ranIn, row.name);
        }
        QCOMPARE(engine.shutdown(), 0);
    }

    // Which operations work before init() and which after, with their results in each state.
    void initRules()
    {
        TALCoreEngine engine(m_log);
        configure(engine);
        // Receives the answers of the "is ... enabled" calls. The rows share it, so after a pass
        // it holds the answer of the last of them, and the checks below ask again.
        bool flag = false;
        // One operation with its results before and after init(). The table is run through twice,
        // and the calls have real effects, so the order of the rows matters.
        struct Row {
            const char *name;
            std::function<int()> call;
            int before;
            int after;
        };
        // Two patterns run through the table: -1 comes from calls that need a running engine, and
        // -900 from calls that are allowed only before the start. The remaining rows give the same
        // result in both states.
        const QList<Row> rows = {
            {"setActiveSipAccount",
             [&] {
                 return engine.setActiveSipAccount(0);
             },
             -1,
             0},
            {"setActiveSipAccount past the end",
             [&] {
                 // configure() adds one account, so index 0 is the only valid one and index 1
                 // gives -30.
                 return engine.setActiveSipAccount(1);
             },
             -1,
             -30},
            {"getActiveSipAccount",
             [&] {
                 // Gives 0 after init() only because the first row has just made account 0 the
                 // active one; right after init() the answer is still -1.
                 return engine.getActiveSipAccount();
             },
             -1,
             0},
            {"enableSipMethod",
             [&] {
                 return engine.enableSipMethod(QStringLiteral("INFO"), QStringLiteral("application/dtmf-relay"));
             },
             -1,
             0},
            {"enableSipMethod notify",
             [&] {
                 return engine.enableSipMethod(QStringLiteral("notify"), QString());
             },
             -1,
             -3},
            {"enableSipMethod lower case",
             [&] {
                 // Method names are compared with their case: "INFO" is accepted above, "info"
                 // gives -3.
                 return engine.enableSipMethod(QStringLiteral("info"), QString());
             },
             -1,
             -3},
            {"disableSipMethod",
             [&] {
                 return engine.disableSipMethod(QStringLiteral("NOTIFY"));
             },
             -1,
             0},
            {"disableSipMethod subscribe",
             [&] {
                 return engine.disableSipMethod(QStringLiteral("SUBSCRIBE"));
             },
             -1,
             -3},
            {"enableDoNotDisturb",
             [&] {
                 return engine.enableDoNotDisturb(true);
             },
             -1,
             0},
            {"isDoNotDisturbEnabled",
             [&] {
                 return engine.isDoNotDisturbEnabled(flag);
             },
             -1,
             0},
            {"disableAutomaticRinging",
             [&] {
                 // The argument turns the disabling on, so the automatic ringing is off afterwards
                 // and the query at the end has to answer false.
                 return engine.disableAutomaticRinging(true);
             },
             -1,
             0},
            {"isAutomaticRingingEnabled",
             [&] {
                 return engine.isAutomaticRingingEnabled(flag);
             },
             -1,
             0},
            {"setSipUserAgentString",
             [&] {
                 return engine.setSipUserAgentString(QStringLiteral("UA"));
             },
             -1,
             0},
            {"setModuleDebugLevel",
             [&] {
                 return engine.setModuleDebugLevel(TAL::LOG_INFO, TAL::MODULE_SIP);
             },
             -1,
             0},
            {"enableTlsUsage",
             [&] {
                 return engine.enableTlsUsage(false);
             },
             0,
             -900},
            {"enableTcpUsage",
             [&] {
                 return engine.enableTcpUsage(false);
             },
             0,
             -900},
            {"setWarningThresholdForMissingMedia",
             [&] {
                 return engine.setWarningThresholdForMissingMedia(0);
             },
             0,
             -900},
            {"setWarningThresholdForMissingMedia negative",
             [&] {
                 // Before init() the value itself is examined and gives -3. Afterwards the state
                 // check comes first, so the same bad value gives -900. The setMaxUsableLines()
                 // rows with bad counts follow the same order.
                 return engine.setWarningThresholdForMissingMedia(-1);
             },
             -3,
             -900},
            {"hangupWhenMediaMissingOverThreshold",
             [&] {
                 return engine.hangupWhenMediaMissingOverThreshold(false);
             },
             0,
             -900},
            {"setLogfilePath",
             [&] {
                 // The same folder as in m_log, passed without a closing separator. The check
                 // after the first pass shows that the engine adds one.
                 return engine.setLogfilePath(m_log.logDirectory);
             },
             0,
             -900},
            {"enableSipOptionsKeepalives",
             [&] {
                 return engine.enableSipOptionsKeepalives(true, 120000, 70);
             },
             0,
             -900},
            {"setSipAccountExpirationTime",
             [&] {
                 return engine.setSipAccountExpirationTime(0, 600);
             },
             0,
             0},
            {"setSipAccountExpirationTime bad index",
             [&] {
                 return engine.setSipAccountExpirationTime(1, 600);
             },
             -30,
             -30},
            {"setSipAccountDigestUsername",
             [&] {
                 // Accepted in both states. The value is read back from the settings after the
                 // first pass.
                 return engine.setSipAccountDigestUsername(0, QStringLiteral("auth201"));
             },
             0,
             0},
            {"setDeviceDebugLevel unknown device",
             [&] {
                 return engine.setDeviceDebugLevel(TAL::LogLevelType(7), 12345);
             },
             -200,
             -200},
            {"isTlsUsageEnabled",
             [&] {
                 return engine.isTlsUsageEnabled(flag);
             },
             0,
             0},
            {"setMaxUsableLines with IAX lines",
             [&] {
                 return engine.setMaxUsableLines(4, 1);
             },
             -500,
             -900},
            {"setMaxUsableLines above 100",
             [&] {
                 return engine.setMaxUsableLines(101, 0);
             },
             -3,
             -900},
            {"setMaxUsableLines",
             [&] {
                 // Comes after the two refused calls, so the 4 free lines counted at the end show
                 // that this value was taken.
                 return engine.setMaxUsableLines(4, 0);
             },
             0,
             -900},
            {"setInternalAudioFormat",
             [&] {
                 return engine.setInternalAudioFormat(8000, 16, 1);
             },
             0,
             -900},
            {"enableSipDebug",
             [&] {
                 return engine.enableSipDebug(false);
             },
             -1,
             0},
            {"registerSipAccountBlocking bad index",
             [&] {
                 // No such account, so a running engine refuses with -30 and writes the log line
                 // that is looked for at the end.
                 return engine.registerSipAccountBlocking(1, 10);
             },
             -1,
             -30},
        };
        for (const Row &row : rows)
            QVERIFY2(row.call() == row.before, row.name);
        // These two return text, so they report the missing init() as an error string and not as a
        // number. Callers have to compare the text to notice it.
        QCOMPARE(engine.getEnabledSipMethods(), QStringLiteral("ERROR - Init() not done"));
        QCOMPARE(engine.getRegisteredUsers(), QStringLiteral("ERROR - Init Not Done"));
        // The accepted 0 was followed by a refused -1; reading 0 here shows that the refused value
        // was not stored.
        QCOMPARE(engine.getSettings()->getMissingMediaMillisThreshold(), 0u);
        QCOMPARE(engine.getSettings()->getAccountList().at(0)->getDigestUserName(), QStringLiteral("auth201"));
        QVERIFY(engine.getSettings()->getLogPath().endsWith(QDir::separator()));
        // The log folder as set, with its separator: the main log stays where it was opened.
        engine.getSettings()->setLogPath(m_log.logDirectory);

        QCOMPARE(engine.init(), 0);
        // The calls of the first pass were refused with -1 and left nothing behind: after init()
        // no account is active until one is chosen.
        QCOMPARE(engine.getActiveSipAccount(), -1);
        // The same table again, now against the running engine. The result is kept so that a
        // failure can name it beside the row.
        for (const Row &row : rows) {
            const int result = row.call();
            QVERIFY2(result == row.after,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(row.name)).arg(result)));
        }
        QCOMPARE(engine.getActiveSipAccount(), 0);
        // The call on the left fills flag before the right side reads it. && guarantees that
        // order, so the two halves must not be swapped.
        QVERIFY(engine.isDoNotDisturbEnabled(flag) == 0 && flag);
        QVERIFY(engine.isAutomaticRingingEnabled(flag) == 0 && !flag);
        QVERIFY(engine.getEnabledSipMethods().contains(QLatin1String("INFO")));
        QVERIFY(!engine.getEnabledSipMethods().contains(QLatin1String("NOTIFY")));
        QCOMPARE(engine.getRegisteredUsers(), QStringLiteral("NONE"));
        QCOMPARE(engine.getNumberOfFreeLines(), 4);
        QCOMPARE(engine.shutdown(), 0);
        const QString log = readAll(m_log.getMainLoggerFile());
        QVERIFY(log.contains(QLatin1String("Error enabling method info")));
        QVERIFY(!log.contains(QLatin1String("Enabling method \"notify\"")));
        QVERIFY(log.contains(QLatin1String("TAL init() already called before calling enableTlsUsage")));
        QVERIFY(
            log.contains(QLatin1String("Failed invocation to register SIP account 1 in registerSipAccountBlocking")));
    }

    // Each event slot writes its log line, then delivers the event with its exact text; DTMF bodies
    // that are no digit give no event.
    void eventSlots_data()
    {
        // The index into the calls[] array in eventSlots(). The rows here and the lambdas there
        // have to stay in the same order, and a new row needs an entry in both.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("event"); // -1: none
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        // A piece of text that must appear in what the log gained during the call.
        QTest::addColumn<QString>("logged");
        // Event texts with several fields join them with "-#*#-", here the strings A and B. The
        // log line has XXX where the event names the other side.
        QTest::newRow("invite") << 0 << 0 << 2 << "A-#*#-B"
                                << "Incoming call on line2 from XXX";
        QTest::newRow("empty info") << 1 << 10 << 1 << ""
                                    << "On line 1 arrived a SIP INFO without payload";
        // An INFO of this content type is reported as DTMF, event 13, with the whole body as text.
        // The log gives only its length: 22 for the type, 8 for the signal, 12 for the duration
        // and two line ends of 2 make 46.
        QTest::newRow("dtmf-relay info") << 2 << 13 << 1 << "application/dtmf-relay\r\nSignal=7\r\nDuration=100"
                                         << "On line 1 arrived a SIP INFO of 46 characters";
        // Through the DTMF slot the event text is the digit alone. The length in the log is again
        // that of the body: 8 + 2 + 12 = 22.
        QTest::newRow("dtmf signal") << 3 << 13 << 1 << "5"
                                     << "On line 1 arrived a DTMF on a SIP INFO of 22 characters";
        // Numbers above 9 stand for keys: 10 is "*", 11 is "#" and 16 is "R". The input in
        // eventSlots() is " 10 " with blanks and without "Signal=", so both of these are accepted
        // too.
        QTest::newRow("dtmf 10") << 4 << 13 << 1 << "*"
                                 << "";
        QTest::newRow("dtmf 11") << 5 << 13 << 1 << "#"
                                 << "";
        QTest::newRow("dtmf 16") << 6 << 13 << 1 << "R"
                                 << "";
        // A number without a key gets its own log line, "Unhandled". A word or a negative number
        // is logged as "MALFORMED". None of the three gives an event.
        QTest::newRow("dtmf 17") << 7 << -1 << 1 << ""
                                 << "Unhandled DTMF '17' within a SIP INFO";
        QTest::newRow("dtmf word") << 8 << -1 << 1 << ""
                                   << "On line 1 arrived a MALFORMED DTMF within a SIP INFO";
        QTest::newRow("dtmf negative") << 9 << -1 << 1 << ""
                                       << "On line 1 arrived a MALFORMED DTMF within a SIP INFO";
        QTest::newRow("register ok")
            << 10 << 14 << 0 << "3600-#*#-reg-call-id"
            << "Received a 200 Ok for registration for account 0 with an accepted expire time of 3600 seconds";
        // Account 4 does not exist. The event is still delivered, with a fixed text in the place
        // where the call id would stand.
        QTest::newRow("register fail, no account") << 11 << 15 << 4 << "403-#*#-No CallId was found"
                                                   << "Received a failure (403) for registration of account 4";
        QTest::newRow("sip error") << 12 << 666 << 3 << "486-#*#-Busy Here"
                                   << "Received an error (486 - Busy Here) on line 3";
        QTest::newRow("notify") << 13 << 21 << 0 << "dialog-#*#-sip:u@h-#*#-<x/>"
                                << "Arrived a NOTIFY for account 0 and event dialog";
        QTest::newRow("bye") << 14 << 3 << 5 << ""
                             << "SIP call on line 5 was ended by remote party";
        QTest::newRow("rtp dtmf") << 15 << 13 << 6 << "9"
                                  << "";
        QTest::newRow("line pool hang-up") << 16 << 3 << 5 << ""
                                           << "Could not abort the call since line was in state: ";
        QTest::newRow("line pool dtmf") << 17 << 13 << 6 << "4"
                                        << "";
        // The number of the flow is given only in the log; the event names just the line.
        QTest::newRow("line pool missing media")
            << 18 << 22 << 2 << ""
            << "Line 2 reported that flow 1has not received RTP media for more than ";
    }
    void eventSlots()
    {
        QFETCH(int, row);
        QFETCH(int, event);
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(QString, logged);
        TALCoreEngine engine(m_log);
        configure(engine);
        // The "register ok" row expects this id in its event text, after the expiry time.
        engine.getSettings()->getAccountList().at(0)->storeRegisterCallId(QStringLiteral("reg-call-id"));
        QCOMPARE(engine.init(), 0);
        engine.registerCallback(&eventCallback);
        {
            QMutexLocker lock(&eventsMutex);
            events.clear();
        }
        // The log already holds earlier tests and this engine's start-up, so the checks read only
        // from this position on.
        const qint64 logStart = QFileInfo(m_log.getMainLoggerFile()).size();
        // One entry per row of eventSlots_data(). The slots are called directly from the test
        // thread, so their event is in the list when the call returns and nothing has to be waited
        // for.
        const std::function<void()> calls[] = {
            [&] {
                engine.sipReceivedInvite(2, QStringLiteral("A"), QStringLiteral("B"));
            },
            [&] {
                engine.sipReceivedInfo(1, QString());
            },
            [&] {
                engine.sipReceivedInfo(1, QStringLiteral("application/dtmf-relay\r\nSignal=7\r\nDuration=100"));
            },
            [&] {
                engine.sipReceivedDtmf(1, QStringLiteral("Signal=5\r\nDuration=160"));
            },
            [&] {
                engine.sipReceivedDtmf(1, QStringLiteral(" 10 "));
            },
            [&] {
                engine.sipReceivedDtmf(1, QStringLiteral("11"));
            },
            [&] {
                engine.sipReceivedDtmf(1, QStringLiteral("16"));
            },
            [&] {
                engine.sipReceivedDtmf(1, QStringLiteral("17"));
            },
            [&] {
                engine.sipReceivedDtmf(1, QStringLiteral("five"));
            },
            [&] {
                engine.sipReceivedDtmf(1, QStringLiteral("-3"));
            },
            [&] {
                engine.sipReceivedRegisterOk(0, 3600);
            },
            [&] {
                engine.sipReceivedRegisterFail(4, 403);
            },
            [&] {
                engine.sipReceivedErrorResponse(3, 486, QStringLiteral("Busy Here"));
            },
            [&] {
                engine.sipReceivedNotify(0,
                                         QStringLiteral("dialog"),
                                         QStringLiteral("sip:u@h"),
                                         QStringLiteral("<x/>"));
            },
            [&] {
                engine.sipReceivedBye(5);
            },
            [&] {
                engine.rtpReceivedDtmfStart(6, '9');
            },
            [&] {
                // From here on the pool's signals are raised and no engine slot is called by hand,
                // so the connections between pool and engine are tested as well. The list is read
                // right after the call, so these connections must deliver at once.
                Q_EMIT engine.getLinePool()->sigLineRequestsHangup(5);
            },
            [&] {
                // Raises both the start and the end of a digit. Only one event is expected, so the
                // end has to pass without one.
                Q_EMIT engine.getLinePool()->sigLineReportsDtmfStarted(6, '4');
                Q_EMIT engine.getLinePool()->sigLineReportsDtmfStopped(6, '4', 120);
            },
            [&] {
                Q_EMIT engine.getLinePool()->sigLineReportsMediaMissingOnFlow(2, 1);
            },
        };
        // A hang-up asked by the line pool tries the abort before the call is reported finished.
        bool abortedFirst = false;
        // Reads the log at the moment the signal arrives, which is what proves the order: the
        // abort line must already be in the file by then. Other rows can trigger this handler too,
        // but only row 16 looks at the result.
        connect(&engine, &TALCoreEngine::sigCallFinished, this, [&] {
            QFile f(m_log.getMainLoggerFile());
            if (f.open(QIODevice::ReadOnly) && f.seek(logStart))
                abortedFirst = f.readAll().contains("TAL was requested to abort call on line5");
        });
        QSignalSpy dtmf(&engine, &TALCoreEngine::sigRecvdDTMF);
        calls[row]();
        // DTMF events carry their digit in the Qt signal too (the INFO's from its "Signal=").
        if (event == 13) {
            QCOMPARE(dtmf.size(), 1);
            // In row 2 the event text is the whole INFO body, so its digit is given here. In the
            // other DTMF rows the text is the digit itself.
            const char expected = row == 2 ? '7' : text.at(0).toLatin1();
            QCOMPARE(dtmf.at(0).at(1).value<char>(), expected);
        }
        {
            QMutexLocker lock(&eventsMutex);
            if (event < 0) {
                QVERIFY(events.isEmpty());
            } else {
                QCOMPARE(events.size(), 1);
                QCOMPARE(events.at(0).type, event);
                QCOMPARE(events.at(0).line, line);
                QCOMPARE(events.at(0).text, text);
            }
        }
        QFile f(m_log.getMainLoggerFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        f.seek(logStart);
        const QString newLog = QString::fromUtf8(f.readAll());
        QVERIFY2(newLog.contains(logged), qPrintable(newLog));
        // DTMF digits are not logged.
        QVERIFY2(!newLog.contains(QLatin1String("Signal=")), qPrintable(newLog));
        if (row == 16)
            QVERIFY(abortedFirst);
        QCOMPARE(engine.shutdown(), 0);
    }

    // Events reach the one channel client as Base64 lines of the Blowfish-encrypted document; a newer
    // client replaces the older; a client of another OS user is refused.
    void remoteSignalChannel()
    {
        TALCoreEngine engine(m_log);
        configure(engine);
        // -506 means that there is no signal channel: before init() and, as checked at the end,
        // after shutdown().
        QCOMPARE(engine.getRemoteSignalPort(), -506);
        // Switching remote control on is refused in both states, with -1 before init() and with
        // -500 after it. The signal channel is separate and opens with init().
        QCOMPARE(engine.enableRemoteControl(true, 0), -1);
        QCOMPARE(engine.init(), 0);
        QCOMPARE(engine.enableRemoteControl(true, 0), -500);
        QCOMPARE(engine.getRemoteControlPort(), -500);
        const int port = engine.getRemoteSignalPort();
        QVERIFY(port > 0);

        // Sends the event again and again until the client holds a complete line, because
        // connecting can succeed before the engine has accepted the client, and an event sent in
        // between would not reach it. More than one line may therefore be waiting afterwards.
        // After 10 seconds it returns what there is, which decode() then reports as having no line
        // end.
        const auto nextLine = [&](QTcpSocket &client) {
            QElapsedTimer t;
            t.start();
            while (!client.canReadLine() && t.elapsed() < 10000) {
                engine.sipReceivedErrorResponse(3, 486, QStringLiteral("Busy <Here> & co"));
                client.waitForReadyRead(100);
            }
            return client.readLine();
        };
        // Undoes the steps of the channel in reverse: line end, Base64, Blowfish. The key has to
        // be the one the engine encrypts with. Blowfish works on blocks of 8 bytes, so zero bytes
        // at the end are taken for padding and removed.
        const auto decode = [](QByteArray line) {
            if (!line.endsWith("\r\n"))
                return QByteArray("no line end");
            line.chop(2);
            QByteArray bytes = QByteArray::fromBase64(line);
            QByteArray key("QMWPTZOXHB");
            CBlowFish cipher(reinterpret_cast<unsigned char *>(key.data()), key.size());
            cipher.Decrypt(reinterpret_cast<unsigned char *>(bytes.data()), bytes.size());
            while (bytes.endsWith('\0'))
                bytes.chop(1);
            return bytes;
        };
        // The characters <, > and & of the message have to arrive escaped. The line end that
        // closes the document is part of the encrypted text, apart from the one that ends the
        // Base64 line.
        const QByteArray document =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TALEventSignal>\n"
            "<EventType>666</EventType>\n<TalLine>3</TalLine>\n<SipCode>486</SipCode>\n"
            "<SipMessage>Busy &lt;Here&gt; &amp; co</SipMessage>\n</TALEventSignal>\r\n";

        QTcpSocket first;
        first.connectToHost(QHostAddress::LocalHost, quint16(port));
        QVERIFY(first.waitForConnected(5000));
        const QByteArray line = nextLine(first);
        // The client finds the end of an event by its line end, so nothing but visible characters,
        // codes 33 to 126, may stand before it.
        for (char c : line.left(line.size() - 2))
            QVERIFY(c > 32 && c < 127);
        QCOMPARE(decode(line), document);

        QTcpSocket second;
        second.connectToHost(QHostAddress::LocalHost, quint16(port));
        QVERIFY(second.waitForConnected(5000));
        QCOMPARE(decode(nextLine(second)), document);
        // The first client learns that it was closed only when its socket is served, which the
        // event loop inside this macro does.
        QTRY_COMPARE_WITH_TIMEOUT(first.state(), QAbstractSocket::UnconnectedState, 10000);
        first.readAll();
        // The old client's going does not cut the new one off.
        second.readAll();
        QCOMPARE(decode(nextLine(second)), document);

        // Only root can start a process as another user. Elsewhere this part is left out and the
        // rest of the test still counts.
        if (LocalPeerCredentials::currentUid() == 0 && QFile::exists(QStringLiteral("/usr/bin/setpriv"))) {
            QProcess other;
            // Runs a small client as user 65534. It prints "data" if it receives an event,
            // "timeout" if nothing happens for 8 seconds and "closed" if the engine hangs up. Its
            // 8 seconds are shorter than the 15 the loop below allows, so it can finish by itself.
            other.start(QStringLiteral("/usr/bin/setpriv"),
                        {QStringLiteral("--reuid=65534"),
                         QStringLiteral("--regid=65534"),
                         QStringLiteral("--clear-groups"),
                         QStringLiteral("/usr/bin/python3"),
                         QStringLiteral("-c"),
                         QStringLiteral("import socket\n"
                                        "s = socket.create_connection(('127.0.0.1', %1))\n"
                                        "s.settimeout(8)\n"
                                        "try:\n"
                                        "    print('data' if s.recv(100) else 'closed')\n"
                                        "except socket.timeout:\n"
                                        "    print('timeout')\n"
                                        "except OSError:\n"
                                        "    print('closed')\n")
                             .arg(port)});
            QElapsedTimer t;
            t.start();
            while (other.state() != QProcess::NotRunning && t.elapsed() < 15000) {
                // Events keep flowing while the other client is connected; if it had been
                // accepted, it would receive one and print "data".
                engine.sipReceivedBye(1);
                other.waitForFinished(100);
            }
            QCOMPARE(other.readAllStandardOutput().trimmed(), QByteArray("closed"));
            // The refused peer did not take the current client's place (the call-finished events come first).
            QByteArray got;
            // The current client has been sent the call-finished events in the meantime, and they
            // are read first. The loop above sends about 150 at most, one per 100 ms for 15
            // seconds, so 1000 tries are enough to get past them.
            for (int i = 0; i < 1000 && got != document; ++i)
                got = decode(nextLine(second));
            QCOMPARE(got, document);
        }

        QCOMPARE(engine.shutdown(), 0);
        QCOMPARE(engine.getRemoteSignalPort(), -506);
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QAbstractSocket::UnconnectedState, 10000);
    }

    // A flood of another user's connections writes a line or two a second, not one each: the
    // first refusal in full, the others counted.
    void remoteSignalRefusalsCounted()
    {
        if (LocalPeerCredentials::currentUid() != 0 || !QFile::exists(QStringLiteral("/usr/bin/setpriv")))
            QSKIP("running a client as another user needs root and setpriv");
        TALCoreEngine engine(m_log);
        configure(engine);
        QCOMPARE(engine.init(), 0);
        const int port = engine.getRemoteSignalPort();
        QVERIFY(port > 0);
        // Both texts are the engine's own constants, so the search follows any change of wording.
        const QString refused = QLatin1String(EngineTexts::remoteConnectionRefused);
        const QString counted = QLatin1String(RefusalReport::countedText);
        const auto lines = [&](const QString &what) {
            return readAll(m_log.getMainLoggerFile()).split(QLatin1Char('\n')).filter(what);
        };
        // The log is the test case's: what earlier tests wrote stays out of the count.
        const auto refusals = [&] {
            // A full refusal line counts as one, and a counting line adds the number that follows
            // its text. One full line and one counting line ending in 199 make 200.
            int total = lines(refused).size();
            for (const QString &line : lines(counted))
                total += line.mid(line.indexOf(counted) + counted.size()).trimmed().toInt();
            return total;
        };
        const int refusalsBefore = refusals();
        const int linesBefore = int(lines(refused).size() + lines(counted).size());
        QElapsedTimer flood;
        flood.start();
        QProcess other;
        // bash passes the argument after the script as $0, here the port. The loop opens and
        // closes 200 connections one after the other and ends with code 9 if one cannot be opened,
        // so exit code 0 means that 200 were made.
        other.start(QStringLiteral("/usr/bin/setpriv"),
                    {QStringLiteral("--reuid=4242"),
                     QStringLiteral("--regid=4242"),
                     QStringLiteral("--clear-groups"),
                     QStringLiteral("bash"),
                     QStringLiteral("-c"),
                     QStringLiteral("for i in $(seq 200); do exec 3<>/dev/tcp/127.0.0.1/$0 || exit 9; exec 3<&-; done"),
                     QString::number(port)});
        QVERIFY(other.waitForFinished(30000));
        QCOMPARE(other.exitCode(), 0);
        // The last count is written some time after the last refusal, so the sum is polled until
        // it is exactly 200.
        QTRY_COMPARE_WITH_TIMEOUT(refusals() - refusalsBefore, 200, 10000);
        // The limit below grows with the time taken: after 1500 ms it is 2 * (1 + 1) + 1 = 5 lines
        // for the 200 refusals.
        const int written = int(lines(refused).size() + lines(counted).size()) - linesBefore;
        qInfo("200 refusals in %lld ms, %d lines", flood.elapsed(), written);
        // Two a second at most (a full line and a count), and the last count.
        QVERIFY(written <= 2 * int(flood.elapsed() / 1000 + 1) + 1);
        QCOMPARE(engine.shutdown(), 0);
    }

    // The channel bounds what a client may send and how long it may stay silent both ways; events
    // written to it count as traffic.
    void remoteSignalChannelBounds()
    {
        TALCoreEngine engine(m_log);
        configure(engine);
        // Short enough for a test, and it has to be set before init(). The waits below are derived
        // from it.
        const int idleMs = 1500;
        engine.getSettings()->setRemoteSignalIdleMs(idleMs);
        QCOMPARE(engine.init(), 0);
        const quint16 port = quint16(engine.getRemoteSignalPort());
        const auto logText = [&] {
            return readAll(m_log.getMainLoggerFile());
        };
        const auto connected = [](QTcpSocket &client) {
            return client.state() == QAbstractSocket::ConnectedState;
        };

        QTcpSocket talker;
        talker.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(talker.waitForConnected(5000));
        // 60 KiB, 61440 bytes, must be tolerated. The 8 KiB that follow bring the sum to 69632 and
        // must end the connection, so the limit lies between the two and covers both writes
        // together.
        talker.write(QByteArray(60 * 1024, 'x'));
        // Well below the idle time of 1500 ms, so a connection lost here could not be put down to
        // silence.
        QTest::qWait(300);
        QVERIFY(connected(talker));
        talker.write(QByteArray(8 * 1024, 'x'));
        QTRY_VERIFY_WITH_TIMEOUT(!connected(talker), 10000);
        QVERIFY(logText().contains(QLatin1String("Remote signaling client sent too much: closing it")));
        // Searches the whole shared log, so this holds only while no earlier test lets a client go
        // idle.
        QVERIFY(!logText().contains(QLatin1String("idle for too long")));

        // Events keep a listening client open past the idle time.
        QTcpSocket listener;
        listener.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(listener.waitForConnected(5000));
        QElapsedTimer t;
        t.start();
        // Runs for 4500 ms, three idle times, with an event every 300 ms. The listener itself
        // sends nothing, so only the engine's writes can keep it open.
        while (t.elapsed() < 3 * idleMs) {
            engine.sipReceivedErrorResponse(3, 486, QStringLiteral("Busy Here"));
            QTest::qWait(idleMs / 5);
            listener.readAll();
        }
        // No more events are sent from here on, so the idle time runs out counting from the last
        // one.
        QVERIFY(connected(listener));
        QVERIFY(!logText().contains(QLatin1String("idle for too long")));
        // Silence both ways closes it.
        QTRY_VERIFY_WITH_TIMEOUT(!connected(listener), 10 * idleMs);
        QVERIFY(logText().contains(QLatin1String("Remote signaling client idle for too long: closing it")));
        QCOMPARE(engine.shutdown(), 0);
    }

    // A blocking registration returns the account state as soon as the registrar answers, and -310
    // when no answer comes in time.
    void blockingRegistration()
    {
        // A second kamailio, started as a registrar that knows the account's name and password.
        // The test can stop it without taking the shared one away from the other tests.
        KamailioPeer registrar;
        const quint16 port = freeLocalPort();
        QVERIFY2(registrar.startRegistrar(port, QStringLiteral("201"), QLatin1String(password)),
                 qPrintable(registrar.log()));
        TALCoreEngine engine(m_log);
        configure(engine, 0, port);
        // configure() marks the account as registered for the sake of the keep-alives. Without
        // this reset the state returned below could be that preset value and not the result of the
        // registrar's answer.
        engine.getSettings()->getAccountList().at(0)->setAccountState(SipAccount::ACCOUNT_UNREGISTERED);
        QCOMPARE(engine.init(), 0);
        QSignalSpy ok(&engine, &TALCoreEngine::sigRegistrationOk);
        QElapsedTimer t;
        t.start();
        // Success returns the account state, not 0. Ending well before the 30 seconds given shows
        // that the answer ended the wait and not the time limit.
        QCOMPARE(engine.registerSipAccountBlocking(0, 30000), int(SipAccount::ACCOUNT_REGISTERED));
        QVERIFY2(t.elapsed() < 25000, "the answer did not end the wait");
        // No event loop runs between the call and this line, so the signal must have been emitted
        // before the waiting call returned.
        QCOMPARE(ok.size(), 1);

        // The 0 says nothing about the registrar's answer, so the state is polled afterwards.
        QCOMPARE(engine.unregisterSipAccount(0), 0);
        QTRY_COMPARE_WITH_TIMEOUT(engine.getSettings()->getAccountList().at(0)->getAccountState(),
                                  SipAccount::ACCOUNT_UNREGISTERED,
                                  20000);

        // The registrar stops; its port stays taken by a socket that never answers.
        registrar.stop();
        // On a closed port loopback reports the destination as unreachable, and the attempt could
        // fail early. A bound socket that takes the datagrams and stays silent leaves the time
        // limit as the only way out.
        QUdpSocket silent;
        bool bound = false;
        // The port may stay taken for a moment after the registrar stops, so the bind is tried up
        // to 100 times with 100 ms between, about 10 seconds.
        for (int i = 0; i < 100 && !bound; ++i) {
            bound = silent.bind(QHostAddress::LocalHost, port);
            if (!bound)
                QTest::qWait(100);
        }
        QVERIFY(bound);
        t.restart();
        QCOMPARE(engine.registerSipAccountBlocking(0, 1500), -310);
        // Leaves 100 ms of tolerance below the 1500 ms asked for.
        QVERIFY(t.elapsed() >= 1400);
        QVERIFY(
            readAll(m_log.getMainLoggerFile())
                .contains(QLatin1String("Blocking Register timeout (1500 ms) for account 0 expired without response")));
        // A waiter woken from another thread returns the state it finds.
        std::thread waker([&engine] {
            // Gives the test thread time to enter the wait that this thread is going to end.
            QThread::msleep(300);
            engine.stopWaitingRegisterCompletionForAccount(0);
        });
        t.restart();
        // Nobody answers on the port, so the state is still unregistered. Getting the state and
        // not -310 shows that the wait was ended from outside and did not run out.
        QCOMPARE(engine.registerSipAccountBlocking(0, 30000), int(SipAccount::ACCOUNT_UNREGISTERED));
        // The waker holds a reference to the engine, so it has to be finished before the engine
        // goes.
        waker.join();
        QVERIFY(t.elapsed() < 25000);
        QCOMPARE(engine.shutdown(), 0);
        QVERIFY(readAll(m_log.getMainLoggerFile()).contains(QLatin1String("REGISTER SIP account with index 0")));
    }

    // shutdown() lets the caller's queued engine signals through while it waits; a shutdown asked for
    // from such a signal is refused with -902.
    void queuedSignalDuringShutdown()
    {
        TALCoreEngine engine(m_log);
        configure(engine);
        QCOMPARE(engine.init(), 0);
        // The engine thread polls delivered while the test thread writes it, so it has to be
        // atomic.
        std::atomic<int> nested{0};
        std::atomic<int> delivered{0};
        // The nested result is stored before the counter goes up, so whoever sees delivered change
        // can rely on nested being set.
        connect(&engine, &TALCoreEngine::sigOnIncomingNotify, this, [&] {
            nested = engine.shutdown();
            ++delivered;
        });
        // While the SIP layer stops, the engine thread raises an automatic-connection event and holds
        // on until the client thread, inside shutdown(), has received it.
        SipQtNotifier *n = engine.getSipHandler()->getNotifier();
        // The notifier is its own context object, so this runs in the thread the notifier belongs
        // to and holds up the engine's stop from inside.
        connect(n, &SipQtNotifier::sipShutdownRequestProcessed, n, [n, &delivered] {
            Q_EMIT n->incomingNotify(0, QStringLiteral("e"), QStringLiteral("u"), QStringLiteral("b"));
            QElapsedTimer t;
            t.start();
            // The limit of 20 seconds turns an event that never arrives into a failed comparison,
            // where an endless wait would hang both threads.
            while (delivered == 0 && t.elapsed() < 20000)
                QThread::msleep(5);
        });
        // The refused inner call does not disturb the outer one, which still completes with 0.
        QCOMPARE(engine.shutdown(), 0);
        QCOMPARE(delivered, 1);
        QCOMPARE(nested, -902);
        QVERIFY(readAll(m_log.getMainLoggerFile()).contains(QLatin1String("TAL shutdown was already in progress")));
    }

    // Destroying a started engine shuts it down first and leaves no thread behind.
    void destructorShutsDown()
    {
        // A log of its own, so that the positions compared below come from this one engine.
        QTemporaryDir dir;
        TALLogConfig log;
        log.logDirectory = dir.path();
        const int threadsBefore = threadCount();
        {
            TALCoreEngine engine(log);
            configure(engine);
            QCOMPARE(engine.init(), 0);
        }
        // "At most" and not "equal", since a thread that has nothing to do with the engine may end
        // in the meantime. It is polled because the count can lag behind the end of the engine.
        QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threadsBefore, 10000);
        QVERIFY(!muxCD);
        const QString text = readAll(log.getMainLoggerFile());
        // A line that is missing gives -1, and the comparisons below then fail as well, so they
        // check both that the lines are there and that they come in order.
        const int requested = text.lastIndexOf(QLatin1String("TAL shutdown requested"));
        const int completed = text.lastIndexOf(QLatin1String("TAL shutdown completed"));
        QVERIFY(requested > text.indexOf(QLatin1String("Configuration settings were complete")));
        QVERIFY(completed > requested);
    }

    // Starts and stops one engine object many times to show what builds up over the rounds.
    // configure() belongs in the loop because each shutdown() empties the account list.
    void manyCycles()
    {
        TALCoreEngine engine(m_log);
        QElapsedTimer t;
        t.start();
        // The base is taken after the first round and not before it, so a thread that the first
        // start creates once and keeps does not count as growth.
        int threadsAfterFirst = 0;
        for (int i = 0; i < cycles; ++i) {
            configure(engine);
            QCOMPARE(engine.init(), 0);
            // Waiting for a keep-alive takes time, so only every 50th round proves that the stack
            // still reaches kamailio.
            if (i % 50 == 0)
                QVERIFY2(reachesKamailio(engine), qPrintable(QString::number(i)));
            QCOMPARE(engine.shutdown(), 0);
            if (i == 0)
                threadsAfterFirst = threadCount();
        }
        // Threads of the system's own (network watcher, resolver) may come and go; the engine leaves none.
        QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threadsAfterFirst, 10000);
        qInfo() << cycles << "cycles in" << t.elapsed() << "ms";
    }
};

// Provides main() with a QCoreApplication, which the waits and queued signals need, and without a
// display. The .moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestEngineLifecycle)
#include "tst_enginelifecycle.moc"
