#include "VirtualDevice.h"

#include "ConditionCheckerForOneVD.h"
#include "ConditionalSleeper.h"
#include "MediaCoreTexts.h"
#include "MediaLog.h"
#include "VirtualDeviceGlobalConfig.h"

#include <Tracewell.h>

VirtualDevice::VirtualDevice(const QString &name, VirtualDeviceGlobalConfig *registry)
    : m_registry(registry)
    , m_name(name)
    , m_deviceId(registry->getNewDeviceId())
{
    WriterConfig config;
    config.maxFileSize = 10;
    config.maxFileCount = 3;
    m_logger = Tracewell::instance(QLatin1String(MediaCoreTexts::tracewellInstance))
                   ->createFileLogger(QLatin1String("VD ") + name, registry->getLogFile(), config);
}

VirtualDevice::~VirtualDevice()
{
    delete m_logger;
}

int VirtualDevice::startStream()
{
    if (m_StreamStartCounter == 0) {
        const int result = vdRealStartStream();
        if (result != 0)
            return result;
        m_DeviceHasStreamOpen.store(true);
    }
    ++m_StreamStartCounter;
    MediaLog::printf(m_logger, 1000, MediaCoreTexts::increasingCounter, int(m_StreamStartCounter));
    return 0;
}

int VirtualDevice::stopStream()
{
    if (m_StreamStartCounter == 0) {
        m_closing.store(true);
        m_DeviceIsRunning.store(false);
        MediaLog::text(m_logger, 100, QLatin1String(MediaCoreTexts::stopStopped));
        return -121;
    }
    if (m_StreamStartCounter > 1) {
        --m_StreamStartCounter;
        MediaLog::printf(m_logger, 1000, MediaCoreTexts::decreasingCounter, int(m_StreamStartCounter));
        return 0;
    }
    m_StopStreamRequested.store(true);
    ConditionCheckerForOneVD checker(this, QStringLiteral("hasStreamOpen"));
    const auto reason = ConditionalSleeper::sleepWhileConditionTrueOrTimeoutHappens(&checker, 1000, nullptr);
    MediaLog::printf(m_logger,
                     100000,
                     MediaCoreTexts::stoppedWaitingOpen,
                     int(m_deviceId),
                     ConditionalSleeper::getExitReasonString(reason).toLatin1().constData());
    const int result = vdRealStopStream();
    m_closing.store(true);
    m_DeviceIsRunning.store(false);
    m_StreamStartCounter = 0;
    MediaLog::printf(m_logger, 1000, MediaCoreTexts::decreasingCounter, 0);
    return result;
}

bool VirtualDevice::stopThreadWithNoConnectedDevices()
{
    if (m_StreamStartCounter != 0)
        return false;
    m_closing.store(true);
    m_DeviceIsRunning.store(false);
    return true;
}

void VirtualDevice::pause(bool paused)
{
    MediaLog::printf(m_logger, 1000, MediaCoreTexts::changedPaused, int(paused));
    m_paused.store(paused);
}

void VirtualDevice::setDebugLevel(int level)
{
    if (m_logger)
        m_logger->setVerbosityAcceptedLevel(level);
}

void VirtualDevice::mimesleep()
{
    m_lastTick = m_registry->waitForTick(m_lastTick);
}

void VirtualDevice::run()
{
    QMutexLocker runLock(&m_runMutex);
    m_DeviceIsRunning.store(true);
    m_closing.store(false);
    m_StopStreamRequested.store(false);
    connect(this, &QThread::finished, this, &VirtualDevice::onInternalThreadFinished, Qt::UniqueConnection);
    m_lastTick = m_registry->currentTick();
    mimesleep();
    while (m_DeviceIsRunning.load()) {
        if (m_StopStreamRequested.load()) {
            m_DeviceHasStreamOpen.store(false);
        } else if (m_DeviceHasStreamOpen.load()) {
            threadBody();
            postTBodyStatsOperations();
        }
        mimesleep();
    }
}

void VirtualDevice::onInternalThreadFinished()
{
    m_closing.store(false);
}
