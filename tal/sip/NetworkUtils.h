// Questions the engine asks of the host's network: local addresses, routes, ports.
#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtNetwork/QHostAddress>

class QNetworkConfigurationManager;

class NetworkUtils : public QObject
{
    Q_OBJECT
public:
    NetworkUtils();
    ~NetworkUtils() override;

    // Local address the routing picks toward host; empty when not reached within timeoutMs.
    static QString findIpUsedToReachAddress(const QString &host, unsigned short timeoutMs);
    // The configured address, or for none or "0.0.0.0" the one that reaches the server: the
    // address signalling binds to, and so the media sockets; "0.0.0.0" when no route is found.
    static QString bindAddressToward(const QString &configured, const QString &server);
    static QList<QHostAddress> getHostAddressList();
    static QStringList getAddressStringList();
    // The IPv4 addresses of a list that are neither loopback nor link-local, in order.
    static QList<QHostAddress> filterUsableAddresses(const QList<QHostAddress> &addresses);
    static bool isValidPort(int port);
    static bool isValidUnprivilegedPort(int port);

Q_SIGNALS:
    void networkConfigurationChanged();

private:
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QNetworkConfigurationManager *m_manager;
    QT_WARNING_POP
};
