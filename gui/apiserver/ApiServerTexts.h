// Wire and log texts of the local API server and of its installation's key
// and certificate, kept here so tests can compare them.
#pragma once

namespace ApiServerTexts
{

// Log prefixes.
inline constexpr char sigConstructor[] = "ClientApiServer::ClientApiServer";
inline constexpr char sigConnection[] = "ClientApiServer::handleClientConnection";
inline constexpr char sigData[] = "ClientApiServer::handleClientData";

// Request framing.
inline constexpr char requestStart[] = "<zpbx_request>";
// Found anywhere in the gathered bytes, this ends the wait for more, whatever Content-Length says.
inline constexpr char requestEnd[] = "</zpbx_request>";
// maskedRequest() cuts what stands between this and pwdEnd, matched exactly. Both must stay in
// step with the tag name that authenticated() reads, or the hash would reach the log.
inline constexpr char pwdStart[] = "<pwd_md5>";
inline constexpr char pwdEnd[] = "</pwd_md5>";

// Replies.
inline constexpr char replyNotFound[] = "HTTP/1.1 404 Not Found\n";
// The blank line ends the headers. No Content-Length is sent, so the client knows the reply is
// whole when the connection closes.
inline constexpr char replyHead[] = "HTTP/1.1 200 OK\nAccess-Control-Allow-Origin: *\n\n<?xml version=\"1.0\"?>";
inline constexpr char msgSuccess[] = "Success";
inline constexpr char msgNoActiveCalls[] = "No active calls";
inline constexpr char msgNoSuchQueue[] = "No such queue";
// One text for a wrong user name and a wrong hash, so the reply does not tell which it was.
inline constexpr char msgAuthFailed[] = "Error - Authentication failed";
inline constexpr char msgUnknownCommand[] = "Unknown command";
// Code 1 for commands that the window cannot carry out now.
inline constexpr char msgNotConnected[] = "Not connected";
inline constexpr char msgInvalidNumber[] = "Invalid number";
inline constexpr char msgNotAvailable[] = "Not available";
// Names the reply when the document's first tag is no plain name, and whenever the command is
// unknown.
inline constexpr char errorElement[] = "error";
// Logged in place of a number when the peer's uid could not be found out.
inline constexpr char unknownUid[] = "unknown";

// Log lines.
inline constexpr char logSslNotSupported[] = "SSL NOT SUPPORTED";
inline constexpr char logBinding[] = "Binding ZCTI on desired port";
inline constexpr char logCannotBind[] = "Cannot bind ZCTI on desired port... aborting";
inline constexpr char logConnectionRequested[] = "Connection requested";
inline constexpr char logBadServer[] = "BAD SERVER";
inline constexpr char logInvalidSocket[] = "INVALID SOCKET";
inline constexpr char logNullSocket[] = "socket is NULL";
inline constexpr char logRequestFrom[] = "Action Url received from";
inline constexpr char logNotPost[] = "Action Url is not a POST request. Discarding it...";
inline constexpr char logNoRequestTag[] = "Action Url doesn't start with the expected tag. Discarding it...";
inline constexpr char logQueueInfo[] = "Getting Info about Queue:";
inline constexpr char logNotLoopback[] = "Refused connection from a non-loopback address:";
inline constexpr char logOtherUser[] = "Refused connection of another user, uid:";
inline constexpr char logOversized[] = "Closing connection: request larger than the limit, from";
inline constexpr char logIdle[] = "Closing idle connection from";
// Ends the tail of a shortened request, as in "... (1200 bytes in all)".
inline constexpr char logBytesInAll[] = "bytes in all";

// Key and certificate of the installation.
inline constexpr char keyGenerationFailed[] = "EC key generation failed";
inline constexpr char certificateFailed[] = "Certificate generation failed";
inline constexpr char pemFailed[] = "PEM encoding failed";
inline constexpr char cannotCreateFolder[] = "Cannot create folder ";
inline constexpr char cannotWrite[] = "Cannot write ";

} // namespace ApiServerTexts
