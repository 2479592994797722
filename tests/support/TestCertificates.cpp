/*
 * Runs the openssl command-line tool to build keys and certificates as files in a temporary folder
 * that lives as long as the object. A name ties the steps together: each step derives its file
 * paths from it, so a certificate is signed by passing the name of an issuer whose files are
 * already there. For a signed certificate the path is key and request, then extensions file, then
 * signature; self-signed ones take a single call. Each tool call goes through openssl(), which
 * turns a failure into a false result and a message in m_error.
 */
#include "TestCertificates.h"

#include "TestTools.h"

#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>

namespace
{

const QString kOpenssl = QStringLiteral("openssl");
// Days of validity passed to both the signing and the self-signing command.
const QString kDays = QStringLiteral("2");

// The shift clears the top bit and the OR sets the lowest one, so the serial is odd: a random
// value of 0 gives "0x1".
QString randomSerial()
{
    // 63 bits, positive, never zero.
    return QStringLiteral("0x%1").arg(QRandomGenerator::global()->generate64() >> 1 | 1, 0, 16);
}

} // namespace

TestCertificates::TestCertificates() = default;

bool TestCertificates::opensslAvailable()
{
    return TestTools::available(kOpenssl);
}

bool TestCertificates::generate()
{
    return generate(QString(), QString());
}

// The && chain stops at the first step that fails, so m_error describes that step and later files
// are not made. The order matters: makeSigned() reads the issuer's certificate and key from disk,
// so each CA comes before the certificates it signs. An empty caCertificate means a new CA, and
// caKey is then ignored.
bool TestCertificates::generate(const QString &caCertificate, const QString &caKey)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const bool ca = caCertificate.isEmpty() ? makeCa(QStringLiteral("ca"), QStringLiteral("zcti test CA"))
                                            : adoptCa(QStringLiteral("ca"), caCertificate, caKey);
    return ca && makeSigned(QStringLiteral("server"), QStringLiteral("localhost"), QStringLiteral("ca"), ServerAuth)
        && makeSigned(QStringLiteral("client"), QStringLiteral("zcti test client"), QStringLiteral("ca"), ClientAuth)
        && makeCa(QStringLiteral("untrusted-ca"), QStringLiteral("zcti untrusted CA"))
        && makeSigned(QStringLiteral("untrusted-client"),
                      QStringLiteral("zcti untrusted client"),
                      QStringLiteral("untrusted-ca"),
                      ClientAuth);
}

// The extensions let the certificate sign others. The subject key identifier is what
// authorityKeyIdentifier=keyid in makeSigned() refers back to.
bool TestCertificates::makeCa(const QString &name, const QString &commonName)
{
    return makeSelfSigned(name,
                          commonName,
                          {QStringLiteral("basicConstraints=critical,CA:TRUE"),
                           QStringLiteral("keyUsage=critical,keyCertSign,cRLSign"),
                           QStringLiteral("subjectKeyIdentifier=hash")});
}

