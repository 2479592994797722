/*
 * Runs the voice engine as a thread that can be started and stopped repeatedly. The constructor
 * builds the long-lived parts (settings, codecs, device factory, lines), and the destructor frees
 * them. init() starts the thread and sleeps until slotInitDone or a failure flag releases it.
 * shutdown() emits a request that passes through the SlotListener to internal_shutdown, then waits
 * for slotShutdownDone. These waits rest on shared flags, so the order in which flags are set
 * matters. Some settings calls are refused once the engine runs, while setModuleDebugLevel is
 * refused until it does.
 */
#include "TALCoreEngine.h"

#include "CodecFactory.h"
#include "EngineSettings.h"
#include "EngineTexts.h"
#include "FilterFactory.h"
#include "MoIpLineManager.h"
#include "MvSipHandlerIface.h"
#include "NetworkUtils.h"
#include "PortaudioAudioWrapper.h"
#include "SlotListener.h"
#include "TALLogConfig.h"
#include "TalGlobals.h"
#include "TalResultCodes.h"
#include "TalVersion.h"
#include "TimeTicker.h"
#include "Tracewell.h"
#include "VirtualDeviceFactory.h"
#include "VirtualDeviceGlobalConfig.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>

namespace
{
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    // A host without Qt still needs an application object for the engine's event loops.
    static int argc = 1;
    // QCoreApplication refers to argc and argv for as long as it lives, so they have to be static,
    // not locals.
    static char name[] = "TALNonQtApplication";
    static char *argv[] = {name, nullptr};
    // A later engine finds this object through instance() and creates no second one.
    new QCoreApplication(argc, argv);
}
} // namespace

TALCoreEngine::TALCoreEngine(const TALLogConfig &logConfig)
    : QThread(nullptr)
    , m_shutdownLock(new QMutex())
{
    ensureApplication();
    // Construction follows the dependencies: the registry feeds both factories, the logger goes to
    // the audio hardware, and the line manager needs settings, codecs and device factory.
    m_registry = new VirtualDeviceGlobalConfig(logConfig);
    m_filterFactory = new FilterFactory(m_registry);
    m_separator = QStringLiteral("-#*#-");
    // The main log is opened before any other logger of its file: the file's first logger fixes its rotation.
    openMainLogger(logConfig);
    m_settings = new EngineSettings(logConfig);
    // The lines' network devices come from the factory, and go back through its collector.
    m_audioHardware = new PortaudioAudioWrapper();
    m_audioHardware->setLogger(m_logger);
    m_deviceFactory = new VirtualDeviceFactory(m_registry, m_audioHardware);
    m_codecs = new CodecFactory(logConfig);
    m_lines = new MoIpLineManager(m_settings, m_codecs, m_deviceFactory);
    populateErrorStrings();
    m_holdStatus = {{0, 1}, {1, 4}, {2, 0}, {3, 4}, {4, 2}, {5, 4}, {6, 3}};
    connect(m_lines, &MoIpLineManager::sigLineRequestsHangup, this, &TALCoreEngine::lineRequestedHangup);
    // Direct connection: the handler runs at once in the thread that emits the signal, so it must
    // not assume this object's own thread.
    connect(m_lines,
            &MoIpLineManager::sigLineReportsDtmfStarted,
            this,
            &TALCoreEngine::rtpReceivedDtmfStart,
            Qt::DirectConnection);
    connect(m_lines,
            &MoIpLineManager::sigLineReportsDtmfStopped,
            this,
            &TALCoreEngine::rtpReceivedDtmfStop,
            Qt::DirectConnection);
    connect(m_lines, &MoIpLineManager::sigLostIncomingRTPPackets, this, &TALCoreEngine::sigLostIncomingRTPPackets);
    connect(m_lines,
            &MoIpLineManager::sigNewDownstreamBWEstimation,
            this,
            &TALCoreEngine::sigNewDownstreamBWEstimation);
    connect(m_lines, &MoIpLineManager::sigNewSeqNumAckAvailable, this, &TALCoreEngine::sigNewSeqNumAckAvailable);
    connect(m_lines,
            &MoIpLineManager::sigLineReportsMediaMissingOnFlow,
            this,
            &TALCoreEngine::lineReportedMissingMedia);
    connect(m_lines,
            &MoIpLineManager::sigLineReportsMediaRestartedOnFlow,
            this,
            &TALCoreEngine::lineReportedMediaRestarted);
}

