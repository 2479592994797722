/*
 * Checks the port ranges, the choice of usable addresses and the search for the local address that
 * leads to a host. The ports and the first address list are constants with known answers. The
 * host's own list and the two route lookups ask the running machine, so the checks on them hold
 * for whatever network it has.
 */
#include "NetworkUtils.h"

#include <QtTest/QtTest>

class TestNetworkUtils : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ports_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("unprivileged");
        QTest::newRow("-5") << -5 << false << false;
        QTest::newRow("-1") << -1 << false << false;
        // Port 0 passes both checks, although 1 to 1024 fail the second: 0 asks the system to
        // choose a port. The unprivileged range itself begins at 1025, not 1024.
        QTest::newRow("0") << 0 << true << true;
        QTest::newRow("1") << 1 << true << false;
        QTest::newRow("1024") << 1024 << true << false;
        QTest::newRow("1025") << 1025 << true << true;
        QTest::newRow("65535") << 65535 << true << true;
        QTest::newRow("65536") << 65536 << false << false;
    }
    void ports()
    {
        QFETCH(int, port);
        QFETCH(bool, valid);
        QFETCH(bool, unprivileged);
        QCOMPARE(NetworkUtils::isValidPort(port), valid);
        QCOMPARE(NetworkUtils::isValidUnprivilegedPort(port), unprivileged);
    }

    void usableAddresses()
    {
        const QList<QHostAddress> all{QHostAddress(QStringLiteral("127.0.0.1")),
                                      QHostAddress(QStringLiteral("169.254.10.20")),
                                      QHostAddress(QStringLiteral("192.168.1.5")),
                                      QHostAddress(QStringLiteral("fe80::1")),
                                      QHostAddress(QStringLiteral("2001:db8::5")),
                                      QHostAddress(QStringLiteral("10.0.0.7"))};
        // Loopback, IPv4 link-local and both IPv6 addresses are dropped; the two that remain keep
        // their order, which the list comparison also checks.
        const QList<QHostAddress> kept = NetworkUtils::filterUsableAddresses(all);
        QCOMPARE(kept,
                 (QList<QHostAddress>{QHostAddress(QStringLiteral("192.168.1.5")),
                                      QHostAddress(QStringLiteral("10.0.0.7"))}));
        QVERIFY(NetworkUtils::filterUsableAddresses({QHostAddress(QStringLiteral("127.0.0.1"))}).isEmpty());
        // The host's own list obeys the same rule.
        for (const QString &a : NetworkUtils::getAddressStringList()) {
            QVERIFY(a != QLatin1String("127.0.0.1") && !a.startsWith(QLatin1String("169.254")));
            QVERIFY(!a.contains(QLatin1Char(':')));
        }
    }

    void routeToHost()
    {
        // Nothing listens on 5060 here: the answer comes from the routing table alone.
        QCOMPARE(NetworkUtils::findIpUsedToReachAddress(QStringLiteral("127.0.0.1"), 100), QStringLiteral("127.0.0.1"));
        QElapsedTimer t;
        t.start();
        // The .invalid domain is reserved and has no hosts, so the lookup must fail, and failure
        // is an empty string. The 5 s limit below catches a lookup that hangs.
        QCOMPARE(NetworkUtils::findIpUsedToReachAddress(QStringLiteral("no-such-host.invalid"), 100), QString());
        QVERIFY(t.elapsed() < 5000);
    }
};

QTEST_GUILESS_MAIN(TestNetworkUtils)
#include "tst_networkutils.moc"
