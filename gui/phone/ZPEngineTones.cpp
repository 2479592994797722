// ZPEngine: alerting, remote ringing, busy and congestion tones, early media and line audio.
#include "TALQtEngine.h"
#include "ZPEngine.h"
#include "ZPEngineLog.h"
#include "ZPEngineTexts.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

namespace T = ZPEngineTexts;
using ZPEngineLog::tr;
using ZPEngineLog::zlog;

namespace
{

void appendOnce(QList<int> &list, int value)
{
    if (!list.contains(value))
        list.append(value);
}

constexpr const char *alreadyPlaying = "it's already playing...";
constexpr const char *notPlaying = "not playing...";

} // namespace

// Uses the ring device, or the call notice on the speaker when the user already hears a call or
// the remote ringing tone. The other sound is stopped first, so the two do not overlap. The line
// is recorded whether or not a tone could be started.
bool ZPEngine::startRinging(int line)
{
    zlog(TRWL::PRIO_DETAIL, "bool ZPEngine::startRinging(int)", "on line:", line);
    if (remoteRinging || isLineAudioConnected()) {
        stopRingingSound();
        startCallNotice();
    } else {
        stopCallNotice();
        startRingingSound();
    }
    appendOnce(ringingLines, line);
    return true;
}

// The sound is shared by the ringing lines and ends with the last of them: with [1, 2],
// stopRinging(1) leaves [2] and the sound goes on, stopRinging(2) empties the list and ends it.
// Either sound may be the active one, so both are stopped; an idle one only leaves a trace line.
void ZPEngine::stopRinging(int line)
{
    noteCommand(QStringLiteral("stopRinging:%1").arg(line));
    zlog(TRWL::PRIO_DETAIL, "void ZPEngine::stopRinging(int)", "on line:", line);
    ringingLines.removeAll(line);
    if (ringingLines.isEmpty()) {
        stopRingingSound();
        stopCallNotice();
    }
}

void ZPEngine::checkRinging()
{
    zlog(TRWL::PRIO_TRACE, "void ZPEngine::checkRinging()");
    const bool audible = remoteRinging || isLineAudioConnected();
    const bool alerting = !ringSoundDevices.isEmpty() || callNoticePlaying;
    if (audible && alerting) {
        stopRingingSound();
        startCallNotice();
    } else if (!audible && alerting) {
        stopCallNotice();
        startRingingSound();
    } else if (!audible) {
        stopCallNotice();
        stopRingingSound();
    }
}

bool ZPEngine::startRingingSound()
{
    static const char *sig = "bool ZPEngine::startRingingSound()";
    if (!ringSoundDevices.isEmpty()) {
        zlog(TRWL::PRIO_TRACE, sig, alreadyPlaying);
        return true;
    }
    zlog(TRWL::PRIO_DETAIL, sig);
    // Without an engine the result is -1, which takes the same failure path as an engine error.
    const int rc = engine ? engine->connectDevices(ringingFileDevice, ringDevice) : -1;
    if (rc < 0) {
        zlog(TRWL::PRIO_ERROR, sig, "Error occurred trying to play the ringing tone - ", errorText(rc));
        return false;
    }
    ringSoundDevices.append(ringingFileDevice);
    return true;
}

// The tone counts as stopped even when the engine reports an error or is gone; otherwise the next
// startRingingSound() would take it for still playing and stay silent.
void ZPEngine::stopRingingSound()
{
    static const char *sig = "void ZPEngine::stopRingingSound()";
    if (ringSoundDevices.isEmpty()) {
        zlog(TRWL::PRIO_TRACE, sig, notPlaying);
        return;
    }
    zlog(TRWL::PRIO_DETAIL, sig);
    const int rc = engine ? engine->disconnectDevices(ringingFileDevice, ringDevice) : -1;
    if (rc < 0)
        zlog(TRWL::PRIO_ERROR, sig, errorText(rc));
    ringSoundDevices.removeAll(ringingFileDevice);
    // A set-up that replaced the file device leaves no stale id behind.
    ringSoundDevices.clear();
}

// The four speaker tones share one pattern: a flag, a file device and the speaker.
bool ZPEngine::startSpeakerTone(bool &flag, int device, const char *sig, int priority, const char *failText)
{
    if (flag) {
        zlog(TRWL::PRIO_TRACE, sig, alreadyPlaying);
        return true;
    }
    zlog(TRWL::PRIO_DETAIL, sig);
    const int rc = engine ? engine->connectDevices(device, spkDevice) : -1;
    if (rc < 0) {
        zlog(priority, sig, failText, errorText(rc));
        return false;
    }
    flag = true;
    return true;
}

// The device has to be the one connected at the start. The flag is cleared even if the engine
// fails, so that the tone can be started again.
void ZPEngine::stopSpeakerTone(bool &flag, int device, const char *sig, const char *failText)
{
    if (!flag) {
        zlog(TRWL::PRIO_TRACE, sig, notPlaying);
        return;
    }
    zlog(TRWL::PRIO_DETAIL, sig);
    const int rc = engine ? engine->disconnectDevices(device, spkDevice) : -1;
    if (rc < 0)
        zlog(TRWL::PRIO_ERROR, sig, failText, errorText(rc));
    flag = false;
}

