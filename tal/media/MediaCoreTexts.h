// Log and debug texts of the media clock, condition checkers, device registry and garbage collector.
#pragma once

namespace MediaCoreTexts
{
inline constexpr char tracewellInstance[] = "TALLOGTAG";
inline constexpr char registryLogger[] = "VD Global Manager";
inline constexpr char gcLogger[] = "GC";
inline constexpr char gcThreadName[] = "VDParent_Thread";

// Registry
inline constexpr char examinedAudioReader[] = "Examined audioreader with portaudio id %d\n";
inline constexpr char examinedAudioWriter[] = "Examined audiowriter with portaudio id %d\n";
inline constexpr char dumpVodHeader[] = "VOD %d (%s) is connected with the following VIDs";
inline constexpr char dumpConnection[] = "\tConnection %d: %d (%s)";
inline constexpr char dumpNotConnected[] = "\tConnection %d: NOT CONNECTED";
inline constexpr char disposeWaiting[] = "VDGCfg waiting for VD %d final stopstream b4 delete";
inline constexpr char disposeStopped[] = "VDGCfg STOPPED waiting for VD %d final stopstream b4 delete";

// Condition checkers
inline constexpr char couldNotInvoke[] = "Could not invoke method";
inline constexpr char couldNotInvoke2[] = "Could not invoke method2";
inline constexpr char oneVdFormat[] = "VD %1 ->%2()";
inline constexpr char twoVdFormat[] = "VD %1 ->%2() %3 VD %4 ->%5()";
inline constexpr char waitingForCondition[] = "Waiting for condition %s to become false, round #%d";
inline constexpr char exitFulfilled[] = "Condition fulfilled";
inline constexpr char exitTimeout[] = "Timeout";
inline constexpr char exitError[] = "Error";
inline constexpr char exitUnknown[] = "Unknown";

// Garbage collector
inline constexpr char gcAdding[] = "Adding VD ";
inline constexpr char gcAddingTail[] = " to be deleted";
inline constexpr char gcListInPos[] = "GC list in pos (line) ";
inline constexpr char gcHas[] = " has ";
inline constexpr char gcDevicesToCheck[] = " devices to check";
inline constexpr char gcExamining[] = "examining Device: ";
inline constexpr char gcAcquiring[] = "+ acquiring lock";
inline constexpr char gcCannotAcquire[] = " --- GC cannot acquire CD lock will retry in a while... --- ";
inline constexpr char gcAcquired[] = "** lock ACQUIRED";
inline constexpr char gcReleased[] = "- lock released";
inline constexpr char gcStillRunningHead[] = " --- VD ";
inline constexpr char gcStillRunningTail[] = " is still running GC will retry again...";
inline constexpr char gcDeletingHead[] = "!!! GC is DELETING VD ";
inline constexpr char gcDeletingTail[] = " ...!!!";
inline constexpr char gcTemplistHead[] = "templist has the following";
inline constexpr char gcTemplistTail[] = "elements";
inline constexpr char gcTemplistTbd[] = " - TBD - print templist";
inline constexpr char gcFlushing[] = "GC flushing VD list";

// Device base
inline constexpr char increasingCounter[] = "Increasing stream start counter to %d";
inline constexpr char decreasingCounter[] = "Decreasing stream start counter to %d";
inline constexpr char stopStopped[] = "Trying to stop an already stopped stream";
inline constexpr char stoppedWaitingOpen[] =
    "VirtualDevice STOPPED waiting for VD (%d) hasStreamOpen consistency for reason: %s";
inline constexpr char changedPaused[] = "Changed Device Paused status to %d";
} // namespace MediaCoreTexts
