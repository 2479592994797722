/*
 * Carries input audio from the codec's format to the internal one and decides how much of each
 * packet is appended. decode() first brings the bound packet length in line with the data.
 * adaptMediaFormatToMWare() then leaves an adapted buffer together with m_usecsToAppend and
 * m_currentInternalSamples, which the later filter, silence, level and gain steps use as their
 * limits. Readers reach the audio through m_inputRing, which is set and cleared under m_ringMutex
 * and is owned by the adapted-audio ring. The encoded ring lives only as long as run(), while
 * runCaptureBody() puts the input ring and codec in place around it.
 */
#include "VirtualAudioInputDevice.h"

#include "AdaptedAudioVdRingBuffer.h"
#include "AudioTexts.h"
#include "EncodedMediaTrait.h"
#include "EncodedVdRingBuffer.h"
#include "MediaLog.h"
#include "MediaVdRingBufferElement.h"
#include "RawAudioMediaTrait.h"
#include "RawMediaPhysDevRingBuffer.h"
#include "RawMediaRingBuffer.h"
#include "RingBuffer.h"
#include "TalResultCodes.h"
#include "VirtualAudioOutputDevice.h"
#include "VirtualDeviceGlobalConfig.h"

#include "TalAudioCodec.h"
#include "TalGlobals.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Gives null for an empty pointer as well as for a codec that is not an audio codec, so callers
// test the result before using it.
TalAudioCodec *audioCodec(const QSharedPointer<MediaCodec> &codec)
{
    return dynamic_cast<TalAudioCodec *>(codec.data());
}

// Accepts null and answers false for it, so the result of audioCodec() can be passed straight in.
bool leSigned(const TalAudioCodec *codec)
{
    return codec && codec->pcmLittleEndian && codec->pcmSigned;
}
} // namespace

VirtualAudioInputDevice::VirtualAudioInputDevice(const QString &name, VirtualDeviceGlobalConfig *registry)
    : VirtualInputDevice(name, registry)
    , m_format(gmws)
{
    setMediaInfo(&m_format);
    m_audioDeviceInfo.deviceInfo = getDeviceInfo();
    // Registration comes last, when the format and device info are already set, because lookups
    // can find the device from here on.
    registry->registerAudioDevice(this);
}

VirtualAudioInputDevice::~VirtualAudioInputDevice()
{
    // Leave the lists before the audio part is gone, so no lookup finds a half-destroyed device.
    getRegistry()->unregisterVID(this);
}

// Returns false when the device is not running or has no input ring. The running flag is read
// without the lock as a cheap early exit; the ring pointer is tested under the lock, since
// removeAdaptedRing() may clear it from the device thread.
bool VirtualAudioInputDevice::giveData(char *dst, quint64 *readPos, quint64 usecs, const QString &reader)
{
    if (!m_DeviceIsRunning.load(std::memory_order_relaxed))
        return false;
    QMutexLocker lock(&m_ringMutex);
    return m_inputRing && m_inputRing->get(dst, usecs, readPos, reader);
}

int VirtualAudioInputDevice::setVadPowerThreshold(int p)
{
    // The cast turns a negative value into a very large one, so a single comparison refuses both
    // ends: -1 becomes 4294967295.
    if (unsigned(p) > 100) {
        MediaLog::printf(getLogger(), TRWL::PRIO_WARNING, AudioTexts::vadPowerRefused, p);
        return TalInvalidParameter;
    }
    MediaLog::printf(getLogger(), TRWL::PRIO_TRACE, AudioTexts::vadPowerSet, p);
    // The integer division makes the threshold move in steps of ten: 57 gives 5 and so 1e15, the
    // same as 50. The accepted range 0 to 100 maps to 1e10 up to 1e20.
    m_vadPowerThreshold = std::pow(10.0, double(p / 10 + 10));
    return 0;
}

