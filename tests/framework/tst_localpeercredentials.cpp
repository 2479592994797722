// Owner of the peer's end of a loopback connection: parsing the kernel's
// socket tables, and the live tables of this process's own connections.
#include "LocalPeerCredentials.h"

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>

#include <optional>

// Qt Test keeps table cells as variants, so the optional must be a registered type before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(std::optional<uint>)

namespace
{

// As the kernel prints them on x86: each address word in host byte order.
// A listener on 127.0.0.1:36001 (8CA1), a client at 127.0.0.1:45678 (B26E)
// of uid 1000 with the listener's accepted end (uid 0), a time-wait row of
// an earlier client at port 45679 (B26F), and a client of uid 1003 from
// 192.168.1.20 (1401A8C0) to an outside server.
const char kTcp[] =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0100007F:8CA1 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 51234 1 "
    "0000000000000000 100 0 0 10 0\n"
    "   1: 0100007F:B26E 0100007F:8CA1 01 00000000:00000000 00:00000000 00000000  1000        0 51240 1 "
    "0000000000000000 20 4 30 10 -1\n"
    "   2: 0100007F:8CA1 0100007F:B26E 01 00000000:00000000 00:00000000 00000000     0        0 51241 1 "
    "0000000000000000 20 4 30 10 -1\n"
    "   3: 0100007F:B26F 0100007F:8CA1 06 00000000:00000000 03:000016E4 00000000     0        0 0 3 0000000000000000\n"
    "   4: 1401A8C0:D431 2200A8C0:01BB 01 00000000:00000000 02:0000A2B1 00000000  1003        0 51300 2 "
    "0000000000000000 21 4 28 10 -1\n";

// A dual-stack listener on port 36002 (8CA2): an IPv4 client seen as
// ::ffff:127.0.0.1 at port 50000 (C350, uid 1001), a ::1 client at 50001
// (C351, uid 1002), and a 2001:db8::5 client at 50002 (C352, uid 1004).
const char kTcp6[] =
    "  sl  local_address                         remote_address                        st tx_queue rx_queue tr "
    "tm->when retrnsmt   uid  timeout inode\n"
    "   0: 00000000000000000000000000000000:8CA2 00000000000000000000000000000000:0000 0A 00000000:00000000 "
    "00:00000000 00000000  1000        0 61001 1 0000000000000000 100 0 0 10 0\n"
    "   1: 0000000000000000FFFF00000100007F:C350 0000000000000000FFFF00000100007F:8CA2 01 00000000:00000000 "
    "00:00000000 00000000  1001        0 61002 1 0000000000000000 20 4 30 10 -1\n"
    "   2: 00000000000000000000000001000000:C351 00000000000000000000000001000000:8CA2 01 00000000:00000000 "
    "00:00000000 00000000  1002        0 61003 1 0000000000000000 20 4 30 10 -1\n"
    "   3: B80D0120000000000000000005000000:C352 B80D0120000000000000000001000000:8CA2 01 00000000:00000000 "
    "00:00000000 00000000  1004        0 61004 1 0000000000000000 20 4 30 10 -1\n";

// Damaged rows next to one good row (uid 1005, 127.0.0.1:40000 to :36003).
const char kDamaged[] =
    "garbage\n"
    "   0: 0100007F:9C40 0100007F\n"
    "   1: ZZ00007F:9C40 0100007F:8CA3 01 00000000:00000000 00:00000000 00000000  1009        0 7 1\n"
    "   2: 0100007F:9C40 0100007F:8CA3 01 00000000:00000000 00:00000000 00000000  nobody      0 8 1\n"
    "   3: 0100007F:FFFFF 0100007F:8CA3 01 00000000:00000000 00:00000000 00000000  1009        0 9 1\n"
    "   4: 0100007F:9C40 0100007F:8CA3 01 00000000:00000000 00:00000000 00000000  1005        0 10 1\n"
    "\n";

} // namespace

// The table-driven test feeds findOwner fixed text, which makes foreign users and rare socket
// states testable without creating them. The other tests go through the real lookup, where the
// process can only see its own user.
class TestLocalPeerCredentials : public QObject
{
    Q_OBJECT

private slots:
    void findOwner_data();
    void findOwner();
    void ownConnectionsAreOwnUser_data();
    void ownConnectionsAreOwnUser();
    void unconnectedSocketHasNoOwner();
};

