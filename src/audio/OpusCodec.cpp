/*
 * Codes and decodes Opus packets through libopus. The encoder and decoder live as long as the
 * object, and the stop methods leave them alone. The constructor does not report a failed
 * creation; encode and decode find the null pointer and return OPUS_INVALID_STATE.
 */
#include "OpusCodec.h"

#include "CodecTexts.h"

#include <opus/opus.h>

#include <algorithm>

OpusCodec::OpusCodec(const MediaCodecInfo &info, Logger *logger, int)
    : TalAudioCodec(info, logger)
{
    int error = OPUS_OK;
    encoder = opus_encoder_create(opus_int32(info.sampleRate), info.channels, OPUS_APPLICATION_VOIP, &error);
    if (encoder) {
        opus_encoder_ctl(encoder, OPUS_SET_BITRATE(Bitrate));
        // We advertise cbr=1: send what we ask for.
        if (info.fmtpParams.value(QStringLiteral("cbr")) == QLatin1String("1"))
            opus_encoder_ctl(encoder, OPUS_SET_VBR(0));
    }
    decoder = opus_decoder_create(opus_int32(info.sampleRate), info.channels, &error);
}

OpusCodec::~OpusCodec()
{
    opus_encoder_destroy(encoder);
    opus_decoder_destroy(decoder);
}

bool OpusCodec::allowsPTime(unsigned usecs)
{
    // Replaces the base check against the listed packet times: any duration up to the limit
    // passes, multiple or not.
    if (usecs <= MaxPacketUsecs)
        return true;
    log(TRWL::PRIO_WARNING, CodecTexts::OpusPTimeBefore, usecs, CodecTexts::OpusPTimeAfter);
    return false;
}

long OpusCodec::encode(short *pcm, char *out, EncodingParams *p)
{
    if (!encoder || !p)
        return OPUS_INVALID_STATE;
    // Counts samples across all channels, while libopus wants them per channel. In stereo with 2
    // bytes per sample, 3840 bytes are 1920 samples, passed on as 960.
    const int n = p->inputBytes / info.bytesPerSample;
    const int result = opus_encode(encoder,
                                   pcm,
                                   n / std::max(1, int(info.channels)),
                                   reinterpret_cast<unsigned char *>(out),
                                   n * info.bytesPerSample);
    if (result < 0)
        log(TRWL::PRIO_ERROR, CodecTexts::OpusEncodingFailed);
    return result;
}

// At most 120 ms per channel, and never more than the device's buffer (p->inputBytes) holds.
long OpusCodec::decode(short *pcmOut, char *in, int inLen, EncodingParams *p)
{
    if (!decoder)
        return OPUS_INVALID_STATE;
    // Only logged: the call below then passes null and length 0, which libopus treats as a lost
    // packet and conceals.
    if (!in)
        log(TRWL::PRIO_ERROR, CodecTexts::OpusInvalidBuffer);
    int maxSamples = 960;
    // The buffer size is turned into samples per channel: 640 bytes of 2-byte mono hold 320.
    if (p && p->inputBytes > 0)
        maxSamples = std::min(maxSamples, p->inputBytes / (info.bytesPerSample * std::max(1, int(info.channels))));
    const int result =
        opus_decode(decoder, reinterpret_cast<const unsigned char *>(in), in ? inLen : 0, pcmOut, maxSamples, 0);
    if (result < 0) {
        log(TRWL::PRIO_ERROR, CodecTexts::OpusDecodingFailed);
        return result;
    }
    // libopus returns samples per channel, so both factors are needed to get bytes.
    return long(result) * info.bytesPerSample * info.channels;
}

void OpusCodec::decoder_stop()
{
}

void OpusCodec::encoder_stop()
{
}

long long OpusCodec::getUsecsInBuffer(signed char *buf, unsigned long long len)
{
    const auto *packet = reinterpret_cast<const unsigned char *>(buf);
    int rate = 0;
    // The packet's own bandwidth picks the rate used for counting. A missing or empty buffer
    // leaves the rate at 0, which skips the count and returns before the division.
    switch (buf && len > 0 ? opus_packet_get_bandwidth(packet) : OPUS_INVALID_PACKET) {
    case OPUS_BANDWIDTH_NARROWBAND:
        rate = 8000;
        break;
    case OPUS_BANDWIDTH_MEDIUMBAND:
        rate = 12000;
        break;
    case OPUS_BANDWIDTH_WIDEBAND:
        rate = 16000;
        break;
    case OPUS_BANDWIDTH_SUPERWIDEBAND:
        rate = 24000;
        break;
    case OPUS_BANDWIDTH_FULLBAND:
        rate = 48000;
        break;
    default:
        break;
    }
    const int samples =
        rate ? opus_packet_get_nb_samples(packet, opus_int32(std::min<unsigned long long>(len, 0x7FFFFFFF)), rate) : -1;
    if (samples < 0) {
        log(TRWL::PRIO_WARNING, CodecTexts::OpusInvalidPacket);
        return -1;
    }
    // The rate cancels out: 320 samples at 16000 Hz give 20000 microseconds.
    return static_cast<long long>(samples) * 1000000 / rate;
}
