/*
 * Writes the configured CAs that the platform lacks to a temporary directory, one PEM file each,
 * and shares the result. current compares the default TLS configuration with the set last written
 * and builds a new object only when they differ. Callers holding the older object keep its
 * directory alive.
 */
#include "TrustedCaFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtNetwork/QSslConfiguration>

#include <set>

namespace
{
// Held through the whole of current, so it guards the shared pointer and lets one thread at a time
// write files.
QMutex g_mutex;

// The platform's CAs, read at the first use.
const std::set<QByteArray> &platformCas()
{
    static const std::set<QByteArray> cas = [] {
        std::set<QByteArray> ders;
        for (const QSslCertificate &ca : QSslConfiguration::systemCaCertificates())
            ders.insert(ca.toDer());
        return ders;
    }();
    return cas;
}
} // namespace

TrustedCaFiles::TrustedCaFiles()
    : m_dir(QDir::tempPath() + QStringLiteral("/xmpp-ca-XXXXXX"))
{
}

std::shared_ptr<const TrustedCaFiles> TrustedCaFiles::current()
{
    static std::shared_ptr<const TrustedCaFiles> last;
    const QList<QSslCertificate> cas = QSslConfiguration::defaultConfiguration().caCertificates();
    QMutexLocker lock(&g_mutex);
    if (last && last->m_cas == cas)
        return last;
    std::shared_ptr<TrustedCaFiles> files(new TrustedCaFiles);
    if (!files->write(cas))
        return nullptr;
    last = files;
    return last;
}

bool TrustedCaFiles::write(const QList<QSslCertificate> &cas)
{
    // gloox trusts the platform's CAs itself and reads one certificate from
    // each further file: the others go one to a file.
    if (!m_dir.isValid())
        return false;
    std::set<QByteArray> written = platformCas();
    for (const QSslCertificate &ca : cas) {
        // The insert skips both platform CAs and repeats, and file numbers follow m_paths, so they
        // stay without gaps: ca-0, ca-1.
        if (ca.isNull() || !written.insert(ca.toDer()).second)
            continue;
        QFile file(m_dir.filePath(QStringLiteral("ca-%1.pem").arg(m_paths.size())));
        const QByteArray pem = ca.toPem();
        if (!file.open(QIODevice::WriteOnly) || file.write(pem) != pem.size())
            return false;
        m_paths.push_back(QFile::encodeName(file.fileName()).toStdString());
    }
    // Keeps the skipped CAs too, since current compares the whole list.
    m_cas = cas;
    return true;
}
