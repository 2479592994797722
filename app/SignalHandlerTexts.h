// The texts of the signal handler: the crash record written from the signal
// itself, and the log lines of the deferred signals.
#pragma once

namespace SignalHandlerTexts
{
inline constexpr char crashHead[] = "FATAL: signal ";
inline constexpr char newline[] = "\n";
inline constexpr char backtraceHead[] = "Backtrace:\n";
inline constexpr char sigtermText[] = "Got SIGTERM, exiting cleanly...";
inline constexpr char unhandledHead[] = "WARNING: handler for signal";
inline constexpr char unhandledTail[] = "not implemented!";
} // namespace SignalHandlerTexts
