// The names under which the chat engine's loggers are made.
#pragma once

namespace XmppLogTexts
{
constexpr char tracewellName[] = "Default Tracewell";
constexpr char logFileName[] = "/xmppEngine.log";
} // namespace XmppLogTexts
