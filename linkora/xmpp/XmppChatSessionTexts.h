// Log texts of a chat session, kept here so tests can compare them.
#pragma once

namespace XmppChatSessionTexts
{
// Fixed wording for the log lines of a chat session. The arrays are inline constexpr, so several
// sources can include the header and still share one copy of each text. Texts ending in a colon
// are prefixes, with the value to follow.
inline constexpr char sendInvalid[] = "Trying to send a chat message, but the session is invalid";
inline constexpr char sending[] = "Sending chat message from session";
inline constexpr char offlineStorage[] = "Offline Storage";
inline constexpr char offlineStored[] = "Received an offline stored message.";
inline constexpr char typeInvalid[] = "Received a message with type 'invalid'";
inline constexpr char typeError[] = "Received a message with type 'error'";
inline constexpr char invalidMessage[] = "Invalid chat message. Ignoring it";
inline constexpr char droppedCarbon[] = "Dropped a carbon copy from";

inline constexpr char thread[] = "thread:";
// Composing appears both here and among the chat states below, so the opening words "message
// event" and "chat state" are what tells the two log lines apart.
inline constexpr char eventComposing[] = "message event composing - from:";
inline constexpr char eventCancel[] = "message event cancel - from:";
inline constexpr char eventDelivered[] = "message event delivered - from:";
inline constexpr char eventDisplayed[] = "message event displayed - from:";
inline constexpr char eventOffline[] = "message event offline - from:";
inline constexpr char eventInvalid[] = "message event invalid - from:";
inline constexpr char stateActive[] = "chat state active - from:";
inline constexpr char stateComposing[] = "chat state composing - from:";
inline constexpr char statePaused[] = "chat state paused - from:";
inline constexpr char stateInactive[] = "chat state inactive - from:";
inline constexpr char stateGone[] = "chat state gone - from:";
inline constexpr char stateInvalid[] = "chat state invalid - from:";
inline constexpr char stateUnknown[] = "chat state unknown - from:";
} // namespace XmppChatSessionTexts
