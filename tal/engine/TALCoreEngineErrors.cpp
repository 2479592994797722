// The result codes' texts and the TALError document.
#include "TALCoreEngine.h"

#include "EngineTexts.h"
#include "TalResultCodes.h"

// Fills the table that getErrorMessage searches and that generateXmlErrorMessage reaches through
// it. Until this has run, a lookup finds no row and answers with the fallback text. A result code
// added to TalResultCodes.h needs a row here as well, otherwise callers are told that the code is
// unknown although the engine returns it.
void TALCoreEngine::populateErrorStrings()
{
    // The assignment replaces the whole table, so running this again leaves the same rows and no
    // doubled ones. A code is the key and can hold one text only. The reverse does not hold:
    // TalNoSuchFlow and TalMediaFlowMissing share the same words, so callers must compare codes
    // and not texts to tell errors apart.
    m_errorStrings = {
        {TalOk, QStringLiteral("Last operation completed successfully")},
        {TalNotInitialised, QStringLiteral("TAL Engine was not properly setup. Maybe you forgot to call init()?")},
        {TalOutOfMemory, QStringLiteral("TAL Could not allocate memory for an object")},
        {TalInvalidParameter, QStringLiteral("One of the parameter has an invalid value")},
        {TalWrongState, QStringLiteral("This operation cannot be performed in the current status")},
        {TalMissingConfig, QStringLiteral("Some mandatory config param is missing")},
        {TalBadLogLevel, QStringLiteral("It is impossible to switch to desired log level")},
        {TalCodecUnavailable, QStringLiteral("The requested codec is not available")},
        {TalSdpParseError, QStringLiteral("There was a generic error parsing the SDP message")},
        {TalNoCodecAtIndex, QStringLiteral("There is no codec associated to the specified index")},
        {TalNoMatchingCodec, QStringLiteral("There is no matching codec")},
        {TalInvalidSipAccount, QStringLiteral("Invalid SIP account specified")},
        {TalNoActiveSipAccount, QStringLiteral("There is no active SIP account")},
        {TalBadSipAddress, QStringLiteral("The SIP address is not in a valid format")},
        {TalBadIaxAddress, QStringLiteral("The IAX address is not in a valid format")},
        {TalNoFreeLine, QStringLiteral("There is no VoIP line available")},
        {TalNoSuchLine, QStringLiteral("There is no VoIP line with such id")},
        {TalWrongLineStatus, QStringLiteral("The current line status is incompatible with requested operation")},
        {TalWrongLineType,
         QStringLiteral("The current line type (SIP / IAX) is incompatible with requested operation")},
        {TalAudioDecodeError, QStringLiteral("There was an error decoding audio")},
        {TalVolumeUnderAgc, QStringLiteral("Cannot change volume for device since it has AGC enabled")},
        {TalUnknownFileFormat, QStringLiteral("The audio file format is not recognized")},
        {TalUnsupportedFileFormat, QStringLiteral("The audio file format is not supported by this version of TAL")},
        {TalBadPtime, QStringLiteral("The desired ptime value is incompatible with this codec")},
        {TalCannotAddSession, QStringLiteral("Impossible to add a SIP session to the VoIP line")},
        {TalStreamAlreadyStopped, QStringLiteral("The media stream was already stopped")},
        {TalStreamSetupFailed, QStringLiteral("Unable to setup the low-level audio stream")},
        {TalStreamStopFailed, QStringLiteral("Unable to stop the low-level audio stream")},
        {TalBadChannelCount,
         QStringLiteral("The desired number of audio channels is incompatible with the chosen audiod device")},
        {TalBadSampleSize, QStringLiteral("The desired sample size is incompatible with the chosen audio device")},
        {TalPlayoutError, QStringLiteral("Audio subsystem returned an error during playout")},
        {TalRecordingError, QStringLiteral("Audio subsystem returned an error during recording")},
        {TalNoSuchDevice, QStringLiteral("The requested device does not exist")},
        {TalAlreadyConnected, QStringLiteral("The devices were already connected")},
        {TalNotConnected, QStringLiteral("The devices were not connected")},
        {TalWrongDeviceType, QStringLiteral("The device type is wrong")},
        {TalTooManyConnections,
         QStringLiteral("You have exceeded the maximum number of connections available for this version of TAL")},
        {TalIncompatibleDevices, QStringLiteral("The devices are not compatible with the requested operation")},
        {TalDeviceFull, QStringLiteral("The Virtual Device cannot accept any more connections")},
        {TalDevicePaused, QStringLiteral("Operation cannot be done while device is paused")},
        {TalNoSuchVideoDevice, QStringLiteral("Specified video device does not exist")},
        {TalVideoDeviceError, QStringLiteral("Video device returned a gneric error")},
        {TalUnsupportedByDevice, QStringLiteral("The feature is not supported by the device")},
        {TalInputStreamStartFailed, QStringLiteral("Starting media input stream failed")},
        {TalOutputStreamStartFailed, QStringLiteral("Starting media output stream failed")},
        {TalFileNotFound, QStringLiteral("Requested file was not found")},
        {TalCannotCreateFile, QStringLiteral("Cannot create the requested file")},
        {TalNoSuchRawConnection, QStringLiteral("Requested Raw Network connection does not exist")},
        {TalNoSuchFilter, QStringLiteral("Requested Filter does not exist")},
        {TalOutOfRange, QStringLiteral("The specified value is out of range")},
        {TalNoSuchValue, QStringLiteral("The specified value does not exist")},
        {TalTimeout, QStringLiteral("Operation did not complete within timeout")},
        {TalSipError, QStringLiteral("Internal SIP generic error")},
        {TalSipInitError, QStringLiteral("Internal SIP init error")},
        {TalSipShutdownError, QStringLiteral("Internal SIP shutdown error")},
        {TalNoSuchSubscription, QStringLiteral("The specifies SIP service subscription does not exist")},
        {TalModuleUnavailable, QStringLiteral("The function belongs to a module that is not available")},
        {TalRemoteControlActive, QStringLiteral("Remote control module is already active")},
        {TalRemoteControlInactive, QStringLiteral("Remote control module is already inactive")},
        {TalRemoteControlNotListening, QStringLiteral("Remote control server is not listening")},
        {TalRemoteSignalingActive, QStringLiteral("Remote signaling module is already active")},
        {TalRemoteSignalingInactive, QStringLiteral("Remote signaling module is already inactive")},
        {TalRemoteSignalingNotListening, QStringLiteral("Remote signaling server is not listening")},
        {TalCannotBindPort, QStringLiteral("Unable to bind port")},
        {TalRtpFlowStopped, QStringLiteral("RTP flow is already stopped")},
        {TalRtpFlowNotStopped, QStringLiteral("RTP flow is not stopped")},
        {TalRtpFlowCreateFailed, QStringLiteral("Unable to create RTP flow")},
        {TalRtpDestinationFailed, QStringLiteral("Unable to add the RTP destination")},
        {TalFlowUnsupported, QStringLiteral("The desired MediaFlow does not support the requested operation")},
        {TalNoSuchFlow, QStringLiteral("The desired MediaFlow does not exist")},
        {TalMediaFlowMissing, QStringLiteral("The desired MediaFlow does not exist")},
        {TalQosUnsupported, QStringLiteral("Qos Value is not supported")},
        {TalBadQosValue, QStringLiteral("Invalid QoS value to set")},
        {TalQosSetFailed, QStringLiteral("It was not possible to set QoS value")},
        {TalBadQosMediaType, QStringLiteral("Invalid media type to assign a QoS mark")},
        {TalDumpNotEnabled, QStringLiteral("The media dump feature was not enabled for this device")},
        {TalNoEchoReference, QStringLiteral("The device to use as reference for echo cancel was not set")},
        {TalBadFrame, QStringLiteral("Invalid FrameBuffer frame")},
        {TalRingQueueEmpty, QStringLiteral("Ring Waiting Queue is empty")},
        {TalNotImplemented, QStringLiteral("This TAL features is not yet implemented")},
        {TalAlreadyInitialised, QStringLiteral("TAL was already initialized")},
        {TalAlreadyStopped, QStringLiteral("TAL was already stopped")},
        {TalShutdownInProgress, QStringLiteral("TAL shutdown in progress")},
    };
}

