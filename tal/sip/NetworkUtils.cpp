#include "NetworkUtils.h"

#include <QtNetwork/QNetworkConfigurationManager>
#include <QtNetwork/QNetworkInterface>
#include <QtNetwork/QUdpSocket>

#include <chrono>
#include <future>
#include <memory>
#include <netdb.h>
#include <string>
#include <sys/socket.h>
#include <thread>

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
    QHostAddress address(host);
    if (address.isNull()) {
        // A name is looked up aside: Qt's wait would look it up in this thread however long a
        // silent name server keeps the system's resolver, beyond the caller's time.
        auto found = std::make_shared<std::promise<QHostAddress>>();
        std::future<QHostAddress> lookup = found->get_future();
        std::thread([name = host.toStdString(), found] {
            addrinfo hints{};
            hints.ai_socktype = SOCK_DGRAM;
            addrinfo *list = nullptr;
            QHostAddress first;
            if (getaddrinfo(name.c_str(), nullptr, &hints, &list) == 0 && list)
                first = QHostAddress(list->ai_addr);
            if (list)
                freeaddrinfo(list);
            found->set_value(first);
        }).detach();
        if (lookup.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready)
            return QString();
        address = lookup.get();
        if (address.isNull())
            return QString();
    }
    QUdpSocket socket;
    socket.connectToHost(address, 5060);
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
