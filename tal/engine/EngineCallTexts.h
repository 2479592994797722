// The engine's texts of call placement, answering, in-call operations and statistics.
#pragma once

namespace EngineCallTexts
{
// Placement and answering
inline constexpr char requestedToPlace[] = "Requested to place a sip call to ";
// Ends in a space so that the line number can be appended directly.
inline constexpr char callWillBeDone[] = "Call will be done on line ";
inline constexpr char withOptions[] = "w the following options: ";
// The placeholder is printf style and takes a char pointer, so a QString has to be converted to
// bytes first.
inline constexpr char badDestination[] = "Could not use %s as a valid destination address";
inline constexpr char badFrom[] = "Could not use %s as a valid FROM  header";
inline constexpr char cannotCreateFlow[] = "Cannot place call for we couldn't create the media flow";
// The line break puts the first SDP line at the start of a log line.
inline constexpr char inviteSdp[] = "SDP to be included in the INVITE:\n%s";
inline constexpr char callingString[] = "Calling string: %s";
inline constexpr char answering[] = "Answering call on line %d";
inline constexpr char invalidAnswerLine[] = "Invalid line ";
inline constexpr char invalidAnswerStatus[] = " status trying to answer call: ";
// Both placeholders are integers, so swapped arguments would go unnoticed: the line comes first,
// then the error code.
inline constexpr char rejectingCall[] = "Rejecting call on line %d - answerCall failed with error code %d";
inline constexpr char answeringDelayed[] = "Answering delayed offer call on line %d - sending local SDP";
inline constexpr char answeringNormal[] = "Answering normal call on line %d - sending negotiated SDP";
// Has no space at the end, unlike callWillBeDone, so the line number needs a separator of its own.
// The cancel and abort requests below are built the same way.
inline constexpr char stopRequested[] = "TAL was requested to stop established call on line";
inline constexpr char cancelRequested[] = "TAL was requested to cancel unanswered call on line";
inline constexpr char cannotCancel[] = "TAL cannot cancel unanswered call on line ";
inline constexpr char cannotCancelStatus[] = " because its status is ";
inline constexpr char abortRequested[] = "TAL was requested to abort call on line";
inline constexpr char cannotAbort[] = "Could not abort the call since line was in state: ";
// Uses the numbered placeholders of QString::arg, not printf ones: %1 is the line, %2 the detail
// in brackets. A printf-style call would not fill them.
inline constexpr char byeFailed[] = "The BYE on line %1 could not be sent (%2): the line goes back to the pool";

// In-call operations
// The digit itself is not logged.
inline constexpr char sendingDtmf[] = "Sending DTMF (1 tone) on line %d";
// Names the line but not the refused tone, in keeping with the rule above that digits stay out of
// the log.
inline constexpr char badDtmfTone[] = "Refusing an unknown DTMF tone on line %d";
// The number is the line's status, not its id; the id does not appear in the text.
inline constexpr char badDtmfStatus[] = "Invalid line status (%d) to send dtmf";
inline constexpr char badDtmfDuration[] = "Invalid duration (%d) for the dtmf";
inline constexpr char dtmfError[] = "Invalid error (%d) trying to send dtmf";
// A MIME type rather than a log text: it describes a body of DTMF digits in a SIP INFO, and the
// other side matches it by its spelling.
inline constexpr char dtmfContentType[] = "application/dtmf-relay";
inline constexpr char sendingInfo[] = "Sending an INFO on line %d";
inline constexpr char cannotSendInfo[] = "Could not send an INFO on line ";
inline constexpr char cannotSendInfoStatus[] = " because the line status was ";
// Encloses the line number together with the next text, for a failure in the stack rather than a
// wrong line status.
inline constexpr char infoStackError[] = "Could not send INFO on line ";
inline constexpr char infoStackErrorTail[] = " due to stack error";
// The event name comes first and the account second; the text for unsubscribing keeps the same
// order.
inline constexpr char sendingSubscribe[] = "Sending a SUBSCRIBE to event %s for account %d";
inline constexpr char unsubscribing[] = "Unsubscribing from event %s with account %d";
inline constexpr char badSubscribeAccount[] =
    "Trying to send a SIP SUBSCRIBE using the invalid SIP account with index: %d";
inline constexpr char badMessageAccount[] = "Trying to send a SIP MESSAGE using the invalid SIP account with index: %d";
inline constexpr char badNotifyAccount[] = "Trying to send a SIP NOTIFY using the invalid SIP account with index: %d";
inline constexpr char badSubscriptionAccount[] =
    "Trying to handle a SUBSCRIPTION using the invalid SIP account with index: %d";
// Here the account comes before the text argument, the reverse of the SUBSCRIBE text; mixing them
// up would make %s read an integer as a pointer.
inline constexpr char badMessageDestination[] =
    "Trying to send a SIP MESSAGE (using account %d) to malformed destination: %s";
inline constexpr char badNotifyDestination[] =
    "Trying to send a SIP NOTIFY (using account %d) to malformed destination: %s";
// Carries its own line break at the end, as the REFER text below does, so a logger that ends lines
// itself leaves an empty one.
inline constexpr char sendingRedirect[] = "Sending a REDIRECT on line %d to address %s\n";
inline constexpr char sendingRefer[] = "Sending a REFER on line %d to address %s\n";
inline constexpr char sendingBridge[] = "Sending a REFER w replace on line ";
inline constexpr char sendingBridgeWith[] = " to bridge with call on line ";
inline constexpr char modifiedSdp[] = "Modified SDP is %s";
inline constexpr char reInviteSent[] = "RE-Invite has been correctly sent";
inline constexpr char holdNoCall[] = "Checking for the onhold status of line ";
inline constexpr char holdNoCallTail[] = "where no call is established";
inline constexpr char holdStatusOf[] = "The onhold status of line ";
inline constexpr char lineStatusShutdown[] = "Cannot return line status while shutting down";

// Statistics
inline constexpr char callInfoFormat[] =
    "<CallInfo><Caller>%1</Caller><Callee>%2</Callee><CallId>%3</CallId></CallInfo>";

// Call placement entry points
inline constexpr char startAudioCallUri[] = "TALCoreEngine::startAudioCall(QString, QString)";
// The parameter list is part of the text because it alone tells this overload from the one above,
// which takes two strings. The video and audio-video pairs follow the same pattern.
inline constexpr char startAudioCallAccount[] = "TALCoreEngine::startAudioCall(QString, int)";
inline constexpr char startVideoCallUri[] = "TALCoreEngine::startVideoCall(QString,QString)";
inline constexpr char startVideoCallAccount[] = "TALCoreEngine::startVideoCall(QString, int)";
inline constexpr char startAvCallUri[] = "TALCoreEngine::startAVCall(QString,QString)";
inline constexpr char startAvCallAccount[] = "TALCoreEngine::startAVCall(QString, int)";
} // namespace EngineCallTexts
