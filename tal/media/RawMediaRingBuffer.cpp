/*
 * Holds a circular store of samples with one write position and readers that keep their own
 * positions, plus a separate queue of numbered binary frames under a mutex. m_W counts samples
 * written, m_R follows the fastest reader and m_S counts samples skipped; they run on past the
 * ring's end, and a position modulo ringSamples gives the slot. A reader's index leaves m_S out,
 * so a skip moves the readers together without touching their indexes. Appends publish m_W after
 * the copy, reads are refused while bufferEmpty is set, and the derived classes' manageRing opens
 * that gate.
 */
#include "RawMediaRingBuffer.h"

#include "MediaLog.h"
#include "RingTexts.h"
#include "TalResultCodes.h"

#include "Tracewell.h"

#include <QtCore/QDebug>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Milliseconds to microseconds, saturating so comparisons of huge requests stay right.
quint64 msToUsecs(quint64 ms)
{
    return ms > std::numeric_limits<quint64>::max() / 1000 ? std::numeric_limits<quint64>::max() : ms * 1000;
}

quint64 positiveDifference(quint64 a, quint64 b)
{
    return a > b ? a - b : 0;
}
} // namespace

RawMediaRingBuffer::RawMediaRingBuffer(const QString &ringName,
                                       float ringFrequency,
                                       quint64 width,
                                       quint64 channelCount,
                                       quint64 ringLengthMs,
                                       Logger *ringLogger)
    : logger(ringLogger)
    , name(ringName)
    , channelWidth(width)
    , channels(channelCount)
    , frequency(std::isnan(ringFrequency) ? 8000.0f : ringFrequency)
{
    // Whole microseconds, cut down: 125 at 8000 Hz but 22 at 44100 Hz. Conversions of longer times
    // use frequency itself to keep the error from adding up.
    usecsPerSample = quint64(1000000.0 / double(frequency));
    // These start at one sample, so until setMaxBufferUsecs raises the maximum, a derived class
    // that skips sees a fill of more than one sample as excess.
    minBufferUsecs = usecsPerSample;
    maxBufferUsecs = usecsPerSample;
    currentMinBufferUsecs = usecsPerSample;
    if (ringLengthMs > 0) {
        m_ring_usecs = ringLengthMs * 1000;
        const float product = frequency * float(m_ring_usecs);
        // Rounded up so the ring is not shorter than asked: 1000 ms at 8000 Hz gives 8000 samples.
        ringSamples = quint64(std::ceil(double(product) / 1000000.0));
    } else {
        ringSamples = 1;
        m_ring_usecs = usecsPerSample;
    }
    const quint64 bytes = ringSamples * channels * channelWidth;
    storage = new char[bytes];
    std::memset(storage, 0, bytes);

    setMaxMsTolerance(40);
    // Leaves one spare millisecond below the ring length: with a tolerance of 40, a 1000 ms ring
    // gets a usage of 959.
    setMaxMsRingUsageTolerance((m_ring_usecs - 1000 * m_max_ms_tolerance - 1000) / 1000);

    qDebug().nospace() << RingTexts::created << frequency << RingTexts::createdLength << ringLengthMs
                       << RingTexts::createdSamples << ringSamples << RingTexts::createdChannels << channels
                       << RingTexts::createdWidth << channelWidth << RingTexts::createdBytes;
    qDebug().noquote() << QString::asprintf(RingTexts::ringAddress, static_cast<void *>(this));
}

RawMediaRingBuffer::~RawMediaRingBuffer()
{
    qDebug().noquote() << QString::asprintf(RingTexts::deleting, static_cast<void *>(this));
    delete[] storage;
}

quint64 RawMediaRingBuffer::roundedSamples(quint64 usecs) const
{
    // Adding a half rounds to the nearest: 22 microseconds at 44100 Hz are 0.97 samples and count
    // as one, where truncatedSamples gives none.
    return quint64(double(usecs) * double(frequency) / 1000000.0 + 0.5);
}

quint64 RawMediaRingBuffer::truncatedSamples(quint64 usecs) const
{
    return quint64(double(usecs) * double(frequency) / 1000000.0);
}

quint64 RawMediaRingBuffer::usecsFromSamples(quint64 samples) const
{
    return quint64(double(samples) * 1000000.0 / double(frequency));
}

quint64 RawMediaRingBuffer::samplesFromMs(quint64 ms) const
{
    return quint64(double(ms) * double(frequency) / 1000.0);
}

