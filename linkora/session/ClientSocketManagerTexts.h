// Texts of the local client channel's server (logger, function signatures of
// its log records, log lines, date formats), kept here so tests can compare them.
#pragma once

namespace ClientSocketManagerTexts
{

// This and the next two hold the same values as kTracewellInstance, kLoggerName and kModuleName in
// Linkora.cpp. They are separate constants, so a change on one side does not reach the other.
inline constexpr char tracewellInstance[] = "Default Tracewell";
inline constexpr char loggerName[] = "Linkora";
inline constexpr char moduleName[] = "LINKORA";

// The signatures are plain literals, not taken from the functions: renaming a method or changing
// its parameters leaves its text here as it was.
inline constexpr char sigInitServer[] = "int ClientSocketManager::initServer()";
inline constexpr char sigCloseServer[] = "void ClientSocketManager::closeServer()";
inline constexpr char sigGetServerPort[] = "int ClientSocketManager::getServerPort()";
inline constexpr char sigNewClient[] = "void ClientSocketManager::newClientConnected()";
inline constexpr char sigServerError[] = "void ClientSocketManager::serverSocketError(QAbstractSocket::SocketError)";
inline constexpr char sigHandleData[] = "void ClientSocketManager::handleClientData()";
inline constexpr char sigSendMessage[] = "void ClientSocketManager::sendMessage(const QString &, bool)";
inline constexpr char sigKeepAlive[] = "void ClientSocketManager::sendKeepAlive()";
inline constexpr char sigIdle[] = "void ClientSocketManager::noteTraffic(QTcpSocket *)";

inline constexpr char listenFailed[] = "Error listening on socket";
inline constexpr char closingTcpServer[] = "Closing TCP server";
inline constexpr char closingServer[] = "Closing server";
inline constexpr char serverClosed[] = "Server closed";
inline constexpr char serverNull[] = "TCP server is null";
inline constexpr char serverNotListening[] = "TCP server is not listening";
// Ends in a space, while otherUserRefused and unknownMessage stop at the colon.
inline constexpr char serverError[] = "Local server error: ";
inline constexpr char clientConnected[] = "New client connected to local socket";
inline constexpr char otherUserRefused[] = "Refused connection of another user, uid:";
inline constexpr char uidUnknown[] = "unknown";
inline constexpr char closingIdle[] = "Closing idle connection of GUI socket";
inline constexpr char requestTooSlow[] = "Request from GUI socket not finished in time, closing the connection";
inline constexpr char messageTooLarge[] = "Message from GUI socket too large, closing the connection";
inline constexpr char keepAliveReceived[] = "Keep alive received from GUI socket";
inline constexpr char unknownMessage[] = "Unknown message received from GUI socket:";
inline constexpr char sendFailed[] = "Error sending message. client";
inline constexpr char sendFailedOpen[] = "- open:";
inline constexpr char sendFailedValid[] = "- valid:";
inline constexpr char sendFailedWritable[] = "- writable:";
// The leading newline puts the text and what follows it on a new line of the record.
inline constexpr char sendFailedMessage[] = "\nTrying to send message:";
inline constexpr char sendingKeepAlive[] = "Sending GUI KeepAlive through local connection";

// Quoted letters are copied as they stand, and hh counts to 23 because no AM/PM mark is present:
// nine milliseconds past 14:07:05 ends in T14:07:05.009.
inline constexpr char dateFormat[] = "yyyy-MM-dd'T'hh:mm:ss.zzz";
// The quoted Z is only a letter and converts nothing. A time must already be in UTC when it is
// formatted, or local time gets labelled as UTC.
inline constexpr char utcDateFormat[] = "yyyy-MM-dd'T'hh:mm:ss.zzz'Z'";

} // namespace ClientSocketManagerTexts
