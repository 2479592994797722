/*
 * Checks the binary frame queue of RawMediaFileDevRingBuffer: which frames it accepts, which frame
 * a reader gets next, and what it counts as read. init() gives each test a fresh ring with an
 * in-memory log, and the tests append numbered frames and read them back. A reader hands in the
 * number of the last frame it had and gets the new number through the same variable, so the value
 * of id before a call decides the outcome.
 */
#include "MediaTestDevices.h"

#include "RawMediaFileDevRingBuffer.h"
#include "RingTexts.h"
#include "Tracewell.h"

#include <QtTest/QtTest>

#include <memory>

class TestBinaryFrameQueue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void appendsAreRefusedOutOfOrder();
    void readersFollowTheKeyFrame();
    void firstRequestNeedsAFreshKeyFrame();
    void roomAndUnreadDelta();

private:
    std::unique_ptr<MemoryLog> m_log;
    std::unique_ptr<RawMediaFileDevRingBuffer> m_ring;
};

void TestBinaryFrameQueue::init()
{
    // The ring was given a raw pointer to the old log's logger, so it goes before that log is
    // replaced.
    m_ring.reset();
    m_log = std::make_unique<MemoryLog>();
    m_ring =
        std::make_unique<RawMediaFileDevRingBuffer>(QStringLiteral("video"), 8000, 2, 1, 2000, m_log->logger.get());
}

void TestBinaryFrameQueue::appendsAreRefusedOutOfOrder()
{
    // Number 0 is refused even for a key frame.
    QVERIFY(!m_ring->binaryFrameAppend("z", 1, 0, true));
    QVERIFY(!m_ring->binaryFrameAppend("a", 1, 4, false)); // non-key into an empty queue
    QVERIFY(m_ring->binaryFrameAppend("k", 1, 5, true));
    QVERIFY(m_ring->binaryFrameAppend("b", 1, 6, false));
    m_log->memory->clear();
    // After frame 6 a non-key frame must be 7; 8 leaves a gap and is refused, with the reason
    // logged.
    QVERIFY(!m_ring->binaryFrameAppend("c", 1, 8, false));
    QCOMPARE(m_log->memory->texts().value(0),
             QStringLiteral("Binary Ring: Appending a binary frame: cannot append a non-key frame in a non consecutive "
                            "position!  Last frame number  is 6 while we are trying to append frame number 8. Refusing "
                            "append request."));
    QCOMPARE(m_ring->getMostRecentKeyFrameId(), quint64(5));
}

void TestBinaryFrameQueue::readersFollowTheKeyFrame()
{
    char buf[16];
    quint32 len = 99;
    quint64 id = 0;
    bool key = false;
    QCOMPARE(m_ring->binaryFrameGet(buf, len, id, key), -930);
    for (quint64 n = 5; n <= 7; ++n)
        QVERIFY(m_ring->binaryFrameAppend(n == 5 ? "K5" : "F", n == 5 ? 2 : 1, n, n == 5));

    // A reader behind the key frame is moved to it.
    id = 3;
    m_log->memory->clear();
    QCOMPARE(m_ring->binaryFrameGet(buf, len, id, key), 0);
    QCOMPARE(id, quint64(5));
    QCOMPARE(len, 2u);
    QVERIFY(key);
    QCOMPARE(QByteArray(buf, 2), QByteArray("K5"));
    QVERIFY(m_log->memory->texts().value(0).contains(
        QStringLiteral("( 4 ) which is older than the most recent keyframe (5)")));

    QCOMPARE(m_ring->binaryFrameGet(buf, len, id, key), 0);
    QCOMPARE(id, quint64(6));
    QVERIFY(!key);
    id = 7;
    len = 42;
    QCOMPARE(m_ring->binaryFrameGet(buf, len, id, key), 0); // frame 8 not there yet: nothing changes
    QCOMPARE(id, quint64(7));
    QCOMPARE(len, 42u);

    // A new key frame drops every queued frame, read or not.
    QVERIFY(m_ring->binaryFrameAppend("K9", 2, 9, true));
    // A reader at 5 would want 6, but 6 and 7 went when key frame 9 arrived, so it continues at 9.
    id = 5;
    QCOMPARE(m_ring->binaryFrameGet(buf, len, id, key), 0);
    QCOMPARE(id, quint64(9));
}

void TestBinaryFrameQueue::firstRequestNeedsAFreshKeyFrame()
{
    QVERIFY(m_ring->binaryFrameAppend("K", 1, 5, true));
    char buf[4];
    quint32 len = 0;
    quint64 id = 0;
    bool key = false;
    // With id 0 the age of the key frame counts: at about 500 ms it is still served, at about 1100
    // ms the answer is -932.
    QTest::qWait(500);
    QCOMPARE(m_ring->binaryFrameGet(buf, len, id, key), 0);
    QCOMPARE(id, quint64(5));
    QVERIFY(key);
    QTest::qWait(600);
    id = 0;
    QCOMPARE(m_ring->binaryFrameGet(buf, len, id, key), -932);
}

void TestBinaryFrameQueue::roomAndUnreadDelta()
{
    QVERIFY(m_ring->secondToLastBinaryFrameWasRead()); // empty
    // On an empty queue the unsigned result wraps to 4294967295.
    QCOMPARE(m_ring->getNumberOfBinaryUnreadFramesDelta(), quint32(-1));
    QVERIFY(m_ring->binaryFrameAppend("K", 1, 5, true));
    QVERIFY(m_ring->secondToLastBinaryFrameWasRead()); // one frame
    QVERIFY(m_ring->binaryFrameAppend("F", 1, 6, false));
    QVERIFY(!m_ring->secondToLastBinaryFrameWasRead());
    char buf[4];
    quint32 len = 0;
    quint64 id = 4;
    bool key = false;
    QCOMPARE(m_ring->binaryFrameGet(buf, len, id, key), 0);
    QCOMPARE(id, quint64(5));
    // Frames 5 and 6 are queued, and reading 5 settles the second to last.
    QVERIFY(m_ring->secondToLastBinaryFrameWasRead());
    QVERIFY(m_ring->binaryFrameAppend("F", 1, 7, false));
    // Reads: 5 once, 6 and 7 never: the most-read frame is 5, the least-read the newest, 7.
    QCOMPARE(m_ring->getNumberOfBinaryUnreadFramesDelta(), 2u);
}

QTEST_GUILESS_MAIN(TestBinaryFrameQueue)
#include "tst_binaryframequeue.moc"