TALCoreEngine::~TALCoreEngine()
{
    qDebug() << EngineTexts::dtorBanner;
    // On an engine that is not running this only logs and returns.
    shutdown();
    // Devices made outside a run of the engine (files, filter stages) are still registered.
    disposeFilterStages();
    // Devices go before the audio hardware, the factory and the registry behind them.
    disposeVDs();
    if (m_audioInitialised)
        m_audioHardware->deinit();
    if (muxCD) {
        delete muxCD;
        muxCD = nullptr;
    }
    // Not earlier, because shutdown() above still locks it.
    delete m_shutdownLock;
    delete m_sipHandler;
    m_sipHandler = nullptr;
    if (m_timeTicker) {
        m_timeTicker->stop();
        // Repeats the 10 ms wait until the ticker has ended, so that it is not deleted while
        // running.
        while (!m_timeTicker->wait(10)) { }
        delete m_timeTicker;
    }
    m_settings->disposeSettings();
    // Cuts all signals of the line manager, so its destruction cannot call back into this
    // half-destroyed engine.
    m_lines->disconnect();
    // The line manager was given the settings, codecs and device factory and therefore goes before
    // them.
    delete m_lines;
    delete m_settings;
    delete m_codecs;
    delete m_deviceFactory;
    delete m_audioHardware;
    delete m_filterFactory;
    delete m_registry;
    // The logger goes last because the audio hardware was handed this same pointer.
    m_logger->flush();
    delete m_logger;
}

void TALCoreEngine::openMainLogger(const TALLogConfig &logConfig)
{
    Tracewell *tw = Tracewell::instance(QLatin1String(TALLog::tracewellInstance), 2);
    tw->setTimeStampFormat(QLatin1String(EngineTexts::timeStampFormat));
    WriterConfig config;
    config.maxFileSize = logConfig.maxLogFileSize;
    config.maxFileCount = logConfig.logFileCount;
    config.retryOpenSecs = logConfig.fileWriterSetting;
    // Policies 1 to 3 are passed on; for 0 or 4, say, config.reserved keeps its default and the
    // log line reports the invalid value.
    const bool validRotation = logConfig.timeRotationPolicy >= 1 && logConfig.timeRotationPolicy <= 3;
    if (validRotation)
        config.reserved = logConfig.timeRotationPolicy;
    // The limits have to be given here: EngineSettings later opens the same file without a
    // WriterConfig.
    m_logger = tw->createFileLogger(QLatin1String(EngineTexts::coreModule), logConfig.getMainLoggerFile(), config);
    m_logger->setModuleName(QLatin1String(EngineTexts::coreModule));
    m_logger->setVerbosityAcceptedLevel(TRWL::PRIO_DETAIL);
    m_logger->log(TRWL::PRIO_INFO, getVersionInfo());
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(validRotation ? EngineTexts::loggerInitOk : EngineTexts::invalidTimeRotation));
}

void TALCoreEngine::logRefused(const char *text, const char *operation, int priority)
{
    m_logger->log(priority, QString(QLatin1String(text)).arg(QLatin1String(operation)));
}

int TALCoreEngine::init()
{
    if (m_initialised) {
        logRefused(EngineTexts::initAlreadyCalled, "init");
        return TalAlreadyInitialised;
    }
    m_lastInternalResult = 0;
    // Has to be cleared before start(): a true left from a failed attempt would end the wait below
    // at once.
    m_startupFailed = false;
    m_deviceConnectionCount = 0;
    m_remoteSignalClient = nullptr;
    // Direct, so that the slot runs in the emitting thread. A queued call could not be delivered
    // to a caller that sleeps in the loop below without handling events.
    connect(this, &TALCoreEngine::sigInitDone, this, &TALCoreEngine::slotInitDone, Qt::DirectConnection);
    start(QThread::InheritPriority);
    while (!m_initialised && !m_startupFailed)
        QThread::msleep(50);
    if (m_startupFailed) {
        // The thread has given up; let it end before a new start.
        wait();
        // slotInitDone removes its own connection, but it has not run after a failure. Left in
        // place, the connection would be doubled by the next init().
        disconnect(this, &TALCoreEngine::sigInitDone, this, &TALCoreEngine::slotInitDone);
        return m_lastInternalResult;
    }
    return 0;
}

void TALCoreEngine::slotInitDone()
{
    disconnect(this, &TALCoreEngine::sigInitDone, this, &TALCoreEngine::slotInitDone);
    // Releases the loop in init(), so it comes last.
    m_initialised = true;
}

bool TALCoreEngine::initDone() const
{
    return m_initialised;
}

