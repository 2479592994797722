/*
 * Keeps the lists of media devices and uses them to look devices up, report which input feeds
 * which output, set log levels and dispose of devices. A device enters the input or output list in
 * its base constructor and leaves it in its base destructor; audio devices can also be in a second
 * list of their kind. Registering, removing and finding take one mutex for the input side and
 * another for the output side. Disposal takes a device off its list, stops its thread and deletes
 * it, and the destructor then calls back here to unregister. The registry therefore has to outlive
 * its devices.
 */
#include "VirtualDeviceGlobalConfig.h"

#include "AudioReaderThread.h"
#include "AudioWriterThread.h"
#include "MediaCoreTexts.h"
#include "MediaLog.h"
#include "TALLogConfig.h"
#include "TalResultCodes.h"
#include "VirtualAudioInputDevice.h"
#include "VirtualAudioOutputDevice.h"

#include "Tracewell.h"

#include <QtCore/QDebug>

VirtualDeviceGlobalConfig::VirtualDeviceGlobalConfig(const TALLogConfig &logConfig)
    : m_logConfig(logConfig)
{
    WriterConfig config;
    config.maxFileSize = 2;
    config.maxFileCount = 3;
    // getLogFile reads m_logConfig, which the initialiser list has already filled. The logger
    // belongs to this object until the destructor deletes it.
    m_logger = Tracewell::instance(QLatin1String(TALLog::tracewellInstance))
                   ->createFileLogger(QLatin1String(MediaCoreTexts::registryLogger), getLogFile(), config);
}

// Deletes the logger but no devices. They must be gone by now, since their destructors still call
// unregisterVID or unregisterVOD on this object.
VirtualDeviceGlobalConfig::~VirtualDeviceGlobalConfig()
{
    delete m_logger;
}

QString VirtualDeviceGlobalConfig::getLogFile() const
{
    return m_logConfig.getDeviceLoggerFile();
}

QString VirtualDeviceGlobalConfig::getMediaStatsFile() const
{
    return m_logConfig.getMediaStatsLoggerFile();
}

// Hands out 0, 1, 2 and so on from a single counter. The mutex keeps two threads from reading the
// same value before it is incremented.
unsigned int VirtualDeviceGlobalConfig::getNewDeviceId()
{
    QMutexLocker lock(&m_idLock);
    return m_nextDeviceId++;
}

void VirtualDeviceGlobalConfig::registerVID(VirtualInputDevice *device)
{
    QMutexLocker lock(&m_inputLock);
    m_inputDevices.append(device);
}

void VirtualDeviceGlobalConfig::registerVOD(VirtualOutputDevice *device)
{
    QMutexLocker lock(&m_outputLock);
    m_outputDevices.append(device);
}

// Runs from the device's destructor. During disposeAll the device has already left m_inputDevices,
// so removeAll finds nothing there, but its entry in the audio list still has to go.
void VirtualDeviceGlobalConfig::unregisterVID(VirtualInputDevice *device)
{
    QMutexLocker lock(&m_inputLock);
    m_inputDevices.removeAll(device);
    m_audioInputDevices.erase(std::remove_if(m_audioInputDevices.begin(),
                                             m_audioInputDevices.end(),
                                             [device](VirtualAudioInputDevice *d) {
                                                 // The cast brings both sides to the same base type,
                                                 // so like pointers are compared even where the base
                                                 // lies at an offset inside the object.
                                                 return static_cast<VirtualInputDevice *>(d) == device;
                                             }),
                              m_audioInputDevices.end());
}

// Besides removing the entries, taking the output lock makes an output that is being destroyed
// wait until getConnectionInfo or dumpConnections has finished walking the list.
void VirtualDeviceGlobalConfig::unregisterVOD(VirtualOutputDevice *device)
{
    QMutexLocker lock(&m_outputLock);
    m_outputDevices.removeAll(device);
    m_audioOutputDevices.erase(std::remove_if(m_audioOutputDevices.begin(),
                                              m_audioOutputDevices.end(),
                                              [device](VirtualAudioOutputDevice *d) {
                                                  return static_cast<VirtualOutputDevice *>(d) == device;
                                              }),
                               m_audioOutputDevices.end());
}

