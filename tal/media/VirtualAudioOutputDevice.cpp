/*
 * Mixes the audio gathered from several input devices into one packet and adapts it to the codec's
 * format. The inputs lie in pcTmpBuf; mixData() sums them in 32-bit accumulators, applies gain
 * control or volume, and points the adapted buffer at the mix for adaptMWareToMediaFormat() to
 * pass on or convert. Several buffer pointers may name the same memory, so a reallocation has to
 * redirect them before it frees anything. Binding a codec resizes the mixing buffers, and the AGC
 * gains carry over from packet to packet within a run.
 */
#include "VirtualAudioOutputDevice.h"

#include "AudioTexts.h"
#include "EncodedMediaTrait.h"
#include "MediaLog.h"
#include "MediaVdRingBufferElement.h"
#include "RawAudioMediaTrait.h"
#include "RawMediaPhysDevRingBuffer.h"
#include "TALMediaDumper.h"
#include "VirtualDeviceGlobalConfig.h"

#include "TalAudioCodec.h"
#include "TalGlobals.h"

#include <QtCore/QDebug>

#include <cmath>
#include <cstring>

namespace
{
TalAudioCodec *audioCodec(const QSharedPointer<MediaCodec> &codec)
{
    return dynamic_cast<TalAudioCodec *>(codec.data());
}

// Builds a bare element to serve as a template for one ring type. The caller owns it; run()
// deletes the ones it makes when the device stops.
MediaVdRingBufferElement *newElement(VdRingBuffer::RingType type, MediaTrait *trait, quint32 traitSize)
{
    auto *element = new MediaVdRingBufferElement;
    element->ringType = type;
    element->trait = trait;
    element->traitSize = traitSize;
    return element;
}
} // namespace

VirtualAudioOutputDevice::VirtualAudioOutputDevice(const QString &name, VirtualDeviceGlobalConfig *registry)
    : VirtualOutputDevice(name, registry)
    , m_format(gmws)
{
    setMediaInfo(&m_format);
    // A starting value only: bindCodec() replaces it with the packet duration of the device.
    m_playQuantum = 20000;
    // An audio output device never polls for data within a tick.
    m_waitForData = false;
    m_audioDeviceInfo.deviceInfo = getDeviceInfo();
    registry->registerAudioDevice(this);
}

VirtualAudioOutputDevice::~VirtualAudioOutputDevice()
{
    // Leave the lists before the audio part is gone, so no lookup finds a half-destroyed device.
    getRegistry()->unregisterVOD(this);
}

// Ignores the requested packet time and passes 0 to the base class. The base binding comes first
// because the play quantum and the temporary buffers are derived from the values it leaves; if it
// fails, both stay as they were.
int VirtualAudioOutputDevice::bindCodec(QSharedPointer<MediaCodec> codec, CodecParams *params, unsigned long)
{
    const int result = VirtualDevice::bindCodec(codec, params, 0);
    if (result != 0)
        return result;
    m_playQuantum = unsigned(m_deviceInfo->m_deviceUsecsPerPkt);
    allocateTmpBuffers();
    MediaLog::text(getLogger(), TRWL::PRIO_DETAIL, QLatin1String(AudioTexts::codecBoundBuffers));
    return 0;
}

void VirtualAudioOutputDevice::setRelativeVolumePercentageForInputDevice(int position, int percent)
{
    // Used only as an identity in the log lines. Going through the base class matters because,
    // with two base classes, the address can depend on the type it is taken as.
    void *self = static_cast<VirtualOutputDevice *>(this);
    // Also refuses negative values, which the cast makes larger than 100.
    if (unsigned(percent) > 100) {
        MediaLog::printf(getLogger(), TRWL::PRIO_WARNING, AudioTexts::volumeRefused, self, percent);
        return;
    }
    if (position < 0 || position >= maxInputDevices) {
        MediaLog::printf(getLogger(), TRWL::PRIO_WARNING, AudioTexts::positionOut, self, position);
        return;
    }
    InDeviceEntry *entry = entryAt(position);
    if (!entry) {
        MediaLog::printf(getLogger(), TRWL::PRIO_WARNING, AudioTexts::positionEmpty, self, position);
        return;
    }
    entry->relativeVolumePercent = percent;
}

// Hands out dumped audio only, and returns false while dumping is off or no dumper exists.
bool VirtualAudioOutputDevice::get(char *dst, quint64 *readPos, quint64 usecs, const QString &reader)
{
    TALMediaDumper *dumper = getMediaDumper();
    return isMediaDumpingEnabled() && dumper && dumper->get(dst, readPos, usecs, reader);
}

