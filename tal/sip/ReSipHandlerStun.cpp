// STUN binding requests from the SIP UDP socket, so that the mapping found is the one the SIP
// traffic uses.
#include "ReSipHandler.h"

#include "EngineSettings.h"
#include "SipTexts.h"
#include "Tracewell.h"

#include <QtCore/QDateTime>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDebug>
#include <QtCore/QRandomGenerator>
#include <QtCore/QThread>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QHostInfo>

#include <sofia-sip/su_wait.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Goes out in bytes 4 to 7 of a request, must come back in the same place, and is also the key
// that unmasks an XOR-MAPPED-ADDRESS.
constexpr quint32 kMagicCookie = 0x2112A442;
constexpr quint16 kBindingRequest = 0x0001;
constexpr quint16 kBindingSuccess = 0x0101;
constexpr quint16 kMappedAddress = 0x0001;
constexpr quint16 kXorMappedAddress = 0x0020;
constexpr int kHeaderSize = 20;

quint16 be16(const uchar *p)
{
    return quint16((p[0] << 8) | p[1]);
}

quint32 be32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}
} // namespace

// Walks the process's descriptors and returns the first IPv4 datagram socket whose local port is
// the SIP port, or -1. The descriptor is only borrowed from the stack, so callers must not close
// it.
int ReSipHandler::sipUdpSocket() const
{
    // The stack does not hand its sockets out: find ours by the address it is bound to.
    const int port = getLocalSipPort(TAL::CallSignalingTransportProtocol::UDP);
    if (port <= 0)
        return -1;
    // sysconf gives -1 when there is no fixed limit and may give a very large one. Both cases fall
    // back to 4096, which bounds the system calls one lookup can make.
    const long max = sysconf(_SC_OPEN_MAX);
    for (int fd = 0; fd < (max > 0 && max < 65536 ? max : 4096); ++fd) {
        int type = 0;
        socklen_t len = sizeof(type);
        // The query fails for unused descriptors and for files that are not sockets, so these drop
        // out together with the TCP sockets.
        if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) != 0 || type != SOCK_DGRAM)
            continue;
        sockaddr_in a{};
        // The length is read and written by both socket calls, so it has to be set again to the
        // size of the address.
        len = sizeof(a);
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0 && a.sin_family == AF_INET
            && ntohs(a.sin_port) == port)
            return fd;
    }
    return -1;
}

// Entry for callers outside the serialised section. stunAddressNow already runs inside it and
// calls sendStunTestNow directly.
void ReSipHandler::sendStunTest()
{
    runSerialised([this] {
        sendStunTestNow();
    });
}

// Sends one request and returns without waiting for the answer, which readStunResponse later
// recognises by m_stunTransaction. A failure is only logged, so the caller learns nothing from the
// return.
void ReSipHandler::sendStunTestNow()
{
    if (m_transports.isEmpty() || m_transports.first().protocol != TAL::CallSignalingTransportProtocol::UDP) {
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::stunNoTransport));
        return;
    }
    const QString server = m_settings->getStunServerAddress();
    // No STUN server is built in: without a configured one nothing is sent.
    if (server.isEmpty()) {
        m_logger->log(TRWL::PRIO_WARNING, QLatin1String(SipTexts::stunNoServer));
        return;
    }
    QHostAddress target(server);
    // An IPv4 literal is used as it stands. Anything else goes through a lookup that blocks this
    // thread, and the first IPv4 address found is taken, since the socket is an IPv4 one. Without
    // such an address target stays null.
    if (target.protocol() != QAbstractSocket::IPv4Protocol) {
        const QHostInfo info = QHostInfo::fromName(server);
        target = QHostAddress();
        for (const QHostAddress &a : info.addresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                target = a;
                break;
            }
        }
    }
    if (target.isNull()) {
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::stunUnresolved) + server);
        return;
    }
    const int fd = sipUdpSocket();
    if (fd < 0) {
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::stunNoTransport));
        return;
    }
    // The bytes are the type 0x0001, a length of 0 because no attributes follow, and the cookie in
    // network order. The remaining 12 bytes are the random transaction id filled in below.
    uchar request[kHeaderSize] = {0, uchar(kBindingRequest), 0, 0, 0x21, 0x12, 0xA4, 0x42};
    for (int i = 8; i < kHeaderSize; ++i)
        request[i] = uchar(QRandomGenerator::global()->bounded(256));
    // Replaces the id of the previous request, so only an answer to the latest one is accepted.
    m_stunTransaction = QByteArray(reinterpret_cast<const char *>(request) + 8, 12);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(m_settings->getStunServerPort());
    to.sin_addr.s_addr = htonl(target.toIPv4Address());
    qDebug() << QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    if (::sendto(fd, request, sizeof request, 0, reinterpret_cast<sockaddr *>(&to), sizeof to) < 0)
        m_logger->log(TRWL::PRIO_ERROR,
                      QLatin1String(SipTexts::stunSendFailed) + QString::fromLocal8Bit(strerror(errno)));
}

