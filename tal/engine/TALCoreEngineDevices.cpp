// Sound-card, file and filter devices: creation, lists, pausing and disposal, and the device clean-up at shutdown.
#include "AudioReaderThread.h"
#include "AudioWriterThread.h"
#include "EngineMediaTexts.h"
#include "EngineTexts.h"
#include "FileReaderThread.h"
#include "FileWriterThread.h"
#include "FilterDevice.h"
#include "FilterFactory.h"
#include "FilterInputDevice.h"
#include "FilterOutputDevice.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "MvAudioHwWrapperIface.h"
#include "TALCoreEngine.h"
#include "TALCoreEngineInternal.h"
#include "TalGlobals.h"
#include "TalResultCodes.h"
#include "Tracewell.h"
#include "VirtualDevice.h"
#include "VirtualDeviceFactory.h"
#include "VirtualDeviceGlobalConfig.h"
#include "VirtualInputDevice.h"
#include "VirtualOutputDevice.h"

// Creates, shares and disposes of the sound-card, file and filter devices and takes them down at
// shutdown. The factories build the devices, the registry finds them by id, and callers hold only
// ids. A filter stage is a third kind of object: it sits in the engine's own list under
// m_deviceOpMutex and has an input and an output side that are devices of the registry.
// Connections are guarded by a separate mutex, muxCD, which disconnecting takes for itself, so it
// must not be held around those calls. At shutdown the collector is flushed first, then the stages
// go, and the devices follow.
void TALCoreEngine::disconnectAllVDs()
{
    QMap<int, int> connections;
    {
        // Held only while copying: disconnectDevices takes it again.
        QMutexLocker lock(muxCD);
        connections = m_registry->getConnectionInfo(-1, -1);
    }
    // Walks the copy and not the registry's own data, so disconnecting pairs along the way cannot
    // disturb the iterators.
    for (auto it = connections.constBegin(); it != connections.constEnd(); ++it)
        disconnectDevices(it.key(), it.value());
}

void TALCoreEngine::disposeVDs()
{
    // The collector forgets the devices of released lines first: they are disposed of here with the rest,
    // and it must not touch them afterwards.
    m_deviceFactory->flushGC();
    disposeFilterStages();
    m_registry->disposeAllVODs();
    m_registry->disposeAllVIDs();
}

void TALCoreEngine::disposeFilterStages()
{
    // The registry disposes of the two sides with every other device; the stages would point at them.
    QMutexLocker lock(&m_deviceOpMutex);
    // qDeleteAll frees the objects but leaves their pointers in the list, so the clear has to
    // follow under the same lock. Otherwise a later search by stage id would read freed memory.
    qDeleteAll(glistFilter);
    glistFilter.clear();
}

// Stops a device's thread if it is running, waits for its end and then deletes the device. Null is
// accepted and ignored. The caller's pointer is dead once this returns.
void TALCoreEngine::disposeSingleVD(VirtualDevice *device)
{
    if (!device)
        return;
    // The qualified name asks the thread itself, whatever isRunning may mean in the device class.
    // This matters because destroying a QThread that still runs is a fatal error in Qt.
    if (device->QThread::isRunning()) {
        device->stopStream();
        m_logger->log(TRWL::PRIO_TRACE, QString::asprintf(EngineTexts::waitingForVd, int(device->getDeviceId())));
        // Each wait gives up after 10 ms and is repeated until the thread has ended, with no upper
        // limit. The device's own thread must not come here: a thread cannot wait for itself, so
        // the loop would not end.
        while (!device->wait(10)) { }
        m_logger->log(TRWL::PRIO_TRACE,
                      QString::asprintf(EngineTexts::stoppedWaitingForVd, int(device->getDeviceId())));
    }
    delete device;
}