// The casts go by the object's dynamic type, so the call must not come before construction of the
// audio input or output class has begun. From an earlier base constructor both casts give null and
// nothing is added, as with a device of neither kind.
void VirtualDeviceGlobalConfig::registerAudioDevice(VirtualAudioDevice *device)
{
    if (!device)
        return;
    if (auto *input = dynamic_cast<VirtualAudioInputDevice *>(device)) {
        QMutexLocker lock(&m_inputLock);
        m_audioInputDevices.append(input);
    } else if (auto *output = dynamic_cast<VirtualAudioOutputDevice *>(device)) {
        QMutexLocker lock(&m_outputLock);
        m_audioOutputDevices.append(output);
    }
}

QList<VirtualAudioOutputDevice *> VirtualDeviceGlobalConfig::getGlistVAOutDevices() const
{
    return m_audioOutputDevices;
}

void VirtualDeviceGlobalConfig::setGlistVAOutDevices(const QList<VirtualAudioOutputDevice *> &devices)
{
    m_audioOutputDevices = devices;
}

namespace
{
// Returns the first device with this id, or null if there is none. The lock is released on return,
// so the caller has to see to it that the device is not disposed of while the pointer is in use.
template<typename T>
T *findById(QMutex &lock, const QList<T *> &list, int id)
{
    QMutexLocker locker(&lock);
    for (T *device : list) {
        if (device && int(device->getDeviceId()) == id)
            return device;
    }
    return nullptr;
}
} // namespace

VirtualInputDevice *VirtualDeviceGlobalConfig::findVidById(int id)
{
    return findById(m_inputLock, m_inputDevices, id);
}

VirtualOutputDevice *VirtualDeviceGlobalConfig::findVodById(int id)
{
    return findById(m_outputLock, m_outputDevices, id);
}

VirtualAudioInputDevice *VirtualDeviceGlobalConfig::findVaidById(int id)
{
    return findById(m_inputLock, m_audioInputDevices, id);
}

VirtualAudioOutputDevice *VirtualDeviceGlobalConfig::findVaodById(int id)
{
    return findById(m_outputLock, m_audioOutputDevices, id);
}

// Searches the inputs first and the outputs only on a miss. The two locks are taken one after the
// other, never together.
VirtualDevice *VirtualDeviceGlobalConfig::findVdById(int id)
{
    if (VirtualAudioInputDevice *input = findVaidById(id))
        return input;
    return findVaodById(id);
}

VirtualAudioDevice *VirtualDeviceGlobalConfig::findVadById(int id)
{
    if (VirtualAudioInputDevice *input = findVaidById(id))
        return input;
    return findVaodById(id);
}

namespace
{
// Walks the whole list without stopping at a match, so each card gets its trace line and the last
// match wins: if ids 4 and 7 both report index 2, a search for 2 returns 7. Devices that are not a
// Card are skipped, and no match gives TalNoSuchDevice.
template<typename Card, typename T>
int findIdByHwIndex(QMutex &lock, const QList<T *> &list, int hwIndex, Logger *logger, const char *examined)
{
    QMutexLocker locker(&lock);
    int result = TalNoSuchDevice;
    for (T *device : list) {
        auto *card = dynamic_cast<Card *>(device);
        if (!card)
            continue;
        if (card->getPortAudioDeviceIndex() == hwIndex)
            result = int(card->getDeviceId());
        MediaLog::printf(logger, TRWL::PRIO_TRACE, examined, card->getPortAudioDeviceIndex());
    }
    return result;
}
} // namespace

int VirtualDeviceGlobalConfig::findVaidIdByHwId(int hwIndex)
{
    return findIdByHwIndex<AudioReaderThread>(m_inputLock,
                                              m_audioInputDevices,
                                              hwIndex,
                                              m_logger,
                                              MediaCoreTexts::examinedAudioReader);
}

int VirtualDeviceGlobalConfig::findVaodIdByHwId(int hwIndex)
{
    return findIdByHwIndex<AudioWriterThread>(m_outputLock,
                                              m_audioOutputDevices,
                                              hwIndex,
                                              m_logger,
                                              MediaCoreTexts::examinedAudioWriter);
}

