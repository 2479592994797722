#pragma once

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

// A throw-away OpenPGP signing key made by gpg in a private GNUPGHOME.
class TestSigner
{
public:
    TestSigner();
    ~TestSigner();

    // False when gpg is missing or fails; errorString() says why.
    bool generate(const QString &name);
    QString errorString() const
    {
        return m_error;
    }
    // Writes the public key as a keyring file that gpgv reads.
    bool exportKeyring(const QString &path);
    // A detached binary signature of file.
    bool sign(const QString &file, const QString &signaturePath);
    QByteArray signature(const QByteArray &data);

    static bool available();

private:
    bool gpg(const QStringList &args, QByteArray *out = nullptr, const QByteArray &input = QByteArray());

    QTemporaryDir m_home;
    QString m_error;
};
