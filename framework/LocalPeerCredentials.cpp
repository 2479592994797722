/*
 * Finds which user owns the far end of a connected TCP socket and compares that uid with the one
 * of this process. isSameUser relies on peerUid, which first asks the kernel for the single socket
 * and, when that gives no answer, has findOwner search the text of the socket tables. No state is
 * kept between calls. An owner that cannot be determined comes back as an empty optional, which
 * isSameUser turns into false.
 */
#include "LocalPeerCredentials.h"

#include <QtCore/QList>
#include <QtNetwork/QAbstractSocket>
#include <QtNetwork/QHostAddress>

#include <cstring>

namespace
{

// Column positions of a socket table row.
const int kLocalColumn = 1;
const int kRemoteColumn = 2;
// Columns are counted from 0 after splitting at spaces. The queue sizes and the timer fields are
// pairs joined by a colon, so each pair counts as one column.
const int kUidColumn = 7;
const int kInodeColumn = 9;

// The kernel prints each 32-bit word of an address as the hexadecimal value
// of that word in host byte order, so the word's bytes in memory are the
// address bytes in network order.
bool parseWord(const QByteArray &hex, quint8 *bytes)
{
    bool ok = false;
    // On a little-endian machine "0100007F" becomes the value 0x0100007F, whose bytes in memory
    // are 7F 00 00 01, that is 127.0.0.1.
    const quint32 word = quint32(hex.toULong(&ok, 16));
    if (!ok)
        return false;
    std::memcpy(bytes, &word, sizeof word);
    return true;
}

// "0100007F:1F90" or 32 hex digits and a port; false on anything else.
bool parseEndpoint(const QByteArray &text, QHostAddress *address, quint16 *port)
{
    const int colon = text.indexOf(':');
    if (colon < 0)
        return false;
    const QByteArray hex = text.left(colon);
    bool ok = false;
    // The port is plain hexadecimal with no byte swapping: "1F90" gives 8080.
    const uint value = text.mid(colon + 1).toUInt(&ok, 16);
    if (!ok || value > 0xFFFF)
        return false;
    *port = quint16(value);

    if (hex.size() == 8) {
        quint8 bytes[4];
        if (!parseWord(hex, bytes))
            return false;
        // setAddress takes the IPv4 address as a number with the first byte highest, so the bytes
        // are shifted together instead of being copied as a word.
        address->setAddress(quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8
                            | quint32(bytes[3]));
        return true;
    }
    if (hex.size() == 32) {
        Q_IPV6ADDR bytes;
        for (int word = 0; word < 4; ++word) {
            // Eight digits fill four bytes: word 3 reads digits 24 to 31 and writes bytes 12 to
            // 15.
            if (!parseWord(hex.mid(word * 8, 8), bytes.c + word * 4))
                return false;
        }
        address->setAddress(bytes);
        return true;
    }
    return false;
}

bool sameEndpoint(const QHostAddress &a, quint16 aPort, const QHostAddress &b, quint16 bPort)
{
    return aPort == bPort && a.isEqual(b, QHostAddress::ConvertV4MappedToIPv4);
}

} // namespace

std::optional<uint> LocalPeerCredentials::findOwner(const QByteArray &table,
                                                    const QHostAddress &address,
                                                    quint16 port,
                                                    const QHostAddress &remoteAddress,
                                                    quint16 remotePort)
{
    const QList<QByteArray> rows = table.split('\n');
    for (const QByteArray &row : rows) {
        const QList<QByteArray> columns = row.simplified().split(' ');
        // This check also makes the fixed column positions below valid, as a row that passes has
        // at least ten columns. The kept rows begin with a row number such as "0:".
        if (columns.size() <= kInodeColumn || !columns.first().endsWith(':'))
            continue; // the heading, or a cut-off row
        bool ok = false;
        if (columns.at(kInodeColumn).toULongLong(&ok) == 0 || !ok)
            continue;
        QHostAddress local;
        QHostAddress remote;
        quint16 localPort = 0;
        quint16 remotePortInRow = 0;
        if (!parseEndpoint(columns.at(kLocalColumn), &local, &localPort)
            || !parseEndpoint(columns.at(kRemoteColumn), &remote, &remotePortInRow))
            continue;
        if (!sameEndpoint(local, localPort, address, port)
            || !sameEndpoint(remote, remotePortInRow, remoteAddress, remotePort))
            continue;
        const uint uid = columns.at(kUidColumn).toUInt(&ok);
        // A uid of 0 is a real answer (root), so a failed conversion is told apart by ok and the
        // search goes on.
        if (ok)
            return uid;
    }
    return std::nullopt;
}

std::optional<uint> LocalPeerCredentials::peerUid(const QAbstractSocket &socket)
{
    if (socket.state() != QAbstractSocket::ConnectedState)
        return std::nullopt;
    // The peer's socket: its own end is our remote end.
    std::optional<uint> owner;
    // True ends the search even when owner is empty; the tables are read only after false.
    if (querySocketOwner(socket.peerAddress(), socket.peerPort(), socket.localAddress(), socket.localPort(), &owner))
        return owner;
    return findOwner(readSocketTables(),
                     socket.peerAddress(),
                     socket.peerPort(),
                     socket.localAddress(),
                     socket.localPort());
}

bool LocalPeerCredentials::isSameUser(const QAbstractSocket &socket)
{
    const std::optional<uint> uid = peerUid(socket);
    return uid && *uid == currentUid();
}