// A negative id means no filter on that side; 0 is a real id because the counter starts there. For
// example, (5, -1) gives each output fed by input 5, and (-1, -1) gives all connections.
QMap<int, int> VirtualDeviceGlobalConfig::getConnectionInfo(int inputId, int outputId)
{
    // One entry per output device an input feeds (several entries per key).
    QMultiMap<int, int> connections;
    // The lock order is the registry's output lock first, then the output's table mutex inside
    // inputTableSnapshot. Code that holds a table mutex must not call into the registry's output
    // side, or two threads could block each other.
    QMutexLocker lock(&m_outputLock);
    for (VirtualOutputDevice *output : qAsConst(m_outputDevices)) {
        if (outputId >= 0 && int(output->getDeviceId()) != outputId)
            continue;
        const QVector<VirtualInputDevice *> inputs = output->inputTableSnapshot();
        for (VirtualInputDevice *input : inputs) {
            if (!input)
                continue;
            if (inputId >= 0 && int(input->getDeviceId()) != inputId)
                continue;
            connections.insert(int(input->getDeviceId()), int(output->getDeviceId()));
        }
    }
    // Converting to QMap keeps repeated keys, so callers need values(inputId) to see more than one
    // output per input.
    return connections;
}

void VirtualDeviceGlobalConfig::dumpConnections(bool withEmptyEntries)
{
    QMutexLocker lock(&m_outputLock);
    for (VirtualOutputDevice *output : qAsConst(m_outputDevices)) {
        qDebug().noquote() << QString::asprintf(MediaCoreTexts::dumpVodHeader,
                                                int(output->getDeviceId()),
                                                output->getName().toLatin1().constData());
        const QVector<VirtualInputDevice *> inputs = output->inputTableSnapshot();
        // The index is the slot number in the output's table, so gaps stay visible when
        // withEmptyEntries is set.
        for (int j = 0; j < inputs.size(); ++j) {
            if (VirtualInputDevice *input = inputs.at(j)) {
                qDebug().noquote() << QString::asprintf(MediaCoreTexts::dumpConnection,
                                                        j,
                                                        int(input->getDeviceId()),
                                                        input->getName().toLatin1().constData());
            } else if (withEmptyEntries) {
                qDebug().noquote() << QString::asprintf(MediaCoreTexts::dumpNotConnected, j);
            }
        }
    }
}

// Reaches just the devices registered at this moment; one that is added later keeps its own level.
void VirtualDeviceGlobalConfig::setVidLogLevel(int level)
{
    QMutexLocker lock(&m_inputLock);
    for (VirtualInputDevice *device : qAsConst(m_inputDevices))
        device->setDebugLevel(level);
}

void VirtualDeviceGlobalConfig::setVodLogLevel(int level)
{
    QMutexLocker lock(&m_outputLock);
    for (VirtualOutputDevice *device : qAsConst(m_outputDevices))
        device->setDebugLevel(level);
}

// Must not run on the device's own thread, which would wait for itself forever, nor with a
// registry list lock held, since the destructor takes it. The device must not be null.
void VirtualDeviceGlobalConfig::disposeSingleVD(VirtualDevice *device)
{
    if (device->QThread::isRunning()) {
        device->stopStream();
        MediaLog::printf(m_logger, TRWL::PRIO_TRACE, MediaCoreTexts::disposeWaiting, int(device->getDeviceId()));
        // The thread has to end before the delete, because destroying a QThread that is still
        // running aborts the program.
        while (device->QThread::isRunning())
            QThread::msleep(1);
        MediaLog::printf(m_logger, TRWL::PRIO_TRACE, MediaCoreTexts::disposeStopped, int(device->getDeviceId()));
    }
    delete device;
}

template<typename T>
void VirtualDeviceGlobalConfig::disposeAll(QMutex &lock, QList<T *> &devices)
{
    // The lock is never held while a device stops: its destructor takes it to unregister.
    for (;;) {
        T *device = nullptr;
        {
            QMutexLocker locker(&lock);
            if (devices.isEmpty())
                return;
            // Taking the device off the list before it is disposed of makes each round shorten the
            // list, so the loop ends once nothing new is registered.
            device = devices.takeFirst();
        }
        disposeSingleVD(device);
    }
}

void VirtualDeviceGlobalConfig::disposeAllVIDs()
{
    disposeAll(m_inputLock, m_inputDevices);
}

void VirtualDeviceGlobalConfig::disposeAllVODs()
{
    disposeAll(m_outputLock, m_outputDevices);
}
