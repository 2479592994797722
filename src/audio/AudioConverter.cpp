/*
 * Converts PCM between sample rates, sample widths and channel counts. prepare derives the ratio,
 * the gain and the output size from the two formats; run clears the output and picks one of three
 * loops by the ratio. The loops fetch frames as integers with readFrames, fit the channels with
 * mapped and pack the result with writeFrame. These helpers use the source and destination
 * pointers that are set only during run, so an object handles one conversion at a time.
 */
#include "AudioConverter.h"

#include "AudioDspTexts.h"

#include <QtCore/QDebug>

#include <cmath>
#include <cstring>

AudioConverter::AudioConverter()
    : source(nullptr)
    , destination(nullptr)
    , ratio(1.0f)
    , position(0)
    , carry(1.0f)
    , sourceBytes(0)
    , destinationBytes(0)
    , gain(1.0f)
{
}

AudioConverter::~AudioConverter() = default;

// Sets the members that run relies on, so it must come first with the same formats. It writes
// dst->length but never touches the sample data.
bool AudioConverter::prepare(const Audio *src, Audio *dst, quint32 &bufferSize)
{
    if (!src || !dst)
        return false;
    // Integer division: a width below 8 bits becomes 0 bytes and is refused below.
    sourceBytes = src->bitsPerSample / 8;
    destinationBytes = dst->bitsPerSample / 8;
    // The set-up divides by all of these.
    if (src->sampleRate <= 0 || dst->sampleRate <= 0 || sourceBytes <= 0 || destinationBytes <= 0 || src->channels <= 0
        || dst->channels <= 0) {
        dst->length = 0;
        return false;
    }
    // Source frames per output frame: 16000 to 8000 Hz gives 2, 8000 to 16000 Hz gives 0.5.
    ratio = float(src->sampleRate / dst->sampleRate);

    // From 8 to 16 bits the gain is 256 * 0.5 = 128, so 100 becomes 12800; from 16 to 8 bits it is
    // 0.5 / 256, and 12800 becomes 25.
    if (dst->bitsPerSample > src->bitsPerSample)
        gain = float(std::ldexp(1.0, dst->bitsPerSample - src->bitsPerSample) * 0.5);
    else if (dst->bitsPerSample < src->bitsPerSample)
        gain = float(0.5 / std::ldexp(1.0, src->bitsPerSample - dst->bitsPerSample));
    else
        gain = 1.0f;

    // An incomplete frame at the end of the source is not counted.
    const quint32 sourceFrames = src->length / quint32(sourceBytes * src->channels);
    if (ratio != 1.0f) {
        // downSample adds up source frames, so the sum has to be scaled back: at ratio 2 two
        // frames of weight 1 are added and halved.
        if (ratio > 1.0f)
            gain = gain / ratio;
        const float length = float(destinationBytes * dst->channels) / ratio * float(sourceFrames);
        dst->length = quint32(length);
        // With 16-bit output an odd length such as 161 gets a buffer of 162 bytes; dst->length
        // keeps the 161.
        bufferSize = dst->length + dst->length % quint32(destinationBytes);
    } else {
        dst->length = quint32(destinationBytes) * sourceFrames * quint32(dst->channels);
        bufferSize = dst->length;
    }
    return true;
}

void AudioConverter::run(const Audio *src, Audio *dst, quint32 bufferSize)
{
    source = src;
    destination = dst;
    position = 0;
    carry = 1.0f;
    // A loop returns early when the source runs out; the rest of the output then stays zero.
    std::memset(dst->data, 0, bufferSize);

    // Sized once per format: assign keeps the capacity.
    frames.assign(size_t(2 * src->channels), 0);
    values.assign(size_t(dst->channels), 0.0);
    const quint32 sourceFrames = src->length / quint32(sourceBytes * src->channels);
    const quint32 outputFrames = dst->length / quint32(destinationBytes * dst->channels);
    if (ratio > 1.0f)
        downSample(outputFrames);
    else if (ratio < 1.0f)
        upSample(outputFrames, sourceFrames);
    else
        sameRate(outputFrames);

    source = nullptr;
    destination = nullptr;
}

