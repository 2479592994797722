#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>

// A throw-away PKI made with the openssl tool in a temporary folder, for TLS tests.
// generate() makes the standard set:
//   "ca"              test CA
//   "server"          server certificate for localhost and 127.0.0.1, signed by "ca"
//   "client"          client certificate signed by "ca"
//   "untrusted-ca"    a second CA that nobody trusts
//   "untrusted-client" client certificate signed by "untrusted-ca"
// Each name has <name>.pem (certificate) and <name>.key (RSA key, PEM, unencrypted).
class TestCertificates
{
public:
    enum Purpose { ServerAuth, ClientAuth };

    TestCertificates();

    // False when openssl is missing or fails; errorString() says why.
    bool generate();
    // As generate(), with "ca" copied from an existing CA instead of made.
    bool generate(const QString &caCertificate, const QString &caKey);
    QString errorString() const
    {
        return m_error;
    }
    QString directory() const
    {
        return m_dir.path();
    }

    bool makeCa(const QString &name, const QString &commonName);
    // Takes a CA made elsewhere (its certificate and key) as <name>.
    bool adoptCa(const QString &name, const QString &certificateFile, const QString &keyFile);
    // A server certificate names subjectAltNames (openssl's form, e.g. "IP:127.0.0.1"; empty: none).
    bool makeSigned(const QString &name,
                    const QString &commonName,
                    const QString &issuer,
                    Purpose purpose,
                    const QString &subjectAltNames = QStringLiteral("DNS:localhost,IP:127.0.0.1"));
    // Extra x509v3 lines go into the certificate, e.g. "extendedKeyUsage=serverAuth".
    bool makeSelfSigned(const QString &name,
                        const QString &commonName,
                        const QStringList &extensions = QStringList(),
                        const QString &serialHex = QString());
    // A copy of <name>.key encrypted with passPhrase, as <name>-encrypted.key; its path.
    QString encryptKey(const QString &name, const QByteArray &passPhrase);

    QString certificatePath(const QString &name) const;
    QString keyPath(const QString &name) const;
    QSslCertificate certificate(const QString &name) const;
    QSslKey key(const QString &name) const;

    static bool opensslAvailable();

private:
    bool openssl(const QStringList &args);
    bool newKeyAndRequest(const QString &name, const QString &commonName);
    QString writeExtensions(const QString &name, const QStringList &lines);

    QTemporaryDir m_dir;
    QString m_error;
};
