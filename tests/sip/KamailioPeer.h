// kamailio on loopback with a generated configuration: answers OPTIONS with 200 and logs one
// line per request it receives (see requests()).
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
    // tlsCert/tlsKey/caFile empty: no TLS listener.
    bool
    start(quint16 port, quint16 tlsPort = 0, const QString &tlsCert = QString(), const QString &tlsKey = QString());
    void stop();
    // Request lines logged so far: "REQ <method> mf=.. from=.. proto=.. t=<seconds.micros>".
    QStringList requests();
    QString log() const
    {
        return m_log;
    }

private:
    void readOutput();

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_log;
    QStringList m_requests;
};
