// The pass-through codec of a raw PCM format, for devices that carry linear audio.
#pragma once

#include "DummyAudioCodec.h"
#include "MediaCodecInfo.h"

#include <QtCore/QSharedPointer>

inline QSharedPointer<MediaCodec> makeDummyAudioCodec(Logger *logger, int rate, int bytesPerSample, int channels)
{
    MediaCodecInfo info(MediaCodecInfo::DummyPayloadType,
                        QStringLiteral("DUMMY"),
                        unsigned(rate),
                        static_cast<unsigned char>(bytesPerSample),
                        static_cast<unsigned char>(channels),
                        true);
    info.anyPacketTime = true;
    return QSharedPointer<MediaCodec>(new DummyAudioCodec(info, logger));
}
