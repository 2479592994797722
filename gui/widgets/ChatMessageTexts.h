/*
 * Turns the integer type and direction of a chat message into fixed names for the log; the
 * returned pointers are string literals, so callers never free them.
 */
#pragma once

#include "ChatMessage.h"

// The log names of a chat message's type and direction.
namespace ChatMessageTexts
{
inline const char *typeText(int type)
{
    switch (type) {
    case ChatMessageType::Normal:
        return "normal";
    case ChatMessageType::Copy:
        return "copy";
    case ChatMessageType::History:
        return "history";
    case ChatMessageType::Feedback:
        return "feedback";
    // An integer outside the listed values still gets a printable name, never null.
    default:
        return "invalid";
    }
}

inline const char *directionText(int direction)
{
    switch (direction) {
    case ChatMessageDirection::Received:
        return "received";
    case ChatMessageDirection::Sent:
        return "sent";
    default:
        return "invalid";
    }
}
} // namespace ChatMessageTexts
