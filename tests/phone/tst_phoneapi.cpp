// The desk-phone driver against a real session logged in to the fake CTI
// server: phone events relayed by the server become numbered lines, and the
// driver's commands are compared whole on the server's request log.
#include "EnvelopeCheck.h"
#include "FakeCtiServer.h"
#include "Linkora.h"
#include "PhoneApi.h"
#include "PhoneApiTexts.h"
#include "Tracewell.h"
#include "TracewellWriter.h"
#include "ZctiLogger.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <atomic>
#include <functional>
#include <memory>

namespace
{

namespace T = PhoneApiTexts;

// Body of the do-not-disturb query that sent() issues behind an operation. sent() looks for it by
// exact string equality after body() has stripped the envelope, so it must match what the session
// writes, character for character. No test can use this command as an expected body, because the
// collecting stops at it.
const char kMarker[] = "<PhoneCommand><getDndStatus></getDndStatus></PhoneCommand>";

// Puts the value in unescaped, which lets callers nest finished elements, as keys() does with its
// list. A value with markup characters in it would therefore change the structure. Both places are
// filled by one two-argument arg() call, so a percent sign in the value is not expanded again.
QString el(const char *name, const QString &value)
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), value);
}

// Wraps inner XML the way body() returns a phone command, so the result can be compared directly
// with entries from sent() and waitCommands().
QString pc(const QString &inner)
{
    return QStringLiteral("<PhoneCommand>") + inner + QStringLiteral("</PhoneCommand>");
}

// One pressKey command holds the whole key sequence, one key element per name in list order.
// Expecting TRANSFER and 2 therefore means one request with two keys, not two requests.
QString keys(const QStringList &names)
{
    QString inner;
    for (const QString &name : names)
        inner += el("key", name);
    return pc(el("pressKey", inner));
}

// The line's CSTA id comes first and the digits follow in order. Requests are compared as whole
// strings, so this order is part of the expectation.
QString dtmf(const QString &csta, const QStringList &digits)
{
    QString inner = el("lineId", csta);
    for (const QString &digit : digits)
        inner += el("digit", digit);
    return pc(el("sendDtmf", inner));
}

// The body of a request, after checking that the envelope around it is whole.
QString body(const QString &text)
{
    // The comparison with a fixed head and tail works only on the text that withFixedEnvelope()
    // returns, so the raw request is not compared directly.
    const QString fixed = withFixedEnvelope(text);
    const QString head = envelopeStart(QStringLiteral("6.1")) + QStringLiteral("<Request>");
    const QString tail = QStringLiteral("</Request></ZCTI>");
    // A broken envelope is returned as a marked string instead of failing here. It equals neither
    // the marker command nor an expected body, so the caller's comparison fails and prints the
    // request text.
    if (!fixed.startsWith(head) || !fixed.endsWith(tail))
        return QStringLiteral("malformed: ") + text;
    // The length of the middle part is the total less head and tail; a request with nothing
    // between them gives an empty string.
    return fixed.mid(head.size(), fixed.size() - head.size() - tail.size());
}

using Op = std::function<bool(PhoneApi &, qint64 line)>;

} // namespace

// Lets an Op travel inside a QVariant, which addColumn and QFETCH need for the op column of
// commands(). The macro has to stand at global scope, hence after the anonymous namespace is
// closed.
Q_DECLARE_METATYPE(Op)

class TestPhoneApi : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls these four by name: the first pair once around the whole run, init() and
    // cleanup() around each test function and each data row. The remaining slots are tests, and
    // those ending in _data supply rows to their namesake.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void construction();
    void lineLife();
    void parkSlot_data();
    void parkSlot();
    void lineTable();
    void commands_data();
    void commands();
    void dtmfSingleDigits();
    void dtmfRuns();
    void dtmfDropsGoneLine();
    void disconnected();

private:
    // Sends one phone event and waits until the driver has handled it (the
    // marker event behind it has come through).
    void play(const QString &kind,
              const QString &csta,
              const QString &num = QStringLiteral("3331234567"),
              const QString &name = QStringLiteral("Mario Rossi"));
    // Plays an incoming call and returns the line id the driver gave it, or -1 if the driver has
    // no line for that call id.
    qint64 ring(const QString &csta, const QString &num = QStringLiteral("3331234567"));
    // The bodies of the phone commands that `op` sent, in order, up to the
    // marker command sent right behind it.
    QStringList sent(const std::function<void()> &op);
    // For commands that leave the driver later from its DTMF queue. The marker used by sent()
    // would overtake them, so this waits for a number of requests instead.
    QStringList waitCommands(int count, int timeoutMs = 10000);
    QStringList logTexts() const;
    QString logJoined() const;
    // When the driver logged records holding a text.
    QList<QDateTime> logTimes(const char *text) const;
    // Replaces the current driver with one for the given PhoneApi vendor and connects the
    // recording slots to it.
    void makeApi(int vendor);

    QTemporaryDir m_dir;
    // Declared before the session that talks to it, so it is destroyed after the session.
    FakeCtiServer m_server;
    std::unique_ptr<Linkora> m_linkora;
    std::unique_ptr<Logger> m_logger;
    std::shared_ptr<MemoryWriter> m_memory;
    // Service codes by LINKORA key. Tests insert codes after init() has built the driver and
    // expect them to take effect, so the driver reads this very map and the map must outlive it.
    // Being declared before m_api, it is destroyed later.
    QMap<int, QString> m_codes;
    std::unique_ptr<PhoneApi> m_api;
    // Signals of the driver as readable lines in the order they arrived, compared whole by the
    // tests. play() takes out the entries of its own marker event.
    QStringList m_events;
    // Number of do-not-disturb events the session has emitted. play() waits for it to grow, so it
    // only counts up and is not reset between tests.
    int m_dnd = 0;
    // Kept so that makeApi() can break the counting connection and make it anew behind the
    // connections of each new driver.
    QMetaObject::Connection m_dndCounter;
};

