/*
 * Compares offered formats with the codec's own and converts PCM byte counts to time, both from
 * the info given at construction.
 */
#include "TalAudioCodec.h"

#include "AudioMediaInfo.h"

TalAudioCodec::TalAudioCodec(const MediaCodecInfo &info, Logger *logger)
    : MediaCodec(info, logger)
    , decodedBytesPerSample(info.bytesPerSample)
    , encoderInputBytesPerSample(info.bytesPerSample)
    , pcmLittleEndian(true)
    , pcmSigned(true)
{
}

bool TalAudioCodec::inputMatches(const MediaInfo *format) const
{
    // A null pointer or a format that is not audio casts to null and so does not match.
    const auto *audio = dynamic_cast<const AudioMediaInfo *>(format);
    return audio && static_cast<unsigned>(audio->sampleRate) == info.sampleRate
        && audio->bytesPerSample == info.bytesPerSample && audio->channels == info.channels;
}

bool TalAudioCodec::outputMatches(const MediaInfo *format) const
{
    return inputMatches(format);
}

quint64 TalAudioCodec::transformBytesToMicroseconds(unsigned bytes) const
{
    const quint64 perSecond = quint64(info.bytesPerSample) * info.sampleRate * info.channels;
    // 320 bytes of 8 kHz 16-bit mono give 20000. The product is 64-bit because it passes 32 bits
    // from 4295 bytes on.
    return quint64(bytes) * 1000000u / perSecond;
}
