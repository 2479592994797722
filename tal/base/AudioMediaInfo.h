// Linear PCM audio format.
#pragma once

#include "MediaInfo.h"

// A PCM format compared and copied by value through the MediaInfo interface. Both operations first
// cast the other object to this class, so null or another class yields false.
class AudioMediaInfo : public MediaInfo
{
public:
    AudioMediaInfo() = default;
    AudioMediaInfo(double sampleRate, unsigned char bytesPerSample, unsigned char channels)
        : sampleRate(sampleRate)
        , bytesPerSample(bytesPerSample)
        , channels(channels)
    {
    }

    int mediaKind() const override
    {
        return kind;
    }
    unsigned char getBytesPerSample() const override
    {
        return bytesPerSample;
    }
    void reset() override
    {
        // Zero is AudioKind, so a reset format still reports itself as audio, only with rate,
        // sample size and channels cleared.
        kind = 0;
        sampleRate = 0;
        bytesPerSample = 0;
        channels = 0;
        extra = 0;
    }
    MediaInfo *clone() const override
    {
        return new AudioMediaInfo(*this);
    }
    bool assign(const MediaInfo *other) override
    {
        const auto *audio = dynamic_cast<const AudioMediaInfo *>(other);
        if (!audio)
            return false;
        *this = *audio;
        // Also true when a format is assigned to itself.
        return true;
    }
    bool equals(const MediaInfo *other) const override
    {
        const auto *audio = dynamic_cast<const AudioMediaInfo *>(other);
        // The sample rate is compared exactly, without tolerance, and a difference in extra alone
        // makes two formats unequal.
        return audio && audio->kind == kind && audio->sampleRate == sampleRate
            && audio->bytesPerSample == bytesPerSample && audio->channels == channels && audio->extra == extra;
    }

    int kind = AudioKind;
    double sampleRate = 0;
    unsigned char bytesPerSample = 0;
    unsigned char channels = 0;
    unsigned char extra = 0;
};
