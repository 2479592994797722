// ITU-T G.729 Annex A behind the codec table, over bcg729: 80 samples (10 ms) <-> 10 bytes;
// a 2-byte frame is an Annex B SID frame and decodes to comfort noise.
#include "Usc.h"

extern "C" {
#include <bcg729/decoder.h>
#include <bcg729/encoder.h>
}

#include <cstdint>
#include <cstring>

namespace
{
constexpr int FrameSamples = 80;
// 160 bytes of 16-bit samples: what one encode call consumes and one decode call produces.
constexpr int FrameBytes = FrameSamples * 2;
constexpr int SpeechBytes = 10;
constexpr int SidBytes = 2;
// Bits per second: 10 bytes every 10 ms are 80 bits, 100 times a second.
constexpr int Bitrate = 8000;
const USC_Rates rates[] = {{Bitrate}};

// Lives inside the caller's memory bank. After a successful init exactly one of the two contexts
// is set, according to the direction; bcg729 allocates it outside the bank, which is why release
// is needed.
struct Instance {
    int direction;
    bcg729EncoderChannelContextStruct *encoder;
    bcg729DecoderChannelContextStruct *decoder;
};

Instance *instanceOf(USC_Handle h)
{
    return static_cast<Instance *>(h);
}

USC_Status getInfoSize(int *size)
{
    if (!size)
        return USC_BadDataPointer;
    *size = int(sizeof(USC_CodecInfo));
    return USC_NoError;
}

// Also answers without a handle, so a caller can learn the frame sizes and default options before
// it sets up a coder.
USC_Status getInfo(USC_Handle handle, USC_CodecInfo *info)
{
    if (!info)
        return USC_BadDataPointer;
    if (!handle) {
        info->params.direction = USC_ENCODE;
        info->params.law = USC_LINEAR;
        info->params.modes.vad = 0;
        info->params.modes.bitrate = Bitrate;
    } else {
        info->params.direction = instanceOf(handle)->direction;
    }
    info->name = "G729A";
    info->params.framesize = FrameBytes;
    info->params.pcmType = {8000, 16, 1};
    info->nRates = 1;
    info->pRateTbl = rates;
    info->maxbitsize = SpeechBytes;
    return USC_NoError;
}

// Checks direction and law only; frame size and PCM type are not looked at.
bool validOptions(const USC_Option *o)
{
    return o && (o->direction == USC_ENCODE || o->direction == USC_DECODE) && o->law == USC_LINEAR;
}

USC_Status numAlloc(const USC_Option *options, int *nbanks)
{
    if (!nbanks)
        return USC_BadDataPointer;
    if (!validOptions(options))
        return USC_BadArgument;
    *nbanks = 1;
    return USC_NoError;
}

// Reports the size only. The caller allocates that much, puts the address in pMem and then passes
// the bank to init.
USC_Status memAlloc(const USC_Option *options, USC_MemBank *banks)
{
    if (!banks)
        return USC_BadDataPointer;
    if (!validOptions(options))
        return USC_BadArgument;
    banks[0].pMem = nullptr;
    banks[0].nbytes = int(sizeof(Instance));
    return USC_NoError;
}

// The handle is the bank's own address, so the bank must outlive it and be aligned for the
// pointers in Instance. *handle is written only on success.
USC_Status init(const USC_Option *options, const USC_MemBank *banks, USC_Handle *handle)
{
    if (!banks || !handle || !banks[0].pMem || banks[0].nbytes < int(sizeof(Instance)))
        return USC_BadDataPointer;
    if (!validOptions(options))
        return USC_BadArgument;
    auto *inst = reinterpret_cast<Instance *>(banks[0].pMem);
    inst->direction = options->direction;
    inst->encoder = nullptr;
    inst->decoder = nullptr;
    // With vad set, the encoder may produce SID frames or nothing at all during silence instead of
    // 10 bytes each time.
    if (options->direction == USC_ENCODE)
        inst->encoder = initBcg729EncoderChannel(options->modes.vad ? 1 : 0);
    else
        inst->decoder = initBcg729DecoderChannel();
    // One context is null by design; both null means that bcg729 could not create the one asked
    // for.
    if (!inst->encoder && !inst->decoder)
        return USC_NotInitialized;
    *handle = inst;
    return USC_NoError;
}

// Takes one frame and leaves the rest to the caller: of 400 input bytes it reports 160 consumed,
// and the next call starts there. The output buffer must have room for 10 bytes, as its size is
// not checked.
USC_Status encode(USC_Handle handle, USC_PCMStream *in, USC_Bitstream *out)
{
    Instance *inst = instanceOf(handle);
    if (!inst || !inst->encoder)
        return USC_NotInitialized;
    if (!in || !out || !in->pBuffer || !out->pBuffer)
        return USC_BadDataPointer;
    if (in->nbytes < FrameBytes)
        return USC_BadArgument;
    int16_t frame[FrameSamples];
    // pBuffer is a char pointer that need not be aligned for 16-bit access, hence the copy.
    std::memcpy(frame, in->pBuffer, sizeof(frame));
    uint8_t length = 0;
    bcg729Encoder(inst->encoder, frame, reinterpret_cast<uint8_t *>(out->pBuffer), &length);
    in->nbytes = FrameBytes;
    out->nbytes = length;
    // Length 10 is speech and 2 is SID; 0 means that there is nothing to send for this frame.
    out->frametype =
        length == SpeechBytes ? USC_ActiveFrame : (length == SidBytes ? USC_SidFrame : USC_UntransmittedFrame);
    out->bitrate = Bitrate;
    return USC_NoError;
}

// The frame is told by the bytes left: 10 or more a speech frame, exactly 2 a SID frame.
USC_Status decode(USC_Handle handle, USC_Bitstream *in, USC_PCMStream *out)
{
    Instance *inst = instanceOf(handle);
    if (!inst || !inst->decoder)
        return USC_NotInitialized;
    if (!in || !out || !in->pBuffer || !out->pBuffer)
        return USC_BadDataPointer;
    int16_t pcm[FrameSamples];
    int consumed;
    // A packet of 22 bytes takes three calls: speech, speech, then SID with the last 2 bytes. The
    // caller moves its pointer by the consumed count between calls.
    if (in->nbytes >= SpeechBytes) {
        bcg729Decoder(inst->decoder, reinterpret_cast<const uint8_t *>(in->pBuffer), SpeechBytes, 0, 0, 0, pcm);
        consumed = SpeechBytes;
    } else if (in->nbytes == SidBytes) {
        // The fifth argument marks the SID frame. The one before it, the erasure flag, is 0 in
        // both calls, so no lost-frame concealment is requested.
        bcg729Decoder(inst->decoder, reinterpret_cast<const uint8_t *>(in->pBuffer), SidBytes, 0, 1, 0, pcm);
        consumed = SidBytes;
    } else {
        // Leaves both streams as they were, so a caller looping over a packet must stop here.
        return USC_UnsupportedFrameType;
    }
    std::memcpy(out->pBuffer, pcm, sizeof(pcm));
    in->nbytes = consumed;
    out->nbytes = FrameBytes;
    return USC_NoError;
}

USC_Status getOutStreamSize(const USC_Option *options, int bitrate, int nbytesSrc, int *nbytesDst)
{
    if (!options || !nbytesDst)
        return USC_BadDataPointer;
    if (bitrate != Bitrate || nbytesSrc < 0)
        return USC_BadArgument;
    // Rounds up to whole frames: 161 PCM bytes give (161 + 159) / 160 = 2 frames, 20 bytes when
    // encoding.
    const int frames = (nbytesSrc + FrameBytes - 1) / FrameBytes;
    *nbytesDst = options->direction == USC_ENCODE ? frames * SpeechBytes : frames * FrameBytes;
    return USC_NoError;
}

USC_Status release(USC_Handle handle)
{
    Instance *inst = instanceOf(handle);
    if (!inst)
        return USC_BadDataPointer;
    if (inst->encoder)
        closeBcg729EncoderChannel(inst->encoder);
    if (inst->decoder)
        closeBcg729DecoderChannel(inst->decoder);
    // With the pointers cleared, a second release closes nothing and encode or decode answers
    // USC_NotInitialized, as long as the bank still exists.
    inst->encoder = nullptr;
    inst->decoder = nullptr;
    return USC_NoError;
}
} // namespace

// The entries are matched by position and must follow the field order of USC_Fxns. The extern
// declaration in Usc.h makes this constant visible to other sources.
const USC_Fxns USC_G729A_Fxns =
    {getInfoSize, getInfo, numAlloc, memAlloc, init, encode, decode, getOutStreamSize, release};