void RawMediaRingBuffer::setMaxMsTolerance(quint64 t)
{
    if (msToUsecs(t) >= m_ring_usecs) {
        MediaLog::text(logger, TRWL::PRIO_INFO, QLatin1String(RingTexts::toleranceTooLong));
        m_max_ms_tolerance = 0;
    }
    // Usage and tolerance together must stay below the ring length. In a 1000 ms ring with a usage
    // of 959, a tolerance of 40 is taken, while 50 is replaced by 41, what the usage leaves.
    if (msToUsecs(quint64(m_max_ring_usage_ms) + t) < m_ring_usecs) {
        MediaLog::printf(logger, TRWL::PRIO_INFO, RingTexts::toleranceSet, static_cast<unsigned long>(t));
        m_max_ms_tolerance = t;
    } else {
        MediaLog::text(logger, TRWL::PRIO_WARNING, QLatin1String(RingTexts::toleranceTooBig));
        m_max_ms_tolerance = m_ring_usecs / 1000 - m_max_ring_usage_ms;
    }
}

// The usage limits the unread samples of the fastest reader; the tolerance is the further distance
// a slower reader may trail, so together they have to fit in the ring.
void RawMediaRingBuffer::setMaxMsRingUsageTolerance(quint64 u)
{
    if (m_ring_usecs <= msToUsecs(m_max_ms_tolerance)) {
        MediaLog::text(logger, TRWL::PRIO_INFO, QLatin1String(RingTexts::usageResetTolerance));
        setMaxMsTolerance(40);
    }
    if (msToUsecs(u) > m_ring_usecs) {
        m_max_ring_usage_ms = quint32(m_ring_usecs / 1000 - m_max_ms_tolerance);
        MediaLog::printf(logger,
                         TRWL::PRIO_WARNING,
                         RingTexts::usageTooLong,
                         static_cast<unsigned long>(m_max_ring_usage_ms));
    } else if (msToUsecs(m_max_ms_tolerance + u) < m_ring_usecs) {
        MediaLog::printf(logger, TRWL::PRIO_INFO, RingTexts::usageSet, static_cast<unsigned long>(u));
        m_max_ring_usage_ms = quint32(u);
    } else {
        MediaLog::text(logger, TRWL::PRIO_WARNING, QLatin1String(RingTexts::usageForced));
        m_max_ring_usage_ms = quint32(m_ring_usecs / 1000 - m_max_ms_tolerance);
    }
}

void RawMediaRingBuffer::copyIn(quint64 slot, const char *src, quint64 samples)
{
    const quint64 frame = getFrameBytes();
    // A block past the end goes on at slot 0: with 8000 slots, 160 samples at slot 7900 become 100
    // at the end and 60 at the start. The slot must be below ringSamples and the count not above
    // it, which appendSamples sees to.
    if (slot + samples > ringSamples) {
        MediaLog::text(logger, TRWL::PRIO_WARNING, QLatin1String(RingTexts::boundaryWrite));
        const quint64 first = ringSamples - slot;
        std::memcpy(storage + slot * frame, src, first * frame);
        std::memcpy(storage, src + first * frame, (samples - first) * frame);
    } else {
        std::memcpy(storage + slot * frame, src, samples * frame);
    }
}

void RawMediaRingBuffer::copyOut(char *dst, quint64 slot, quint64 samples) const
{
    const quint64 frame = getFrameBytes();
    if (slot + samples > ringSamples) {
        MediaLog::text(logger, TRWL::PRIO_DETAIL, QLatin1String(RingTexts::boundaryRead));
        const quint64 first = ringSamples - slot;
        std::memcpy(dst, storage + slot * frame, first * frame);
        std::memcpy(dst + first * frame, storage, (samples - first) * frame);
    } else {
        std::memcpy(dst, storage + slot * frame, samples * frame);
    }
}

int RawMediaRingBuffer::append(const char *data, quint64 usecs, quint64 *outWriteIndex)
{
    if (usecs == 0) {
        MediaLog::text(logger, TRWL::PRIO_WARNING, QLatin1String(RingTexts::appendZero));
        return -1;
    }
    // Less than a sample is refused, as it could round to no samples and still return success.
    if (usecs < usecsPerSample) {
        MediaLog::printf(logger, TRWL::PRIO_WARNING, RingTexts::appendUnderSample, static_cast<void *>(this));
        return -1;
    }
    return appendSamples(data, roundedSamples(usecs), outWriteIndex);
}

