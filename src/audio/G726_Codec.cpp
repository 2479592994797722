#include "G726_Codec.h"

#include "G711Inline.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// 32 kbit/s tables: quantizer decision levels, reconstruction levels, W(I) and F(I).
const short qtab32[7] = {-124, 80, 178, 246, 300, 349, 400};
const short dqlntab32[16] = {-2048, 4, 135, 213, 273, 323, 373, 425, 425, 373, 323, 273, 213, 135, 4, -2048};
const short witab32[16] = {-12, 18, 41, 64, 112, 198, 355, 1122, 1122, 355, 198, 112, 64, 41, 18, -12};
const short fitab32[16] = {0, 0, 0, 0x200, 0x200, 0x200, 0x600, 0xE00, 0xE00, 0x600, 0x200, 0x200, 0x200, 0, 0, 0};

// Entries of an ascending table that val reaches, counted without branches.
inline int quan(int val, const short *table, int size)
{
    int i = 0;
    for (int k = 0; k < size; ++k)
        i += val >= table[k];
    return i;
}

// quan(val, power2, 15): how many powers of two from 1 to 0x4000 val reaches, i.e. its bit length up to 15.
int powersReached(int val)
{
    if (val <= 0)
        return 0;
    const int bits = 32 - __builtin_clz(static_cast<unsigned>(val));
    return bits < 15 ? bits : 15;
}

bool isALaw(const char *law)
{
    return law && law[0] == '1';
}

// EXPAND: log PCM code to 14-bit uniform PCM.
int G726_expand(int code, const char *law)
{
    const unsigned char c = static_cast<unsigned char>(code);
    return (isALaw(law) ? G711Inline::alawToLinear(c) : G711Inline::ulawToLinear(c)) >> 2;
}

// FMULT: a predictor coefficient times a signal in the floating format. Written without branches:
// signs are data, and mispredicted branches cost more than the arithmetic.
inline int G726_fmult(int an, int srn)
{
    const int anmag = (an > 0) ? an : ((-an) & 0x1FFF);
    const int bits = powersReached(anmag);
    const int anexp = bits - 6;
    const int anmant = anmag ? (anmag << 6) >> bits : 32;
    const int wanexp = anexp + ((srn >> 6) & 0xF) - 13;
    const int wanmant = (anmant * (srn & 077) + 0x30) >> 4;
    const int left = wanexp > 0 ? wanexp : 0;
    const int right = wanexp < 0 ? -wanexp : 0;
    const int retval = ((wanmant << left) >> right) & 0x7FFF;
    const int neg = (an ^ srn) >> 31;
    return (retval ^ neg) - neg;
}

// ACCUM: signal estimate se and the zero section's part sez.
void G726_accum(const G726_state &s, int &sez, int &se)
{
    int sezi = 0;
    for (int i = 0; i < 6; ++i)
        sezi += G726_fmult(s.b[i] >> 2, s.dq[i]);
    const int sei = sezi + G726_fmult(s.a[1] >> 2, s.sr[1]) + G726_fmult(s.a[0] >> 2, s.sr[0]);
    sez = sezi >> 1;
    se = sei >> 1;
}

// MIX with LIMA: quantizer scale factor from the fast and slow factors.
int G726_mix(const G726_state &s)
{
    if (s.ap >= 256)
        return s.yu;
    int y = static_cast<int>(s.yl >> 6);
    const int dif = s.yu - y;
    const int al = s.ap >> 2;
    if (dif > 0)
        y += (dif * al) >> 6;
    else if (dif < 0)
        y += (dif * al + 0x3F) >> 6;
    return y;
}

// LOG, SUBTB and QUAN: the code word of a difference signal.
int G726_quan(int d, int y, const short *table, int size)
{
    const int dqm = std::abs(d);
    const int exp = powersReached(dqm >> 1);
    const int mant = ((dqm << 7) >> exp) & 0x7F;
    const int dl = (exp << 7) + mant;
    const int dln = dl - (y >> 2);
    const int i = quan(dln, table, size);
    if (d < 0)
        return (size << 1) + 1 - i;
    if (i == 0)
        return (size << 1) + 1;
    return i;
}

// RECONST, ADDA and ANTILOG: the quantized difference, sign in bit 15.
int G726_antilog(int sign, int dqln, int y)
{
    const int dql = dqln + (y >> 2);
    if (dql < 0)
        return sign ? -0x8000 : 0;
    const int dex = (dql >> 7) & 15;
    const int dqt = 128 + (dql & 127);
    const int dq = (dqt << 7) >> (14 - dex);
    return sign ? (dq - 0x8000) : dq;
}