int TALCoreEngine::shutdown()
{
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(EngineTexts::shutdownRequested));
    if (!m_initialised) {
        m_logger->log(TRWL::PRIO_WARNING, QLatin1String(EngineTexts::shutdownAlreadyDone));
        return TalAlreadyStopped;
    }
    {
        // The lock covers only the test and setting of the flag, not the wait, so a second caller
        // is turned away at once instead of blocking.
        QMutexLocker lock(m_shutdownLock);
        if (m_shutdownInProgress) {
            lock.unlock();
            m_logger->log(TRWL::PRIO_WARNING, QLatin1String(EngineTexts::shutdownInProgress));
            return TalShutdownInProgress;
        }
        m_shutdownInProgress = true;
    }
    // Reset before the request goes out; afterwards it could wipe out a completion already
    // reported and leave the loop waiting forever.
    m_shutdownDone = false;
    Q_EMIT requestInternalShutdown();
    while (!m_shutdownDone) {
        // Without this, anything queued to the calling thread during the shutdown would be stuck
        // until the loop ends.
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
    // The thread object is reused by the next init().
    wait();
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(EngineTexts::shutdownCompleted));
    QMutexLocker lock(m_shutdownLock);
    m_shutdownInProgress = false;
    return 0;
}

void TALCoreEngine::internal_shutdown()
{
    if (!m_initialised) {
        m_lastInternalResult = TalAlreadyStopped;
        return;
    }
    if (m_sipHandler->getStatus() == MvSipHandlerIface::STATUS_RUNNING) {
        // Set before the request, so that a quick answer through slotSipShutdownRequestProcessed
        // is not overwritten. The loop has no timeout and ends only with that slot.
        m_waitingForSipShutdown = true;
        m_sipHandler->requestShutdown();
        while (m_waitingForSipShutdown) {
            QCoreApplication::processEvents();
            QThread::msleep(50);
        }
    } else {
        m_logger->log(TRWL::PRIO_ERROR, QString::asprintf(EngineTexts::cannotStopSip, m_sipHandler->getStatus()));
    }
    closeRemoteSignalServer();
    disconnectAllVDs();
    // Connected before exit() so the signal cannot be missed, and direct because the ending thread
    // emits it while shutdown() is waiting.
    connect(this, &QThread::finished, this, &TALCoreEngine::slotShutdownDone, Qt::DirectConnection);
    // Only asks the event loop to end; the cleanup below still runs.
    exit(0);
    m_startupFailed = false;
    m_lines->deallocateLineMemory();
    disposeVDs();
    delete m_sipHandler;
    // The destructor deletes this pointer and muxCD again, which is harmless only because both are
    // null.
    m_sipHandler = nullptr;
    delete muxCD;
    muxCD = nullptr;
    disconnect(m_slotListener, &SlotListener::requestInternalShutdown, this, &TALCoreEngine::internal_shutdown);
    disconnect(this, &TALCoreEngine::requestInternalShutdown, m_slotListener, &SlotListener::shutdown);
    // Deferred, since the listener's own signal led here and it may still be on the call stack.
    m_slotListener->deleteLater();
    m_slotListener = nullptr;
    m_settings->disposeSettings();
    m_lastInternalResult = 0;
    m_defaultAudioInput = nullptr;
    m_defaultAudioOutput = nullptr;
}

void TALCoreEngine::slotShutdownDone()
{
    disconnect(this, &QThread::finished, this, &TALCoreEngine::slotShutdownDone);
    m_initialised = false;
    // Comes after m_initialised is cleared: it releases shutdown(), whose caller may call init()
    // straight away.
    m_shutdownDone = true;
}

void TALCoreEngine::slotSipShutdownRequestProcessed()
{
    m_waitingForSipShutdown = false;
}

void TALCoreEngine::slotListEnabledMethods(const QString &)
{
}

void TALCoreEngine::slotListManualMethods(const QString &)
{
}

// Drops the objects of a failed start and nulls the pointers, so that the destructor's delete of
// muxCD does no harm.
void TALCoreEngine::init_rollback_s1()
{
    delete muxCD;
    muxCD = nullptr;
    delete m_slotListener;
    m_slotListener = nullptr;
}

QString TALCoreEngine::getVersionInfo()
{
    return QLatin1String(EngineTexts::versionPrefix) + QLatin1String(tal::talVersion) + QLatin1String(" (")
        + tal::getTalSourceRevision() + QLatin1Char(')');
}

QStringList TALCoreEngine::getAvailableNetworkAddresses()
{
    return NetworkUtils::getAddressStringList();
}

