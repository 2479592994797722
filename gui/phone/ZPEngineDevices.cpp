// ZPEngine: sound and tone devices, device lists, device changes, echo canceller, volumes.
#include "MediaBackend.h"
#include "MediaModule.h"
#include "TALQtEngine.h"
#include "ZPEngine.h"
#include "ZPEngineLog.h"
#include "ZPEngineTexts.h"
#include "ZSettings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>

namespace T = ZPEngineTexts;
using ZPEngineLog::tr;
using ZPEngineLog::zlog;

namespace
{

// Asks the media backend for the names the system uses. Without a backend the list is empty, and
// populateAudioDeviceList() then creates no entries.
QStringList qtDeviceNames(bool input)
{
    MediaBackend *media = MediaModule::backend();
    return media ? media->audioDeviceNames(input) : QStringList();
}

} // namespace

// The engine's name may be only part of the system's name, so a substring match is used. For
// "Headset" and the system names "Speakers" and "Headset (USB)" the result is "Headset (USB)". If
// several contain it, the first one wins; if none does, the engine's name is used unchanged.
QString ZPEngine::longNameFor(const QString &engineName, const QStringList &systemNames)
{
    for (const QString &name : systemNames)
        if (name.contains(engineName))
            return name;
    return engineName;
}

// Needs an exact, case-sensitive match with the long name, the same text the device list getters
// return and the configuration stores. When two devices share a long name, the first is taken. -1
// means not found, which setupDevices() answers with the default device.
int ZPEngine::deviceIdFor(const QList<AudioDeviceEntry *> &list, const QString &longName)
{
    for (const AudioDeviceEntry *e : list)
        if (e->longName == longName)
            return e->id;
    return -1;
}

// The list owns its entries. After this call every pointer taken from it is invalid, so entries
// must not be kept across a new fill of the device lists.
void ZPEngine::releaseDeviceEntries(QList<AudioDeviceEntry *> &list)
{
    qDeleteAll(list);
    list.clear();
}

// Any of these ids can be negative: releaseToneDevices() sets them to -1, and a tone file that
// fails to load leaves its error code there.
QList<int> ZPEngine::toneFileDevices() const
{
    return {ringingFileDevice,
            busyToneFileDevice,
            remoteRingingFileDevice,
            callNoticeFileDevice,
            congestionToneFileDevice,
            silenceFileDevice};
}

// The tone devices of an earlier set-up are stopped, disconnected and released, so no tone is
// left playing where nothing can stop it any more.
void ZPEngine::releaseToneDevices()
{
    stopRingingSound();
    stopCallNotice();
    stopRemoteRinging();
    stopBusyTone();
    stopCongestionTone();
    // The lines are disconnected but stay in sessionProgressLines, because setupDevices() uses
    // that list later to connect them to the new silence device.
    for (int line : qAsConst(sessionProgressLines))
        engine->disconnectDeviceFromLine(silenceFileDevice, line);
    for (int *id : {&ringingFileDevice,
                    &busyToneFileDevice,
                    &remoteRingingFileDevice,
                    &callNoticeFileDevice,
                    &congestionToneFileDevice,
                    &silenceFileDevice}) {
        // Negative ids stand for tones that were never loaded, so there is nothing to dispose of.
        // Setting -1 afterwards keeps a second call from releasing the same device twice.
        if (*id >= 0)
            engine->disposeFileInputDevice(*id);
        *id = -1;
    }
}

