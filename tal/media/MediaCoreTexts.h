// Log and debug texts of the media clock, condition checkers, device registry and garbage collector.
#pragma once

namespace MediaCoreTexts
{
// Being inline, each array is one object shared by the sources that include this header, not a
// copy in each.
inline constexpr char registryLogger[] = "VD Global Manager";
inline constexpr char gcLogger[] = "GC";
inline constexpr char gcThreadName[] = "VDParent_Thread";

// Registry
inline constexpr char examinedAudioReader[] = "Examined audioreader with portaudio id %d\n";
// Brings its own line break, unlike most texts here.
inline constexpr char examinedAudioWriter[] = "Examined audiowriter with portaudio id %d\n";
// In the printf-style texts %s needs a plain C string; a QString has to be converted first, and
// the converted bytes must live until the call returns.
inline constexpr char dumpVodHeader[] = "VOD %d (%s) is connected with the following VIDs";
inline constexpr char dumpConnection[] = "\tConnection %d: %d (%s)";
// Shares its start with dumpConnection, so used and empty positions line up under the header.
inline constexpr char dumpNotConnected[] = "\tConnection %d: NOT CONNECTED";
inline constexpr char disposeWaiting[] = "VDGCfg waiting for VD %d final stopstream b4 delete";
inline constexpr char disposeStopped[] = "VDGCfg STOPPED waiting for VD %d final stopstream b4 delete";

// Condition checkers
inline constexpr char couldNotInvoke[] = "Could not invoke method";
inline constexpr char couldNotInvoke2[] = "Could not invoke method2";
// The numbered markers are for QString::arg, not printf: 7 and isOpen give "VD 7 ->isOpen()".
inline constexpr char oneVdFormat[] = "VD %1 ->%2()";
// Marker %3 takes what stands between the two calls: 7, a, &&, 8 and b give "VD 7 ->a() && VD 8
// ->b()".
inline constexpr char twoVdFormat[] = "VD %1 ->%2() %3 VD %4 ->%5()";
inline constexpr char waitingForCondition[] = "Waiting for condition %s to become false, round #%d";
inline constexpr char exitFulfilled[] = "Condition fulfilled";
inline constexpr char exitTimeout[] = "Timeout";
inline constexpr char exitError[] = "Error";
inline constexpr char exitUnknown[] = "Unknown";

// Garbage collector
inline constexpr char gcAdding[] = "Adding VD ";
// Head and tail carry the spaces around the value between them: "Adding VD ", 7 and this give
// "Adding VD 7 to be deleted". A QDebug stream needs nospace(), or it adds further spaces.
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
// Neither this nor its head has a space at the joint, so the code that joins them has to supply
// both.
inline constexpr char gcTemplistTail[] = "elements";
inline constexpr char gcTemplistTbd[] = " - TBD - print templist";
inline constexpr char gcFlushing[] = "GC flushing VD list";

// Device base
inline constexpr char increasingCounter[] = "Increasing stream start counter to %d";
inline constexpr char decreasingCounter[] = "Decreasing stream start counter to %d";
inline constexpr char stopStopped[] = "Trying to stop an already stopped stream";
inline constexpr char stoppedWaitingOpen[] =
    "VirtualDevice STOPPED waiting for VD (%d) hasStreamOpen consistency for reason: %s";
// A bool passed as a variable argument is promoted to int, so %d prints 0 or 1.
inline constexpr char changedPaused[] = "Changed Device Paused status to %d";
// The name comes before the address, and %p expects a void pointer.
inline constexpr char threadFinished[] = "------Thread %s (%p) finished---------";
inline constexpr char finishedRunning[] = "m_DeviceIsRunning is: %d";
inline constexpr char finishedOpen[] = "m_DeviceHasStreamOpen is: %d";
inline constexpr char finishedCounter[] = "m_StreamStartCounter is: %d";
inline constexpr char finishedStopRequested[] = "m_StopStreamRequested is: %d";
// Takes an int, two C strings and two 64-bit counters in this order. %llu matches quint64; a
// 32-bit argument in its place would be undefined behaviour.
inline constexpr char aliveAndKicking[] =
    "----- VD %d (%s) is alive and kicking at %s ----- read: %llu - written: %llu";
// In this and the next three texts %d expects an int, so a size_t has to be cast before it is
// passed.
inline constexpr char allocInternal[] = "About to allocate memory for m_fixedMwAdaptedMediaBuffer...[%d] bytes";
inline constexpr char allocCodecAdapted[] = "About to allocate memory for m_fixedCodecAdaptedMediaBuffer...[%d] bytes";
inline constexpr char allocEncoded[] = "About to allocate memory for m_fixedEncodedMediaBuffer...[%d] bytes";
inline constexpr char allocEchoCancel[] = "About to allocate memory for m_fixedEchoCancelMediaBuffer...[%d] bytes";
// The trailing space leaves room for text appended after it.
inline constexpr char codecBound[] = "Codec Bound for device in VD:bindCodec ";
inline constexpr char cachingWhileRunning[] =
    "Cannot enable or disable media caching while device is running...Operation aborted";
inline constexpr char dumpWhileDisabled[] =
    "Asked for file data dump, while data caching is disabled... ignoring command.";
inline constexpr char dumpNoDumper[] =
    "Asked for file data dump, but there is no dumper allocated... ignoring command.";
inline constexpr char statsLoggerPrefix[] = "VD Stats ";
inline constexpr char deviceLoggerPrefix[] = "VD ";
// A function signature kept as plain text: renaming the function or changing its parameters does
// not update it, as Q_FUNC_INFO would.
inline constexpr char profilingStatsUpdate[] =
    "void DeviceProfilingStats::update(TAL::ProfilingStatNameType, QVariant)";
inline constexpr char unhandledProfilingStat[] = "Unhandled update of VD Profile stat: ";

// Sound-card registry
inline constexpr char echoResetNoReference[] = "Skipping reset, there is no reference device set.";
inline constexpr char echoResetDumper[] = "Dumper is not null, resetting buffer";
// A QString::arg text; the unit follows the number directly, so 20 gives "Skipped 20msecs".
inline constexpr char echoRingSkipped[] = "->>>>>>>>> Skipped %1msecs in the echo ring.";

// Input devices
inline constexpr char frameIdUnchanged[] =
    "NVRT, Giving a binary frame to a VOD unxpected condition: The queue returned a "
    "frame but not chenged the frame id. Check it!";
// Differs from the text above in the id: with an old id of 7, a frame that leaves it at 7 fits the
// first, a frame with id 5 this one.
inline constexpr char frameIdNotGreater[] =
    "NVRT, Giving a binary frame to a VOD unxpected condition: the new frame id is "
    "not greater than the old one. Check it!";
// The opposite case: the id moved on, say from 7 to 9, but no frame came with it.
inline constexpr char frameMissing[] =
    "NVRT, Giving a binary frame to a VOD unxpected condition: The queue did not return  a frame but chenged the frame "
    "id. This means that the needed frame is not present nor is present a key frame. So me must ask for a new one.";
inline constexpr char binaryWaiting[] =
    "NVRT decode still waiting for  free space in binary frame queue since %llu seconds!";
inline constexpr char binaryWaitStop[] =
    "NVRT decode exiting from binary frame queue free space wait cycle due to stopStream request after %llu seconds!";
// Separates a wait ended by a pending CD operation from one ended by a stop request; both take the
// seconds waited as a 64-bit value.
inline constexpr char binaryWaitCd[] =
    "NVRT decode exiting from binary frame queue  free space wait cycle due to CD "
    "Operation pending request after %llu seconds!";

// Output devices
inline constexpr char alreadyPresent[] = "Trying to add an already existing VID (%p) to this VOD (%p)";
// The input device's address comes first and the output device's second, as in the texts around
// it; swapped arguments would still print and mislead.
inline constexpr char noSpace[] = "Trying to add a VID (%p) to this VOD (%p) but no more space available";
inline constexpr char added[] = "Add a VID (%p) to this VOD (%p) in position %d";
inline constexpr char unregistering[] = "Unregistering a VID (%p) found in this VOD (%p) in position %d";
// Has no position argument, since the device was not found in the table.
inline constexpr char notFound[] = "Trying to unregister a non existent VID (%p) from this VOD (%p)";
inline constexpr char connecting[] = "Connecting device %p in vectInDevices";
inline constexpr char removing[] = "Removing device %p from vectInDevices";
inline constexpr char timingChanged[] = "VOD Timing changed! Changing parameters accordingly,";
// Takes the output device's address, then the last play time, then the clock: 5000 against 4000 is
// a play time ahead of the clock.
inline constexpr char clockBehind[] =
    "VOD [%p]: ullLastPlayTime %llu is greather than current clock time %llu!!! Let's fix it!";
// The delta is 64 bits wide (%llu) but the limit an unsigned int (%u), so the two arguments are
// not interchangeable.
inline constexpr char tooMuchDelay[] =
    "VOD [%p] has too much delay, resync VOD with current clock time... delta: %llu > max delay: %u";
inline constexpr char encoderZero[] = "---------------->Encoder returned 0 bytes<-----------------------------";
inline constexpr char nullCodec[] = "Got NULL media codec!";
inline constexpr char unhandledType[] = "Got UNHANDLED MediaInfo type!";
inline constexpr char settingsChangedDebug[] = "Media Settings Changed";
inline constexpr char settingsChanged[] = "Media Settings changed!";
inline constexpr char settingsFirstRun[] = "Media Settings changed: this is the first run!";
inline constexpr char settingsFailed[] = "Failed to udpate output device settings!";
inline constexpr char activeWasZero[] = "m_currentlyActiveDevice was 0!";
inline constexpr char binaryMix[] = "Trying to mix media in binary mode! Check it!";
inline constexpr char notBound[] = "AAARGGHHHHHHHHHHHHHHHHHHHHH Codec is not bound!!!!!!";
inline constexpr char writeRate[] = " Cumulative write rate is  %d samples per second";
inline constexpr char connectedDevices[] = " Connected devices: ";
inline constexpr char totalConnected[] = " Total connected devices: %d ";
// Starts with a line break and a tab, so it continues a longer record on an indented line of its
// own.
inline constexpr char ringMinBuffer[] = "\n\tring min buffer usecs: ";
} // namespace MediaCoreTexts
