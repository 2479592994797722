// An `openssl s_server` on 127.0.0.1 that speaks TLS 1.1 and nothing newer,
// with a server certificate of its own test CA, which it adds to the
// process's default TLS configuration. Run under a permissive OpenSSL policy
// (tests/support/openssl-permissive.cnf), it shows that a client's TLS floor
// is its own. Whatever a client sends once a handshake succeeds shows up in
// output().
#pragma once

#include "TestCertificates.h"

#include <QtCore/QProcess>

class OldTlsServer
{
public:
    OldTlsServer() = default;
    ~OldTlsServer();

    // False with the reason in errorString().
    bool start();
    QString errorString() const
    {
        return m_error;
    }
    quint16 port() const
    {
        return m_port;
    }
    // Whether a client that asks for TLS 1.1 gets it (the control).
    bool acceptsTls11();
    // Everything the server printed so far: its notes and what clients sent.
    QByteArray output();

private:
    TestCertificates m_certs;
    QProcess m_server;
    QByteArray m_output;
    quint16 m_port = 0;
    QString m_error;
};
