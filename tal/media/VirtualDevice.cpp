/*
 * Runs a media device as a thread that sleeps on the media clock and does one threadBody() cycle
 * per wake while its stream is open. startStream() and stopStream() count the users, and reach the
 * loop through atomic flags; the stopping side also wakes it. bindCodec() replaces the packet
 * buffers to suit a codec and packet duration. run() holds the run mutex from start to end, so an
 * operation that must not meet a running thread tries that mutex and gives up. Timing figures
 * cross threads under a sequence count instead of a lock.
 */
#include "VirtualDevice.h"

#include "AudioMediaInfo.h"
#include "ConditionCheckerForOneVD.h"
#include "ConditionalSleeper.h"
#include "MediaCoreTexts.h"
#include "MediaLog.h"
#include "MediaVdRingBufferElement.h"
#include "RawMediaPhysDevRingBuffer.h"
#include "TALLogConfig.h"
#include "TALMediaDumper.h"
#include "TalResultCodes.h"
#include "VirtualDeviceGlobalConfig.h"

#include "CodecParams.h"
#include "MediaCodec.h"
#include "Tracewell.h"

#include <QtCore/QDebug>
#include <QtCore/QTime>

#include <cmath>
#include <ctime>

namespace
{
// The caller owns the returned logger: ~VirtualDevice() deletes both that the constructor gets
// here.
Logger *deviceLogger(const char *prefix, const QString &name, const QString &file)
{
    WriterConfig config;
    config.maxFileSize = 10;
    config.maxFileCount = 3;
    return Tracewell::instance(QLatin1String(TALLog::tracewellInstance))
        ->createFileLogger(QLatin1String(prefix) + name, file, config);
}

// One zeroed buffer of `size` bytes (at least one, so every binding has real buffers).
char *zeroed(quint32 size)
{
    // The empty parentheses do the zeroing; a plain new char[] would leave the bytes
    // indeterminate.
    return new char[qMax<quint32>(size, 1)]();
}

const char *flag(bool value)
{
    return value ? "true" : "false";
}
} // namespace

// DeviceInfo is built first and receives a `this` whose m_name and m_registry are not set yet, so
// its constructor cannot rely on them. The registry must not be null: it supplies the id and both
// log file names.
VirtualDevice::VirtualDevice(const QString &name, VirtualDeviceGlobalConfig *registry)
    : m_deviceInfo(new DeviceInfo(this, name))
    , m_registry(registry)
    , m_name(name)
    , m_deviceId(registry->getNewDeviceId())
{
    m_logger = deviceLogger(MediaCoreTexts::deviceLoggerPrefix, name, registry->getLogFile());
    m_statsLogger = deviceLogger(MediaCoreTexts::statsLoggerPrefix, name, registry->getMediaStatsFile());
    // Direct, so the ending thread itself prints the state; a queued call would wait for the event
    // loop of the thread the device object lives in.
    connect(this, &QThread::finished, this, &VirtualDevice::checkFinishedState, Qt::DirectConnection);
    // Before C++20 a default-constructed atomic holds no defined value, so a reader that comes
    // before the first update needs these zeros.
    for (auto &metric : m_profilingFigures)
        for (auto &figure : metric)
            figure.store(0, std::memory_order_relaxed);
}

// Writer half of the sequence lock. A count of 4 becomes 5 while the figures change and 6 once
// they are complete. Load and store need no atomic increment because only the device thread
// writes.
void VirtualDevice::updateProfilingStats(const double samples[DeviceProfilingStats::metricCount])
{
    const quint32 seq = m_profilingSeq.load(std::memory_order_relaxed);
    m_profilingSeq.store(seq + 1, std::memory_order_relaxed);
    // Keeps the figure stores below from becoming visible ahead of the odd count, which would let
    // a reader accept a half-written set.
    std::atomic_thread_fence(std::memory_order_release);
    for (int m = 0; m < DeviceProfilingStats::metricCount; ++m) {
        const auto metric = static_cast<TAL::ProfilingStatNameType>(m);
        m_profilingStats.update(metric, QVariant(samples[m]));
        const StatRecord<double> &r = m_profilingStats.record(m);
        m_profilingFigures[m][TAL::VAL_LAST].store(r.last, std::memory_order_relaxed);
        m_profilingFigures[m][TAL::VAL_MIN].store(r.minimum, std::memory_order_relaxed);
        m_profilingFigures[m][TAL::VAL_MAX].store(r.maximum, std::memory_order_relaxed);
        m_profilingFigures[m][TAL::VAL_AVG].store(r.average, std::memory_order_relaxed);
    }
    // The release order publishes the figures before the even count that declares them complete.
    m_profilingSeq.store(seq + 2, std::memory_order_release);
}

