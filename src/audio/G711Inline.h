// Per-sample G.711 companding for the codecs' frame loops: the same results as the
// G711_Codec helpers, with the segment found from the bit length instead of a table walk.
#pragma once

namespace G711Inline
{
inline int bitLength(unsigned v)
{
    return v ? 32 - __builtin_clz(v) : 0;
}

inline unsigned char linearToAlaw(int pcm)
{
    pcm >>= 3;
    int mask = 0xD5;
    if (pcm < 0) {
        mask = 0x55;
        pcm = -pcm - 1;
    }
    // pcm is at most 0xFFF here: segments 0 to 7 only.
    int seg = bitLength(static_cast<unsigned>(pcm)) - 5;
    if (seg < 0)
        seg = 0;
    const int mant = (pcm >> (seg < 2 ? 1 : seg)) & 0x0F;
    return static_cast<unsigned char>(((seg << 4) | mant) ^ mask);
}

inline short alawToLinear(unsigned char code)
{
    const int a = code ^ 0x55;
    const int seg = (a & 0x70) >> 4;
    int t = ((a & 0x0F) << 4) + (seg ? 0x108 : 8);
    if (seg > 1)
        t <<= seg - 1;
    return static_cast<short>((a & 0x80) ? t : -t);
}

inline unsigned char linearToUlaw(int pcm)
{
    pcm >>= 2;
    int mask = 0xFF;
    if (pcm < 0) {
        pcm = -pcm;
        mask = 0x7F;
    }
    if (pcm > 8159)
        pcm = 8159;
    pcm += 33;
    if (pcm > 0x1FFF)
        return static_cast<unsigned char>(0x7F ^ mask);
    int seg = bitLength(static_cast<unsigned>(pcm)) - 6;
    if (seg < 0)
        seg = 0;
    return static_cast<unsigned char>(((seg << 4) | ((pcm >> (seg + 1)) & 0x0F)) ^ mask);
}

inline short ulawToLinear(unsigned char code)
{
    const int u = ~code;
    const int t = (((u & 0x0F) << 3) + 0x84) << ((u & 0x70) >> 4);
    return static_cast<short>((u & 0x80) ? (0x84 - t) : (t - 0x84));
}
} // namespace G711Inline