bool TestCertificates::adoptCa(const QString &name, const QString &certificateFile, const QString &keyFile)
{
    const QString certificate = certificatePath(name);
    const QString key = keyPath(name);
    // QFile::copy() refuses to overwrite, so files left under this name by an earlier call have to
    // go first.
    QFile::remove(certificate);
    QFile::remove(key);
    if (!QFile::copy(certificateFile, certificate) || !QFile::copy(keyFile, key)) {
        m_error = QStringLiteral("cannot copy the CA %1 and its key %2").arg(certificateFile, keyFile);
        return false;
    }
    // The copy takes over the permissions of the source file; this narrows the private key to its
    // owner, with write access so that it can be replaced later.
    QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// Works in two tool calls: newKeyAndRequest() leaves <name>.key and <name>.csr, then "x509 -req"
// signs the request with the issuer's files. The issuer must already exist under its name, through
// makeCa() or adoptCa(). The extensions file is written while the second argument list is built,
// so only after the request succeeded.
bool TestCertificates::makeSigned(const QString &name,
                                  const QString &commonName,
                                  const QString &issuer,
                                  Purpose purpose,
                                  const QString &subjectAltNames)
{
    // The extensions are handed over at signing time through -extfile; the request itself carries
    // only the subject.
    QStringList ext = {QStringLiteral("basicConstraints=critical,CA:FALSE"),
                       QStringLiteral("keyUsage=critical,digitalSignature,keyEncipherment"),
                       QStringLiteral("authorityKeyIdentifier=keyid")};
    if (purpose == ServerAuth) {
        ext << QStringLiteral("extendedKeyUsage=serverAuth");
        if (!subjectAltNames.isEmpty())
            ext << QStringLiteral("subjectAltName=") + subjectAltNames;
    } else {
        ext << QStringLiteral("extendedKeyUsage=clientAuth");
    }
    const QString csr = m_dir.filePath(name + QStringLiteral(".csr"));
    return newKeyAndRequest(name, commonName)
        && openssl({QStringLiteral("x509"),
                    QStringLiteral("-req"),
                    QStringLiteral("-in"),
                    csr,
                    QStringLiteral("-CA"),
                    certificatePath(issuer),
                    QStringLiteral("-CAkey"),
                    keyPath(issuer),
                    QStringLiteral("-set_serial"),
                    randomSerial(),
                    QStringLiteral("-days"),
                    kDays,
                    QStringLiteral("-sha256"),
                    QStringLiteral("-extfile"),
                    writeExtensions(name, ext),
                    QStringLiteral("-out"),
                    certificatePath(name)});
}

// A single "req -x509" call makes the key and the certificate together, without a request file.
// serialHex is given without a prefix: "1f" becomes "0x1f", and an empty one gets a random serial.
bool TestCertificates::makeSelfSigned(const QString &name,
                                      const QString &commonName,
                                      const QStringList &extensions,
                                      const QString &serialHex)
{
    QStringList args = {QStringLiteral("req"),
                        QStringLiteral("-x509"),
                        QStringLiteral("-newkey"),
                        QStringLiteral("rsa:2048"),
                        QStringLiteral("-nodes"),
                        QStringLiteral("-keyout"),
                        keyPath(name),
                        QStringLiteral("-out"),
                        certificatePath(name),
                        QStringLiteral("-subj"),
                        QStringLiteral("/CN=") + commonName,
                        QStringLiteral("-days"),
                        kDays,
                        QStringLiteral("-sha256"),
                        QStringLiteral("-set_serial"),
                        serialHex.isEmpty() ? randomSerial() : QStringLiteral("0x") + serialHex};
    // Each extension needs an -addext option of its own.
    for (const QString &line : extensions)
        args << QStringLiteral("-addext") << line;
    return openssl(args);
}

// Leaves the plain <name>.key in place and writes the encrypted copy beside it. The passphrase
// bytes are read as UTF-8. Returns an empty string when openssl fails, with the reason in m_error.
QString TestCertificates::encryptKey(const QString &name, const QByteArray &passPhrase)
{
    const QString out = m_dir.filePath(name + QStringLiteral("-encrypted.key"));
    const bool ok = openssl({QStringLiteral("pkey"),
                             QStringLiteral("-in"),
                             keyPath(name),
                             QStringLiteral("-aes256"),
                             QStringLiteral("-passout"),
                             QStringLiteral("pass:") + QString::fromUtf8(passPhrase),
                             QStringLiteral("-out"),
                             out});
    return ok ? out : QString();
}

QString TestCertificates::certificatePath(const QString &name) const
{
    return m_dir.filePath(name + QStringLiteral(".pem"));
}

QString TestCertificates::keyPath(const QString &name) const
{
    return m_dir.filePath(name + QStringLiteral(".key"));
}

// A missing or unreadable file reads as empty data, which holds no certificate, so the result is
// then a null certificate rather than an error. From a file with several certificates the first is
// taken.
QSslCertificate TestCertificates::certificate(const QString &name) const
{
    const QList<QSslCertificate> all = QSslCertificate::fromData(TestTools::readFile(certificatePath(name)));
    return all.isEmpty() ? QSslCertificate() : all.first();
}

// The algorithm is fixed to RSA to match the rsa:2048 keys made here. The file is read without a
// passphrase, so this is for <name>.key and not for the copy from encryptKey().
QSslKey TestCertificates::key(const QString &name) const
{
    return QSslKey(TestTools::readFile(keyPath(name)), QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey);
}

// The one place where the tool is run. m_error is written on failure and not cleared on success,
// so errorString() is meaningful only right after a call that returned false.
bool TestCertificates::openssl(const QStringList &args)
{
    const TestTools::Result result = TestTools::run(kOpenssl, args);
    if (!result.ok()) {
        m_error = QString::fromUtf8(result.describe());
        return false;
    }
    return true;
}

// -nodes leaves the key unencrypted, so neither this call nor the later signing stops to ask for a
// passphrase.
bool TestCertificates::newKeyAndRequest(const QString &name, const QString &commonName)
{
    return openssl({QStringLiteral("req"),
                    QStringLiteral("-new"),
                    QStringLiteral("-newkey"),
                    QStringLiteral("rsa:2048"),
                    QStringLiteral("-nodes"),
                    QStringLiteral("-keyout"),
                    keyPath(name),
                    QStringLiteral("-subj"),
                    QStringLiteral("/CN=") + commonName,
                    QStringLiteral("-out"),
                    m_dir.filePath(name + QStringLiteral(".csr"))});
}

// Writes one extension per line without a section header, which puts them in the default section
// that "x509 -extfile" reads when no section is named.
QString TestCertificates::writeExtensions(const QString &name, const QStringList &lines)
{
    const QString path = m_dir.filePath(name + QStringLiteral(".ext"));
    TestTools::writeFile(path, lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    return path;
}
