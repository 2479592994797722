#include "G726_Codec.h"

#include "G711Inline.h"

#include <algorithm>
#include <cstdlib>

// The coder as the blocks of the G.726 recommendation: each G726_ function is one block,
// and G726_encode / G726_decode wire them together sample by sample.
namespace
{
// Per rate code: quantizer decision levels (ascending, in the log domain with 7 fraction bits),
// and by magnitude |I| the reconstruction levels, W(I) (1/16 units) and F(I).
struct RateTables {
    const short *decision;
    int decisions;
    const short *dqln;
    const short *w;
    const short *f;
};

const short qtab16[1] = {261};
const short dqlntab16[2] = {116, 365};
const short witab16[2] = {-22, 439};
const short fitab16[2] = {0, 7};

const short qtab24[3] = {8, 218, 331};
const short dqlntab24[4] = {-2048, 135, 273, 373};
const short witab24[4] = {-4, 30, 137, 582};
const short fitab24[4] = {0, 1, 2, 7};

const short qtab32[7] = {-124, 80, 178, 246, 300, 349, 400};
const short dqlntab32[8] = {-2048, 4, 135, 213, 273, 323, 373, 425};
const short witab32[8] = {-12, 18, 41, 64, 112, 198, 355, 1122};
const short fitab32[8] = {0, 0, 0, 1, 1, 1, 3, 7};

const short qtab40[15] = {-122, -16, 68, 139, 198, 250, 298, 339, 378, 413, 445, 475, 502, 528, 553};
const short dqlntab40[16] = {-2048, -66, 28, 104, 169, 224, 274, 318, 358, 395, 429, 459, 488, 514, 539, 566};
const short witab40[16] = {14, 14, 24, 39, 40, 41, 58, 100, 141, 179, 219, 280, 358, 440, 529, 696};
const short fitab40[16] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 6};

const RateTables rateTables[4] = {
    {qtab16, 1, dqlntab16, witab16, fitab16},
    {qtab24, 3, dqlntab24, witab24, fitab24},
    {qtab32, 7, dqlntab32, witab32, fitab32},
    {qtab40, 15, dqlntab40, witab40, fitab40},
};

inline bool validRate(short rate)
{
    return rate >= 2 && rate <= 5;
}

inline const RateTables &tablesFor(short rate)
{
    return rateTables[rate - 2];
}

// The code word's sign bit and all its bits.
inline int signBit(short rate)
{
    return 1 << (rate - 1);
}

inline int allBits(short rate)
{
    return (1 << rate) - 1;
}

// |I| of a code word: negative words count down from all ones.
inline int magnitude(short rate, int i)
{
    return (i & signBit(rate)) ? allBits(rate) - i : i;
}

// Entries of an ascending table that val reaches, counted without branches.
inline int quanTable(int val, const short *table, int size)
{
    int i = 0;
    for (int k = 0; k < size; ++k)
        i += val >= table[k];
    return i;
}

// How many powers of two from 1 to 0x4000 val reaches, i.e. its bit length up to 15.
inline int powersReached(int val)
{
    if (val <= 0)
        return 0;
    const int bits = 32 - __builtin_clz(static_cast<unsigned>(val));
    return bits < 15 ? bits : 15;
}

inline bool isALaw(const char *law)
{
    return law && law[0] == '1';
}

// A-law codes travel through the coder with their even bits inverted back.
constexpr int evenBits = 0x55;

// EXPAND: log PCM code to 14-bit uniform PCM.
inline int G726_expand(int s, const char *law)
{
    const unsigned char c = static_cast<unsigned char>(s);
    return (isALaw(law) ? G711Inline::alawToLinear(static_cast<unsigned char>(c ^ evenBits))
                        : G711Inline::ulawToLinear(c))
        >> 2;
}

// SUBTA: difference signal.
inline int G726_subta(int sl, int se)
{
    return sl - se;
}