// Reader half of the sequence lock: copies all four figures of the metric, then accepts them only
// if the count was even and has not moved meanwhile. An unknown metric is formatted without
// figures.
QString VirtualDevice::getProfilingStats(TAL::ProfilingStatNameType metric, TAL::CallStatValueType value) const
{
    if (metric < 0 || metric >= DeviceProfilingStats::metricCount)
        return DeviceProfilingStats::format(metric, value, nullptr);
    double figures[4] = {};
    for (;;) {
        const quint32 before = m_profilingSeq.load(std::memory_order_acquire);
        // Odd means an update is under way; yielding lets the writer finish instead of spinning
        // against it.
        if (before & 1u) {
            QThread::yieldCurrentThread();
            continue;
        }
        for (int v = 0; v < 4; ++v)
            figures[v] = m_profilingFigures[metric][v].load(std::memory_order_relaxed);
        // Orders the copies above before the second look at the count; otherwise a change during
        // the copy could go unnoticed.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (m_profilingSeq.load(std::memory_order_relaxed) == before)
            break;
    }
    return DeviceProfilingStats::format(metric, value, figures);
}

// The thread must have finished before this point: nothing here stops it or waits, and destroying
// a running QThread is fatal. The loggers go last because the dumper was given m_logger.
VirtualDevice::~VirtualDevice()
{
    delete m_dumper;
    m_deviceInfo->ringManager.clear();
    // The element's own destructor frees its trait: deleting it needs the complete type.
    qDeleteAll(m_deviceInfo->elements);
    m_deviceInfo->elements.clear();
    delete m_statsLogger;
    delete m_logger;
}

// Only the first user opens the stream; later ones just raise the counter. A failed open leaves
// the counter at 0, so the next call tries again. The thread is not started here: a loop already
// running sees the open flag at its next wake.
int VirtualDevice::startStream()
{
    if (m_StreamStartCounter == 0) {
        const int result = vdRealStartStream();
        if (result != 0)
            return result;
        m_DeviceHasStreamOpen.store(true);
    }
    ++m_StreamStartCounter;
    MediaLog::printf(m_logger, TRWL::PRIO_INFO, MediaCoreTexts::increasingCounter, int(m_StreamStartCounter));
    return 0;
}

// With three users the counter drops to 2 and the stream goes on; the last user really stops it
// and ends the thread's run. Stopping with no users still ends the run, but reports
// TalStreamAlreadyStopped.
int VirtualDevice::stopStream()
{
    if (m_StreamStartCounter == 0) {
        endRun();
        MediaLog::text(m_logger, TRWL::PRIO_WARNING, QLatin1String(MediaCoreTexts::stopStopped));
        return TalStreamAlreadyStopped;
    }
    if (m_StreamStartCounter > 1) {
        --m_StreamStartCounter;
        MediaLog::printf(m_logger, TRWL::PRIO_INFO, MediaCoreTexts::decreasingCounter, int(m_StreamStartCounter));
        return 0;
    }
    m_StopStreamRequested.store(true);
    wakeThread();
    // The condition is given as text that matches the Q_INVOKABLE hasStreamOpen(), so the compiler
    // will not notice if only one of them is renamed.
    ConditionCheckerForOneVD checker(this, QStringLiteral("hasStreamOpen"));
    const auto reason = ConditionalSleeper::sleepWhileConditionTrueOrTimeoutHappens(&checker, 1000, nullptr);
    MediaLog::printf(m_logger,
                     TRWL::PRIO_TRACE,
                     MediaCoreTexts::stoppedWaitingOpen,
                     int(m_deviceId),
                     ConditionalSleeper::getExitReasonString(reason).toLatin1().constData());
    // Comes after the wait, so that the loop has normally left threadBody() for good; after a
    // timeout the stop goes ahead all the same. Its result is returned, but the counter falls to 0
    // even if it failed.
    const int result = vdRealStopStream();
    endRun();
    m_StreamStartCounter = 0;
    MediaLog::printf(m_logger, TRWL::PRIO_INFO, MediaCoreTexts::decreasingCounter, 0);
    return result;
}