// Builds the whole audio set-up from config and can run again during calls. It reloads the tones,
// refreshes the device lists, picks the devices, moves connected lines over, restarts the tones
// that were playing and finally sets up echo cancelling. Returns false without an engine or when a
// microphone, speaker or ring device cannot be found.
bool ZPEngine::setupDevices()
{
    static const char *sig = T::setupSig;
    if (!engine)
        return false;
    zlog(TRWL::PRIO_DETAIL,
         sig,
         "Looking for the audio devices in config =>\n",
         "Microphone:",
         config.micDevice.value,
         "- Speaker:",
         config.spkDevice.value,
         "- RingDev:",
         config.ringDevice.value);
    // The ids in use are kept because the members are overwritten below, and connected lines can
    // only be detached by naming their old device.
    const int oldMic = micDevice;
    const int oldSpk = spkDevice;
    const int oldRing = ringDevice;

    QString soundsDir = ZSETTINGS::getSoundsDirPath();
    // The tone file names are appended directly to this path, so it must end with a slash. An
    // empty path is left alone, since adding a slash would make it point to the root directory.
    if (!soundsDir.isEmpty() && !soundsDir.endsWith(QLatin1Char('/')))
        soundsDir += QLatin1Char('/');
    zlog(TRWL::PRIO_INFO, sig, "Searching RingingTone in", soundsDir);

    // Tones that play now go on after the change, on the new devices.
    const bool wasRinging = !ringSoundDevices.isEmpty();
    const bool wasNotice = callNoticePlaying;
    const bool wasRemoteRinging = remoteRinging;
    const bool wasBusy = remoteBusy;
    const bool wasCongestion = remoteCongestion;
    releaseToneDevices();

    // One row per tone: the member that receives the id, the file, whether it repeats, and the
    // label for the log. A new tone also needs its id in releaseToneDevices() and
    // toneFileDevices().
    struct Tone {
        int *id;
        const char *file;
        bool loop;
        const char *label;
    };
    const Tone tones[] = {
        {&ringingFileDevice, T::ringingFile, true, "RingingTone :"},
        {&busyToneFileDevice, T::busyToneFile, true, "BusyTone :"},
        {&remoteRingingFileDevice, T::remoteRingingFile, true, "RemoteRingingTone :"},
        {&callNoticeFileDevice, T::callNoticeFile, true, "CallNoticeTone :"},
        {&congestionToneFileDevice, T::congestionToneFile, false, "CongestionTone :"},
        {&silenceFileDevice, T::silenceFile, true, "SilenceAudioFile :"},
    };
    for (const Tone &t : tones) {
        *t.id = engine->getFileInputDevice(soundsDir + QLatin1String(t.file), t.loop, 0);
        // A missing tone file is only logged. The set-up goes on and the negative id stays in the
        // member.
        if (*t.id < 0)
            zlog(TRWL::PRIO_WARNING, sig, t.label, errorText(*t.id));
    }

    // Both lists must be filled before the lookups below, as the ids come from their entries.
    populateInputAudioDeviceList();
    populateOutputAudioDeviceList();

    inputDevicePlantronics = false;
    outputDevicePlantronics = false;
    micDevice = deviceIdFor(inputDevices, config.micDevice.value);
    spkDevice = deviceIdFor(outputDevices, config.spkDevice.value);
    ringDevice = deviceIdFor(outputDevices, config.ringDevice.value);
    zlog(TRWL::PRIO_DETAIL,
         sig,
         "Audio devices in config have the following IDs =>\n",
         "MicrophoneId:",
         micDevice,
         "- SpeakerId:",
         spkDevice,
         "- RingDevId:",
         ringDevice);

    // The configured microphone is not in the list, so the engine's default is used and the user
    // is told. config keeps the chosen name, so a later set-up picks that device again once it is
    // back. Without any input device the set-up ends here.
    if (micDevice < 0) {
        micDevice = engine->getDefaultAudioInputDevice();
        if (micDevice < 0) {
            zlog(TRWL::PRIO_ERROR, sig, "No audio input device found, not even the default one!");
            emit sigError(3, tr(T::noMicText));
            return false;
        }
        zlog(TRWL::PRIO_WARNING,
             sig,
             "The chosen Mic device",
             config.micDevice.value,
             "was not found in TAL audio input device list, fallback to default input device with ID",
             micDevice);
        emit sigNotify(tr(T::micFallbackText));
    }
    if (spkDevice < 0) {
        spkDevice = engine->getDefaultAudioOutputDevice();
        if (spkDevice < 0) {
            zlog(TRWL::PRIO_ERROR, sig, "No output device found, not even the default one!");
            emit sigError(3, tr(T::noSpkText));
            return false;
        }
        zlog(TRWL::PRIO_WARNING,
             sig,
             "The chosen Speaker device",
             config.spkDevice.value,
             "was not found in TAL audio output device list, fallback to default output device with ID",
             spkDevice);
        emit sigNotify(tr(T::spkFallbackText));
    }
    // The ring device falls back to the default output device, so ringing and speech may then
    // share one device.
    if (ringDevice < 0) {
        ringDevice = engine->getDefaultAudioOutputDevice();
        if (ringDevice < 0) {
            zlog(TRWL::PRIO_ERROR, sig, "No ring device found, not even the default one!");
            emit sigError(2, tr(T::noRingText));
            return false;
        }
        zlog(TRWL::PRIO_WARNING,
             sig,
             "The chosen Ring device",
             config.ringDevice.value,
             "was not found in TAL audio output device list, fallback to default output device with ID",
             ringDevice);
        emit sigNotify(tr(T::ringFallbackText));
    }
    zlog(TRWL::PRIO_INFO,
         sig,
         "IDs of audio devices that will be used =>\n",
         "MicrophoneId:",
         micDevice,
         "- SpeakerId:",
         spkDevice,
         "- RingDevId:",
         ringDevice);

    if (oldMic != micDevice) {
        const QList<int> lines = micLines;
        for (int line : lines) {
            zlog(TRWL::PRIO_DETAIL, sig, "Changing Mic device used by connected line", line);
            const int r1 = engine->disconnectDeviceFromLine(oldMic, line);
            const int r2 = engine->connectDeviceToLine(micDevice, line);
            // A failure affects only this line; the loop goes on with the others and the set-up
            // does not fail.
            if (r1 < 0 || r2 < 0)
                zlog(TRWL::PRIO_SEVERE, sig, "Failed to update Mic device for connected line", line);
        }
    }
    if (oldSpk != spkDevice) {
        const QList<int> lines = spkLines;
        for (int line : lines) {
            zlog(TRWL::PRIO_DETAIL, sig, "Changing Spk device used by connected line", line);
            // For the speaker the sound flows from the line to the device, so the calls and their
            // arguments are the reverse of the microphone's.
            const int r1 = engine->disconnectLineFromDevice(line, oldSpk);
            const int r2 = engine->connectLineToDevice(line, spkDevice);
            if (r1 < 0 || r2 < 0)
                zlog(TRWL::PRIO_SEVERE, sig, "Failed to update Spk device for connected line", line);
        }
    }
    Q_UNUSED(oldRing)

    // Early media gets the new silence; the tones that played start again on the new devices.
    const QList<int> early = sessionProgressLines;
    for (int line : early) {
        if (engine->connectDeviceToLine(silenceFileDevice, line) < 0)
            zlog(TRWL::PRIO_ERROR, sig, "Error occurred trying to play silence on line", line);
    }
    if (wasRinging) {
        zlog(TRWL::PRIO_DETAIL, sig, "Changing Ring used by connected line", ringingFileDevice);
        if (!startRingingSound())
            zlog(TRWL::PRIO_SEVERE, sig, "Failed to update Ring device for connected line", ringingFileDevice);
    }
    if (wasNotice)
        startCallNotice();
    if (wasRemoteRinging)
        startRemoteRinging();
    if (wasBusy)
        startBusyTone();
    if (wasCongestion)
        startCongestionTone();

    // Echo cancelling comes last because it ties together the final microphone and speaker ids. It
    // is an extra: errors in this part are logged, but the set-up still returns true.
    if (config.echoCanceller) {
        zlog(TRWL::PRIO_INFO, sig, "Enabling echo cancel between devices: ", spkDevice, " and ", micDevice);
        // Caching is enabled on the speaker before the canceller is started. If it fails, the
        // remaining echo steps are skipped.
        int r = engine->enableDeviceMediaCaching(spkDevice, 250);
        if (r != 0) {
            zlog(TRWL::PRIO_SEVERE,
                 sig,
                 "Error enabling media caching for device",
                 spkDevice,
                 ". Error",
                 r,
                 ":",
                 errorText(r));
            return true;
        }
        r = engine->enableEchoCancelBetweenDevices(micDevice, spkDevice);
        if (r != 0) {
            zlog(TRWL::PRIO_SEVERE,
                 sig,
                 "Error enabling the echo cancel between devices",
                 micDevice,
                 "and",
                 spkDevice,
                 ". Error",
                 r,
                 ":",
                 errorText(r));
            return true;
        }
        zlog(TRWL::PRIO_INFO,
             sig,
             "Echo cancel enabled between devices",
             micDevice,
             "and",
             spkDevice,
             ". Enabling echo cancel LMS filter:",
             config.echoCancellerLmsFilter,
             ", enabling echo suppressor:",
             config.echoSuppressor,
             ", setting suppressor lower threshold (%):",
             int(config.suppressorLowerThreshold),
             ", upper threshold (%):",
             int(config.suppressorUpperThreshold),
             ", convergence (millis):",
             config.suppressorConvergenceMillis,
             ", divider:",
             config.suppressorDivider);
        // Called for both values of the setting, so a filter that was on before is explicitly
        // switched off. The same holds for the suppressor below, and a failure in one does not
        // keep the other from being set.
        r = engine->enableDeviceEchoCancelLmsFilter(config.echoCancellerLmsFilter, micDevice);
        if (r != 0)
            zlog(TRWL::PRIO_SEVERE,
                 sig,
                 "Error",
                 config.echoCancellerLmsFilter ? "enabling" : "disabling",
                 "echo cancel LMS filter for device",
                 micDevice,
                 ". Error",
                 r,
                 ":",
                 errorText(r));
        r = engine->enableDeviceEchoSuppression(config.echoSuppressor, micDevice);
        if (r != 0)
            zlog(TRWL::PRIO_SEVERE,
                 sig,
                 "Error",
                 config.echoSuppressor ? "enabling" : "disabling",
                 "echo suppressor for device",
                 micDevice,
                 ". Error",
                 r,
                 ":",
                 errorText(r));

        // The checks work on copies, so a value out of range is replaced for the engine only and
        // config keeps what was entered.
        double lower = config.suppressorLowerThreshold;
        double upper = config.suppressorUpperThreshold;
        int convergence = config.suppressorConvergenceMillis;
        int divider = config.suppressorDivider;
        // A percentage, with both limits allowed: 0 and 100 pass, while -5 or 101 becomes 10.
        if (lower < 0 || lower > 100) {
            zlog(TRWL::PRIO_WARNING,
                 sig,
                 "Invalid value for suppressor lower threshold:",
                 lower,
                 ". Setting it to default value:",
                 10);
            lower = 10;
        }
        if (upper < 0 || upper > 100) {
            zlog(TRWL::PRIO_WARNING,
                 sig,
                 "Invalid value for suppressor upper threshold:",
                 upper,
                 ". Setting it to default value:",
                 40);
            upper = 40;
        }
        // Milliseconds, from one second to two minutes inclusive. 1000 is kept, 999 becomes 4000.
        if (convergence < 1000 || convergence > 120000) {
            zlog(TRWL::PRIO_WARNING,
                 sig,
                 "Invalid value for suppressor convergence (millis):",
                 convergence,
                 ". Setting it to default value:",
                 4000);
            convergence = 4000;
        }
        // 2 and 50 are still accepted; 1 or 51 becomes 15.
        if (divider < 2 || divider > 50) {
            zlog(TRWL::PRIO_WARNING,
                 sig,
                 "Invalid value for suppressor divider:",
                 divider,
                 ". Setting it to default value:",
                 15);
            divider = 15;
        }
        // The parameters are sent even when the suppressor is switched off. Unlike most calls in
        // this file, the echo calls treat any result other than 0 as an error.
        r = engine->setDeviceEchoSuppressionParameters(lower, upper, convergence, divider, micDevice);
        if (r != 0)
            zlog(TRWL::PRIO_SEVERE,
                 sig,
                 "Error setting echo suppressor params to device",
                 micDevice,
                 ". Error",
                 r,
                 ":",
                 errorText(r));
    }
    return true;
}

