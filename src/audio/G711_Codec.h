// Common base of the G.711 codecs: one code byte per 16-bit linear sample.
#pragma once

#include "TalAudioCodec.h"

class G711_Codec : public TalAudioCodec
{
    Q_OBJECT
public:
    G711_Codec(const MediaCodecInfo &info, Logger *logger);

    void decoder_stop() override;
    void encoder_stop() override;
    long long getUsecsInBuffer(signed char *buf, unsigned long long len) override;

    void encoder_init();
    void decoder_init();

    static unsigned char linear2alaw(int pcm);
    static int alaw2linear(int code);
    static unsigned char linear2ulaw(int pcm);
    static int ulaw2linear(int code);
    // Index of the first table entry not below val, or size when there is none.
    static int search(int val, const int *table, int size);

protected:
    // Number of samples an encode call converts.
    long samplesIn(const EncodingParams *p) const;
};

unsigned char alaw2ulaw(int aval);
unsigned char ulaw2alaw(int uval);
