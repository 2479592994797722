// Log texts of a chat session, kept here so tests can compare them.
#pragma once

namespace XmppChatSessionText
{
constexpr char sendInvalid[] = "Trying to send a chat message, but the session is invalid";
constexpr char sending[] = "Sending chat message from session";
constexpr char offlineStorage[] = "Offline Storage";
constexpr char offlineStored[] = "Received an offline stored message.";
constexpr char typeInvalid[] = "Received a message with type 'invalid'";
constexpr char typeError[] = "Received a message with type 'error'";
constexpr char invalidMessage[] = "Invalid chat message. Ignoring it";
constexpr char droppedCarbon[] = "Dropped a carbon copy from";

constexpr char thread[] = "thread:";
constexpr char eventComposing[] = "message event composing - from:";
constexpr char eventCancel[] = "message event cancel - from:";
constexpr char eventDelivered[] = "message event delivered - from:";
constexpr char eventDisplayed[] = "message event displayed - from:";
constexpr char eventOffline[] = "message event offline - from:";
constexpr char eventInvalid[] = "message event invalid - from:";
constexpr char stateActive[] = "chat state active - from:";
constexpr char stateComposing[] = "chat state composing - from:";
constexpr char statePaused[] = "chat state paused - from:";
constexpr char stateInactive[] = "chat state inactive - from:";
constexpr char stateGone[] = "chat state gone - from:";
constexpr char stateInvalid[] = "chat state invalid - from:";
constexpr char stateUnknown[] = "chat state unknown - from:";
} // namespace XmppChatSessionText