int VirtualAudioInputDevice::setVadTimeThreshold(int ms)
{
    if (ms < 0) {
        MediaLog::printf(getLogger(), TRWL::PRIO_WARNING, AudioTexts::vadTimeRefused, ms);
        return TalInvalidParameter;
    }
    MediaLog::printf(getLogger(), TRWL::PRIO_TRACE, AudioTexts::vadTimeSet, ms);
    // Kept in microseconds, the unit in which m_silenceDuration is summed. Widening before the
    // multiplication keeps large values from overflowing: 1500 ms becomes 1500000.
    m_vadTimeThreshold = quint64(ms) * 1000u;
    return 0;
}

// The flag is stored even without a ring, but the ring hears of it only if it exists at this
// moment. A ring installed later must be told by another call, as runCaptureBody() does. The ring
// gets the same value through disableSkipping(), so its own skipping is off while this device
// skips silence.
void VirtualAudioInputDevice::setSilenceSkippingEnabled(bool on)
{
    m_silenceSkipping.store(on, std::memory_order_relaxed);
    QMutexLocker lock(&m_ringMutex);
    if (m_inputRing)
        m_inputRing->disableSkipping(on);
}

void VirtualAudioInputDevice::setMaxAudioTolerance(int ms)
{
    QMutexLocker lock(&m_ringMutex);
    // A negative tolerance counts as 0, since the unsigned conversion would turn it into a huge
    // one. Without a ring the value is dropped, not remembered.
    if (m_inputRing)
        m_inputRing->setMaxMsTolerance(quint64(qMax(ms, 0)));
}

int VirtualAudioInputDevice::getMaxAudioTolerance() const
{
    // Locking changes the mutex, which a const method may not do through its own pointer, hence
    // the cast.
    auto *self = const_cast<VirtualAudioInputDevice *>(this);
    QMutexLocker lock(&self->m_ringMutex);
    return m_inputRing ? int(m_inputRing->getMaxMsTolerance()) : 0;
}

// Tries the run mutex instead of waiting for it, so a caller gets an error at once rather than
// blocking for as long as the device runs. The pointer is stored without taking ownership, and
// getEchoCancelReferenceDeviceId() dereferences it, so the reference must stay alive or be set to
// null first.
int VirtualAudioInputDevice::setEchoCancelReference(VirtualAudioOutputDevice *reference)
{
    if (!tryLockRunMutex()) {
        MediaLog::text(getLogger(), TRWL::PRIO_ERROR, QLatin1String(AudioTexts::echoWhileRunning));
        return TalWrongState;
    }
    m_audioDeviceInfo.echoCancelReference = reference;
    unlockRunMutex();
    return 0;
}

int VirtualAudioInputDevice::getEchoCancelReferenceDeviceId() const
{
    const VirtualAudioOutputDevice *reference = m_audioDeviceInfo.echoCancelReference;
    return reference ? int(reference->getDeviceId()) : TalNoEchoReference;
}

// Runs the input cycles of the base class between building and removing the encoded ring. The
// codec has to be bound beforehand, because the ring's element is initialised from it and the
// payload ring takes its size from the encoded buffer.
void VirtualAudioInputDevice::run()
{
    DeviceInfo &info = *m_deviceInfo;
    {
        QMutexLocker lock(&m_ringMutex);
        auto *ring = new EncodedVdRingBuffer(getName(), getLogger(), m_format.sampleRate);
        ring->allocateRings(EncodedMediaTrait::traitSize);
        auto *payload = new RingBuffer(getName(), getLogger());
        // Room for ten full encoded buffers: with a buffer of 160 bytes the payload ring gets
        // 1600.
        payload->resize(quint64(m_mediaBuffers.m_encodedMediaBufferSize) * 10u);
        ring->setPayloadRing(payload);
        MediaVdRingBufferElement *element = ring->createElement(quint32(info.m_deviceUsecsPerPkt));
        // take() removes the old entry and yields null if there is none, so the delete works on a
        // first run too. Inserting over an old entry without this would leak its element.
        delete info.elements.take(VdRingBuffer::EncodedRingType);
        info.elements.insert(VdRingBuffer::EncodedRingType, element);
        element->trait->initFromCodec(info.codec);
        // A ring of this type left in the manager has to go before the new one is added under the
        // same type.
        info.ringManager.deleteRing(VdRingBuffer::EncodedRingType);
        info.ringManager.addRing(ring);
        // Replaces the tolerance the ring was created with, including the 40 that runCaptureBody()
        // sets.
        if (m_inputRing)
            m_inputRing->setMaxMsTolerance(quint64(qMax(m_flowParams.readToleranceMs, 0)));
    }
    // Detection starts afresh with every run: thresholds set before this point give way to 5e15
    // and one second, and silence counted in an earlier run is forgotten.
    m_inSilence = false;
    m_vadPowerThreshold = 5e15;
    m_silenceDuration = 0;
    m_vadTimeThreshold = 1000000;
    init();
    VirtualInputDevice::run();
    shutdown();
    // Taken only after the cycles have ended; holding it during the run would block giveData() and
    // the ring setters, which use the same mutex.
    QMutexLocker lock(&m_ringMutex);
    info.ringManager.deleteRing(VdRingBuffer::EncodedRingType);
    delete info.elements.take(VdRingBuffer::EncodedRingType);
}