namespace
{
int defaultDeviceId(VirtualDevice *device, Logger *logger, const char *failure)
{
    // A default device can be missing or present but not valid; both cases are logged and give
    // TalNoSuchDevice.
    if (device && device->isValid())
        return int(device->getDeviceId());
    logger->log(TRWL::PRIO_ERROR, QLatin1String(failure));
    return TalNoSuchDevice;
}

template<typename Device>
bool formatDiffers(Device *device, int rate, int bits, int channels)
{
    const AudioMediaInfo &f = device->getCardFormat();
    // The card format counts bytes per sample and the API counts bits, so a stored 2 is compared
    // as 16. One differing value is enough to make the formats differ.
    return int(f.sampleRate) != rate || int(f.bytesPerSample) * 8 != bits || int(f.channels) != channels;
}
} // namespace

int TALCoreEngine::getDefaultAudioInputDevice()
{
    TAL_AFTER_INIT("getDefaultAudioInputDevice")
    return defaultDeviceId(m_defaultAudioInput, m_logger, EngineMediaTexts::noDefaultInput);
}

int TALCoreEngine::getDefaultAudioOutputDevice()
{
    TAL_AFTER_INIT("getDefaultAudioOutputDevice")
    return defaultDeviceId(m_defaultAudioOutput, m_logger, EngineMediaTexts::noDefaultOutput);
}

int TALCoreEngine::getAudioInputDevice(const QString &name, int sampleRate, int bitsPerSample, int channels)
{
    TAL_AFTER_INIT("getAudioInputDevice")
    const int index = m_audioHardware->getAudioInputDevice(name, sampleRate, bitsPerSample, channels);
    const int existing = m_registry->findVaidIdByHwId(index);
    // A hardware index that already has a device is not opened again: the existing id is handed
    // out even if another format was asked for. The difference only goes to the trace log, so the
    // caller gets the format of the first request.
    if (existing >= 0) {
        auto *device = dynamic_cast<AudioReaderThread *>(m_registry->findVaidById(existing));
        if (device && formatDiffers(device, sampleRate, bitsPerSample, channels))
            m_logger->log(TRWL::PRIO_TRACE, QString::asprintf(EngineMediaTexts::examinedAudioReader, index));
        return existing;
    }
    // Reached only when no device exists for the index; a negative index means that there is no
    // hardware to create one for.
    if (index < 0)
        return TalNoSuchDevice;
    AudioReaderThread *device = m_deviceFactory->createART(name,
                                                           quint16(index),
                                                           quint16(sampleRate),
                                                           quint16(bitsPerSample),
                                                           quint16(channels));
    // The factory may come back without a device, which the caller sees as TalNoSuchDevice.
    return device ? int(device->getDeviceId()) : TalNoSuchDevice;
}

int TALCoreEngine::getAudioOutputDevice(const QString &name, int sampleRate, int bitsPerSample, int channels)
{
    TAL_AFTER_INIT("getAudioOutputDevice")
    const int index = m_audioHardware->getAudioOutputDevice(name, sampleRate, bitsPerSample, channels);
    const int existing = m_registry->findVaodIdByHwId(index);
    // Playback follows the same rule as capture: one device for each hardware index, shared by
    // later callers with the format it already has.
    if (existing >= 0) {
        auto *device = dynamic_cast<AudioWriterThread *>(m_registry->findVaodById(existing));
        if (device && formatDiffers(device, sampleRate, bitsPerSample, channels))
            m_logger->log(TRWL::PRIO_TRACE, QString::asprintf(EngineMediaTexts::examinedAudioReader, index));
        return existing;
    }
    if (index < 0)
        return TalNoSuchDevice;
    AudioWriterThread *device = m_deviceFactory->createAWT(name,
                                                           quint16(index),
                                                           quint16(sampleRate),
                                                           quint16(bitsPerSample),
                                                           quint16(channels));
    return device ? int(device->getDeviceId()) : TalNoSuchDevice;
}

int TALCoreEngine::getFileInputDevice(const QString &path, bool loop, int loopDelaySecs)
{
    FileReaderThread *device = m_deviceFactory->createFRT(path);
    // The reader reports a failure through its error type after it has been built. Such a device
    // is deleted here and its error returned, so the caller never receives an id for it.
    if (const int error = device->getErrorType()) {
        delete device;
        return error;
    }
    // Set before the id is handed out, so the loop setting is in place before a caller can use the
    // device.
    device->setLoopDelay(loop, loopDelaySecs);
    // Connected only once the error check has passed. The slot relies on sender() to find out
    // which reader has finished.
    connect(device, &FileReaderThread::fileReadingFinished, this, &TALCoreEngine::fileReadingFinished);
    return int(device->getDeviceId());
}

