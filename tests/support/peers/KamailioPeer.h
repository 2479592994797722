// kamailio on loopback with a generated configuration; logs one line per request it receives
// (see requests()).
#pragma once

#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

class KamailioPeer
{
public:
    KamailioPeer();
    ~KamailioPeer();

    static bool available();
    // tlsPort 0: no TLS listener. TLS listens on 127.0.0.1 and 127.0.0.2 (a host the test
    // certificates do not name); tlsMethod is a kamailio tls "method" value.
    bool start(quint16 port,
               quint16 tlsPort = 0,
               const QString &tlsCert = QString(),
               const QString &tlsKey = QString(),
               const QString &tlsMethod = QStringLiteral("TLSv1.2+"));
    // Registrar and proxy: REGISTER for `user` needs the digest password, other requests for
    // a registered user go to its contact, anything else to its Request-URI.
    // With a tlsPort, it listens for TLS as start() does, with that certificate.
    bool startRegistrar(quint16 port,
                        const QString &user,
                        const QString &password,
                        quint16 tlsPort = 0,
                        const QString &tlsCert = QString(),
                        const QString &tlsKey = QString());
    // Before startRegistrar(): kamailio pings each registered contact with an OPTIONS every
    // second (its NAT keep-alive); the answers are logged (see replies()).
    void pingContacts(bool on)
    {
        m_pingContacts = on;
    }
    // Before start(): each TLS connection is closed once its OPTIONS is answered.
    void closeTlsConnections(bool on)
    {
        m_closeTls = on;
    }
    void stop();
    // Before a start: TLS listens on this address only (and the readiness is probed there).
    void setTlsHost(const QString &host)
    {
        m_tlsHost = host;
    }
    // Request lines logged so far: "REQ <method> mf=.. from=.. proto=.. t=<seconds.micros>".
    QStringList requests();
    // Replies kamailio received: "REPLY <code> <method> from=<source address>".
    QStringList replies();
    QString log() const
    {
        return m_log;
    }

private:
    // The TLS listeners and their module, with a tls.cfg in the folder.
    bool addTls(QString &cfg, quint16 tlsPort, const QString &tlsCert, const QString &tlsKey, const QString &tlsMethod);
    bool launch(const QString &config, quint16 readyPort);
    void readOutput();

    QTemporaryDir m_dir;
    QString m_tlsHost;
    QString m_readyHost = QStringLiteral("127.0.0.1");
    QProcess m_process;
    QString m_log;
    QStringList m_requests;
    QStringList m_replies;
    bool m_pingContacts = false;
    bool m_closeTls = false;
};
