// Opus through libopus, VoIP application.
#pragma once

#include "TalAudioCodec.h"

// Declared here so that users of this header do not need opus.h.
struct OpusEncoder;
struct OpusDecoder;

class OpusCodec : public TalAudioCodec
{
    Q_OBJECT
public:
    // In bits per second, applied once when the encoder is created.
    static constexpr int Bitrate = 12000;
    // The longest packet time allowsPTime accepts, 120 ms.
    static constexpr int MaxPacketUsecs = 120000;

    OpusCodec(const MediaCodecInfo &info, Logger *logger, int unused = 0);
    ~OpusCodec() override;

    bool allowsPTime(unsigned usecs) override;
    long encode(short *pcm, char *out, EncodingParams *p) override;
    long decode(short *pcmOut, char *in, int inLen, EncodingParams *p) override;
    void decoder_stop() override;
    void encoder_stop() override;
    long long getUsecsInBuffer(signed char *buf, unsigned long long len) override;

private:
    // Both are owned and stay null if libopus could not create them.
    OpusEncoder *encoder = nullptr;
    OpusDecoder *decoder = nullptr;
};
