// iLBC (RFC 3951) over the project's own coder: 20 ms (160 samples <-> 38 bytes) and
// 30 ms (240 samples <-> 50 bytes) frames at 8 kHz.
#pragma once

#include "IlbcDecoder.h"
#include "IlbcEncoder.h"
#include "TalAudioCodec.h"

#include <optional>

class iLBC_Codec : public TalAudioCodec
{
    Q_OBJECT
public:
    static constexpr int Frame20Bytes = 38;
    static constexpr int Frame30Bytes = 50;

    iLBC_Codec(const MediaCodecInfo &info, Logger *logger);

    long encode(short *pcm, char *out, EncodingParams *p) override;
    long decode(short *pcmOut, char *in, int inLen, EncodingParams *p) override;
    void decoder_stop() override
    {
    }
    void encoder_stop() override
    {
    }
    long long getUsecsInBuffer(signed char *buf, unsigned long long len) override;

    void encoder_init();
    void decoder_init();
    // One frame with a chosen coder; returns the bytes written.
    int encodeFrame(ilbc::IlbcEncoder &coder, const short *pcm, char *out);
    // One frame with a chosen coder: mode 1 decodes, mode 0 conceals a lost frame; returns the samples written.
    int decodeFrame(ilbc::IlbcDecoder &coder, short *pcmOut, const char *in, int inLen, int mode);

private:
    // Optional only so that the init operations can make them afresh.
    std::optional<ilbc::IlbcEncoder> encoder30;
    std::optional<ilbc::IlbcEncoder> encoder20;
    std::optional<ilbc::IlbcDecoder> decoder30;
    std::optional<ilbc::IlbcDecoder> decoder20;
    unsigned char scratch[Frame30Bytes] = {};
    int lastFrameSize = 0;
};
