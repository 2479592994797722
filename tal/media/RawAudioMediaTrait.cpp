/*
 * Compares a raw audio format with the linear side of a codec, takes it over from a codec, and
 * stores it as a six-byte image that readImage can load again.
 */
#include "RawAudioMediaTrait.h"

#include "TalAudioCodec.h"

#include <cstring>

namespace
{
// Bytes per linear sample on the codec's input (encoder) or output (decoder) side.
int sideWidth(const QSharedPointer<MediaCodec> &codec, bool input)
{
    if (const auto *audio = dynamic_cast<const TalAudioCodec *>(codec.data()))
        return input ? audio->encoderInputBytesPerSample : audio->decodedBytesPerSample;
    return codec->info.bytesPerSample;
}
} // namespace

bool RawAudioMediaTrait::matchesCodecInput(QSharedPointer<MediaCodec> codec) const
{
    // The compared width is the product: sampleWidth 2 with widthFactor 2 matches a codec side of
    // 4 bytes.
    return codec && channels == codec->info.channels && sampleWidth * widthFactor == sideWidth(codec, true);
}

bool RawAudioMediaTrait::matchesCodecOutput(QSharedPointer<MediaCodec> codec) const
{
    return codec && channels == codec->info.channels && sampleWidth * widthFactor == sideWidth(codec, false);
}

void RawAudioMediaTrait::initFromCodec(QSharedPointer<MediaCodec> codec)
{
    if (!codec)
        return;
    channels = codec->info.channels;
    sampleWidth = codec->info.bytesPerSample;
    widthFactor = 1;
}

void RawAudioMediaTrait::writeImage(char *image, quint32 size) const
{
    // Channels, sampleWidth, then widthFactor in the machine's own byte order; a smaller size cuts
    // the image short.
    char fields[6] = {char(channels), char(sampleWidth)};
    memcpy(fields + 2, &widthFactor, 4);
    memset(image, 0, size);
    memcpy(image, fields, qMin<size_t>(size, sizeof fields));
}

void RawAudioMediaTrait::readImage(const char *image, quint32 size)
{
    // A cut image leaves the trait unchanged.
    if (size < 6)
        return;
    channels = quint8(image[0]);
    sampleWidth = quint8(image[1]);
    memcpy(&widthFactor, image + 2, 4);
}