// Meant for one thread at a time: m_W and m_S are loaded and stored back, not added to atomically,
// so two threads appending or skipping at once would lose an update.
int RawMediaRingBuffer::appendSamples(const char *data, quint64 n, quint64 *outWriteIndex)
{
    if (!data) {
        MediaLog::text(logger, TRWL::PRIO_WARNING, QLatin1String(RingTexts::appendNull));
        return -1;
    }
    quint64 m = n;
    if (n > ringSamples) {
        // Only the newest ringSamples frames fit.
        data += (n - ringSamples) * getFrameBytes();
        m = ringSamples;
    }
    const quint64 W = m_W.load(std::memory_order_relaxed);
    const quint64 R = m_R.load(std::memory_order_acquire);
    const quint64 S = m_S.load(std::memory_order_relaxed);
    const quint64 displaced = displacedWriteIndex.load(std::memory_order_relaxed);
    const quint64 usage = samplesFromMs(m_max_ring_usage_ms);
    // Unread samples beyond the usable part of the ring are skipped rather than overwritten
    // under a reader.
    const quint64 lag = W - R - S;
    const quint64 room = usage >= lag ? usage - lag : 0;
    // With a usage of 7672, 7600 unread and 160 coming in, room is 72; m_S grows by 88 and the
    // fill ends at exactly 7672. The skip is published before the slots are overwritten. Displaced
    // data replaces old samples and adds none, so it needs no room.
    if (m > room && displaced == 0)
        m_S.store(S + (m - room), std::memory_order_release);

    // A displacement of 0 stands for none.
    copyIn((displaced ? displaced : W) % ringSamples, data, m);
    // The release pairs with the acquire in getSamples: a reader that sees the new index also sees
    // the samples.
    if (displaced == 0)
        m_W.store(W + m, std::memory_order_release);
    if (outWriteIndex)
        *outWriteIndex = m_W.load(std::memory_order_relaxed);
    return 0;
}

bool RawMediaRingBuffer::get(char *dst, quint64 usecs, quint64 *out_device_read_index, const QString &reader)
{
    const quint64 samples = usecs == 0 ? 1 : roundedSamples(usecs);
    return getSamples(dst, samples, out_device_read_index, reader);
}

// Copies n samples for the reader whose position is in out_device_read_index, and moves that
// position on. A reader starts with 0 and has to keep the value between calls, even after a
// refused read, because the position may have been corrected before the refusal.
bool RawMediaRingBuffer::getSamples(char *dst, quint64 n, quint64 *out_device_read_index, const QString &)
{
    if (!out_device_read_index) {
        MediaLog::printf(logger, TRWL::PRIO_ERROR, RingTexts::nullReadIndex, static_cast<void *>(this));
        return false;
    }
    if (bufferEmpty.load()) {
        MediaLog::printf(logger, TRWL::PRIO_ERROR, RingTexts::loading, static_cast<void *>(this));
        return false;
    }
    const quint64 W = m_W.load(std::memory_order_acquire);
    const quint64 S = m_S.load(std::memory_order_acquire);
    const quint64 R = m_R.load(std::memory_order_relaxed);
    quint32 lagR = quint32(W - R - S);
    if (W < R) {
        MediaLog::printf(logger, TRWL::PRIO_ERROR, RingTexts::readAhead, static_cast<void *>(this));
        lagR = 0;
    }
    if (R == 0 && W == 0) {
        MediaLog::printf(logger, TRWL::PRIO_ERROR, RingTexts::nullReadWrite, static_cast<void *>(this));
        return false;
    }
    if (!dst) {
        MediaLog::printf(logger, TRWL::PRIO_ERROR, RingTexts::nullOutput, static_cast<void *>(this));
        return false;
    }
    const quint64 tolS = samplesFromMs(m_max_ms_tolerance);
    const quint64 usageS = samplesFromMs(m_max_ring_usage_ms);
    const quint64 r = *out_device_read_index;
    // The reader standing at m_R counts as the fastest; a miss by a slower one raises no underrun.
    const bool fastest = r == R;
    if (fastest) {
        if (lagR > usageS) {
            // Leaves exactly the usage unread. If W is 20000, S 500 and the usage 7672, the index
            // becomes 11828, which with S added back lies 7672 behind W.
            const quint64 moved = positiveDifference(W, S + usageS);
            MediaLog::printf(logger,
                             TRWL::PRIO_DETAIL,
                             RingTexts::resetFastest,
                             static_cast<void *>(this),
                             static_cast<unsigned long long>(moved),
                             static_cast<unsigned long long>(r));
            *out_device_read_index = moved;
        }
    } else if (r == 0 || r > R || r < positiveDifference(R, tolS)) {
        // A new reader, one with an index from before a reset, or one trailing by more than the
        // tolerance is placed n samples behind the fastest. With R 16000, a tolerance of 320
        // samples and n 160, an index of 15600 becomes 15840, and the read ends level with R.
        const quint64 moved = positiveDifference(R, n);
        MediaLog::printf(logger,
                         TRWL::PRIO_DETAIL,
                         RingTexts::resetDevice,
                         static_cast<void *>(this),
                         static_cast<unsigned long long>(moved),
                         static_cast<unsigned long long>(r));
        *out_device_read_index = moved;
    }
    const quint64 p = *out_device_read_index;
    // The first test guards the unsigned subtraction in the second. A partial block is not given
    // out.
    if (p + S > W || W - (p + S) < n) {
        if (fastest) {
            // Keeps where the first refused read would have begun, skips included; later refusals
            // add to the count. The place is stored before the count is released, so whoever takes
            // the count finds it.
            if (missedSamples.load(std::memory_order_relaxed) == 0)
                missedFrom.store(p + S, std::memory_order_relaxed);
            missedSamples.fetch_add(n, std::memory_order_release);
            underrunOccurred.store(true);
        }
        MediaLog::printf(logger, TRWL::PRIO_DETAIL, RingTexts::tooFew, static_cast<void *>(this));
        return false;
    }
    // Skipped samples are added back to find the slot; m_R only ever moves forward, with the
    // fastest reader.
    copyOut(dst, (p + S) % ringSamples, n);
    if (p + n > R)
        m_R.store(p + n, std::memory_order_release);
    *out_device_read_index = p + n;
    if (ArrivalTrace *trace = m_trace.load(std::memory_order_acquire))
        trace->noteRead(p + n + S, ArrivalTrace::nowUsecs());
    return true;
}