int TALCoreEngine::getFileOutputDevice(const QString &path)
{
    FileWriterThread *device = m_deviceFactory->createFWT(path);
    // Same pattern as for the reader: a writer with an error is deleted at once and its error type
    // becomes the result.
    if (const int error = device->getErrorType()) {
        delete device;
        return error;
    }
    return int(device->getDeviceId());
}

int TALCoreEngine::disposeFileDevice(VirtualDevice *device)
{
    {
        // Without a running engine there is no lock and no connection either.
        QMutexLocker lock(muxCD);
        // A device that runs, or that has a connect or disconnect operation pending, is left alive
        // and the caller gets TalWrongLineStatus. It has to be disconnected or finished before it
        // can be disposed of.
        if (device->isRunning() || device->isCDOpPending())
            return TalWrongLineStatus;
    }
    delete device;
    return 0;
}

int TALCoreEngine::disposeFileInputDevice(int id)
{
    VirtualInputDevice *device = m_registry->findVidById(id);
    if (!device)
        return TalNoSuchDevice;
    // The id may belong to another kind of input device, such as a sound card that several callers
    // share. The cast makes sure that only file readers are deleted through this call.
    if (!qobject_cast<FileReaderThread *>(device))
        return TalWrongDeviceType;
    return disposeFileDevice(device);
}

int TALCoreEngine::disposeFileOutputDevice(int id)
{
    VirtualOutputDevice *device = m_registry->findVodById(id);
    if (!device)
        return TalNoSuchDevice;
    // As for input, only a file writer may go this way; another output device is kept and reported
    // as TalWrongDeviceType.
    if (!qobject_cast<FileWriterThread *>(device))
        return TalWrongDeviceType;
    return disposeFileDevice(device);
}

int TALCoreEngine::createFilterDevice(const QString &type)
{
    FilterDevice *filter = m_filterFactory->createFilterDevice(type);
    if (!filter)
        return TalNoSuchDevice;
    // The stage is built without the lock, which is needed only for the shared list.
    QMutexLocker lock(&m_deviceOpMutex);
    glistFilter.append(filter);
    // This id names the stage. Its two sides have device ids of their own, which getFidId and
    // getFodId return.
    return filter->getId();
}

int TALCoreEngine::resetFilterDevice(int stage)
{
    FilterDevice *filter = getFilterByFilterId(stage);
    if (!filter)
        return TalNoSuchDevice;
    filter->reset();
    return 0;
}

int TALCoreEngine::disposeFilterDevice(int stage)
{
    // Disposal has three steps: take the stage out of the list under the lock, disconnect its two
    // sides without the lock, then free the sides and the stage. Once it has left the list, no
    // other call can find the stage by its id.
    FilterDevice *filter = nullptr;
    {
        QMutexLocker lock(&m_deviceOpMutex);
        for (int i = 0; i < glistFilter.size(); ++i) {
            if (glistFilter.at(i)->getId() == stage) {
                // Removing an entry shifts the later ones, so the loop ends at once with the one
                // stage found.
                filter = glistFilter.takeAt(i);
                break;
            }
        }
    }
    // An unknown stage counts as already disposed of, so a second call returns 0. Resetting an
    // unknown stage gives TalNoSuchDevice instead.
    if (!filter)
        return 0;
    m_logger->log(TRWL::PRIO_INFO, QString::asprintf(EngineMediaTexts::disposingFilter, stage));
    // Both sides leave the graph before they go, so no device keeps reading from a freed one.
    if (m_initialised) {
        disconnectDevice(filter->getFidId());
        disconnectDevice(filter->getFodId());
    }
    // The stage is deleted last because it is still asked for both of its sides here.
    m_registry->disposeSingleVD(filter->getInputSide());
    m_registry->disposeSingleVD(filter->getOutputSide());
    delete filter;
    return 0;
}

