/*
 * Evens out the arrival of network audio by holding a minimum of samples before readers may take
 * them, and by keeping the write index in step with the stream's timing. The packet path appends
 * with a displacement, which may conceal a gap, overlap old samples or pass over reads that were
 * missed; manageRing opens or closes the ring and drops excess. Both meet in the base's write,
 * read and skip indexes: a refused read of the fastest reader sets underrunOccurred, and the next
 * append or manageRing call answers it, whichever comes first.
 */
#include "RawMediaNetworkAudioDevRingBuffer.h"

#include "AudioPLC.h"
#include "MediaLog.h"
#include "RingTexts.h"
#include "TALNetworkEngine.h"

#include <QtCore/QDebug>

#include <algorithm>

RawMediaNetworkAudioDevRingBuffer::RawMediaNetworkAudioDevRingBuffer(const QString &name,
                                                                     double frequency,
                                                                     quint64 channelWidth,
                                                                     quint64 channels,
                                                                     quint64 ringLengthMs,
                                                                     TALNetworkEngine *engine,
                                                                     Logger *logger)
    : RawMediaNetworkDevRingBuffer(name, frequency, channelWidth, channels, ringLengthMs, engine, logger)
{
    // Gives the samples per packet below, 160 for 20000 microseconds at 8000 Hz, or 0 without an
    // engine.
    const quint64 packetUsecs = engine ? engine->getDeviceUsecsPerPkt() : 0;
    audioPlc = std::make_unique<AudioPLC>(int(quint64(getFrequency()) * packetUsecs / 1000000));
}

// Defined here because unique_ptr needs the full AudioPLC type to delete it.
RawMediaNetworkAudioDevRingBuffer::~RawMediaNetworkAudioDevRingBuffer() = default;

void RawMediaNetworkAudioDevRingBuffer::setPlcType(TAL::PLCType type)
{
    audioPlc->setCurrentPLC_Type(type);
}

TAL::PLCType RawMediaNetworkAudioDevRingBuffer::getPlcType() const
{
    return audioPlc->getCurrentPLCType();
}

void RawMediaNetworkAudioDevRingBuffer::setPlcWindowUsecs(quint32 usecs)
{
    audioPlc->setPLC_Window_Samples(unsigned(truncatedSamples(usecs)));
}

quint32 RawMediaNetworkAudioDevRingBuffer::getPlcWindowUsecs() const
{
    return audioPlc->getPLC_Window_Samples();
}

// Must run before the packet after the gap is appended, since the newest samples in the ring serve
// as the history. The g generated samples then take the gap's place and move the write index.
void RawMediaNetworkAudioDevRingBuffer::appendConcealment(quint64 g, const char *next, quint64 n)
{
    const quint64 frame = getFrameBytes();
    quint64 h = quint64(std::max<long>(audioPlc->getPLCHistorySamples(), 0));
    char *history = nullptr;
    if (h > 0) {
        if (plcHistory.size() < (h + g) * frame)
            plcHistory.resize((h + g) * frame);
        history = plcHistory.data();
        // A ring closed for a refill refuses this, and the concealment is then asked for without
        // history.
        if (!getLastSamplesInBuffer(history, h)) {
            history = nullptr;
            h = 0;
        }
    }
    if (n == 0)
        MediaLog::text(logger, TRWL::PRIO_WARNING, QLatin1String(RingTexts::plcNoSamplesToWrite));
    char *concealed = audioPlc->getPLCSamples(g,
                                              unsigned(frame),
                                              history,
                                              static_cast<unsigned long>(h),
                                              const_cast<char *>(next),
                                              static_cast<unsigned long>(n * frame));
    if (!concealed)
        return;
    if (appendSamples(concealed, g) != 0)
        MediaLog::text(logger, TRWL::PRIO_WARNING, QLatin1String(RingTexts::plcError));
    // The buffer is ours to free, whether or not the append took it.
    delete[] concealed;
}

