// Many connect/login/logout cycles against one fake server, from many
// library objects at once (each object lets one second pass between two
// logins, as its login throttle asks). Every cycle must end in exactly one
// loggedToServer and one disconnectedFromServer("UserRequest"); the ASan
// build checks that nothing leaks.
#include "LinkoraFixture.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

namespace
{

// The totals follow from these: 100 objects with 10 cycles each make 1000 logins and 1000 logouts.
const int kObjects = 100;
const int kCyclesEach = 10;
const int kThrottleMs = 1000;

// Drives one library object through its cycles from the test thread.
class Driver : public QObject
{
public:
    // The driver is the context of both connections, so the lambdas run in its own thread, the one
    // of the test, whichever thread emits. The counters therefore need no lock. Each signal
    // triggers the next step: a login asks for the logout, and a disconnection schedules the next
    // connect.
    Driver(Linkora *linkora, const FakeCtiServer &server)
        : m_linkora(linkora)
        , m_host(server.host())
        , m_port(server.port())
    {
        connect(linkora, &Linkora::loggedToServer, this, [this] {
            ++logins;
            // Started before the logout, so the pause below counts from the login and not from the
            // disconnection.
            m_lastLogin.start();
            m_linkora->logout();
        });
        connect(linkora, &Linkora::disconnectedFromServer, this, [this](const QString &reason) {
            ++disconnections;
            if (reason != QLatin1String(LinkoraSessionTexts::reasonUserRequest))
                wrongReasons << reason;
            // Waits only for what is left of the throttle, plus 20 ms of margin: a disconnection
            // 150 ms after the login gives 1020 - 150 = 870 ms, and one after 1020 ms or more
            // gives 0. The tenth disconnection schedules nothing, which ends the chain.
            if (disconnections < kCyclesEach)
                QTimer::singleShot(qMax<qint64>(0, kThrottleMs + 20 - m_lastLogin.elapsed()), this, [this] {
                    connectNow();
                });
        });
    }

    void connectNow()
    {
        m_linkora->connectToServer(QStringLiteral("mario"),
                                   QStringLiteral("secret"),
                                   QString(),
                                   LINKORA::APP_MODE_ZCTI_PRO,
                                   m_host,
                                   m_port);
    }

    bool done() const
    {
        // Counts disconnections, not logins, so a cycle that ends for a wrong reason still moves
        // the driver on and shows up in the final checks.
        return disconnections >= kCyclesEach;
    }

    int logins = 0;
    int disconnections = 0;
    QStringList wrongReasons;

private:
    Linkora *m_linkora;
    QString m_host;
    quint16 m_port;
    QElapsedTimer m_lastLogin;
};

// Members are destroyed in reverse order, so the library object goes before the directory whose
// path it was given.
struct Session {
    QTemporaryDir dir;
    std::unique_ptr<Linkora> linkora;
};

} // namespace

class TestLinkoraStress : public QObject
{
    Q_OBJECT

private slots:
    void thousandCycles();
};

void TestLinkoraStress::thousandCycles()
{
    registerSessionTypes();
    QVERIFY2(FakeCtiServer::trustTestCa(), qPrintable(FakeCtiServer::certificateError()));
    FakeCtiServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    QElapsedTimer clock;
    clock.start();
    // init() waits for each thread; making and starting the objects side by
    // side saves time. Each is made and started in one worker thread, as
    // init() must run where its object was made.
    std::vector<std::unique_ptr<Session>> sessions;
    for (int i = 0; i < kObjects; ++i)
        sessions.push_back(std::make_unique<Session>());
    QList<Session *> pending;
    for (auto &session : sessions)
        pending << session.get();
    // Returns only when every init() has returned, so the pointers collected next are set.
    QtConcurrent::blockingMap(pending, [](Session *session) {
        session->linkora.reset(new Linkora(QStringLiteral("Linux"),
                                           QStringLiteral("12"),
                                           QStringLiteral("zcti4"),
                                           QStringLiteral("4.5"),
                                           QStringLiteral("dev"),
                                           session->dir.path()));
        session->linkora->init();
    });
    QList<Linkora *> objects;
    for (auto &session : sessions)
        objects << session->linkora.get();

    // Declared after the sessions and the server: when a failed check returns early, the drivers
    // are destroyed first, while the objects they point to still exist.
    std::vector<std::unique_ptr<Driver>> drivers;
    for (Linkora *linkora : qAsConst(objects))
        drivers.push_back(std::make_unique<Driver>(linkora, server));
    for (auto &driver : drivers)
        driver->connectNow();

    // At most 10 * 3000 + 30000 = 60000 ms. The result is checked only after the sums, so that a
    // timeout reports how far the cycles got.
    const bool finished = QTest::qWaitFor(
        [&] {
            return std::all_of(drivers.begin(), drivers.end(), [](const auto &d) {
                return d->done();
            });
        },
        kCyclesEach * (kThrottleMs + 2000) + 30000);

    int logins = 0;
    int disconnections = 0;
    QStringList wrong;
    for (const auto &driver : drivers) {
        logins += driver->logins;
        disconnections += driver->disconnections;
        wrong += driver->wrongReasons;
    }
    qDebug("%d cycles in %lld ms", disconnections, clock.elapsed());
    QVERIFY2(finished, qPrintable(QStringLiteral("%1 logins, %2 disconnections").arg(logins).arg(disconnections)));
    QCOMPARE(logins, kObjects * kCyclesEach);
    // With every driver at 10 or more, a total of exactly 1000 means that none had an extra
    // disconnection.
    QCOMPARE(disconnections, kObjects * kCyclesEach);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char(','))));
    QCOMPARE(server.requestCount(QStringLiteral("Login")), kObjects * kCyclesEach);
    QCOMPARE(server.requestCount(QStringLiteral("Logoff")), kObjects * kCyclesEach);
    QVERIFY(server.waitForDisconnection(10000));

    // The drivers' connections go with them, so nothing emitted during the shutdown reaches a
    // counter. The sessions are destroyed only once every shutdown() has returned.
    drivers.clear();
    QtConcurrent::blockingMap(objects, [](Linkora *linkora) {
        linkora->shutdown();
    });
    sessions.clear();
}

QTEST_GUILESS_MAIN(TestLinkoraStress)
#include "tst_linkora_stress.moc"
