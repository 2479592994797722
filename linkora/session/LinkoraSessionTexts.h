// Texts and fixed values of the library object's session (thread, reasons of
// a disconnection, log and dump files), kept here so tests can compare them.
#pragma once

#include <QtCore/QtGlobal>

namespace LinkoraSessionTexts
{

// Holds the words and numbers that the session's sources log, give as reasons for a disconnection
// or join into paths. Those sources take in the namespace with a using directive, stream the texts
// piece by piece into a log line, or wrap them in QLatin1String where a QString is needed. That
// wrapper reads one byte as one character, so the texts have to stay plain ASCII. Many are
// fragments whose blanks, dashes and colons at the ends make the joined line readable. Being
// inline constexpr, each is a single array shared by the sources that include the header, with no
// definition elsewhere.
inline constexpr char threadName[] = "LinkoraThread";
inline constexpr char reasonUserRequest[] = "UserRequest";
inline constexpr char reasonUnknown[] = "Unkown";
inline constexpr char reasonNetworkError[] = "NetworkError";
inline constexpr char reasonNoCapability[] = "NoCapability";
// connectionTimedout gives this one reason both for a login without reply and for a missing
// keep-alive acknowledgement; only the log line before it, loginTimedOut or keepAliveTimedOut,
// tells which it was.
inline constexpr char reasonConnectionTimeout[] = "ConnectionTimeout";
inline constexpr char reasonWrongConfig[] = "WrongConfig";
// Begins with the text of reasonWrongConfig: a test for that prefix catches both reasons, an exact
// comparison tells them apart.
inline constexpr char reasonInvalidRedirect[] = "WrongConfig - Incomplete redirect target";
inline constexpr char mainLogFile[] = "/linkoraLog.txt";
// enableMessagesDump creates this directory under the working directory before it opens the log,
// so it must stay the directory named in dumpFile.
inline constexpr char dumpDirectory[] = "msgDump";
// The leading slash is needed because the text is appended directly to the working directory:
// "/data" gives "/data/msgDump/linkoraMsg.log".
inline constexpr char dumpFile[] = "/msgDump/linkoraMsg.log";
// Goes in front of the redacted and hidden message and stays readable itself; the line break puts
// the message on a line of its own.
inline constexpr char dumpSent[] = "Sent: >>>\n";
// Chosen by sendRequest when the write returned -1, or when a flush was asked for and returned
// false.
inline constexpr char dumpFailed[] = "Failed to send: !!!\n";
inline constexpr char dumpReceived[] = "Received: <<<\n";
// Logged when a call queued to the library thread could not be delivered.
inline constexpr char invokeFailed[] = "invoke method failed!";

// Life cycle of the library object and its thread.
inline constexpr char ctorSig[] = "Linkora::Linkora(QString, QString, QString, QString, QString, QString)";
// The signatures are plain text that the compiler does not compare with the methods: after a
// change of parameters, change the text too.
inline constexpr char initSig[] = "bool Linkora::init()";
inline constexpr char runSig[] = "void Linkora::run()";
inline constexpr char shutdownSig[] = "bool Linkora::shutdown()";
inline constexpr char osSwInfoMissing[] = "OS and/or SW info are missing!";
inline constexpr char deviceIdMissing[] = "deviceId is missing!";
inline constexpr char sslSupported[] = "SSL supported:";
inline constexpr char textTrue[] = "true";
inline constexpr char textFalse[] = "false";
inline constexpr char builtWith[] = "- built with";
inline constexpr char runningWith[] = "- running with";
inline constexpr char movingToThread[] = "Now moving linkora to its own thread";
inline constexpr char creatingApplication[] = "Creating new QCoreApplication";
inline constexpr char connectionFailed[] = "signal-slot connection failed!";
inline constexpr char shutdownWaiting[] = "Finished, waiting for thread to be finished...";
inline constexpr char shutdownFinished[] = "Thread is Finished, now we can safely delete the Linkora.";
inline constexpr char destroyingLinkora[] = "Destoying Linkora";
inline constexpr char destroyingLinkoraLog[] = "Destroing Linkora";
inline constexpr char destroyingSocket[] = "Destroying socket";
inline constexpr char timerKeepAliveStop[] = "Stop keep alive timer";
inline constexpr char timerKeepAliveAckStop[] = "Stop keep alive ack timer";
inline constexpr char timerGuiKeepAliveStop[] = "Stop GUI keep alive timer";
inline constexpr char timerPeriodicDataStop[] = "Stop periodic data update timer";
inline constexpr char timerPhoneBookStop[] = "Stop phonebook update timer";
inline constexpr char closingClientSocketManager[] = "Closing ClientSocketManager";
inline constexpr char closingXmppClient[] = "Close XmppClient";
inline constexpr char chatThreadBusy[] = "The chat client's thread is still busy: it is left to the end of the process";
inline constexpr char deletingPersistence[] = "Delete persistence manager";
inline constexpr char deletingXmlParser[] = "Delete XML parser";
inline constexpr char stoppingTracewell[] = "Stop Tracewell";
inline constexpr char beforeEventLoopExit[] = "before Linkora evloop exit";
inline constexpr char afterEventLoopExit[] = "after Linkora evloop exit";
inline constexpr char osSwInfoNotSet[] = "OS and/or SW info are not set";
inline constexpr char deviceIdNotSet[] = "deviceId is not set";
inline constexpr char threadStarted[] = "Thread started";
inline constexpr char outlookNotBuilt[] = "Outlook support is not built!";

// Connection and login.
inline constexpr char sslErrorSig[] = "void Linkora::handleSslError(const QList<QSslError> &)";
inline constexpr char sslError[] = "SSL error:";
// This and apiVersionOnLogin are two openings that stop at "server:"; apiVersionClient is worded
// to carry either on, as in "server: 3 - client: 4".
inline constexpr char apiVersionOnBanner[] = "Received banner with API version. server:";
inline constexpr char apiVersionOnLogin[] = "Received API version on login. server:";
inline constexpr char apiVersionClient[] = "- client:";
inline constexpr char authTokenSig[] = "void Linkora::onAuthTokenReceived(const QString &, const QDateTime &)";
inline constexpr char authTokenArrived[] = "Auth token arrived";
inline constexpr char authTokenErrorSig[] = "void Linkora::onAuthTokenError(const QString &)";
inline constexpr char authTokenDropped[] = "Download dropped, no token:";
inline constexpr char connectToServerSig[] =
    "bool Linkora::connectToServer(QString, QString, QString, LINKORA::AppMode, QString, quint16)";
inline constexpr char connectingToServer[] = "Connecting to server @ ip";
inline constexpr char connectingPort[] = "and port";
inline constexpr char connectingTail[] = "...";
inline constexpr char initSslSocketSig[] = "void Linkora::initSslSocket()";
inline constexpr char socketOpen[] = "Sock is open:";
inline constexpr char socketValid[] = " - Sock is valid:";
inline constexpr char authWhenConnected[] = "Trying to send authentication when already connected.";
// %1 and %2 are QString::arg placeholders, the last attempt and the current time; a new wording
// must keep both.
inline constexpr char authTooEarly[] =
    "Trying to send authentication too early. Last login attempt at %1; current time is %2";
inline constexpr char authAlreadySent[] = "Authentication already sent on this connection.";
inline constexpr char sendingAuth[] = "Sending auth to CTIServer - username:";
inline constexpr char sendingAuthOs[] = "- OS:";
inline constexpr char sendingAuthSoftware[] = "- software:";
inline constexpr char sendingAuthDevice[] = "- device ID:";
// Ends in a blank, and loginFailedReason begins with one, so that a code fits between: "Login
// failed with exitcode 3 - Reason: ...".
inline constexpr char loginFailedExitCode[] = "Login failed with exitcode ";
inline constexpr char loginFailedReason[] = " - Reason: ";
inline constexpr char noCapabilities[] = "Logged user has no capabilities";
inline constexpr char loginSucceeded[] = "login succeded! exten:";
inline constexpr char loginMode[] = "mode:";
inline constexpr char loginInfo[] = "received login info. ccrole:";
inline constexpr char loginFeatures[] = "features:";
inline constexpr char gettingServiceCodes[] = "Getting service code list";
inline constexpr char sendingLogout[] = "Sending logout to Zeltrona";
inline constexpr char disconnectingReason[] = "Disconnecting from Zeltrona due to reason";
inline constexpr char serverDisconnectionSig[] = "void Linkora::handleServerDisconnection()";
inline constexpr char socketDisconnected[] = "Socket disconnected";
inline constexpr char tcpErrorSig[] = "void Linkora::handleTcpError()";
inline constexpr char tcpError[] = "TCP socket reported an error:";
inline constexpr char tcpErrorSeparator[] = "-";
inline constexpr char requestingAccessToken[] = "Requesting access token...";
inline constexpr char gettingAuthToken[] = "Getting authentication token";

// Inbound messages.
inline constexpr char loggedOffReason[] = "Logged off with reason: ";
inline constexpr char invalidIdentityList[] = "Invalid Identity list received";
inline constexpr char invalidBuddyIdentityList[] = "Invalid BuddyIdentity list received";
inline constexpr char invalidIdentity[] = "Invalid Identity received";
inline constexpr char identityMoreEntries[] = "Got Identity message containing more entries!";
inline constexpr char invalidGeneralPhoneBook[] = "Invalid General PhoneBook received";
inline constexpr char validPhoneBook[] = "Received a valid phonebook, going to update contacts...";
inline constexpr char invalidExtenPhoneBook[] = "Invalid Exten PhoneBook received";
inline constexpr char validExtenPhoneBook[] = "Received a valid exten pbook, going to update contacts...";
inline constexpr char invalidExtenStatus[] = "Invalid exten status received";
inline constexpr char extenStatusMoreEntries[] = "Got ExtenStatus message containing more entries!";
inline constexpr char cdrReceived[] = "received cdr from zctis";
// A count belongs between this and validCdrEntries, which bring the blanks on both sides: "with 12
// entries".
inline constexpr char validCdrReceived[] = "VALID CDR received from zctis with ";
inline constexpr char validCdrEntries[] = " entries";
inline constexpr char persistingCdr[] = "persisting cdr";
inline constexpr char emittingUnpersistedCdr[] = "emitting unpersisted cdr";
inline constexpr char invalidCCReport[] = "Invalid CCReport msg received";
inline constexpr char ccReportFailed[] = "CallCenter report generation failed";
inline constexpr char validCtiConfiguration[] = "Valid CTI configuration msg received:";
inline constexpr char sipRegistrar[] = "-- Registrar ";
inline constexpr char sipProxy[] = "-- Proxy ";
inline constexpr char invalidServiceStatusList[] = "Invalid service status list msg received";
inline constexpr char invalidServiceStatus[] = "Invalid service status msg received";
// The keep-alive that answers a probe restarts a running reply window like any other, so the
// server owes an acknowledgement for it too.
inline constexpr char probeReceived[] = "Probe received! reply with a KeepAlive...";
inline constexpr char keepAliveAckReceived[] = "Keep Alive Ack received. We are still online!";
inline constexpr char invalidAuthToken[] = "Invalid authentication token message received";
inline constexpr char errorMessageReason[] = "Error message received - reason:";
inline constexpr char errorMessageRequest[] = "- request was:";
inline constexpr char unhandledMessage[] = "UNHANDLED: ";
inline constexpr char redirectIncomplete[] = "Got a redirect msg without server IP or port, disconnecting";
inline constexpr char redirectLoop[] =
    "Got the same server IP:port in redirect msg, disconnecting the client to avoid loop!";
inline constexpr char redirectingTo[] = "Redirecting client to server IP";
inline constexpr char minApiVersion[] = "Min API version:";
inline constexpr char currentApiVersion[] = "Current API version:";

// Transport to the server and the local client channel.
inline constexpr char sendOnNullSocket[] = "Trying to send a request on a NULL socket";
inline constexpr char readInvalidSocket[] = "Invalid socket from which read data";
// Logged before the text is framed, with NULs removed and the content redacted, so text that the
// framer later drops still shows here.
inline constexpr char serverReported[] = "Server reported:\n";
inline constexpr char injectedMessage[] = "Injected message: \n";
inline constexpr char framerSig[] = "void Linkora::handleFramerError(int)";
// Followed by the redacted beginning of the dropped text. If a phonebook is awaited,
// handleFramerError takes the loss for it and stops waiting.
inline constexpr char droppedOverlong[] = "Dropped a server message longer than the framer's bound; it began: ";
// The choice for every framer error other than MaxBufferSizeExceeded, so a new error code would be
// logged with this text too.
inline constexpr char droppedUnfinished[] = "Dropped unfinished server text before a new message; it began: ";
inline constexpr char restartingTcpServer[] = "Restarting local TCP server";
inline constexpr char invalidClientSocketManager[] = "Invalid ClientSocketManager instance";

// Keep-alives.
inline constexpr char keepAliveSent[] = "Keep alive sent";
// This or guiKeepAliveDisabled is followed by guiKeepAlive, giving "Enabled GUI KeepAlive".
inline constexpr char guiKeepAliveEnabled[] = "Enabled";
inline constexpr char guiKeepAliveDisabled[] = "Disabled";
inline constexpr char guiKeepAlive[] = "GUI KeepAlive";
// Comes before the check of the switch: a request made while disabled logs this line and then
// guiKeepAliveOff.
inline constexpr char guiKeepAliveRequested[] = "GUI KeepAlive explicitly requested";
// The host's answer is only logged; no timer or state depends on it.
inline constexpr char guiKeepAliveAcked[] = "GUI KeepAlive acked.";
inline constexpr char guiKeepAliveOff[] = "Trying to send a GUI KeepAlive, but it's disabled.";
// Logged before the signal is emitted; while a read is being dispatched the signal waits in the
// queue and reaches the host later than this line suggests.
inline constexpr char sendingGuiKeepAlive[] = "Sending GUI KeepAlive";
// Each keep-alive sent restarts the 15000 ms window: with two sent at 0 s and 10 s and no reply,
// this line comes at 25 s.
inline constexpr char keepAliveTimedOut[] = "Connection timed-out: no ACK received to KeepAlive message";
// Used in any state but LoggedIn, so it also covers an attempt that never got as far as sending
// its login.
inline constexpr char loginTimedOut[] = "Connection timed-out: no reply received to the login";
// Numbers, not texts: the session's port and limits, beside its log lines.
inline constexpr quint16 defaultServerPort = 5039;
// Window for the login reply and for a keep-alive acknowledgement.
inline constexpr int connectionTimeoutMs = 15000;
// What one read takes off the socket at most: a flood arrives in pieces of
// this size, so no read holds more than this, decoded and logged.
inline constexpr qint64 maxReadBytes = 256 * 1024;

} // namespace LinkoraSessionTexts
