// Namespaces and log texts of the archive requests.
#pragma once

namespace XmppHistoryTexts
{
constexpr char mamNs[] = "urn:xmpp:mam:1";
constexpr char rsmNs[] = "http://jabber.org/protocol/rsm";
constexpr char dataFormNs[] = "jabber:x:data";
constexpr char startFormat[] = "yyyy-MM-ddThh:mm:ss.zzzZ";
constexpr char secondRequest[] = "Received a second history request. Ignore it.";
constexpr char sending[] = "Sending history request...";
constexpr char onTimeoutSig[] = "void XmppHistory::onTimeout()";
constexpr char timedOut[] = "History request timed out";
constexpr char requestError[] = "Error requesting chat history: ";
constexpr char noForward[] = "Invalid history message: forward extension not found";
constexpr char noMessage[] = "Invalid history message: history extension not found";
constexpr char noDelay[] = "No delay time found in history message";
constexpr char badTime[] = "History time is not valid";
constexpr char debugHere[] = "Here";
constexpr char dropped[] = "Dropped an archive result that does not answer our request from";
} // namespace XmppHistoryTexts
