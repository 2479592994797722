// The texts of the signal handler: the crash record written from the signal
// itself, and the log lines of the deferred signals.
#pragma once

namespace SignalHandlerTexts
{
constexpr char crashHead[] = "FATAL: signal ";
constexpr char newline[] = "\n";
constexpr char backtraceHead[] = "Backtrace:\n";
constexpr char sigtermText[] = "Got SIGTERM, exiting cleanly...";
constexpr char unhandledHead[] = "WARNING: handler for signal";
constexpr char unhandledTail[] = "not implemented!";
} // namespace SignalHandlerTexts
