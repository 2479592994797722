// A server that answers nothing once TLS is up: the connection is dropped
// after the connection time-out. Real time, so one test in its own program.
#include "LinkoraFixture.h"

#include <QtCore/QElapsedTimer>

class TestLinkoraTimeout : public QObject
{
    Q_OBJECT

private slots:
    void silentServerTimesOut();
};

void TestLinkoraTimeout::silentServerTimesOut()
{
    registerSessionTypes();
    QVERIFY2(FakeCtiServer::trustTestCa(), qPrintable(FakeCtiServer::certificateError()));
    FakeCtiServer server;
    server.stall();
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    LinkoraFixture f;
    QVERIFY(f.init());
    QElapsedTimer clock;
    clock.start();
    f.connectTo(server);
    QVERIFY(server.waitForRequest(QStringLiteral("Login")));
    QVERIFY(f.waitDisconnected(1, LinkoraSessionTexts::connectionTimeoutMs + 5000));
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(f.reasons, QStringList{QStringLiteral("ConnectionTimeout")});
    // A coarse timer may fire up to 5% early.
    QVERIFY2(elapsed >= LinkoraSessionTexts::connectionTimeoutMs * 95 / 100, qPrintable(QString::number(elapsed)));
    QVERIFY(f.logins.isEmpty());
    QVERIFY(server.waitForDisconnection());
    QVERIFY(f.mainLog().contains(QStringLiteral("Connection timed-out")));
}

QTEST_GUILESS_MAIN(TestLinkoraTimeout)
#include "tst_linkora_timeout.moc"
