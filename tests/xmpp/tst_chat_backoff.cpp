// The chat's reconnection delays: doubling from 3 s to a 5-minute cap within
// a 20 % spread, the immediate first reset, and the start again after a
// connection that stayed up a minute.
#include "ChatReconnectBackoff.h"

#include <QtTest/QtTest>

// Drives ChatReconnectBackoff with plain numbers: no event loop, no waiting and no network. Two
// tests pass in their own random source so that each delay is an exact figure, and one uses the
// default source to look at the spread itself. State builds up inside one backoff object, so the
// order of the calls within a test is part of what is checked.
class TstChatBackoff : public QObject
{
    Q_OBJECT

private slots:
    void delaysDoubleToTheCap_data()
    {
        QTest::addColumn<double>("random");
        QTest::addColumn<double>("factor");
        QTest::newRow("no spread") << 0.5 << 1.0;
        QTest::newRow("shortest") << 0.0 << 0.8;
        QTest::newRow("longest") << 0.999999 << 1.2;
    }

    void delaysDoubleToTheCap()
    {
        QFETCH(double, random);
        QFETCH(double, factor);
        ChatReconnectBackoff backoff([random] {
            return random;
        });
        QVERIFY(backoff.atStart());
        const QList<int> nominal{3000, 6000, 12000, 24000, 48000, 96000, 192000, 300000, 300000, 300000};
        for (int i = 0; i < nominal.size(); ++i) {
            const int delay = backoff.nextDelayMs();
            // The 1 ms of slack takes up rounding and a random value just below 1: at the cap
            // 0.999999 gives about 359999.9 ms against 300000 * 1.2 = 360000.
            QVERIFY2(qAbs(delay - nominal.at(i) * factor) <= 1,
                     qPrintable(QStringLiteral("attempt %1: %2 ms").arg(i + 1).arg(delay)));
            QVERIFY(!backoff.atStart());
        }
    }

    void spreadStaysWithinBounds()
    {
        ChatReconnectBackoff backoff;
        QSet<int> seen;
        for (int i = 0; i < 200; ++i) {
            // Without the reset the delays would double and leave the range of the first one, 3000
            // ms less or more 20 %.
            backoff.reset();
            const int delay = backoff.nextDelayMs();
            QVERIFY2(delay >= 2400 && delay <= 3600, qPrintable(QString::number(delay)));
            seen.insert(delay);
        }
        QVERIFY2(seen.size() > 20, "the delays are spread");
    }

    void stableConnectionStartsAgain()
    {
        ChatReconnectBackoff backoff([] {
            return 0.5;
        });
        // An immediate attempt leaves the start but uses up no delay: the next one is still 3000.
        backoff.countImmediate();
        QVERIFY(!backoff.atStart());
        QCOMPARE(backoff.nextDelayMs(), 3000);
        QCOMPARE(backoff.nextDelayMs(), 6000);
        // One millisecond short of a minute, so the doubling goes on to 12000.
        backoff.connectionEnded(59999);
        QCOMPARE(backoff.nextDelayMs(), 12000);
        backoff.connectionEnded(60000);
        QVERIFY(backoff.atStart());
        QCOMPARE(backoff.nextDelayMs(), 3000);
    }
};

QTEST_APPLESS_MAIN(TstChatBackoff)
#include "tst_chat_backoff.moc"
