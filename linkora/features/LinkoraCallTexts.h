// Log texts and fixed values of the call tracking, the click-to-call events
// and the desk phone, kept here so tests can compare them. "%N" placeholders
// are filled in one pass, as QString::arg fills them.
#pragma once

namespace LinkoraCallTexts
{

// Call tracking.
inline constexpr char sigIncoming[] = "void Linkora::onIncomingCall(const IncomingCallEvent &)";
// These signatures are plain text that the compiler does not tie to the methods, so a changed name
// or parameter must be repeated here by hand.
inline constexpr char sigOriginate[] = "void Linkora::onOriginateCall(const OriginateCallEvent &)";
inline constexpr char sigAnswered[] = "void Linkora::onAnsweredCall(const AnsweredCallEvent &)";
inline constexpr char sigColp[] = "void Linkora::onColpUpdate(const ColpUpdateEvent &)";
inline constexpr char sigLocalInfo[] = "void Linkora::onCallLocalInfoUpdate(const CallLocalInfoUpdateEvent &)";
inline constexpr char sigFinished[] = "void Linkora::onFinishedCall(const FinishedCallEvent &)";
inline constexpr char sigMissed[] = "void Linkora::onMissedCall(const MissedCallEvent &)";

// The order of the placeholders is a contract with the code that fills them: swapping two here
// swaps the values in the log without any compile error.
inline constexpr char incomingExists[] = "Incoming call already exists: uid = %1; caller = %2; sipAccount = %3";
inline constexpr char incomingCall[] = "Incoming call %1 from %2 to %3 on SIP account %4";
inline constexpr char outgoingExists[] = "Outgoing call already exists: uid = %1; caller = %2; sipAccount = %3";
inline constexpr char originatedCall[] = "Originated call with UID %1 to %2 on SIP account %3";
inline constexpr char answeredBadUid[] = "Answered call with an invalid call UID: uid = %1; sipAccount = %2";
// Has no placeholder, unlike the line above. Calling arg on it would leave the text as it is and
// make Qt print a warning.
inline constexpr char answeredNoAccount[] = "Answered call: cannot find SIP account";
inline constexpr char answeredCall[] = "Answered call %1 from %2 to %3 on SIP account %4";
// The parts are joined by the compiler with nothing between them, so the blank at the end of the
// first must stay.
inline constexpr char outgoingAnsweredLocally[] =
    "Got Answered notification for outgoing call, but call seems to be answered locally (i.e. "
    "incoming call)!";
inline constexpr char incomingAnsweredRemotely[] =
    "Got Answered notification for incoming call, but call seems to be answered remotely (i.e. "
    "outgoing call)!";
inline constexpr char colpBadUid[] = "COLP update event with an invalid call UID: uid = %1; sipAccount = %2";
inline constexpr char colpNoAccount[] = "COLP update event: cannot find SIP account";
inline constexpr char colpUpdate[] = "COLP update for call %1 from %2 to %3 on SIP account %4";
inline constexpr char localInfoBadUid[] =
    "CallLocalInfo update event with an invalid call UID: uid = %1; sipAccount = %2";
inline constexpr char localInfoNoAccount[] = "CallLocalInfo update event: cannot find SIP account";
inline constexpr char localInfoMismatch[] = "CallLocalInfo update event: local channel doens't match with old one";
// The only call tracking text with five values; the last one is the new channel.
inline constexpr char localInfoUpdate[] =
    "CallLocalInfo update for call %1 from %2 to %3 on SIP account %4 => new localChannel is %5";
inline constexpr char finishedBadUid[] = "Finished call with an invalid call UID: uid = %1; sipAccount = %2";
inline constexpr char finishedNoAccount[] = "Finished call: cannot find SIP account";
inline constexpr char finishedCall[] = "Finished call %1 from %2 to %3 on SIP account %4";
inline constexpr char finishedEveryAccount[] = "Finished call on every account.";
// Starts with the whole of finishedEveryAccount, so a search for the shorter text finds both
// lines; compare complete lines to tell them apart.
inline constexpr char finishedSignaling[] = "Finished call on every account. Now signaling to client";
inline constexpr char missedCall[] = "Missed call %1 on SIP account %2";
// This text and missedLast both begin with missedCall, so the same care is needed when matching
// them.
inline constexpr char missedNotLast[] = "Missed call %1 on SIP account %2 is not the last one. Not signaling";
inline constexpr char missedLast[] = "Missed call %1 on SIP account %2 is the last one. Emit signal!";
// Server generations whose answers and finishes the tracking fills in.
inline constexpr char apiLocalAnswerKnown[] = "4.5";
// Versions are kept as text and need a comparison by number: as plain strings "4.10" would sort
// before "4.2".
inline constexpr char apiChannelStatusOnAnswer[] = "4.2";
inline constexpr char apiMissedCallEvents[] = "4.3";

// Click-to-call.
inline constexpr char c2cAccount[] = "c2c";
inline constexpr char sigC2cOriginate[] = "void Linkora::onC2cOriginateCall(const C2COriginateEventMsg &)";
inline constexpr char sigC2cFinished[] = "void Linkora::onC2cFinishedCall(const C2CFinishedEventMsg &)";
inline constexpr char c2cExists[] = "Incoming ClickToCall already exists: uid = %1; caller = %2; sipAccount = %3";
inline constexpr char c2cIncoming[] = "Incoming ClickToCall %1 from %2 to %3 on SIP account %4";
inline constexpr char c2cBadUid[] = "Finished ClickToCall with an invalid call UID: uid = %1; sipAccount = %2";
inline constexpr char c2cNoAccount[] = "Finished ClickToCall: cannot find SIP account";
inline constexpr char c2cFinished[] = "Finished ClickToCall %1 from %2 to %3 on SIP account %4";
// A prefix of c2cSignaling, though without the full stop that finishedEveryAccount has.
inline constexpr char c2cEveryAccount[] = "Finished ClickToCall on every account";
inline constexpr char c2cSignaling[] = "Finished ClickToCall on every account. Now signaling to client";

// Desk-phone events.
inline constexpr char sigPhoneEvent[] = "void Linkora::handlePhoneEvent(const QString &)";
inline constexpr char oldPhoneEvent[] = "Received old phone event message, converting parameters...";
inline constexpr char unknownPhoneEvent[] = "Unknown phone event!";
inline constexpr char apiCurrentPhoneEvents[] = "4.6";
inline constexpr char anonymousNumber[] = "anonymous";
// Differs from anonymousNumber only in its capital letter, so a case-sensitive comparison must use
// the right one of the two.
inline constexpr char anonymousName[] = "Anonymous";

// Desk-phone commands.
inline constexpr char invalidNumberToCall[] = "Invalid number to call:";
inline constexpr char invalidLineId[] = "Invalid line id:";
inline constexpr char noValidDigits[] = "No valid digits in list";
inline constexpr char noValidKeys[] = "No valid keys in list";
inline constexpr char invalidNumberToForward[] = "Invalid number to forward:";
inline constexpr char invalidNumberToTransfer[] = "Invalid number to transfer:";
inline constexpr char gettingDndStatus[] = "Getting DND status.";
// A complete body with no values to fill in; an empty element is the whole question.
inline constexpr char getDndStatusBody[] = "<PhoneCommand><getDndStatus></getDndStatus></PhoneCommand>";
// One optional plus at the start, then at least one digit, star or hash. "+39012" and "*21#"
// match; "+" alone, "12+3", "12 34" and an empty text do not. The doubled backslash reaches the
// expression as one, which makes the plus literal.
inline constexpr char phoneNumberPattern[] = "^\\+?[0-9*#]+$";
// Exactly one key: "5" and "#" match, while "12", "+" and the letters A to D do not. A longer
// sequence therefore has to be tested key by key.
inline constexpr char dtmfDigitPattern[] = "^[0-9*#]$";

} // namespace LinkoraCallTexts