// The order matters: the ring is installed before silence skipping is switched on, so that the
// ring is told, and the codec is bound before run() reads it and the buffer sizes.
void VirtualAudioInputDevice::runCaptureBody()
{
    {
        QMutexLocker lock(&m_ringMutex);
        auto *ring = new RawMediaPhysDevRingBuffer(getName(),
                                                   format().sampleRate,
                                                   format().bytesPerSample,
                                                   format().channels,
                                                   2000,
                                                   getLogger());
        ring->setMaxMsTolerance(40);
        ring->setMinBufferUsecs(20000);
        ring->setMaxBufferUsecs(60000);
        ring->setUsecsSkipQuantum(10000);
        installAdaptedRing(ring);
    }
    setSilenceSkippingEnabled(true);
    bindCodec(getCodec(), nullptr, 0);
    m_deviceInfo->endOfCycle = false;
    // The qualified name bypasses virtual dispatch. A concrete device that overrides run() and
    // calls this body from it would otherwise call itself without end.
    VirtualAudioInputDevice::run();
    removeAdaptedRing();
}

// From setMediaRing() on, the adapted ring owns the input ring and m_inputRing is just a second
// pointer to it, which nobody may delete. Any earlier ring and element of this type are removed
// before the new ones take their place.
void VirtualAudioInputDevice::installAdaptedRing(RawMediaRingBuffer *ring)
{
    DeviceInfo &info = *m_deviceInfo;
    m_inputRing = ring;
    auto *adapted = new AdaptedAudioVdRingBuffer(getName(), getLogger(), m_format.sampleRate);
    adapted->allocateRings(RawAudioMediaTrait::traitSize);
    adapted->setMediaRing(ring);
    MediaVdRingBufferElement *element = adapted->createElement(quint32(info.m_deviceUsecsPerPkt));
    element->trait->initFromCodec(info.codec);
    delete info.elements.take(VdRingBuffer::AdaptedAudioRingType);
    info.elements.insert(VdRingBuffer::AdaptedAudioRingType, element);
    info.ringManager.deleteRing(VdRingBuffer::AdaptedAudioRingType);
    info.ringManager.addRing(adapted);
}

void VirtualAudioInputDevice::removeAdaptedRing()
{
    QMutexLocker lock(&m_ringMutex);
    // The element ring owns the input ring.
    m_deviceInfo->ringManager.deleteRing(VdRingBuffer::AdaptedAudioRingType);
    // Cleared under the same lock that covers the deletion, so giveData() and the setters see
    // either a live ring or null, never a dangling pointer.
    m_inputRing = nullptr;
    delete m_deviceInfo->elements.take(VdRingBuffer::AdaptedAudioRingType);
}

