/*
 * Reads, writes, scales, measures, filters and converts raw PCM samples for audio devices. Most of
 * the sample work goes through getSampleAtPosition and setSampleAtPosition, which turn 1 to 4
 * bytes into an int and back; values that may have outgrown their width pass through saturate
 * first. Counts are in samples over all the interleaved channels, not in frames or bytes. The
 * low-pass filter keeps its history in the device between calls, and init() must run before it,
 * since the coefficients are zero until then.
 */
#include "VirtualAudioDevice.h"

#include "AudioTexts.h"
#include "MediaLog.h"
#include "TalResultCodes.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// Symmetric around the centre tap, so the filter delays the signal by 8 samples without distorting
// its phase.
constexpr double lowPassCoefficients[VirtualAudioDevice::lowPassTaps] = {0,
                                                                         -0.0041087379,
                                                                         0,
                                                                         0.0424413182,
                                                                         0,
                                                                         -0.1490350966,
                                                                         0,
                                                                         0.6131383504,
                                                                         1.0,
                                                                         0.6131383504,
                                                                         0,
                                                                         -0.1490350966,
                                                                         0,
                                                                         0.0424413182,
                                                                         0,
                                                                         -0.0041087379,
                                                                         0};
// The sum of the taps above: 1 + 2 * (0.6131 - 0.1490 + 0.0424 - 0.0041) is about 2.0049. Dividing
// by it keeps a constant signal at its level; change it together with the taps.
constexpr double lowPassNormalisation = 2.004871668;

// A little-endian signed sample of `width` bytes; 0 for widths above 4 or no data.
inline qint32 readLe(const char *data, unsigned index, unsigned width)
{
    if (!data || width == 0 || width > 4)
        return 0;
    unsigned char error = 0;
    // Passing index + 1 as the count satisfies the position check, so the caller must keep the
    // index inside the buffer.
    return VirtualAudioDevice::getSampleAtPosition(data, index, width, index + 1, true, true, error);
}

// Walks interleaved samples and leaves, per channel, the magnitude of its last sample in current
// and the largest one in maximum. Both arrays need room for min(channels, channelCount) entries;
// samples of channels beyond that are skipped.
template<typename Read>
void scanPeaks(unsigned channels, int count, int *current, int *maximum, Read read)
{
    const unsigned c = qMin<unsigned>(channels, VirtualAudioDevice::channelCount);
    for (unsigned ch = 0; ch < c; ++ch) {
        current[ch] = 0;
        maximum[ch] = 0;
    }
    // Also keeps the modulo below from dividing by zero channels.
    if (c == 0)
        return;
    for (int i = 0; i < count; ++i) {
        const unsigned ch = unsigned(i) % channels;
        if (ch >= c)
            continue;
        const qint64 v = read(unsigned(i));
        // The magnitude of the lowest 32-bit sample, 2147483648, does not fit an int, so it is
        // taken in 64 bits and capped at 2147483647.
        const int a = int(qMin<qint64>(std::llabs(v), 0x7fffffff));
        current[ch] = a;
        if (a > maximum[ch])
            maximum[ch] = a;
    }
}
} // namespace

VirtualAudioDevice::VirtualAudioDevice()
    : m_converter(new AudioConverter)
{
    // The info points back at this object, which holds because devices can't be copied.
    m_audioDeviceInfo.owner = this;
}

VirtualAudioDevice::~VirtualAudioDevice()
{
    delete m_converter;
}

int VirtualAudioDevice::setVolumeLevel(unsigned short percent)
{
    // Under AGC the manual level is refused and the stored one stays as it was.
    if (isAgcEnabled())
        return TalVolumeUnderAgc;
    m_volumeLevel.store(percent, std::memory_order_relaxed);
    return 0;
}

double VirtualAudioDevice::getChannelPeakLevel(int channel) const
{
    return channel >= 0 && channel < channelCount ? m_channelPeakLevels[channel] : 0;
}