void RawMediaRingBuffer::skipUsecs(quint64 usecs)
{
    const quint64 W = m_W.load(std::memory_order_relaxed);
    const quint64 R = m_R.load(std::memory_order_acquire);
    const quint64 S = m_S.load(std::memory_order_relaxed);
    // Never past the writer: a reader must not land on slots not yet written.
    const quint64 lag = positiveDifference(W, R + S);
    m_S.store(S + std::min(lag, truncatedSamples(usecs)), std::memory_order_release);
}

// Created once and kept; the pointer is published after construction, so other threads can pick it
// up. Calls to this method itself must not overlap, since m_traceStorage is not guarded.
ArrivalTrace *RawMediaRingBuffer::enableArrivalTrace()
{
    if (!m_traceStorage) {
        m_traceStorage = std::make_unique<ArrivalTrace>();
        m_trace.store(m_traceStorage.get(), std::memory_order_release);
    }
    return m_traceStorage.get();
}

void RawMediaRingBuffer::reset()
{
    if (ArrivalTrace *trace = m_trace.load(std::memory_order_acquire))
        trace->clear();
    // The gate closes before the indexes go to zero, so a read that starts now is refused. Readers
    // keep their own indexes; one that is above the new m_R is set back by getSamples.
    bufferEmpty.store(true);
    waitingForMinBuffer.store(true);
    MediaLog::printf(logger, TRWL::PRIO_TRACE, RingTexts::reset, static_cast<void *>(this));
    m_R.store(0);
    currentUsecsToSkip.store(0);
    m_S.store(0);
    m_W.store(0);
    missedSamples.store(0);
}

// Keeps samples and indexes; reads are just refused. For manageRing to open the ring again
// waitingForMinBuffer must be set as well, which the callers here do next.
void RawMediaRingBuffer::setBufferEmpty()
{
    bufferEmpty.store(true);
}

void RawMediaRingBuffer::setBufferFull()
{
    bufferEmpty.store(false);
}

quint64 RawMediaRingBuffer::getAvailableUsecs(quint64 readIndex) const
{
    const quint64 W = m_W.load(std::memory_order_acquire);
    const quint64 S = m_S.load(std::memory_order_acquire);
    // Without this test the unsigned difference would wrap to a huge fill.
    if (readIndex + S > W) {
        qDebug() << RingTexts::beyondWrite;
        return 0;
    }
    return usecsFromSamples(W - (readIndex + S));
}

quint64 RawMediaRingBuffer::getAvailableUsecs() const
{
    return getAvailableUsecs(m_R.load(std::memory_order_acquire));
}

quint32 RawMediaRingBuffer::getFreeSamples() const
{
    const quint64 lag = m_W.load() - m_R.load() - m_S.load();
    const quint64 usage = samplesFromMs(m_max_ring_usage_ms);
    // Measured against the usage, not the ring's length, so a fill at or above the usage leaves
    // nothing free.
    return usage > lag ? quint32(usage - lag) : 0;
}

quint64 RawMediaRingBuffer::getFreeUsecs() const
{
    const quint64 usage = quint64(m_max_ring_usage_ms) * 1000;
    if (m_R.load() + m_S.load() > m_W.load()) {
        qDebug() << RingTexts::beyondWrite;
        return usage;
    }
    return positiveDifference(usage, getAvailableUsecs());
}