// Allocates the output with new[], and the caller has to delete[] it. Whatever dst->data pointed
// to before is overwritten, not freed. On failure it is null.
bool AudioConverter::Convert(const Audio *src, Audio *dst)
{
    quint32 bufferSize = 0;
    if (!prepare(src, dst, bufferSize)) {
        if (dst)
            dst->data = nullptr;
        return false;
    }
    dst->data = new char[bufferSize];
    run(src, dst, bufferSize);
    return true;
}

// Writes into the caller's buffer and allocates no output. A failure sets dst->length to 0 and
// leaves dst->data in place, so the buffer can be used again.
bool AudioConverter::ConvertInto(const Audio *src, Audio *dst, quint32 capacity)
{
    quint32 bufferSize = 0;
    if (!prepare(src, dst, bufferSize) || !dst->data || bufferSize > capacity) {
        if (dst)
            dst->length = 0;
        return false;
    }
    run(src, dst, bufferSize);
    return true;
}

// Lets a caller size the buffer for ConvertInto. It works on a copy, so dst keeps its length, but
// dst must not be null. 0 means a refused format or an empty source.
quint32 AudioConverter::requiredBytes(const Audio *src, const Audio *dst)
{
    AudioConverter sizing;
    Audio out = *dst;
    quint32 bufferSize = 0;
    return sizing.prepare(src, &out, bufferSize) ? bufferSize : 0;
}

// Decodes count frames from position on into frames, centred on zero. It does not advance
// position; the loops do that. False, with nothing read, when the frames would go past the end of
// the source.
bool AudioConverter::readFrames(int count)
{
    const int channels = source->channels;
    // Computed in 64 bits, so that a large position cannot overflow the product.
    const qint64 end = (qint64(position) + count) * sourceBytes * channels;
    if (count <= 0 || end > qint64(source->length))
        return false;
    if (frames.size() < size_t(count * channels))
        frames.resize(size_t(count * channels));
    const auto *bytes =
        reinterpret_cast<const unsigned char *>(source->data) + qint64(position) * sourceBytes * channels;
    for (int k = 0; k < count * channels; ++k, bytes += sourceBytes) {
        int value = 0;
        if (sourceBytes == 1) {
            // Unsigned samples have their middle at 128: 128 becomes 0, and 0 becomes -128.
            value = source->isSigned ? int(qint8(bytes[0])) : int(bytes[0]) - 128;
        } else if (sourceBytes == 2 || sourceBytes == 3) {
            if (!source->littleEndian) {
                qDebug() << AudioDspTexts::bigEndianNotSupported;
            } else if (sourceBytes == 2) {
                const int raw = bytes[0] | (bytes[1] << 8);
                value = source->isSigned ? int(qint16(raw)) : raw - 32768;
            } else {
                const int raw = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
                // The xor and subtraction extend the sign of a 24-bit value: 0xFFFFFF becomes
                // 0x7FFFFF - 0x800000 = -1.
                value = source->isSigned ? (raw ^ 0x800000) - 0x800000 : raw - 8388608;
            }
        }
        frames[size_t(k)] = value;
    }
    return true;
}

// Equal counts map one to one, extra output channels repeat the first source channel, and fewer
// output channels get the mean of the first two. Reading frame[1] is valid there, since the source
// then has at least two.
double AudioConverter::mapped(const int *frame, int channel) const
{
    if (destination->channels == source->channels)
        return frame[channel];
    if (destination->channels > source->channels)
        return frame[0];
    return (double(frame[0]) + double(frame[1])) * 0.5;
}