quint64 VirtualAudioOutputDevice::getDumperRingAvailableUsecs(quint64 readPos)
{
    TALMediaDumper *dumper = getMediaDumper();
    return isMediaDumpingEnabled() && dumper ? dumper->getRing()->getAvailableUsecs(readPos) : 0;
}

void VirtualAudioOutputDevice::run()
{
    m_agcMaxRate = 10.0;
    m_agcStep = 1.05;
    // Zero marks a gain as not yet started; applyOverAllAGC() turns it into 1.0 on the first
    // packet, so a restarted device doesn't inherit an old gain.
    std::fill(std::begin(m_agcGains), std::end(m_agcGains), 0.0);
    DeviceInfo &info = *m_deviceInfo;
    // Leftover templates are deleted before new ones are inserted under the same keys. take()
    // yields null for a missing key, so this holds on the first run as well.
    delete info.elements.take(VdRingBuffer::AdaptedAudioRingType);
    delete info.elements.take(VdRingBuffer::EncodedRingType);
    info.elements.insert(
        VdRingBuffer::AdaptedAudioRingType,
        newElement(VdRingBuffer::AdaptedAudioRingType, new RawAudioMediaTrait, RawAudioMediaTrait::traitSize));
    info.elements.insert(
        VdRingBuffer::EncodedRingType,
        newElement(VdRingBuffer::EncodedRingType, new EncodedMediaTrait, EncodedMediaTrait::traitSize));
    ullLastPlayTime = playGridMsecs();
    init();
    VirtualOutputDevice::run();
    shutdown();
    delete info.elements.take(VdRingBuffer::AdaptedAudioRingType);
    delete info.elements.take(VdRingBuffer::EncodedRingType);
}

void VirtualAudioOutputDevice::allocateTmpBuffers()
{
    MediaBuffers &b = m_mediaBuffers;
    const quint32 length = b.m_mwAdaptedMediaBufferSize + (m_format.bytesPerSample >= 3 ? 4 : 0);
    for (int i = 0; i < MediaBuffers::tmpBufCount; ++i) {
        MediaLog::printf(getLogger(), TRWL::PRIO_INFO, AudioTexts::allocTmp, i, int(length));
        // The gathering runs in this thread only, so the old buffer can go at once.
        delete[] b.pcTmpBuf[i];
        // The trailing parentheses zero the buffer, so it holds silence until data arrives. At
        // least one byte is allocated, even for a length of 0.
        b.pcTmpBuf[i] = new char[qMax<quint32>(length, 1)]();
    }
    b.m_tmpBufSize = length;
    MediaLog::printf(getLogger(), TRWL::PRIO_INFO, AudioTexts::allocMixed, int(length));
    // The adapted pointer may still name the mixed buffer, as mixData() leaves it. It is moved to
    // the fixed buffer before the delete, or it would dangle.
    if (b.m_mwAdaptedMediaBuffer == b.m_mixedMediaBuffer)
        b.m_mwAdaptedMediaBuffer = b.m_fixedMwAdaptedMediaBuffer;
    delete[] b.m_mixedMediaBuffer;
    b.m_mixedMediaBuffer = new char[qMax<quint32>(length, 1)]();
    b.m_mixedMediaBufferSize = length;
    const quint32 samples = b.m_AudioUnencodedBufferSizeInSamples;
    MediaLog::printf(getLogger(), TRWL::PRIO_INFO, AudioTexts::allocMixing, int(samples));
    delete[] b.piMixingAudioBuf;
    b.piMixingAudioBuf = new qint32[qMax<quint32>(samples, 1)]();
    b.m_mixingSamples = samples;
}

// Sizes the same mixing buffers from explicit values instead of the bound sizes, and leaves the
// adapted pointer on the mixed buffer. The encoded buffer is replaced only for a codec that is not
// a dummy. The result is 0 in all cases.
int VirtualAudioOutputDevice::allocateVodBuffers(unsigned width, int samples, int size)
{
    MediaBuffers &b = m_mediaBuffers;
    const int length = qMax(size + (width == 3 ? 4 : 0), 1);
    for (char *&buffer : b.pcTmpBuf) {
        delete[] buffer;
        buffer = new char[size_t(length)]();
    }
    b.m_tmpBufSize = quint32(length);
    if (b.m_mwAdaptedMediaBuffer == b.m_mixedMediaBuffer)
        b.m_mwAdaptedMediaBuffer = b.m_fixedMwAdaptedMediaBuffer;
    delete[] b.m_mixedMediaBuffer;
    b.m_mixedMediaBuffer = new char[size_t(length)]();
    b.m_mixedMediaBufferSize = quint32(length);
    delete[] b.piMixingAudioBuf;
    b.piMixingAudioBuf = new qint32[size_t(qMax(samples, 1))]();
    b.m_mixingSamples = quint32(qMax(samples, 0));
    b.m_mwAdaptedMediaBuffer = b.m_mixedMediaBuffer;
    const QSharedPointer<MediaCodec> &codec = m_deviceInfo->codec;
    if (codec && !codec->info.isDummy) {
        if (b.m_encodedMediaBuffer != b.m_fixedEncodedMediaBuffer)
            delete[] b.m_encodedMediaBuffer;
        b.m_encodedMediaBuffer = b.m_fixedEncodedMediaBuffer = nullptr;
        b.m_fixedEncodedMediaBuffer = new char[size_t(qMax(size, 1))]();
        b.m_encodedMediaBuffer = b.m_fixedEncodedMediaBuffer;
    }
    return 0;
}

