#include "ZctisDownloader.h"

#include <QtNetwork/QSslSocket>

// Downloads are not built yet: start() opens nothing.

ZctisDownloader::ZctisDownloader(QObject *parent)
    : QObject(parent)
{
}

ZctisDownloader::~ZctisDownloader() = default;

void ZctisDownloader::setServer(const QString &address, quint16 port)
{
    m_serverAddress = address;
    m_serverPort = port;
}

void ZctisDownloader::setAccessToken(const QString &token)
{
    m_accessToken = token;
}

void ZctisDownloader::start()
{
}

void ZctisDownloader::abort()
{
    if (!m_socket)
        return;
    m_socket->disconnect();
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
}
