// The name server configuration the SIP stack's resolver reads: the system's resolv.conf with
// only the name servers this machine has a route to. The stack's resolver retries a server it
// cannot connect to at once and for ever; one it can reach fails in its own time.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <memory>

class SipResolverConf
{
public:
    explicit SipResolverConf(const QString &systemFile = QStringLiteral("/etc/resolv.conf"));

    // The private copy; empty when it could not be written.
    QString path() const;
    // Reads the system file again and rewrites the copy when what it holds has changed.
    // True when the copy changed.
    bool refresh();
    // False when the system names servers and none of them has a route; the copy then names
    // none.
    bool hasReachableServer() const;

    // The copy's text for the system file's text, keeping the servers reachable() accepts.
    static QByteArray filter(const QByteArray &system, bool (*reachable)(const QByteArray &address));
    // Whether a datagram socket can be connected to the address's DNS port.
    static bool routeExists(const QByteArray &address);

private:
    QString m_systemFile;
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_written;
    bool m_writtenOnce = false;
    bool m_reachable = true;
};
