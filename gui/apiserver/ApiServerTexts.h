// Wire and log texts of the local API server and of its installation's key
// and certificate, kept here so tests can compare them.
#pragma once

namespace ApiServerTexts
{

// Log prefixes.
constexpr char sigConstructor[] = "ClientApiServer::ClientApiServer";
constexpr char sigConnection[] = "ClientApiServer::handleClientConnection";
constexpr char sigData[] = "ClientApiServer::handleClientData";
constexpr char sigDisconnection[] = "ClientApiServer::handleClientDisconnection";

// Request framing.
constexpr char requestStart[] = "<zpbx_request>";
constexpr char requestEnd[] = "</zpbx_request>";
constexpr char pwdStart[] = "<pwd_md5>";
constexpr char pwdEnd[] = "</pwd_md5>";

// Replies.
constexpr char replyNotFound[] = "HTTP/1.1 404 Not Found\n";
constexpr char replyHead[] = "HTTP/1.1 200 OK\nAccess-Control-Allow-Origin: *\n\n<?xml version=\"1.0\"?>";
constexpr char msgSuccess[] = "Success";
constexpr char msgNoActiveCalls[] = "No active calls";
constexpr char msgNoSuchQueue[] = "No such queue";
constexpr char msgAuthFailed[] = "Error - Authentication failed";
constexpr char msgUnknownCommand[] = "Unknown command";
// Code 1 for commands that the window cannot carry out now.
constexpr char msgNotConnected[] = "Not connected";
constexpr char msgInvalidNumber[] = "Invalid number";
constexpr char msgNotAvailable[] = "Not available";
constexpr char errorElement[] = "error";
constexpr char unknownUid[] = "unknown";

// Log lines.
constexpr char logSslNotSupported[] = "SSL NOT SUPPORTED";
constexpr char logBinding[] = "Binding ZCTI on desired port";
constexpr char logCannotBind[] = "Cannot bind ZCTI on desired port... aborting";
constexpr char logConnectionRequested[] = "Connection requested";
constexpr char logBadServer[] = "BAD SERVER";
constexpr char logInvalidSocket[] = "INVALID SOCKET";
constexpr char logNullSocket[] = "socket is NULL";
constexpr char logRequestFrom[] = "Action Url received from";
constexpr char logNotPost[] = "Action Url is not a POST request. Discarding it...";
constexpr char logNoRequestTag[] = "Action Url doesn't start with the expected tag. Discarding it...";
constexpr char logQueueInfo[] = "Getting Info about Queue:";
constexpr char logNotLoopback[] = "Refused connection from a non-loopback address:";
constexpr char logOtherUser[] = "Refused connection of another user, uid:";
constexpr char logOversized[] = "Closing connection: request larger than the limit, from";
constexpr char logIdle[] = "Closing idle connection from";
constexpr char logBytesInAll[] = "bytes in all";

// Key and certificate of the installation.
constexpr char keyGenerationFailed[] = "RSA key generation failed";
constexpr char certificateFailed[] = "Certificate generation failed";
constexpr char pemFailed[] = "PEM encoding failed";
constexpr char cannotCreateFolder[] = "Cannot create folder ";
constexpr char cannotWrite[] = "Cannot write ";

} // namespace ApiServerTexts
