// The CAs the chat engine trusts beyond the platform's, as files for the
// chat library. Reading the platform's CAs is most of a connection's set-up,
// so it is done once per process, and the files are written once for each CA
// set of the process: every engine shares them while the set stays the same.
#pragma once

#include <QtCore/QList>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslCertificate>

#include <memory>
#include <string>
#include <vector>

class TrustedCaFiles
{
public:
    // The files of the process's current CA set (its default TLS
    // configuration's, where the program adds the PBX's), less the platform's:
    // null when they cannot be written. The files stay while it is held.
    static std::shared_ptr<const TrustedCaFiles> current();

    const std::vector<std::string> &paths() const
    {
        return m_paths;
    }

private:
    QList<QSslCertificate> m_cas; // the set they were written for
    QTemporaryDir m_dir;
    std::vector<std::string> m_paths;

    TrustedCaFiles();
    bool write(const QList<QSslCertificate> &cas);
};
