// The result codes' texts and the TALError document.
#include "TALCoreEngine.h"

#include "EngineTexts.h"

void TALCoreEngine::populateErrorStrings()
{
    m_errorStrings = {
        {0, QStringLiteral("Last operation completed successfully")},
        {-1, QStringLiteral("TAL Engine was not properly setup. Maybe you forgot to call init()?")},
        {-2, QStringLiteral("TAL Could not allocate memory for an object")},
        {-3, QStringLiteral("One of the parameter has an invalid value")},
        {-4, QStringLiteral("This operation cannot be performed in the current status")},
        {-10, QStringLiteral("Some mandatory config param is missing")},
        {-15, QStringLiteral("It is impossible to switch to desired log level")},
        {-21, QStringLiteral("The requested codec is not available")},
        {-22, QStringLiteral("There was a generic error parsing the SDP message")},
        {-23, QStringLiteral("There is no codec associated to the specified index")},
        {-24, QStringLiteral("There is no matching codec")},
        {-30, QStringLiteral("Invalid SIP account specified")},
        {-31, QStringLiteral("There is no active SIP account")},
        {-32, QStringLiteral("The SIP address is not in a valid format")},
        {-33, QStringLiteral("The IAX address is not in a valid format")},
        {-40, QStringLiteral("There is no VoIP line available")},
        {-41, QStringLiteral("There is no VoIP line with such id")},
        {-42, QStringLiteral("The current line status is incompatible with requested operation")},
        {-43, QStringLiteral("The current line type (SIP / IAX) is incompatible with requested operation")},
        {-50, QStringLiteral("There was an error decoding audio")},
        {-51, QStringLiteral("Cannot change volume for device since it has AGC enabled")},
        {-60, QStringLiteral("The audio file format is not recognized")},
        {-61, QStringLiteral("The audio file format is not supported by this version of TAL")},
        {-62, QStringLiteral("The desired ptime value is incompatible with this codec")},
        {-100, QStringLiteral("Impossible to add a SIP session to the VoIP line")},
        {-121, QStringLiteral("The media stream was already stopped")},
        {-122, QStringLiteral("Unable to setup the low-level audio stream")},
        {-123, QStringLiteral("Unable to stop the low-level audio stream")},
        {-124, QStringLiteral("The desired number of audio channels is incompatible with the chosen audiod device")},
        {-125, QStringLiteral("The desired sample size is incompatible with the chosen audio device")},
        {-126, QStringLiteral("Audio subsystem returned an error during playout")},
        {-127, QStringLiteral("Audio subsystem returned an error during recording")},
        {-200, QStringLiteral("The requested device does not exist")},
        {-201, QStringLiteral("The devices were already connected")},
        {-202, QStringLiteral("The devices were not connected")},
        {-203, QStringLiteral("The device type is wrong")},
        {-204, QStringLiteral("You have exceeded the maximum number of connections available for this version of TAL")},
        {-205, QStringLiteral("The devices are not compatible with the requested operation")},
        {-206, QStringLiteral("The Virtual Device cannot accept any more connections")},
        {-207, QStringLiteral("Operation cannot be done while device is paused")},
        {-208, QStringLiteral("Specified video device does not exist")},
        {-209, QStringLiteral("Video device returned a gneric error")},
        {-210, QStringLiteral("The feature is not supported by the device")},
        {-215, QStringLiteral("Starting media input stream failed")},
        {-216, QStringLiteral("Starting media output stream failed")},
        {-220, QStringLiteral("Requested file was not found")},
        {-221, QStringLiteral("Cannot create the requested file")},
        {-230, QStringLiteral("Requested Raw Network connection does not exist")},
        {-240, QStringLiteral("Requested Filter does not exist")},
        {-300, QStringLiteral("The specified value is out of range")},
        {-301, QStringLiteral("The specified value does not exist")},
        {-310, QStringLiteral("Operation did not complete within timeout")},
        {-400, QStringLiteral("Internal SIP generic error")},
        {-401, QStringLiteral("Internal SIP init error")},
        {-402, QStringLiteral("Internal SIP shutdown error")},
        {-403, QStringLiteral("The specifies SIP service subscription does not exist")},
        {-500, QStringLiteral("The function belongs to a module that is not available")},
        {-501, QStringLiteral("Remote control module is already active")},
        {-502, QStringLiteral("Remote control module is already inactive")},
        {-503, QStringLiteral("Remote control server is not listening")},
        {-504, QStringLiteral("Remote signaling module is already active")},
        {-505, QStringLiteral("Remote signaling module is already inactive")},
        {-506, QStringLiteral("Remote signaling server is not listening")},
        {-600, QStringLiteral("Unable to bind port")},
        {-610, QStringLiteral("RTP flow is already stopped")},
        {-611, QStringLiteral("RTP flow is not stopped")},
        {-612, QStringLiteral("Unable to create RTP flow")},
        {-613, QStringLiteral("Unable to add the RTP destination")},
        {-650, QStringLiteral("The desired MediaFlow does not support the requested operation")},
        {-651, QStringLiteral("The desired MediaFlow does not exist")},
        {-660, QStringLiteral("The desired MediaFlow does not exist")},
        {-680, QStringLiteral("Qos Value is not supported")},
        {-681, QStringLiteral("Invalid QoS value to set")},
        {-682, QStringLiteral("It was not possible to set QoS value")},
        {-683, QStringLiteral("Invalid media type to assign a QoS mark")},
        {-710, QStringLiteral("The media dump feature was not enabled for this device")},
        {-711, QStringLiteral("The device to use as reference for echo cancel was not set")},
        {-722, QStringLiteral("Invalid FrameBuffer frame")},
        {-723, QStringLiteral("Ring Waiting Queue is empty")},
        {-800, QStringLiteral("This TAL features is not yet implemented")},
        {-900, QStringLiteral("TAL was already initialized")},
        {-901, QStringLiteral("TAL was already stopped")},
        {-902, QStringLiteral("TAL shutdown in progress")},
    };
}

QString TALCoreEngine::getErrorMessage(int code) const
{
    return m_errorStrings.value(code, QLatin1String(EngineTexts::noSuchErrorCode));
}

QString TALCoreEngine::xmlEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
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

QString TALCoreEngine::generateXmlErrorMessage(int code) const
{
    return QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>     <TALError>\n<Code>") + QString::number(code)
        + QLatin1String("</Code>\n<Message>") + xmlEscaped(getErrorMessage(code))
        + QLatin1String("</Message>\n</TALError>\r\n");
}