// Starts the server and logs in one session that all tests share, then routes the driver's log
// into memory. Each step needs the one before it, so a failed check ends the set-up.
void TestPhoneApi::initTestCase()
{
    QVERIFY2(FakeCtiServer::trustTestCa(), qPrintable(FakeCtiServer::certificateError()));
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_linkora.reset(new Linkora(QStringLiteral("Linux"),
                                QStringLiteral("12"),
                                QStringLiteral("zcti4"),
                                QStringLiteral("4.5.23"),
                                QStringLiteral("device-1"),
                                m_dir.path()));
    // The slot below runs directly in whichever thread emits the signal, while this thread polls
    // the flag, so the flag has to be atomic.
    std::atomic<bool> logged{false};
    connect(
        m_linkora.get(),
        &Linkora::loggedToServer,
        m_linkora.get(),
        [&logged] {
            logged = true;
        },
        Qt::DirectConnection);
    QVERIFY(m_linkora->init());
    QVERIFY(m_linkora->connectToServer(QStringLiteral("mario"),
                                       QStringLiteral("secret"),
                                       QString(),
                                       LINKORA::APP_MODE_ZCTI_PRO,
                                       m_server.host(),
                                       m_server.port()));
    QTRY_VERIFY_WITH_TIMEOUT(logged, 15000);
    // Login is not the end of the session's start-up traffic. Waiting for this request keeps it
    // from arriving in the middle of the first test.
    QVERIFY(m_server.waitForRequest(QStringLiteral("GetServicesCode"), 10000));
    // The slot refers to a local variable of this function, so the connection must not outlive it;
    // a later login signal would write to a dead stack slot.
    disconnect(m_linkora.get(), &Linkora::loggedToServer, m_linkora.get(), nullptr);

    m_logger.reset(Tracewell::instance(QStringLiteral("PHONEAPITEST"))->createLogger(QStringLiteral("zphone")));
    m_memory = Tracewell::instance(QStringLiteral("PHONEAPITEST"))->createMemoryWriter();
    m_logger->addWriter(m_memory);
    // The tests look for log lines of different priorities, so the logger has to accept everything
    // down to trace level.
    m_logger->setVerbosityAcceptedLevel(TRWL::PRIO_TRACE);
    // The driver logs through this shared pointer. It does not own the logger; m_logger does,
    // which is why cleanupTestCase() clears it again.
    logger = m_logger.get();
}

// The driver holds a plain pointer to the session, so it has to be gone before the session shuts
// down. cleanup() has normally destroyed it already, and resetting an empty pointer does nothing.
void TestPhoneApi::cleanupTestCase()
{
    m_api.reset();
    logger = nullptr;
    m_linkora->shutdown();
}

// Each test starts with no service codes, no recorded events and a fresh Snom driver whose line
// ids begin at 0. The session, the server and the logger carry over from test to test.
void TestPhoneApi::init()
{
    m_codes.clear();
    m_events.clear();
    makeApi(PhoneApi::Snom);
}

void TestPhoneApi::cleanup()
{
    m_api.reset();
}

void TestPhoneApi::makeApi(int vendor)
{
    // The new driver is fully constructed before reset() destroys the old one, so for a moment
    // both are attached to the session. This happens in commands(), which replaces the driver made
    // by init().
    m_api.reset(new PhoneApi(m_linkora.get(),
                             QStringLiteral("201"),
                             QStringLiteral("pbx.example"),
                             QStringLiteral("10.1.54.13"),
                             vendor,
                             m_codes));
    PhoneApi *api = m_api.get();
    auto call = [this](const char *what) {
        return [this, what](const QString &num, const QString &name, qint64 line) {
            m_events << QStringLiteral("%1 %2 '%3' %4").arg(QLatin1String(what), num, name).arg(line);
        };
    };
    connect(api, &PhoneApi::sigIncomingCall, this, call("incoming"));
    connect(api, &PhoneApi::sigOutgoingCall, this, call("outgoing"));
    connect(api, &PhoneApi::sigConnectedCall, this, call("connected"));
    connect(api, &PhoneApi::sigDisconnectedCall, this, call("ended"));
    connect(api, &PhoneApi::sigMissedCall, this, call("missed"));
    // Written as the line followed by the flag as 0 or 1, exactly as the signal carries it.
    connect(api, &PhoneApi::sigHoldCall, this, [this](qint64 line, bool held) {
        m_events << QStringLiteral("hold %1 %2").arg(line).arg(int(held));
    });
    connect(api, &PhoneApi::sigDndStatusChanged, this, [this](bool on) {
        m_events << QStringLiteral("dnd %1").arg(int(on));
    });
    // Connected after the driver's own connection: when it counts, the driver
    // has handled everything the session emitted before.
    disconnect(m_dndCounter);
    // Without breaking the previous connection the counter would go up twice per event, and the
    // older connection would run before the new driver's. On the first call the stored connection
    // is empty and disconnecting it has no effect.
    m_dndCounter = connect(m_linkora.get(), &Linkora::phoneEventDnd, this, [this] {
        ++m_dnd;
    });
    // Drops what the constructor logged, so counts and times read from the log cover only what the
    // test itself does.
    m_memory->clear();
}

