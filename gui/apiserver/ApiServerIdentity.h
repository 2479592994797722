#pragma once

#include <QtCore/QString>

// The certificate and private key that the local API server presents. They
// belong to the installation: made on first use, kept owner-only beside the
// settings, and made again when they are missing, unreadable, mismatched or
// about to expire.
class ApiServerIdentity
{
public:
    static constexpr char certificateFileName[] = "apiServerCert.pem";
    static constexpr char privateKeyFileName[] = "apiServerKey.pem";
    // Days the generated certificate is valid; renewed within the last one.
    static constexpr int validityDays = 3650;

    // True when a usable pair is at the two paths afterwards; else *error says why.
    static bool ensure(const QString &certificatePath, const QString &privateKeyPath, QString *error = nullptr);

    // Writes a new EC key (P-256) and a self-signed certificate for 127.0.0.1 and localhost.
    static bool generate(const QString &certificatePath, const QString &privateKeyPath, QString *error = nullptr);

    // The pair at the two paths can serve TLS now: an RSA or P-256 key that
    // matches a certificate valid for more than a day.
    static bool isUsable(const QString &certificatePath, const QString &privateKeyPath);
};
