// The line pool: limits, reservation order and counts, reservation from many threads at once,
// release through the garbage collector, and the lines' signals passed on as the pool's.
#include "LineTestEnv.h"

#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "ResipCallData.h"

#include <QtCore/QSet>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <thread>
#include <vector>

// The tests declare the environment before the pool, so the settings, codecs and factory the pool
// points to outlive it.
class TestLinePool : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void limits_data();
    void limits();
    void reservationOrderAndCounts();
    void hundredLinesFromSixteenThreads();
    void releaseWaitsForTheCollector();
    void collectorNoticeForNoLineChangesNothing();
    void lineSignalsArePassedOn();
    void findMatchingLine();
};

// A sum above 100 (60 + 41 = 101) or two negative limits give -3, and the counts then read 100 SIP
// and 0 IAX. A single negative limit means all 100 lines for that protocol, and the other one's
// request is dropped: 3 and -5 give 0 and 100.
void TestLinePool::limits_data()
{
    QTest::addColumn<int>("sip");
    QTest::addColumn<int>("iax");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("sipLines");
    QTest::addColumn<int>("iaxLines");
    QTest::addColumn<int>("totalLines");
    QTest::newRow("four SIP lines") << 4 << 0 << 0 << 4 << 0 << 4;
    QTest::newRow("sum above 100") << 60 << 41 << -3 << 100 << 0 << 100;
    QTest::newRow("both negative") << -1 << -1 << -3 << 100 << 0 << 100;
    QTest::newRow("negative SIP gets all") << -5 << 3 << 0 << 100 << 0 << 100;
    QTest::newRow("negative IAX gets all") << 3 << -5 << 0 << 0 << 100 << 100;
    QTest::newRow("SIP and IAX") << 2 << 3 << 0 << 2 << 3 << 5;
}

void TestLinePool::limits()
{
    QFETCH(int, sip);
    QFETCH(int, iax);
    QFETCH(int, result);
    QFETCH(int, sipLines);
    QFETCH(int, iaxLines);
    QFETCH(int, totalLines);
    LineTestEnv env;
    MoIpLineManager pool(&env.settings, &env.codecs, &env.factory);
    QCOMPARE(pool.setMaxLinesLimit(sip, iax), result);
    QCOMPARE(pool.getSipLineCount(), sipLines);
    QCOMPARE(pool.getIaxLineCount(), iaxLines);
    QCOMPARE(pool.getTotalLineCount(), totalLines);
    // Setting limits creates no lines; the pool stays empty until allocateLineMemory.
    QCOMPARE(pool.getTotalLines(), 0);
    QVERIFY(!pool.getLine(0));

    QCOMPARE(pool.allocateLineMemory(), 0);
    // Line objects are created for SIP only. With limits 2 and 3 there are two of them, with ids 0
    // and 1, while getTotalLineCount still says 5.
    QCOMPARE(pool.getTotalLines(), sipLines);
    for (int i = 0; i < sipLines; ++i)
        QCOMPARE(pool.getLine(i)->getLineId(), i);
    // IAX ids and ids past the created lines have no line.
    QVERIFY(!pool.getLine(sipLines));
    QVERIFY(!pool.getLine(-1));
    QCOMPARE(pool.getNumberOfFreeLines(), sipLines);
    QCOMPARE(pool.getNumberOfBusyLines(), 0);
    // The return value counts both protocols, so it is 5 for limits 2 and 3 although two line
    // objects existed.
    QCOMPARE(pool.deallocateLineMemory(), totalLines);
    QVERIFY(!pool.getLine(0));
}