// The event and a do-not-disturb event go out together. The session emits the second after the
// first, so once the counter has moved the driver has dealt with the real event, even if it chose
// to ignore it. That is how tests can show that an event was dropped without a fixed delay.
void TestPhoneApi::play(const QString &kind, const QString &csta, const QString &num, const QString &name)
{
    // Read before sending; read afterwards it might already include the marker, and the wait would
    // then run into its timeout.
    const int dnd = m_dnd;
    m_server.send(FakeCtiServer::envelope(QStringLiteral("<phoneEvent>") + el("eventType", kind) + el("callId", csta)
                                          + el("remoteNum", num) + el("remoteName", name)
                                          + QStringLiteral("</phoneEvent>"))
                  + FakeCtiServer::envelope(QStringLiteral("<phoneEvent>") + el("eventType", QStringLiteral("dnd"))
                                            + el("propName", QStringLiteral("dnd"))
                                            + el("propValue", QStringLiteral("0")) + QStringLiteral("</phoneEvent>")));
    // On a timeout this macro records the failure and returns from play() only; the calling test
    // goes on to its next statement.
    QTRY_VERIFY_WITH_TIMEOUT(m_dnd > dnd, 10000);
    // The marker reaches the driver too and is recorded as dnd 0. Removing all such entries means
    // that no test can check a real switch-off event through m_events.
    m_events.removeAll(QStringLiteral("dnd 0"));
}

qint64 TestPhoneApi::ring(const QString &csta, const QString &num)
{
    play(QStringLiteral("incomingCall"), csta, num);
    return m_api->getLineIdFromCstaId(csta);
}

// Proves both what was sent and that nothing else was. The marker leaves through the same session
// right behind the operation, so whatever precedes it on the server is the operation's work. An
// empty result means the operation sent nothing, with no need to wait and see.
QStringList TestPhoneApi::sent(const std::function<void()> &op)
{
    // Removes commands of earlier steps and also an earlier marker, which would end the search at
    // once.
    m_server.clearRequests();
    op();
    // Issued on the session and not on the driver, so it also works for a driver that has no
    // session or has been disconnected.
    m_linkora->phoneCommandGetDndStatus();
    QStringList bodies;
    const bool marked = QTest::qWaitFor(
        [&] {
            // Each poll reads the server's whole list again, so the result has to start empty or
            // entries would be doubled.
            bodies.clear();
            for (const FakeCtiServer::Request &r : m_server.requests(QStringLiteral("PhoneCommand"))) {
                const QString b = body(r.text);
                if (b == QLatin1String(kMarker))
                    return true;
                bodies << b;
            }
            return false;
        },
        10000);
    // Turns a timeout into an extra entry, so that even a test expecting an empty list fails.
    if (!marked)
        bodies << QStringLiteral("marker missing");
    return bodies;
}

// Returns what has arrived even after a timeout, and possibly more than the count asked for.
// Either way the caller's comparison shows the difference.
QStringList TestPhoneApi::waitCommands(int count, int timeoutMs)
{
    QStringList bodies;
    (void)QTest::qWaitFor(
        [&] {
            return m_server.requests(QStringLiteral("PhoneCommand")).size() >= count;
        },
        timeoutMs);
    for (const FakeCtiServer::Request &r : m_server.requests(QStringLiteral("PhoneCommand")))
        bodies << body(r.text);
    return bodies;
}

QStringList TestPhoneApi::logTexts() const
{
    return m_memory->texts();
}

QString TestPhoneApi::logJoined() const
{
    return logTexts().join(QLatin1Char('\n'));
}

// Times are those of the driver's own log records, not of arrival at the server, so network delay
// does not blur the intervals. The text may stand anywhere in the record.
QList<QDateTime> TestPhoneApi::logTimes(const char *text) const
{
    QList<QDateTime> times;
    for (const LogEntry &e : m_memory->entries()) {
        if (e.text.contains(QLatin1String(text)))
            times << e.time;
    }
    return times;
}

