// Trait of encoded media: the codec's upper-case name, 19 characters at most.
#pragma once

#include "MediaTrait.h"

class EncodedMediaTrait : public MediaTrait
{
public:
    static constexpr quint32 traitSize = 32;

    bool matchesCodecInput(QSharedPointer<MediaCodec> codec) const override;
    bool matchesCodecOutput(QSharedPointer<MediaCodec> codec) const override;
    void initFromCodec(QSharedPointer<MediaCodec> codec) override;
    void writeImage(char *image, quint32 size) const override;
    void readImage(const char *image, quint32 size) override;

    char codecName[20] = {};
};