// Compares the duration of the received packet with the one the device is bound for and rebinds
// the codec if they differ. With 20000 bound and a packet of 30000 microseconds, the codec is
// bound again for 30000, provided it allows that packet time. The base class then decodes in
// either case.
void VirtualAudioInputDevice::decode()
{
    DeviceInfo &info = *m_deviceInfo;
    MediaBuffers &b = m_mediaBuffers;
    if (TalAudioCodec *codec = audioCodec(info.codec)) {
        // A negative byte count is taken as an empty packet; cast directly to unsigned it would
        // claim an enormous length.
        const long long usecs = codec->getUsecsInBuffer(reinterpret_cast<signed char *>(b.m_encodedMediaBuffer),
                                                        (unsigned long long)qMax<qint64>(info.encodedBytes, 0));
        if (usecs < 0) {
            MediaLog::text(getLogger(), TRWL::PRIO_ERROR, QLatin1String(AudioTexts::usecsInvalid));
        } else if (usecs != 0 && quint64(usecs) != info.m_deviceUsecsPerPkt) {
            const QString head = QLatin1String(AudioTexts::usecsHead) + QString::number(usecs)
                + QLatin1String(AudioTexts::usecsMid) + QString::number(info.m_deviceUsecsPerPkt);
            if (codec->allowsPTime(unsigned(usecs))) {
                const qint64 length = qMax<qint64>(info.encodedBytes, 0);
                std::vector<char> packet(b.m_encodedMediaBuffer, b.m_encodedMediaBuffer + length);
                MediaLog::text(getLogger(), TRWL::PRIO_WARNING, head + QLatin1String(AudioTexts::usecsRebind));
                // The packet is kept aside: the rebinding frees every buffer of the device.
                b.m_encodedMediaBuffer = b.m_fixedEncodedMediaBuffer;
                bindCodec(info.codec, nullptr, (unsigned long)usecs);
                // The new buffer may be smaller than the packet. Copying only what fits, and
                // lowering both byte counts to match, keeps the decoder within the buffer at the
                // price of the packet's tail.
                const qint64 fits = qMin<qint64>(length, b.m_encodedMediaBufferSize);
                if (b.m_encodedMediaBuffer && fits > 0)
                    memcpy(b.m_encodedMediaBuffer, packet.data(), size_t(fits));
                info.encodedBytes = fits;
                info.bytesRead = qMin(info.bytesRead, fits);
            } else {
                // The packet time is refused by the codec, so the binding and the buffers stay as
                // they are and the packet is decoded under the old length.
                MediaLog::text(getLogger(), TRWL::PRIO_WARNING, head + QLatin1String(AudioTexts::usecsCannot));
            }
        }
    }
    VirtualInputDevice::decode();
}

// The result means "keep this packet", not "voice heard": it stays true during silence until the
// time threshold is reached. With packets of 20000 microseconds and a threshold of 1000000, the
// first 49 silent ones return true and the 50th returns false. m_inSilence, by contrast, is set
// from the first silent packet.
bool VirtualAudioInputDevice::DetectVoiceActivity()
{
    TalAudioCodec *codec = audioCodec(m_deviceInfo->codec);
    // Samples in a format that can't be measured count as voice, so no audio is dropped because of
    // it.
    if (!leSigned(codec)) {
        MediaLog::text(getLogger(), TRWL::PRIO_ERROR, QLatin1String(AudioTexts::vadUnsupported));
        return true;
    }
    const int width = m_format.bytesPerSample;
    const int count = width ? int(m_decodedBytes / width) : 0;
    if (VirtualAudioDevice::DetectVoiceActivity(count,
                                                m_mediaBuffers.m_codecAdaptedMediaBuffer,
                                                m_vadPowerThreshold,
                                                width)) {
        m_silenceDuration = 0;
        m_inSilence = false;
        return true;
    }
    m_silenceDuration += codec->transformBytesToMicroseconds(unsigned(qMax<qint64>(m_decodedBytes, 0)));
    m_inSilence = true;
    return m_silenceDuration < m_vadTimeThreshold;
}

// Once silence has lasted past the threshold, the cycle is ended here and the packet is not
// adapted further. The ring is still managed in that case.
void VirtualAudioInputDevice::adjustMediaBeforeAdaptation()
{
    if (!isVadEnabled() || DetectVoiceActivity())
        return;
    if (m_inputRing)
        m_inputRing->manageRing(false);
    m_deviceInfo->endOfCycle = true;
}

