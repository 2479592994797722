/*
 * Wraps two separate libgsm states, one to encode and one to decode, each with its own ready flag.
 * Either can be restarted alone, since init first destroys the state it replaces. Without its
 * state, encode returns 0 and decode returns decodeError.
 */
#include "CtiGsm_Codec.h"

#include <gsm.h>

CtiGsm_Codec::CtiGsm_Codec()
{
    encoder_init();
    decoder_init();
}

CtiGsm_Codec::~CtiGsm_Codec()
{
    encoder_stop();
    decoder_stop();
}

void CtiGsm_Codec::encoder_init()
{
    encoder_stop();
    m_encoder = gsm_create();
    m_encoderReady = m_encoder != nullptr;
}

void CtiGsm_Codec::decoder_init()
{
    decoder_stop();
    m_decoder = gsm_create();
    if (!m_decoder)
        return;
    int off = 0;
    int on = 1;
    // Only the decoder is switched to WAV49; the encoder keeps plain 33-byte frames. In this mode
    // libgsm alternates between the two halves of a pair, so frames must be decoded in order,
    // starting with a 33-byte one.
    gsm_option(m_decoder, GSM_OPT_FRAME_INDEX, &off);
    gsm_option(m_decoder, GSM_OPT_FRAME_CHAIN, &off);
    gsm_option(m_decoder, GSM_OPT_WAV49, &on);
    m_decoderReady = true;
}

void CtiGsm_Codec::encoder_stop()
{
    if (!m_encoder)
        return;
    gsm_destroy(m_encoder);
    m_encoder = nullptr;
    m_encoderReady = false;
}

void CtiGsm_Codec::decoder_stop()
{
    if (!m_decoder)
        return;
    gsm_destroy(m_decoder);
    m_decoder = nullptr;
    m_decoderReady = false;
}

int CtiGsm_Codec::encode(const short *samples, char *out)
{
    if (!m_encoderReady)
        return 0;
    for (int frame = 0; frame < m_framesPerCall; ++frame) {
        gsm_encode(m_encoder,
                   const_cast<gsm_signal *>(samples + frame * samplesPerFrame),
                   reinterpret_cast<gsm_byte *>(out + frame * bytesPerFrame));
    }
    return bytesPerFrame;
}

int CtiGsm_Codec::decode(short *samples, const char *in, int)
{
    if (!m_decoderReady)
        return decodeError;
    if (gsm_decode(m_decoder, reinterpret_cast<gsm_byte *>(const_cast<char *>(in)), samples) < 0)
        return decodeError;
    // The size in bytes, not samples: 2 * 160 = 320.
    return m_bytesPerSample * samplesPerFrame;
}
