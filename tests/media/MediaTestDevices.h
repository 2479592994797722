// Small concrete devices and a registry with a running media clock, for the media tests.
#pragma once

#include "AudioReaderThread.h"
#include "AudioWriterThread.h"
#include "TimeTicker.h"
#include "VirtualAudioInputDevice.h"
#include "VirtualAudioOutputDevice.h"
#include "VirtualDeviceGlobalConfig.h"
#include "VirtualInputDevice.h"
#include "VirtualOutputDevice.h"

#include "Tracewell.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <atomic>
#include <memory>

// A logger on the engine's Tracewell instance that keeps every record in memory.
struct MemoryLog {
    MemoryLog()
        : logger(Tracewell::instance(QStringLiteral("TALLOGTAG"))->createLogger(QStringLiteral("media test")))
        , memory(Tracewell::instance(QStringLiteral("TALLOGTAG"))->createMemoryWriter())
    {
        logger->addWriter(memory);
        logger->setVerbosityAcceptedLevel(100000);
    }
    std::unique_ptr<Logger> logger;
    std::shared_ptr<MemoryWriter> memory;
};

// Counts bodies run and devices destroyed.
struct DeviceCounters {
    static std::atomic<int> &destroyed()
    {
        static std::atomic<int> count{0};
        return count;
    }
};

template<typename Base>
class CountingDevice : public Base
{
public:
    CountingDevice(const QString &name, VirtualDeviceGlobalConfig *registry)
        : Base(name, registry)
    {
    }
    ~CountingDevice() override
    {
        DeviceCounters::destroyed().fetch_add(1);
    }
    std::atomic<int> bodies{0};

protected:
    void threadBody() override
    {
        bodies.fetch_add(1);
    }
};

using TestInputDevice = CountingDevice<VirtualInputDevice>;
using TestOutputDevice = CountingDevice<VirtualOutputDevice>;
using TestAudioInputDevice = CountingDevice<VirtualAudioInputDevice>;
using TestAudioOutputDevice = CountingDevice<VirtualAudioOutputDevice>;

inline TALLogConfig logConfigIn(const QString &directory)
{
    TALLogConfig config;
    config.logDirectory = directory;
    return config;
}

// A registry logging into a temporary folder, with its media clock.
class MediaFixture
{
public:
    MediaFixture()
        : registry(logConfigIn(dir.path()))
    {
        TimeTickerConfig config(registry.getClockCounter());
        config.waiters = registry.getClockWaiters();
        clock = std::make_unique<TimeTicker>(config);
    }
    ~MediaFixture()
    {
        stopClock();
    }
    void startClock(unsigned int period = 1)
    {
        clock->changePeriod(period);
        clock->start(QThread::TimeCriticalPriority);
    }
    void stopClock()
    {
        clock->stop();
        clock->wait();
    }

    QTemporaryDir dir;
    VirtualDeviceGlobalConfig registry;
    std::unique_ptr<TimeTicker> clock;
};

// Context switches of this process's threads whose name is `comm` (a thread keeps the first 15
// characters of its class name), the voluntary ones only (one per wait) or all; -1 when no such
// thread runs.
inline qint64 threadSwitches(const QString &comm, bool voluntaryOnly)
{
    qint64 total = -1;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (!name.open(QIODevice::ReadOnly) || QString::fromLatin1(name.readAll()).trimmed() != comm)
            continue;
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        total = qMax<qint64>(total, 0);
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:")
                || (!voluntaryOnly && line.startsWith("nonvoluntary_ctxt_switches:")))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return total;
}
