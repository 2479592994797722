// Log texts and fixed values of the call tracking, the click-to-call events
// and the desk phone, kept here so tests can compare them. "%N" placeholders
// are filled with QString::arg in one pass.
#pragma once

namespace LinkoraCallText
{

// Call tracking.
constexpr char sigIncoming[] = "void Linkora::onIncomingCall(const IncomingCallEvent &)";
constexpr char sigOriginate[] = "void Linkora::onOriginateCall(const OriginateCallEvent &)";
constexpr char sigAnswered[] = "void Linkora::onAnsweredCall(const AnsweredCallEvent &)";
constexpr char sigColp[] = "void Linkora::onColpUpdate(const ColpUpdateEvent &)";
constexpr char sigLocalInfo[] = "void Linkora::onCallLocalInfoUpdate(const CallLocalInfoUpdateEvent &)";
constexpr char sigFinished[] = "void Linkora::onFinishedCall(const FinishedCallEvent &)";
constexpr char sigMissed[] = "void Linkora::onMissedCall(const MissedCallEvent &)";

constexpr char incomingExists[] = "Incoming call already exists: uid = %1; caller = %2; sipAccount = %3";
constexpr char incomingCall[] = "Incoming call %1 from %2 to %3 on SIP account %4";
constexpr char outgoingExists[] = "Outgoing call already exists: uid = %1; caller = %2; sipAccount = %3";
constexpr char originatedCall[] = "Originated call with UID %1 to %2 on SIP account %3";
constexpr char answeredBadUid[] = "Answered call with an invalid call UID: uid = %1; sipAccount = %2";
constexpr char answeredNoAccount[] = "Answered call: cannot find SIP account";
constexpr char answeredCall[] = "Answered call %1 from %2 to %3 on SIP account %4";
constexpr char outgoingAnsweredLocally[] =
    "Got Answered notification for outgoing call, but call seems to be answered locally (i.e. "
    "incoming call)!";
constexpr char incomingAnsweredRemotely[] =
    "Got Answered notification for incoming call, but call seems to be answered remotely (i.e. "
    "outgoing call)!";
constexpr char colpBadUid[] = "COLP update event with an invalid call UID: uid = %1; sipAccount = %2";
constexpr char colpNoAccount[] = "COLP update event: cannot find SIP account";
constexpr char colpUpdate[] = "COLP update for call %1 from %2 to %3 on SIP account %4";
constexpr char localInfoBadUid[] = "CallLocalInfo update event with an invalid call UID: uid = %1; sipAccount = %2";
constexpr char localInfoNoAccount[] = "CallLocalInfo update event: cannot find SIP account";
constexpr char localInfoMismatch[] = "CallLocalInfo update event: local channel doens't match with old one";
constexpr char localInfoUpdate[] =
    "CallLocalInfo update for call %1 from %2 to %3 on SIP account %4 => new localChannel is %5";
constexpr char finishedBadUid[] = "Finished call with an invalid call UID: uid = %1; sipAccount = %2";
constexpr char finishedNoAccount[] = "Finished call: cannot find SIP account";
constexpr char finishedCall[] = "Finished call %1 from %2 to %3 on SIP account %4";
constexpr char finishedEveryAccount[] = "Finished call on every account.";
constexpr char finishedSignaling[] = "Finished call on every account. Now signaling to client";
constexpr char missedCall[] = "Missed call %1 on SIP account %2";
constexpr char missedNotLast[] = "Missed call %1 on SIP account %2 is not the last one. Not signaling";
constexpr char missedLast[] = "Missed call %1 on SIP account %2 is the last one. Emit signal!";
// Server generations whose answers and finishes the tracking fills in.
constexpr char apiLocalAnswerKnown[] = "4.5";
constexpr char apiChannelStatusOnAnswer[] = "4.2";
constexpr char apiMissedCallEvents[] = "4.3";

// Click-to-call.
constexpr char c2cAccount[] = "c2c";
constexpr char sigC2cOriginate[] = "void Linkora::onC2cOriginateCall(const C2COriginateEventMsg &)";
constexpr char sigC2cFinished[] = "void Linkora::onC2cFinishedCall(const C2CFinishedEventMsg &)";
constexpr char c2cExists[] = "Incoming ClickToCall already exists: uid = %1; caller = %2; sipAccount = %3";
constexpr char c2cIncoming[] = "Incoming ClickToCall %1 from %2 to %3 on SIP account %4";
constexpr char c2cBadUid[] = "Finished ClickToCall with an invalid call UID: uid = %1; sipAccount = %2";
constexpr char c2cNoAccount[] = "Finished ClickToCall: cannot find SIP account";
constexpr char c2cFinished[] = "Finished ClickToCall %1 from %2 to %3 on SIP account %4";
constexpr char c2cEveryAccount[] = "Finished ClickToCall on every account";
constexpr char c2cSignaling[] = "Finished ClickToCall on every account. Now signaling to client";

// Desk-phone events.
constexpr char sigPhoneEvent[] = "void Linkora::handlePhoneEvent(const QString &)";
constexpr char oldPhoneEvent[] = "Received old phone event message, converting parameters...";
constexpr char unknownPhoneEvent[] = "Unknown phone event!";
constexpr char apiCurrentPhoneEvents[] = "4.6";
constexpr char anonymousNumber[] = "anonymous";
constexpr char anonymousName[] = "Anonymous";

// Desk-phone commands.
constexpr char invalidNumberToCall[] = "Invalid number to call:";
constexpr char invalidLineId[] = "Invalid line id:";
constexpr char noValidDigits[] = "No valid digits in list";
constexpr char noValidKeys[] = "No valid keys in list";
constexpr char invalidNumberToForward[] = "Invalid number to forward:";
constexpr char invalidNumberToTransfer[] = "Invalid number to transfer:";
constexpr char gettingDndStatus[] = "Getting DND status.";
constexpr char getDndStatusBody[] = "<PhoneCommand><getDndStatus></getDndStatus></PhoneCommand>";
constexpr char phoneNumberPattern[] = "^\\+?[0-9*#]+$";
constexpr char dtmfDigitPattern[] = "^[0-9*#]$";

} // namespace LinkoraCallText
