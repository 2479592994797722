// The keep-alive in real time, with the library's own intervals: a
// keep-alive every 30 s, a 15 s window for the server's acknowledgement,
// probes answered at once, and the GUI keep-alive every 30 s. Two sessions
// run side by side so that the whole timeline takes about 30 s:
//
//   A (the server never acknowledges): probe at 0 s and at 10 s; the second
//     keep-alive moves the window, so the session survives 15 s and ends with
//     "ConnectionTimeout" 15 s after the second keep-alive.
//   B (the server acknowledges): a probe's keep-alive is acknowledged and the
//     window closes, so B outlives it; the periodic keep-alive and the GUI
//     keep-alive arrive 30 s after login.
#include "LinkoraFixture.h"

#include <QtCore/QElapsedTimer>

namespace
{

const int kKeepAliveMs = 30000;
const int kWindowMs = LinkoraSessionTexts::connectionTimeoutMs;
const int kSlackMs = 2000;

// A coarse timer may fire up to 5% early or late.
bool nearly(qint64 elapsedMs, int expectedMs)
{
    return elapsedMs >= expectedMs * 95 / 100 && elapsedMs <= expectedMs * 105 / 100 + kSlackMs;
}

QString ms(qint64 value)
{
    return QString::number(value) + QStringLiteral(" ms");
}

} // namespace

class TestLinkoraKeepAlive : public QObject
{
    Q_OBJECT

private slots:
    void timeline();
};

void TestLinkoraKeepAlive::timeline()
{
    registerSessionTypes();
    QVERIFY2(FakeCtiServer::trustTestCa(), qPrintable(FakeCtiServer::certificateError()));
    QElapsedTimer clock;
    clock.start();
    auto keepAlives = [](const FakeCtiServer &server) {
        return server.requestCount(QStringLiteral("KeepAlive"));
    };
    const QString probe = FakeCtiServer::envelope(QStringLiteral("<Probe/>"));

    FakeCtiServer serverA;
    serverA.setAutoAckKeepAlive(false);
    LinkoraFixture a;
    qint64 aDisconnectedAt = -1;
    QObject::connect(a.linkora.get(), &Linkora::disconnectedFromServer, &serverA, [&] {
        aDisconnectedAt = clock.elapsed();
    });

    FakeCtiServer serverB;
    LinkoraFixture b;
    qint64 bGuiKeepAliveAt = -1;
    QObject::connect(b.linkora.get(), &Linkora::sigGuiKeepAlive, &serverB, [&] {
        bGuiKeepAliveAt = clock.elapsed();
    });
    qint64 bKeepAliveAt = -1;
    QObject::connect(&serverB, &FakeCtiServer::requestReceived, &serverB, [&](const FakeCtiServer::Request &r) {
        if (r.tag == QLatin1String("KeepAlive"))
            bKeepAliveAt = clock.elapsed();
    });

    QVERIFY(a.loginTo(serverA));
    QVERIFY(b.loginTo(serverB));
    const qint64 bLoggedAt = clock.elapsed();
    QVERIFY(b.linkora->enableGuiKeepAlive(true));
    const qint64 bGuiEnabledAt = clock.elapsed();

    // A probe is answered at once; A's window opens.
    serverA.send(probe);
    QVERIFY(serverA.waitForRequest(QStringLiteral("KeepAlive"), 2000, 1));
    const qint64 aFirst = clock.elapsed();
    // B's probe keep-alive is acknowledged: its window closes.
    serverB.send(probe);
    QVERIFY(serverB.waitForRequest(QStringLiteral("KeepAlive"), 2000, 1));
    const qint64 bProbeAt = clock.elapsed();

    // Ten seconds on, another probe on A moves its deadline; the keep-alive
    // timer is stopped meanwhile, which leaves the open window alone.
    QTest::qWait(qMax(0, int(aFirst + 10000 - clock.elapsed())));
    serverA.send(probe);
    QVERIFY(serverA.waitForRequest(QStringLiteral("KeepAlive"), 2000, 2));
    const qint64 aSecond = clock.elapsed();
    QVERIFY(a.linkora->stopKeepAliveTimer());

    // The first window would have closed by now.
    QTest::qWait(qMax(0, int(aFirst + kWindowMs + kSlackMs - clock.elapsed())));
    QVERIFY2(a.reasons.isEmpty(), "the newer keep-alive must move the deadline");

    // A silent server: "ConnectionTimeout" one window after the last keep-alive.
    QTRY_VERIFY_WITH_TIMEOUT(!a.reasons.isEmpty(), int(aSecond + kWindowMs + kSlackMs * 2 - clock.elapsed()));
    QCOMPARE(a.reasons, QStringList{QLatin1String(LinkoraSessionTexts::reasonConnectionTimeout)});
    QVERIFY2(nearly(aDisconnectedAt - aSecond, kWindowMs), qPrintable(ms(aDisconnectedAt - aSecond)));
    QCOMPARE(keepAlives(serverA), 2);
    QVERIFY(serverA.waitForDisconnection());
    QTRY_VERIFY(a.mainLog().contains(QStringLiteral("Connection timed-out: no ACK received to KeepAlive message")));

    // B's window was closed by the acknowledgement.
    QVERIFY(clock.elapsed() > bProbeAt + kWindowMs + kSlackMs);
    QVERIFY(b.reasons.isEmpty());

    // B's periodic keep-alive and GUI keep-alive, 30 s after login.
    QTRY_VERIFY_WITH_TIMEOUT(keepAlives(serverB) >= 2,
                             int(bLoggedAt + kKeepAliveMs * 105 / 100 + kSlackMs - clock.elapsed()));
    QVERIFY2(nearly(bKeepAliveAt - bLoggedAt, kKeepAliveMs), qPrintable(ms(bKeepAliveAt - bLoggedAt)));
    QTRY_VERIFY_WITH_TIMEOUT(bGuiKeepAliveAt >= 0,
                             int(bGuiEnabledAt + kKeepAliveMs * 105 / 100 + kSlackMs - clock.elapsed()));
    QVERIFY2(nearly(bGuiKeepAliveAt - bGuiEnabledAt, kKeepAliveMs), qPrintable(ms(bGuiKeepAliveAt - bGuiEnabledAt)));
    QCOMPARE(keepAlives(serverB), 2);
    QVERIFY(b.reasons.isEmpty());
}

QTEST_GUILESS_MAIN(TestLinkoraKeepAlive)
#include "tst_linkora_keepalive.moc"
