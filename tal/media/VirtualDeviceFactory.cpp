/*
 * Builds the concrete devices on a shared registry and gives them one common parent thread, which
 * also hosts the garbage collector. Each create method passes its new object through adopt(),
 * which moves it to that thread and logs its name; the two default-device getters first ask the
 * hardware wrapper for an index. Teardown has a fixed order: the collector is stopped and deleted
 * while its thread still handles events, and only then is the thread ended and joined.
 */
#include "VirtualDeviceFactory.h"

#include "AudioReaderThread.h"
#include "AudioWriterThread.h"
#include "FileReaderThread.h"
#include "FileWriterThread.h"
#include "GarbageCollector.h"
#include "GenericAudioReaderThread.h"
#include "GenericAudioWriterThread.h"
#include "MediaCoreTexts.h"
#include "MediaLog.h"
#include "MvAudioHwWrapperIface.h"
#include "NetworkAudioReaderThread.h"
#include "NetworkAudioWriterThread.h"
#include "TALLogConfig.h"
#include "VirtualDeviceGlobalConfig.h"

#include "Tracewell.h"

#include <QtCore/QThread>

namespace
{
constexpr char factoryLogger[] = "VDFACTORY";
constexpr char creating[] = "Creating device ";
constexpr char defaultInput[] = "Default Audio Input";
constexpr char defaultOutput[] = "Default Audio Output";

Logger *fileLogger(const char *name, const QString &file)
{
    return Tracewell::instance(QLatin1String(TALLog::tracewellInstance))
        ->createFileLogger(QLatin1String(name), file, WriterConfig());
}
} // namespace

// The thread runs before the collector is moved into it. The move has to be made here, because a
// QObject can only be pushed to another thread from the one it lives in.
VirtualDeviceFactory::VirtualDeviceFactory(VirtualDeviceGlobalConfig *registry, MvAudioHwWrapperIface *hardware)
    : m_registry(registry)
    , m_hardware(hardware)
    , m_parentThread(new QThread)
    , m_logger(fileLogger(factoryLogger, registry->getLogFile()))
    , m_gcLogger(nullptr)
{
    m_parentThread->setObjectName(QLatin1String(MediaCoreTexts::gcThreadName));
    m_parentThread->start(QThread::InheritPriority);
    m_gcLogger = fileLogger(MediaCoreTexts::gcLogger, registry->getLogFile());
    m_gc = new GarbageCollector(m_gcLogger);
    m_gc->moveToThread(m_parentThread);
    m_gc->start();
}

VirtualDeviceFactory::~VirtualDeviceFactory()
{
    m_gc->stop();
    // Deleted in its own thread, where its timer lives; it deletes its logger.
    GarbageCollector *gc = m_gc;
    // The blocking call needs the parent thread's event loop, so it must come before quit(). It
    // returns once the collector is gone, and would deadlock if the factory were destroyed from
    // the parent thread itself.
    QMetaObject::invokeMethod(
        gc,
        [gc] {
            delete gc;
        },
        Qt::BlockingQueuedConnection);
    m_parentThread->quit();
    // Nothing may be left running in it once the factory is gone.
    m_parentThread->wait();
    delete m_parentThread;
    delete m_logger;
}

void VirtualDeviceFactory::flushGC()
{
    m_gc->flushVdList();
}

// Moving the object decides where its queued slots and events are handled; a device's run() still
// executes in the thread the device starts. The device must be fresh from the calling thread and
// have no parent object, or moveToThread() refuses.
template<typename Device>
Device *VirtualDeviceFactory::adopt(Device *device, const QString &name)
{
    device->moveToThread(m_parentThread);
    MediaLog::text(m_logger, TRWL::PRIO_INFO, QLatin1String(creating) + name);
    return device;
}

AudioReaderThread *VirtualDeviceFactory::createART(const QString &name,
                                                   unsigned short paIndex,
                                                   unsigned short sampleRate,
                                                   unsigned short bitsPerSample,
                                                   unsigned short channels)
{
    return adopt(new AudioReaderThread(name, m_registry, paIndex, sampleRate, bitsPerSample, channels), name);
}

AudioWriterThread *VirtualDeviceFactory::createAWT(const QString &name,
                                                   unsigned short paIndex,
                                                   unsigned short sampleRate,
                                                   unsigned short bitsPerSample,
                                                   unsigned short channels)
{
    return adopt(new AudioWriterThread(name, m_registry, paIndex, sampleRate, bitsPerSample, channels), name);
}

NetworkAudioReaderThread *VirtualDeviceFactory::createNART(const QString &name)
{
    return adopt(new NetworkAudioReaderThread(name, m_registry), name);
}

NetworkAudioWriterThread *VirtualDeviceFactory::createNAWT(const QString &name)
{
    return adopt(new NetworkAudioWriterThread(name, m_registry), name);
}

FileWriterThread *VirtualDeviceFactory::createFWT(const QString &path)
{
    return adopt(new FileWriterThread(path, m_registry), path);
}

FileReaderThread *VirtualDeviceFactory::createFRT(const QString &path)
{
    return adopt(new FileReaderThread(path, m_registry), path);
}

GenericAudioReaderThread *VirtualDeviceFactory::createGART(const QString &name, const AudioMediaInfo &format)
{
    return adopt(new GenericAudioReaderThread(name, m_registry, format), name);
}

GenericAudioWriterThread *VirtualDeviceFactory::createGAWT(const QString &name, const AudioMediaInfo &format)
{
    return adopt(new GenericAudioWriterThread(name, m_registry, format), name);
}

// Builds a new device at each call, with index -1 when there is no hardware wrapper and zeros for
// the format. The constructor is called directly: on the way through createART() an index of -1
// would become 65535 in its unsigned short parameter.
AudioReaderThread *VirtualDeviceFactory::getDefaultAudioInput()
{
    const int index = m_hardware ? m_hardware->getDefaultAudioInput() : -1;
    const QString name = QLatin1String(defaultInput);
    return adopt(new AudioReaderThread(name, m_registry, index, 0, 0, 0), name);
}

// Works as getDefaultAudioInput() does, so two calls give two separate writers.
AudioWriterThread *VirtualDeviceFactory::getDefaultAudioOutput()
{
    const int index = m_hardware ? m_hardware->getDefaultAudioOutput() : -1;
    const QString name = QLatin1String(defaultOutput);
    return adopt(new AudioWriterThread(name, m_registry, index, 0, 0, 0), name);
}
