#pragma once

#include "SslServer.h"

// The local API server; its requests come with the API server.
class ClientApiServer : public SslServer
{
    Q_OBJECT
public:
    using SslServer::SslServer;
};
