/*
 * Identifies encoded media by codec name alone, upper-cased and cut to 19 characters, with one
 * test for input and output. The name also travels as a flat byte image.
 */
#include "EncodedMediaTrait.h"

#include "MediaCodec.h"

#include <cstring>

namespace
{
QByteArray significantName(const QSharedPointer<MediaCodec> &codec)
{
    return codec->info.name.toUpper().toLatin1().left(19);
}
} // namespace

bool EncodedMediaTrait::matchesCodecInput(QSharedPointer<MediaCodec> codec) const
{
    if (!codec)
        return false;
    // The length is bounded, so the comparison stops at the first zero byte or after 19
    // characters.
    return significantName(codec) == QByteArray(codecName, int(strnlen(codecName, sizeof codecName - 1)));
}

bool EncodedMediaTrait::matchesCodecOutput(QSharedPointer<MediaCodec> codec) const
{
    return matchesCodecInput(codec);
}

void EncodedMediaTrait::initFromCodec(QSharedPointer<MediaCodec> codec)
{
    if (!codec)
        return;
    const QByteArray name = significantName(codec);
    // Clearing first removes the tail of a longer earlier name and leaves the closing zero.
    memset(codecName, 0, sizeof codecName);
    memcpy(codecName, name.constData(), size_t(name.size()));
}

void EncodedMediaTrait::writeImage(char *image, quint32 size) const
{
    memset(image, 0, size);
    memcpy(image, codecName, qMin<size_t>(size, sizeof codecName));
}

void EncodedMediaTrait::readImage(const char *image, quint32 size)
{
    memcpy(codecName, image, qMin<size_t>(size, sizeof codecName));
    codecName[sizeof codecName - 1] = 0;
}