void VirtualAudioOutputDevice::postRead()
{
    VirtualOutputDevice::postRead();
    // Nothing is mixed in a silent tick, so without the reset the levels of the last audible
    // packet would stay.
    if (m_silence)
        ResetAudioLevels(m_channelPeakLevels, m_currentLevels, m_maxLevels, channelCount);
}

void VirtualAudioOutputDevice::mixData(int count)
{
    MediaBuffers &b = m_mediaBuffers;
    // The two sizes are set at different places; the smaller one keeps every loop within the
    // accumulators.
    const unsigned n = qMin(b.m_AudioUnencodedBufferSizeInSamples, b.m_mixingSamples);
    // A count below 1 is refused here because mixVectorData() divides by it.
    if (!b.piMixingAudioBuf || !b.m_mixedMediaBuffer || count < 1)
        return;
    // The inputs are added onto the accumulators, so sums left from the previous packet must be
    // cleared first.
    memset(b.piMixingAudioBuf, 0, sizeof(qint32) * n);
    memset(m_currentLevels, 0, sizeof m_currentLevels);
    memset(m_maxLevels, 0, sizeof m_maxLevels);
    mixVectorData(m_format.bytesPerSample, m_format.channels, count, n);
    b.m_mwAdaptedMediaBuffer = b.m_mixedMediaBuffer;
}

// Summing happens in 32 bits and saturation only at the end, so loud inputs that cancel each other
// out aren't clipped on the way.
void VirtualAudioOutputDevice::mixVectorData(unsigned width, unsigned channels, int count, unsigned n)
{
    MediaBuffers &b = m_mediaBuffers;
    qint32 *acc = b.piMixingAudioBuf;
    unsigned char error = 0;
    for (int k = 0; k < maxInputDevices; ++k) {
        // A slot that delivered nothing this time may still hold an older packet, which must not
        // be mixed in again.
        if (!m_delivered[k] || !b.pcTmpBuf[k])
            continue;
        const char *in = b.pcTmpBuf[k];
        for (unsigned p = 0; p < n; ++p)
            acc[p] += getSampleAtPosition(in, p, width, n, true, true, error);
    }
    // Measures the raw sums, since the gain control below needs each channel's peak before any
    // scaling.
    ComputeAudioMaxLevels(width, channels, acc, int(n), m_channelPeakLevels, m_currentLevels, m_maxLevels);
    char *out = b.m_mixedMediaBuffer;
    if (isAgcEnabled()) {
        // With gain control on, the sum is not divided by the count and the volume level is not
        // applied; the gain alone sets the loudness.
        applyOverAllAGC(width, channels, n, acc, m_maxLevels, m_agcDynamicRange, m_agcMaxRate, m_agcStep, m_agcGains);
        for (unsigned p = 0; p < n; ++p)
            setSampleAtPosition(out, int(saturate(acc[p], width)), p, width, n, true, true);
    } else {
        const qint64 volume = getVolumeLevel();
        for (unsigned p = 0; p < n; ++p)
            setSampleAtPosition(out,
                                int(saturate(qint64(acc[p] / count) * volume / 100, width)),
                                p,
                                width,
                                n,
                                true,
                                true);
    }
    // Takes the levels again from the finished output, so what is reported reflects the gain or
    // volume applied.
    ReportAudioPeakLevels(width, channels, out, int(n), m_channelPeakLevels, m_currentLevels, m_maxLevels);
}