// LOG: base-2 logarithm of the difference's magnitude, and its sign.
inline void G726_log(int d, int &dl, int &ds)
{
    const int dqm = std::abs(d);
    const int exp = powersReached(dqm >> 1);
    const int mant = ((dqm << 7) >> exp) & 0x7F;
    dl = (exp << 7) + mant;
    ds = d < 0;
}

// SUBTB: the logarithm scaled by the quantizer scale factor.
inline int G726_subtb(int dl, int y)
{
    return dl - (y >> 2);
}

// QUAN: the code word.
// At 16 kbit/s every word is a level; above it, the all-zero word is not sent.
inline int G726_quan(short rate, int dln, int ds)
{
    const RateTables &t = tablesFor(rate);
    const int i = quanTable(dln, t.decision, t.decisions);
    if (ds)
        return allBits(rate) - i;
    return (i == 0 && rate != 2) ? allBits(rate) : i;
}

// RECONST: log of the quantized difference's magnitude, and its sign.
inline void G726_reconst(short rate, int i, int &dqln, int &dqs)
{
    dqln = tablesFor(rate).dqln[magnitude(rate, i)];
    dqs = i & signBit(rate);
}

// ADDA: the log back to absolute scale.
inline int G726_adda(int dqln, int y)
{
    return dqln + (y >> 2);
}

// ANTILOG: the quantized difference, sign in bit 15.
inline int G726_antilog(int dql, int dqs)
{
    if (dql < 0)
        return dqs ? -0x8000 : 0;
    const int dex = (dql >> 7) & 15;
    const int dqt = 128 + (dql & 127);
    const int dq = (dqt << 7) >> (14 - dex);
    return dqs ? (dq - 0x8000) : dq;
}

// Signed value of a quantized difference held with its sign in bit 15.
inline int signedDq(int dq)
{
    return dq < 0 ? -(dq & 0x3FFF) : dq;
}

// ADDB: reconstructed signal.
inline int G726_addb(int dq, int se)
{
    return se + signedDq(dq);
}

// ADDC: dq + sez, its sign and whether it is zero.
inline void G726_addc(int dq, int sez, int &pk0, int &sigpk)
{
    const int dqsez = signedDq(dq) + sez;
    pk0 = dqsez < 0;
    sigpk = dqsez == 0;
}

// FUNCTW: W(I), scaled for FILTD.
inline int G726_functw(short rate, int i)
{
    return tablesFor(rate).w[magnitude(rate, i)] << 5;
}

// FUNCTF: F(I).
inline int G726_functf(short rate, int i)
{
    return tablesFor(rate).f[magnitude(rate, i)] << 9;
}

// FILTD: the fast scale factor before limiting.
inline int G726_filtd(int wi, int y)
{
    return y + ((wi - y) >> 5);
}

// LIMB: the fast scale factor limited to 544 ... 5120.
inline int G726_limb(int yut)
{
    return std::max(544, std::min(5120, yut));
}

// FILTE: the slow scale factor.
inline long G726_filte(int yup, long yl)
{
    return yl + yup + ((-yl) >> 6);
}

// LIMA: speed control from the unlimited speed control parameter.
inline int G726_lima(int ap)
{
    return ap >= 256 ? 64 : ap >> 2;
}

// MIX: quantizer scale factor between the fast and slow factors.
inline int G726_mix(int al, int yu, long yl)
{
    const int ylp = static_cast<int>(yl >> 6);
    const int dif = yu - ylp;
    if (dif > 0)
        return ylp + ((dif * al) >> 6);
    if (dif < 0)
        return ylp + ((dif * al + 0x3F) >> 6);
    return ylp;
}

// FILTA: short-term average of F(I).
inline int G726_filta(int fi, int dms)
{
    return dms + ((fi - dms) >> 5);
}

// FILTB: long-term average of F(I).
inline int G726_filtb(int fi, int dml)
{
    return dml + (((fi << 2) - dml) >> 7);
}

