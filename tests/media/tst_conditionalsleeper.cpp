/*
 * Checks a blocking wait that lasts as long as a condition on a device holds. The condition
 * checkers call device methods by their names, and the wait reports whether the condition turned
 * false, the time ran out or a name could not be called. "Fulfilled" therefore means that the
 * condition is no longer true. Each test makes the fixture first, then devices on its registry,
 * then a checker pointing at them, so that they are destroyed in the reverse order.
 */
#include "MediaTestDevices.h"

#include "ConditionCheckerForOneVD.h"
#include "ConditionCheckerForTwoVD.h"
#include "ConditionalSleeper.h"
#include "MediaCoreTexts.h"
#include "Tracewell.h"

#include <QtConcurrent/QtConcurrent>
#include <QtTest/QtTest>

using Sleeper = ConditionalSleeper;

class TestConditionalSleeper : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void falseFromTheStartReturnsAtOnce();
    void timeouts_data();
    void timeouts();
    void operators_data();
    void operators();
    void misspeltMethodIsAnError();
    void waitEndsOnTheDeviceState();
    void passesAreLoggedOnlyWithALogger();
    void texts();
};

void TestConditionalSleeper::falseFromTheStartReturnsAtOnce()
{
    MediaFixture fx;
    TestInputDevice device(QStringLiteral("idle"), &fx.registry);
    ConditionCheckerForOneVD checker(&device, QStringLiteral("isRunning"));
    QElapsedTimer t;
    t.start();
    // The device was never started, so isRunning is false on the first pass. The 500 ms bound
    // below shows that the 1000 ms were not waited out.
    QCOMPARE(Sleeper::sleepWhileConditionTrueOrTimeoutHappens(&checker, 1000, nullptr), Sleeper::ConditionFulfilled);
    QVERIFY(t.elapsed() < 500);
}

void TestConditionalSleeper::timeouts_data()
{
    QTest::addColumn<uint>("timeout");
    QTest::addColumn<int>("atLeastMs");
    QTest::newRow("0: one pass") << 0u << 0;
    // 4294967295 is 2^32 - 1, which has the same 32 bits as a signed -1.
    QTest::newRow("4294967295 reads as -1: one pass") << 4294967295u << 0;
    QTest::newRow("30 ms") << 30u << 30;
}

void TestConditionalSleeper::timeouts()
{
    QFETCH(uint, timeout);
    QFETCH(int, atLeastMs);
    MediaFixture fx;
    TestInputDevice device(QStringLiteral("valid"), &fx.registry);
    // isValid stays true for this device, so each row can end only by timeout. The extra 1000 ms
    // in the upper bound allow for a slow machine.
    ConditionCheckerForOneVD checker(&device, QStringLiteral("isValid"));
    QElapsedTimer t;
    t.start();
    QCOMPARE(Sleeper::sleepWhileConditionTrueOrTimeoutHappens(&checker, timeout, nullptr), Sleeper::Timeout);
    QVERIFY(t.elapsed() >= atLeastMs);
    QVERIFY(t.elapsed() < atLeastMs + 1000);
}

void TestConditionalSleeper::operators_data()
{
    // First flag isValid (true), second isClosing (false).
    QTest::addColumn<QString>("op");
    // With timeout 0 a single pass decides. "&&" gives true && false, which is false, so the
    // condition is fulfilled; "||" gives true, so the wait times out. Spaces around an operator
    // are accepted, words are not.
    QTest::addColumn<int>("result");
    QTest::newRow("&&") << QStringLiteral("&&") << int(Sleeper::ConditionFulfilled);
    QTest::newRow("||") << QStringLiteral("||") << int(Sleeper::Timeout);
    QTest::newRow("==") << QStringLiteral("==") << int(Sleeper::ConditionFulfilled);
    QTest::newRow("!= with spaces") << QStringLiteral(" != ") << int(Sleeper::Timeout);
    QTest::newRow("AND") << QStringLiteral("AND") << int(Sleeper::Error);
    QTest::newRow("and") << QStringLiteral("and") << int(Sleeper::Error);
}

void TestConditionalSleeper::operators()
{
    QFETCH(QString, op);
    QFETCH(int, result);
    MediaFixture fx;
    TestInputDevice device(QStringLiteral("pair"), &fx.registry);
    ConditionCheckerForTwoVD checker(&device, QStringLiteral("isValid"), &device, QStringLiteral("isClosing"), op);
    QCOMPARE(int(Sleeper::sleepWhileConditionTrueOrTimeoutHappens(&checker, 0, nullptr)), result);
}

