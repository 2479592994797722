// Speex through libspeex: narrowband, wideband and ultra-wideband coders, the one used chosen per call
// by EncodingParams::mode (2 ultra-wideband, 1 wideband, otherwise narrowband).
#pragma once

#include "TalAudioCodec.h"

#include <speex/speex_bits.h>

// Shares one set of libspeex coders among the Speex variants, whose subclasses supply only frame
// length and quality through the protected constructor.
class Speex_Codec : public TalAudioCodec
{
    Q_OBJECT
public:
    // Upper bound on one encoded packet; the out buffer of encode must have room for it.
    static constexpr int MaxEncodedBytes = 2000;

    ~Speex_Codec() override;

    bool allowsPTime(unsigned usecs) override;
    long encode(short *pcm, char *out, EncodingParams *p) override;
    long decode(short *pcmOut, char *in, int inLen, EncodingParams *p) override;
    void decoder_stop() override;
    void encoder_stop() override;
    long long getUsecsInBuffer(signed char *buf, unsigned long long len) override;

protected:
    Speex_Codec(const MediaCodecInfo &info, Logger *logger, int frameSamples, int quality);

private:
    void *encoderFor(const EncodingParams *p) const;
    void *decoderFor(const EncodingParams *p) const;

    // Created in the constructor, null after the stop of their direction.
    void *nbEncoder = nullptr;
    void *wbEncoder = nullptr;
    void *uwbEncoder = nullptr;
    void *nbDecoder = nullptr;
    void *wbDecoder = nullptr;
    void *uwbDecoder = nullptr;
    SpeexBits encoderBits;
    SpeexBits decoderBits;
    // Samples per encoded frame; it must suit the encoder that p->mode selects. Decoding asks the
    // decoder instead.
    int frameSamples;
};