// Keeps one gain per channel, cutting it at once when the signal is too loud and raising it slowly
// otherwise. With a target of 16000 and a gain of 1.0, a peak of 20000 drops the gain to 0.8. A
// following peak of 4000 would allow 4.0, but the gain only moves by the step of 1.05 to 0.84.
void VirtualAudioOutputDevice::applyOverAllAGC(unsigned width,
                                               unsigned channels,
                                               unsigned n,
                                               qint32 *accumulators,
                                               const int *maxima,
                                               double dynamicRange,
                                               double maxRate,
                                               double step,
                                               double *gains)
{
    const double M = getMaxValueForWidth(width, true);
    const double target = dynamicRange * M;
    // Channels beyond channelCount have no gain of their own and keep their sums unscaled.
    const unsigned c = qMin<unsigned>(channels, channelCount);
    for (unsigned ch = 0; ch < c; ++ch) {
        const double peak = maxima[ch];
        // A silent channel has no peak to divide by. It gets a large wish instead, which maxRate
        // then limits.
        const double wanted = peak > 0 ? target / peak : M;
        double g = gains[ch];
        if (g == 0) {
            g = 1.0;
        } else {
            const double limit = qMin(wanted, maxRate);
            if (peak * g > target)
                g = limit;
            else if (g < limit)
                g *= step;
        }
        gains[ch] = g;
        bool overflow = false;
        // Samples are interleaved, so stepping by the channel count stays on one channel: for
        // stereo, channel 1 visits 1, 3, 5.
        for (unsigned p = ch; p < n; p += channels) {
            const double product = accumulators[p] * g;
            if (product > M)
                overflow = true;
            // Converting a double outside the 32-bit range to an integer is undefined, hence the
            // clamp. Narrowing to the sample width is left to saturate() in mixVectorData().
            accumulators[p] = qint32(qBound(-2147483648.0, std::trunc(product), 2147483647.0));
        }
        if (overflow)
            qDebug() << AudioTexts::agcOverflow;
    }
}

void VirtualAudioOutputDevice::adaptMWareToMediaFormat()
{
    MediaBuffers &b = m_mediaBuffers;
    TalAudioCodec *codec = audioCodec(m_deviceInfo->codec);
    // If there is no audio codec or the format already fits, the codec side shares the mixed data.
    // The ownership flag is cleared because no new buffer was made.
    if (!codec || (codec->inputMatches(&m_format) && codec->pcmLittleEndian && codec->pcmSigned)) {
        b.m_codecAdaptedMediaBuffer = b.m_mwAdaptedMediaBuffer;
        m_adaptationOwnsBuffer = false;
        return;
    }
    quint32 bytes = 0;
    char *converted = convert(b.m_mwAdaptedMediaBuffer,
                              b.m_mwAdaptedMediaBufferSize,
                              m_format.sampleRate,
                              m_format.bytesPerSample,
                              m_format.channels,
                              codec->info.sampleRate,
                              codec->encoderInputBytesPerSample,
                              codec->info.channels,
                              &bytes);
    // A failed conversion falls back to the fixed buffer, so the pointer stays valid for the steps
    // that follow.
    if (!converted) {
        b.m_codecAdaptedMediaBuffer = b.m_fixedCodecAdaptedMediaBuffer;
        m_adaptationOwnsBuffer = false;
        return;
    }
    // The codec side keeps its fixed size; a shorter conversion is padded with silence.
    if (bytes < b.m_codecAdaptedMediaBufferSize) {
        // The new buffer starts zeroed, and zero is silence in signed PCM: if 600 of 640 bytes
        // were converted, the last 40 are silent.
        char *padded = new char[b.m_codecAdaptedMediaBufferSize]();
        memcpy(padded, converted, bytes);
        delete[] converted;
        converted = padded;
    }
    b.m_codecAdaptedMediaBuffer = converted;
    m_adaptationOwnsBuffer = true;
    // Only raising the rate calls for the filter here, since it leaves mirror images above the old
    // half rate. The filter works on the codec-side buffer, so that pointer has to be set first.
    if (codec->info.sampleRate > unsigned(m_format.sampleRate))
        applyLowPassFilter();
}

void VirtualAudioOutputDevice::applyLowPassFilter()
{
    TalAudioCodec *codec = audioCodec(m_deviceInfo->codec);
    if (!codec || !canLowPass(getLogger(), codec->info.channels, unsigned(codec->encoderInputBytesPerSample)))
        return;
    lowPass(m_mediaBuffers.m_codecAdaptedMediaBuffer,
            quint64(codec->info.sampleRate) * m_deviceInfo->m_deviceUsecsPerPkt / 1000000u);
}

void VirtualAudioOutputDevice::applyLowPassFilterAdapted()
{
    if (!canLowPass(getLogger(), m_format.channels, m_format.bytesPerSample))
        return;
    // Works directly on the mixed buffer, which is also the adapted one once mixData() has run.
    lowPass(m_mediaBuffers.m_mixedMediaBuffer,
            quint64(m_format.sampleRate * m_deviceInfo->m_deviceUsecsPerPkt / 1000000.0));
}
