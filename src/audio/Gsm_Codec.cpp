/*
 * Codes and decodes GSM full-rate speech through libgsm, with one handle per direction. The
 * constructor creates both handles, and a ready flag per direction tells the other methods whether
 * its handle may be used. Encoding also stores the packet's frame count, which decoding checks
 * before it starts.
 */
#include "Gsm_Codec.h"

#include "CodecTexts.h"
#include "TalResultCodes.h"

#include <gsm.h>

#include <algorithm>
#include <cstring>

Gsm_Codec::Gsm_Codec(const MediaCodecInfo &info, Logger *logger)
    : TalAudioCodec(info, logger)
{
    encoder_init();
    decoder_init();
}

Gsm_Codec::~Gsm_Codec()
{
    if (encoderReady)
        encoder_stop();
    // The stop method tests its own flag, so a decoder stopped earlier is not destroyed twice; it
    // only logs a warning.
    decoder_stop();
}

void Gsm_Codec::encoder_init()
{
    // A repeated call starts with fresh coder state, so the old handle is destroyed first or it
    // would leak.
    if (encoderReady)
        gsm_destroy(encoder);
    encoder = gsm_create();
    encoderReady = encoder != nullptr;
    if (!encoderReady)
        log(TRWL::PRIO_ERROR, CodecTexts::GsmEncoderInitError);
}

void Gsm_Codec::decoder_init()
{
    if (decoderReady)
        gsm_destroy(decoder);
    decoder = gsm_create();
    decoderReady = decoder != nullptr;
    if (!decoderReady)
        log(TRWL::PRIO_ERROR, CodecTexts::GsmDecoderInitError);
}

void Gsm_Codec::encoder_stop()
{
    if (!encoderReady) {
        log(TRWL::PRIO_WARNING, CodecTexts::GsmEncoderNotInitialized);
        return;
    }
    gsm_destroy(encoder);
    encoder = nullptr;
    encoderReady = false;
}

void Gsm_Codec::decoder_stop()
{
    if (!decoderReady) {
        log(TRWL::PRIO_WARNING, CodecTexts::GsmDecoderNotInitialized);
        return;
    }
    gsm_destroy(decoder);
    decoder = nullptr;
    decoderReady = false;
}

// Every 20 ms of the device's buffer becomes a frame: a 40 or 60 ms packet keeps all its audio.
long Gsm_Codec::encode(short *pcm, char *out, EncodingParams *p)
{
    if (p)
        framesPerPacket = p->framesPerPacket;
    int frames = framesPerPacket;
    // The size of the input wins over the stored count: 960 bytes / (160 * 2) gives 3 frames, and
    // a remainder shorter than a frame is dropped.
    if (p && p->inputBytes > 0)
        frames = p->inputBytes / (FrameSamples * int(sizeof(short)));
    if (frames <= 0 || !encoderReady)
        return 0;
    gsm_signal work[FrameSamples];
    for (int i = 0; i < frames; ++i) {
        std::memcpy(work, pcm + FrameSamples * i, sizeof(work));
        gsm_encode(encoder, work, reinterpret_cast<gsm_byte *>(out) + FrameBytes * i);
    }
    return long(FrameBytes) * frames;
}

// Every whole frame of the packet is decoded, as far as the device's buffer (p->inputBytes) holds;
// a payload shorter than a frame is refused.
long Gsm_Codec::decode(short *pcmOut, char *in, int inLen, EncodingParams *p)
{
    // The count comes from the last encode call that had parameters, or is 1 before that.
    if (framesPerPacket < 1)
        return 0;
    const int frameOut = FrameSamples * info.bytesPerSample;
    // Without a buffer size there is room for one frame only. With 2 bytes per sample, 70 coded
    // bytes and a 640-byte buffer give min(2, 2) = 2 frames, and the last 4 bytes are ignored.
    const int room = (p && p->inputBytes > 0) ? p->inputBytes / frameOut : 1;
    const int frames = std::min(inLen / FrameBytes, room);
    if (frames < 1 || !in || !decoderReady)
        return -1;
    for (int i = 0; i < frames; ++i) {
        gsm_signal work[FrameSamples];
        if (gsm_decode(decoder, reinterpret_cast<gsm_byte *>(in) + FrameBytes * i, work) < 0) {
            // One bad frame fails the whole packet, although the frames before it are already in
            // pcmOut.
            log(TRWL::PRIO_WARNING, CodecTexts::GsmBadFrame);
            return TalAudioDecodeError;
        }
        std::memcpy(pcmOut + FrameSamples * i, work, sizeof(work));
    }
    return long(frames) * frameOut;
}

long long Gsm_Codec::getUsecsInBuffer(signed char *, unsigned long long len)
{
    // Only whole frames have a duration: 66 bytes are 2 frames, hence 40000 microseconds.
    if (len % FrameBytes == 0)
        return static_cast<long long>(len / FrameBytes * 20000);
    log(TRWL::PRIO_WARNING, CodecTexts::GsmUsecsBefore, len, CodecTexts::GsmUsecsAfter);
    return -1;
}
