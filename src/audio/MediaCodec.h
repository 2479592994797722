// Abstract codec: the operations the media devices call from their threads.
#pragma once

#include "CodecParams.h"
#include "EncodingParams.h"
#include "MediaCodecInfo.h"

#include <QtCore/QObject>

class Logger;
class MediaInfo;
class MediaTrait;

class MediaCodec : public QObject
{
    Q_OBJECT
public:
    MediaCodec(const MediaCodecInfo &info, Logger *logger);

    virtual bool allowsPTime(unsigned usecs);
    // Consumes p->inputBytes of linear PCM; returns the coded bytes written.
    virtual long encode(short *pcm, char *out, EncodingParams *p) = 0;
    // Decodes one received packet; returns the linear bytes produced.
    virtual long decode(short *pcmOut, char *in, int inLen, EncodingParams *p) = 0;
    virtual void decoder_stop() = 0;
    virtual void encoder_stop() = 0;
    virtual bool inputMatches(const MediaInfo *format) const = 0;
    virtual bool outputMatches(const MediaInfo *format) const = 0;

    bool inputMatches(const MediaTrait *trait) const;
    bool outputMatches(const MediaTrait *trait) const;

    MediaCodecInfo info;
    CodecParams params;
    Logger *logger; // not owned

private:
    QSharedPointer<MediaCodec> unownedSelf() const;
};