QStringList TALCoreEngine::getAudioDeviceList(TAL::AudioDeviceType type)
{
    // The test is on the audio flag and not on m_initialised, so the list depends on the audio
    // part alone. Without it the caller gets an empty list.
    return m_audioInitialised ? m_audioHardware->getAudioDeviceList(type) : QStringList();
}

QStringList TALCoreEngine::getAudioInputDeviceList()
{
    return getAudioDeviceList(TAL::AUDIO_DEVICE_INPUT);
}

QStringList TALCoreEngine::getAudioOutputDeviceList()
{
    return getAudioDeviceList(TAL::AUDIO_DEVICE_OUTPUT);
}

// Without audio the text is still a valid, empty JSON array, so a caller can parse the answer in
// both cases.
QString TALCoreEngine::listAudioDevices(TAL::AudioDeviceType type)
{
    // Decoded as the UTF-8 it is: device names outside Latin-1 keep their letters.
    return m_audioInitialised ? m_audioHardware->getAudioDevicesJsonList(type) : QStringLiteral("[\n]\n");
}

QString TALCoreEngine::listAudioInputDevices()
{
    return listAudioDevices(TAL::AUDIO_DEVICE_INPUT);
}

QString TALCoreEngine::listAudioOutputDevices()
{
    return listAudioDevices(TAL::AUDIO_DEVICE_OUTPUT);
}

QStringList TALCoreEngine::getVideoDeviceList()
{
    // The list holds a single message and is not empty, so a caller must not take its length as a
    // number of devices.
    return {QLatin1String(EngineMediaTexts::noVideoModule)};
}

namespace
{
VirtualDevice *anyDevice(VirtualDeviceGlobalConfig *registry, int id)
{
    // Input devices are searched before output devices. Filter stage ids are not resolved here,
    // unlike in the media caching calls.
    if (VirtualDevice *device = registry->findVidById(id))
        return device;
    return registry->findVodById(id);
}
} // namespace

int TALCoreEngine::pauseDevice(bool pause, int id)
{
    VirtualDevice *device = anyDevice(m_registry, id);
    if (!device)
        return TalNoSuchDevice;
    device->pause(pause);
    return 0;
}

int TALCoreEngine::isDevicePaused(int id)
{
    VirtualDevice *device = anyDevice(m_registry, id);
    if (!device)
        return TalNoSuchDevice;
    // Gives 1 or 0 for a device that exists; the error code uses the same return value, so compare
    // with 1.
    return device->isPaused() ? 1 : 0;
}

int TALCoreEngine::getNumberOfFreeLines()
{
    TAL_AFTER_INIT("getNumberOfFreeLines")
    return m_lines->getNumberOfFreeLines();
}

int TALCoreEngine::getNumberOfBusyLines()
{
    TAL_AFTER_INIT("getNumberOfBusyLines")
    return m_lines->getNumberOfBusyLines();
}

void TALCoreEngine::fileReadingFinished()
{
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(EngineMediaTexts::fileReadingFinished));
    // sender() is set only while the slot runs in answer to a signal. A direct call, or a sender
    // of another class, gives null and ends in the log without an event.
    auto *device = qobject_cast<FileReaderThread *>(sender());
    if (!device) {
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(EngineMediaTexts::unexpectedFileSender));
        return;
    }
    const int id = int(device->getDeviceId());
    // The end of a file is announced twice: this signal carries the device id, while the general
    // event that follows does not.
    Q_EMIT sigFileReadingFinished(id);
    emitTalSignal(TAL::EVT_FILE_READING_FINISHED, -1, QString());
}

// Video, multimedia and raw-network devices: modules this engine does not contain.
int TALCoreEngine::getDefaultVideoInputDevice()
{
    return TalModuleUnavailable;
}

int TALCoreEngine::getDefaultVideoOutputDevice()
{
    return TalModuleUnavailable;
}

