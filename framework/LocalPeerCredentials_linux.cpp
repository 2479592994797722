/*
 * Supplies the Linux half of the peer lookup: a direct netlink query for one socket, the text of
 * the kernel's TCP tables, and the effective uid of this process. The query builds one request,
 * waits a limited time for one reply and closes its descriptor before reading the answer. Its
 * false result sends peerUid on to the tables.
 */
#include "LocalPeerCredentials.h"
#include "LocalPeerCredentialsTexts.h"

#include <QtCore/QFile>
#include <QtNetwork/QHostAddress>

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace
{

QByteArray readTable(const char *path)
{
    QFile file(QString::fromLatin1(path));
    // A table that cannot be opened counts as empty, so the other one is still searched.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool isIPv4(const QHostAddress &address)
{
    bool ok = false;
    address.toIPv4Address(&ok); // IPv4-mapped IPv6 addresses too
    return ok;
}

void putAddress(const QHostAddress &address, int family, __be32 *words)
{
    // An IPv4 address uses only the first of the four words; the others stay zero from the memset
    // in querySocketOwner.
    if (family == AF_INET) {
        words[0] = htonl(address.toIPv4Address());
        return;
    }
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    std::memcpy(words, bytes.c, sizeof bytes.c);
}

} // namespace

bool LocalPeerCredentials::querySocketOwner(const QHostAddress &address,
                                            quint16 port,
                                            const QHostAddress &remoteAddress,
                                            quint16 remotePort,
                                            std::optional<uint> *owner)
{
    const int family = isIPv4(address) && isIPv4(remoteAddress) ? AF_INET : AF_INET6;
    struct {
        nlmsghdr header;
        inet_diag_req_v2 body;
    } request;
    std::memset(&request, 0, sizeof request);
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    // Without a dump flag the kernel looks up the one socket described by the id instead of
    // listing many.
    request.header.nlmsg_flags = NLM_F_REQUEST;
    request.body.sdiag_family = quint8(family);
    request.body.sdiag_protocol = IPPROTO_TCP;
    request.body.idiag_states = ~0U;
    // Ports go out in network byte order. The reply uses the same order, so the two are compared
    // below without conversion.
    request.body.id.idiag_sport = htons(port);
    request.body.id.idiag_dport = htons(remotePort);
    putAddress(address, family, request.body.id.idiag_src);
    putAddress(remoteAddress, family, request.body.id.idiag_dst);
    // The cookie would identify a socket already known from an earlier reply; this value tells the
    // kernel not to check it.
    request.body.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    request.body.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;

    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return false;
    sockaddr_nl kernel;
    std::memset(&kernel, 0, sizeof kernel);
    kernel.nl_family = AF_NETLINK;
    // Aligned because the reply is read in place through nlmsghdr pointers.
    alignas(nlmsghdr) char buffer[8192];
    // Stays negative when sending fails or the wait times out, and recv sets it so on error. The
    // loop below is then skipped and the unfilled buffer is not read.
    int received = -1;
    if (::sendto(fd, &request, sizeof request, 0, reinterpret_cast<sockaddr *>(&kernel), sizeof kernel)
        == ssize_t(sizeof request)) {
        pollfd ready = {fd, POLLIN, 0};
        // Blocks the calling thread for up to 1000 milliseconds.
        if (::poll(&ready, 1, 1000) == 1)
            received = int(::recv(fd, buffer, sizeof buffer, 0));
    }
    ::close(fd);

    // Errors (no such socket, or no diagnostics in this kernel) leave it to the tables.
    for (auto *h = reinterpret_cast<nlmsghdr *>(buffer); received > 0 && NLMSG_OK(h, unsigned(received));
         h = NLMSG_NEXT(h, received)) {
        if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY)
            return false;
        const auto *found = static_cast<const inet_diag_msg *>(NLMSG_DATA(h));
        // A socket without an inode (time-wait) shows uid 0 whoever opened it.
        const bool same = found->id.idiag_sport == request.body.id.idiag_sport
            && found->id.idiag_dport == request.body.id.idiag_dport;
        *owner = same && found->idiag_inode != 0 ? std::optional<uint>(found->idiag_uid) : std::nullopt;
        // The first message of the expected type settles the query. An empty owner is an answer
        // too, and keeps peerUid from reading the tables.
        return true;
    }
    return false;
}

QByteArray LocalPeerCredentials::readSocketTables()
{
    QByteArray tables = readTable(LocalPeerCredentialsTexts::tcpTable);
    // Keeps the last row of one table apart from the heading of the next. findOwner skips the
    // blank row this can produce, as it has too few columns.
    tables += '\n';
    tables += readTable(LocalPeerCredentialsTexts::tcp6Table);
    return tables;
}

uint LocalPeerCredentials::currentUid()
{
    return uint(::geteuid());
}