// Accepts 10000 microseconds up to just below the usage; refused values change nothing. A raise
// closes the ring, so the larger reserve is built up before reading goes on.
void RawMediaRingBuffer::setMinBufferUsecs(quint64 v)
{
    if (v <= 9999) {
        MediaLog::text(logger, TRWL::PRIO_WARNING, QLatin1String(RingTexts::minTooSmall));
        return;
    }
    if (v >= quint64(m_max_ring_usage_ms) * 1000) {
        MediaLog::printf(logger,
                         TRWL::PRIO_WARNING,
                         RingTexts::minTooBig,
                         static_cast<unsigned long>(m_max_ring_usage_ms));
        return;
    }
    if (v > minBufferUsecs) {
        bufferEmpty.store(true);
        waitingForMinBuffer.store(true);
    }
    MediaLog::printf(logger, TRWL::PRIO_DETAIL, RingTexts::minSet, static_cast<unsigned long>(v));
    // Must be stored before the next call, which compares against it; a lowered value would
    // otherwise be refused.
    minBufferUsecs = v;
    setCurrentMinBufferUsecs(v);
}

// The current minimum moves between the configured one and the usage; a value outside is dropped
// and the last one stays. The gate is not touched, so a raise does not stop the readers by itself.
void RawMediaRingBuffer::setCurrentMinBufferUsecs(quint64 v)
{
    if (v < minBufferUsecs) {
        MediaLog::text(logger, TRWL::PRIO_WARNING, QLatin1String(RingTexts::currentMinTooSmall));
        return;
    }
    if (v >= quint64(m_max_ring_usage_ms) * 1000) {
        MediaLog::printf(logger,
                         TRWL::PRIO_WARNING,
                         RingTexts::currentMinTooBig,
                         static_cast<unsigned long>(m_max_ring_usage_ms));
        return;
    }
    MediaLog::printf(logger, TRWL::PRIO_INFO, RingTexts::currentMinSet, static_cast<unsigned long>(v));
    qDebug().noquote() << QString::asprintf(RingTexts::currentMinSet, static_cast<unsigned long>(v));
    currentMinBufferUsecs = v;
}

// Set the minimum first: a maximum below it is refused, whereas one above the usage is cut to the
// usage.
void RawMediaRingBuffer::setMaxBufferUsecs(quint64 v)
{
    MediaLog::text(logger,
                   TRWL::PRIO_DETAIL,
                   QLatin1String(RingTexts::settingMaxJit) + QString::number(v) + QLatin1String(RingTexts::forRing)
                       + name);
    if (v < minBufferUsecs) {
        MediaLog::printf(logger,
                         TRWL::PRIO_WARNING,
                         RingTexts::maxTooSmall,
                         static_cast<unsigned long>(minBufferUsecs));
        return;
    }
    const quint64 usage = quint64(m_max_ring_usage_ms) * 1000;
    if (v > usage) {
        maxBufferUsecs = usage;
        MediaLog::printf(logger,
                         TRWL::PRIO_WARNING,
                         RingTexts::maxTooBig,
                         static_cast<unsigned long>(m_max_ring_usage_ms));
    } else {
        MediaLog::printf(logger, TRWL::PRIO_INFO, RingTexts::maxSet, static_cast<unsigned long>(v));
        maxBufferUsecs = v;
    }
}

// Makes the quantum a multiple of the whole microseconds per sample, at least one: at 8000 Hz that
// is 125, so 300 becomes 250 and 100 becomes 125.
void RawMediaRingBuffer::setUsecsSkipQuantum(quint64 q)
{
    const quint64 p = quint64(1000000.0f / frequency);
    if (q < p) {
        MediaLog::printf(logger, TRWL::PRIO_WARNING, RingTexts::quantumTooSmall, static_cast<unsigned long>(p));
        usecsSkipQuantum = p;
        return;
    }
    MediaLog::printf(logger, TRWL::PRIO_INFO, RingTexts::quantumSet, static_cast<unsigned long>(q));
    usecsSkipQuantum = q - (q % p);
    MediaLog::printf(logger, TRWL::PRIO_INFO, RingTexts::quantumRounded, static_cast<unsigned long>(usecsSkipQuantum));
}

