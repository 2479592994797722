// Log texts of the chat bridge and the chat operations of Linkora, kept here
// so tests can compare them.
#pragma once

namespace LinkoraChatText
{
constexpr char noExten[] = "Failed to get exten from chatID";
constexpr char noChatId[] = "Failed to get chatID for exten";
constexpr char historyRequested[] = "Requesting chat history from";
constexpr char historyFromStart[] = "the beginning";
constexpr char defaultMimeType[] = "text/plain";

constexpr char presenceChanged[] = "Contact presence changed to";
constexpr char presenceMapUpdated[] = "Contact presence map updat";
constexpr char emptyMessage[] = "Received an empty chat message. Ignoring it";
constexpr char messageReceived[] = "Received a chat message from";
constexpr char historyReceived[] = "Chat history received with ";
constexpr char historyMessages[] = " messages";

constexpr char serverConnected[] = "XMPP server is now connected";
constexpr char serverDisconnected[] = "XMPP server disconnected:";
constexpr char serverRefused[] = "Chat Server refused our connection, resetting client and try again...";
constexpr char keepAliveUnanswered[] =
    "Chat Server did not reply to keep-alive message, resetting client and try again...";
constexpr char reconnectReason[] = "Disconnection reason (not user request) was ";
constexpr char reconnectIn3s[] = " requesting to reconnect in 3secs...";
constexpr char authenticationReason[] = "AuthenticationError";
constexpr char noRetryAfterAuthentication[] = "Chat Server refused the credentials: no reconnection until they change";

// Function signatures of the log records.
constexpr char extenFromChatIdSig[] = "QString Linkora::extenFromchatId(const QString&)";
constexpr char chatIdFromExtenSig[] = "QString Linkora::chatIdFromExten(const QString&)";
constexpr char presenceMapUpdateSig[] = "void Linkora::onChatContactPresenceMapUpdate(PresenceMap)";
constexpr char contactComposingSig[] = "void Linkora::onChatContactComposing(QString, QString, bool)";
constexpr char chatConnectedSig[] = "void Linkora::onChatConnected()";
} // namespace LinkoraChatText