// FLOATA / FLOATB: a 16-bit value in the 4-bit exponent, 6-bit mantissa format.
short G726_floata(int dq)
{
    const int mag = dq & 0x7FFF;
    if (mag == 0)
        return static_cast<short>((dq >= 0) ? 0x20 : 0xFC20);
    const int exp = powersReached(mag);
    const int f = (exp << 6) + ((mag << 6) >> exp);
    return static_cast<short>((dq >= 0) ? f : f - 0x400);
}

short G726_floatb(int sr)
{
    if (sr == 0)
        return 0x20;
    if (sr <= -32768)
        return static_cast<short>(0xFC20);
    const int mag = std::abs(sr);
    const int exp = powersReached(mag);
    const int f = (exp << 6) + ((mag << 6) >> exp);
    return static_cast<short>(sr > 0 ? f : f - 0x400);
}

// Scale factor, predictor and speed-control adaptation after one sample
// (TRANS, FUNCTW, FILTD, LIMB, FILTE, UPA1, UPA2, LIMC, LIMD, UPB, XOR, TONE, TRIGA, TRIGB, FILTA, FILTB, SUBTC,
// FILTC).
void G726_update(int y, int wi, int fi, int dq, int sr, int dqsez, G726_state &s)
{
    const int pk0 = (dqsez < 0) ? 1 : 0;
    const int mag = dq & 0x7FFF;

    // TRANS: a transition from a partial band signal.
    const int ylint = static_cast<int>(s.yl >> 15);
    const int ylfrac = static_cast<int>((s.yl >> 10) & 0x1F);
    const int thr1 = (32 + ylfrac) << ylint;
    const int thr2 = (ylint > 9) ? 31 << 10 : thr1;
    const int dqthr = (thr2 + (thr2 >> 1)) >> 1;
    const bool tr = s.td != 0 && mag > dqthr;

    // FILTD, LIMB, FILTE.
    int yu = y + ((wi - y) >> 5);
    if (yu < 544)
        yu = 544;
    else if (yu > 5120)
        yu = 5120;
    s.yu = static_cast<short>(yu);
    s.yl += yu + ((-s.yl) >> 6);

    int a2p = 0;
    if (tr) {
        s.a[0] = s.a[1] = 0;
        for (short &b : s.b)
            b = 0;
    } else {
        const int pks1 = pk0 ^ s.pk[0];
        // UPA2 and LIMC.
        a2p = s.a[1] - (s.a[1] >> 7);
        if (dqsez != 0) {
            const int fa1 = pks1 ? s.a[0] : -s.a[0];
            if (fa1 < -8191)
                a2p -= 0x100;
            else if (fa1 > 8191)
                a2p += 0xFF;
            else
                a2p += fa1 >> 5;

            if (pk0 ^ s.pk[1]) {
                if (a2p <= -12160)
                    a2p = -12288;
                else if (a2p >= 12416)
                    a2p = 12288;
                else
                    a2p -= 0x80;
            } else if (a2p <= -12416) {
                a2p = -12288;
            } else if (a2p >= 12160) {
                a2p = 12288;
            } else {
                a2p += 0x80;
            }
        }
        s.a[1] = static_cast<short>(a2p);

        // UPA1 and LIMD.
        int a1 = s.a[0] - (s.a[0] >> 8);
        if (dqsez != 0)
            a1 += pks1 == 0 ? 192 : -192;
        const int a1ul = 15360 - a2p;
        if (a1 < -a1ul)
            a1 = -a1ul;
        else if (a1 > a1ul)
            a1 = a1ul;
        s.a[0] = static_cast<short>(a1);

        // UPB and XOR.
        for (int i = 0; i < 6; ++i) {
            int b = s.b[i] - (s.b[i] >> 8);
            if (mag != 0)
                b += ((dq ^ s.dq[i]) >= 0) ? 128 : -128;
            s.b[i] = static_cast<short>(b);
        }
    }

    for (int i = 5; i > 0; --i)
        s.dq[i] = s.dq[i - 1];
    s.dq[0] = G726_floata(dq);
    s.sr[1] = s.sr[0];
    s.sr[0] = G726_floatb(sr);
    s.pk[1] = s.pk[0];
    s.pk[0] = static_cast<short>(pk0);

    // TONE.
    s.td = (!tr && a2p < -11776) ? 1 : 0;

    // FILTA, FILTB, SUBTC, FILTC.
    s.dms = static_cast<short>(s.dms + ((fi - s.dms) >> 5));
    s.dml = static_cast<short>(s.dml + (((fi << 2) - s.dml) >> 7));
    if (tr)
        s.ap = 256;
    else if (y < 1536 || s.td == 1 || std::abs((s.dms << 2) - s.dml) >= (s.dml >> 3))
        s.ap = static_cast<short>(s.ap + ((0x200 - s.ap) >> 4));
    else
        s.ap = static_cast<short>(s.ap + ((-s.ap) >> 4));
}

