// Log texts and fixed values of the number, call-control, status and
// forwarding operations of Linkora, kept here so tests can compare them.
// A "%N" is filled with the operation's values, in ascending order.
#pragma once

namespace LinkoraText
{

// Numbers.
constexpr char incomingNumberToPurify[] = "INCOMING number to purify";
constexpr char outsideLineDigit[] = "0";
constexpr char numberMask[] = "XXX";
constexpr char mobilePatternTemplate[] = "^(\\+ %1 3|00 %1 3|3)";
constexpr char phonePattern[] = "\\+?\\d+";

// Call control.
constexpr char notSupported[] = "not supported";
constexpr char nullCallId[] = "Null argument passed as call ID";
constexpr char nullChannel[] = "Null argument passed as channel";
constexpr char numberTypeInternal[] = "internal";
constexpr char numberTypeExternal[] = "external";
constexpr char callStarted[] = "Call started to";
constexpr char mobileCallStarted[] = "Mobile call started to";
constexpr char ofType[] = "of type";
constexpr char refuseReason[] = "busy";
constexpr char hangupNotFound[] = "Cannot hangup call with UID %1: UID not found.";
constexpr char hangupSent[] = "Hangup sent for call with UID %1 from %2 to %3 on SIP account %4";
constexpr char hangupChannelSent[] = "Hangup sent on channel %1";
constexpr char redirectNotFound[] = "Cannot redirect call with UID %1: UID not found.";
constexpr char redirectSent[] = "Redirect to %1 sent for call with UID %2 from %3 to %4 on SIP account %5";
constexpr char redirectToMobileNotFound[] = "Cannot tranfer call to mobile: UID %1 not found.";
constexpr char redirectToMobileSent[] = "Transfer to mobile sent for call with UID %1 from %2 to %3 on SIP account %4";
constexpr char parkNotFound[] = "Cannot park call: UID %1 not found.";
constexpr char parkSent[] = "Park call sent for call with UID %1 from %2 to %3 on SIP account %4";
constexpr char bridgeCall1NotFound[] = "Cannot bridge calls: call1 UID %1 not found.";
constexpr char bridgeCall2NotFound[] = "Cannot bridge calls: call2 UID %1 not found.";
constexpr char bridgeSent[] =
    "Bridge calls sent for call1 with UID %1 and channel %9 (from %2 to %3 on SIP account %4) "
    "and call2 with UID %5 and channel %10 (from %6 to %7 on SIP account %8)";

// Status and administrative requests.
constexpr char gettingExtenStatus[] = "Getting ExtenStatus";
constexpr char gettingPeerList[] = "Getting Peer list";
constexpr char sendingCommand[] = "Sending command to server:";
constexpr char settingDeviceToken[] = "Setting notification service token for";
constexpr char deviceTokenAuto[] = "AUTO";
constexpr char gettingChannelStatus[] = "Getting channel status";

// Forwarding and fork-to-mobile.
constexpr char ufwdSetSent[] = "Sending UFWDSet to CTIServer - toNumber: ";
constexpr char ufwdUnsetSent[] = "Sending UFWDDel to CTIServer";
constexpr char forkToMobileSetSent[] = "Sending ForkToMobile set to CTIServer";
constexpr char forkToMobileUnsetSent[] = "Sending ForkToMobile unset to CTIServer";

// Text messages. The message text itself is never logged.
constexpr char smsSending[] = "Sending SMS to";
constexpr char smsAccepted[] = "SMS accepted by the server for";
constexpr char smsRefused[] = "SMS refused by the server for";
constexpr char smsNoRecipient[] = "No recipient for the SMS";
constexpr char smsNotConnected[] = "Not connected to the CTI server";
constexpr char smsNotSent[] = "The SMS request could not be written";
constexpr char smsNoAnswer[] = "No answer from the CTI server";
constexpr char smsRefusedNoReason[] = "Refused by the CTI server";
constexpr char smsConnectionLost[] = "Connection to the CTI server lost";

} // namespace LinkoraText
