// Log texts of the chat bridge and the chat operations of Linkora, kept here
// so tests can compare them.
#pragma once

namespace LinkoraChatTexts
{
// Each text is an inline constexpr array, so the header can be included by many sources and still
// yields one object per name in the whole program.
inline constexpr char noExten[] = "Failed to get exten from chatID";
inline constexpr char noChatId[] = "Failed to get chatID for exten";
// Has no trailing space, unlike historyReceived, so a text placed after it, such as
// historyFromStart, needs its separator from the code that joins them.
inline constexpr char historyRequested[] = "Requesting chat history from";
inline constexpr char historyFromStart[] = "the beginning";
inline constexpr char defaultMimeType[] = "text/plain";

inline constexpr char presenceChanged[] = "Contact presence changed to";
inline constexpr char presenceMapUpdated[] = "Contact presence map updat";
inline constexpr char emptyMessage[] = "Received an empty chat message. Ignoring it";
inline constexpr char messageReceived[] = "Received a chat message from";
// The trailing space here and the leading one in historyMessages let a count stand between them
// with no further spacing: 25 reads "Chat history received with 25 messages".
inline constexpr char historyReceived[] = "Chat history received with ";
inline constexpr char historyMessages[] = " messages";

inline constexpr char serverConnected[] = "XMPP server is now connected";
inline constexpr char serverDisconnected[] = "XMPP server disconnected:";
inline constexpr char serverRefused[] = "Chat Server refused our connection, resetting client and try again...";
inline constexpr char keepAliveUnanswered[] =
    "Chat Server did not reply to keep-alive message, resetting client and try again...";
inline constexpr char reconnectReason[] = "Disconnection reason (not user request) was ";
// The delay is spelled out in the literal, so it does not follow the value of a timer.
inline constexpr char reconnectIn3s[] = " requesting to reconnect in 3secs...";
inline constexpr char authenticationReason[] = "AuthenticationError";
inline constexpr char noRetryAfterAuthentication[] =
    "Chat Server refused the credentials: no reconnection until they change";

// Function signatures of the log records.
inline constexpr char extenFromChatIdSig[] = "QString Linkora::extenFromchatId(const QString&)";
// The signatures are plain literals, so a renamed or retyped method keeps its old record text
// until the literal is edited too.
inline constexpr char chatIdFromExtenSig[] = "QString Linkora::chatIdFromExten(const QString&)";
inline constexpr char presenceMapUpdateSig[] = "void Linkora::onChatContactPresenceMapUpdate(PresenceMap)";
inline constexpr char contactComposingSig[] = "void Linkora::onChatContactComposing(QString, QString, bool)";
inline constexpr char chatConnectedSig[] = "void Linkora::onChatConnected()";
} // namespace LinkoraChatTexts
