// Log lines and SDP markers of the call line, kept in one place for the tests.
#pragma once

namespace MoIpLineTexts
{
inline constexpr char loggerPrefix[] = "Line ";

// State, SDP and parameters
inline constexpr char changingStatus[] = "Changing line status to (";
inline constexpr char cancelTimerRunning[] = "Cancel timer is running: ";
inline constexpr char assignedIncomingSdp[] = "Assigned incoming SDP: \n";
// The %1 mark is filled by QString::arg, so it must stay in the text if the wording changes.
inline constexpr char externalIpOverride[] = "An external IP for media was configured (%1), overriding local one";
inline constexpr char noIpConfigured[] = "No IP setting was configured, finding one...";
inline constexpr char usingLocalIp[] = "No external IP was configured, using local one %1";
inline constexpr char localIpPlaceholder[] = "-oOo-LOCALIP-oOo-";
// Unlike the other markers this one lacks its closing part, which is kept apart as placeholderEnd,
// so further text can stand between the two.
inline constexpr char localPortPlaceholder[] = "-oOo-LOCALRTPPORT";
inline constexpr char placeholderEnd[] = "-oOo-";
inline constexpr char audioTypePlaceholder[] = "-oOo-AUDIOFLOWTYPE-oOo-";
inline constexpr char videoTypePlaceholder[] = "-oOo-VIDEOFLOWTYPE-oOo-";
inline constexpr char dataTypePlaceholder[] = "-oOo-DATAFLOWTYPE-oOo-";
// Carries the template's fixed 101. answerCall rewrites that number in m_negotiatedSdp, so after a
// peer chose 96 this text matches m_localSdp but not the negotiated copy.
inline constexpr char telephoneEventFmtp[] = "a=fmtp:101";
inline constexpr char settingPortRange[] = "Setting RTP port range from ";
inline constexpr char settingRtpIp[] = "Setting RTP IP to ";
inline constexpr char settingAudioDscp[] = "Setting Audio QoS DSCP for line ";
inline constexpr char settingVideoDscp[] = "Setting Video QoS DSCP for line ";
inline constexpr char settingPlcStatus[] = "setting audio plc status for this line to:";
inline constexpr char unhandledDtmf[] = "Unhandled DTMF '%1' within a SIP INFO";

// Flows and their set-up
inline constexpr char cannotCreateFlow[] = "Cannot place call for we couldn't create the media flow, err: %1";
// allocateMediaFlows logs this with port 0 for refused video and data flows too, so the line does
// not show that a session was created.
inline constexpr char creatingRtpSession[] = "Creating RTP Session on port %1";
inline constexpr char videoSessionError[] = "Error while creating VIDEO RTP Session";
// The port number is appended directly, hence the blank at the end.
inline constexpr char aboutToCreateSession[] = "About to create RTP AUDIO session from src port ";
inline constexpr char tosToAssign[] = "There's a TOS / DSCP value to be assigned for this audio session...";
inline constexpr char linePrecedence[] = "The line specific value of ";
inline constexpr char linePrecedenceTail[] = "takes precedence over default value of ";
inline constexpr char usingDefaultTos[] = "Using TOS / DSCP default value of ";
inline constexpr char createdSession[] = "Created an RTP session of type ";
// Logged once for each refused medium; the message with the summed error follows once for the
// call.
inline constexpr char rejectFlowMatch[] = "Rejecting call on line %1 for we couldn't match flows";
inline constexpr char rejectNoAnswerState[] = "Rejecting call on line %1: local and remote SDP are both set already";
// Used when there is no remote SDP yet. The variant with an error code belongs to the path that
// answers a remote SDP.
inline constexpr char rejectAllocate[] = "Rejecting call on line %1 for we couldn't allocate media flows";
// Filled by two chained arg calls, which replace the lowest mark first: %1 must remain the line
// and %2 the error.
inline constexpr char rejectNegotiateFlows[] =
    "Rejecting call on line %1 for we couldn't negotiate media flows, err: %2";
inline constexpr char rejectAllocateErr[] = "Rejecting call on line %1 for we couldn't allocate media flows, err: %2";
// The error is either the one negotiateSDP reported or TalNoMatchingCodec when it returned no flow
// without an error.
inline constexpr char rejectNoCodec[] = "Rejecting call on line %1 for we didn't find a matching codec, err: %2";
inline constexpr char rejectOnlyTelephoneEvent[] =
    "Rejecting call on line %1 for we matched only telephone-event, err: %2";
// Here %2 is the result of setupRtpMediaForMediaFlow, so it can come from the device set-up, the
// codec binding or the destination.
inline constexpr char rejectSetupFailed[] = "Rejecting call on line %1 for we couldn't set up its media, err: %2";
// Goes to Qt's critical output, while zeroCodecs goes to the line's logger; one event writes both.
inline constexpr char zeroCodecsDebug[] = "-----> ERROR MF Negotiated codec number is zero <-----";
inline constexpr char zeroCodecs[] = "ERROR MF Negotiated codec number is zero";
inline constexpr char noDeviceFactory[] = "No device factory: cannot create the devices of flow ";
inline constexpr char settingFlowParams[] = "Setting mediaflowparams for flow ";
inline constexpr char codecUnavailable[] = "No codec object for the negotiated codec ";
// NART is the reading device and is bound first, so after this message the writer has not been
// tried.
inline constexpr char bindNartFailed[] = "Could not bind codec to NART, returning w code ";
inline constexpr char bindNawtFailed[] = "Could not bind codec to NAWT, returning w code ";
inline constexpr char addingDestination[] = "Adding RTP Destination to flow %1";
// Also logged for a flow that has a writer but no codecs in its flow info.
inline constexpr char noAudioStream[] = "Could not find the AudioStream to add the destination for sid %1";
inline constexpr char destinationIs[] = "Destination for this AudioStream is %1:%2";
inline constexpr char terminateNotFound[] = "Trying to terminate an RTP flow that was NOT FOUND: %1";
inline constexpr char terminating[] = "Terminating RTP session for flow id %1";
inline constexpr char notTerminated[] = "RTP flow %1 was NOT terminated!";
// Printed when the session is still active after Destroy; notActiveDebug is for a session found
// inactive before Destroy is tried.
inline constexpr char stillActiveDebug[] = "*** WARNING rtp media flow is still active!!! ****";
inline constexpr char notActive[] = "Trying to terminate an RTP flow that was NOT active";
inline constexpr char notActiveDebug[] = "*** WARNING rtp media flow was not active!!! ****";
inline constexpr char releaseRequested[] = "Requested a releaseLine() - deleting handle";
inline constexpr char addingVid[] = "Adding VID ";
inline constexpr char addingVod[] = "Adding VOD ";
inline constexpr char toDisposableList[] = " to disposableList...";
// Followed by the number of devices, not of flows: one audio flow with reader and writer gives
// "Passing disposableList with 2 elements to GC...".
inline constexpr char passingList[] = "Passing disposableList with ";
inline constexpr char passingListTail[] = " elements to GC...";
// Logged when the list is empty and also when there is no collector to take it.
inline constexpr char noVdToDelete[] = "No VD to delete for this line";
inline constexpr char stopFromUnknown[] = "rtpMediaStopRequest came from unknown device type";
inline constexpr char stopNoFlow[] = "Unable to find associated media flow to rtp media stop request";
inline constexpr char stopNullDevice[] = "Associated media flow has NULL VID or VOD! aborting";
// The status appears as its number. The session is left open after this message.
inline constexpr char stopWithStatus[] = "Requesting MoIpLine stop with line status %1";
// Joined with the next three texts and numbers, where a bool prints as 1 or 0: "Requesting
// MoIpLine stop with VID running 1 and VOD running 0 and linestatus is " and the status number.
inline constexpr char stopWithRunning[] = "Requesting MoIpLine stop with ";
inline constexpr char stopWithVid[] = "VID running ";
inline constexpr char stopWithVod[] = " and VOD running ";
inline constexpr char stopWithStatusTail[] = " and linestatus is ";
inline constexpr char alreadyStopped[] = "rtp media flow was ALREADY stopped and line status was %1";
inline constexpr char stoppingSession[] = "Stopping RTP session since vid and vod stopped after line";
// The position of the flow in m_flows is appended to this text.
inline constexpr char didNotStop[] =
    "***************** DANGER!!! RTP MEDIA FLOW DID NOT STOP  for media flow ***********************";
// Common start of the messages for missing and for restarted media; the flow number goes between
// it and the tail.
inline constexpr char missingMedia[] = "Media flow";
inline constexpr char missingMediaTail[] = "reported missing media for more than threshold";
// Written after the missing media has been signalled and just before the hangup request is
// emitted.
inline constexpr char missingMediaHangup[] =
    "Flag is set to hangup if missing media passes threshold, requesting hangup...";
inline constexpr char missingMediaRestarted[] = "reported missing media restarted";

// Per-flow controls
inline constexpr char invalidNrt[] = "Requested an invalid NRT Mediaflow (%1)";
inline constexpr char invalidNwt[] = "Requested an invalid NWT Mediaflow (%1)";
inline constexpr char accessWhileFreed[] = "Accessing line while being freed ";
// This signature and the next are plain text, so they must be edited by hand when the methods they
// name change their parameters.
inline constexpr char pauseOutgoingSignature[] = "int MoIpLine::pauseOutgoingAudio(bool, int)";
inline constexpr char pauseIncomingSignature[] = "int MoIpLine::pauseIncomingAudio(bool, int)";
inline constexpr char badInput[] = "BAD INPUT";
inline constexpr char noAddress[] = "NOADDRESS";
inline constexpr char rtpAddressSet[] = "rtp address is already set";
inline constexpr char remoteIp[] = "---------- REMOTE IP: ";

// Media flow stop
inline constexpr char stopLine[] = "Line: ";
inline constexpr char stopLineStatus[] = "Linestatus: ";
inline constexpr char stopMediaFlow[] = "MediaFlow: ";
inline constexpr char stopVidRunning[] = "MF VID is running: ";
inline constexpr char stopVodRunning[] = "MF VOD is running: ";
// Words for the debug output only; the logger's message about running devices prints the same
// states as 1 and 0.
inline constexpr char runningTrue[] = "true";
inline constexpr char runningFalse[] = "false";
} // namespace MoIpLineTexts