void TestLocalPeerCredentials::findOwner_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("address");
    // Ports are int columns because the literals in the rows are int and a cell must match its
    // column type exactly. findOwner() narrows them to 16 bits at the call.
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("remoteAddress");
    QTest::addColumn<int>("remotePort");
    QTest::addColumn<std::optional<uint>>("uid");

    // The first table already ends in a line break, so the extra one leaves an empty line,
    // followed by a second header line. The parser has to pass over both to reach the IPv6 rows.
    const QByteArray both = QByteArray(kTcp) + '\n' + kTcp6;
    // An empty optional means that no owner was found. It must stay distinct from uid 0, which is
    // a valid answer.
    const std::optional<uint> none;
    QTest::newRow("client of the listener")
        << both << "127.0.0.1" << 45678 << "127.0.0.1" << 36001 << std::optional<uint>(1000);
    // Ends are matched in the order asked for. With both swapped, row 2 matches instead of row 1
    // and the answer is uid 0, not 1000.
    QTest::newRow("the listener's own end")
        << both << "127.0.0.1" << 36001 << "127.0.0.1" << 45678 << std::optional<uint>(0);
    // Row 3 matches on both ends, but its state is 06, time-wait, and its uid column reads 0.
    // Accepting it would attribute the connection to root.
    QTest::newRow("time-wait row skipped") << both << "127.0.0.1" << 45679 << "127.0.0.1" << 36001 << none;
    // The local end alone matches row 1, whose remote port is 36001. Both ends have to agree
    // before a row counts.
    QTest::newRow("wrong remote port") << both << "127.0.0.1" << 45678 << "127.0.0.1" << 36002 << none;
    QTest::newRow("no such port") << both << "127.0.0.1" << 45000 << "127.0.0.1" << 36001 << none;
    // Addresses are printed with their bytes reversed, so 2200A8C0 reads as C0.A8.00.22, or
    // 192.168.0.34. Ports are not reversed: D431 is 54321 and 01BB is 443.
    QTest::newRow("outside address") << both << "192.168.1.20" << 54321 << "192.168.0.34" << 443
                                     << std::optional<uint>(1003);
    // A dual-stack socket lists its IPv4 peer in mapped form. The plain and the mapped spelling
    // must both find this row, since either may be what a socket reports.
    QTest::newRow("v4-mapped row, IPv4 socket")
        << both << "127.0.0.1" << 50000 << "127.0.0.1" << 36002 << std::optional<uint>(1001);
    QTest::newRow("v4-mapped row, mapped socket")
        << both << "::ffff:127.0.0.1" << 50000 << "::ffff:127.0.0.1" << 36002 << std::optional<uint>(1001);
    QTest::newRow("::1 row") << both << "::1" << 50001 << "::1" << 36002 << std::optional<uint>(1002);
    // Both are loopback addresses, but only the mapped form equals an IPv4 address, so the ::1 row
    // must not answer for 127.0.0.1.
    QTest::newRow("::1 is not 127.0.0.1") << both << "127.0.0.1" << 50001 << "127.0.0.1" << 36002 << none;
    // The bytes are reversed within each group of four and not across the whole address: B80D0120
    // becomes 2001:0db8, and the last word 05000000 becomes ::5.
    QTest::newRow("IPv6 word order") << both << "2001:db8::5" << 50002 << "2001:db8::1" << 36002
                                     << std::optional<uint>(1004);
    QTest::newRow("IPv6 word order, swapped") << both << "2001:db8::1" << 50002 << "2001:db8::5" << 36002 << none;
    // Rows 2 and 4 name the same connection, but the uid of row 2 is not a number. A bad row has
    // to be skipped, neither read as uid 0 nor taken as the end of the search. Row 3 has a port
    // beyond 16 bits.
    QTest::newRow("damaged rows") << QByteArray(kDamaged) << "127.0.0.1" << 40000 << "127.0.0.1" << 36003
                                  << std::optional<uint>(1005);
    QTest::newRow("empty table") << QByteArray() << "127.0.0.1" << 45678 << "127.0.0.1" << 36001 << none;
}

void TestLocalPeerCredentials::findOwner()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, address);
    QFETCH(int, port);
    QFETCH(QString, remoteAddress);
    QFETCH(int, remotePort);
    QFETCH(std::optional<uint>, uid);

    const std::optional<uint> found = LocalPeerCredentials::findOwner(table,
                                                                      QHostAddress(address),
                                                                      quint16(port),
                                                                      QHostAddress(remoteAddress),
                                                                      quint16(remotePort));
    // Presence is compared first. A mismatch ends the test here, so the optional is not
    // dereferenced below while empty.
    QCOMPARE(found.has_value(), uid.has_value());
    if (uid)
        QCOMPARE(*found, *uid);
}

void TestLocalPeerCredentials::ownConnectionsAreOwnUser_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("IPv4") << "127.0.0.1";
    QTest::newRow("IPv6") << "::1";
}

void TestLocalPeerCredentials::ownConnectionsAreOwnUser()
{
    QFETCH(QString, address);
    QTcpServer server;
    // A machine without IPv6 cannot listen on ::1, so that row is skipped, not failed. No port is
    // given, which lets the system choose a free one.
    if (!server.listen(QHostAddress(address)))
        QSKIP(qPrintable(QStringLiteral("cannot listen on ") + address));
    QTcpSocket client;
    client.connectToHost(QHostAddress(address), server.serverPort());
    // Connecting succeeds before the server accepts, because the kernel completes the handshake
    // for a listening socket. That is why both ends can live in one thread, provided the waits
    // come in this order.
    QVERIFY(client.waitForConnected(5000));
    QVERIFY(server.waitForNewConnection(5000));
    QTcpSocket *accepted = server.nextPendingConnection();
    QVERIFY(accepted);

    // Asked about the accepted socket, the lookup must find the row of the client's end. Both ends
    // belong to this process, so the uid has to be the current one.
    const std::optional<uint> uid = LocalPeerCredentials::peerUid(*accepted);
    QVERIFY(uid.has_value());
    QCOMPARE(*uid, LocalPeerCredentials::currentUid());
    QVERIFY(LocalPeerCredentials::isSameUser(*accepted));
    // The other way round the listener's end is found too.
    QVERIFY(LocalPeerCredentials::isSameUser(client));
}

// Without a peer there is no row to look for. An unknown owner must count as a different user, so
// isSameUser gives false here and not true by default.
void TestLocalPeerCredentials::unconnectedSocketHasNoOwner()
{
    QTcpSocket socket;
    QVERIFY(!LocalPeerCredentials::peerUid(socket).has_value());
    QVERIFY(!LocalPeerCredentials::isSameUser(socket));
}

QTEST_GUILESS_MAIN(TestLocalPeerCredentials)
#include "tst_localpeercredentials.moc"