// Loads the filter taps and clears the history, so filtering starts as if after silence. Volume,
// VAD and AGC keep their settings; the argument is ignored.
void VirtualAudioDevice::init(int)
{
    m_audioDeviceInfo.echoRingPosition = 0;
    m_noiseReduction.store(false);
    memcpy(m_lowPassCoefficients, lowPassCoefficients, sizeof m_lowPassCoefficients);
    memset(m_lowPassHistory, 0, sizeof m_lowPassHistory);
}

// Position and count are in samples. The error is 1 for a position past the count, 2 for a null
// buffer and 3 for a width above 4, checked in that order; a width of 0 reads as 0 without an
// error.
int VirtualAudioDevice::getSampleAtPosition(const char *buf,
                                            unsigned pos,
                                            unsigned width,
                                            unsigned count,
                                            bool littleEndian,
                                            bool isSigned,
                                            unsigned char &error)
{
    if (pos >= count) {
        error = 1;
        return 0;
    }
    if (!buf) {
        error = 2;
        return 0;
    }
    if (width > 4) {
        error = 3;
        return 0;
    }
    error = 0;
    if (width == 0)
        return 0;
    const auto *p = reinterpret_cast<const unsigned char *>(buf) + size_t(pos) * width;
    quint32 value = 0;
    for (unsigned i = 0; i < width; ++i) {
        // Bytes are taken from the most significant down, whichever order they are stored in.
        const unsigned char byte = littleEndian ? p[width - 1 - i] : p[i];
        value = (value << 8) | byte;
    }
    const unsigned char top = littleEndian ? p[width - 1] : p[0];
    // Fills the upper bytes with the sign: little-endian FE FF gives 0xFFFE, then 0xFFFFFFFE,
    // which is -2. Width 4 has no upper bytes, and a shift by 32 would be undefined.
    if (isSigned && (top & 0x80) && width < 4)
        value |= ~quint32(0) << (8 * width);
    return qint32(value);
}

int VirtualAudioDevice::setSampleAtPosition(char *buf,
                                            int value,
                                            unsigned pos,
                                            unsigned width,
                                            unsigned count,
                                            bool littleEndian,
                                            bool isSigned)
{
    // The range is checked before the position and the buffer, so 4 wins over the other codes. A
    // refused value leaves the buffer untouched.
    if (width >= 1 && width <= 4) {
        const qint64 v = value;
        if (isSigned) {
            if (v < getMinValueForWidth(width, true) || v > getMaxValueForWidth(width, true))
                return 4;
        } else if (width < 4 && v > (qint64(1) << (8 * width)) - 1) {
            return 4;
        }
    }
    if (pos >= count)
        return 1;
    if (!buf)
        return 2;
    if (width > 4)
        return 3;
    auto *p = reinterpret_cast<unsigned char *>(buf) + size_t(pos) * width;
    const auto bits = quint32(value);
    // Stores the low `width` bytes of the two's complement value: -2 at width 2 becomes FE FF in
    // little-endian order.
    for (unsigned i = 0; i < width; ++i) {
        const auto byte = static_cast<unsigned char>(bits >> (8 * i));
        if (littleEndian)
            p[i] = byte;
        else
            p[width - 1 - i] = byte;
    }
    return 0;
}

// Width 2 gives 32767 signed and 65535 unsigned. The unsigned 4-byte maximum does not fit the
// return type and comes back as -1, all bits set, so it can't serve as a numeric bound.
qint32 VirtualAudioDevice::getMaxValueForWidth(unsigned width, bool isSigned)
{
    if (width == 0)
        return 0;
    if (width >= 4)
        return isSigned ? 0x7fffffff : qint32(0xffffffffu);
    return isSigned ? qint32((1u << (8 * width - 1)) - 1) : qint32((1u << (8 * width)) - 1);
}

qint32 VirtualAudioDevice::getMinValueForWidth(unsigned width, bool isSigned)
{
    if (!isSigned || width == 0)
        return 0;
    if (width >= 4)
        return qint32(0x80000000u);
    // One further from zero than the maximum: -32768 against 32767 at width 2.
    return -qint32(1u << (8 * width - 1));
}