// Peeks at the first waiting datagram without blocking and leaves it queued unless it answers our
// request. True means m_stunResult has been set. False can also follow an answer that held no
// usable address, and that datagram is then already off the socket.
bool ReSipHandler::readStunResponse(int fd)
{
    uchar buffer[1500];
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t n =
        ::recvfrom(fd, buffer, sizeof buffer, MSG_PEEK | MSG_DONTWAIT, reinterpret_cast<sockaddr *>(&from), &len);
    // The size is tested first: it is -1 when nothing is waiting, and the header fields may only
    // be read once 20 bytes are there.
    if (n < kHeaderSize || be16(buffer) != kBindingSuccess || be32(buffer + 4) != kMagicCookie
        || QByteArray(reinterpret_cast<const char *>(buffer) + 8, 12) != m_stunTransaction)
        return false;
    // Ours: take it off the socket before the stack sees it.
    ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    // The declared length is capped by what arrived, so the walk stays within received bytes: with
    // 32 bytes read and 100 declared, length is 12.
    const int length = qMin<int>(be16(buffer + 2), int(n) - kHeaderSize);
    SipTuple mapped;
    for (int at = kHeaderSize; at + 4 <= kHeaderSize + length;) {
        const quint16 type = be16(buffer + at);
        const quint16 size = be16(buffer + at + 2);
        const uchar *value = buffer + at + 4;
        if (at + 4 + size > kHeaderSize + length)
            break;
        // The second value byte is the address family, 1 for IPv4. Eight bytes are needed to hold
        // the family, port and address.
        if ((type == kXorMappedAddress || type == kMappedAddress) && size >= 8 && value[1] == 0x01) {
            quint16 port = be16(value + 2);
            quint32 address = be32(value + 4);
            // The port is masked with the upper half of the cookie: 0x32D6 on the wire becomes
            // 0x32D6 ^ 0x2112 = 0x13C4, port 5060.
            if (type == kXorMappedAddress) {
                port ^= quint16(kMagicCookie >> 16);
                address ^= kMagicCookie;
            }
            mapped.address = QHostAddress(address).toString();
            mapped.port = port;
            // The XOR form settles the result. A plain mapped address is kept but the walk goes
            // on, so an XOR one further along replaces it.
            if (type == kXorMappedAddress)
                break;
        }
        // Values are padded to a multiple of four that the size field does not count: a size of 5
        // occupies 8 bytes, so the walk moves on by 12.
        at += 4 + ((size + 3) & ~3);
    }
    if (mapped.port == 0)
        return false;
    m_stunResult = mapped;
    return true;
}

SipTuple ReSipHandler::getStunAddress()
{
    return runSerialised([this] {
        return stunAddressNow();
    });
}

// Returns the mapping already found, or sends requests and waits, blocking the caller for up to 30
// slices of 500 ms, about 15 seconds, plus the time the sends take. A result with port 0 means
// that no address is known.
SipTuple ReSipHandler::stunAddressNow()
{
    SipTuple none;
    if (m_transports.isEmpty() || m_transports.first().protocol != TAL::CallSignalingTransportProtocol::UDP)
        return none;
    if (m_stunResult.port != 0)
        return m_stunResult;
    if (m_settings->getStunServerAddress().isEmpty()) {
        m_logger->log(TRWL::PRIO_WARNING, QLatin1String(SipTexts::stunNoServer));
        return none;
    }
    const int fd = sipUdpSocket();
    for (int attempt = 0; attempt < 30; ++attempt) {
        // Sent again on every attempt: a datagram can be lost, or taken by the stack.
        sendStunTestNow();
        qDebug() << SipTexts::stunChecking;
        const QDeadlineTimer slice(500);
        while (fd >= 0 && !slice.hasExpired()) {
            pollfd p{fd, POLLIN, 0};
            // The wait is limited to the rest of the slice. A timeout or an error leaves the loop,
            // and the remaining time is slept off below.
            if (::poll(&p, 1, int(qMax<qint64>(1, slice.remainingTime()))) <= 0)
                break;
            if (readStunResponse(fd)) {
                qDebug() << SipTexts::stunValid;
                return m_stunResult;
            }
            // Something for the stack is first in line: let it have it when that is safe.
            if (m_stackCallbackDepth == 0 && QThread::currentThread() == thread())
                su_root_step(m_root, 0);
            else
                QThread::msleep(20);
        }
        // Sleeping out the slice keeps the attempts about 500 ms apart. Without it, early exits
        // from the loop would use up all 30 at once.
        if (!slice.hasExpired()) {
            qDebug() << SipTexts::stunSleeping;
            QThread::msleep(quint64(qMax<qint64>(0, slice.remainingTime())));
            qDebug() << SipTexts::stunWaking;
        }
    }
    qDebug() << SipTexts::stunTimeout;
    return none;
}
