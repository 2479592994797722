// Who is at the other end of a loopback TCP connection: the OS user that
// owns the peer's socket. Local listeners accept only their own user.
//
// On Linux the owner comes from the kernel's socket tables (/proc/net/tcp
// and /proc/net/tcp6): the peer's end of a connection is the row whose own
// address is our remote one and whose remote address is our own one.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <optional>

class QAbstractSocket;
class QHostAddress;

class LocalPeerCredentials
{
public:
    // The uid in the row of `table` (text in the /proc/net/tcp format, IPv4
    // or IPv6 rows) of the socket whose own end is address:port and whose
    // remote end is remoteAddress:remotePort. IPv4-mapped IPv6 addresses
    // match their IPv4 form. Rows without a socket behind them (time-wait
    // and request sockets, inode 0) are skipped: the kernel shows uid 0 for
    // them whoever opened them.
    static std::optional<uint> findOwner(const QByteArray &table,
                                         const QHostAddress &address,
                                         quint16 port,
                                         const QHostAddress &remoteAddress,
                                         quint16 remotePort);

    // The uid owning the peer's end of a connected socket; none when the
    // kernel's tables do not show it (peer gone, other network namespace).
    static std::optional<uint> peerUid(const QAbstractSocket &socket);

    // The user this process runs as (its effective uid).
    static uint currentUid();

    // The peer of `socket` runs as currentUid().
    static bool isSameUser(const QAbstractSocket &socket);

private:
    // Asks the kernel for the one socket whose own end is address:port and
    // whose remote end is remoteAddress:remotePort (Linux: sock_diag), which
    // costs far less than reading the tables when many sockets exist. False
    // when that way gives no answer; peerUid then searches the tables.
    static bool querySocketOwner(const QHostAddress &address,
                                 quint16 port,
                                 const QHostAddress &remoteAddress,
                                 quint16 remotePort,
                                 std::optional<uint> *owner);
    // The socket tables that peerUid searches, one after the other.
    static QByteArray readSocketTables();
};
