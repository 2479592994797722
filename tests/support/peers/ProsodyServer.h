#pragma once

#include "TestCertificates.h"

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <memory>

// A prosody on 127.0.0.1 with a generated configuration in a private folder.
// Hosts: "localhost" (certificate of the test CA), "other.test" (the same
// certificate: issued for another name) and "untrusted.test" (a certificate of
// an untrusted CA). Carbons, ping, message archive (in memory), vCard and
// in-band bytestreams; accounts of one host see each other's presence.
class ProsodyServer
{
public:
    ProsodyServer();
    ~ProsodyServer();

    static bool available();

    // Signs the server certificates with this CA (certificate and key files)
    // instead of a fresh one; before setUp().
    void useCa(const QString &certificateFile, const QString &keyFile)
    {
        m_caCertificate = certificateFile;
        m_caKey = keyFile;
    }

    // Limits the server's TLS to this LuaSec protocol ("tlsv1_1": that one only),
    // with every cipher allowed; before setUp().
    void limitTls(const QString &protocol)
    {
        m_tlsProtocol = protocol;
    }

    // The server gets no certificate at all: it still offers STARTTLS and
    // answers <proceed/>, then fails the handshake; before setUp().
    void withoutCertificate()
    {
        m_noCertificate = true;
    }

    // The archive and offline messages in files of the server's folder, as a
    // real deployment keeps them, instead of in the server's memory (whose
    // collector then sweeps every stored message again and again under load);
    // before setUp().
    void archiveOnDisk()
    {
        m_archiveStorage = QStringLiteral("internal");
    }

    // Certificates, configuration, accounts; false with errorString() on failure.
    bool setUp(const QStringList &localhostUsers, const QString &password);
    bool registerUser(const QString &user, const QString &host, const QString &password);
    bool start();
    void stop();
    // SIGSTOP / SIGCONT: a server that no longer answers.
    void pause(bool paused);

    // How often the server's log holds text ("Login refused" per refused login).
    int logCount(const QByteArray &text) const;

    // The server's process, 0 while it is not running.
    qint64 processId() const
    {
        return m_process ? m_process->processId() : 0;
    }
    quint16 port() const
    {
        return m_port;
    }
    QString caPath() const;
    QString errorString() const
    {
        return m_error;
    }
    QString directory() const
    {
        return m_dir.path();
    }

private:
    bool writeConfig(const QStringList &groupMembers);
    bool waitForPort();

    QTemporaryDir m_dir;
    TestCertificates m_certs;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    QString m_error;
    QString m_caCertificate;
    QString m_caKey;
    QString m_tlsProtocol;
    bool m_noCertificate = false;
    QString m_archiveStorage = QStringLiteral("memory");
};