void VirtualAudioInputDevice::adaptMediaFormatToMWare()
{
    MediaBuffers &b = m_mediaBuffers;
    TalAudioCodec *codec = audioCodec(m_deviceInfo->codec);
    if (!codec) {
        m_deviceInfo->endOfCycle = true;
        return;
    }
    const quint32 decoded = quint32(qMax<qint64>(m_decodedBytes, 0));
    const quint32 frameBytes = quint32(m_format.bytesPerSample) * m_format.channels;
    quint32 internalBytes = decoded;
    if (codec->outputMatches(&m_format) && leSigned(codec)) {
        if (MediaLog::wants(getLogger(), TRWL::PRIO_TRACE))
            MediaLog::text(getLogger(), TRWL::PRIO_TRACE, QLatin1String(AudioTexts::noAdapt) + getName());
        // No copy is made: both names point at one buffer, and the ownership flag is cleared so
        // that it isn't taken for a separate allocation. The converted buffer below is one and
        // sets the flag.
        b.m_mwAdaptedMediaBuffer = b.m_codecAdaptedMediaBuffer;
        m_adaptationOwnsBuffer = false;
    } else {
        if (MediaLog::wants(getLogger(), TRWL::PRIO_TRACE))
            MediaLog::text(
                getLogger(),
                TRWL::PRIO_TRACE,
                QStringLiteral("%1%2%3%4 / %5 / %6%7%8 / %9 / %10")
                    .arg(QLatin1String(AudioTexts::adapting), getName(), QLatin1String(AudioTexts::adaptFrom))
                    .arg(codec->info.sampleRate)
                    .arg(codec->decodedBytesPerSample * 8)
                    .arg(codec->info.channels)
                    .arg(QLatin1String(AudioTexts::adaptTo))
                    .arg(m_format.sampleRate)
                    .arg(m_format.bytesPerSample * 8)
                    .arg(m_format.channels));
        char *converted = convert(b.m_codecAdaptedMediaBuffer,
                                  decoded,
                                  codec->info.sampleRate,
                                  codec->decodedBytesPerSample,
                                  codec->info.channels,
                                  m_format.sampleRate,
                                  m_format.bytesPerSample,
                                  m_format.channels,
                                  &internalBytes);
        // Without converted data there is nothing to append, so the cycle ends before any later
        // step can use the buffer.
        if (!converted) {
            m_deviceInfo->endOfCycle = true;
            return;
        }
        b.m_mwAdaptedMediaBuffer = converted;
        m_adaptationOwnsBuffer = true;
    }
    m_usecsToAppend = quint32(codec->transformBytesToMicroseconds(decoded));
    // Never append more than the adapted buffer holds.
    const quint64 frames = frameBytes ? internalBytes / frameBytes : 0;
    // Duration that the converted frames really cover. If 20 ms at 16000 Hz come out as 319 frames
    // instead of 320, this gives 19937, and the append is cut from 20000 to that.
    const quint64 heldUsecs = m_format.sampleRate > 0 ? quint64(double(frames) * 1000000.0 / m_format.sampleRate) : 0;
    if (m_usecsToAppend > heldUsecs)
        m_usecsToAppend = quint32(heldUsecs);
    // Counts samples over all channels, so 320 stereo frames give 640.
    m_currentInternalSamples = quint32(frames * m_format.channels);
    // Must follow the two assignments above, because the filter takes its length from both. It
    // runs for a change of rate in either direction.
    if (codec->info.sampleRate != unsigned(m_format.sampleRate))
        applyLowPassFilterAdapted();
}