// COMPRESS and SYNC: the decoder's log PCM output, adjusted so that tandem codings do not drift.
int G726_sync(int i, int sr, int se, int y, const char *law)
{
    const int sign = 8;
    if (isALaw(law)) {
        if (sr <= -32768)
            sr = -1;
        // The reconstructed signal may exceed the 13-bit range: clip it to the end of the last segment.
        const int sp = G711Inline::linearToAlaw(std::max(-32768, std::min(32767, (sr >> 1) << 3)));
        const int dx = (G711Inline::alawToLinear(static_cast<unsigned char>(sp)) >> 2) - se;
        const int id = G726_quan(dx, y, qtab32, sign - 1);
        if (id == i)
            return sp;
        if ((id ^ sign) > (i ^ sign)) {
            if (sp & 0x80)
                return (sp == 0xD5) ? 0x55 : ((sp ^ 0x55) - 1) ^ 0x55;
            return (sp == 0x2A) ? 0x2A : ((sp ^ 0x55) + 1) ^ 0x55;
        }
        if (sp & 0x80)
            return (sp == 0xAA) ? 0xAA : ((sp ^ 0x55) + 1) ^ 0x55;
        return (sp == 0x55) ? 0xD5 : ((sp ^ 0x55) - 1) ^ 0x55;
    }
    if (sr <= -32768)
        sr = 0;
    const int sp = G711Inline::linearToUlaw(std::max(-32768, std::min(32767, sr << 2)));
    const int dx = (G711Inline::ulawToLinear(static_cast<unsigned char>(sp)) >> 2) - se;
    const int id = G726_quan(dx, y, qtab32, sign - 1);
    if (id == i)
        return sp;
    if ((id ^ sign) > (i ^ sign)) {
        if (sp & 0x80)
            return (sp == 0xFF) ? 0x7E : sp + 1;
        return (sp == 0) ? 0 : sp - 1;
    }
    if (sp & 0x80)
        return (sp == 0x80) ? 0x80 : sp - 1;
    return (sp == 0x7F) ? 0xFE : sp + 1;
}
// RECONST, ADDB, ADDC and the adaptation: the part that encoder and decoder share. Returns sr.
int G726_reconstructAndAdapt(int i, int se, int sez, int y, G726_state &s)
{
    const int dq = G726_antilog(i & 8, dqlntab32[i], y);
    const int sr = (dq < 0) ? se - (dq & 0x3FFF) : se + dq;
    const int dqsez = sr + sez - se;
    G726_update(y, witab32[i] << 5, fitab32[i], dq, sr, dqsez, s);
    return sr;
}
} // namespace

void G726_Codec::resetState(G726_state *s)
{
    s->yl = 34816;
    s->yu = 544;
    s->dms = s->dml = s->ap = 0;
    s->td = 0;
    for (int i = 0; i < 2; ++i) {
        s->a[i] = 0;
        s->pk[i] = 0;
        s->sr[i] = 32;
    }
    for (int i = 0; i < 6; ++i) {
        s->b[i] = 0;
        s->dq[i] = 32;
    }
}

// Only rate code 4 (32 kbit/s) is built: it is the only rate the codecs use.
void G726_Codec::G726_encode(short *inp,
                             short *out,
                             long smpno,
                             const char *law,
                             short rate,
                             short r,
                             G726_state *state)
{
    if (rate != 4)
        return;
    for (long k = 0; k < smpno; ++k) {
        if (r && k == 0)
            resetState(state);
        int sez, se;
        G726_accum(*state, sez, se);
        const int sl = G726_expand(inp[k], law);
        const int d = sl - se;
        const int y = G726_mix(*state);
        const int i = G726_quan(d, y, qtab32, 7);
        G726_reconstructAndAdapt(i, se, sez, y, *state);
        out[k] = static_cast<short>(i);
    }
}

