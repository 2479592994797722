// GSM 06.10 full-rate coder over libgsm. The decoder reads the Microsoft
// (WAV49) layout: two frames packed into 65 bytes, 33 then 32.
#pragma once

struct gsm_state;

class CtiGsm_Codec
{
public:
    static constexpr int samplesPerFrame = 160;
    static constexpr int bytesPerFrame = 33;
    static constexpr int decodeError = -50;

    CtiGsm_Codec();
    ~CtiGsm_Codec();
    CtiGsm_Codec(const CtiGsm_Codec &) = delete;
    CtiGsm_Codec &operator=(const CtiGsm_Codec &) = delete;

    void encoder_init();
    void decoder_init();
    void encoder_stop();
    void decoder_stop();

    // 160 samples per frame into 33 bytes per frame; returns 33.
    int encode(const short *samples, char *out);
    // One frame from `in` (33 bytes readable; the second frame of a pair
    // uses 32) into 160 samples; 320 or decodeError.
    int decode(short *samples, const char *in, int length);

    bool encoderReady() const
    {
        return m_encoderReady;
    }
    bool decoderReady() const
    {
        return m_decoderReady;
    }

private:
    bool m_encoderReady = false;
    bool m_decoderReady = false;
    int m_framesPerCall = 1;
    int m_bytesPerSample = 2;
    gsm_state *m_encoder = nullptr;
    gsm_state *m_decoder = nullptr;
};