// Checks the flags after construction with and without a session, and that a driver without one
// sends nothing.
void TestPhoneApi::construction()
{
    QVERIFY(m_api->libraryConnected);
    QVERIFY(m_api->ready);
    QVERIFY(m_api->singleDigitDtmf);
    // The two names stand for the same setting: clearing it through one is seen through the other.
    // Per-digit sending is on unless a test turns it off.
    m_api->perKeyDtmf = false;
    QVERIFY(!m_api->singleDigitDtmf);

    // A null session is a permitted argument: the driver is built, but both flags stay false.
    PhoneApi bare(nullptr, QString(), QString(), QString(), PhoneApi::Yealink, m_codes);
    QVERIFY(!bare.libraryConnected);
    QVERIFY(!bare.ready);
    // Without a session commands still log but send nothing.
    QCOMPARE(sent([&] {
                 bare.dialNumber(QStringLiteral("203"), QStringLiteral("201"));
                 bare.pressKey(QStringLiteral("DNDOn"));
             }),
             QStringList());
}

// Plays fourteen events, of which two are dropped, and expects twelve signals. Line ids follow the
// order in which calls become known: c1 gets 0, c2 gets 1, c3 gets 2, and the two lines on c4 get
// 3 and 4.
void TestPhoneApi::lineLife()
{
    play(QStringLiteral("incomingCall"), QStringLiteral("c1"));
    play(QStringLiteral("establishedCall"), QStringLiteral("c1"));
    play(QStringLiteral("holdCall"), QStringLiteral("c1"));
    play(QStringLiteral("unholdCall"), QStringLiteral("c1"));
    play(QStringLiteral("endedCall"), QStringLiteral("c1"));
    play(QStringLiteral("endedCall"), QStringLiteral("c1")); // a second end: dropped
    play(QStringLiteral("holdCall"), QStringLiteral("c1")); // gone: dropped
    // Ids are never reused; an established call without a start still gets a line.
    play(QStringLiteral("outgoingCall"), QStringLiteral("c2"), QStringLiteral("204"), QStringLiteral("Anna"));
    // No ring or dial preceded c3, so the driver logs that and adds the line on the spot. The id
    // is 2 because c1 and c2 have used 0 and 1.
    play(QStringLiteral("establishedCall"), QStringLiteral("c3"), QStringLiteral("205"), QStringLiteral("Bea"));
    play(QStringLiteral("missedCall"), QStringLiteral("c2"), QStringLiteral("204"), QStringLiteral("Anna"));
    // Two lines on one call id: the smaller wins, the end takes only that one.
    play(QStringLiteral("incomingCall"), QStringLiteral("c4"));
    play(QStringLiteral("incomingCall"), QStringLiteral("c4"));
    play(QStringLiteral("endedCall"), QStringLiteral("c4"));
    play(QStringLiteral("endedCall"), QStringLiteral("c4"));
    // The hold signal is expected with flag 0 after holdCall and 1 after unholdCall. Missing
    // entries for the second end and the late hold show that events on a finished call raise no
    // signal.
    QCOMPARE(m_events,
             QStringList({QStringLiteral("incoming 3331234567 'Mario Rossi' 0"),
                          QStringLiteral("connected 3331234567 'Mario Rossi' 0"),
                          QStringLiteral("hold 0 0"),
                          QStringLiteral("hold 0 1"),
                          QStringLiteral("ended 3331234567 'Mario Rossi' 0"),
                          QStringLiteral("outgoing 204 'Anna' 1"),
                          QStringLiteral("connected 205 'Bea' 2"),
                          QStringLiteral("missed 204 'Anna' 1"),
                          QStringLiteral("incoming 3331234567 'Mario Rossi' 3"),
                          QStringLiteral("incoming 3331234567 'Mario Rossi' 4"),
                          QStringLiteral("ended 3331234567 'Mario Rossi' 3"),
                          QStringLiteral("ended 3331234567 'Mario Rossi' 4")}));
    // c3 was never ended, so it is still in the table after the other calls have come and gone.
    QCOMPARE(m_api->getLineIdFromCstaId(QStringLiteral("c3")), qint64(2));

    const QString log = logJoined();
    // One record each for the second end and the late hold of c1. The established call without a
    // start is logged with other words and does not count here.
    QCOMPARE(log.count(QLatin1String(T::noLineForCsta)), 2);
    QVERIFY(log.contains(QStringLiteral("%1 %2 c3 %3")
                             .arg(QLatin1String(T::sigEstablished),
                                  QLatin1String(T::establishedWithoutStart),
                                  QLatin1String(T::addingAnyway))));
    // The last three digits are replaced: 3331234567 becomes 3331234XXX.
    QVERIFY(log.contains(
        QStringLiteral("%1 %2 c1 %3 3331234XXX")
            .arg(QLatin1String(T::sigIncoming), QLatin1String(T::incomingCall), QLatin1String(T::remoteNum))));
    // Numbers are masked and names are not logged.
    QVERIFY(!log.contains(QLatin1String("3331234567")));
    QVERIFY(!log.contains(QLatin1String("Mario")));
    QVERIFY(!log.contains(QLatin1String("Anna")));
}