int TALCoreEngine::getVideoInputDevice(const QString &)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::getVideoOutputDevice(const QString &, int, int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::getGenericFrameBufferVideoInputDevice(const QString &, int, int, int, int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::setDeviceCurrentFrame(int, const char *, int, int, int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::getFileVideoInputDevice(const QString &, bool, int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::getFileVideoOutputDevice(const QString &)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::getFileMultimediaInputDevice(const QString &, bool, int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::getFileMultimediaOutputDevice(const QString &)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::getVideoFrameWidth(int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::getVideoFrameHeight(int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::enableVideoResAdaptationForVideoOutputDevice(int, bool)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::forceCodecKeyFrameOutput(int, int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::enableNATPinholeDTMFSend(int, int, bool)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::setCheckRTPPacketsInNonRunningState(int, int, bool)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::getCurrentProgressiveFrameNumber(int, int, unsigned long long &value)
{
    // The output is set even though the call fails, so a caller that ignores the result reads 0
    // and not an uninitialised value.
    value = 0;
    return TalModuleUnavailable;
}

int TALCoreEngine::getLastSentExRTPSeqNum(int, int, unsigned long long &value)
{
    value = 0;
    return TalModuleUnavailable;
}

int TALCoreEngine::getCurrentVideoFrame(int)
{
    // Returns 0 and not TalModuleUnavailable, so this call and the next cannot be used to detect
    // that video is missing.
    return 0;
}

int TALCoreEngine::getCurrentFrameNumber(int)
{
    return 0;
}

int TALCoreEngine::getNetworkServerDevice(TAL::NetworkProtocolType, int, const QString &)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::getNetworkClientDevice(TAL::NetworkProtocolType, int, const QString &)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::getNetworkInputDevice(int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::getNetworkOutputDevice(int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::getRawNetworkPort(int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::skipRawNetworkOutgoingMilliSecs(int, int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::setNetworkDeviceAudioParams(int, int, int, int, int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::getLastAckedExRTPSeqNum(int line, int, unsigned long long &value)
{
    // The engine and line checks run first, so a wrong line is reported as such. In that case
    // value is not written; it becomes 0 only for a valid line.
    TAL_AFTER_INIT("getLastAckedExRTPSeqNum")
    if (!validLine(line, "getLastAckedExRTPSeqNum"))
        return TalNoSuchLine;
    value = 0;
    return TalModuleUnavailable;
}

int TALCoreEngine::getLastSentFrameNumber(int line, int, unsigned long long &value)
{
    TAL_AFTER_INIT("getLastSentFrameNumber")
    if (!validLine(line, "getLastSentFrameNumber"))
        return TalNoSuchLine;
    value = 0;
    return TalModuleUnavailable;
}

int TALCoreEngine::setLineLastRTPExtSeqNumAckedByReceiver(int line, int, unsigned long long)
{
    // A valid line gets TalModuleUnavailable and an unknown one TalNoSuchLine, so neither outcome
    // means success.
    TAL_AFTER_INIT("setLineLastRTPExtSeqNumAckedByReceiver")
    return validLine(line, "setLineLastRTPExtSeqNumAckedByReceiver") ? TalModuleUnavailable : TalNoSuchLine;
}

int TALCoreEngine::pauseLineOutgoingVideo(bool, int line, int)
{
    TAL_AFTER_INIT("pauseLineOutgoingVideo")
    return validLine(line, "pauseLineOutgoingVideo") ? TalModuleUnavailable : TalNoSuchLine;
}

int TALCoreEngine::getLineSendTimeOfFrame(int line, int flow, unsigned long long frame, QString &time)
{
    // The line fills in the time and supplies the result. With an unknown line the string keeps
    // its former contents.
    MoIpLine *l = validLine(line, "getLineSendTimeOfFrame");
    return l ? l->getNVWTSendTimeOfFrame(flow, frame, time) : TalNoSuchLine;
}

int TALCoreEngine::setFlowMaxOutgoingBW(int line, int flow, double bandwidth)
{
    MoIpLine *l = validLine(line, "setFlowMaxOutgoingBW");
    // Flow and bandwidth go to the line as given, and its answer is returned; here only the line
    // number is checked.
    return l ? l->setMaxOutgoingBW(flow, bandwidth) : TalNoSuchLine;
}
