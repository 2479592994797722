// The voice engine core's own texts: log lines and fixed strings, kept in one place for the tests.
#pragma once

namespace EngineTexts
{
// Both the name under which openMainLogger creates the main logger and the module name it sets.
inline constexpr char coreModule[] = "CORE";
// Case matters in this Qt-style pattern: MM is the month and mm the minute. Without an AM/PM
// marker hh runs from 00 to 23, and zzz pads milliseconds to three digits.
inline constexpr char timeStampFormat[] = "yyyy-MM-dd hh:mm:ss.zzz";

// Settings

// Logging configuration
inline constexpr char loggerInitOk[] = "Logger init OK";
// Takes the place of loggerInitOk when the policy lies outside 1 to 3. The logger is opened all
// the same.
inline constexpr char invalidTimeRotation[] =
    "INVALID TimeRotationPolicy passed in TALLogConfig, setting to NoTimeRotation";

// Version
inline constexpr char versionPrefix[] = "TAL Internal MV Version ";

// Life cycle
inline constexpr char initNotCalled[] = "TAL init() not called before calling %1";
// logRefused puts the operation's name in place of %1, giving "before calling setLogfileMaxSize",
// for instance. Without the marker QString::arg would drop the name and print a warning.
inline constexpr char initAlreadyCalled[] = "TAL init() already called before calling %1";
inline constexpr char configIncomplete[] = "Configuration settings were not complete, giving up...";
inline constexpr char configComplete[] = "Configuration settings were complete";
inline constexpr char sipInitFailed[] = "Could not initialize SIP Stack, TAL will not be working good";
inline constexpr char connectFailed[] = "Some connect at TAL startup DID NOT work";
inline constexpr char remoteServerCritical[] = "CRITICAL - could not start remote signaling server!!!";
inline constexpr char remoteServerNotStarted[] = "Remote signaling server NOT started";
inline constexpr char initAudioSubSystem[] = "int TALCoreEngine::initAudioSubSystem()";
// The %d texts are printf formats and take an int, for example through QString::asprintf;
// QString::arg, used for the %1 texts, does not fill them.
inline constexpr char defaultInputDevice[] = "[AUDIO] Default input device: %d";
inline constexpr char defaultOutputDevice[] = "[AUDIO] Default output device: %d";
// An unfinished sentence that introduces the three reasons below, so they have to follow it.
inline constexpr char noDefaultDevices[] =
    "Your Soundcard did not provide default input/output devices, the most common reasons are";
// The numbering is part of the texts: log the reasons in this order and renumber them if one is
// added.
inline constexpr char noDefaultDevicesReason1[] = "1) The soundcard is not recognized by the system";
inline constexpr char noDefaultDevicesReason2[] = "2) The current user does not have rights to access soundcard";
inline constexpr char noDefaultDevicesReason3[] = "3) The soundcard is actually a dummy sound module";
inline constexpr char shutdownRequested[] = "TAL shutdown requested";
// Also logged for an engine that was never started, since shutdown() looks only at the initialised
// flag and the destructor calls it in any case.
inline constexpr char shutdownAlreadyDone[] = "TAL shutdown was already done";
// Meant for a second caller that arrives while the first is still waiting inside shutdown().
inline constexpr char shutdownInProgress[] = "TAL shutdown was already in progress";
inline constexpr char shutdownCompleted[] = "TAL shutdown completed";
// internal_shutdown fills in the SIP handler's status and then carries on with the teardown.
inline constexpr char cannotStopSip[] = "Cannot stop SIP stack, status is %d";
inline constexpr char dtorBanner[] = "############################ TAL DTOR ##########################";
inline constexpr char slotListenerShutdown[] = "void SlotListener::shutdown()";
inline constexpr char currentThreadIs[] = "current thread is: ";
// This text and the next each take one int for %d.
inline constexpr char waitingForVd[] = "VCE waiting for VD %d final stopstream b4 delete";
inline constexpr char stoppedWaitingForVd[] = "VCE STOPPED waiting for VD %d final stopstream b4 delete";

// Remote signaling server
inline constexpr char remoteServerAlreadyNull[] =
    "Unable to DISABLE remote signaling server... object was already null!";
inline constexpr char remoteServerNotListening[] = "Remote signaling server is NOT listening";
inline constexpr char remoteServerNotListeningLog[] = "Remote Signaling Server not listening...";
inline constexpr char remoteServerListening[] = "Remote signaling server is now listening";
inline constexpr char remoteServerOpened[] = "Opened Remote signaling server";
inline constexpr char remoteConnection[] = "handling remote signal connection...";
inline constexpr char remoteConnectionRefused[] = "Remote signaling connection refused: the peer runs as another user";
inline constexpr char remoteClientIdle[] = "Remote signaling client idle for too long: closing it";
inline constexpr char remoteClientTooMuch[] = "Remote signaling client sent too much: closing it";
inline constexpr char remoteServerNull[] = "CRITICAL - remote signaling server is null!";
inline constexpr char remoteServerPort[] = "returning remote signaling server port";

// Error catalogue
inline constexpr char noSuchErrorCode[] = "Sorry, there's no such error code";

// SIP stack behaviour
inline constexpr char invalidSipStack[] = "Error, invalid SIP stack found while trying to retrieve active SIP account";
inline constexpr char passingContentType[] = "passing content-type ";
// Opens a quote that inSipStackQuoted closes, so the method name goes between them without spaces:
// Enabling method "INFO" in the SIP Stack.
inline constexpr char enablingMethod[] = "Enabling method \"";
inline constexpr char inSipStackQuoted[] = "\" in the SIP Stack";
// Opens no quote, so inSipStackQuoted does not fit after it; the same holds for
// disableMethodFailed.
inline constexpr char enableMethodFailed[] = "Error enabling method ";
inline constexpr char withContentType[] = "with content-type ";
inline constexpr char disablingMethod[] = "Disabling method \"";
inline constexpr char disableMethodFailed[] = "Error disabling method ";
inline constexpr char settingAutoRinging[] = "Setting Automatic sending of 180 to ";
// The leading space lets a value stand directly before it, as in "Setting Automatic sending of 180
// to 1 in the SIP Stack".
inline constexpr char inSipStack[] = " in the SIP Stack";
inline constexpr char autoRingingStatus[] = "Requesting status of Automatic sending of 180 which is: ";
inline constexpr char negativeMediaThreshold[] = "Cannot set a negative threshold for missing media timeout";
// Ends without a space, unlike settingAutoRinging, and msUnit has none either; the code that joins
// them with the number supplies the gaps.
inline constexpr char mediaThresholdSet[] = "Setting threshold for media timeout warning to";
inline constexpr char msUnit[] = "ms";
inline constexpr char hangupPolicyHead[] =
    "Setting Policy to Hangup a line if no media arrived over current threshold of ";
// Stands between two values: the threshold before it and the policy after it, as in "threshold of
// 10000ms to 1".
inline constexpr char hangupPolicyMsTo[] = "ms to ";
// The quote opened here has to be closed after the user agent string.
inline constexpr char settingUserAgent[] = "Setting User-Agent String to \"";
inline constexpr char settingSipDebug[] = "Setting SIP DEBUG status to ";

// Events from the SIP layer
inline constexpr char callbackBeforeInit[] = "Cannot register callback: init not done";
inline constexpr char malformedRemoteSignal[] =
    "The message to be sent via remote signal socket was malformed, sending as is: ";
inline constexpr char negotiationErrorAbort[] = "Received a negotiation error, aborting the call";
inline constexpr char userRegistered[] = "A new user registered: ";
inline constexpr char incomingCallOnLine[] = "Incoming call on line";
// Spaces on both sides let the line number and the caller be joined to it directly.
inline constexpr char incomingCallFrom[] = " from ";
inline constexpr char noCallId[] = "No CallId was found";
inline constexpr char registrationFailureHead[] = "Received a failure (";
// Closes the bracket that registrationFailureHead opens: "Received a failure (503) for
// registration of account 0".
inline constexpr char registrationFailureAccount[] = ") for registration of account ";
// A SIP client treats a failed transport as a 503 response, so the code can appear without any
// server having sent it.
inline constexpr char tls503[] =
    "We got a 503 error while trying to register with TLSThis most probably means an SSL / TLS handshake error with "
    "server";
inline constexpr char subscribeArrived[] = "Arrived subscribe from ";
// Follows the subscriber and precedes the event name, hence the space at either end.
inline constexpr char subscribeForEvent[] = " for event ";
inline constexpr char mediaLineHead[] = "Line ";
inline constexpr char mediaFlowHead[] = " reported that flow ";
inline constexpr char mediaMissingFor[] = "has not received RTP media for more than ";
inline constexpr char mediaRestarted[] = "has started receiving RTP media again ";

// SIP accounts, servers and transports
inline constexpr char tlsDirTrying[] = "Trying to set ";
inline constexpr char tlsDirTail[] = " as additional certificate directory";
// Shared beginning for the two endings below: the folder comes next, then either the unreadable or
// the empty case.
inline constexpr char tlsDirFolder[] = "The specified folder ";
inline constexpr char tlsDirUnreadable[] =
    "where to look for additional CA certificates does not exist or is not readable";
inline constexpr char tlsDirEmpty[] = "where to look for additional CA certificates seems to be empty";
inline constexpr char tcpNotEnabled[] = "Impossible to select TCP as transport: feature not enabled via API";
// EngineSettings starts with TCP enabled and TLS disabled, so TLS needs enableTls(true) before it
// can be chosen.
inline constexpr char tlsNotEnabled[] = "Impossible to select TLS as transport: feature not enabled via API";
inline constexpr char invalidTransport[] = "Invalid transport protocol selected: ";
inline constexpr char defaultServerHead[] = "Setting default SIP ";
// Fixes the order of the values that follow: address, UDP, TCP, TLS, the same as in
// SipServerNetInfo's constructor.
inline constexpr char defaultServerPorts[] = " (IP : UDP / TCP / TLS) to ";
// Common start for the port and the address complaint; the name of the server goes between it and
// the tail.
inline constexpr char invalidPortsHead[] = "Invalid ";
inline constexpr char invalidPortsTail[] = " port value(s): ";
inline constexpr char tlsMarker[] = "(TLS)";
inline constexpr char invalidAddressTail[] = " address value: null or empty";
inline constexpr char addingAccount[] = "Adding SIP account (user / pass / displayname): (";
inline constexpr char addAccountFailed[] = "Adding SIP account failed, init() done";
inline constexpr char accountAdded[] = "Sip account added with: index ";
// This label and the four after it end in a colon and a space, so the value can be appended as it
// is.
inline constexpr char accountUsername[] = "Username: ";
inline constexpr char accountDisplayname[] = "Displayname: ";
inline constexpr char accountRegistrar[] = "Registrar: ";
inline constexpr char accountProxy[] = "Proxy: ";
inline constexpr char accountLocalAddress[] = "Local Address: ";
inline constexpr char registeringAccount[] = "REGISTER SIP account with index ";
// Chained QString::arg calls fill the lowest marker first, so the account has to be passed before
// the function name.
inline constexpr char registerFailed[] = "Failed invocation to register SIP account %1 in %2";
inline constexpr char registerBlockingName[] = "registerSipAccountBlocking";
// A timeout of 0 therefore means neither "do not wait" nor "wait forever".
inline constexpr char registerZeroTimeout[] =
    "Passed values to block for REGISTER was 0 millis, forcing to wait 32seconds";
// Three parts around two values: "Blocking Register timeout (5000 ms) for account 0 expired
// without response".
inline constexpr char registerTimeoutHead[] = "Blocking Register timeout (";
inline constexpr char registerTimeoutAccount[] = " ms) for account ";
inline constexpr char registerTimeoutTail[] = " expired without response";
} // namespace EngineTexts
