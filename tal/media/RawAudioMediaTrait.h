// Trait of raw audio: channels and bytes per sample of the linear PCM.
#pragma once

#include "RawMediaTrait.h"

class RawAudioMediaTrait : public RawMediaTrait
{
public:
    static constexpr quint32 traitSize = 16;

    bool matchesCodecInput(QSharedPointer<MediaCodec> codec) const override;
    bool matchesCodecOutput(QSharedPointer<MediaCodec> codec) const override;
    void initFromCodec(QSharedPointer<MediaCodec> codec) override;
    void writeImage(char *image, quint32 size) const override;
    void readImage(const char *image, quint32 size) override;

    quint8 channels = 0;
    quint8 sampleWidth = 0;
    qint32 widthFactor = 0;
};