bool ZPEngine::populateInputAudioDeviceList()
{
    return populateAudioDeviceList(true);
}

bool ZPEngine::populateOutputAudioDeviceList()
{
    return populateAudioDeviceList(false);
}

// Every engine device gets an entry, named after the first system device that holds its name.
bool ZPEngine::populateAudioDeviceList(bool input)
{
    const char *sig =
        input ? "bool ZPEngine::populateInputAudioDeviceList()" : "bool ZPEngine::populateOutputAudioDeviceList()";
    QList<AudioDeviceEntry *> &list = input ? inputDevices : outputDevices;
    // The old entries go first, before any check, so every false result below leaves an empty list
    // rather than outdated devices.
    releaseDeviceEntries(list);
    if (!engine)
        return false;
    const QStringList talNames = input ? engine->getAudioInputDeviceList() : engine->getAudioOutputDeviceList();
    zlog(TRWL::PRIO_INFO,
         sig,
         input ? "Available TAL audio input devices:" : "Available TAL audio output devices:",
         talNames);
    const QStringList qtNames = qtDeviceNames(input);
    zlog(TRWL::PRIO_INFO,
         sig,
         input ? "Available QT audio input devices:" : "Available QT audio output devices:",
         qtNames);
    // Both sides must report devices. If the system names are missing, the engine's devices are
    // not listed either, and setupDevices() then falls back to the defaults.
    if (talNames.isEmpty() || qtNames.isEmpty())
        return false;
    for (const QString &name : talNames) {
        auto *e = new AudioDeviceEntry;
        e->engineName = name;
        e->longName = longNameFor(name, qtNames);
        // An entry is kept even if its id is negative. It still shows up in the device list, but
        // setupDevices() treats it as not found.
        e->id = input ? engine->getAudioInputDevice(name, 0, 0, 0) : engine->getAudioOutputDevice(name, 0, 0, 0);
        qDebug() << T::deviceEngineName << e->engineName;
        qDebug() << T::deviceLongName << e->longName;
        qDebug() << T::deviceId << e->id;
        qDebug() << T::deviceSeparator;
        list.append(e);
    }
    return !list.isEmpty();
}