// True means that the loop has been told to end, not that the thread has finished.
bool VirtualDevice::stopThreadWithNoConnectedDevices()
{
    if (m_StreamStartCounter != 0)
        return false;
    endRun();
    return true;
}

// run() does not look at this flag: a paused device keeps waking and calling threadBody().
void VirtualDevice::pause(bool paused)
{
    MediaLog::printf(m_logger, TRWL::PRIO_INFO, MediaCoreTexts::changedPaused, int(paused));
    m_deviceInfo->paused.store(paused);
}

void VirtualDevice::setDebugLevel(int level)
{
    if (m_logger)
        m_logger->setVerbosityAcceptedLevel(level);
}

// The deadline is taken from the clock at the time of the call, so with the base nextWakeMsecs() a
// cycle that overran is not followed by a burst of catch-up wakes.
void VirtualDevice::mimesleep()
{
    m_registry->waitForClockMsecs(nextWakeMsecs(m_registry->getClockMsecs()), &m_sleeper);
}

// Ends the wait that mimesleep() makes on the same m_sleeper. Store the changed flag before
// calling, or the loop may check the old value and go back to sleep.
void VirtualDevice::wakeThread()
{
    m_registry->getClockWaiters()->wake(m_sleeper);
}

// Does not wait for the thread. m_closing stays set until onInternalThreadFinished() clears it or
// a new run() begins.
void VirtualDevice::endRun()
{
    m_closing.store(true);
    m_DeviceIsRunning.store(false);
    wakeThread();
}

// At clock time 500 this gives 501 with an open stream, and 510 when the stream is closed or a
// stop is requested.
quint64 VirtualDevice::nextWakeMsecs(quint64 now) const
{
    constexpr quint64 idleWakeMs = 10;
    return isThreadBodyRunning() ? now + 1 : now + idleWakeMs;
}