qint64 VirtualAudioDevice::saturate(qint64 value, unsigned width)
{
    // At width 2, 40000 becomes 32767 and -40000 becomes -32768. Without this step
    // setSampleAtPosition would refuse such a value and the old sample would remain.
    return qBound<qint64>(getMinValueForWidth(width, true), value, getMaxValueForWidth(width, true));
}

void VirtualAudioDevice::adjustAudioVolume(unsigned count,
                                           unsigned char width,
                                           unsigned channels,
                                           unsigned short volume,
                                           char *data)
{
    if (count == 0 || volume == 100 || !data || width == 0 || width > 4 || channels == 0)
        return;
    for (unsigned i = 0; i < count; ++i) {
        // The 64-bit product can't overflow, and the division truncates toward zero. At width 2
        // and volume 150, 30000 scales to 45000 and is stored as 32767.
        const qint64 scaled = qint64(readLe(data, i, width)) * volume / 100;
        setSampleAtPosition(data, int(saturate(scaled, width)), i, width, count, true, true);
    }
}

void VirtualAudioDevice::ResetAudioLevels(double *levels, int *current, int *maximum, int count)
{
    for (int i = 0; i < count; ++i) {
        levels[i] = 0;
        current[i] = 0;
        maximum[i] = 0;
    }
}

void VirtualAudioDevice::ReportAudioPeakLevels(unsigned width,
                                               unsigned channels,
                                               const char *data,
                                               int count,
                                               double *levels,
                                               int *current,
                                               int *maximum)
{
    // Must run first: it fills maximum, from which the percentages below are taken.
    ReportAudioPeakLevels_abs(width, channels, data, count, levels, current, maximum);
    const double full = getMaxValueForWidth(width, true);
    const unsigned c = qMin<unsigned>(channels, channelCount);
    // Whole percent of full scale, rounded down: a 16-bit peak of 16384 gives 50. A sample of
    // -32768 comes to just over 100 and still reports 100.
    for (unsigned ch = 0; ch < c; ++ch)
        levels[ch] = full > 0 ? std::floor(double(maximum[ch]) * 100.0 / full) : 0;
}

void VirtualAudioDevice::ReportAudioPeakLevels_abs(unsigned width,
                                                   unsigned channels,
                                                   const char *data,
                                                   int count,
                                                   double *levels,
                                                   int *current,
                                                   int *maximum)
{
    // Only clears the levels; the result is the raw magnitudes in current and maximum, not
    // percentages.
    const unsigned c = qMin<unsigned>(channels, channelCount);
    for (unsigned ch = 0; ch < c; ++ch)
        levels[ch] = 0;
    scanPeaks(channels, count, current, maximum, [&](unsigned i) {
        return readLe(data, i, width);
    });
}

void VirtualAudioDevice::ComputeAudioMaxLevels(unsigned,
                                               unsigned channels,
                                               const qint32 *data,
                                               int count,
                                               double *levels,
                                               int *current,
                                               int *maximum)
{
    const unsigned c = qMin<unsigned>(channels, channelCount);
    for (unsigned ch = 0; ch < c; ++ch)
        levels[ch] = 0;
    // Samples are already 32-bit integers here, so the width plays no part; null data counts as
    // silence.
    scanPeaks(channels, count, current, maximum, [&](unsigned i) {
        return data ? qint64(data[i]) : 0;
    });
}

void VirtualAudioDevice::cpyBytesSwapped(signed char *dst, const signed char *src, unsigned len)
{
    // Reverses the whole range as one value, so call it once per sample. The two buffers must not
    // overlap, or bytes would be overwritten before they are read.
    for (unsigned i = 0; i < len; ++i)
        dst[len - 1 - i] = src[i];
}

bool VirtualAudioDevice::DetectVoiceActivity(int count, const char *data, double threshold, int width)
{
    double mean = 0;
    // Other widths, 4 included, and empty or null input leave the mean at 0, which passes only a
    // threshold of 0 or less.
    if (count > 0 && data && width >= 1 && width <= 3) {
        // Brings each width to the 32-bit scale, so one threshold serves them all: a 16-bit sample
        // of 100 counts as 100 * 65536 = 6553600. The threshold is compared with the mean square,
        // not with an amplitude.
        const double scale = double(1u << (8 * (4 - width)));
        double sum = 0;
        for (int i = 0; i < count; ++i) {
            const double s = double(readLe(data, unsigned(i), unsigned(width))) * scale;
            sum += s * s;
        }
        mean = sum / count;
    }
    return mean >= threshold;
}