// The rule under test: if the remote number lies between the first and last park slot, both
// included, the event's name takes the number's place and the name becomes empty. Slot 75 with
// name 201 gives number 201 and no name; 80 lies outside 70 to 79 and passes unchanged.
void TestPhoneApi::parkSlot_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("num");
    QTest::addColumn<QString>("expected");

    QTest::newRow("inside") << "70"
                            << "79"
                            << "75"
                            << "connected 201 '' 0";
    QTest::newRow("first slot") << "70"
                                << "79"
                                << "70"
                                << "connected 201 '' 0";
    QTest::newRow("last slot") << "70"
                               << "79"
                               << "79"
                               << "connected 201 '' 0";
    QTest::newRow("outside") << "70"
                             << "79"
                             << "80"
                             << "connected 80 '201' 0";
    // An empty cell means that the code is not configured at all. With one end missing there is no
    // range, so 75 is an ordinary number.
    QTest::newRow("no last code") << "70"
                                  << ""
                                  << "75"
                                  << "connected 75 '201' 0";
    // With 79 as first and 70 as last no number can satisfy both limits, and the ends are not
    // swapped.
    QTest::newRow("range upside down") << "79"
                                       << "70"
                                       << "75"
                                       << "connected 75 '201' 0";
    // The range starts at 1 on purpose: a reading that stopped at the letter would take 7x for 7
    // and find it inside. The text has to be a number as a whole.
    QTest::newRow("not a number") << "1"
                                  << "79"
                                  << "7x"
                                  << "connected 7x '201' 0";
}

void TestPhoneApi::parkSlot()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, num);
    QFETCH(QString, expected);
    // Leaves the key out of the map instead of storing an empty string, so the row tests a missing
    // code.
    if (!first.isEmpty())
        m_codes.insert(LINKORA::SDC_PARK_FIRST_SLOT, first);
    if (!last.isEmpty())
        m_codes.insert(LINKORA::SDC_PARK_LAST_SLOT, last);
    play(QStringLiteral("incomingCall"), QStringLiteral("p1"), num, QStringLiteral("201"));
    play(QStringLiteral("establishedCall"), QStringLiteral("p1"), num, QStringLiteral("201"));
    // Entry 0 is the incoming call and entry 1 the established one. value() gives an empty string
    // if the second event never came, so the comparison fails cleanly instead of reading past the
    // end.
    QCOMPARE(m_events.value(1), expected);
    QCOMPARE(m_events.size(), 2);
}

// Covers lookups in both directions, the change of a line's remote party and the removal of a
// line.
void TestPhoneApi::lineTable()
{
    const qint64 line = ring(QStringLiteral("t1"));
    QCOMPARE(line, qint64(0));
    QCOMPARE(m_api->getCstaIdFromLineId(line), QStringLiteral("t1"));
    // An unknown line gives a null string, not merely an empty one.
    QVERIFY(m_api->getCstaIdFromLineId(7).isNull());
    // Call ids are matched with regard to case, so T1 does not find t1.
    QCOMPARE(m_api->getLineIdFromCstaId(QStringLiteral("T1")), qint64(-1));

    // Updating an unknown line reports false and must not create it.
    QVERIFY(!m_api->updateLineRemote(7, QStringLiteral("0612345678"), QStringLiteral("Bea")));
    QVERIFY(m_api->updateLineRemote(line, QStringLiteral("0612345678"), QStringLiteral("Bea")));
    QVERIFY(logJoined().contains(QStringLiteral("%1 %2 0 %3 %4 0612345XXX")
                                     .arg(QLatin1String(T::sigUpdateRemote),
                                          QLatin1String(T::foundLineId),
                                          QLatin1String(T::arrow),
                                          QLatin1String(T::newRemoteNum))));

    m_api->setFinishedCall(line);
    QCOMPARE(m_api->getLineIdFromCstaId(QStringLiteral("t1")), qint64(-1));
    m_api->setFinishedCall(line); // already gone: nothing
    QCOMPARE(ring(QStringLiteral("t2")), qint64(1));
}

