// Log lines of the line pool, kept in one place for the tests.
#pragma once

namespace MoIpLineManagerTexts
{
// Inline constexpr arrays have a single definition in the program, however many sources include
// the header.
inline constexpr char loggerName[] = "LineManager";
inline constexpr char ctorDone[] = "Finished init of Linemanager ctor";
inline constexpr char statsRegistered[] = "MediaFlowStats registered with meta id: ";
inline constexpr char settingLimit[] = "Setting line limit to ";
inline constexpr char invalidLimit[] = "Either the sum or one of the passed values for line limit were invalid";
// One text covers a bad single value and a bad sum, so the log line alone does not tell which.
inline constexpr char allocating[] = "Allocating memory for ";
inline constexpr char allocatingTail[] = "SIP lines ";
inline constexpr char deallocating[] = "Deallocating memory for ";
inline constexpr char settingPortRange[] = "Setting RTP port range for all lines from ";
inline constexpr char gcSaysReset[] = "GC says we can reset line ";
inline constexpr char settingAvailable[] = "Setting line status to available for line ";
// Names two possible causes, a deleted line or a closing manager, without telling them apart.
inline constexpr char notChanged[] = "CRIT: did *NOT* change line status... line deleted or manager is closing...";
} // namespace MoIpLineManagerTexts
