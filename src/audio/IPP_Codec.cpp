/*
 * Runs a speech codec through a table of functions. Set-up asks the table for the codec's
 * description, allocates the memory banks it wants, then initialises the encoder and after it the
 * decoder. That order matters, because the decoder's set-up encodes a frame of silence to learn
 * the frame type, and both share the parameters in codecInfo. A failed set-up step clears the
 * usable flag, after which encode and decode return 0.
 */
#include "IPP_Codec.h"

#include "CodecTexts.h"

#include <QtCore/QDebug>

#include <cstdlib>
#include <cstring>

IPP_Codec::IPP_Codec(const MediaCodecInfo &info, Logger *logger, const USC_Fxns *fxns)
    : TalAudioCodec(info, logger)
    , fxns(fxns)
{
    codec_setup();
    // Still null when the size query or the allocation failed, and both init methods dereference
    // it.
    if (!codecInfo)
        return;
    encoder_init();
    decoder_init();
}

IPP_Codec::~IPP_Codec()
{
    // The handles were initialised on the banks, so they are released while that memory still
    // exists.
    if (encoderHandle)
        fxns->Release(encoderHandle);
    if (decoderHandle)
        fxns->Release(decoderHandle);
    freeBanks(encoderBanks);
    freeBanks(decoderBanks);
    std::free(codecInfo);
    encoder_stop();
    decoder_stop();
}

bool IPP_Codec::isUsable() const
{
    return usable;
}

void IPP_Codec::codec_setup()
{
    int size = 0;
    // The codec may report more bytes than the plain structure has, so the allocation uses the
    // reported size. A smaller size is refused, since the fields read later would lie outside the
    // block.
    if (fxns->GetInfoSize(&size) != USC_NoError || size < int(sizeof(USC_CodecInfo))) {
        qDebug("%s", CodecTexts::IppInfoSizeError);
        usable = false;
        return;
    }
    std::free(codecInfo);
    codecInfo = static_cast<USC_CodecInfo *>(std::calloc(1, size_t(size)));
    if (!codecInfo || fxns->GetInfo(nullptr, codecInfo) != USC_NoError) {
        qDebug("%s", CodecTexts::IppInfoError);
        usable = false;
    }
}

// Asks for the number of banks, then for their sizes, then allocates each one zeroed. After a
// failure part of the way, the banks already obtained stay in the vector, where the destructor
// frees them.
bool IPP_Codec::allocateBanks(std::vector<USC_MemBank> &banks,
                              int &count,
                              const char *numberError,
                              const char *lengthError)
{
    count = 0;
    if (fxns->NumAlloc(&codecInfo->params, &count) != USC_NoError || count < 1) {
        qDebug("%s", numberError);
        return false;
    }
    // Null pointers let freeBanks run after a failure at any later step, because free accepts
    // null.
    banks.assign(size_t(count), USC_MemBank{nullptr, 0});
    if (fxns->MemAlloc(&codecInfo->params, banks.data()) != USC_NoError) {
        qDebug("%s", lengthError);
        return false;
    }
    for (USC_MemBank &bank : banks) {
        // An empty bank still gets one byte, as calloc may return null for size zero and that
        // would look like a lack of memory.
        bank.pMem = static_cast<char *>(std::calloc(1, size_t(bank.nbytes > 0 ? bank.nbytes : 1)));
        if (!bank.pMem)
            return false;
    }
    return true;
}

void IPP_Codec::freeBanks(std::vector<USC_MemBank> &banks)
{
    for (USC_MemBank &bank : banks)
        std::free(bank.pMem);
    banks.clear();
}

void IPP_Codec::encoder_init()
{
    USC_Option &params = codecInfo->params;
    params.direction = USC_ENCODE;
    params.law = USC_LINEAR;
    params.modes.vad = 0;
    // Takes the last entry of the rate table, so index 2 of 3 rates, or 0 when the codec lists
    // none.
    params.modes.bitrate = codecInfo->nRates > 0 ? codecInfo->pRateTbl[codecInfo->nRates - 1].bitrate : 0;

    if (!allocateBanks(encoderBanks,
                       encoderBankCount,
                       CodecTexts::IppBanksNumberError,
                       CodecTexts::IppBanksLengthError)) {
        usable = false;
        return;
    }
    if (fxns->Init(&params, encoderBanks.data(), &encoderHandle) != USC_NoError) {
        qDebug("%s", CodecTexts::IppEncoderInitError);
        encoderHandle = nullptr;
        usable = false;
        return;
    }
    // Asked again, now with the live handle, so that the description comes from the initialised
    // encoder. The stream size query below and the later calls read their parameters from it.
    if (fxns->GetInfo(encoderHandle, codecInfo) != USC_NoError) {
        qDebug("%s", CodecTexts::IppInfoError);
        usable = false;
    }
    if (fxns->GetOutStreamSize(&params, params.modes.bitrate, params.framesize, &maxBitstreamBytes) != USC_NoError) {
        qDebug("%s", CodecTexts::IppStreamSizeError);
        usable = false;
    }
}