// Returns the long names in the engine's order, as of the last time the list was filled; the
// engine is not asked again. These are the texts to store in the configuration, since
// deviceIdFor() compares against them.
QStringList ZPEngine::getAudioInputDeviceList() const
{
    QStringList names;
    for (const AudioDeviceEntry *e : inputDevices)
        names << e->longName;
    return names;
}

QStringList ZPEngine::getAudioOutputDeviceList() const
{
    QStringList names;
    for (const AudioDeviceEntry *e : outputDevices)
        names << e->longName;
    return names;
}

// Takes over only the three device names; other settings in newConfig, such as those for echo
// cancelling, are not applied here.
void ZPEngine::changeAudioDevices(const ZctiConfig &newConfig)
{
    // Compared with the names in use before the assignment, so a first choice counts too.
    const bool changed = newConfig.micDevice.value != config.micDevice.value
        || newConfig.spkDevice.value != config.spkDevice.value || newConfig.ringDevice.value != config.ringDevice.value;
    config.micDevice = newConfig.micDevice.value;
    config.spkDevice = newConfig.spkDevice.value;
    config.ringDevice = newConfig.ringDevice.value;
    // Setting up again stops and reloads all tones, so it is skipped when the names are the same.
    // Without an engine it does nothing, but the new names stay in config for the next set-up.
    if (changed)
        setupDevices();
}