// The old buffers go first, so a refused bind leaves the device unbound and without them, even if
// it was bound before.
int VirtualDevice::bindCodec(QSharedPointer<MediaCodec> codec, CodecParams *params, unsigned long usecs)
{
    m_mediaBuffers.deleteAllBuffers();
    m_codecBound.store(false);
    if (!codec)
        return TalCodecUnavailable;
    // An explicit duration wins over the parameters; a packet time of 20 ms becomes 20000, and a
    // negative one counts as not given.
    if (params && usecs == 0)
        usecs = (unsigned long)(qMax(params->packetTimeMs, 0)) * 1000u;
    // With no duration given, the codec's first allowed one applies, raised to at least 20000:
    // 10000 becomes 20000, 30000 stays. A given duration must be allowed by the codec.
    if (usecs == 0)
        usecs = qMax<unsigned long>(codec->info.allowedUsecsPerPkt[0], 20000u);
    else if (!codec->allowsPTime(unsigned(usecs)))
        return TalBadPtime;
    m_deviceInfo->m_deviceUsecsPerPkt = usecs;

    MediaBuffers &b = m_mediaBuffers;
    // Null when the media is not audio or no format is set; the internal sizes then come out as 0.
    const auto *format = dynamic_cast<const AudioMediaInfo *>(m_mediaInfo);
    const double rate = format ? format->sampleRate : 0;
    const quint32 width = format ? format->bytesPerSample : 0;
    const quint32 channels = format ? format->channels : 0;
    // Rounded up so that a packet never loses a partial frame: 20000 µs at 11025 Hz is 220.5, so
    // 221 frames. At 48000 Hz it is 960, which with 2 channels of 2 bytes makes 3840 bytes. The
    // count must fit 16 bits.
    const auto frames = static_cast<unsigned short>(std::ceil(double(usecs) * rate / 1000000.0));
    b.m_mwAdaptedMediaBufferSize = width * channels * frames;
    MediaLog::printf(m_logger, TRWL::PRIO_INFO, MediaCoreTexts::allocInternal, int(b.m_mwAdaptedMediaBufferSize));
    b.m_fixedMwAdaptedMediaBuffer = zeroed(b.m_mwAdaptedMediaBufferSize);
    // Both pointers name the same block here, as in the pairs below, so it may be freed through
    // only one of them.
    b.m_mwAdaptedMediaBuffer = b.m_fixedMwAdaptedMediaBuffer;
    b.m_AudioUnencodedBufferSizeInSamples = channels * frames;

    // Same duration at the codec's own rate: 20000 µs at 8000 Hz is 160 frames, whatever the
    // internal rate.
    const auto codecFrames =
        static_cast<unsigned short>(std::ceil(double(codec->info.sampleRate) * double(usecs) / 1000000.0));
    b.m_codecAdaptedMediaBufferSize = getCodecAdaptedMediaBufferSizeInBytes(codecFrames, codec);
    MediaLog::printf(m_logger,
                     TRWL::PRIO_INFO,
                     MediaCoreTexts::allocCodecAdapted,
                     int(b.m_codecAdaptedMediaBufferSize));
    b.m_fixedCodecAdaptedMediaBuffer = zeroed(b.m_codecAdaptedMediaBufferSize);
    b.m_codecAdaptedMediaBuffer = b.m_fixedCodecAdaptedMediaBuffer;
    b.m_codecAdaptedSamples = quint32(codec->info.channels) * codecFrames;

    // A codec that states no maximum gets room for one unencoded packet.
    b.m_encodedMediaBufferSize =
        codec->info.maxEncodedBytes ? codec->info.maxEncodedBytes : b.m_codecAdaptedMediaBufferSize;
    MediaLog::printf(m_logger, TRWL::PRIO_INFO, MediaCoreTexts::allocEncoded, int(b.m_encodedMediaBufferSize));
    b.m_fixedEncodedMediaBuffer = zeroed(b.m_encodedMediaBufferSize);
    b.m_encodedMediaBuffer = b.m_fixedEncodedMediaBuffer;
    b.m_passThroughSamples = codec->info.isDummy ? b.m_codecAdaptedSamples : 0;

    // The capture echo chain works on the card's packet, which is longer than the internal one
    // when the card runs faster than the internal rate.
    const quint32 echoBytes = qMax(b.m_mwAdaptedMediaBufferSize, b.m_codecAdaptedMediaBufferSize);
    MediaLog::printf(m_logger, TRWL::PRIO_INFO, MediaCoreTexts::allocEchoCancel, int(echoBytes));
    b.m_fixedEchoCancelMediaBuffer = zeroed(echoBytes);

    m_deviceInfo->codec = codec;
    qDebug() << MediaCoreTexts::codecBound << m_name;
    // Without parameters the encoding settings of an earlier bind stay in force.
    if (params)
        m_codecParams = params->encoding;
    // The block always describes the buffers just allocated, also on a rebind without parameters.
    m_codecParams.inputBytes = qint32(b.m_codecAdaptedMediaBufferSize);
    // Set last, so isCodecBound() cannot report true after a bind that returned early.
    m_codecBound.store(true);
    return 0;
}

// run() holds the mutex as long as it lasts, so the try fails while the thread runs and the dumper
// is not deleted under the loop. Each successful call discards the former cache; 0 leaves caching
// off.
int VirtualDevice::enableDeviceMediaCaching(quint32 msecs)
{
    if (!m_runMutex.tryLock()) {
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QLatin1String(MediaCoreTexts::cachingWhileRunning));
        return TalWrongState;
    }
    delete m_dumper;
    m_dumper = nullptr;
    if (msecs > 0)
        m_dumper = new TALMediaDumper(nullptr, m_name, m_logger, m_mediaInfo, msecs);
    // Stored after the pointer, with release order: whoever reads true through
    // isMediaDumpingEnabled() also sees the new dumper.
    m_mediaDumpingEnabled.store(msecs > 0, std::memory_order_release);
    m_runMutex.unlock();
    return 0;
}

int VirtualDevice::dumpCachedMediaDataOnFile(const QString &path)
{
    if (!isMediaDumpingEnabled()) {
        MediaLog::text(m_logger, TRWL::PRIO_WARNING, QLatin1String(MediaCoreTexts::dumpWhileDisabled));
        return TalUnsupportedByDevice;
    }
    if (!m_dumper) {
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QLatin1String(MediaCoreTexts::dumpNoDumper));
        return TalUnsupportedByDevice;
    }
    return m_dumper->dumpToFile(path);
}