void VirtualAudioDevice::lowPass(char *data, quint64 samples)
{
    if (!data)
        return;
    for (quint64 i = 0; i < samples; ++i) {
        // The newest input sits at index 0 and the oldest drops out. The history holds inputs,
        // never outputs, which is why the data can be overwritten in place and a stream may be
        // split over several calls.
        memmove(m_lowPassHistory + 1, m_lowPassHistory, sizeof(double) * (lowPassTaps - 1));
        m_lowPassHistory[0] = double(readLe(data, unsigned(i), 2)) / lowPassNormalisation;
        double out = 0;
        for (int k = 0; k < lowPassTaps; ++k)
            out += m_lowPassCoefficients[k] * m_lowPassHistory[k];
        // The negative taps can push the output to about 1.3 times the input peak, so it has to be
        // saturated before it is stored.
        setSampleAtPosition(data,
                            int(saturate(qint64(std::trunc(out)), 2)),
                            unsigned(i),
                            2,
                            unsigned(i) + 1,
                            true,
                            true);
    }
}

// lowPass itself checks neither condition: it reads 2-byte samples and has a single history, so
// interleaved channels would be mixed into each other. With both wrong, only the channel message
// is logged.
bool VirtualAudioDevice::canLowPass(Logger *logger, unsigned channels, unsigned width)
{
    if (channels != 1) {
        MediaLog::text(logger, TRWL::PRIO_ERROR, QLatin1String(AudioTexts::lowPassNonMono));
        return false;
    }
    if (width != 2) {
        MediaLog::text(logger, TRWL::PRIO_ERROR, QLatin1String(AudioTexts::lowPassNon16));
        return false;
    }
    return true;
}

namespace
{
Audio pcmOf(double rate, int width, int channels, const char *data = nullptr, quint32 bytes = 0)
{
    Audio a;
    a.sampleRate = rate;
    a.bitsPerSample = width * 8;
    a.channels = channels;
    a.length = bytes;
    // The cast only fits the pointer to the Audio field; it is used for source buffers.
    a.data = const_cast<char *>(data);
    return a;
}
} // namespace

char *VirtualAudioDevice::convert(const char *data,
                                  quint32 bytes,
                                  double fromRate,
                                  int fromWidth,
                                  int fromChannels,
                                  double toRate,
                                  int toWidth,
                                  int toChannels,
                                  quint32 *outBytes)
{
    const Audio src = pcmOf(fromRate, fromWidth, fromChannels, data, bytes);
    // The destination goes in without a buffer, and its data and length are read back after the
    // conversion. On failure the caller gets null and a length of 0, so outBytes must not be null.
    Audio dst = pcmOf(toRate, toWidth, toChannels);
    if (!data || !m_converter->Convert(&src, &dst)) {
        *outBytes = 0;
        return nullptr;
    }
    *outBytes = dst.length;
    return dst.data;
}

quint32 VirtualAudioDevice::convertInto(const char *pcm16,
                                        quint32 bytes,
                                        double fromRate,
                                        int fromChannels,
                                        const AudioMediaInfo &to,
                                        std::vector<char> &out)
{
    const Audio src = pcmOf(fromRate, 2, fromChannels, pcm16, bytes);
    Audio dst = pcmOf(to.sampleRate, to.bytesPerSample, to.channels);
    // Asked before converting, so the buffer is large enough beforehand; 0 ends the call with
    // nothing converted.
    const quint32 needed = AudioConverter::requiredBytes(&src, &dst);
    if (!pcm16 || needed == 0)
        return 0;
    if (out.size() < needed)
        out.resize(needed);
    // Set after the resize, which may move the storage. Since the vector never shrinks here, its
    // size can exceed the converted data; only the returned length tells how much is valid.
    dst.data = out.data();
    return m_converter->ConvertInto(&src, &dst, quint32(out.size())) ? dst.length : 0;
}
