/*
 * Converts between 16-bit linear samples and 8-bit A-law or mu-law codes, and directly between the
 * two laws by table. Both encoders shift the sample down, take its magnitude, let search() pick
 * the segment, pack segment and four mantissa bits, and XOR with a mask that carries the sign; the
 * decoders undo this. The conversions are static and keep no state, and the start and stop hooks
 * are empty, so neither imposes an order of calls.
 */
#include "G711_Codec.h"

namespace
{
// Largest shifted magnitude in each segment, ascending as search() requires; the mu-law limits
// already include the bias of 33.
const int aLawSegmentEnds[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
const int uLawSegmentEnds[8] = {0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF};

// Code conversions between the two laws, indexed by the code without its sign bit:
// each code maps to the code of the other law whose level is nearest (the lower one on a tie).
const unsigned char a2u[128] = {
    1,   3,   5,   7,   9,   11,  13,  15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,
    30,  31,  32,  32,  33,  33,  34,  34,  35,  35,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,
    48,  48,  49,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  64,  65,  66,
    67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,
    89,  90,  91,  92,  93,  94,  95,  95,  96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109,
    110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127};
// Each entry is stored plus 1.
const unsigned char u2a[128] = {
    1,   1,   1,   2,   2,   3,   3,   4,   4,   5,   5,   6,   6,   7,   7,   8,   9,   10,  11,  12,  13,  14,
    15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  27,  29,  31,  33,  34,  35,  36,  37,  38,  39,  40,
    41,  42,  43,  44,  45,  47,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  65,
    66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,
    88,  89,  90,  91,  92,  93,  94,  95,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110,
    111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128};
} // namespace

G711_Codec::G711_Codec(const MediaCodecInfo &info, Logger *logger)
    : TalAudioCodec(info, logger)
{
}

void G711_Codec::decoder_stop()
{
}

void G711_Codec::encoder_stop()
{
}

void G711_Codec::encoder_init()
{
}

void G711_Codec::decoder_init()
{
}

long long G711_Codec::getUsecsInBuffer(signed char *, unsigned long long len)
{
    // A code byte lasts 125 microseconds at 8000 Hz, so 160 bytes give 20000.
    return static_cast<long long>(len) * 125;
}

long G711_Codec::samplesIn(const EncodingParams *p) const
{
    return p ? p->inputBytes / info.bytesPerSample : 0;
}

int G711_Codec::search(int val, const int *table, int size)
{
    for (int i = 0; i < size; ++i) {
        if (val <= table[i])
            return i;
    }
    return size;
}

unsigned char G711_Codec::linear2alaw(int pcm)
{
    int mask;
    pcm >>= 3;
    if (pcm >= 0) {
        mask = 0xD5;
    } else {
        mask = 0x55;
        // Mapping -1 to 0 gives both signs the range 0 to 4095, so -32768 still fits the last
        // segment.
        pcm = -pcm - 1;
    }
    const int seg = search(pcm, aLawSegmentEnds, 8);
    if (seg >= 8)
        return static_cast<unsigned char>(0x7F ^ mask);
    int aval = seg << 4;
    // Segments 0 and 1 share one step size, hence the same shift. Example: 1000 becomes 125,
    // segment 2, mantissa 15, code 0xFA, which decodes to 1008.
    aval |= (seg < 2 ? pcm >> 1 : pcm >> seg) & 0x0F;
    return static_cast<unsigned char>(aval ^ mask);
}

int G711_Codec::alaw2linear(int code)
{
    code ^= 0x55;
    int t = (code & 0x0F) << 4;
    const int seg = (code & 0x70) >> 4;
    switch (seg) {
    case 0:
        t += 8;
        break;
    case 1:
        t += 0x108;
        break;
    default:
        // 0x100 restores the implicit leading bit and 8 is half a step, placing the result
        // mid-interval.
        t += 0x108;
        t <<= seg - 1;
    }
    return (code & 0x80) ? t : -t;
}

unsigned char G711_Codec::linear2ulaw(int pcm)
{
    int mask;
    pcm >>= 2;
    if (pcm < 0) {
        pcm = -pcm;
        mask = 0x7F;
    } else {
        mask = 0xFF;
    }
    if (pcm > 8159)
        pcm = 8159;
    // A magnitude clipped to 8159 becomes 8192 here, past the last segment end, and takes the
    // full-scale return below.
    pcm += 33;
    const int seg = search(pcm, uLawSegmentEnds, 8);
    if (seg >= 8)
        return static_cast<unsigned char>(0x7F ^ mask);
    // Example: 1000 becomes 250, biased 283, segment 3, mantissa 1, code 0xCE, which decodes to
    // 988.
    const int uval = (seg << 4) | ((pcm >> (seg + 1)) & 0x0F);
    return static_cast<unsigned char>(uval ^ mask);
}

int G711_Codec::ulaw2linear(int code)
{
    code = ~code;
    int t = ((code & 0x0F) << 3) + 0x84;
    t <<= (code & 0x70) >> 4;
    return (code & 0x80) ? (0x84 - t) : (t - 0x84);
}

unsigned char alaw2ulaw(int aval)
{
    aval &= 0xFF;
    // The XOR removes sign and even-bit inversion together, keeping the index within 0 to 127.
    return static_cast<unsigned char>((aval & 0x80) ? (0xFF ^ a2u[aval ^ 0xD5]) : (0x7F ^ a2u[aval ^ 0x55]));
}

unsigned char ulaw2alaw(int uval)
{
    uval &= 0xFF;
    return static_cast<unsigned char>((uval & 0x80) ? (0xD5 ^ (u2a[0xFF ^ uval] - 1))
                                                    : (0x55 ^ (u2a[0x7F ^ uval] - 1)));
}