// Turning this off takes the current minimum back to the configured one; turning it on leaves the
// current minimum as it is.
void RawMediaRingBuffer::setDynamicRingManagementeEnabled(bool enabled)
{
    dynamicRingManagementEnabled = enabled;
    if (enabled) {
        MediaLog::text(logger, TRWL::PRIO_INFO, QLatin1String(RingTexts::dynamicOn));
        return;
    }
    if (minBufferUsecs >= quint64(m_max_ring_usage_ms) * 1000) {
        MediaLog::printf(logger,
                         TRWL::PRIO_WARNING,
                         RingTexts::currentMinTooBig,
                         static_cast<unsigned long>(m_max_ring_usage_ms));
    } else {
        MediaLog::printf(logger, TRWL::PRIO_INFO, RingTexts::currentMinSet, static_cast<unsigned long>(minBufferUsecs));
        qDebug().noquote() << QString::asprintf(RingTexts::currentMinSet, static_cast<unsigned long>(minBufferUsecs));
        currentMinBufferUsecs = minBufferUsecs;
    }
    MediaLog::text(logger, TRWL::PRIO_INFO, QLatin1String(RingTexts::dynamicOff));
}

// Copies the newest samples, read or not, and moves no index. dst needs room for the n asked for,
// up to ringSamples; n comes back as the count of real samples.
bool RawMediaRingBuffer::getLastSamplesInBuffer(char *dst, quint64 &n)
{
    if (n > ringSamples) {
        MediaLog::printf(logger,
                         TRWL::PRIO_ERROR,
                         RingTexts::lastTooMany,
                         static_cast<void *>(this),
                         static_cast<unsigned long>(n),
                         static_cast<unsigned long>(ringSamples));
        n = ringSamples;
    }
    const quint64 W = m_W.load(std::memory_order_acquire);
    if (bufferEmpty.load() || (W == 0 && n == 0))
        return false;
    if (!dst) {
        const QString text = QString::asprintf(RingTexts::nullOutput, static_cast<void *>(this));
        qDebug().noquote() << text;
        MediaLog::text(logger, TRWL::PRIO_ERROR, text);
        return false;
    }
    // Before the ring has gone round once, just W samples exist. For 400 asked and 160 written,
    // 240 zeros come first, the 160 follow, and n returns as 160.
    const quint64 have = std::min(W, ringSamples);
    if (n > have) {
        const quint64 zeros = n - have;
        std::memset(dst, 0, zeros * getFrameBytes());
        if (have)
            copyOut(dst + zeros * getFrameBytes(), (W - have) % ringSamples, have);
        n = have;
    } else if (n > 0) {
        copyOut(dst, (W - n) % ringSamples, n);
    }
    return true;
}

bool RawMediaRingBuffer::getLastUsecsInBuffer(char *dst, quint64 &usecs)
{
    quint64 samples = truncatedSamples(usecs);
    if (!getLastSamplesInBuffer(dst, samples))
        return false;
    usecs = usecsFromSamples(samples);
    return true;
}

// A key frame may have any number but 0 and starts the queue afresh, while another frame must
// follow the newest by exactly one. The data is copied, so the caller keeps its buffer.
bool RawMediaRingBuffer::binaryFrameAppend(const char *data, quint32 length, quint64 frameNumber, bool keyFrame)
{
    qDebug().nospace() << RingTexts::elementsInQueue << binaryFrames.size();
    // The number 0 stands for no frame, both in what readers pass in and in mostRecentKeyFrame.
    if (frameNumber == 0) {
        MediaLog::text(logger, TRWL::PRIO_ERROR, QLatin1String(RingTexts::appendAtZero));
        return false;
    }
    QMutexLocker lock(&binaryMutex);
    if (binaryFrames.isEmpty() && !keyFrame) {
        MediaLog::text(logger, TRWL::PRIO_ERROR, QLatin1String(RingTexts::appendNonKeyEmpty));
        return false;
    }
    if (!keyFrame) {
        const quint64 newest = binaryFrames.lastKey();
        if (frameNumber != newest + 1) {
            lock.unlock();
            MediaLog::text(logger,
                           TRWL::PRIO_ERROR,
                           QLatin1String(RingTexts::appendGapHead) + QString::number(newest)
                               + QLatin1String(RingTexts::appendGapMid) + QString::number(frameNumber)
                               + QLatin1String(RingTexts::appendGapTail));
            return false;
        }
    }
    BinaryFrame frame;
    frame.data = QByteArray(data, int(length));
    frame.keyFrame = keyFrame;
    frame.arrivalTime = QDateTime::currentDateTime();
    if (keyFrame) {
        MediaLog::text(logger,
                       TRWL::PRIO_WARNING,
                       QLatin1String(RingTexts::newKeyHead) + QString::number(frameNumber)
                           + QLatin1String(RingTexts::newKeyOn) + frame.arrivalTime.toString(Qt::ISODateWithMs)
                           + QLatin1String(RingTexts::newKeyTail));
        mostRecentKeyFrame = frameNumber;
        // Older frames go even if unread; a reader still behind is sent on to this key frame by
        // binaryFrameGet.
        binaryFrames.clear();
    } else {
        // Done before the insert, so the new frame itself stays; the frames that age out may
        // include the key frame, which binaryFrameGet then notices as K below F.
        cleanBinaryFrameQueue();
    }
    binaryFrames.insert(frameNumber, frame);
    return true;
}

