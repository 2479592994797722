// The names under which the chat engine's loggers are made.
#pragma once

namespace XmppLogTexts
{
inline constexpr char tracewellName[] = "Default Tracewell";
inline constexpr char logFileName[] = "/xmppEngine.log";
} // namespace XmppLogTexts
