#include "NetworkUtils.h"

#include <QtNetwork/QNetworkConfigurationManager>
#include <QtNetwork/QNetworkInterface>
#include <QtNetwork/QUdpSocket>

// The configuration manager is Qt 5's only signal of a changed network set-up.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
NetworkUtils::NetworkUtils()
    : m_manager(new QNetworkConfigurationManager())
{
    connect(m_manager,
            &QNetworkConfigurationManager::configurationChanged,
            this,
            &NetworkUtils::networkConfigurationChanged);
}

NetworkUtils::~NetworkUtils()
{
    m_manager->deleteLater();
}
QT_WARNING_POP

QString NetworkUtils::findIpUsedToReachAddress(const QString &host, unsigned short timeoutMs)
{
    // A connected UDP socket sends nothing; it only makes the system choose the route.
    // The socket is released here rather than left to an event loop the caller may not run.
    QUdpSocket socket;
    socket.connectToHost(host, 5060, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    socket.waitForConnected(timeoutMs);
    if (socket.state() != QAbstractSocket::ConnectedState)
        return QString();
    return socket.localAddress().toString();
}

QList<QHostAddress> NetworkUtils::filterUsableAddresses(const QList<QHostAddress> &addresses)
{
    QList<QHostAddress> kept;
    for (const QHostAddress &a : addresses) {
        if (a == QHostAddress(QHostAddress::LocalHost) || a.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        if (a.toString().startsWith(QLatin1String("169.254")))
            continue;
        kept.append(a);
    }
    return kept;
}

QString NetworkUtils::bindAddressToward(const QString &configured, const QString &server)
{
    if (!configured.isEmpty() && configured != QLatin1String("0.0.0.0"))
        return configured;
    const QString toward =
        server.isEmpty() || server == QLatin1String("0.0.0.0") ? QString() : findIpUsedToReachAddress(server, 100);
    return toward.isEmpty() ? QStringLiteral("0.0.0.0") : toward;
}

QList<QHostAddress> NetworkUtils::getHostAddressList()
{
    return filterUsableAddresses(QNetworkInterface::allAddresses());
}

QStringList NetworkUtils::getAddressStringList()
{
    QStringList texts;
    const QList<QHostAddress> addresses = getHostAddressList();
    for (const QHostAddress &a : addresses)
        texts.append(a.toString());
    return texts;
}

bool NetworkUtils::isValidPort(int port)
{
    return port >= 0 && port <= 65535;
}

bool NetworkUtils::isValidUnprivilegedPort(int port)
{
    return port == 0 || (port >= 1025 && port <= 65535);
}
