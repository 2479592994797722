// GSM 06.10 full rate through libgsm: 160 samples (20 ms) <-> 33 bytes per frame.
#pragma once

#include "TalAudioCodec.h"

// Declared here so that users of this header do not need gsm.h.
struct gsm_state;

class Gsm_Codec : public TalAudioCodec
{
    Q_OBJECT
public:
    static constexpr int FrameSamples = 160;
    static constexpr int FrameBytes = 33;

    Gsm_Codec(const MediaCodecInfo &info, Logger *logger);
    ~Gsm_Codec() override;

    long encode(short *pcm, char *out, EncodingParams *p) override;
    long decode(short *pcmOut, char *in, int inLen, EncodingParams *p) override;
    void decoder_stop() override;
    void encoder_stop() override;
    long long getUsecsInBuffer(signed char *buf, unsigned long long len) override;

    void encoder_init();
    void decoder_init();

private:
    // Each flag is true only while its handle exists; the stop methods clear both together.
    bool encoderReady = false;
    bool decoderReady = false;
    // Written by encode and read by decode as well, so the two directions share it.
    int framesPerPacket = 1;
    // Owned; created by the init methods and released with gsm_destroy.
    gsm_state *encoder = nullptr;
    gsm_state *decoder = nullptr;
};
