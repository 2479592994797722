#include "iLBC_Codec.h"

#include "CodecTexts.h"

#include <algorithm>
#include <cstring>

iLBC_Codec::iLBC_Codec(const MediaCodecInfo &info, Logger *logger)
    : TalAudioCodec(info, logger)
{
    params.fmtpParams.insert(QStringLiteral("mode"), QStringLiteral("20"));
    encoder_init();
    decoder_init();
}

void iLBC_Codec::encoder_init()
{
    encoder30.emplace(30);
    encoder20.emplace(20);
}

void iLBC_Codec::decoder_init()
{
    decoder30.emplace(30, true);
    decoder20.emplace(20, true);
}

int iLBC_Codec::encodeFrame(ilbc::IlbcEncoder &coder, const short *pcm, char *out)
{
    std::memset(scratch, 0, sizeof(scratch));
    coder.encode(reinterpret_cast<const int16_t *>(pcm), scratch);
    std::memcpy(out, scratch, size_t(coder.frameBytes()));
    lastFrameSize = coder.frameBytes();
    return lastFrameSize;
}

int iLBC_Codec::decodeFrame(ilbc::IlbcDecoder &coder, short *pcmOut, const char *in, int inLen, int mode)
{
    if (mode != 0 && mode != 1) {
        log(TRWL::PRIO_ERROR, QString::fromLatin1(CodecTexts::IlbcWrongDecodingMode).arg(mode));
        return 0;
    }
    auto *out = reinterpret_cast<int16_t *>(pcmOut);
    if (mode == 1 && in)
        coder.decode(reinterpret_cast<const uint8_t *>(in), size_t(inLen), out);
    else
        coder.conceal(out);
    lastFrameSize = coder.frameSamples();
    return lastFrameSize;
}

// The mode picks the frame length; a device buffer that holds whole frames of the other length
// only uses that one, so the coder never reads past the buffer. Every whole frame is encoded.
long iLBC_Codec::encode(short *pcm, char *out, EncodingParams *p)
{
    ilbc::IlbcEncoder *coder = (p && p->mode == 20) ? &*encoder20 : &*encoder30;
    int frames = 1;
    if (p && p->inputBytes > 0) {
        const int samples = p->inputBytes / int(sizeof(short));
        if (samples % coder->frameSamples() != 0) {
            ilbc::IlbcEncoder *other = coder == &*encoder20 ? &*encoder30 : &*encoder20;
            if (samples % other->frameSamples() == 0)
                coder = other;
        }
        frames = samples / coder->frameSamples();
    }
    if (frames <= 0 || !pcm || !out)
        return 0;
    long written = 0;
    for (int i = 0; i < frames; ++i)
        written += encodeFrame(*coder, pcm + coder->frameSamples() * i, out + written);
    return written;
}

// A packet of 50-byte multiples is 30 ms frames, otherwise 38-byte ones; every whole frame is
// decoded as far as the device's buffer (p->inputBytes) holds. A payload shorter than a frame is refused.
long iLBC_Codec::decode(short *pcmOut, char *in, int inLen, EncodingParams *p)
{
    ilbc::IlbcDecoder &coder = (inLen % Frame30Bytes == 0) ? *decoder30 : *decoder20;
    const int frameOut = coder.frameSamples() * info.bytesPerSample;
    const int room = (p && p->inputBytes > 0) ? p->inputBytes / frameOut : 1;
    const int frames = std::min(inLen / coder.frameBytes(), room);
    if (frames < 1 || !in || !pcmOut)
        return -1;
    for (int i = 0; i < frames; ++i)
        decodeFrame(coder, pcmOut + coder.frameSamples() * i, in + coder.frameBytes() * i, coder.frameBytes(), 1);
    return long(frames) * frameOut;
}

long long iLBC_Codec::getUsecsInBuffer(signed char *, unsigned long long len)
{
    if (len % Frame30Bytes == 0)
        return static_cast<long long>(len / Frame30Bytes * 30000);
    if (len % Frame20Bytes == 0)
        return static_cast<long long>(len / Frame20Bytes * 20000);
    log(TRWL::PRIO_WARNING, CodecTexts::IlbcUsecsInvalid);
    return -1;
}
