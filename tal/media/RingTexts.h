// Log and debug texts of the byte ring, the time-based media rings, the binary frame queue and the media dumper.
#pragma once

namespace RingTexts
{
// Byte ring
inline constexpr char boundaryWrite[] =
    "Boundary crossing write: This means that probably skipping is finer grained than packet length";
// As inline constexpr arrays, the texts have one shared definition however many sources include
// this header, and they need no construction at start-up.
inline constexpr char boundaryRead[] = "Boundary crossing read";
// Ends in a space and holds no placeholder, as does rotbytes, so that a value can be joined on
// directly; without the space, label and number would run together.
inline constexpr char firstfreeMinLastread[] = "firstfree MIN lastread ";
inline constexpr char rotbytes[] = "rotbytes ";
inline constexpr char deletion[] = "Deletion of ring buffer!";
inline constexpr char shrinking[] = "Shrinking of ring buffer is not implemented!";
// %llu needs an unsigned long long, which is what quint64 is in Qt; a narrower integer passed
// through variadic arguments would be misread.
inline constexpr char growing[] = "Growing ring buffer by %llu bytes";

// Time-based ring
inline constexpr char created[] = "New raw sound ring created: frequency is ";
// The pieces from created to createdBytes read as one line when values are put between them: with
// 8000, 500, 4000, 1 and 2 it is "New raw sound ring created: frequency is 8000, length in
// milliseconds 500, number of raw samples 4000, channels 1, channel width 2 bytes".
inline constexpr char createdLength[] = ", length in milliseconds ";
inline constexpr char createdSamples[] = ", number of raw samples ";
inline constexpr char createdChannels[] = ", channels ";
inline constexpr char createdWidth[] = ", channel width ";
inline constexpr char createdBytes[] = " bytes";
inline constexpr char ringAddress[] = "Ring address is %p";
inline constexpr char deleting[] = "Deleting rawaudiorbuf %p";
inline constexpr char toleranceTooLong[] =
    "Tolerance msecs among reader cannot be >= the ring lengh: Setting ms tolerance for VOD synchronization to ms 0 "
    "default value";
// %lu needs an unsigned long, 32 bits wide on Windows and 64 on 64-bit Linux. Qt's fixed-width
// types are not that type, so a value has to be cast before it is passed to any of the %lu texts.
inline constexpr char toleranceSet[] = "Ringbuffer: Setting ms tolerance for VOD synchronization to ms %lu";
// Concerns the sum of two settings: in a 500 ms ring, a usage of 400 ms and a tolerance of 150 ms
// make 550. It names no replacement value, whereas toleranceTooLong announces a fall back to 0 ms.
inline constexpr char toleranceTooBig[] =
    "Ringbuffer: Setting ms tolerance for VOD synchronization to a value that summed with m_max_ring_usage_ms is "
    "bigger then ring msecs! Check it!";
// The 40 ms is plain text and not a placeholder, so a change of that default has to be repeated
// here.
inline constexpr char usageResetTolerance[] =
    "Ringbuffer: while Setting max ring usage tolerance for fastest VOD  found m_ring_usecs <=  m_max_ms_tolerance. "
    "That's not possibile. Resetting m_max_ms_tolerance to 40 ms default value.";
// The number to pass is the usage that results, not the one asked for: a 500 ms maximum less a 40
// ms tolerance prints 460.
inline constexpr char usageTooLong[] =
    "Ringbuffer: ring usage cannot be >= the ring length. Setting max ring usage tolerance for fastest VOD to ms %lu "
    "which is max minus sichronization ms tolerance,";
inline constexpr char usageSet[] = "Ringbuffer: Setting max ring usage tolerance for fastest VOD to ms %lu";
inline constexpr char usageForced[] =
    "Ringbuffer: Setting max ring usage tolerance for fastest VOD to a value that summed with m_max_ms_tolerance is "
    "bigger then ring msecs. Forcing it to max possible value";
inline constexpr char appendZero[] = "Trying to append 0 usecs";
// The argument is the ring's address. At 8000 Hz one sample lasts 125 microseconds, so an append
// of 100 would come to no sample at all.
inline constexpr char appendUnderSample[] =
    "Ring %p: At least 1 sample must be appended. Provided usecs less than usecs per sample";
inline constexpr char appendNull[] = "Input device provided a NULL pointer to this ring";
// The ring's address in brackets is the sole argument here and in the texts down to nullOutput; it
// tells several rings apart in one log.
inline constexpr char nullReadIndex[] = "Ring [%p]: NULL out_device_read_index provided!!";
inline constexpr char loading[] = "Ring [%p]: Not providing data to asking device since ring is loading.";
// Kept apart from the shortage in tooFew: with unsigned indexes, write minus read would wrap to a
// huge count here instead of looking like too few samples.
inline constexpr char readAhead[] = "Ring [%p]: Output Device provided a read index bigger the write index!!";
inline constexpr char nullReadWrite[] = "Ring [%p]: Null read write values, cannot provide data to asking device";
// The X is literal text, so the ring address remains the one argument.
inline constexpr char nullOutput[] = "Ring [%p]: Output Device X provided a NULL output buffer!";
// Takes the address, then the new index, then the previous one, as does resetDevice. Both indexes
// have the same type, so swapping them still compiles and reverses the message.
inline constexpr char resetFastest[] = "Ring [%p]: Resetting fastest reader. New Read value is %llu previous was %llu";
inline constexpr char resetDevice[] = "Ring [%p]: Resetting device. New Read value is %llu previous was %llu";
inline constexpr char tooFew[] =
    "Ring [%p]: Cannot proved data to asking device since samples_to_read > availableSamples";
inline constexpr char reset[] = "Ring [%p]: reset()";
inline constexpr char beyondWrite[] =
    "Critical: greatest_current_element_r+skipped_samples went beyond current_element_w ";
inline constexpr char minTooSmall[] = "Min buffer usecs should be at least 10000, ignoring command";
// The setting is in microseconds but this limit is printed in milliseconds, so a limit of 400000
// microseconds has to be passed as 400. netMinTooBig prints its limit in microseconds.
inline constexpr char minTooBig[] =
    "Min buffer usecs cannot be equal or more than %lu msecs (total buffer tolerated usage), ignoring command";
inline constexpr char minSet[] = "Setting min buffer to %lu microseconds";
inline constexpr char currentMinSet[] = "Setting current min buffer to %lu microseconds";
inline constexpr char currentMinTooSmall[] =
    "Current Min buffer usecs should be at least MinBufferUsecs, ignoring command";
inline constexpr char currentMinTooBig[] =
    "Current Min buffer usecs cannot be equal or more than %lu msecs (total buffer tolerated usage), ignoring command";
// Continues with the value, then forRing, then what the setting belongs to.
inline constexpr char settingMaxJit[] = "Setting MaxJitBufferUsecs to ";
inline constexpr char forRing[] = " for ";
inline constexpr char maxTooSmall[] =
    "Max buffer usecs should be at least equal to min buffer usecs which currently is %lu, ignoring command";
// A maximum that is too large is cut to the limit, while a minimum that is too large is ignored;
// the limit is again in milliseconds.
inline constexpr char maxTooBig[] =
    "Max buffer usecs cannot be more than %lu msecs (total buffer tolerated usage), setting it to max buf len.";
inline constexpr char maxSet[] = "Setting max buffer to %lu microseconds";
inline constexpr char quantumTooSmall[] =
    "At the current middleware quality skipping quantum should be at least %lu, setting it accordingly";
inline constexpr char quantumSet[] = "Setting skip quantum to %lu microseconds";
// The printed value is the quantum after rounding. At 8000 Hz, 20000 microseconds are exactly 160
// samples, while 20050 would be 160.4.
inline constexpr char quantumRounded[] =
    "Skipping quantum rounded to %lu microseconds, to equal an exact number of samples";
inline constexpr char dynamicOn[] =
    "Enabling dynamic dejitter buffer management. Buffers will be adjusted automatically.";
inline constexpr char dynamicOff[] =
    "Disabling dynamic dejitter buffer management. Buffers will not be adjusted automatically.";
// Takes three arguments in this order: the ring's address, the number asked for, and the maximum
// used in its place.
inline constexpr char lastTooMany[] =
    "Ring [%p]: While getting last samples in ring caller asked for a number (%lu) of sample bigger the maximum (%lu). "
    "This last number will be used instead.";

// Device rings
inline constexpr char vista[] = "Incresing dejitter buffer to fix VistaOS sheduling jitter";
inline constexpr char skippingPhaseStop[] = "Skipping phase stop";
inline constexpr char skippingAudioStart[] = "Skipping audio start";
inline constexpr char skippingAudio[] = "Skipping audio";
inline constexpr char skippingAudioStop[] = "Skipping audio stop. Total skipped usecs in this phase: ";
inline constexpr char settingMinJit[] = "Setting MinJitBufferUsecs to ";
inline constexpr char netMinTooBig[] =
    "Min buffer usecs cannot be equal or more than %lu microseconds (total buffer tolerated usage), ignoring command";
inline constexpr char plcError[] = "While appendig PLC samples, an error occurred.";
inline constexpr char plcNoSamplesToWrite[] = "Calling getPLCSamples() with samples_to_write equal to 0";
inline constexpr char ringSkippedSamples[] = "ring skipped samples  ";
inline constexpr char usecsDebug[] = " usecs ";
inline constexpr char devUsecsPerPkt[] = "dev usecs per pkt ";
inline constexpr char displaceZero[] = "Trying to append 0 usecs with zero displacement... nothing to do...";
// The displacement comes first and is signed, hence %d; the length to append follows as %lu.
// Swapping them would print a negative displacement as a huge number.
inline constexpr char displaceNegative[] =
    "While appending with negative displacement, a displacement value (%d) different from the usecs to append (%lu). "
    "Putting dispalcement equal to append.";
// For an append shorter than one sample with nothing to displace, so nothing changes.
// displaceUnderSampleDone covers the same short append after a displacement that was carried out.
inline constexpr char displaceUnderSample[] =
    "Ring %p: At least 1 sample must be appended. Provided usecs less than usecs per sample and no usecs to displace";
inline constexpr char displaceUnderSampleDone[] =
    "Ring %p: At least 1 sample must be appended. Provided usecs less than usecs per sample and non zero usecs to "
    "disaplce. Displacement append done, but no other append performed.";

// Binary frame queue
inline constexpr char elementsInQueue[] = "********************************Elements in queue ";
// Position zero is kept out of the queue by this refusal, which is why getKeyZero, deltaKeyZero
// and keyAtZero treat a key frame found at 0 as unexpected.
inline constexpr char appendAtZero[] =
    "Binary Ring: Appending a binary frame: cannot append at position zero. Is a conventional choice. Check why this "
    "is happening. Refusing append request.";
// A non-key frame is decoded from the frames before it, so a queue that began with one would hold
// nothing a decoder could start from.
inline constexpr char appendNonKeyEmpty[] =
    "Binary Ring: Appending a binary frame: cannot append a non-key frame in an empty queue!  Check why this is "
    "happening. Refusing append request.";
// With the two frame numbers put in, head, mid and tail read "Last frame number  is 41 while we
// are trying to append frame number 43. Refusing append request."
inline constexpr char appendGapHead[] =
    "Binary Ring: Appending a binary frame: cannot append a non-key frame in a non consecutive position!  Last frame "
    "number  is ";
inline constexpr char appendGapMid[] = " while we are trying to append frame number ";
inline constexpr char appendGapTail[] = ". Refusing append request.";
// Followed by the frame number, newKeyOn, the place it is queued on, and newKeyTail. Decoding can
// start afresh at a key frame, so the older frames can go.
inline constexpr char newKeyHead[] = "Ringbuffer: appending new key frame to the binary frame queue. Frame number is ";
inline constexpr char newKeyOn[] = " on ";
inline constexpr char newKeyTail[] = " . Starting to clean queue from old frames.";
inline constexpr char cleanStart[] = "Ringbuffer:  Starting to clean binary frames queue from old frames.";
inline constexpr char cleanDoneHead[] = "Ringbuffer:  binary frames queue clean up completed. Removed ";
inline constexpr char cleanDoneTail[] = " items.";
inline constexpr char getKeyZero[] =
    "Ringbuffer:  Giving a binary frame, unexpected case. Most recent key frame found at id 0. Should not be "
    "possibile. Refusing request.";
// Takes the frame asked for, then the key frame's id: a request for 12 with the latest key frame
// at 30 is moved up to 30.
inline constexpr char getOlderHead[] = "Ringbuffer:  Giving binary frame, VOD asked for a frame ( ";
inline constexpr char getOlderMid[] = " ) which is older than the most recent keyframe (";
inline constexpr char getOlderTail[] = "). Resetting it to most recent keyframe.";
// Takes the key frame's id before getFirstMid and its age in milliseconds before getFirstTail.
inline constexpr char getFirstHead[] =
    "Ringbuffer:  Giving binary frame for the first time, current most recent key frame( ";
inline constexpr char getFirstMid[] = " )  is too old (";
inline constexpr char getFirstTail[] = " msecs) or have been erased. Not providing it to vod.";
inline constexpr char getDuplicateHead[] = "While getting binary frame found an unxepcted condition: there are more ( ";
inline constexpr char getDuplicateMid[] = " )    frames in the same frame number ( ";
inline constexpr char getDuplicateTail[] = " ). Check it!";
inline constexpr char getNotKey[] =
    "Ringbuffer:  Giving binary frame, unexpected case. Expected key frame is not a key frame!";
inline constexpr char getKeyEmpty[] = "Ringbuffer:  Giving binary frame, unexpected case. The key frame is empty!!!";
// The answer has to be true for an empty queue: a writer that waits for its last frame to be read
// would otherwise never append the first one.
inline constexpr char roomEmpty[] =
    "Ringbuffer: the binary frame queue is empty. Returning true to _last frame was read_ request. This will allow to "
    "append new media to queue.";
inline constexpr char deltaEmpty[] =
    "Ringbuffer:  Giving binary frame delta, found the video frame queue empty.  Cannot calculate frame delta.";
inline constexpr char deltaKeyZero[] =
    "Ringbuffer:  Giving binary frame delta, unexpected case. Most recent key frame found at id 0. Should not be "
    "possibile. Cannot calculate frame delta.";
inline constexpr char deltaBeforeKeyHead[] =
    "Ringbuffer:  Giving binary frame delta, unexpected case. Cyclyng through queue found frames before keyframe. A "
    "frame is present at id ";
inline constexpr char deltaKeyIndex[] = " while key frame index is ";
// Joined with the current id and, through deltaKeyIndex, the key frame's; the tail records that -1
// is returned, which cannot be mistaken for a real distance.
inline constexpr char deltaFirstNotKeyHead[] =
    "Ringbuffer:  Giving binary frame delta, unexpected case. Cyclyng through queue the first run is not at the "
    "keyframe index!. Current id ";
inline constexpr char deltaFirstNotKeyTail[] = ". Returning without giving the delta value (return -1).";
// Ids after the key frame are expected to be consecutive because an append that leaves a gap is
// refused, as appendGapHead reports.
inline constexpr char deltaGap[] =
    "Ringbuffer:  Giving binary frame delta, unexpected case. ATTENTION! We should never have non contiguous frame "
    "index here since we are after the most recent key frame";
inline constexpr char deltaOrder[] =
    "Ringbuffer:  Giving binary frame delta, unexpected case. Index of frame with max reads  is lower than the index "
    "of the frame with min reads. That's not possibile!";
inline constexpr char keyEmpty[] =
    "Cannot return most recent key frame id since binary video frame queue is empty. Not a problem in most cases. Try "
    "later.";
inline constexpr char keyFirst[] = "Found most recent key frame in binary queue for the first time at position ";
inline constexpr char keyAgainHead[] = "Found most recent key frame in binary queue again at position ";
inline constexpr char keyAgainTail[] =
    ". Hence we found more than one key frame in the queue. This shouldn't be possibile.";
inline constexpr char keyAtZero[] =
    "Giving a binary frame: Getting the most recent key frame, unexpected condition: keyFrame found at Id 0, should "
    "not be possible. ";

// Media dumper
inline constexpr char dumpStart[] = "Starting file dump. %p";
// Ends in a space so that the file's name or the error can follow it directly.
inline constexpr char dumpError[] = "Error while dumping media to file ";
} // namespace RingTexts
