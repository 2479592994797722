// Flow statistics, device profiling statistics and the network monitor.
#include "DeviceProfilingStats.h"
#include "NetMediaFlowStats.h"
#include "TALNetworkEngine.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace TAL;

// The two statistics classes are read back as strings, refusal texts included. TALNetworkEngine is
// driven with made-up times, so long silences and arrival gaps cost no real waiting.
class TestNetStats : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freshGet_data();
    void freshGet();
    void recordsAndCounts();
    void json();
    void profiling();
    void missingMedia_data();
    void missingMedia();
    void byteRates();
    void maxDeltaTime();
};

// Metrics and value kinds are plain numbers so that the table can also hold one that is unknown,
// such as 19. An unsupported request is answered with text in place of a value, and that text is
// pinned word for word.
void TestNetStats::freshGet_data()
{
    QTest::addColumn<int>("stat");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("rtt last") << 0 << 0 << "0";
    QTest::newRow("jitter avg") << 2 << 3 << "0";
    QTest::newRow("count min") << 9 << 1 << "valtype 1 not implemented for metric 9";
    QTest::newRow("unknown") << 19 << 0 << "Unknown STAT 19";
    QTest::newRow("ploss all") << 4 << 4 << "ALL_VALUES not implemented for metric 4";
    // A percentage metric carries its unit in the combined text; the frame length below has none.
    QTest::newRow("retransmission all") << 6 << 4 << " last: 0% min: 0% Max: 0% Avg: 0%";
    QTest::newRow("frame len all") << 16 << 4 << " last: 0 min: 0 Max: 0 Avg: 0";
}

void TestNetStats::freshGet()
{
    QFETCH(int, stat);
    QFETCH(int, value);
    QFETCH(QString, expected);
    NetMediaFlowStats stats;
    QCOMPARE(stats.get(CallStatNameType(stat), CallStatValueType(value)), expected);
}

// The initial 0 counts as a sample: after 20000 and 40000 the average is (0 + 20000 + 40000) / 3 =
// 20000, and the minimum stays 0. One jitter sample of 0.5 likewise averages to 0.25.
void TestNetStats::recordsAndCounts()
{
    NetMediaFlowStats stats;
    stats.update(STAT_RTT, 20000u);
    stats.update(STAT_RTT, 40000u);
    QCOMPARE(stats.get(STAT_RTT, VAL_LAST), QStringLiteral("40000"));
    QCOMPARE(stats.get(STAT_RTT, VAL_MIN), QStringLiteral("0"));
    QCOMPARE(stats.get(STAT_RTT, VAL_MAX), QStringLiteral("40000"));
    QCOMPARE(stats.get(STAT_RTT, VAL_AVG), QStringLiteral("20000"));
    stats.update(STAT_JITTER, 0.5);
    QCOMPARE(stats.get(STAT_JITTER, VAL_AVG), QStringLiteral("0.25"));
    // Packet counts are replaced, not summed: 17 and then 5 read back as 5.
    stats.update(STAT_RTP_PKT_RX, 17);
    stats.update(STAT_RTP_PKT_RX, 5);
    QCOMPARE(stats.get(STAT_RTP_PKT_RX, VAL_LAST), QStringLiteral("5"));

    NetMediaFlowStats other;
    QVERIFY(!other.isUpdated());
    // An unknown metric still sets the updated flag, yet the stored values stay those of a fresh
    // object.
    other.update(CallStatNameType(25), 1);
    QVERIFY(other.isUpdated());
    QCOMPARE(other.getAllStatJsonString(), NetMediaFlowStats().getAllStatJsonString());
    other = stats;
    QCOMPARE(other.get(STAT_RTT, VAL_MAX), QStringLiteral("40000"));
}

