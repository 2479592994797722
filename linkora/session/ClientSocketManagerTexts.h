// Texts of the local client channel's server (logger, function signatures of
// its log records, log lines, date formats), kept here so tests can compare them.
#pragma once

namespace ClientSocketText
{

constexpr char tracewellInstance[] = "Default Tracewell";
constexpr char loggerName[] = "Linkora";
constexpr char moduleName[] = "LINKORA";

constexpr char sigInitServer[] = "int ClientSocketManager::initServer()";
constexpr char sigCloseServer[] = "void ClientSocketManager::closeServer()";
constexpr char sigGetServerPort[] = "int ClientSocketManager::getServerPort()";
constexpr char sigNewClient[] = "void ClientSocketManager::newClientConnected()";
constexpr char sigServerError[] = "void ClientSocketManager::serverSocketError(QAbstractSocket::SocketError)";
constexpr char sigHandleData[] = "void ClientSocketManager::handleClientData()";
constexpr char sigSendMessage[] = "void ClientSocketManager::sendMessage(const QString &, bool)";
constexpr char sigKeepAlive[] = "void ClientSocketManager::sendKeepAlive()";
constexpr char sigIdle[] = "void ClientSocketManager::noteTraffic(QTcpSocket *)";

constexpr char listenFailed[] = "Error listening on socket";
constexpr char closingTcpServer[] = "Closing TCP server";
constexpr char closingServer[] = "Closing server";
constexpr char serverClosed[] = "Server closed";
constexpr char serverNull[] = "TCP server is null";
constexpr char serverNotListening[] = "TCP server is not listening";
constexpr char serverError[] = "Local server error: ";
constexpr char clientConnected[] = "New client connected to local socket";
constexpr char otherUserRefused[] = "Refused connection of another user, uid:";
constexpr char uidUnknown[] = "unknown";
constexpr char closingIdle[] = "Closing idle connection of GUI socket";
constexpr char requestTooSlow[] = "Request from GUI socket not finished in time, closing the connection";
constexpr char messageTooLarge[] = "Message from GUI socket too large, closing the connection";
constexpr char keepAliveReceived[] = "Keep alive received from GUI socket";
constexpr char unknownMessage[] = "Unknown message received from GUI socket:";
constexpr char sendFailed[] = "Error sending message. client";
constexpr char sendFailedOpen[] = "- open:";
constexpr char sendFailedValid[] = "- valid:";
constexpr char sendFailedWritable[] = "- writable:";
constexpr char sendFailedMessage[] = "\nTrying to send message:";
constexpr char sendingKeepAlive[] = "Sending GUI KeepAlive through local connection";

constexpr char dateFormat[] = "yyyy-MM-dd'T'hh:mm:ss.zzz";
constexpr char utcDateFormat[] = "yyyy-MM-dd'T'hh:mm:ss.zzz'Z'";

} // namespace ClientSocketText