// Each flag is read on its own, so the lines may disagree while the device is changing state.
QString VirtualDevice::getInternalStatus() const
{
    QString s;
    s += QStringLiteral("Device id / name: %1 / %2\n").arg(m_deviceId).arg(m_name);
    const auto line = [&s](const char *label, const char *value) {
        s += QLatin1String(label) + QLatin1String(value) + QLatin1Char('\n');
    };
    line("Paused: ", flag(isPaused()));
    line("Running: ", flag(isInMainLoop()));
    line("QThread Running: ", flag(QThread::isRunning()));
    line("TBody Running: ", flag(isThreadBodyRunning()));
    line("Closing: ", flag(isClosing()));
    line("HasStreamOpen: ", flag(hasStreamOpen()));
    line("StopStreamRequested: ", flag(m_StopStreamRequested.load()));
    s += QLatin1String("StreamStartCounter: ") + QString::number(m_StreamStartCounter) + QLatin1Char('\n');
    line("CDOpPending: ", flag(isCDOpPending()));
    line("Valid: ", flag(isValid()));
    line("CodecBound: ", flag(isCodecBound()));
    return s;
}

void VirtualDevice::checkFinishedState()
{
    qDebug("%s", qPrintable(QString::asprintf(MediaCoreTexts::threadFinished, qPrintable(m_name), this)));
    qDebug(MediaCoreTexts::finishedRunning, int(m_DeviceIsRunning.load()));
    qDebug(MediaCoreTexts::finishedOpen, int(m_DeviceHasStreamOpen.load()));
    qDebug(MediaCoreTexts::finishedCounter, int(m_StreamStartCounter));
    qDebug(MediaCoreTexts::finishedStopRequested, int(m_StopStreamRequested.load()));
    qDebug("%s", QByteArray(50, '-').constData());
}

// Must run on the device thread, since the clock counts the CPU time of the calling thread and not
// the time spent asleep. If it read 1243 ms last time and 1250 now, 7 is stored. The index wraps
// after 1000 entries, overwriting the oldest.
void VirtualDevice::exportSchedulingStats()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    const qint64 ms = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    m_schedulingGaps[size_t(m_schedulingIndex)] = quint32(ms - m_schedulingPrevious);
    m_schedulingPrevious = ms;
    m_schedulingIndex = (m_schedulingIndex + 1) % int(m_schedulingGaps.size());
}

void VirtualDevice::run()
{
    QMutexLocker runLock(&m_runMutex);
    m_waitingForKeyFrame = false;
    m_binaryMode = m_registry->isBinaryMedia();
    if (m_dumper) {
        m_dumper->getRing()->reset();
        m_dumper->getRing()->setBufferFull();
    }
    m_schedulingIndex = 0;
    m_DeviceIsRunning.store(true);
    m_closing.store(false);
    // stopStream() leaves this set; uncleared, it would make the loop close the stream on its
    // first pass.
    m_StopStreamRequested.store(false);
    // run() executes again at each start of the thread; a unique connection keeps the slot from
    // being called several times per finish.
    connect(this, &QThread::finished, this, &VirtualDevice::onInternalThreadFinished, Qt::UniqueConnection);
    mimesleep();
    quint64 pass = 0;
    while (m_DeviceIsRunning.load()) {
        // True on the first pass and each 10000th after it, about every ten seconds at one pass
        // per millisecond.
        if (pass++ % 10000 == 0) {
            const QByteArray now = QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
            qDebug(MediaCoreTexts::aliveAndKicking,
                   int(m_deviceId),
                   qPrintable(m_name),
                   now.constData(),
                   (unsigned long long)m_deviceInfo->totalBytesRead.load(),
                   (unsigned long long)m_deviceInfo->totalBytesWritten.load());
        }
        // Checked before any work. Clearing the open flag is the answer stopStream() waits for,
        // and coming from the loop itself it proves that no threadBody() call is in progress.
        if (m_StopStreamRequested.load()) {
            m_DeviceHasStreamOpen.store(false);
        } else if (m_DeviceHasStreamOpen.load()) {
            threadBody();
            postTBodyStatsOperations();
        }
        mimesleep();
    }
}

// Queued when the device object lives in another thread, so isClosing() can stay true until that
// thread's event loop gets here.
void VirtualDevice::onInternalThreadFinished()
{
    m_closing.store(false);
}
