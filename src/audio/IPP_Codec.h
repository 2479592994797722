// A codec of the speech-codec layer behind the codec interface; the subclass picks the function table.
#pragma once

#include "TalAudioCodec.h"

#include "Usc.h"

#include <vector>

class IPP_Codec : public TalAudioCodec
{
    Q_OBJECT
public:
    IPP_Codec(const MediaCodecInfo &info, Logger *logger, const USC_Fxns *fxns);
    ~IPP_Codec() override;

    long encode(short *pcm, char *out, EncodingParams *p) override;
    long decode(short *pcmOut, char *in, int inLen, EncodingParams *p) override;
    void decoder_stop() override;
    void encoder_stop() override;
    long long getUsecsInBuffer(signed char *buf, unsigned long long len) override;

    void encoder_init();
    void decoder_init();
    void codec_setup();

    // False once a set-up step failed: such a codec must not be handed out.
    bool isUsable() const;

private:
    bool allocateBanks(std::vector<USC_MemBank> &banks, int &count, const char *numberError, const char *lengthError);
    static void freeBanks(std::vector<USC_MemBank> &banks);

    const USC_Fxns *fxns;
    USC_CodecInfo *codecInfo = nullptr;
    std::vector<USC_MemBank> encoderBanks;
    std::vector<USC_MemBank> decoderBanks;
    USC_Handle encoderHandle = nullptr;
    USC_Handle decoderHandle = nullptr;
    int encoderBankCount = 0;
    int decoderBankCount = 0;
    int frameType = 0;
    int maxBitstreamBytes = 0;
    bool usable = true;
};