// Turns a result code into its English text. It takes any integer, negative ones included, and has
// no failure result of its own: a caller that must know whether a code is listed cannot learn it
// from here except by comparing with the fallback text.
QString TALCoreEngine::getErrorMessage(int code) const
{
    // value() with a default only reads. The index operator of a non-const Qt container would add
    // an empty row for an unknown code, and the next lookup would then find that empty text
    // instead of the fallback.
    return m_errorStrings.value(code, QLatin1String(EngineTexts::noSuchErrorCode));
}

// Makes a text fit to stand between two XML tags; the error document here and the event document
// of generateXmlSignalEventMessage both use it. Quotation marks pass unchanged, so the result
// suits element content but not an attribute value. Give it raw text and call it once: a text that
// already holds "&lt;" comes out as "&amp;lt;", and the reader would see the entity instead of the
// character.
QString TALCoreEngine::xmlEscaped(const QString &text)
{
    QString out;
    // Room for the unescaped length is enough when nothing needs escaping. Otherwise the string
    // grows by itself, since one "&" becomes five characters, so this saves reallocations and sets
    // no limit.
    out.reserve(text.size());
    // One pass over the input, with the output kept apart, means an ampersand written by an escape
    // is not looked at again. Replacing in place, one character after the other, would need "&" to
    // go first. For example "a<b&c" becomes "a&lt;b&amp;c".
    for (const QChar c : text) {
        if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else
            out += c;
    }
    return out;
}

// Wraps a result code and its text in a TALError document. A code without a row still gives a
// complete document, with the number as passed and the fallback text as its message, so the
// receiver can see which code was not known.
QString TALCoreEngine::generateXmlErrorMessage(int code) const
{
    // The number consists of digits and perhaps a minus sign and needs no escaping. The message is
    // escaped even though the rows above hold none of the three characters, so that a later text
    // or the fallback cannot break the document. Lines inside it end in a bare line feed and only
    // the last one in CR LF; a client that compares or splits the raw text depends on this exact
    // layout.
    return QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>     <TALError>\n<Code>") + QString::number(code)
        + QLatin1String("</Code>\n<Message>") + xmlEscaped(getErrorMessage(code))
        + QLatin1String("</Message>\n</TALError>\r\n");
}
