/*
 * Runs libspeex encoders and decoders for three bandwidths behind one codec interface. The
 * constructor creates all six coders up front, and encode and decode pick one per call from
 * p->mode. The coders live on between calls, so the prediction state of a stream carries over from
 * packet to packet. Once a direction is stopped its handles are null and its calls return 0.
 */
#include "Speex_Codec.h"

#include "CodecTexts.h"
#include "TalResultCodes.h"

#include <speex/speex.h>

#include <QtCore/QDebug>

Speex_Codec::Speex_Codec(const MediaCodecInfo &info, Logger *logger, int frameSamples, int quality)
    : TalAudioCodec(info, logger)
    , frameSamples(frameSamples)
{
    uwbEncoder = speex_encoder_init(speex_lib_get_mode(SPEEX_MODEID_UWB));
    wbEncoder = speex_encoder_init(speex_lib_get_mode(SPEEX_MODEID_WB));
    nbEncoder = speex_encoder_init(&speex_nb_mode);
    uwbDecoder = speex_decoder_init(speex_lib_get_mode(SPEEX_MODEID_UWB));
    wbDecoder = speex_decoder_init(speex_lib_get_mode(SPEEX_MODEID_WB));
    nbDecoder = speex_decoder_init(&speex_nb_mode);
    int enhance = 1;
    for (void *dec : {uwbDecoder, wbDecoder, nbDecoder})
        speex_decoder_ctl(dec, SPEEX_SET_ENH, &enhance);
    for (void *enc : {uwbEncoder, wbEncoder, nbEncoder})
        speex_encoder_ctl(enc, SPEEX_SET_QUALITY, &quality);
    speex_bits_init(&encoderBits);
    speex_bits_init(&decoderBits);
}

Speex_Codec::~Speex_Codec()
{
    encoder_stop();
    decoder_stop();
}

void Speex_Codec::encoder_stop()
{
    // Goes through the addresses of the members so that each can be nulled; a later stop, such as
    // the destructor's, then skips them.
    for (void **enc : {&uwbEncoder, &wbEncoder, &nbEncoder}) {
        if (*enc)
            speex_encoder_destroy(*enc);
        *enc = nullptr;
    }
    speex_bits_destroy(&encoderBits);
    // Initialised again because the next stop destroys it once more.
    speex_bits_init(&encoderBits);
}

void Speex_Codec::decoder_stop()
{
    for (void **dec : {&uwbDecoder, &wbDecoder, &nbDecoder}) {
        if (*dec)
            speex_decoder_destroy(*dec);
        *dec = nullptr;
    }
    speex_bits_destroy(&decoderBits);
    speex_bits_init(&decoderBits);
}

bool Speex_Codec::allowsPTime(unsigned usecs)
{
    // One Speex frame lasts 20 ms: 40000 passes, 30000 does not.
    return usecs % 20000 == 0;
}

long long Speex_Codec::getUsecsInBuffer(signed char *, unsigned long long)
{
    return 0;
}

void *Speex_Codec::encoderFor(const EncodingParams *p) const
{
    const int mode = p ? p->mode : 0;
    return mode == 2 ? uwbEncoder : mode == 1 ? wbEncoder : nbEncoder;
}

void *Speex_Codec::decoderFor(const EncodingParams *p) const
{
    const int mode = p ? p->mode : 0;
    return mode == 2 ? uwbDecoder : mode == 1 ? wbDecoder : nbDecoder;
}

long Speex_Codec::encode(short *pcm, char *out, EncodingParams *p)
{
    void *enc = encoderFor(p);
    if (!enc || !p)
        return 0;
    // PCM bytes per frame: 160 samples of 2 bytes give 320, so 640 input bytes put two frames into
    // one packet. A remainder is logged and left unencoded.
    const int chunk = frameSamples * info.bytesPerSample;
    if (p->inputBytes % chunk != 0)
        log(TRWL::PRIO_WARNING,
            CodecTexts::SpeexChunkBefore,
            p->inputBytes,
            CodecTexts::SpeexChunkMiddle,
            chunk,
            CodecTexts::SpeexChunkAfter);
    // Drops the bits of the previous packet but not the encoder's state.
    speex_bits_reset(&encoderBits);
    for (int i = 0; i < p->inputBytes / chunk; ++i)
        speex_encode_int(enc, pcm + i * frameSamples, &encoderBits);
    return speex_bits_write(&encoderBits, out, MaxEncodedBytes);
}

// Frames until the bits end, and no more than the device's buffer (p->inputBytes) holds.
long Speex_Codec::decode(short *pcmOut, char *in, int inLen, EncodingParams *p)
{
    void *dec = decoderFor(p);
    if (!dec || !in || inLen <= 0)
        return 0;
    int decoderFrame = 0;
    speex_decoder_ctl(dec, SPEEX_GET_FRAME_SIZE, &decoderFrame);
    // Without a stated buffer size, room is taken for exactly one frame.
    const long room = (p && p->inputBytes > 0) ? p->inputBytes : long(decoderFrame) * info.bytesPerSample;
    speex_bits_read_from(&decoderBits, in, inLen);
    long total = 0;
    // Tested before decoding, since a decode writes a whole frame: 320-byte frames in 700 bytes of
    // room stop after two.
    while (total + long(decoderFrame) * info.bytesPerSample <= room) {
        const int ret = speex_decode_int(dec, &decoderBits, pcmOut + total / info.bytesPerSample);
        // End of the stream, a normal finish that keeps the frames decoded so far.
        if (ret == -1)
            break;
        if (ret == -2) {
            qDebug("%s", CodecTexts::SpeexCorrupted);
            return TalAudioDecodeError;
        }
        const int remaining = speex_bits_remaining(&decoderBits);
        if (remaining < 0) {
            qDebug(CodecTexts::SpeexOverflow, remaining);
            return TalAudioDecodeError;
        }
        total += long(decoderFrame) * info.bytesPerSample;
        // A frame starts with at least 5 bits of header, so fewer can only be padding.
        if (remaining < 5)
            break;
    }
    return total;
}
