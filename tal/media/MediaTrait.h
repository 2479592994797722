// What a ring element's media looks like, as far as codecs are concerned.
#pragma once

#include <QtCore/QSharedPointer>

class MediaCodec;

class MediaTrait
{
public:
    virtual ~MediaTrait() = default;
    virtual bool matchesCodecInput(QSharedPointer<MediaCodec> codec) const = 0;
    virtual bool matchesCodecOutput(QSharedPointer<MediaCodec> codec) const = 0;
};