void RawMediaNetworkAudioDevRingBuffer::manageRing(bool manageBufferState)
{
    if (dynamicRingManagementEnabled && networkEngine) {
        // The engine's figure is in seconds: 0.06 becomes 60000 microseconds. A target below the
        // minimum, or not below the usable ring, is refused and the old one stays.
        const quint64 target = quint64(networkEngine->getMaxPktArrivalTimeDelta() * 1000000.0);
        if (target != currentMinBufferUsecs)
            setCurrentMinBufferUsecs(target);
    }
    if (underrunOccurred.load() && manageBufferState) {
        missedSamples.store(0);
        setBufferEmpty();
        // Set before refill is computed, so a ring that already holds enough closes and opens
        // again within this call.
        waitingForMinBuffer.store(true);
    }
    const bool refill = manageBufferState && waitingForMinBuffer.load();
    const quint64 available = getAvailableUsecs();
    if (refill) {
        if (available >= currentMinBufferUsecs) {
            // Cleared together with the wait, or the next call would take the old underrun for a
            // new one.
            underrunOccurred.store(false);
            waitingForMinBuffer.store(false);
            setBufferFull();
        }
        currentUsecsToSkip.store(0);
        floorUsecs = 0; // a refill is no excess
        return;
    }
    currentUsecsToSkip.store(available > maxBufferUsecs ? available - maxBufferUsecs : 0);
    if (skippingDisabled) {
        dropLastingExcess(available);
        return;
    }
    // Once above the current minimum the ring gives up a quantum per call, pausing on each
    // hundredth, until a call finds it at or below that minimum.
    if (available > currentMinBufferUsecs && !skipPhaseActive) {
        skipPhaseActive = true;
        qDebug() << RingTexts::skippingAudioStart;
    }
    if (skipPhaseActive) {
        ++skipCallCount;
        if (skipCallCount % 100 != 0) {
            qDebug() << RingTexts::skippingAudio;
            skipUsecs(usecsSkipQuantum);
            skipPhaseUsecs += usecsSkipQuantum;
        }
    }
    if (available <= currentMinBufferUsecs && skipPhaseActive) {
        qDebug().nospace() << RingTexts::skippingAudioStop << skipPhaseUsecs;
        skipPhaseActive = false;
        skipPhaseUsecs = 0;
    }
}

bool RawMediaNetworkAudioDevRingBuffer::bridgeUnderrun()
{
    // The packet after a gap came after a few refused reads (the one they waited for is lost):
    // the playout keeps its schedule, the missed time concealed and passed over, instead of a
    // refill that would add to the delay for the rest of the call. Longer outages refill.
    const quint64 missed = missedSamples.exchange(0);
    const quint64 packetUsecs = networkEngine ? networkEngine->getDeviceUsecsPerPkt() : 20000;
    // With 20 ms packets at 8000 Hz the limit is 480 samples. The exchange has taken the count
    // even when the answer is no.
    if (waitingForMinBuffer.load() || missed == 0 || missed > truncatedSamples(maxBridgedPackets * packetUsecs))
        return false;
    // Must be clear before the append below, which re-enters append_with_displacement and would
    // otherwise call back into this function.
    underrunOccurred.store(false);
    // Where the reader would be had it been served; what the ring skipped since counts.
    const quint64 due = missedFrom.load(std::memory_order_relaxed) + missed;
    // Say reading stopped at 16000 and two reads of 160 were refused: due is 16320. With W at
    // 16480 nothing needs filling, and a reader still at 16000 is moved 320 samples on.
    const quint64 W = m_W.load(std::memory_order_relaxed);
    const quint64 readAt = m_R.load(std::memory_order_acquire) + m_S.load(std::memory_order_relaxed);
    if (due > W)
        append_with_displacement(nullptr, 0, nullptr, qint64(usecsFromSamples(due - W)));
    if (due > readAt)
        skipUsecs(usecsFromSamples(due - readAt));
    return true;
}