void TestNetStats::json()
{
    const NetMediaFlowStats stats;
    const QString text = stats.get(STAT_ALL, VAL_LAST);
    QCOMPARE(text, stats.getAllStatJsonString());
    // The document is written compactly, so a blank can only come from a refusal text embedded as
    // a value.
    QVERIFY(!text.contains(QLatin1Char(' ')) || text.contains(QStringLiteral("valtype")));
    const QJsonObject all = QJsonDocument::fromJson(text.toUtf8()).object();
    QCOMPARE(all.size(), 18);
    QStringList keys = all.keys();
    QStringList sorted = keys;
    sorted.sort();
    QCOMPARE(keys, sorted);
    for (const QString &key : keys)
        QCOMPARE(
            all.value(key).toObject().keys(),
            (QStringList{QStringLiteral("avg"), QStringLiteral("last"), QStringLiteral("max"), QStringLiteral("min")}));
    const QJsonObject rx = all.value(QStringLiteral("rtp_pkt_rx")).toObject();
    QCOMPARE(rx.value(QStringLiteral("last")).toString(), QStringLiteral("0"));
    // A packet count has no average, so the refusal text takes its place; whoever parses the
    // document cannot rely on a number there.
    QCOMPARE(rx.value(QStringLiteral("avg")).toString(), QStringLiteral("valtype 3 not implemented for metric 9"));
}

void TestNetStats::profiling()
{
    DeviceProfilingStats stats;
    QCOMPARE(stats.get(ProfilingStatNameType(4), VAL_LAST), QStringLiteral("Unknown VD Profiling STAT 4"));
    // A value kind out of range, such as 7, gets the same answer as a request for all values.
    QCOMPARE(stats.get(PROF_READ_INTERVAL, CallStatValueType(7)),
             QStringLiteral("ALL_VALUES not implemented for metric 1"));
    stats.update(PROF_WRITE_RATE, 8000.0);
    QCOMPARE(stats.get(PROF_WRITE_RATE, VAL_MAX), QStringLiteral("8000"));
    QCOMPARE(stats.get(PROF_WRITE_RATE, VAL_AVG), QStringLiteral("4000"));
}

void TestNetStats::missingMedia_data()
{
    // The reader's empty ticks come once per packet time; the threshold is clock time all the same.
    QTest::addColumn<int>("tickMs");
    QTest::newRow("1 ms ticks") << 1;
    QTest::newRow("20 ms packets") << 20;
    QTest::newRow("30 ms packets") << 30;
}

// The default threshold is 4000 ms, and the signal comes on the first empty tick at or past it.
// With 30 ms steps the first call ends at 3990 without a signal and the tick at 4020 raises it, so
// the delay stays below 4000 + step.
void TestNetStats::missingMedia()
{
    QFETCH(int, tickMs);
    const quint64 step = quint64(tickMs);
    TALNetworkEngine monitor;
    QSignalSpy missing(&monitor, &TALNetworkEngine::timeoutForMissingMediaElapsed);
    QSignalSpy restarted(&monitor, &TALNetworkEngine::missingMediaRestarted);
    quint64 now = 1000000;
    // Ticks without media, one per packet time, up to `ms` milliseconds after `from`.
    auto silence = [&](quint64 from, quint64 ms) {
        // `now` lives outside the lambda, so a second call with the same `from` continues the same
        // silence up to a later limit.
        while (now + step <= from + ms) {
            now += step;
            monitor.increaseTimeSinceLastMediaSeen(now);
        }
    };
    // The second run shows that an ended silence arms the warning again. Its opening reset finds
    // no reported outage and so adds no restart signal.
    for (int run = 0; run < 2; ++run) {
        monitor.resetTimeSinceLastMediaSeen(now);
        const quint64 last = now;
        silence(last, 3999);
        QCOMPARE(missing.count(), run);
        silence(last, 4000 + step - 1);
        QCOMPARE(missing.count(), run + 1);
        QVERIFY(now - last < 4000 + step);
        silence(last, 12000);
        QCOMPARE(missing.count(), run + 1); // once per silence
        monitor.resetTimeSinceLastMediaSeen(now);
        QCOMPARE(restarted.count(), run + 1);
    }
    // A packet before the threshold starts the silence afresh.
    silence(now, 3000);
    // Without this packet the two stretches would add up to 6000 ms and pass the threshold. As no
    // warning was given, no restart is signalled either.
    monitor.resetTimeSinceLastMediaSeen(now);
    silence(now, 3000);
    QCOMPARE(missing.count(), 2);
    QCOMPARE(restarted.count(), 2);
    // After a reset the silence runs from the first empty tick.
    monitor.reset();
    // Measured from before the reset, this minute would raise the warning at once.
    now += 60000;
    monitor.increaseTimeSinceLastMediaSeen(now);
    QCOMPARE(missing.count(), 2);

    TALNetworkEngine off;
    // A threshold of 0 switches the warning off, here for 100 s of silence.
    off.setMissingMediaThreshold(0);
    QSignalSpy never(&off, &TALNetworkEngine::timeoutForMissingMediaElapsed);
    for (quint64 t = 0; t < 100000; t += step)
        off.increaseTimeSinceLastMediaSeen(t);
    QCOMPARE(never.count(), 0);
}

