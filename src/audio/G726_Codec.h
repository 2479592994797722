// ITU-T G.726 ADPCM at 32 kbit/s over A-law, 20 ms frames (160 samples <-> 80 bytes).
// The two packings differ only in the nibble order within a byte.
#pragma once

#include "TalAudioCodec.h"

#include "EncodingParams.h"

// Complete state of one G.726 coder.
struct G726_state {
    short sr[2]; // reconstructed signal, delays 0 and 1 (floating format)
    short a[2]; // pole predictor coefficients
    short b[6]; // zero predictor coefficients
    short dq[6]; // quantized difference, delays 0 to 5 (floating format)
    short dms, dml; // short- and long-term averages of F(I)
    short ap; // unlimited speed control parameter
    short yu; // fast quantizer scale factor
    short td; // tone detector
    short pk[2]; // sign of dq+sez, delays 0 and 1
    long yl; // slow quantizer scale factor
};

class G726_Codec : public TalAudioCodec
{
    Q_OBJECT
public:
    static constexpr int FrameSamples = 160;
    static constexpr int FrameBytes = 80;

    G726_Codec(const MediaCodecInfo &info, Logger *logger);
    ~G726_Codec() override;

    void decoder_stop() override;
    void encoder_stop() override;
    long long getUsecsInBuffer(signed char *buf, unsigned long long len) override;

    void encoder_init();
    void decoder_init();

    // The coder over whole buffers: law '1' A-law, '0' mu-law; rate code 2 to 5 bits per sample.
    // G726_encode inverts the even bits of an A-law input in place.
    static void
    G726_encode(short *inp, short *out, long smpno, const char *law, short rate, short r, G726_state *state);
    static void
    G726_decode(short *inp, short *out, long smpno, const char *law, short rate, short r, G726_state *state);
    static void resetState(G726_state *state);

    static void alaw_compress(long n, const short *linbuf, short *logbuf);
    static void alaw_expand(long n, const short *logbuf, short *linbuf);
    static void ulaw_compress(long n, const short *linbuf, short *logbuf);
    static void ulaw_expand(long n, const short *logbuf, short *linbuf);

protected:
    enum class NibbleOrder { EarlierLow, EarlierHigh };
    long encodeFrames(const short *pcm, char *out, const EncodingParams *p, NibbleOrder order);
    long decodeFrames(short *pcmOut, const char *in, int inLen, const EncodingParams *p, NibbleOrder order);

private:
    G726_state m_encoderState;
    G726_state m_decoderState;
    short m_codeWords[FrameSamples];
    short m_rate;
    char m_law[2];
};
