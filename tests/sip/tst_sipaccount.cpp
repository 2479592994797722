/*
 * Checks an account object on its own, without a SIP server or network. Every case builds its own
 * SipAccount, so the cases share no state and need no fixed order. Several set a few fields and
 * compare the strings, ports and flags worked out from them, fromHeader() once per row of its
 * table. registrationWait() adds a second thread to test blocking and waking.
 */
#include "SipAccount.h"

#include <QtConcurrent/QtConcurrent>
#include <QtCore/QElapsedTimer>
#include <QtTest/QtTest>

class TestSipAccount : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newAccount()
    {
        SipAccount a;
        QCOMPARE(a.getAccountState(), SipAccount::ACCOUNT_UNREGISTERED);
        QCOMPARE(a.getAccountStateString(), QStringLiteral("UNREGISTERED"));
        QCOMPARE(a.getRegisterExpireTime(), 3600);
        QCOMPARE(a.getProxyAddress(), QStringLiteral("0.0.0.0"));
        QVERIFY(!a.hasBasicData());
        QVERIFY(!a.hasUserProfile());
        QVERIFY(!a.hasRegisterMessage());
        a.setUserName(QStringLiteral("201"));
        QVERIFY(!a.hasBasicData());
        a.setPassword(QStringLiteral("pw"));
        QVERIFY(a.hasBasicData());
        // The cast makes a state that has no text, which gives an empty string; ACCOUNT_UNKNOWN is
        // a state of its own and does have one.
        a.setAccountState(SipAccount::AccountStateType(7));
        QCOMPARE(a.getAccountStateString(), QString());
        a.setAccountState(SipAccount::ACCOUNT_UNKNOWN);
        QCOMPARE(a.getAccountStateString(), QStringLiteral("UNKNOWN"));
    }

    void fromHeader_data()
    {
        QTest::addColumn<QString>("display");
        // Passed as an int and cast back in fromHeader(): rows with 0 expect the registrar as
        // host, the row with 1 the local address.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("registrar");
        QTest::addColumn<QString>("kind0");
        QTest::addColumn<QString>("kind1");
        QTest::addColumn<QString>("kind2");
        QTest::newRow("registered") << "Ada" << 0 << "pbx.example"
                                    << "\"Ada\" <sip:201@pbx.example>"
                                    << "<sip:201@pbx.example>"
                                    << "sip:201@pbx.example";
        QTest::newRow("unregistered uses local address") << "Ada" << 1 << "pbx.example"
                                                         << "\"Ada\" <sip:201@10.0.0.9>"
                                                         << "<sip:201@10.0.0.9>"
                                                         << "sip:201@10.0.0.9";
        QTest::newRow("no display name") << "" << 0 << "pbx.example"
                                         << "<sip:201@pbx.example>"
                                         << "<sip:201@pbx.example>"
                                         << "sip:201@pbx.example";
        QTest::newRow("empty registrar falls back to default") << "" << 0 << ""
                                                               << "<sip:201@def.example>"
                                                               << "<sip:201@def.example>"
                                                               << "sip:201@def.example";
        QTest::newRow("unset registrar falls back to default") << "" << 0 << "0.0.0.0"
                                                               << "<sip:201@def.example>"
                                                               << "<sip:201@def.example>"
                                                               << "sip:201@def.example";
    }
    void fromHeader()
    {
        QFETCH(QString, display);
        QFETCH(int, state);
        QFETCH(QString, registrar);
        SipAccount a;
        a.setUserName(QStringLiteral("201"));
        a.setDisplayName(display);
        a.setLocalAddress(QStringLiteral("10.0.0.9"));
        a.setDefaultRegistrar(QStringLiteral("def.example"), 5060);
        a.setRegistrar(RemoteSipServerInfo(registrar, 5060, 5060, 5061));
        a.setAccountState(SipAccount::AccountStateType(state));
        QTEST(a.getFromHeader(SipAccount::HEADER_DISPLAYNAME_AND_URI), "kind0");
        QTEST(a.getFromHeader(SipAccount::HEADER_BRACKETED_URI), "kind1");
        QTEST(a.getFromHeader(SipAccount::HEADER_BARE_URI), "kind2");
        // The contact names the local address in every row, also where the From header names a
        // registrar.
        QCOMPARE(a.getContactHeader(), QStringLiteral("<sip:201@10.0.0.9>"));
    }

    void serverPorts()
    {
        SipAccount a;
        a.setProxy(RemoteSipServerInfo(QStringLiteral("p.example"), 5070, 5071, 5072));
        a.setRegistrar(RemoteSipServerInfo(QStringLiteral("r.example"), 6070, 6071, 6072));
        // The index picks a port in constructor order, so 2 gives 5072. An index outside 0 to 2,
        // such as 9 or -1, gives the first port.
        QCOMPARE(a.getProxyPort(0), 5070);
        QCOMPARE(a.getProxyPort(1), 5071);
        QCOMPARE(a.getProxyPort(2), 5072);
        QCOMPARE(a.getProxyPort(9), 5070);
        QCOMPARE(a.getRegistrarPort(-1), 6070);
        QCOMPARE(a.getProxyAddressWithPort(2), QStringLiteral("p.example:5072"));
        QCOMPARE(a.getRegistrarAddressWithPort(1), QStringLiteral("r.example:6071"));
        QVERIFY(!RemoteSipServerInfo().isValid());
        QVERIFY(RemoteSipServerInfo(QStringLiteral("p.example")).isValid());

        SipAccount b;
        // The proxy's host and first port decide here: b has other second and third ports and no
        // registrar, yet equals a. Changing 5070 to 5080 makes them differ.
        b.setProxy(RemoteSipServerInfo(QStringLiteral("p.example"), 5070, 1, 2));
        QVERIFY(a == b);
        b.setProxy(RemoteSipServerInfo(QStringLiteral("p.example"), 5080, 5071, 5072));
        QVERIFY(!(a == b));
    }

    void handlesAndSubscriptions()
    {
        SipAccount a;
        auto usage = QSharedPointer<SipUsage>::create();
        // Storing the handle must not keep the usage alive: once the one shared pointer is reset,
        // hasRegisterMessage() goes back to false.
        a.storeRegisterHandle(SipUsageHandle(usage));
        QVERIFY(a.hasRegisterMessage());
        usage.reset();
        QVERIFY(!a.hasRegisterMessage());

        SipUsageHandle h1, h2;
        QCOMPARE(a.getSubscriptionHandleForEventAndUri(QStringLiteral("presence"), QStringLiteral("sip:a@b")), nullptr);
        // Event and URI together form the key. Storing h2 under presence replaces h1 there, while
        // h1 under dialog with the same URI stays a separate entry.
        a.storeSubscriptionHandleForEventAndUri(QStringLiteral("presence"), QStringLiteral("sip:a@b"), &h1);
        a.storeSubscriptionHandleForEventAndUri(QStringLiteral("presence"), QStringLiteral("sip:a@b"), &h2);
        a.storeSubscriptionHandleForEventAndUri(QStringLiteral("dialog"), QStringLiteral("sip:a@b"), &h1);
        QCOMPARE(a.getSubscriptionHandleForEventAndUri(QStringLiteral("presence"), QStringLiteral("sip:a@b")), &h2);
        QCOMPARE(a.getSubscriptionHandleForEventAndUri(QStringLiteral("dialog"), QStringLiteral("sip:a@b")), &h1);
    }

    void registrationWait()
    {
        SipAccount a;
        QVERIFY(!a.waitForRegistrationResponse(0));
        QVERIFY(!a.waitForRegistrationResponse(20));
        // 0 means the waiter has not returned, 1 that it was woken, 2 that it timed out. A pool
        // thread writes it, hence the atomic.
        QAtomicInt woken;
        QFuture<void> waiter = QtConcurrent::run([&] {
            woken = a.waitForRegistrationResponse(10000) ? 1 : 2;
        });
        // A wake-up before the waiter waits is lost, so wake until it has returned.
        QElapsedTimer sent;
        sent.start();
        // The 5 second limit stops the loop if waking has no effect: the waiter then reaches its
        // own timeout, stores 2 and the comparison below fails.
        while (!waiter.isFinished() && sent.elapsed() < 5000) {
            a.stopWaitingForRegistrationResponse();
            QTest::qWait(20);
        }
        // The lambda captures a and woken by reference, so it has to finish before they go out of
        // scope.
        waiter.waitForFinished();
        QCOMPARE(int(woken), 1);
    }

    void registrationTimer()
    {
        SipAccount a;
        // The timer is found as a child object of the account. 3600 seconds of default expiry are
        // 3600000 ms.
        auto *timer = a.findChild<QTimer *>();
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 3600000);
        QSignalSpy spy(&a, &SipAccount::requestRegistration);
        // A new interval restarts a running timer, so it fires after 1 ms and not after an hour.
        timer->setInterval(1);
        QVERIFY(spy.wait(1000));
    }
};

QTEST_GUILESS_MAIN(TestSipAccount)
#include "tst_sipaccount.moc"
