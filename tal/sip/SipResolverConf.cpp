/*
 * Keeps a private copy of a resolv.conf file in a temporary directory, without the name servers
 * that have no route. refresh() reads the system file, passes its text through filter() with
 * routeExists() as the test, records whether a server is left, and replaces the copy when the
 * result differs from the last one written. The constructor runs it once, so path() can be used
 * straight after, and the directory goes away with the object.
 */
#include "SipResolverConf.h"

#include <QtCore/QFile>
#include <QtCore/QList>

#include <cstdio>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// The address of a "nameserver" line; empty for any other line.
QByteArray nameServerOf(const QByteArray &line)
{
    // simplified() turns tabs and runs of blanks into single spaces, so mid(11) cuts exactly
    // "nameserver " and the split drops whatever follows the address.
    const QByteArray text = line.simplified();
    if (!text.startsWith("nameserver "))
        return QByteArray();
    return text.mid(11).split(' ').value(0);
}
} // namespace

SipResolverConf::SipResolverConf(const QString &systemFile)
    : m_systemFile(systemFile)
    , m_dir(new QTemporaryDir())
{
    if (!m_dir->isValid())
        m_dir.reset();
    refresh();
}

QString SipResolverConf::path() const
{
    // When a later refresh fails to write, this still names the last good copy.
    return m_dir && m_writtenOnce ? m_dir->filePath(QStringLiteral("resolv.conf")) : QString();
}

bool SipResolverConf::hasReachableServer() const
{
    return m_reachable;
}

QByteArray SipResolverConf::filter(const QByteArray &system, bool (*reachable)(const QByteArray &address))
{
    QByteArray kept;
    // split() yields at least one element, so last() is valid even for empty text. The empty
    // element after a final newline is dropped, or the copy would gain a blank line.
    QList<QByteArray> lines = system.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    for (const QByteArray &line : qAsConst(lines)) {
        const QByteArray server = nameServerOf(line);
        if (!server.isEmpty() && !reachable(server))
            continue;
        kept += line + '\n';
    }
    return kept;
}

bool SipResolverConf::routeExists(const QByteArray &address)
{
    addrinfo hints{};
    // Numeric only: a host name in the line fails here instead of starting a DNS lookup.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(address.constData(), "53", &hints, &found) != 0 || !found)
        return false;
    bool routed = false;
    const int fd = socket(found->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        // A connected datagram socket sends nothing: the system only picks the route.
        routed = ::connect(fd, found->ai_addr, found->ai_addrlen) == 0;
        ::close(fd);
    }
    freeaddrinfo(found);
    return routed;
}

bool SipResolverConf::refresh()
{
    QByteArray system;
    QFile file(m_systemFile);
    if (file.open(QIODevice::ReadOnly))
        system = file.read(64 * 1024);
    const QByteArray kept = filter(system, &routeExists);
    bool named = false, left = false;
    for (const QByteArray &line : system.split('\n'))
        named = named || !nameServerOf(line).isEmpty();
    for (const QByteArray &line : kept.split('\n'))
        left = left || !nameServerOf(line).isEmpty();
    // A file that names no server, or cannot be read, counts as reachable. The flag is set before
    // the early return, so it is current even when the copy stays as it is.
    m_reachable = !named || left;
    if (!m_dir || (m_writtenOnce && kept == m_written))
        return false;
    // Written aside and renamed, so the resolver never reads half a file.
    const QString target = m_dir->filePath(QStringLiteral("resolv.conf"));
    QFile out(target + QStringLiteral(".new"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(kept) != kept.size()) {
        out.remove();
        return false;
    }
    out.close();
    // rename(2) replaces the old file in one step.
    if (::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        out.remove();
        return false;
    }
    // Remembered only after the rename, so a failed write is tried again at the next refresh.
    m_written = kept;
    m_writtenOnce = true;
    return true;
}