bool ZPEngine::setInputAudioValue(int level)
{
    // Stored before the engine check, so the wanted level is remembered even if it cannot be
    // applied now.
    lastInputLevel = level;
    if (!engine)
        return false;
    const int r = engine->setDeviceVolumeLevel(micDevice, level);
    if (r < 0)
        zlog(TRWL::PRIO_ERROR,
             "bool ZPEngine::setInputAudioValue(int)",
             "Error setting the input audio value:",
             errorText(r));
    return r >= 0;
}

bool ZPEngine::setOutputAudioValue(int level)
{
    lastOutputLevel = level;
    if (!engine)
        return false;
    // Applies to the speaker only; the ring device is not changed here, even though it may be the
    // same device.
    const int r = engine->setDeviceVolumeLevel(spkDevice, level);
    if (r < 0)
        zlog(TRWL::PRIO_ERROR,
             "bool ZPEngine::setOutputAudioValue(int)",
             "Error setting the output audio value:",
             errorText(r));
    return r >= 0;
}

void ZPEngine::muteInputAudio(bool)
{
    // The main window mutes by setting the microphone volume to 0.
}

void ZPEngine::enableDoNotDisturb(bool on)
{
    // The flag is kept on this side as well, so the choice is not lost while there is no engine.
    doNotDisturb = on;
    if (engine)
        engine->enableDoNotDisturb(on);
}

bool ZPEngine::isInputDevicePlantronics() const
{
    return inputDevicePlantronics;
}

bool ZPEngine::isOutputDevicePlantronics() const
{
    return outputDevicePlantronics;
}