// Without an id the pool gives the lowest available line; with an id it gives that line or
// nothing.
void TestLinePool::reservationOrderAndCounts()
{
    LineTestEnv env;
    MoIpLineManager pool(&env.settings, &env.codecs, &env.factory);
    QCOMPARE(pool.allocateLineMemory(4), 0);
    QCOMPARE(pool.getFreeLine()->getLineId(), 0);
    QCOMPARE(pool.getFreeLine()->getLineId(), 1);
    QCOMPARE(pool.getNumberOfFreeLines(), 2);
    QCOMPARE(pool.getNumberOfBusyLines(), 2);

    MoIpLine *two = pool.getFreeLine(2);
    QVERIFY(two);
    QCOMPARE(two->getLineStatus(), MoIpLine::LineReserved);
    QCOMPARE(two->getLineOnHoldStatus(), MoIpLine::FullDuplex);
    // Asking again for a reserved line fails and leaves its state as it was.
    QVERIFY(!pool.getFreeLine(2));
    QCOMPARE(two->getLineStatus(), MoIpLine::LineReserved);
    // Ids 0 to 3 exist, so 4 is the first one past the end.
    QVERIFY(!pool.getFreeLine(4));
    QVERIFY(!pool.getFreeLine(-1));
    QCOMPARE(pool.getFreeLine()->getLineId(), 3);
    QVERIFY(!pool.getFreeLine());

    // A line without devices is available again as soon as it is released.
    pool.releaseLine(1);
    QCOMPARE(pool.getLine(1)->getLineStatus(), MoIpLine::LineAvailable);
    pool.releaseLine(7); // no such line: nothing happens
    QCOMPARE(pool.getFreeLine()->getLineId(), 1);
}

// Sixteen threads drain the pool at once. No line may be given out twice and none may be left
// over.
void TestLinePool::hundredLinesFromSixteenThreads()
{
    LineTestEnv env;
    MoIpLineManager pool(&env.settings, &env.codecs, &env.factory);
    // Without a count or limits set before, the pool creates 100 lines.
    QCOMPARE(pool.allocateLineMemory(), 0);
    QCOMPARE(pool.getTotalLines(), 100);

    // The second round shows that lines released from many threads can all be reserved again.
    for (int round = 0; round < 2; ++round) {
        // Each thread appends to its own list, so the test needs no lock and adds no ordering of
        // its own to the threads.
        std::vector<std::vector<int>> taken(16);
        std::vector<std::thread> threads;
        for (int t = 0; t < 16; ++t) {
            // t is captured by value because the loop changes it while the threads run.
            threads.emplace_back([&pool, &taken, t] {
                while (MoIpLine *line = pool.getFreeLine())
                    taken[size_t(t)].push_back(line->getLineId());
            });
        }
        for (std::thread &t : threads)
            t.join();
        QSet<int> ids;
        int count = 0;
        for (const std::vector<int> &list : taken) {
            count += int(list.size());
            for (int id : list)
                ids.insert(id);
        }
        // Both numbers are needed: a line reserved twice would raise the count above the distinct
        // ids, and a lost line would lower both.
        QCOMPARE(count, 100);
        QCOMPARE(ids.size(), 100);
        QVERIFY(!pool.getFreeLine());
        QCOMPARE(pool.getNumberOfBusyLines(), 100);

        // Released from many threads, every line is offered again.
        threads.clear();
        for (int t = 0; t < 16; ++t) {
            threads.emplace_back([&pool, &taken, t] {
                for (int id : taken[size_t(t)])
                    pool.releaseLine(id);
            });
        }
        for (std::thread &t : threads)
            t.join();
        // These lines have no devices, so they are available at once and no waiting is needed.
        QCOMPARE(pool.getNumberOfFreeLines(), 100);
    }
}

// A line with media devices is not available right after its release: it stays in LineToBeFreed
// until the collector has dealt with the devices.
void TestLinePool::releaseWaitsForTheCollector()
{
    LineTestEnv env;
    MoIpLineManager pool(&env.settings, &env.codecs, &env.factory);
    QCOMPARE(pool.allocateLineMemory(3), 0);
    MoIpLine *line = pool.getFreeLine(1);
    QVERIFY(line);
    QCOMPARE(line->allocateMediaFlows(1, 0, 0), 0);
    NetMediaFlowInfo info(0, TAL::FLOW_AUDIO);
    info.remoteAddress = QStringLiteral("127.0.0.1");
    info.remotePort = 40000;
    CodecParams pcmu;
    pcmu.name = QStringLiteral("PCMU");
    pcmu.clockRate = 8000;
    pcmu.payloadType = 0;
    info.codecs.append(pcmu);
    // Sets up the flow's two devices, without which releaseLine would make the line available
    // immediately.
    QCOMPARE(line->setupRtpMediaForMediaFlow(info), 0);
    QVERIFY(line->getNRT(0));
    QVERIFY(line->getNWT(0));

    pool.releaseLine(1);
    QCOMPARE(line->getLineStatus(), MoIpLine::LineToBeFreed);
    QCOMPARE(pool.getFreeLine()->getLineId(), 0);
    QCOMPARE(pool.getFreeLine()->getLineId(), 2);
    QVERIFY(!pool.getFreeLine());
    // The polling macro also processes events, so a notice queued to this thread can arrive. The
    // wait ends as soon as the state changes.
    QTRY_COMPARE_WITH_TIMEOUT(line->getLineStatus(), MoIpLine::LineAvailable, 30000);
    // The flows are deleted in their sessions' thread, this one, by a queued call.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(line->getNumberOfMediaFlows(), 0);
    QCOMPARE(pool.getFreeLine()->getLineId(), 1);
}

