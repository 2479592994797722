// Pass-through codec for raw linear PCM: the devices move the buffers themselves.
#pragma once

#include "TalAudioCodec.h"

class DummyAudioCodec : public TalAudioCodec
{
    Q_OBJECT
public:
    DummyAudioCodec(const MediaCodecInfo &info, Logger *logger);

    bool allowsPTime(unsigned usecs) override;
    long encode(short *pcm, char *out, EncodingParams *p) override;
    long decode(short *pcmOut, char *in, int inLen, EncodingParams *p) override;
    void decoder_stop() override;
    void encoder_stop() override;
    long long getUsecsInBuffer(signed char *buf, unsigned long long len) override;
};
