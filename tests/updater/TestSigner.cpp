/*
 * Creates a signing key and detached signatures for tests by running the gpg tools on a temporary
 * home folder, apart from the user's own keys. generate() must come first, since exporting and
 * signing use the key it puts there. A failed gpg call leaves its description in m_error.
 */
#include "TestSigner.h"

#include "TestTools.h"

#include <QtCore/QFile>

TestSigner::TestSigner()
    : m_home(QDir::tempPath() + QStringLiteral("/gpgXXXXXX"))
{
}

TestSigner::~TestSigner()
{
    // Ends the background processes gpg started for this home, while the folder still exists:
    // m_home is destroyed only after this body.
    TestTools::run(QStringLiteral("gpgconf"),
                   {QStringLiteral("--homedir"), m_home.path(), QStringLiteral("--kill"), QStringLiteral("all")});
}

bool TestSigner::available()
{
    return TestTools::available(QStringLiteral("gpg")) && TestTools::available(QStringLiteral("gpgv"));
}

bool TestSigner::gpg(const QStringList &args, QByteArray *out, const QByteArray &input)
{
    // Batch mode and loopback entry keep gpg from opening a prompt, which would block an
    // unattended run.
    QStringList all{QStringLiteral("--homedir"),
                    m_home.path(),
                    QStringLiteral("--batch"),
                    QStringLiteral("--yes"),
                    QStringLiteral("--pinentry-mode"),
                    QStringLiteral("loopback"),
                    QStringLiteral("--passphrase"),
                    QString()};
    all += args;
    const TestTools::Result result = TestTools::run(QStringLiteral("gpg"), all, input, 60000);
    if (!result.ok()) {
        m_error = QString::fromLocal8Bit(result.describe());
        return false;
    }
    if (out)
        *out = result.out;
    return true;
}

bool TestSigner::generate(const QString &name)
{
    if (!m_home.isValid()) {
        m_error = m_home.errorString();
        return false;
    }
    return gpg({QStringLiteral("--quick-gen-key"),
                QStringLiteral("%1 <%1@updates.test>").arg(name),
                QStringLiteral("ed25519"),
                QStringLiteral("sign"),
                QStringLiteral("never")});
}

bool TestSigner::exportKeyring(const QString &path)
{
    QByteArray key;
    // An export without any bytes counts as a failure, so no empty keyring is written.
    return gpg({QStringLiteral("--export")}, &key) && !key.isEmpty() && TestTools::writeFile(path, key);
}

bool TestSigner::sign(const QString &file, const QString &signaturePath)
{
    return gpg({QStringLiteral("--output"), signaturePath, QStringLiteral("--detach-sign"), file});
}

QByteArray TestSigner::signature(const QByteArray &data)
{
    QByteArray out;
    // An empty result means that signing failed.
    if (!gpg({QStringLiteral("--detach-sign")}, &out, data))
        return QByteArray();
    return out;
}
