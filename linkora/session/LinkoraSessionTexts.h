// Texts and fixed values of the library object's session (thread, reasons of
// a disconnection, log and dump files), kept here so tests can compare them.
#pragma once

#include <QtCore/QtGlobal>

namespace LinkoraSessionText
{

constexpr char threadName[] = "LinkoraThread";
constexpr char reasonUserRequest[] = "UserRequest";
constexpr char reasonUnknown[] = "Unkown";
constexpr char reasonNetworkError[] = "NetworkError";
constexpr char reasonNoCapability[] = "NoCapability";
constexpr char reasonConnectionTimeout[] = "ConnectionTimeout";
constexpr char reasonWrongConfig[] = "WrongConfig";
constexpr char reasonInvalidRedirect[] = "WrongConfig - Incomplete redirect target";
constexpr char mainLogFile[] = "/linkoraLog.txt";
constexpr char dumpDirectory[] = "msgDump";
constexpr char dumpFile[] = "/msgDump/linkoraMsg.log";
constexpr char dumpSent[] = "Sent: >>>\n";
constexpr char dumpFailed[] = "Failed to send: !!!\n";
constexpr char dumpReceived[] = "Received: <<<\n";
constexpr char notImplemented[] = "not implemented";
// Logged when a call queued to the library thread could not be delivered.
constexpr char invokeFailed[] = "invoke method failed!";

// Life cycle of the library object and its thread.
constexpr char ctorSig[] = "Linkora::Linkora(QString, QString, QString, QString, QString, QString)";
constexpr char initSig[] = "bool Linkora::init()";
constexpr char runSig[] = "void Linkora::run()";
constexpr char shutdownSig[] = "bool Linkora::shutdown()";
constexpr char osSwInfoMissing[] = "OS and/or SW info are missing!";
constexpr char deviceIdMissing[] = "deviceId is missing!";
constexpr char sslSupported[] = "SSL supported:";
constexpr char textTrue[] = "true";
constexpr char textFalse[] = "false";
constexpr char builtWith[] = "- built with";
constexpr char runningWith[] = "- running with";
constexpr char movingToThread[] = "Now moving linkora to its own thread";
constexpr char creatingApplication[] = "Creating new QCoreApplication";
constexpr char connectionFailed[] = "signal-slot connection failed!";
constexpr char shutdownWaiting[] = "Finished, waiting for thread to be finished...";
constexpr char shutdownFinished[] = "Thread is Finished, now we can safely delete the Linkora.";
constexpr char destroyingLinkora[] = "Destoying Linkora";
constexpr char destroyingLinkoraLog[] = "Destroing Linkora";
constexpr char destroyingSocket[] = "Destroying socket";
constexpr char timerKeepAliveStop[] = "Stop keep alive timer";
constexpr char timerKeepAliveAckStop[] = "Stop keep alive ack timer";
constexpr char timerGuiKeepAliveStop[] = "Stop GUI keep alive timer";
constexpr char timerPeriodicDataStop[] = "Stop periodic data update timer";
constexpr char timerPhoneBookStop[] = "Stop phonebook update timer";
constexpr char closingClientSocketManager[] = "Closing ClientSocketManager";
constexpr char closingXmppClient[] = "Close XmppClient";
constexpr char chatThreadBusy[] = "The chat client's thread is still busy: it is left to the end of the process";
constexpr char deletingPersistence[] = "Delete persistence manager";
constexpr char deletingXmlParser[] = "Delete XML parser";
constexpr char stoppingTracewell[] = "Stop Tracewell";
constexpr char beforeEventLoopExit[] = "before Linkora evloop exit";
constexpr char afterEventLoopExit[] = "after Linkora evloop exit";
constexpr char osSwInfoNotSet[] = "OS and/or SW info are not set";
constexpr char deviceIdNotSet[] = "deviceId is not set";
constexpr char threadStarted[] = "Thread started";
constexpr char outlookNotBuilt[] = "Outlook support is not built!";

// Connection and login.
constexpr char sslErrorSig[] = "void Linkora::handleSslError(const QList<QSslError> &)";
constexpr char sslError[] = "SSL error:";
constexpr char apiVersionOnBanner[] = "Received banner with API version. server:";
constexpr char apiVersionOnLogin[] = "Received API version on login. server:";
constexpr char apiVersionClient[] = "- client:";
constexpr char authTokenSig[] = "void Linkora::onAuthTokenReceived(const QString &, const QDateTime &)";
constexpr char authTokenArrived[] = "Auth token arrived";
constexpr char authTokenErrorSig[] = "void Linkora::onAuthTokenError(const QString &)";
constexpr char authTokenDropped[] = "Download dropped, no token:";
constexpr char connectToServerSig[] =
    "bool Linkora::connectToServer(QString, QString, QString, LINKORA::AppMode, QString, quint16)";
constexpr char connectingToServer[] = "Connecting to server @ ip";
constexpr char connectingPort[] = "and port";
constexpr char connectingTail[] = "...";
constexpr char initSslSocketSig[] = "void Linkora::initSslSocket()";
constexpr char socketOpen[] = "Sock is open:";
constexpr char socketValid[] = " - Sock is valid:";
constexpr char authWhenConnected[] = "Trying to send authentication when already connected.";
constexpr char authTooEarly[] = "Trying to send authentication too early. Last login attempt at %1; current time is %2";
constexpr char authAlreadySent[] = "Authentication already sent on this connection.";
constexpr char sendingAuth[] = "Sending auth to CTIServer - username:";
constexpr char sendingAuthOs[] = "- OS:";
constexpr char sendingAuthSoftware[] = "- software:";
constexpr char sendingAuthDevice[] = "- device ID:";
constexpr char loginFailedExitCode[] = "Login failed with exitcode ";
constexpr char loginFailedReason[] = " - Reason: ";
constexpr char noCapabilities[] = "Logged user has no capabilities";
constexpr char loginSucceeded[] = "login succeded! exten:";
constexpr char loginMode[] = "mode:";
constexpr char loginInfo[] = "received login info. ccrole:";
constexpr char loginFeatures[] = "features:";
constexpr char gettingServiceCodes[] = "Getting service code list";
constexpr char sendingLogout[] = "Sending logout to Zeltrona";
constexpr char disconnectingReason[] = "Disconnecting from Zeltrona due to reason";
constexpr char serverDisconnectionSig[] = "void Linkora::handleServerDisconnection()";
constexpr char socketDisconnected[] = "Socket disconnected";
constexpr char tcpErrorSig[] = "void Linkora::handleTcpError()";
constexpr char tcpError[] = "TCP socket reported an error:";
constexpr char tcpErrorSeparator[] = "-";
constexpr char requestingAccessToken[] = "Requesting access token...";
constexpr char gettingAuthToken[] = "Getting authentication token";

// Inbound messages.
constexpr char loggedOffReason[] = "Logged off with reason: ";
constexpr char invalidIdentityList[] = "Invalid Identity list received";
constexpr char invalidBuddyIdentityList[] = "Invalid BuddyIdentity list received";
constexpr char invalidIdentity[] = "Invalid Identity received";
constexpr char identityMoreEntries[] = "Got Identity message containing more entries!";
constexpr char invalidGeneralPhoneBook[] = "Invalid General PhoneBook received";
constexpr char validPhoneBook[] = "Received a valid phonebook, going to update contacts...";
constexpr char invalidExtenPhoneBook[] = "Invalid Exten PhoneBook received";
constexpr char validExtenPhoneBook[] = "Received a valid exten pbook, going to update contacts...";
constexpr char invalidExtenStatus[] = "Invalid exten status received";
constexpr char extenStatusMoreEntries[] = "Got ExtenStatus message containing more entries!";
constexpr char cdrReceived[] = "received cdr from zctis";
constexpr char validCdrReceived[] = "VALID CDR received from zctis with ";
constexpr char validCdrEntries[] = " entries";
constexpr char persistingCdr[] = "persisting cdr";
constexpr char emittingUnpersistedCdr[] = "emitting unpersisted cdr";
constexpr char invalidCCReport[] = "Invalid CCReport msg received";
constexpr char ccReportFailed[] = "CallCenter report generation failed";
constexpr char validCtiConfiguration[] = "Valid CTI configuration msg received:";
constexpr char sipRegistrar[] = "-- Registrar ";
constexpr char sipProxy[] = "-- Proxy ";
constexpr char invalidServiceStatusList[] = "Invalid service status list msg received";
constexpr char invalidServiceStatus[] = "Invalid service status msg received";
constexpr char probeReceived[] = "Probe received! reply with a KeepAlive...";
constexpr char keepAliveAckReceived[] = "Keep Alive Ack received. We are still online!";
constexpr char invalidAuthToken[] = "Invalid authentication token message received";
constexpr char errorMessageReason[] = "Error message received - reason:";
constexpr char errorMessageRequest[] = "- request was:";
constexpr char unhandledMessage[] = "UNHANDLED: ";
constexpr char redirectIncomplete[] = "Got a redirect msg without server IP or port, disconnecting";
constexpr char redirectLoop[] = "Got the same server IP:port in redirect msg, disconnecting the client to avoid loop!";
constexpr char redirectingTo[] = "Redirecting client to server IP";
constexpr char minApiVersion[] = "Min API version:";
constexpr char currentApiVersion[] = "Current API version:";

// Transport to the server and the local client channel.
constexpr char sendOnNullSocket[] = "Trying to send a request on a NULL socket";
constexpr char readInvalidSocket[] = "Invalid socket from which read data";
constexpr char serverReported[] = "Server reported:\n";
constexpr char injectedMessage[] = "Injected message: \n";
constexpr char framerSig[] = "void Linkora::handleFramerError(int)";
constexpr char droppedOverlong[] = "Dropped a server message longer than the framer's bound; it began: ";
constexpr char droppedUnfinished[] = "Dropped unfinished server text before a new message; it began: ";
constexpr char restartingTcpServer[] = "Restarting local TCP server";
constexpr char invalidClientSocketManager[] = "Invalid ClientSocketManager instance";

// Keep-alives.
constexpr char keepAliveSent[] = "Keep alive sent";
constexpr char guiKeepAliveEnabled[] = "Enabled";
constexpr char guiKeepAliveDisabled[] = "Disabled";
constexpr char guiKeepAlive[] = "GUI KeepAlive";
constexpr char guiKeepAliveRequested[] = "GUI KeepAlive explicitly requested";
constexpr char guiKeepAliveAcked[] = "GUI KeepAlive acked.";
constexpr char guiKeepAliveOff[] = "Trying to send a GUI KeepAlive, but it's disabled.";
constexpr char sendingGuiKeepAlive[] = "Sending GUI KeepAlive";
constexpr char keepAliveTimedOut[] = "Connection timed-out: no ACK received to KeepAlive message";
constexpr char loginTimedOut[] = "Connection timed-out: no reply received to the login";
constexpr quint16 defaultServerPort = 5039;
// Window for the login reply and for a keep-alive acknowledgement.
constexpr int connectionTimeoutMs = 15000;
// What one read takes off the socket at most: a flood arrives in pieces of
// this size, so no read holds more than this, decoded and logged.
constexpr qint64 maxReadBytes = 256 * 1024;

} // namespace LinkoraSessionText