// Called with binaryMutex held. Frames are queued in order of arrival, so the loop can stop at the
// first one younger than 3001 ms.
void RawMediaRingBuffer::cleanBinaryFrameQueue()
{
    MediaLog::text(logger, TRWL::PRIO_WARNING, QLatin1String(RingTexts::cleanStart));
    const QDateTime now = QDateTime::currentDateTime();
    int removed = 0;
    while (!binaryFrames.isEmpty() && binaryFrames.first().arrivalTime.msecsTo(now) >= 3001) {
        binaryFrames.erase(binaryFrames.begin());
        ++removed;
    }
    MediaLog::text(logger,
                   TRWL::PRIO_WARNING,
                   QLatin1String(RingTexts::cleanDoneHead) + QString::number(removed)
                       + QLatin1String(RingTexts::cleanDoneTail));
}

// On entry frameNumber is the last frame the caller got, 0 for none; when a frame is copied it
// becomes that frame's number. length is output only, so dst needs room for the whole frame.
int RawMediaRingBuffer::binaryFrameGet(char *dst, quint32 &length, quint64 &frameNumber, bool &keyFrame)
{
    QMutexLocker lock(&binaryMutex);
    if (binaryFrames.isEmpty())
        return TalFrameQueueEmpty;
    const quint64 K = mostRecentKeyFrame;
    if (K == 0) {
        MediaLog::text(logger, TRWL::PRIO_ERROR, QLatin1String(RingTexts::getKeyZero));
        return TalFrameQueueEmpty;
    }
    const quint64 L = frameNumber;
    const quint64 F = binaryFrames.firstKey();
    quint64 wanted = L + 1;
    bool keyExpected = false;
    // The key frame has aged out and the wanted frame is gone too: with F 15, a last read of 12
    // wants 13. The number goes back to 0, so the next call counts as a new reader.
    if (K < F && L != 0 && wanted < F) {
        frameNumber = 0;
        length = 0;
        return TalFramesDropped;
    }
    // A reader that is behind jumps to the key frame: a last read of 7 with key frame 12 gets 12,
    // not 8.
    if (wanted < K) {
        if (L != 0) {
            MediaLog::text(logger,
                           TRWL::PRIO_WARNING,
                           QLatin1String(RingTexts::getOlderHead) + QString::number(wanted)
                               + QLatin1String(RingTexts::getOlderMid) + QString::number(K)
                               + QLatin1String(RingTexts::getOlderTail));
        } else {
            const auto key = binaryFrames.constFind(K);
            const qint64 age =
                (K < F || key == binaryFrames.cend()) ? 0 : key->arrivalTime.msecsTo(QDateTime::currentDateTime());
            // A new reader starts at a key frame at most 1000 ms old; with an older or aged-out
            // one it has to wait for the next.
            if (K < F || key == binaryFrames.cend() || age >= 1001) {
                MediaLog::text(logger,
                               TRWL::PRIO_WARNING,
                               QLatin1String(RingTexts::getFirstHead) + QString::number(K)
                                   + QLatin1String(RingTexts::getFirstMid) + QString::number(age)
                                   + QLatin1String(RingTexts::getFirstTail));
                return TalKeyFrameTooOld;
            }
        }
        wanted = K;
        keyExpected = true;
    }
    const int count = binaryFrames.count(wanted);
    if (count > 1) {
        MediaLog::text(logger,
                       TRWL::PRIO_WARNING,
                       QLatin1String(RingTexts::getDuplicateHead) + QString::number(count)
                           + QLatin1String(RingTexts::getDuplicateMid) + QString::number(wanted)
                           + QLatin1String(RingTexts::getDuplicateTail));
    }
    auto it = binaryFrames.find(wanted);
    // The result is 0 as for a copied frame, but frameNumber and length stay as passed in, which
    // is how the caller can tell that nothing new was there.
    if (it == binaryFrames.end()) {
        if (keyExpected)
            MediaLog::text(logger, TRWL::PRIO_ERROR, QLatin1String(RingTexts::getKeyEmpty));
        return 0;
    }
    ++it->readCount;
    frameNumber = wanted;
    length = quint32(it->data.size());
    if (length)
        std::memcpy(dst, it->data.constData(), length);
    if (keyExpected && !it->keyFrame)
        MediaLog::text(logger, TRWL::PRIO_ERROR, QLatin1String(RingTexts::getNotKey));
    keyFrame = it->keyFrame;
    return 0;
}