// SUBTC: whether the speed control moves towards fast adaptation.
inline int G726_subtc(int dmsp, int dmlp, int tdp, int y)
{
    return (y < 1536 || tdp == 1 || std::abs((dmsp << 2) - dmlp) >= (dmlp >> 3)) ? 1 : 0;
}

// FILTC: the unlimited speed control parameter.
inline int G726_filtc(int ax, int ap)
{
    return ap + (((ax << 9) - ap) >> 4);
}

// TRIGA: a transition forces fast adaptation.
inline int G726_triga(int tr, int app)
{
    return tr ? 256 : app;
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
inline void G726_accum(const G726_state &s, int &sez, int &se)
{
    int sezi = 0;
    for (int i = 0; i < 6; ++i)
        sezi += G726_fmult(s.b[i] >> 2, s.dq[i]);
    const int sei = sezi + G726_fmult(s.a[1] >> 2, s.sr[1]) + G726_fmult(s.a[0] >> 2, s.sr[0]);
    sez = sezi >> 1;
    se = sei >> 1;
}

// UPA2: second pole coefficient before limiting.
inline int G726_upa2(int pk0, int pk1, int pk2, int a2, int a1, int sigpk)
{
    int a2t = a2 - (a2 >> 7);
    if (sigpk)
        return a2t;
    const int fa1 = (pk0 ^ pk1) ? a1 : -a1;
    if (fa1 < -8191)
        a2t -= 0x100;
    else if (fa1 > 8191)
        a2t += 0xFF;
    else
        a2t += fa1 >> 5;
    return (pk0 ^ pk2) ? a2t - 0x80 : a2t + 0x80;
}

// LIMC: the second pole coefficient limited to +-0.75.
inline int G726_limc(int a2t)
{
    return std::max(-12288, std::min(12288, a2t));
}

// UPA1: first pole coefficient before limiting.
inline int G726_upa1(int pk0, int pk1, int a1, int sigpk)
{
    const int a1t = a1 - (a1 >> 8);
    if (sigpk)
        return a1t;
    return (pk0 ^ pk1) ? a1t - 192 : a1t + 192;
}

// LIMD: the first pole coefficient limited by the second.
inline int G726_limd(int a1t, int a2p)
{
    const int a1ul = 15360 - a2p;
    return std::max(-a1ul, std::min(a1ul, a1t));
}

// XOR: whether dq and a delayed dq differ in sign.
inline int G726_xor(int dqn, int dq)
{
    return (dq ^ dqn) < 0;
}

// UPB: one zero coefficient; 40 kbit/s leaks at half the rate of the others.
inline int G726_upb(short rate, int u, int b, int dq)
{
    const int bp = b - (b >> (rate == 5 ? 9 : 8));
    if ((dq & 0x7FFF) == 0)
        return bp;
    return u ? bp - 128 : bp + 128;
}

// TONE: a narrow-band signal is present.
inline int G726_tone(int a2p)
{
    return a2p < -11776;
}

// TRANS: a transition from a narrow-band signal.
inline int G726_trans(int td, long yl, int dq)
{
    const int ylint = static_cast<int>(yl >> 15);
    const int ylfrac = static_cast<int>((yl >> 10) & 0x1F);
    const int thr1 = (32 + ylfrac) << ylint;
    const int thr2 = (ylint > 9) ? 31 << 10 : thr1;
    const int dqthr = (thr2 + (thr2 >> 1)) >> 1;
    return td != 0 && (dq & 0x7FFF) > dqthr;
}

// TRIGB: a transition clears the predictor and the tone detector.
inline int G726_trigb(int tr, int value)
{
    return tr ? 0 : value;
}

// FLOATA / FLOATB: a 16-bit value in the 4-bit exponent, 6-bit mantissa format.
inline short G726_floata(int dq)
{
    const int mag = dq & 0x7FFF;
    if (mag == 0)
        return static_cast<short>((dq >= 0) ? 0x20 : 0xFC20);
    const int exp = powersReached(mag);
    const int f = (exp << 6) + ((mag << 6) >> exp);
    return static_cast<short>((dq >= 0) ? f : f - 0x400);
}

inline short G726_floatb(int sr)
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

// DELAYA ... DELAYD: the state's delay registers, each with its reset value.
inline short G726_delaya(short r, int x)
{
    return static_cast<short>(r ? 0 : x);
}

inline short G726_delayb(short r, int x)
{
    return static_cast<short>(r ? 32 : x);
}

inline long G726_delayc(short r, long x)
{
    return r ? 34816 : x;
}

inline short G726_delayd(short r, int x)
{
    return static_cast<short>(r ? 544 : x);
}

// COMPRESS: the reconstructed signal as a log PCM code (A-law with its even bits inverted back).
inline int G726_compress(int sr, const char *law)
{
    if (isALaw(law)) {
        if (sr <= -32768)
            sr = -1;
        // The reconstructed signal may exceed the 13-bit range: clip it to the end of the last segment.
        return G711Inline::linearToAlaw(std::max(-32768, std::min(32767, (sr >> 1) << 3))) ^ evenBits;
    }
    if (sr <= -32768)
        sr = 0;
    return G711Inline::linearToUlaw(std::max(-32768, std::min(32767, sr << 2)));
}

// SYNC: the decoder's code moved one step so that tandem codings do not drift.
inline int G726_sync(short rate, int i, int sp, int dlnx, int dsx, const char *law)
{
    const int sign = signBit(rate);
    const int id = G726_quan(rate, dlnx, dsx);
    if (id == i)
        return sp;
    const bool up = (id ^ sign) > (i ^ sign);
    if (isALaw(law)) {
        if (up) {
            if (sp & 0x80)
                return sp == 0x80 ? 0x00 : sp - 1;
            return sp == 0x7F ? 0x7F : sp + 1;
        }
        if (sp & 0x80)
            return sp == 0xFF ? 0xFF : sp + 1;
        return sp == 0x00 ? 0x80 : sp - 1;
    }
    if (up) {
        if (sp & 0x80)
            return (sp == 0xFF) ? 0x7E : sp + 1;
        return (sp == 0) ? 0 : sp - 1;
    }
    if (sp & 0x80)
        return (sp == 0x80) ? 0x80 : sp - 1;
    return (sp == 0x7F) ? 0xFE : sp + 1;
}

// The half that encoder and decoder share: from the code word to the reconstructed signal,
// then the adaptation of scale factors, predictor and speed control. Returns sr.
int reconstructAndAdapt(short rate, int i, int se, int sez, int y, G726_state &s)
{
    int dqln, dqs;
    G726_reconst(rate, i, dqln, dqs);
    const int dq = G726_antilog(G726_adda(dqln, y), dqs);
    const int sr = G726_addb(dq, se);
    int pk0, sigpk;
    G726_addc(dq, sez, pk0, sigpk);
    const int wi = G726_functw(rate, i);
    const int fi = G726_functf(rate, i);

    const int tr = G726_trans(s.td, s.yl, dq);
    const int yup = G726_limb(G726_filtd(wi, y));
    const long ylp = G726_filte(yup, s.yl);

    const int a2p = G726_limc(G726_upa2(pk0, s.pk[0], s.pk[1], s.a[1], s.a[0], sigpk));
    const int a1p = G726_limd(G726_upa1(pk0, s.pk[0], s.a[0], sigpk), a2p);
    int bp[6];
    for (int k = 0; k < 6; ++k)
        bp[k] = G726_upb(rate, G726_xor(s.dq[k], dq), s.b[k], dq);
    const int tdp = G726_tone(a2p);
    const int dmsp = G726_filta(fi, s.dms);
    const int dmlp = G726_filtb(fi, s.dml);
    const int app = G726_filtc(G726_subtc(dmsp, dmlp, tdp, y), s.ap);

    const short r = 0;
    s.yu = G726_delayd(r, yup);
    s.yl = G726_delayc(r, ylp);
    s.a[1] = G726_delaya(r, G726_trigb(tr, a2p));
    s.a[0] = G726_delaya(r, G726_trigb(tr, a1p));
    for (int k = 0; k < 6; ++k)
        s.b[k] = G726_delaya(r, G726_trigb(tr, bp[k]));
    for (int k = 5; k > 0; --k)
        s.dq[k] = G726_delayb(r, s.dq[k - 1]);
    s.dq[0] = G726_delayb(r, G726_floata(dq));
    s.sr[1] = G726_delayb(r, s.sr[0]);
    s.sr[0] = G726_delayb(r, G726_floatb(sr));
    s.pk[1] = G726_delaya(r, s.pk[0]);
    s.pk[0] = G726_delaya(r, pk0);
    s.td = G726_delaya(r, G726_trigb(tr, tdp));
    s.dms = G726_delaya(r, dmsp);
    s.dml = G726_delaya(r, dmlp);
    s.ap = G726_delaya(r, G726_triga(tr, app));
    return sr;
}

inline int scaleFactor(const G726_state &s)
{
    return G726_mix(G726_lima(s.ap), s.yu, s.yl);
}
} // namespace