// Each row holds a vendor, an operation, its expected return value and the exact commands it
// sends. Operations without a return value report true themselves. The first block repeats eleven
// rows for three vendors because those commands do not differ between phones.
void TestPhoneApi::commands_data()
{
    QTest::addColumn<int>("vendor");
    QTest::addColumn<Op>("op");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("bodies"); // C stands for the line's CSTA id

    const QString num = QStringLiteral("203");
    const int vendors[] = {PhoneApi::Snom, PhoneApi::Yealink, PhoneApi::Grandstream};
    for (int vendor : vendors) {
        // The vendor number in front keeps the tags unique; they also become part of the call id
        // in commands().
        const QByteArray v = QByteArray::number(vendor) + ": ";
        QTest::newRow(v + "dial") << vendor << Op([](PhoneApi &a, qint64) {
            a.dialNumber(QStringLiteral("0612"), QStringLiteral("201"));
            return true;
        }) << true
                                  << QStringList{pc(QStringLiteral(
                                         "<Peer>201</Peer><makeCall><numberToCall>0612</numberToCall></makeCall>"))};
        QTest::newRow(v + "answer") << vendor << Op([](PhoneApi &a, qint64 l) {
            a.answerCall(l);
            return true;
        }) << true << QStringList{pc(QStringLiteral("<answerIncomingCall><lineId>C</lineId></answerIncomingCall>"))};
        QTest::newRow(v + "hang up") << vendor << Op([](PhoneApi &a, qint64 l) {
            a.hangupCall(l);
            return true;
        }) << true << QStringList{pc(QStringLiteral("<hangupCall><lineId>C</lineId></hangupCall>"))};
        QTest::newRow(v + "hold") << vendor << Op([](PhoneApi &a, qint64 l) {
            a.putCallOnHold(l);
            return true;
        }) << true << QStringList{pc(QStringLiteral("<putOnHold><lineId>C</lineId></putOnHold>"))};
        QTest::newRow(v + "retrieve") << vendor << Op([](PhoneApi &a, qint64 l) {
            a.retrieveCall(l);
            return true;
        }) << true << QStringList{pc(QStringLiteral("<resumeFromHold><lineId>C</lineId></resumeFromHold>"))};
        QTest::newRow(v + "blind transfer")
            << vendor << Op([](PhoneApi &a, qint64 l) {
                   a.unattendedTransfer(QStringLiteral("203"), l);
                   return true;
               })
            << true
            << QStringList{
                   pc(QStringLiteral("<unattendedTransfer><lineId>C</lineId><to>203</to></unattendedTransfer>"))};
        // Completion is a press of the TRANSFER key for all three vendors, not a command naming
        // the lines. Both lines must still exist, though; the same line given twice is accepted.
        QTest::newRow(v + "complete transfer") << vendor << Op([](PhoneApi &a, qint64 l) {
            a.completeTransfer(l, l);
            return true;
        }) << true << QStringList{keys({QStringLiteral("TRANSFER")})};
        QTest::newRow(v + "press key") << vendor << Op([](PhoneApi &a, qint64) {
            a.pressKey(QStringLiteral("DNDOn"));
            return true;
        }) << true << QStringList{keys({QStringLiteral("DNDOn")})};
        // Lines that are not in the table send nothing.
        QTest::newRow(v + "answer, unknown line") << vendor << Op([](PhoneApi &a, qint64 l) {
            a.answerCall(l + 1);
            return true;
        }) << true << QStringList();
        QTest::newRow(v + "complete, one line gone") << vendor << Op([](PhoneApi &a, qint64 l) {
            a.completeTransfer(l, l + 1);
            return true;
        }) << true << QStringList();
        // An unknown line makes the redirect fail for every vendor, including those that could
        // otherwise carry it out.
        QTest::newRow(v + "redirect, unknown line") << vendor << Op([](PhoneApi &a, qint64 l) {
            return a.redirectCall(QStringLiteral("203"), l + 1);
        }) << false << QStringList();
    }

    // The number is captured by copy because the operation runs later, in commands(), when this
    // function's arguments are gone.
    auto redirect = [](const QString &n) {
        return Op([n](PhoneApi &a, qint64 l) {
            return a.redirectCall(n, l);
        });
    };
    auto attended = Op([](PhoneApi &a, qint64 l) {
        return a.initAttendedTransfer(l);
    });
    auto second = [](const QString &n) {
        return Op([n](PhoneApi &a, qint64 l) {
            return a.startSecondCall(n, l, QStringLiteral("201"));
        });
    };
    // On this vendor a redirect is a blind transfer command with the target passed through as
    // typed, star included.
    QTest::newRow("snom redirect") << int(PhoneApi::Snom) << redirect(QStringLiteral("2*05")) << true
                                   << QStringList{pc(QStringLiteral(
                                          "<unattendedTransfer><lineId>C</lineId><to>2*05</to></unattendedTransfer>"))};
    // The first step of an attended transfer only puts the line on hold; the second call is then
    // an ordinary dial command.
    QTest::newRow("snom attended") << int(PhoneApi::Snom) << attended << true
                                   << QStringList{pc(QStringLiteral("<putOnHold><lineId>C</lineId></putOnHold>"))};
    QTest::newRow("snom second call") << int(PhoneApi::Snom) << second(num) << true
                                      << QStringList{pc(QStringLiteral(
                                             "<Peer>201</Peer><makeCall><numberToCall>203</numberToCall></makeCall>"))};
    // Here the number is typed on the phone. For 2*05# the keys are TRANSFER, 2, STAR, 0, 5, POUND
    // for the typed pound sign, and a last POUND that ends the entry.
    QTest::newRow("yealink redirect, star and pound keyed")
        << int(PhoneApi::Yealink) << redirect(QStringLiteral("2*05#")) << true
        << QStringList{keys({QStringLiteral("TRANSFER"),
                             QStringLiteral("2"),
                             QStringLiteral("STAR"),
                             QStringLiteral("0"),
                             QStringLiteral("5"),
                             QStringLiteral("POUND"),
                             QStringLiteral("POUND")})};
    // There is no key for a plus sign. The number is checked before anything goes out, so not even
    // the TRANSFER key is sent and the phone is not left halfway through a transfer.
    QTest::newRow("yealink redirect, plus refused")
        << int(PhoneApi::Yealink) << redirect(QStringLiteral("+39203")) << false << QStringList();
    QTest::newRow("yealink redirect, empty")
        << int(PhoneApi::Yealink) << redirect(QStringLiteral("")) << false << QStringList();
    QTest::newRow("yealink attended") << int(PhoneApi::Yealink) << attended << true
                                      << QStringList{keys({QStringLiteral("TRANSFER")})};
    QTest::newRow("yealink second call") << int(PhoneApi::Yealink) << second(num) << true
                                         << QStringList{keys({QStringLiteral("TRANSFER"),
                                                              QStringLiteral("2"),
                                                              QStringLiteral("0"),
                                                              QStringLiteral("3"),
                                                              QStringLiteral("POUND")})};
    QTest::newRow("yealink second call, plus refused")
        << int(PhoneApi::Yealink) << second(QStringLiteral("+39203")) << false << QStringList();
    // This vendor offers none of the three: each returns false and sends nothing, even for a known
    // line and a valid number.
    QTest::newRow("grandstream redirect") << int(PhoneApi::Grandstream) << redirect(num) << false << QStringList();
    QTest::newRow("grandstream attended") << int(PhoneApi::Grandstream) << attended << false << QStringList();
    QTest::newRow("grandstream second call") << int(PhoneApi::Grandstream) << second(num) << false << QStringList();
}

