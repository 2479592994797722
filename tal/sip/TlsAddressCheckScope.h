// The stack matches a server's certificate against the host text of the URI it connects to and
// never reads the certificate's IP-address entries, so a server given by its address fails with
// a standard certificate for that address. The stack makes its TLS contexts inside its start
// (in a thread of its own), and gives nobody access to them. While a TlsAddressCheckScope lives,
// the TLS contexts the process makes are noted; arm() then gives those of the stack a check of
// their own on outgoing connections: the server's certificate must hold an IP-address entry
// equal to the address connected to (no common name or DNS entry stands in for an address).
// Meant for a stack whose own name match is switched off; its chain and date checks stay.
#pragma once

#include <QtCore/QStringList>

class EngineSettings;

class TlsAddressCheckScope
{
public:
    TlsAddressCheckScope();
    ~TlsAddressCheckScope();
    TlsAddressCheckScope(const TlsAddressCheckScope &) = delete;
    TlsAddressCheckScope &operator=(const TlsAddressCheckScope &) = delete;

    // Gives the stack's contexts made since the scope began the address check; how many got it.
    int arm();

    // Whether every server given (empty or 0.0.0.0: none) is an IP address, and at least one is.
    static bool allGivenByAddress(const QStringList &servers);
    // The proxies and registrars of the settings and their accounts.
    static QStringList configuredServers(EngineSettings &settings);
};