void RawMediaNetworkAudioDevRingBuffer::dropLastingExcess(quint64 available)
{
    // Silence is where the excess is meant to go; when none comes (a steady tone, readers that
    // fall behind or take blocks) what stayed above the maximum for a whole window is dropped,
    // so the delay stays bounded whatever the readers do. Jitter within a window costs nothing.
    constexpr quint64 windowMs = 200;
    floorUsecs = std::min(floorUsecs, available);
    const quint64 W = getCurrentElement_W();
    // A write index behind the window's start means that the ring was reset.
    if (W < floorWindowStart)
        floorWindowStart = W;
    // The window is counted in written samples, 1600 at 8000 Hz, so it stands still while nothing
    // arrives.
    if (W - floorWindowStart < quint64(getFrequency()) * windowMs / 1000)
        return;
    if (floorUsecs > maxBufferUsecs) {
        // With a maximum of 80000, a floor of 95000 and 110000 held now, 30000 microseconds go.
        skipUsecs(available - maxBufferUsecs);
        currentUsecsToSkip.store(0);
    }
    floorUsecs = ~quint64(0);
    floorWindowStart = W;
}

void RawMediaNetworkAudioDevRingBuffer::manageRingWithPLC(bool manageBufferState, quint64 &)
{
    manageRing(manageBufferState);
}

int RawMediaNetworkAudioDevRingBuffer::append_with_displacement(const char *data,
                                                                quint64 d_us,
                                                                quint64 *outWriteIndex,
                                                                qint64 x_us)
{
    if (d_us == 0 && x_us == 0) {
        MediaLog::text(logger, TRWL::PRIO_WARNING, QLatin1String(RingTexts::displaceZero));
        return -1;
    }
    quint64 n = d_us == 0 ? 0 : roundedSamples(d_us);
    if (x_us > 0) {
        const quint64 g = roundedSamples(quint64(x_us));
        if (plcEnabled.load())
            appendConcealment(g, data, n);
        else // the readers get whatever those ring slots held
            m_W.store(m_W.load() + g, std::memory_order_release);
    } else if (x_us < 0) {
        quint64 g = roundedSamples(quint64(-x_us));
        if (n > g) {
            MediaLog::printf(logger,
                             TRWL::PRIO_WARNING,
                             RingTexts::displaceNegative,
                             int(x_us),
                             static_cast<unsigned long>(d_us));
            // Data longer than the overlap goes back by its full length, so that it ends at the
            // write index: 160 samples with an overlap of 40 start 160 back.
            g = n;
        }
        // The late data goes back over slots already written; the write position stays.
        const quint64 W = m_W.load();
        // Zero means no displacement, so without enough written samples the data is appended at
        // the write index.
        if (W > g)
            displacedWriteIndex.store(W - g);
    }
    if (d_us > 0) {
        if (d_us < usecsPerSample) {
            if (x_us == 0) {
                MediaLog::printf(logger, TRWL::PRIO_WARNING, RingTexts::displaceUnderSample, static_cast<void *>(this));
                return -1;
            }
            MediaLog::printf(logger, TRWL::PRIO_WARNING, RingTexts::displaceUnderSampleDone, static_cast<void *>(this));
        }
        appendSamples(data, n, outWriteIndex);
        // The displacement holds for one append.
        displacedWriteIndex.store(0);
    }
    // After a refused read: a gap (the packet the reader waited for is lost) is passed over on
    // the schedule; otherwise, an outage or a late packet, down to the minimum after the refill.
    if (underrunOccurred.load() && !(x_us > 0 && bridgeUnderrun())) {
        const quint64 available = getAvailableUsecs();
        if (available > minBufferUsecs)
            skipUsecs(available - minBufferUsecs);
    }
    return 0;
}

void RawMediaNetworkAudioDevRingBuffer::do_PLC_IfNeeded(bool flag, quint64 &concealedUsecs)
{
    const quint64 packet = networkEngine ? networkEngine->getDeviceUsecsPerPkt() : 20000;
    if (flag)
        return;
    // With a packet's time or less left, one packet's worth is added ahead of the reader,
    // concealed if that is enabled.
    if (getAvailableUsecs() <= packet) {
        if (append_with_displacement(nullptr, 0, nullptr, qint64(packet)) != 0)
            MediaLog::text(logger, TRWL::PRIO_WARNING, QLatin1String(RingTexts::plcError));
        else
            concealedUsecs += packet;
        qDebug().nospace() << RingTexts::ringSkippedSamples << m_S.load();
    }
    const quint64 available = getAvailableUsecs();
    if (available <= packet)
        qDebug().nospace() << RingTexts::usecsDebug << available << RingTexts::devUsecsPerPkt << packet;
}
