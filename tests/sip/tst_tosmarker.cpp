/*
 * Checks on real sockets that TosMarker and the table of marking callbacks set the IP_TOS option.
 * socketTos() reads the value back from the kernel, so a check does not rest on the return value
 * of the code under test. TestTosMarker covers UDP and TCP, bad descriptors, the DSCP policies
 * with the defaults, and the callback table.
 */
#include "TosDefaultSettings.h"
#include "TosMarker.h"

#include <QtTest/QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
int socketTos(int fd)
{
    // Stays -1 if getsockopt() fails, so a failed read can't pass for 0 or 184.
    int tos = -1;
    socklen_t len = sizeof(tos);
    getsockopt(fd, IPPROTO_IP, IP_TOS, &tos, &len);
    return tos;
}
} // namespace

class TestTosMarker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void marksSocket_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("udp") << int(SOCK_DGRAM);
        QTest::newRow("tcp") << int(SOCK_STREAM);
    }
    void marksSocket()
    {
        QFETCH(int, type);
        TosMarker marker;
        const int fd = ::socket(AF_INET, type, 0);
        QVERIFY(fd >= 0);
        QCOMPARE(marker.setDscpForSocket(fd, 0, QStringLiteral("10.0.0.1"), 5060), false);
        QCOMPARE(socketTos(fd), 0);
        // 184 is DSCP 46 in the upper six bits of the TOS byte: 46 * 4.
        QCOMPARE(marker.setDscpForSocket(fd, 184, QStringLiteral("10.0.0.1"), 5060), false);
        QCOMPARE(socketTos(fd), 184);
        ::close(fd);
        // Failure is reported as true.
        QCOMPARE(marker.setDscpForSocket(fd, 184, QString(), 0), true);
        QCOMPARE(marker.setDscpForSocket(-1, 184, QString(), 0), true);
        // Value 0 never reaches setsockopt, so even a bad socket gives false.
        QCOMPARE(marker.setDscpForSocket(-1, 0, QString(), 0), false);
    }

    void adjustKeepsValue()
    {
        TosMarker marker;
        for (auto policy : {TAL::DSCP_POLICY_0, TAL::DSCP_POLICY_1, TAL::DSCP_POLICY_2})
            QCOMPARE(int(marker.adjustDscpValue(184, policy)), 184);
        QCOMPARE(int(TosDefaultSettings().dscpPolicy), 2);
        QCOMPARE(int(TosDefaultSettings().sipTos), 0);
    }

    void callbackTable()
    {
        fillTosFuncPtrMap();
        QCOMPARE(g_TosFuncPtrMap.size(), 256);
        QVERIFY(g_TosFuncPtrMap.value(40) == &MyTosMarkingFunc<40>);
        QCOMPARE(g_TosFuncPtrMap.firstKey(), (unsigned char)0);
        QCOMPARE(g_TosFuncPtrMap.lastKey(), (unsigned char)255);
        // Filling again replaces the entries under the same keys, so the size stays at 256, one
        // for each unsigned char value.
        fillTosFuncPtrMap();
        QCOMPARE(g_TosFuncPtrMap.size(), 256);

        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        g_TosFuncPtrMap.value(0)(fd, 0, __FILE__, __LINE__);
        QCOMPARE(socketTos(fd), 0);
        // The table is keyed by the whole TOS byte and not by the DSCP, hence 46 * 4.
        g_TosFuncPtrMap.value(46 * 4)(fd, 0, __FILE__, __LINE__);
        QCOMPARE(socketTos(fd), 184);
        ::close(fd);
    }
};

QTEST_GUILESS_MAIN(TestTosMarker)
#include "tst_tosmarker.moc"