// Setting the last statistics time back replaces waiting. At 500 ms the rate is still 0 and the
// bytes are kept; at 1500 ms it is 12000 / 1.5 = 8000 bytes per second, or slightly less, as a
// little real time passes between the calls.
void TestNetStats::byteRates()
{
    TALNetworkEngine monitor;
    monitor.addIncomingBytes(12000);
    monitor.setLastStatsTime(QDateTime::currentDateTime().addMSecs(-500));
    QCOMPARE(monitor.getCurrentIncomingBytesPerSec(), 0.0);
    monitor.setLastStatsTime(QDateTime::currentDateTime().addMSecs(-1500));
    const double rate = monitor.getCurrentIncomingBytesPerSec();
    QVERIFY2(rate > 7900 && rate <= 8000, qPrintable(QString::number(rate)));
    monitor.reset();
    QCOMPARE(monitor.getCurrentIncomingBytesPerSec(), 0.0);
}

// Arrival times are in seconds and the result is the largest gap so far: 0.02, then 0.06. The
// owner ring's minimum of 100000 us is the cap, so the final gap of 0.15 s reads as 0.1.
void TestNetStats::maxDeltaTime()
{
    TALNetworkEngine monitor;
    monitor.SetMaxDeltaTimeRange(200);
    monitor.setOwnerRingMinBufferUsecs(100000);
    double t = 1000.0;
    monitor.CalculateMaxDeltaTime(t);
    QCOMPARE(monitor.getMaxPktArrivalTimeDelta(), 0.0); // the first time gives no gap
    t += 0.02;
    monitor.CalculateMaxDeltaTime(t);
    QVERIFY(qAbs(monitor.getMaxPktArrivalTimeDelta() - 0.02) < 1e-6);
    t += 0.06;
    monitor.CalculateMaxDeltaTime(t);
    QVERIFY(qAbs(monitor.getMaxPktArrivalTimeDelta() - 0.06) < 1e-6);
    // 600 regular gaps are three times the range of 200 set above, enough to show that the 0.06
    // does not age out.
    for (int i = 0; i < 600; ++i) {
        t += 0.02;
        monitor.CalculateMaxDeltaTime(t);
    }
    QVERIFY(qAbs(monitor.getMaxPktArrivalTimeDelta() - 0.06) < 1e-6); // below the cap: no decay
    t += 0.15;
    monitor.CalculateMaxDeltaTime(t);
    QVERIFY(qAbs(monitor.getMaxPktArrivalTimeDelta() - 0.1) < 1e-6);
}

QTEST_GUILESS_MAIN(TestNetStats)
#include "tst_netstats.moc"