bool ZPEngine::startCallNotice()
{
    return startSpeakerTone(callNoticePlaying,
                            callNoticeFileDevice,
                            "bool ZPEngine::startCallNotice()",
                            100,
                            "Error occurred trying to play the additional call notice tone - ");
}

void ZPEngine::stopCallNotice()
{
    stopSpeakerTone(callNoticePlaying,
                    callNoticeFileDevice,
                    "void ZPEngine::stopCallNotice()",
                    "Error occurred trying to stop playing the additional call notice tone - ");
}

// Besides playing the tone this sets remoteRinging, which makes startRinging() and checkRinging()
// choose the call notice instead of the ring tone.
bool ZPEngine::startRemoteRinging()
{
    return startSpeakerTone(remoteRinging,
                            remoteRingingFileDevice,
                            "bool ZPEngine::startRemoteRinging()",
                            10,
                            "Error occurred trying to play the remote ringing tone - ");
}

void ZPEngine::stopRemoteRinging()
{
    stopSpeakerTone(remoteRinging,
                    remoteRingingFileDevice,
                    "void ZPEngine::stopRemoteRinging()",
                    "Error occurred trying to stop playing the remote ringing tone - ");
}

// Busy and congestion tones end 3000 ms after their latest start.
bool ZPEngine::startBusyTone()
{
    if (!startSpeakerTone(remoteBusy,
                          busyToneFileDevice,
                          "bool ZPEngine::startBusyTone()",
                          10,
                          "Error occurred trying to play the busy tone - "))
        return false;
    // Also reached when the tone was already playing, since startSpeakerTone() returns true then,
    // and QTimer::start() restarts a running timer: starts at 0 and 2000 ms end the tone at 5000
    // ms.
    busyToneTimer->start();
    return true;
}

void ZPEngine::stopBusyTone()
{
    // Stopped first, and also when the tone is not playing, so that no timeout is left over from
    // an ended tone.
    busyToneTimer->stop();
    stopSpeakerTone(remoteBusy,
                    busyToneFileDevice,
                    "void ZPEngine::stopBusyTone()",
                    "Error occurred trying to stop playing the busy tone - ");
}

bool ZPEngine::startCongestionTone()
{
    if (!startSpeakerTone(remoteCongestion,
                          congestionToneFileDevice,
                          "bool ZPEngine::startCongestionTone()",
                          10,
                          "Error occurred trying to play the congestion tone - "))
        return false;
    congestionToneTimer->start();
    return true;
}

void ZPEngine::stopCongestionTone()
{
    congestionToneTimer->stop();
    stopSpeakerTone(remoteCongestion,
                    congestionToneFileDevice,
                    "void ZPEngine::stopCongestionTone()",
                    "Error occurred trying to stop playing the congestion tone - ");
}

// Takes a file device that has been read to its end off the speaker. For the congestion tone the
// flag is cleared as well, so a later stop does not disconnect it a second time and a later start
// connects it anew. When the disconnection fails, the flag is left alone.
void ZPEngine::onFileReadingFinished(int device)
{
    if (!engine)
        return;
    const int rc = engine->disconnectDevices(device, spkDevice);
    if (rc < 0) {
        zlog(TRWL::PRIO_ERROR,
             "void ZPEngine::onFileReadingFinished(int)",
             "Error occurred trying to disconnect the File device ",
             device,
             " - ",
             errorText(rc));
        return;
    }
    if (device == congestionToneFileDevice)
        remoteCongestion = false;
}

bool ZPEngine::startRemoteRinging(int line)
{
    zlog(TRWL::PRIO_DETAIL, "bool ZPEngine::startRemoteRinging(int)", "on line:", line);
    startRemoteRinging();
    appendOnce(remoteRingingLines, line);
    return true;
}

// Other lines may still be waiting for their remote party, so the shared tone stops only with the
// last one.
void ZPEngine::stopRemoteRinging(int line)
{
    zlog(TRWL::PRIO_DETAIL, "void ZPEngine::stopRemoteRinging(int)", "on line:", line);
    remoteRingingLines.removeAll(line);
    if (remoteRingingLines.isEmpty())
        stopRemoteRinging();
}

// Lets the user hear the line before the call is fully connected: silence is fed into the line in
// place of the microphone, and the line is connected to the speaker.
bool ZPEngine::startSessionProgress(int line)
{
    static const char *sig = "bool ZPEngine::startSessionProgress(int)";
    if (sessionProgressLines.contains(line)) {
        zlog(TRWL::PRIO_TRACE, sig, "Line", line, "is already in session progress...");
        return true;
    }
    zlog(TRWL::PRIO_DETAIL, sig);
    if (!engine)
        return false;
    int rc = engine->connectDeviceToLine(silenceFileDevice, line);
    if (rc < 0) {
        zlog(TRWL::PRIO_ERROR, sig, "Error occurred trying to play silence on line", line, " - ", errorText(rc));
        return false;
    }
    sessionProgressLines.append(line);
    if (spkLines.contains(line))
        return true;
    rc = engine->connectLineToDevice(line, spkDevice);
    // On this failure the silence stays connected and the line stays in sessionProgressLines, so
    // that stopSessionProgress() can still undo the first step.
    if (rc < 0) {
        zlog(TRWL::PRIO_ERROR, sig, "Error occurred trying to connect line", line, "to device SPK:", errorText(rc));
        return false;
    }
    spkLines.append(line);
    return true;
}

