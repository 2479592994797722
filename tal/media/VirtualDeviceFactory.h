// Creates the concrete devices in the thread "VDParent_Thread", which it owns
// together with the garbage collector living there.
#pragma once

#include <QtCore/QString>

class AudioMediaInfo;
class AudioReaderThread;
class AudioWriterThread;
class FileReaderThread;
class GenericAudioReaderThread;
class GenericAudioWriterThread;
class AudioMediaInfo;
class FileWriterThread;
class GarbageCollector;
class Logger;
class MvAudioHwWrapperIface;
class NetworkAudioReaderThread;
class NetworkAudioWriterThread;
class QThread;
class VirtualDevice;
class VirtualDeviceGlobalConfig;

// Not copyable, because the destructor ends the thread and frees it along with the collector and
// the logger; a second copy would free them again.
class VirtualDeviceFactory
{
public:
    // The registry must not be null, as its log file is read at once. The hardware wrapper may be
    // null.
    VirtualDeviceFactory(VirtualDeviceGlobalConfig *registry, MvAudioHwWrapperIface *hardware);
    // Blocks until the parent thread has ended, so it must be called from a different thread.
    ~VirtualDeviceFactory();
    VirtualDeviceFactory(const VirtualDeviceFactory &) = delete;
    VirtualDeviceFactory &operator=(const VirtualDeviceFactory &) = delete;

    // Valid only as long as the factory, whose destructor deletes the collector.
    GarbageCollector *getGcPointer() const
    {
        return m_gc;
    }
    void flushGC();
    QThread *getParentThread() const
    {
        return m_parentThread;
    }

    // The create methods return a device that already lives in the parent thread. The factory
    // keeps no pointer to it and does not delete it.
    AudioReaderThread *createART(const QString &name,
                                 unsigned short paIndex,
                                 unsigned short sampleRate,
                                 unsigned short bitsPerSample,
                                 unsigned short channels);
    AudioWriterThread *createAWT(const QString &name,
                                 unsigned short paIndex,
                                 unsigned short sampleRate,
                                 unsigned short bitsPerSample,
                                 unsigned short channels);
    NetworkAudioReaderThread *createNART(const QString &name);
    NetworkAudioWriterThread *createNAWT(const QString &name);
    FileWriterThread *createFWT(const QString &path);
    FileReaderThread *createFRT(const QString &path);
    GenericAudioReaderThread *createGART(const QString &name, const AudioMediaInfo &format);
    GenericAudioWriterThread *createGAWT(const QString &name, const AudioMediaInfo &format);
    AudioReaderThread *getDefaultAudioInput();
    AudioWriterThread *getDefaultAudioOutput();

private:
    // Defined in the .cpp file, so it can be used only there.
    template<typename Device>
    Device *adopt(Device *device, const QString &name);

    // Borrowed, like m_hardware: the factory deletes neither, and both must outlive its last
    // create call.
    VirtualDeviceGlobalConfig *m_registry;
    MvAudioHwWrapperIface *m_hardware;
    QThread *m_parentThread;
    GarbageCollector *m_gc = nullptr;
    Logger *m_logger;
    Logger *m_gcLogger; // owned by the collector
};
