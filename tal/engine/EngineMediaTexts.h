// The engine core's texts of its device, audio, codec and network operations, kept in one place for the tests.
#pragma once

namespace EngineMediaTexts
{
// Lines and flows
inline constexpr char invalidLineId[] = "Invalid Line Id for operation %1";

// Device graph
inline constexpr char connecting[] = "Connecting input device %d to output device %d";
// Three pieces around two ids: "Cannot find one of input device (3) or output device (5)". The
// brackets are split between the pieces, so leaving one out unbalances them.
inline constexpr char cannotFindOneOf[] = "Cannot find one of input device (";
inline constexpr char cannotFindOrOutput[] = ") or output device (";
inline constexpr char cannotFindTail[] = ")";
inline constexpr char maxConnections[] = "Cannot connect devices: maximum number of connected device reached.";
// Names just the missing side; the next text is its counterpart for the input side.
inline constexpr char connectNoVod[] = "On connection request, VOD %d does not exist";
inline constexpr char connectNoVid[] = "On connection request, VID %d does not exist";
// Takes QString::arg values, unlike the printf-style texts around it. The input side's validity is
// %1, the output side's %2.
inline constexpr char invalidPair[] = "Vid or Vod are invalid, vid valid: %1 vod valid: %2";
inline constexpr char unknownVidType[] = "Unknown Device type, VID %d does not exist";
// Three integers in a row: the two device ids, then the error code. The compiler cannot notice a
// wrong order.
inline constexpr char registerError[] = "Register Device %d on device %d returned an error: %d";
inline constexpr char vidStreamFailed[] = " Failed while opening media stream of input device %d.";
// The input device comes first and the output device second, the order most of the two-device
// texts here use.
inline constexpr char unregisteringVid[] = " Unregistering VID %d from VOD %d.";
inline constexpr char waitingVodConnection2[] =
    "TAL Core Engine waiting for VOD (%d) CDOPPending consistency in connection2";
inline constexpr char stoppedVodConnection2[] =
    "TAL Core Engine STOPPED waiting for VOD (%d) CDOPPending consistency in connection2";
// The order is reversed here: the VOD id comes first, then the VID id. Arguments copied from a
// neighbouring text would name the wrong devices.
inline constexpr char stoppingVodForVid[] = "TAL Core Engine trying to stop VOD (%d) thread for VID (%d) didn't start";
inline constexpr char vidStreamStarted[] = " Media stream of input device %d succesfully started";
inline constexpr char vodStreamFailed[] = " Failed while opening media stream of output device %d.";
// Tells of the undo step: the input stream is closed again because the output stream could not be
// opened. Input id first, then output id.
inline constexpr char closingVidStream[] =
    " Closing media stream of input device %d, due to stream opening failure of output device %d .";
inline constexpr char waitingVidConsistency[] = "TAL Core Engine waiting for VID (%d) CDOPPending consistency";
inline constexpr char stoppedVidConsistency[] = "TAL Core Engine STOPPED waiting for VID (%d) consistency in stopping";
inline constexpr char vodStreamStarted[] = " Media stream of output device %d succesfully started";
// %u takes an unsigned period. lastConnection is the counterpart for the return to the idle
// period.
inline constexpr char firstConnection[] =
    "This is the first active connection, setting timeticker period to WORKING default %u";
inline constexpr char disconnecting[] = "Disconnecting input device %d from output device %d";
inline constexpr char disconnectNoVod[] = "On disconnection request, VOD %d does not exist";
inline constexpr char disconnectNoVid[] = "On disconnection request, VID %d does not exist";
// For device names, filled through QString::arg; the text above with %d takes ids.
inline constexpr char disconnectingNames[] = "Disconnecting device %1 from %2";
// Describes a pair whose two devices may both exist but are not linked, unlike the two texts
// above, which report a missing device.
inline constexpr char notConnected[] = "On disconnection request, VID %d is not connected to VOD %d";
inline constexpr char waitingVod[] = "TAL Core Engine waiting for VOD (%d) CDOPPending consistency";
// The second argument is a text giving the reason, so it must be a char pointer and not a numeric
// code.
inline constexpr char stoppedVodReason[] =
    "TAL Core Engine STOPPED waiting for VOD (%d) CDOPPending consistency for reason: %s";
// Has no placeholder, so the log does not tell which VID is waited for; the finishing text below
// does name it.
inline constexpr char waitingVidStopping[] = "TAL Core Engine waiting for VID consistency in stopping";
inline constexpr char finishedVidStopping[] =
    "TAL Core Engine FINISHED waiting for VID %d consistency in stopping for reason %s";
inline constexpr char waitingVodStopping[] = "TAL Core Engine waiting for VOD (%d) consistency in stopping";
inline constexpr char finishedVodStopping[] =
    "TAL Core Engine FINISHED waiting for VOD (%d) consistency in stopping for reason: %s";
// VID first, then VOD. The text itself points at an earlier failed connection as the likely cause.
inline constexpr char nonRunningVod[] =
    "Trying to unregister VID %d from the non running VOD %d; suspect previous connection failure";
inline constexpr char lastConnection[] = "No more active connections, resetting timeticker period to IDLE default %u";
inline constexpr char disconnectAllOf[] = "User requested to disconnect all devices connected to device ";
inline constexpr char disconnectAllNotFound[] = "but we could not find such device";
inline constexpr char foundVid[] = "Found VID with id ";
inline constexpr char foundVod[] = "Found VOD with id ";
// Starts with a space because the count goes in front and the id behind: "2 devices were found
// connected to device with id 7".
inline constexpr char devicesFoundConnected[] = " devices were found connected to device with id ";
// Followed by the VID id, the next text and the VOD id: "Could not disconnect the devices: (VID) 3
// from (VOD) 5".
inline constexpr char couldNotDisconnect[] = "Could not disconnect the devices: (VID) ";
inline constexpr char couldNotDisconnectFrom[] = " from (VOD) ";
// An identifier, not a sentence: its spelling and case matter to whatever looks it up.
inline constexpr char connectionsKey[] = "VdConnections";

// Filter stages
inline constexpr char filterWarning[] = "Warning: On connection request, FILTER %d does not exist";
// The words in brackets tell which end of the connection was missing, as a filter stage can stand
// on either side.
inline constexpr char filterOutMissing[] = "On connection request, FILTER (out) %d does not exist";
inline constexpr char filterInMissing[] = "On connection request, FILTER (in) %d does not exist";
inline constexpr char filterOutMissingOnDisconnect[] = "On disconnection request, FILTER (out) %d does not exist";
inline constexpr char filterInMissingOnDisconnect[] = "On disconnection request, FILTER (IN) %d does not exist";
inline constexpr char disposingFilter[] = "Disposing filter stage %d";

// Audio and file devices
inline constexpr char noDefaultInput[] = "Unable to retrieve default audio input device";
inline constexpr char noDefaultOutput[] = "Unable to retrieve default audio output device";
// Ends with its own line break, unlike the texts around it.
inline constexpr char examinedAudioReader[] = "Examined audioreader with portaudio id %d\n";
inline constexpr char noVideoModule[] = "Video Module Not Enabled!";
inline constexpr char fileReadingFinished[] = "A FileReaderThread has finished reading its file";
// Lists the three sender classes by name, so accepting another one means extending this text as
// well.
inline constexpr char unexpectedFileSender[] =
    "Sender of this signal was neither a FileReaderThread nor a FileVideoReaderThread nor a MultimediaFileReader";

// Audio controls
inline constexpr char settingVolume[] = "Setting volume to ";
// Follows the number: "Setting volume to 80% for device 2". It must be joined on, never used as a
// printf format, where "% f" would be read as a conversion.
inline constexpr char settingVolumeFor[] = "% for device ";
// QString::arg replaces %1 and leaves the percent sign after it: 70000 and 2 give "Cannot set
// volume to 70000% for device 2". The limit is written out, so it has to change together with the
// check it reports.
inline constexpr char volumeTooHigh[] = "Cannot set volume to %1% for device %2: the highest level is 65535";
inline constexpr char echoSuppressionParams[] =
    "User requested to set the following EchoSuppression params for device ";
// Gives the order of the four values logged before it; keep the two in step.
inline constexpr char echoSuppressionTail[] = " (l/u/m/d)";
// The operation's name is appended at the end, as with the next text.
inline constexpr char initNotCalledForOperation[] = "Init not called before operation ";
inline constexpr char invalidLineForOperation[] = "Invalid line id for operation ";
inline constexpr char manualMethodsNone[] = "NONE";

// Codecs
inline constexpr char initNotDone[] = "ERROR - Init Not Done";
// A fixed word standing for the whole codec list, so it must differ from every real codec name.
inline constexpr char allCodecs[] = "ALL_CODECS";

// Network
inline constexpr char lookingUp[] = "Looking up a host address for hostname:";
// Followed by the address. The next text has no space at either end, so the pieces need
// separators, such as those QDebug puts between streamed items.
inline constexpr char foundAddress[] = "Found address ";
inline constexpr char forHostname[] = "for hostname";
inline constexpr char noHostAddress[] = "Could not find a valid host address for hostname";

// IAX events
inline constexpr char iaxRinging[] = "IAX ringing on line %1";
inline constexpr char iaxAnswered[] = "IAX call answered on line %1";
inline constexpr char iaxIncoming[] = "IAX incoming call on line %1";
// Two arguments, the line and then the cause; the ringing, answered, incoming and rejected texts
// take the line alone.
inline constexpr char iaxHangup[] = "IAX hang-up on line %1, cause %2";
// Registration belongs to no call, so %1 is not introduced as a line here, nor in the failure text
// below.
inline constexpr char iaxRegistrationOk[] = "IAX registration OK for %1";
inline constexpr char iaxRegistrationFailed[] = "IAX registration failed for %1";
inline constexpr char iaxRejected[] = "IAX call rejected on line %1";
} // namespace EngineMediaTexts