// The flag separates two uses: connectLineAudio() passes true because the line goes on being heard
// once the microphone replaces the silence, disconnectLineAudio() passes false because the line is
// to be released altogether.
void ZPEngine::stopSessionProgress(int line, bool keepSpeaker)
{
    static const char *sig = "void ZPEngine::stopSessionProgress(int, bool)";
    if (!sessionProgressLines.contains(line)) {
        zlog(TRWL::PRIO_TRACE, sig, "Line", line, "is not in session progress yet...");
        return;
    }
    zlog(TRWL::PRIO_DETAIL, sig);
    int rc = engine ? engine->disconnectDeviceFromLine(silenceFileDevice, line) : -1;
    if (rc < 0)
        zlog(TRWL::PRIO_ERROR,
             sig,
             "Error occurred trying to stop playing silence on line",
             line,
             " - ",
             errorText(rc));
    sessionProgressLines.removeAll(line);
    if (keepSpeaker || !spkLines.contains(line))
        return;
    rc = engine ? engine->disconnectLineFromDevice(line, spkDevice) : -1;
    if (rc < 0)
        zlog(TRWL::PRIO_ERROR,
             sig,
             "Error occurred trying to disconnect line",
             line,
             "from device SPK:",
             errorText(rc));
    spkLines.removeAll(line);
}

bool ZPEngine::connectLineAudio(int line)
{
    static const char *sig = "bool ZPEngine::connectLineAudio(int)";
    zlog(TRWL::PRIO_DETAIL, sig, "on line:", line);
    if (!micLines.contains(line)) {
        const int rc = engine ? engine->connectDeviceToLine(micDevice, line) : -1;
        if (rc < 0) {
            zlog(TRWL::PRIO_ERROR,
                 sig,
                 "Error occurred trying to connect line",
                 line,
                 " to device MIC:",
                 errorText(rc));
            emit sigError(3, tr(T::micLineText));
            hangupAudioCall(line);
            return false;
        }
        micLines.append(line);
    }
    // Only after the microphone is connected, so that the line is not left without a source in
    // between.
    if (sessionProgressLines.contains(line))
        stopSessionProgress(line, true);
    if (spkLines.contains(line))
        return true;
    const int rc = engine ? engine->connectLineToDevice(line, spkDevice) : -1;
    if (rc < 0) {
        zlog(TRWL::PRIO_ERROR, sig, "Error occurred trying to connect line", line, "to device SPK:", errorText(rc));
        emit sigError(3, tr(T::spkLineText));
        hangupAudioCall(line);
        return false;
    }
    spkLines.append(line);
    return true;
}

// Undoes what connectLineAudio() and startSessionProgress() set up. Engine errors are only logged
// and the line leaves the lists regardless, so a later call on the same line number begins afresh.
void ZPEngine::disconnectLineAudio(int line)
{
    static const char *sig = "void ZPEngine::disconnectLineAudio(int)";
    zlog(TRWL::PRIO_DETAIL, sig, "on line:", line);
    if (sessionProgressLines.contains(line))
        stopSessionProgress(line, false);
    if (micLines.contains(line)) {
        const int rc = engine ? engine->disconnectDeviceFromLine(micDevice, line) : -1;
        if (rc < 0)
            zlog(TRWL::PRIO_ERROR,
                 sig,
                 "Error occurred trying to disconnect line",
                 line,
                 "from device MIC:",
                 errorText(rc));
        micLines.removeAll(line);
    }
    // stopSessionProgress() may have taken the line off the speaker already; asking the list again
    // avoids a second disconnection.
    if (spkLines.contains(line)) {
        const int rc = engine ? engine->disconnectLineFromDevice(line, spkDevice) : -1;
        if (rc < 0)
            zlog(TRWL::PRIO_ERROR,
                 sig,
                 "Error occurred trying to disconnect line",
                 line,
                 "from device SPK:",
                 errorText(rc));
        spkLines.removeAll(line);
    }
}

bool ZPEngine::isSessionProgress(int line) const
{
    return sessionProgressLines.contains(line);
}

// A line on the speaker counts only while the engine reports it as full duplex, so held calls
// alone do not turn the ring tone of a new call into the call notice.
bool ZPEngine::isLineAudioConnected() const
{
    if (!engine)
        return false;
    for (int line : spkLines)
        if (engine->getLineOnHoldStatus(line) == TAL::LINE_FULL_DUPLEX)
            return true;
    return false;
}