void TestLinePool::collectorNoticeForNoLineChangesNothing()
{
    LineTestEnv env;
    MoIpLineManager pool(&env.settings, &env.codecs, &env.factory);
    QCOMPARE(pool.allocateLineMemory(2), 0);
    MoIpLine *line = pool.getFreeLine();
    // One id below the range, the first id past the two lines, and two further out, the last one
    // even above the limit of 100.
    for (int id : {-1, 2, 7, 150})
        pool.gcSaysLineIsFree(id);
    // The reserved line must not become available through a notice meant for some other id.
    QCOMPARE(line->getLineStatus(), MoIpLine::LineReserved);
    QCOMPARE(pool.getNumberOfFreeLines(), 1);
}

void TestLinePool::lineSignalsArePassedOn()
{
    LineTestEnv env;
    MoIpLineManager pool(&env.settings, &env.codecs, &env.factory);
    QCOMPARE(pool.allocateLineMemory(3), 0);
    MoIpLine *line = pool.getLine(2);
    QSignalSpy late(&pool, &MoIpLineManager::sigLineReportsLateCancelAck);
    QSignalSpy started(&pool, &MoIpLineManager::sigLineReportsDtmfStarted);
    QSignalSpy stopped(&pool, &MoIpLineManager::sigLineReportsDtmfStopped);
    QSignalSpy lost(&pool, &MoIpLineManager::sigLostIncomingRTPPackets);
    QSignalSpy missing(&pool, &MoIpLineManager::sigLineReportsMediaMissingOnFlow);
    QSignalSpy restarted(&pool, &MoIpLineManager::sigLineReportsMediaRestartedOnFlow);
    line->sipRaceCancelAckLate();
    // Telephone event 11 is the # key. The pool passes it on as a character, not as the number.
    line->rtpDtmfStarted(11);
    line->rtpDtmfStopped(11, 800);
    line->onLostIncomingRTPPackets(5, 9);
    line->onMissingMediaThresholdOverdue(0);
    line->onMissingMediaRestarted(0);
    QCOMPARE(late.size(), 1);
    QCOMPARE(late.first().at(0).toInt(), 2);
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.first().at(1).value<char>(), '#');
    QCOMPARE(stopped.first().at(2).toInt(), 800);
    // The line id comes first and moves the line's own arguments up by one, so the 9 is found at
    // index 2.
    QCOMPARE(lost.first().at(2).toULongLong(), 9ULL);
    QCOMPARE(missing.size(), 1);
    QCOMPARE(restarted.size(), 1);
    QCOMPARE(restarted.first().at(0).toInt(), 2);
}

void TestLinePool::findMatchingLine()
{
    LineTestEnv env;
    MoIpLineManager pool(&env.settings, &env.codecs, &env.factory);
    QCOMPARE(pool.allocateLineMemory(3), 0);
    QVERIFY(!pool.findMatchingLine(nullptr));
    ResipCallData firstCall, secondCall;
    ResipCallData *first = &firstCall;
    ResipCallData *second = &secondCall;
    QVERIFY(pool.getLine(1)->addSipSessionHandle(first));
    // A line holds one session handle at a time, so a second one is refused and the first stays in
    // place.
    QVERIFY(!pool.getLine(1)->addSipSessionHandle(second));
    QVERIFY(pool.getLine(2)->addSipSessionHandle(second));
    QCOMPARE(pool.findMatchingLine(first), pool.getLine(1));
    QCOMPARE(pool.findMatchingLine(second), pool.getLine(2));
    QVERIFY(!pool.findMatchingLine(nullptr));
}

QTEST_GUILESS_MAIN(TestLinePool)
#include "tst_linepool.moc"