// Runs one row: rings a line, performs the operation on it and compares result and commands.
void TestPhoneApi::commands()
{
    QFETCH(int, vendor);
    QFETCH(Op, op);
    QFETCH(bool, result);
    QFETCH(QStringList, bodies);
    makeApi(vendor);
    // The call id holds the row's tag, so a command left over from another row would show. The tag
    // goes into the event XML unescaped, so tags must not contain markup characters.
    const QString csta = QStringLiteral("cmd-%1").arg(QString::fromLatin1(QTest::currentDataTag()));
    const qint64 line = ring(csta);
    QVERIFY(line >= 0);
    bool got = false;
    const QStringList actual = sent([&] {
        got = op(*m_api, line);
    });
    QCOMPARE(got, result);
    // Only a C that is the entire lineId value is replaced, so other letters C in the commands
    // stay as they are. The list is changed in place, but its length is not, so the isEmpty()
    // check further down still holds.
    QCOMPARE(
        actual,
        bodies.replaceInStrings(QStringLiteral("<lineId>C<"), QStringLiteral("<lineId>") + csta + QStringLiteral("<")));
    const QString log = logJoined();
    // A refusal must leave its reason in the log: unknown line, feature not offered for the phone,
    // or number that cannot be typed.
    if (bodies.isEmpty() && !result)
        QVERIFY(log.contains(QLatin1String(T::callIdNotFound)) || log.contains(QLatin1String(T::notAvailableForPhone))
                || log.contains(QLatin1String(T::numberNotKeyable)));
    // Neither the transfer target nor the keys show in the log.
    QVERIFY(!log.contains(QLatin1String("2*05")));
    QVERIFY(!log.contains(QLatin1String("DNDOn")));
}

// With per-digit sending, the park code #8 and a typed 5 become three commands in the order they
// were queued.
void TestPhoneApi::dtmfSingleDigits()
{
    m_codes.insert(LINKORA::SDC_PARKING, QStringLiteral("#8"));
    const qint64 line = ring(QStringLiteral("d1"));
    // waitCommands() counts from the start of the server's list, so earlier commands would be
    // taken for digits.
    m_server.clearRequests();
    QVERIFY(m_api->parkCall(line));
    // Typed quickly behind it: waits its turn.
    m_api->processDtmfSequence(line, {QStringLiteral("5")});
    QCOMPARE(waitCommands(3),
             QStringList({dtmf(QStringLiteral("d1"), {QStringLiteral("POUND")}),
                          dtmf(QStringLiteral("d1"), {QStringLiteral("8")}),
                          dtmf(QStringLiteral("d1"), {QStringLiteral("5")})}));
    // Each digit is logged when it is sent, which makes the gaps between records the pace of the
    // queue.
    const QList<QDateTime> times = logTimes(T::sendingDtmf);
    QCOMPARE(times.size(), 3);
    // 300 ms a digit; coarse timers may fire up to 5% early.
    QVERIFY2(times.at(0).msecsTo(times.at(1)) >= 280, qPrintable(QString::number(times.at(0).msecsTo(times.at(1)))));
    QVERIFY(times.at(1).msecsTo(times.at(2)) >= 280);
    // Nothing of the digits in the log.
    QVERIFY(!logJoined().contains(QLatin1String("#8")));

    // Nothing to send: only the log line.
    m_server.clearRequests();
    // An unknown line and an empty digit list must neither send anything nor reach the server
    // later through the queue.
    QCOMPARE(sent([&] {
                 m_api->processDtmfSequence(-1, {QStringLiteral("1")});
                 m_api->processDtmfSequence(line, {});
             }),
             QStringList());
}