void TestConditionalSleeper::misspeltMethodIsAnError()
{
    MediaFixture fx;
    TestInputDevice device(QStringLiteral("typo"), &fx.registry);
    // Names are matched with case, so this is not isRunning.
    ConditionCheckerForOneVD checker(&device, QStringLiteral("isrunning"));
    // Must be set before the call that logs; QtTest also fails the test if the message never
    // comes.
    QTest::ignoreMessage(QtDebugMsg, "Could not invoke method isrunning");
    QCOMPARE(Sleeper::sleepWhileConditionTrueOrTimeoutHappens(&checker, 1000, nullptr), Sleeper::Error);

    // Two devices: the failed second flag counts as false; "||" with a true first flag keeps waiting.
    ConditionCheckerForTwoVD two(&device,
                                 QStringLiteral("isValid"),
                                 &device,
                                 QStringLiteral("nope"),
                                 QStringLiteral("||"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Could not invoke method2 nope$")));
    // The flags combine to true, yet the result is Error and not Timeout: the failed call decides.
    QCOMPARE(Sleeper::sleepWhileConditionTrueOrTimeoutHappens(&two, 5, nullptr), Sleeper::Error);
}

void TestConditionalSleeper::waitEndsOnTheDeviceState()
{
    MediaFixture fx;
    TestInputDevice device(QStringLiteral("stopping"), &fx.registry);
    fx.startClock(1);
    device.start();
    // Without this the wait below could see a device that is not running yet and end at once.
    QTRY_VERIFY(device.isInMainLoop());
    // The stop comes from another thread because the wait blocks this one.
    auto stopper = QtConcurrent::run([&device] {
        QThread::msleep(50);
        device.stopThreadWithNoConnectedDevices();
    });
    ConditionCheckerForOneVD checker(&device, QStringLiteral("isRunning"));
    QElapsedTimer t;
    t.start();
    QCOMPARE(Sleeper::sleepWhileConditionTrueOrTimeoutHappens(&checker, 10000, nullptr), Sleeper::ConditionFulfilled);
    QVERIFY(t.elapsed() < 9000);
    // The lambda holds `device` by reference, so it must have ended before the device is
    // destroyed.
    stopper.waitForFinished();
    QVERIFY(!device.isRunning());
    // The thread may still be leaving when isRunning turns false; the device must outlive it.
    QVERIFY(device.wait(5000));
}

void TestConditionalSleeper::passesAreLoggedOnlyWithALogger()
{
    MediaFixture fx;
    TestInputDevice device(QStringLiteral("logged"), &fx.registry);
    MemoryLog log;
    // Raises the accepted level so that the messages of the passes reach the memory log.
    log.logger->setVerbosityAcceptedLevel(10000);
    ConditionCheckerForOneVD checker(&device, QStringLiteral("isValid"));
    Sleeper::sleepWhileConditionTrueOrTimeoutHappens(&checker, 30, log.logger.get());
    const QStringList texts = log.memory->texts();
    // Guards the two indexed reads below; 30 ms must give at least two passes.
    QVERIFY(texts.size() >= 2);
    const QString id = QString::number(device.getDeviceId());
    QCOMPARE(texts.at(0), QStringLiteral("Waiting for condition VD %1 ->isValid() to become false, round #0").arg(id));
    QCOMPARE(texts.at(1), QStringLiteral("Waiting for condition VD %1 ->isValid() to become false, round #1").arg(id));
}

// A new registry numbers its devices from 0 in the order they are made, so `a` is VD 0 and `b` is
// VD 1.
void TestConditionalSleeper::texts()
{
    MediaFixture fx;
    TestInputDevice a(QStringLiteral("a"), &fx.registry);
    TestInputDevice b(QStringLiteral("b"), &fx.registry);
    QCOMPARE(ConditionCheckerForOneVD(&b, QStringLiteral("hasStreamOpen")).toString(),
             QStringLiteral("VD 1 ->hasStreamOpen()"));
    QCOMPARE(
        ConditionCheckerForTwoVD(&a, QStringLiteral("isClosing"), &b, QStringLiteral("isRunning"), QStringLiteral("&&"))
            .toString(),
        QStringLiteral("VD 0 ->isClosing() && VD 1 ->isRunning()"));
    QCOMPARE(Sleeper::getExitReasonString(Sleeper::ConditionFulfilled), QStringLiteral("Condition fulfilled"));
    QCOMPARE(Sleeper::getExitReasonString(Sleeper::Timeout), QStringLiteral("Timeout"));
    QCOMPARE(Sleeper::getExitReasonString(Sleeper::Error), QStringLiteral("Error"));
    // 5 is cast in to stand for a value outside the known reasons, which gets the fallback text.
    QCOMPARE(Sleeper::getExitReasonString(Sleeper::ConditionalSleepReturnType(5)), QStringLiteral("Unknown"));
}

QTEST_GUILESS_MAIN(TestConditionalSleeper)
#include "tst_conditionalsleeper.moc"