void AudioConverter::writeFrame(quint32 index, const double *frameValues)
{
    const int channels = destination->channels;
    auto *out = reinterpret_cast<unsigned char *>(destination->data) + (qint64(index) * channels) * destinationBytes;
    for (int c = 0; c < channels; ++c, out += destinationBytes) {
        const auto v = qint64(std::trunc(double(gain) * frameValues[c]));
        // Low byte first. The cases fall through on purpose: a 3-byte sample writes bytes 2, 1 and
        // 0, a 2-byte sample 1 and 0.
        switch (destinationBytes) {
        case 3:
            out[2] = uchar(v >> 16);
            Q_FALLTHROUGH();
        case 2:
            out[1] = uchar(v >> 8);
            Q_FALLTHROUGH();
        case 1:
            out[0] = uchar(v);
            break;
        default:
            break;
        }
    }
}

void AudioConverter::sameRate(quint32 outputFrames)
{
    for (quint32 i = 0; i < outputFrames; ++i) {
        if (!readFrames(1))
            return;
        for (int c = 0; c < destination->channels; ++c)
            values[size_t(c)] = mapped(frames.data(), c);
        writeFrame(i, values.data());
        ++position;
    }
}

void AudioConverter::downSample(quint32 outputFrames)
{
    const float r = ratio;
    const int channels = source->channels;
    for (quint32 i = 0; i < outputFrames; ++i) {
        // The share of the frame at position that the previous output frame left unused; 1 means a
        // fresh frame.
        const float w = carry;
        const int n = int(1.0f - w + r + 0.5f);
        std::fill(values.begin(), values.end(), 0.0);
        if (!readFrames(n))
            return;
        // At ratio 1.5 the first output takes frame 0 whole and half of frame 1; the second takes
        // the other half and frame 2 whole.
        for (int k = 0; k < n; ++k) {
            float weight = 1.0f;
            if (k == 0)
                weight = w;
            else if (k == n - 1)
                weight = 1.0f - w + r - float(n - 1);
            const int *frame = frames.data() + k * channels;
            for (int c = 0; c < destination->channels; ++c)
                values[size_t(c)] += mapped(frame, c) * weight;
        }
        const float next = float(n - 1) - (1.0f - w + r) + 1.0f;
        if (next == 0.0f) {
            position += n;
            carry = 1.0f;
        } else {
            // The last frame is only partly used, so position stays on it and carry keeps the
            // remainder for the next output frame.
            position += n - 1;
            carry = next;
        }
        writeFrame(i, values.data());
    }
}

void AudioConverter::upSample(quint32 outputFrames, quint32 sourceFrames)
{
    const int channels = source->channels;
    qint64 previous = -1;
    for (quint32 i = 0; i < outputFrames; ++i) {
        // Computed from i each time rather than added up, so rounding errors do not accumulate. At
        // ratio 0.5, output 3 falls on 1.5: source frame 1, fraction 0.5.
        const float m = float(i) * ratio;
        const float o = std::floor(m);
        const float f = m - o;
        const auto index = qint64(o);
        // Neighbouring outputs often share a source frame, which is then not decoded again.
        if (index != previous) {
            bool read;
            if (index + 1 < qint64(sourceFrames)) {
                position = int(index);
                read = readFrames(2);
            } else {
                // The last source frame has no successor, so it is copied into the second slot and
                // the value is held to the end.
                position = int(sourceFrames) - 1;
                read = sourceFrames > 0 && readFrames(1);
                if (read)
                    std::memcpy(frames.data() + channels, frames.data(), size_t(channels) * sizeof(int));
            }
            if (!read)
                return;
            previous = index;
        }
        const int *first = frames.data();
        const int *second = frames.data() + channels;
        for (int c = 0; c < destination->channels; ++c) {
            if (destination->channels >= channels) {
                values[size_t(c)] = mapped(first, c);
            } else {
                const double a = mapped(first, c);
                // Linear interpolation: 100 and 200 with a fraction of 0.5 give 150.
                values[size_t(c)] = f == 0.0f ? a : a + double(f) * (mapped(second, c) - a);
            }
        }
        writeFrame(i, values.data());
    }
}