void G726_Codec::G726_decode(short *inp,
                             short *out,
                             long smpno,
                             const char *law,
                             short rate,
                             short r,
                             G726_state *state)
{
    if (rate != 4)
        return;
    for (long k = 0; k < smpno; ++k) {
        if (r && k == 0)
            resetState(state);
        const int i = inp[k] & 0x0F;
        int sez, se;
        G726_accum(*state, sez, se);
        const int y = G726_mix(*state);
        const int sr = G726_reconstructAndAdapt(i, se, sez, y, *state);
        out[k] = static_cast<short>(G726_sync(i, sr, se, y, law));
    }
}

void G726_Codec::alaw_compress(long n, const short *linbuf, short *logbuf)
{
    for (long i = 0; i < n; ++i)
        logbuf[i] = G711Inline::linearToAlaw(linbuf[i]);
}

void G726_Codec::alaw_expand(long n, const short *logbuf, short *linbuf)
{
    for (long i = 0; i < n; ++i)
        linbuf[i] = G711Inline::alawToLinear(static_cast<unsigned char>(logbuf[i]));
}

void G726_Codec::ulaw_compress(long n, const short *linbuf, short *logbuf)
{
    for (long i = 0; i < n; ++i)
        logbuf[i] = G711Inline::linearToUlaw(linbuf[i]);
}

void G726_Codec::ulaw_expand(long n, const short *logbuf, short *linbuf)
{
    for (long i = 0; i < n; ++i)
        linbuf[i] = G711Inline::ulawToLinear(static_cast<unsigned char>(logbuf[i]));
}

G726_Codec::G726_Codec(const MediaCodecInfo &info, Logger *logger)
    : TalAudioCodec(info, logger)
    , m_codeWords{}
    , m_rate(4)
    , m_law{'1', '\0'}
{
    resetState(&m_encoderState);
    resetState(&m_decoderState);
}

G726_Codec::~G726_Codec() = default;

void G726_Codec::decoder_stop()
{
}

void G726_Codec::encoder_stop()
{
}

void G726_Codec::encoder_init()
{
}

void G726_Codec::decoder_init()
{
}

long long G726_Codec::getUsecsInBuffer(signed char *, unsigned long long len)
{
    return static_cast<long long>(len) * 250;
}

// Whole 20 ms frames of the input; a device bound for a shorter frame gets nothing rather than an over-read.
long G726_Codec::encodeFrames(const short *pcm, char *out, const EncodingParams *p, NibbleOrder order)
{
    const int frames = p ? p->inputBytes / (FrameSamples * int(sizeof(short))) : 1;
    auto *bytes = reinterpret_cast<unsigned char *>(out);
    for (int f = 0; f < frames; ++f) {
        short alaw[FrameSamples];
        alaw_compress(FrameSamples, pcm + f * FrameSamples, alaw);
        G726_encode(alaw, m_codeWords, FrameSamples, m_law, m_rate, 0, &m_encoderState);
        unsigned char *o = bytes + f * FrameBytes;
        for (int k = 0; k < FrameBytes; ++k) {
            const int early = m_codeWords[2 * k] & 0x0F;
            const int late = m_codeWords[2 * k + 1] & 0x0F;
            o[k] = static_cast<unsigned char>(order == NibbleOrder::EarlierLow ? (late << 4) | early
                                                                               : (early << 4) | late);
        }
    }
    return long(frames) * FrameBytes;
}

// The packet length comes from the network: only whole frames are decoded, and no more than the
// output buffer (the device's PCM buffer, p->inputBytes) holds.
long G726_Codec::decodeFrames(short *pcmOut, const char *in, int inLen, const EncodingParams *p, NibbleOrder order)
{
    const int frameOut = FrameSamples * info.bytesPerSample;
    const int room = (p && p->inputBytes > 0) ? p->inputBytes / frameOut : 1;
    const int frames = std::min(inLen / FrameBytes, room);
    if (frames < 1 || !in)
        return -1;
    const auto *bytes = reinterpret_cast<const unsigned char *>(in);
    for (int f = 0; f < frames; ++f) {
        short words[FrameSamples];
        short alaw[FrameSamples];
        const unsigned char *b = bytes + f * FrameBytes;
        for (int k = 0; k < FrameBytes; ++k) {
            const int low = b[k] & 0x0F;
            const int high = b[k] >> 4;
            words[2 * k] = static_cast<short>(order == NibbleOrder::EarlierLow ? low : high);
            words[2 * k + 1] = static_cast<short>(order == NibbleOrder::EarlierLow ? high : low);
        }
        G726_decode(words, alaw, FrameSamples, m_law, m_rate, 0, &m_decoderState);
        alaw_expand(FrameSamples, alaw, pcmOut + f * FrameSamples);
    }
    return long(frames) * frameOut;
}
