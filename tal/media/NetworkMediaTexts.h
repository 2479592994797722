// Debug texts of the network side of the media layer: RTP session, network engine, network reader and writer, flow
// statistics.
#pragma once

namespace NetworkMediaTexts
{
// RTP session
inline constexpr char entering[] = "entering ";
// The trailing space keeps the text apart from a name appended straight after it.
inline constexpr char leaving[] = "leaving ";
inline constexpr char rtpSessionDtor[] = "TALRtpSession::~TALRtpSession()";
// Ends in "at " so that a time can be appended without adding a separator.
inline constexpr char rttResponseReEnabled[] = "Re-Enabling rensponse to rtt requests at ";
inline constexpr char rttResponseCountdown[] = "starting countdown to re-enable rtt response";

// Network engine and reader
inline constexpr char maxPacketDelta[] = "%s Current max packet delta time is %g milliseconds";
inline constexpr char comfortNoise[] = "Sender signaled comfort noise (payload type %d)";
inline constexpr char displacementNotMultiple[] =
    "usecsToDisplace not a multiple of m_deviceUsecsPerPkt. Not necessarily a problem.";

// Flow statistics
inline constexpr char flowStatsUpdate[] = "void NetMediaFlowStats::update(TAL::CallStatNameType, QVariant)";
inline constexpr char unhandledFlowStat[] = "Unhandled update of stat: ";

// RTP session destinations and QoS
inline constexpr char rtpSessionName[] = "RTP SESSION FOR LINE";
// QString::arg() fills the lowest numbered marker first, so the address goes in before the port:
// "host" and 5004 give "(host:5004)".
inline constexpr char addingDestination[] = "Adding RTP destination (%1:%2)";
// Chained arg() calls also scan text already inserted, so a percent sign and digit inside an
// earlier value can be taken for a marker. Passing the strings in one arg() call avoids that.
inline constexpr char addDestinationFailed[] = "Could not add the desired destination (%1:%2) error was: %3";
inline constexpr char changeDestinationFailed[] = "Could not change the desired destination (%1:%2) error was: %3";
inline constexpr char dscpAdjusted[] =
    "Unable to set QoS DSCP to desired value of %1 adjusted to acceptable value of %2";
// No separator stands between %2, %3 and the word after them, so any spacing wanted there has to
// come inside the arguments.
inline constexpr char qosFailed[] = "Unable to set QoS value of %1 for media stream to %2%3Error is  %4";

// Missing media
inline constexpr char mediaMissing[] = "RTP media has been missing for more than %1ms";
inline constexpr char mediaBack[] = "An RTP packet arrived after missing media threshold was triggered, resetting flag";

// Network reader
inline constexpr char unassignedCodec[] = "Tried to start this device with an unassigned codec";
// 96-127 is the dynamic payload type range of the RTP audio/video profile. The writer's initial
// value of 101 lies inside it.
inline constexpr char dtmfPayloadOutOfRange[] =
    "DTMF payload type cannot be changed to values outside the range 96-127";
// The unit is part of the text, so the number has to be in milliseconds: 3000 gives "3000ms".
inline constexpr char missingMediaWarning[] = "Setting warning for missing media to %1ms";
inline constexpr char readerModuleName[] = "NART - Line %1";
inline constexpr char readerRun[] = "NetworkAudioReaderThread::run()";
inline constexpr char readerEnd[] = "End of Network Reader Thread";
inline constexpr char seqNumBelowFirst[] =
    "JRTPLIB provided a sequence number lower than the first we have seen! (Probation disabled ornot well implemented "
    "in JRTPLIB?..investigate).";
// The jump texts are split by the sign of the timestamp step and by whether sequence numbers were
// skipped. With 160 samples per packet, going from number 10 to 11 while the timestamp grows by
// 1600 is a positive jump without a gap.
inline constexpr char tsJumpWithoutSeqGap[] = "RTP timestamp jump WITHOUT SeqNo discontinuity!";
inline constexpr char negTsJumpWithoutSeqGap[] = "Negative RTP timestamp jump WITHOUT SeqNo discontinuity!";
// A new SSRC is a new RTP source with its own starting sequence number, so counts kept for the old
// one can't be compared with it.
inline constexpr char ssrcChanged[] = "SSRC has changed: resetting seq no. counters";
inline constexpr char negSeqDelta[] = "Negative RTP seq. No. delta but SSRC has not changed";
inline constexpr char tsJumpWithSeqGap[] = "RTP timestamp jump WITH SeqNo discontinuity!";
inline constexpr char negTsJumpWithSeqGap[] = "Negative RTP timestamp jump WITH SeqNo discontinuity!";
// Jumps are congruent when both describe the same span: 10 sequence numbers at 160 samples each
// match a timestamp step of 1600, while a step of 4000 doesn't.
inline constexpr char jumpsNotCongruent[] =
    "Sequence No. Jump & Timestamp Jump without Marked packet but jumps are not congruent: assuming ploss because we "
    "might have lost the marked pkt";
inline constexpr char invalidCodecRate[] = "invalid acodec OR m_AudioCodec->getSampleRate() returned a value == 0 !!!";
inline constexpr char zeroSampleRate[] = "Samplerate is 0, skipping...";
// The telephone-event payload is four bytes, ending in a 16-bit duration, so a shorter one lacks a
// field.
inline constexpr char shortTelephoneEvent[] = "Received a telephone event packet shorter than 4 bytes";
inline constexpr char rttDtmfEvent[] = "we got the special DTMF event at %1 RTT is: %2";
inline constexpr char rttDtmfRequest[] = "We received a DTMF that requests an RTT measure at ";
inline constexpr char eventTimedOut[] = "Previous telephone event timed out.";
// The E bit marks the end of an event. It goes unseen when the packets carrying it are lost.
inline constexpr char eventClosedWithoutEnd[] =
    "Previous telephone event was closed without an explicit end (No packets with E bit set).";
inline constexpr char eventRepeatedSn[] =
    "Received (and ignored) a non conformant Telephone Event packet packet (repeated SN)";
inline constexpr char eventRepeatedSnTimedOut[] =
    "Received (and ignored) a non conformant Telephone Event packet (repeated SN, probably already timed out)";
inline constexpr char eventDelayedActive[] =
    "Received (and ignored) a delayed (out of sequence) Telephone Event packet for an event currently active";
inline constexpr char eventDelayedTimedOut[] =
    "Received (and ignored) a delayed (out of sequence) Telephone Event packet for an event probably already timed "
    "out ";
inline constexpr char eventLostPackets[] = "Detected some lost packet in the currently active Telephone event";
// The marker bit belongs on the first packet of an event, which is why one in the middle gets its
// own text.
inline constexpr char eventMarkedMiddle[] =
    "Detected marked packet in the middle of a Telephone event. This is a non standard behaviour.";
// Senders repeat the end packet against loss, so this text can appear in ordinary traffic.
inline constexpr char eventRepeatedEnd[] = "Received a repeated end packet for last telephone event";
inline constexpr char eventMiddleTimedOut[] = "Received (and ignored) a middle packet for a  timed out Telephone event";
inline constexpr char eventMiddleNoTimeoutFlag[] =
    "Received (and ignored) a middle packet for a  timed out Telephone event, but time out flag is not active";
inline constexpr char eventTypeChanged[] = "Telephone event type changed during event! Very strange.";
inline constexpr char bufferSizeNotPositive[] = "m_AudioUnencodedBufferSizeInSamples is not positive!!!";
// Contains a bare percent sign, so log it as plain text: in a printf format, "%!" is not a valid
// conversion.
inline constexpr char ringLossOver100[] = "Ring reports a ring loss greater then 100%!!! Ignoring it";
inline constexpr char noFirstSource[] = "Attention: GotoFirstSource returned false.";
inline constexpr char emptySourceList[] = "Attention: JRTPLIB has empty source list";
inline constexpr char tooManySources[] = "Attention: JRTPLIB has more than 2 sources.";

// Network writer
inline constexpr char maskedDtmfTone[] = "DTMF: * (char) * (rtpcode) -- duration: %1 (ms) %2 (samples) -- xmitted: %3";
inline constexpr char unknownDtmfTone[] = "Refusing to queue an unknown DTMF tone";
inline constexpr char rttRequestViaDtmf[] = "Sending a RTT measure request via DTMF using DTMF event: %1at%2";
inline constexpr char writerModuleName[] = "NAWT - Line %1";
inline constexpr char writerStart[] = "Starting Network Writer Thread for this line";
inline constexpr char writerDone[] = "-------> Done with Network AUDIO Writer Thread for this line";
// Head and tail enclose a value and bring their own spaces: with 2 between them the line reads
// "NAWT 2 is not running: cannot write on it!".
inline constexpr char writerNotRunningHead[] = "NAWT ";
inline constexpr char writerNotRunningTail[] = " is not running: cannot write on it!";
inline constexpr char vadEnabled[] = "VAD is enabled...no data will be sent on the network";
inline constexpr char sendingDtmf[] = "Sending a DTMF for ";
inline constexpr char dtmfRttRequestStart[] = "Starting Dtmf-RTT Request at ";
} // namespace NetworkMediaTexts
