#include "ClientSocketManager.h"

// The channel is not built yet: it never listens.

ClientSocketManager::ClientSocketManager(const QString &logDirectory, QObject *parent)
    : QObject(parent)
    , m_logDirectory(logDirectory)
{
}

ClientSocketManager::~ClientSocketManager() = default;

int ClientSocketManager::initServer()
{
    return 0;
}

void ClientSocketManager::closeServer()
{
}

int ClientSocketManager::getServerPort()
{
    return 0;
}

void ClientSocketManager::sendMessage(const QString &)
{
}