void VirtualAudioInputDevice::adjustMediaAfterAdaptation()
{
    MediaBuffers &b = m_mediaBuffers;
    if (isSilenceSkippingEnabled()) {
        // With voice detection on, adjustMediaBeforeAdaptation() has already examined this packet;
        // a second call would add its duration to the silence twice.
        if (!isVadEnabled())
            DetectVoiceActivity();
        if (m_inSilence && m_inputRing) {
            const quint64 skip = m_inputRing->getCurrentUsecsToSkip();
            // In silence the append is shortened by what the ring wants skipped, and the ring is
            // told the amount actually dropped. Of 20000 microseconds, a wish of 5000 leaves
            // 15000; a wish of 30000 leaves 0 and reports 20000.
            if (skip < m_usecsToAppend) {
                m_usecsToAppend -= quint32(skip);
                m_inputRing->addSilenceSkippedUsecs(skip);
            } else {
                m_inputRing->addSilenceSkippedUsecs(m_usecsToAppend);
                m_usecsToAppend = 0;
            }
        }
    }
    const int samples = int(m_currentInternalSamples);
    // Levels are measured before gain and volume, so they show the incoming signal and not the
    // user's settings.
    ReportAudioPeakLevels(m_format.bytesPerSample,
                          m_format.channels,
                          b.m_mwAdaptedMediaBuffer,
                          samples,
                          m_channelPeakLevels,
                          m_currentLevels,
                          m_maxLevels);
    // Gain comes before volume. The other way round, raising the peak to full scale would cancel
    // the volume setting.
    if (isAgcEnabled())
        ApplyAGC();
    adjustAudioVolume(unsigned(samples),
                      m_format.bytesPerSample,
                      m_format.channels,
                      getVolumeLevel(),
                      b.m_mwAdaptedMediaBuffer);
}

// Scales the packet so that its loudest sample reaches full range. The gain is worked out anew for
// each packet and not carried over.
void VirtualAudioInputDevice::ApplyAGC()
{
    if (!leSigned(audioCodec(m_deviceInfo->codec))) {
        MediaLog::text(getLogger(), TRWL::PRIO_ERROR, QLatin1String(AudioTexts::agcUnsupported));
        return;
    }
    const unsigned width = m_format.bytesPerSample;
    // A width of 0 would shift a 32-bit value by 32 places below, which C++ leaves undefined.
    if (width == 0 || width > 3)
        return;
    const double bytes = double(width) * m_format.channels * m_usecsToAppend * m_format.sampleRate / 1000000.0;
    // Covers just the part that will be appended, and never more samples than the buffer holds.
    // Two bytes, one channel, 20000 microseconds at 16000 Hz give 640 bytes and so 320 samples.
    const auto count = qMin<unsigned>(unsigned(bytes) / width, m_currentInternalSamples);
    char *data = m_mediaBuffers.m_mwAdaptedMediaBuffer;
    // Lifts samples to the 32-bit range in which the gain is computed. For two bytes the factor is
    // 65536: a peak of 16384 becomes 1073741824, the gain is just under 2, and a sample of 1000
    // ends as 1999 after truncation.
    const double scale = double(1u << (8 * (4 - width)));
    double peak = 0;
    unsigned char error = 0;
    for (unsigned i = 0; i < count; ++i)
        peak = qMax(peak, std::fabs(double(getSampleAtPosition(data, i, width, count, true, true, error)) * scale));
    // A packet of zeros has no peak to scale to, and the division below would be by zero.
    if (peak <= 0)
        return;
    const double gain = 2147483647.0 / peak;
    for (unsigned i = 0; i < count; ++i) {
        const double s = double(getSampleAtPosition(data, i, width, count, true, true, error));
        const auto scaled = qint64(std::trunc(s * scale * gain / scale));
        setSampleAtPosition(data, int(saturate(scaled, width)), i, width, count, true, true);
    }
}

void VirtualAudioInputDevice::applyLowPassFilter()
{
    TalAudioCodec *codec = audioCodec(m_deviceInfo->codec);
    if (!codec || !canLowPass(getLogger(), codec->info.channels, unsigned(codec->decodedBytesPerSample)))
        return;
    // Half the byte count is the sample count only for two-byte samples; canLowPass() is asked
    // about width and channels first.
    lowPass(m_mediaBuffers.m_codecAdaptedMediaBuffer, quint64(qMax<qint64>(m_decodedBytes, 0)) / 2);
}

void VirtualAudioInputDevice::applyLowPassFilterAdapted()
{
    if (!canLowPass(getLogger(), m_format.channels, m_format.bytesPerSample))
        return;
    const auto samples = quint64(m_format.sampleRate * m_usecsToAppend / 1000000.0);
    // The count from the duration is capped by the samples present, so the filter can't run past a
    // short conversion.
    lowPass(m_mediaBuffers.m_mwAdaptedMediaBuffer, qMin<quint64>(samples, m_currentInternalSamples));
}