int TALCoreEngine::deviceLogLevel(int level)
{
    switch (level) {
    case -1:
    case 0:
        return -1;
    case 1:
        return TRWL::PRIO_DETAIL;
    case 3:
        return TRWL::PRIO_WARNING;
    case 4:
        return TRWL::PRIO_ERROR;
    // Takes level 2 and every number not listed.
    default:
        return TRWL::PRIO_INFO;
    }
}

int TALCoreEngine::moduleLogLevel(int level)
{
    // Differs from the device scale only at level 1, which gives TRACE instead of DETAIL; level 3
    // is a warning in both.
    return level == 1 ? TRWL::PRIO_TRACE : deviceLogLevel(level);
}

// Works before init() too, because the registry exists from construction on.
int TALCoreEngine::setDevicesDebugLevel(TAL::LogLevelType level)
{
    const int accepted = deviceLogLevel(level);
    m_registry->setVidLogLevel(accepted);
    m_registry->setVodLogLevel(accepted);
    return 0;
}

int TALCoreEngine::setModuleDebugLevel(TAL::LogLevelType level, TAL::ModuleNameType module)
{
    // The SIP and ALL cases use m_sipHandler, which internal_shutdown deletes.
    if (!m_initialised) {
        logRefused(EngineTexts::initNotCalled, "setModuleDebugLevel");
        return TalNotInitialised;
    }
    return applyModuleDebugLevel(moduleLogLevel(level), module);
}

// Takes a level already translated by moduleLogLevel. An unknown module changes nothing and
// returns TalOutOfRange.
int TALCoreEngine::applyModuleDebugLevel(int accepted, int module)
{
    switch (module) {
    case TAL::MODULE_CORE:
        m_logger->setVerbosityAcceptedLevel(accepted);
        break;
    case TAL::MODULE_SIP:
        m_sipHandler->setDebugLevel(accepted);
        break;
    case TAL::MODULE_CODECS:
        m_codecs->setDebugLevel(accepted);
        break;
    case TAL::MODULE_SETTINGS:
        m_settings->setDebugLevel(accepted);
        break;
    case TAL::MODULE_LINES:
        m_lines->setDebugLevel(accepted);
        break;
    case TAL::MODULE_ALL:
        m_settings->setDebugLevel(accepted);
        m_sipHandler->setDebugLevel(accepted);
        m_codecs->setDebugLevel(accepted);
        m_logger->setVerbosityAcceptedLevel(accepted);
        m_lines->setDebugLevel(accepted);
        break;
    default:
        return TalOutOfRange;
    }
    return 0;
}

int TALCoreEngine::setLogfileMaxSize(int size)
{
    if (m_initialised) {
        logRefused(EngineTexts::initAlreadyCalled, "setLogfileMaxSize");
        return TalAlreadyInitialised;
    }
    // A size of 0 passes, whereas the file count below has to be at least 1.
    if (size < 0)
        return TalOutOfRange;
    m_settings->setLogfileSize(size);
    return 0;
}

int TALCoreEngine::setLogfileRotationRange(int count)
{
    if (m_initialised) {
        logRefused(EngineTexts::initAlreadyCalled, "setLogfileRotationRange");
        return TalAlreadyInitialised;
    }
    if (count < 1)
        return TalOutOfRange;
    m_settings->setLogfileRotationNumber(count);
    return 0;
}

int TALCoreEngine::enableSipOptionsKeepalives(bool enable, int intervalMs, int maxForwards)
{
    if (m_initialised) {
        logRefused(EngineTexts::initAlreadyCalled, "enableSipOptionsKeepalives");
        return TalAlreadyInitialised;
    }
    if (enable) {
        // Checked before anything is stored, so a refused call changes nothing: 500 ms with 255
        // forwards passes, 499 or 256 does not. 255 is also the most the unsigned char can hold.
        if (intervalMs < 500 || maxForwards < 0 || maxForwards > 255)
            return TalInvalidParameter;
        m_optionsKeepAliveMs = intervalMs;
        m_optionsKeepAliveMaxForwards = static_cast<unsigned char>(maxForwards);
    }
    // Disabling ignores the other two arguments and keeps the last interval and forwards.
    m_optionsKeepAlives = enable;
    return 0;
}

// m_audioInitialised is not reset by a shutdown, so the next run of the same engine gets 0 here
// without another initialisation.
int TALCoreEngine::initAudioSubSystem()
{
    qDebug() << EngineTexts::initAudioSubSystem;
    // Once per engine: the sound library counts its initialisations and the destructor ends it once.
    if (m_audioInitialised)
        return 0;
    const int result = m_audioHardware->init();
    m_audioInitialised = true;
    return result;
}