void G726_Codec::resetState(G726_state *s)
{
    const short r = 1;
    s->yl = G726_delayc(r, 0);
    s->yu = G726_delayd(r, 0);
    s->dms = G726_delaya(r, 0);
    s->dml = G726_delaya(r, 0);
    s->ap = G726_delaya(r, 0);
    s->td = G726_delaya(r, 0);
    for (int i = 0; i < 2; ++i) {
        s->a[i] = G726_delaya(r, 0);
        s->pk[i] = G726_delaya(r, 0);
        s->sr[i] = G726_delayb(r, 0);
    }
    for (int i = 0; i < 6; ++i) {
        s->b[i] = G726_delaya(r, 0);
        s->dq[i] = G726_delayb(r, 0);
    }
}

void G726_Codec::G726_encode(short *inp,
                             short *out,
                             long smpno,
                             const char *law,
                             short rate,
                             short r,
                             G726_state *state)
{
    if (!validRate(rate))
        return;
    if (isALaw(law)) {
        for (long k = 0; k < smpno; ++k)
            inp[k] = static_cast<short>(inp[k] ^ evenBits);
    }
    for (long k = 0; k < smpno; ++k) {
        if (r && k == 0)
            resetState(state);
        const int sl = G726_expand(inp[k], law);
        int sez, se;
        G726_accum(*state, sez, se);
        const int d = G726_subta(sl, se);
        const int y = scaleFactor(*state);
        int dl, ds;
        G726_log(d, dl, ds);
        const int i = G726_quan(rate, G726_subtb(dl, y), ds);
        reconstructAndAdapt(rate, i, se, sez, y, *state);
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
    if (!validRate(rate))
        return;
    for (long k = 0; k < smpno; ++k) {
        if (r && k == 0)
            resetState(state);
        const int i = inp[k] & allBits(rate);
        int sez, se;
        G726_accum(*state, sez, se);
        const int y = scaleFactor(*state);
        const int sr = reconstructAndAdapt(rate, i, se, sez, y, *state);
        const int sp = G726_compress(sr, law);
        int dlx, dsx;
        G726_log(G726_subta(G726_expand(sp, law), se), dlx, dsx);
        out[k] = static_cast<short>(G726_sync(rate, i, sp, G726_subtb(dlx, y), dsx, law));
    }
    if (isALaw(law)) {
        for (long k = 0; k < smpno; ++k)
            out[k] = static_cast<short>(out[k] ^ evenBits);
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
