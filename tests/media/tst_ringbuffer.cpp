/*
 * Checks a byte ring whose positions are running totals that keep growing past its size, so a
 * reader holds its own position and passes it to each read. The single-threaded tests use a ring
 * that logs to memory, and some of them check the logged texts as well as the results. The last
 * test runs a writer and a reader thread on one ring without a logger.
 */
#include "MediaTestDevices.h"

#include "RingBuffer.h"
#include "RingTexts.h"
#include "Tracewell.h"

#include <QtTest/QtTest>

#include <memory>

class TestRingBuffer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wrapAndUnderrun();
    void writeLimits();
    void readerAheadOfWriter();
    void resize();
    void lockedWriteAndReadAt();
};

namespace
{
struct LoggedRing : MemoryLog {
    // The base class is built first and destroyed last, so the logger outlives the ring that holds
    // its raw pointer.
    RingBuffer ring{QStringLiteral("dev"), logger.get()};
};
} // namespace

void TestRingBuffer::wrapAndUnderrun()
{
    LoggedRing t;
    QVERIFY(t.ring.resize(8));
    QCOMPARE(t.ring.lockedWrite("abcdef", 6, 1), 6u);
    t.memory->clear();
    // Positions 6 to 9 in a ring of 8: "GH" fills the end, "IJ" wraps over "ab", and the oldest
    // position left is 2.
    QCOMPARE(t.ring.lockedWrite("GHIJ", 4, 1), 4u);
    QVERIFY(t.memory->texts().contains(QLatin1String(RingTexts::boundaryWrite)));
    QCOMPARE(t.ring.getFirstFree(), quint64(10));

    char out[9] = {};
    QCOMPARE(t.ring.readAt(out, 8, 2), 8u);
    QCOMPARE(QByteArray(out, 8), QByteArray("cdefGHIJ"));
    QCOMPARE(t.ring.getAvailableBytesCount(2), 8u);
    QCOMPARE(t.ring.getUnderrunBytes(2), quint64(0));

    QCOMPARE(t.ring.readAt(out, 1, 1), 0u);
    QCOMPARE(t.ring.getAvailableBytesCount(1), 0u);
    QCOMPARE(t.ring.getUnderrunBytes(1), quint64(1));
    QCOMPARE(t.ring.getFirstAvailableByteIndex(), quint64(2));
    // Asking for more than is there gives nothing, not a partial read.
    QCOMPARE(t.ring.readAt(out, 3, 8), 0u);
    QCOMPARE(t.ring.readAt(out, 2, 8), 2u);
    QCOMPARE(QByteArray(out, 2), QByteArray("IJ"));
}

void TestRingBuffer::writeLimits()
{
    LoggedRing t;
    QCOMPARE(t.ring.lockedWrite("x", 1, 0), 0u); // no storage yet
    t.ring.resize(4);
    QCOMPARE(t.ring.lockedWrite("abcd", 4, 0), 4u);
    // An oversized write is refused whole, so the first free position stays at 4.
    QCOMPARE(t.ring.lockedWrite("abcde", 5, 0), 0u);
    QCOMPARE(t.ring.getFirstFree(), quint64(4));
}

void TestRingBuffer::readerAheadOfWriter()
{
    LoggedRing t;
    t.ring.resize(8);
    t.ring.lockedWrite("abc", 3, 1);
    QTest::ignoreMessage(QtDebugMsg, "firstfree MIN lastread  3 5");
    // The number is 2^64 - 5, a negative difference wrapped in unsigned 64-bit arithmetic, as 3 -
    // 8 gives.
    QTest::ignoreMessage(QtDebugMsg, "rotbytes  18446744073709551611");
    bool underrun = false;
    t.ring.availableBytes(5, t.ring.getFirstFree(), &underrun);
    QVERIFY(underrun);
    char out[2];
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^firstfree MIN lastread")));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^rotbytes")));
    QCOMPARE(t.ring.readAt(out, 1, 5), 0u);
}

void TestRingBuffer::resize()
{
    LoggedRing t;
    QVERIFY(t.ring.resize(4));
    t.ring.lockedWrite("wxyz", 4, 1);
    QVERIFY(t.ring.resize(2)); // shrinking is refused, the storage stays
    QVERIFY(t.memory->texts().contains(QLatin1String(RingTexts::shrinking)));
    QCOMPARE(t.ring.getSize(), quint64(4));
    QVERIFY(t.ring.resize(6)); // growing keeps the old bytes at the start
    QCOMPARE(t.ring.getSize(), quint64(6));
    char out[4];
    QCOMPARE(t.ring.readAt(out, 4, 0), 4u);
    QCOMPARE(QByteArray(out, 4), QByteArray("wxyz"));
    // Unlike a refused shrink, size 0 returns false and drops the storage size to 0.
    QVERIFY(!t.ring.resize(0));
    QCOMPARE(t.ring.getSize(), quint64(0));
}

void TestRingBuffer::lockedWriteAndReadAt()
{
    // One writer and a reader at its own pace: every chunk the reader gets is whole.
    RingBuffer ring(QStringLiteral("app"), nullptr);
    ring.resize(4000); // whole chunks, so a resynchronised reader stays on a chunk boundary
    constexpr int chunk = 160;
    constexpr int chunks = 2000;
    std::atomic<bool> done{false};
    int torn = 0;
    int got = 0;
    QThread *reader = QThread::create([&] {
        quint64 pos = 0;
        char buf[chunk];
        // After the writer is done, the reader goes on until less than one chunk is left.
        while (!done.load() || ring.getAvailableBytesCount(pos) >= chunk) {
            if (ring.getUnderrunBytes(pos))
                pos = ring.getFirstAvailableByteIndex();
            // If the writer overtakes the reader after the underrun check, the read gives 0 and
            // the next turn moves the position.
            if (ring.readAt(buf, chunk, pos) == chunk) {
                // Each chunk is filled with one value, so a differing byte means two writes were
                // mixed.
                for (int i = 1; i < chunk; ++i)
                    torn += buf[i] != buf[0];
                pos += chunk;
                ++got;
            }
        }
    });
    reader->start();
    char data[chunk];
    for (int c = 0; c < chunks; ++c) {
        memset(data, char(c), chunk);
        QCOMPARE(ring.lockedWrite(data, chunk, 0), quint32(chunk));
        // 50 chunks are two turns of the 25-chunk ring, so the reader may lose some, and only got
        // > 0 is required.
        if (c % 50 == 0)
            QThread::usleep(200);
    }
    done = true;
    QVERIFY(reader->wait(10000));
    delete reader;
    QCOMPARE(torn, 0);
    QVERIFY(got > 0);
}

QTEST_GUILESS_MAIN(TestRingBuffer)
#include "tst_ringbuffer.moc"
