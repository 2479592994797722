// The stack matches a server's certificate against the host text of the URI it connects to and
// never reads the certificate's IP-address entries, so a server given by its address fails with
// a standard certificate for that address. The stack makes its TLS contexts inside its start
// (in a thread of its own), and gives nobody access to them. While a TlsAddressCheckScope lives,
// the TLS contexts the process makes are noted; arm() then gives those of the stack a check of
// their own on outgoing connections: the server's certificate must hold an IP-address entry
// equal to the address connected to (no common name or DNS entry stands in for an address).
// Meant for a stack whose own name match is switched off; its chain and date checks stay.
// Armed contexts also have their failed outgoing handshakes watched: the reason is kept for
// takeHandshakeFailure(), and the connection is ended at once (the stack would keep it, and the
// requests queued on it, until the server gives up).
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

class EngineSettings;

class TlsAddressCheckScope
{
public:
    TlsAddressCheckScope();
    ~TlsAddressCheckScope();
    TlsAddressCheckScope(const TlsAddressCheckScope &) = delete;
    TlsAddressCheckScope &operator=(const TlsAddressCheckScope &) = delete;

    // Gives the stack's contexts made since the scope began the handshake watch and, with
    // checkAddress, the address check; how many got them.
    int arm(bool checkAddress = true);

    // The last failed outgoing handshake with host since the last call (a TAL::TlsFailureReason
    // and the TLS library's words for it); false when none failed. A host that is not an address
    // takes the last failure with any server.
    static bool takeHandshakeFailure(const QString &host, int &reason, QString &text);
    // How many outgoing handshakes with host (not an address: with any server) have failed.
    static quint64 handshakeFailureCount(const QString &host);

    // Whether every server given (empty or 0.0.0.0: none) is an IP address, and at least one is.
    static bool allGivenByAddress(const QStringList &servers);
    // The proxies and registrars of the settings and their accounts.
    static QStringList configuredServers(EngineSettings &settings);
};