bool RawMediaRingBuffer::secondToLastBinaryFrameWasRead()
{
    QMutexLocker lock(&binaryMutex);
    // With fewer than two frames there is no older one left to wait for.
    if (binaryFrames.size() == 1)
        return true;
    if (binaryFrames.isEmpty()) {
        MediaLog::text(logger, TRWL::PRIO_WARNING, QLatin1String(RingTexts::roomEmpty));
        return true;
    }
    return std::prev(binaryFrames.cend(), 2)->readCount != 0;
}

// Judges from the read counts how far reading has got: the distance from the last most-read frame
// to the last least-read one. Counts 2, 2, 1, 0 on frames 12 to 15 give 15 - 13 = 2; equal counts
// give 0. Errors return quint32(-1), which callers have to tell from a real distance.
quint32 RawMediaRingBuffer::getNumberOfBinaryUnreadFramesDelta()
{
    QMutexLocker lock(&binaryMutex);
    if (binaryFrames.isEmpty()) {
        MediaLog::text(logger, TRWL::PRIO_WARNING, QLatin1String(RingTexts::deltaEmpty));
        return quint32(-1);
    }
    const quint64 K = mostRecentKeyFrame;
    if (K == 0) {
        MediaLog::text(logger, TRWL::PRIO_ERROR, QLatin1String(RingTexts::deltaKeyZero));
        return quint32(-1);
    }
    bool atKey = false;
    quint64 previous = 0;
    quint32 maxReads = 0, minReads = 0;
    quint64 nMax = 0, nMin = 0;
    for (auto it = binaryFrames.cbegin(); it != binaryFrames.cend(); ++it) {
        const quint64 number = it.key();
        if (number < K) {
            MediaLog::text(logger,
                           TRWL::PRIO_ERROR,
                           QLatin1String(RingTexts::deltaBeforeKeyHead) + QString::number(number)
                               + QLatin1String(RingTexts::deltaKeyIndex) + QString::number(K));
            continue;
        }
        if (!atKey) {
            // Counting starts at the key frame and allows no gaps; if the key frame has aged out
            // there is no answer.
            if (number != K) {
                MediaLog::text(logger,
                               TRWL::PRIO_ERROR,
                               QLatin1String(RingTexts::deltaFirstNotKeyHead) + QString::number(number)
                                   + QLatin1String(RingTexts::deltaKeyIndex) + QString::number(K)
                                   + QLatin1String(RingTexts::deltaFirstNotKeyTail));
                return quint32(-1);
            }
            atKey = true;
            maxReads = minReads = it->readCount;
            nMax = nMin = number;
        } else {
            if (number != previous + 1) {
                MediaLog::text(logger, TRWL::PRIO_ERROR, QLatin1String(RingTexts::deltaGap));
                return quint32(-1);
            }
            if (it->readCount >= maxReads) {
                maxReads = it->readCount;
                nMax = number;
            }
            if (it->readCount <= minReads) {
                minReads = it->readCount;
                nMin = number;
            }
        }
        previous = number;
    }
    // The least-read frame has to come last; the unsigned difference would wrap otherwise.
    if (nMin < nMax) {
        MediaLog::text(logger, TRWL::PRIO_ERROR, QLatin1String(RingTexts::deltaOrder));
        return quint32(-1);
    }
    return quint32(nMin - nMax);
}

// Looks in the queue rather than at mostRecentKeyFrame, so a key frame that has aged out gives 0.
quint64 RawMediaRingBuffer::getMostRecentKeyFrameId()
{
    QMutexLocker lock(&binaryMutex);
    if (binaryFrames.isEmpty()) {
        MediaLog::text(logger, TRWL::PRIO_WARNING, QLatin1String(RingTexts::keyEmpty));
        return 0;
    }
    quint64 result = 0;
    bool found = false;
    for (auto it = binaryFrames.cbegin(); it != binaryFrames.cend(); ++it) {
        if (!it->keyFrame)
            continue;
        if (it.key() == 0) {
            MediaLog::text(logger, TRWL::PRIO_ERROR, QLatin1String(RingTexts::keyAtZero));
            return 0;
        }
        MediaLog::text(logger,
                       TRWL::PRIO_TRACE,
                       found ? QLatin1String(RingTexts::keyAgainHead) + QString::number(it.key())
                               + QLatin1String(RingTexts::keyAgainTail)
                             : QLatin1String(RingTexts::keyFirst) + QString::number(it.key()));
        found = true;
        result = it.key();
    }
    return result;
}