// With per-digit sending off, each code travels as one command: #8 as POUND and 8, *1 as STAR and
// 1.
void TestPhoneApi::dtmfRuns()
{
    m_codes.insert(LINKORA::SDC_PARKING, QStringLiteral("#8"));
    m_codes.insert(LINKORA::SDC_RECORDING, QStringLiteral("*1"));
    m_api->singleDigitDtmf = false;
    const qint64 line = ring(QStringLiteral("r1"));
    m_server.clearRequests();
    QVERIFY(m_api->parkCall(line));
    QVERIFY(m_api->recordCall(line));
    // Two refusals that must return false at once and add nothing to the queue: a feature without
    // a configured code, and a line that is not in the table.
    QVERIFY(!m_api->fastTransferCall(line)); // no code
    QVERIFY(!m_api->parkCall(line + 1));
    QCOMPARE(waitCommands(2),
             QStringList({dtmf(QStringLiteral("r1"), {QStringLiteral("POUND"), QStringLiteral("8")}),
                          dtmf(QStringLiteral("r1"), {QStringLiteral("STAR"), QStringLiteral("1")})}));
    const QList<QDateTime> times = logTimes(T::sendingDtmfs);
    QCOMPARE(times.size(), 2);
    // A run of two keeps the queue busy for 600 ms.
    QVERIFY2(times.at(0).msecsTo(times.at(1)) >= 570, qPrintable(QString::number(times.at(0).msecsTo(times.at(1)))));
    const QString log = logJoined();
    QVERIFY(log.contains(
        QStringLiteral("%1 %2").arg(QLatin1String(T::sigFastTransfer), QLatin1String(T::fastTransferCodeMissing))));
    QVERIFY(log.contains(QStringLiteral("%1 %2").arg(QLatin1String(T::sigPark), QLatin1String(T::callIdNotFound))));
}

// Queues runs for two lines and ends one line while the first run still occupies the queue. The
// runs of the ended line have to be discarded when their turn comes, and the other line's last
// digit must follow without their waiting time.
void TestPhoneApi::dtmfDropsGoneLine()
{
    m_api->singleDigitDtmf = false;
    const qint64 kept = ring(QStringLiteral("g1"));
    const qint64 gone = ring(QStringLiteral("g2"));
    m_server.clearRequests();
    // One string of four characters becomes one run of four digits, so the queue is held for 4
    // times 300 ms. That leaves time to end the other line before its runs are reached.
    m_api->processDtmfSequence(kept, {QStringLiteral("1234")}); // 1.2 s busy
    // Two strings make two runs, which is why the failure records below are expected twice.
    m_api->processDtmfSequence(gone, {QStringLiteral("5"), QStringLiteral("6")});
    m_api->processDtmfSequence(kept, {QStringLiteral("7")});
    m_api->setFinishedCall(gone);
    QCOMPARE(waitCommands(2),
             QStringList({dtmf(QStringLiteral("g1"),
                               {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}),
                          dtmf(QStringLiteral("g1"), {QStringLiteral("7")})}));
    const QString log = logJoined();
    QCOMPARE(log.count(QStringLiteral("%1 %2 %3 %4")
                           .arg(QLatin1String(T::sigNextDtmf), QLatin1String(T::dtmfFailed))
                           .arg(gone)
                           .arg(QLatin1String(T::removingSequence))),
             2);
    QCOMPARE(log.count(QStringLiteral("%1 %2").arg(QLatin1String(T::sigSendDtmf), QLatin1String(T::callIdNotFound))),
             2);
    // The gone line's runs did not hold up the next sequence.
    const QList<QDateTime> times = logTimes(T::sendingDtmfs);
    // The sending record is written before the line is looked up, so the two failed runs appear as
    // well: 1234, 5, 6 and 7. The gap between 6 and 7 stays under one digit's time because a
    // failed run takes none.
    QCOMPARE(times.size(), 4);
    QVERIFY(times.at(2).msecsTo(times.at(3)) < 300);
}

// A disconnected driver ignores events and sends nothing, but it keeps its line table and still
// answers calls to its methods.
void TestPhoneApi::disconnected()
{
    m_codes.insert(LINKORA::SDC_PARKING, QStringLiteral("#8"));
    const qint64 line = ring(QStringLiteral("x1"));
    m_api->setDisconnected();
    m_api->setDisconnected(); // twice is harmless
    QVERIFY(m_api->ready); // the flag tells how it was made
    m_events.clear();
    // play() still works because its counter hangs on the session's signal, not on the driver's.
    // The end event passes the driver by, so the line stays in the table.
    play(QStringLiteral("endedCall"), QStringLiteral("x1"));
    QCOMPARE(m_events, QStringList());
    QCOMPARE(m_api->getLineIdFromCstaId(QStringLiteral("x1")), line);

    QCOMPARE(sent([&] {
                 m_api->hangupCall(line);
                 m_api->dialNumber(QStringLiteral("203"), QStringLiteral("201"));
                 QVERIFY(!m_api->redirectCall(QStringLiteral("203"), line));
                 // Parking returns true because the code has been accepted into the queue; sending
                 // fails afterwards and shows only in the log.
                 QVERIFY(m_api->parkCall(line));
             }),
             QStringList());
    // The queue dropped the run with its reason and is idle.
    QVERIFY(logJoined().contains(QStringLiteral("%1 %2 %3 %4")
                                     .arg(QLatin1String(T::sigNextDtmf), QLatin1String(T::dtmfFailed))
                                     .arg(line)
                                     .arg(QLatin1String(T::removingSequence))));
}

// Supplies main() with an application object, whose event loop delivers the session's signals and
// timers during the waits.
QTEST_MAIN(TestPhoneApi)
#include "tst_phoneapi.moc"
