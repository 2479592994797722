// What a ring element's media looks like, as far as codecs are concerned.
// The element rings store a trait as a fixed-size byte image of its fields.
#pragma once

#include <QtCore/QSharedPointer>

#include <cstring>

class MediaCodec;

class MediaTrait
{
public:
    virtual ~MediaTrait() = default;
    virtual bool matchesCodecInput(QSharedPointer<MediaCodec> codec) const = 0;
    virtual bool matchesCodecOutput(QSharedPointer<MediaCodec> codec) const = 0;
    virtual void initFromCodec(QSharedPointer<MediaCodec>)
    {
    }
    // The trait's image: `size` bytes written to or read from `image` (size is the trait size).
    virtual void writeImage(char *image, quint32 size) const
    {
        memset(image, 0, size);
    }
    virtual void readImage(const char *, quint32)
    {
    }
};
