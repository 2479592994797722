// Namespaces and log texts of the archive requests.
#pragma once

namespace XmppHistoryTexts
{
// Used twice by sendPage: as the namespace of the query and as the FORM_TYPE of its form, which
// have to agree.
inline constexpr char mamNs[] = "urn:xmpp:mam:1";
// Wraps the id after which the next page starts; the first page goes without this element.
inline constexpr char rsmNs[] = "http://jabber.org/protocol/rsm";
inline constexpr char dataFormNs[] = "jabber:x:data";
// The closing Z is plain text and converts nothing: the time must already be UTC when it is
// formatted.
inline constexpr char startFormat[] = "yyyy-MM-ddThh:mm:ss.zzzZ";
inline constexpr char secondRequest[] = "Received a second history request. Ignore it.";
inline constexpr char sending[] = "Sending history request...";
inline constexpr char onTimeoutSig[] = "void XmppHistory::onTimeout()";
inline constexpr char timedOut[] = "History request timed out";
inline constexpr char requestError[] = "Error requesting chat history: ";
inline constexpr char noForward[] = "Invalid history message: forward extension not found";
inline constexpr char noMessage[] = "Invalid history message: history extension not found";
inline constexpr char noDelay[] = "No delay time found in history message";
inline constexpr char badTime[] = "History time is not valid";
inline constexpr char debugHere[] = "Here";
inline constexpr char dropped[] = "Dropped an archive result that does not answer our request from";
} // namespace XmppHistoryTexts