void IPP_Codec::decoder_init()
{
    USC_Option &params = codecInfo->params;
    // The probe buffers hold 640 bytes. A codec with larger frames skips the probe and keeps the
    // frame type it had, initially 0.
    if (params.framesize <= 640) {
        // One frame of silence tells the frame type that every received frame is decoded as.
        char silence[640] = {};
        char bitstream[640];
        USC_PCMStream in{silence, params.framesize, params.pcmType, params.modes.bitrate};
        USC_Bitstream bs{bitstream, 0, 0, params.modes.bitrate};
        if (!encoderHandle || fxns->Encode(encoderHandle, &in, &bs) != USC_NoError) {
            qDebug("%s", CodecTexts::IppProbeError);
            usable = false;
            return;
        }
        frameType = bs.frametype;
    }
    qDebug(CodecTexts::IppFrameType, frameType);

    // Changed only after the probe, since the encoder shares these parameters. Later encode calls
    // read just the frame size, PCM type and bitrate, so the new direction does not affect them.
    params.direction = USC_DECODE;
    if (!allocateBanks(decoderBanks,
                       decoderBankCount,
                       CodecTexts::IppDecoderBanksNumberError,
                       CodecTexts::IppDecoderBanksLengthError)) {
        usable = false;
        return;
    }
    if (fxns->Init(&params, decoderBanks.data(), &decoderHandle) != USC_NoError) {
        qDebug("%s", CodecTexts::IppDecoderInitError);
        decoderHandle = nullptr;
        usable = false;
    }
}

void IPP_Codec::decoder_stop()
{
}

void IPP_Codec::encoder_stop()
{
}

// Whole frames of the device's buffer; a failing frame ends the call with what was coded before it.
long IPP_Codec::encode(short *pcm, char *out, EncodingParams *p)
{
    if (!usable || !encoderHandle || !p)
        return 0;
    const USC_Option &params = codecInfo->params;
    char *in = reinterpret_cast<char *>(pcm);
    long remaining = p->inputBytes;
    long total = 0;
    while (remaining >= params.framesize) {
        // The byte count works both ways: it offers what is left and comes back as what was
        // consumed. With 160-byte frames, 500 bytes give three rounds and leave 20 bytes uncoded.
        USC_PCMStream stream{in, int(remaining), params.pcmType, params.modes.bitrate};
        USC_Bitstream bs{out + total, 0, 0, params.modes.bitrate};
        // A call that consumes nothing must end the loop, or it would never finish.
        if (fxns->Encode(encoderHandle, &stream, &bs) != USC_NoError || stream.nbytes <= 0)
            break;
        in += stream.nbytes;
        remaining -= stream.nbytes;
        total += bs.nbytes;
    }
    return total;
}

// Frames of the packet as far as the device's buffer (p->inputBytes) holds them; a failing frame ends
// the call with what was decoded before it.
long IPP_Codec::decode(short *pcmOut, char *in, int inLen, EncodingParams *p)
{
    if (!usable || !decoderHandle || !in || inLen <= 0)
        return 0;
    const USC_Option &params = codecInfo->params;
    // Without a buffer size, only one frame is assumed to fit.
    const long room = (p && p->inputBytes > 0) ? p->inputBytes : params.framesize;
    char *outPos = reinterpret_cast<char *>(pcmOut);
    long remaining = inLen;
    long total = 0;
    // The output stream carries no capacity, so room for a full frame is checked before each call.
    // A 640-byte buffer and 160-byte frames allow at most 4 frames.
    while (remaining > 0 && total + params.framesize <= room) {
        USC_Bitstream bs{in, int(remaining), frameType, params.modes.bitrate};
        USC_PCMStream out{outPos + total, 0, params.pcmType, params.modes.bitrate};
        const int status = fxns->Decode(decoderHandle, &bs, &out);
        if (status != USC_NoError) {
            qDebug(CodecTexts::IppDecodeReturned, status);
            break;
        }
        // An unexpected size is only logged; the output position still moves by one full frame.
        if (out.nbytes != params.framesize)
            qDebug("%s", CodecTexts::IppStrangeOutput);
        total += params.framesize;
        in += bs.nbytes;
        remaining -= bs.nbytes;
        // The frame just decoded is already counted, but without progress in the input the loop
        // would not end.
        if (bs.nbytes <= 0)
            break;
    }
    return total;
}

long long IPP_Codec::getUsecsInBuffer(signed char *, unsigned long long len)
{
    const long long bytes = static_cast<long long>(len);
    // Each payload type has a fixed number of microseconds per byte. For type 18, 10 bytes give
    // 10000, and for type 9, 160 bytes give 20000. Types not listed give 0.
    switch (info.payloadType) {
    case 9:
        return bytes * 125;
    case 15:
        return bytes * 500;
    case 18:
    case 318:
        return bytes * 1000;
    default:
        return 0;
    }
}
