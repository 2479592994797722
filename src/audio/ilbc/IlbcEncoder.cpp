/*
 * Encodes one frame of 16-bit PCM at a time into an iLBC payload. encode high-pass filters the
 * samples, derives filters for each sub-block, forms the residual and picks the most energetic
 * pair of sub-blocks as the start state. Part of that pair is scalar-coded first, then its
 * remainder, then the sub-blocks after it, and last those before it in reversed time, with the
 * codebook memory built from already decoded samples. Filter histories, the analysis buffer and
 * the latest LSF sets carry over between calls, so one instance has to receive the frames of one
 * stream in order.
 */
#include "IlbcEncoder.h"

#include "IlbcFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ilbc
{

namespace
{
constexpr int kLpcLength = kOrder + 1;
// Samples kept from before the newest kMaxBlock, so the first LSF set of a 30 ms frame can be
// analysed from an earlier span than the second.
constexpr int kLookBack = 60;
constexpr int kAsymDiff = 20;
// Candidates whose unquantised gain reaches this magnitude are passed over in every stage of the
// codebook search.
constexpr float kMaxGain = 1.3f;

struct Windows {
    float symmetric[kMaxBlock];
    float asymmetric[kMaxBlock];
    float lag[kLpcLength];
    Windows()
    {
        for (int k = 0; k < kMaxBlock; ++k) {
            // Counting from k + 1 over kMaxBlock + 1 keeps both end samples slightly above zero,
            // so they still contribute.
            symmetric[k] = float(0.5 * (1.0 - std::cos(2.0 * M_PI * (k + 1) / (kMaxBlock + 1))));
        }
        // Rises slowly over the past, falls fast over the last samples: no look-ahead.
        const int rise = kMaxBlock - kAsymDiff;
        for (int k = 0; k < rise; ++k) {
            const double s = std::sin(M_PI * (k + 1) / (2.0 * (rise + 1)));
            asymmetric[k] = float(s * s);
        }
        for (int k = 0; k < kAsymDiff; ++k) {
            // The half-sample offset runs the cosine from just under 1 to just above 0; the last
            // sample, k = 19, gets about 0.039.
            asymmetric[rise + k] = float(std::cos(M_PI * (k + 0.5) / (2.0 * kAsymDiff)));
        }
        // 60 Hz Gaussian lag window, white-noise correction on r[0].
        lag[0] = 1.0001f;
        for (int i = 1; i < kLpcLength; ++i) {
            const double x = 2.0 * M_PI * 60.0 * i / 8000.0;
            // Damping grows with the lag: i = 1 gives x = 0.047 and a factor of 0.999, i = 10
            // gives x = 0.47 and 0.895. This widens sharp spectral peaks before the recursion.
            lag[i] = float(std::exp(-0.5 * x * x));
        }
    }
};

const Windows &windows()
{
    // Built on the first call and only read afterwards, so encoders can share it; the language
    // makes this initialisation thread-safe.
    static const Windows w;
    return w;
}

// Levinson-Durbin recursion: solves for the predictor one order at a time, in double precision
// because err can become very small for strongly tonal input.
void levinson(float *a, const float *r)
{
    std::fill(a, a + kLpcLength, 0.0f);
    a[0] = 1.0f;
    // Silence leaves a = {1, 0, ...}, which avoids dividing by a vanishing energy. lpcToLsf still
    // finds ten roots for it, evenly spaced at multiples of pi / 11.
    if (r[0] < 1e-10f) {
        return;
    }
    double err = r[0];
    double c[kLpcLength] = {1.0};
    for (int i = 1; i <= kOrder; ++i) {
        double acc = r[i];
        for (int j = 1; j < i; ++j) {
            acc += c[j] * r[i - j];
        }
        const double k = -acc / err;
        double prev[kLpcLength];
        // The update mixes c[j] with c[i - j], so it has to read the values of the previous order
        // and not ones already overwritten.
        std::copy(c, c + kLpcLength, prev);
        for (int j = 1; j < i; ++j) {
            c[j] = prev[j] + k * prev[i - j];
        }
        c[i] = k;
        err *= (1.0 - k * k);
        // A reflection coefficient of magnitude 1 or more leaves no prediction error to divide by,
        // so the higher coefficients stay zero.
        if (err <= 0.0) {
            break;
        }
    }
    for (int i = 0; i <= kOrder; ++i) {
        a[i] = float(c[i]);
    }
}

// Symmetric half of P(z)/(1+z^-1) or antisymmetric Q(z)/(1-z^-1), evaluated at frequency w.
double evalHalf(const double *h, double w)
{
    // The eleven coefficients mirror around h[5], so apart from a pure delay the response is real
    // and a cosine sum gives it. The fixed 5 ties this to order ten.
    double acc = h[5];
    for (int k = 0; k < 5; ++k) {
        acc += 2.0 * h[k] * std::cos((5 - k) * w);
    }
    return acc;
}

// LSFs in radians; false when fewer than ten roots were found.
bool lpcToLsf(float *lsf, const float *a)
{
    double p[kLpcLength + 1];
    double q[kLpcLength + 1];
    for (int k = 0; k <= kLpcLength; ++k) {
        // P adds and Q subtracts the coefficients in reverse order, shifted by one. Both have one
        // more term than A, and the index tests supply zero where a has none.
        const double ak = k <= kOrder ? a[k] : 0.0;
        const double ar = (kLpcLength - k) <= kOrder ? a[kLpcLength - k] : 0.0;
        p[k] = ak + ar;
        q[k] = ak - ar;
    }
    // Divide out the roots at z = -1 and z = +1.
    double hp[kLpcLength];
    double hq[kLpcLength];
    hp[0] = p[0];
    hq[0] = q[0];
    for (int k = 1; k <= kOrder; ++k) {
        // Synthetic division by (1 + z^-1) for P and (1 - z^-1) for Q. Each quotient term needs
        // the one before it, so the loop has to run upwards.
        hp[k] = p[k] - hp[k - 1];
        hq[k] = q[k] + hq[k - 1];
    }
    constexpr int grid = 1024;
    int found = 0;
    double prevW = 0.0;
    double prevP = evalHalf(hp, 0.0);
    double prevQ = evalHalf(hq, 0.0);
    for (int g = 1; g <= grid && found < kOrder; ++g) {
        const double w = M_PI * g / grid;
        const double vp = evalHalf(hp, w);
        const double vq = evalHalf(hq, w);
        // Roots alternate between P and Q, P first.
        const bool wantP = (found % 2) == 0;
        const double *h = wantP ? hp : hq;
        const double v0 = wantP ? prevP : prevQ;
        const double v1 = wantP ? vp : vq;
        // A zero at the left edge also counts as a crossing once the right edge is nonzero, so a
        // root lying exactly on a grid point is not lost.
        if ((v0 <= 0.0 && v1 > 0.0) || (v0 >= 0.0 && v1 < 0.0)) {
            double lo = prevW;
            double hi = w;
            double flo = v0;
            // Thirty halvings shrink a grid step of about 0.003 rad far below float precision.
            for (int it = 0; it < 30; ++it) {
                const double mid = 0.5 * (lo + hi);
                const double fm = evalHalf(h, mid);
                if ((flo <= 0.0) == (fm <= 0.0)) {
                    lo = mid;
                    flo = fm;
                } else {
                    hi = mid;
                }
            }
            lsf[found++] = float(0.5 * (lo + hi));
            // Re-scan this interval for the other polynomial.
            prevW = 0.5 * (lo + hi);
            // Both polynomials restart from the root just found. Undoing the step of g then tests
            // the same right edge again, which separates two roots lying within one grid step.
            prevP = evalHalf(hp, prevW);
            prevQ = evalHalf(hq, prevW);
            --g;
            continue;
        }
        prevW = w;
        prevP = vp;
        prevQ = vq;
    }
    return found == kOrder;
}

// Index of the closest entry of an ascending table with at least two entries. Values beyond either
// end take the end entry.
int nearestScalar(float x, const float *cb, int size)
{
    if (x <= cb[0]) {
        return 0;
    }
    int i = 0;
    while (x > cb[i] && i < size - 1) {
        ++i;
    }
    // The early return guarantees i >= 1 here, so cb[i - 1] exists. An exact midpoint goes to the
    // lower entry.
    return x > (cb[i] + cb[i - 1]) / 2.0f ? i : i - 1;
}

// Returns the quantised gain, not the input, so that later stages work from what is really sent.
// levels also selects the table: 8, 16 or 32 entries.
float quantiseGain(float in, float maxIn, int levels, int *index)
{
    // The floor keeps the levels apart when the previous stage's gain was zero or tiny.
    const float scale = std::max(std::fabs(maxIn), 0.1f);
    const float *cb = levels == 8 ? kGain3 : levels == 16 ? kGain4 : kGain5;
    int best = 0;
    float bestErr = 1e30f;
    for (int i = 0; i < levels; ++i) {
        const float err = std::fabs(in - scale * cb[i]);
        if (err < bestErr) {
            bestErr = err;
            best = i;
        }
    }
    *index = best;
    return scale * cb[best];
}

// Split vector quantisation: each set is cut into short vectors, and each is matched by squared
// error in its own part of the flat codebook. The splits are chosen independently, so the joined
// result may be out of order until lsfCheck has run.
void lsfQuantise(float *lsfq, int *index, const float *lsf, int sets)
{
    for (int m = 0; m < sets; ++m) {
        int pos = 0;
        int cbPos = 0;
        for (int s = 0; s < kLsfSplits; ++s) {
            const int dim = kLsfSplitDim[s];
            int best = 0;
            float bestErr = 1e30f;
            for (int i = 0; i < kLsfSplitSize[s]; ++i) {
                float err = 0.0f;
                for (int j = 0; j < dim; ++j) {
                    const float d = lsf[m * kOrder + pos + j] - kLsfCodebook[cbPos + i * dim + j];
                    err += d * d;
                }
                if (err < bestErr) {
                    bestErr = err;
                    best = i;
                }
            }
            index[m * kLsfSplits + s] = best;
            for (int j = 0; j < dim; ++j) {
                lsfq[m * kOrder + pos + j] = kLsfCodebook[cbPos + best * dim + j];
            }
            pos += dim;
            // Steps over the whole table of this split, whose vectors are stored back to back.
            cbPos += kLsfSplitSize[s] * dim;
        }
    }
}

// Stages 2 and 3 of the first adaptive sub-block can only send part of the codebook.
bool allowed(int block, int stage, int index)
{
    if (block != 1 || stage == 0) {
        return true;
    }
    const int r = index % 128;
    // Leaves indices 0-43, 108-171 and 236-255, which are 44 + 64 + 20 = 128 values and fit 7
    // bits. firstBlockToWire relies on exactly these ranges.
    return r < 44 || r >= 108;
}

// Three-stage search of the adaptive codebook in the perceptually weighted domain.
void searchCodebook(int *index,
                    int *gainIndex,
                    const float *inTarget,
                    const float *mem,
                    int lMem,
                    int length,
                    const float *weightDenum,
                    int block)
{
    // Memory and target are filtered in one run from zero history, so the target starts with the
    // filter state that the memory leaves behind.
    float buf[kOrder + kCbMemory + kSubLength] = {};
    std::memcpy(buf + kOrder, mem, lMem * sizeof(float));
    std::memcpy(buf + kOrder + lMem, inTarget, length * sizeof(float));
    allPoleFilter(buf + kOrder, weightDenum, lMem + length);
    const float *wmem = buf + kOrder;
    float target[kSubLength];
    std::memcpy(target, buf + kOrder + lMem, length * sizeof(float));
    float targetEnergy = 0.0f;
    for (int i = 0; i < length; ++i) {
        targetEnergy += target[i] * target[i];
    }

    int baseSize = lMem - length + 1;
    // Full-length targets get length / 2 further vectors. With a 147-sample memory and 40 samples
    // that is 108 + 20 = 128, doubled to 256, which just fills vectors and energy.
    if (length == kSubLength) {
        baseSize += length / 2;
    }
    const int count = 2 * baseSize;
    // Kept off the stack for its size, and per thread so that encoders on different threads do not
    // overwrite each other.
    static thread_local float vectors[256][kSubLength];
    float energy[256];
    for (int i = 0; i < count; ++i) {
        codebookVector(vectors[i], wmem, i, lMem, length);
        float e = 0.0f;
        for (int j = 0; j < length; ++j) {
            e += vectors[i][j] * vectors[i][j];
        }
        energy[i] = e;
    }

    float gains[kStages];
    float total[kSubLength] = {};
    for (int stage = 0; stage < kStages; ++stage) {
        int best = -1;
        float bestMeasure = -1.0f;
        float bestGain = 0.0f;
        for (int i = 0; i < count; ++i) {
            if (energy[i] <= 0.0f || !allowed(block, stage, i)) {
                continue;
            }
            float cross = 0.0f;
            for (int j = 0; j < length; ++j) {
                cross += target[j] * vectors[i][j];
            }
            // The first gain is quantised within 0 to kMaxGain, so a vector of opposite sign is
            // useless here. Later stages may subtract.
            if (stage == 0 && cross <= 0.0f) {
                continue;
            }
            const float gain = cross / energy[i];
            // cross * gain equals cross squared over energy, which is the drop in squared error if
            // this vector were used with its ideal gain.
            const float measure = cross * gain;
            if (measure > bestMeasure && std::fabs(gain) < kMaxGain) {
                bestMeasure = measure;
                best = i;
                bestGain = gain;
            }
        }
        // With silent memory or no usable vector, index 0 with gain 0 is coded; allowed accepts
        // index 0 in every stage.
        if (best < 0) {
            best = 0;
            bestGain = 0.0f;
        }
        index[stage] = best;
        float q;
        if (stage == 0) {
            q = quantiseGain(std::clamp(bestGain, 0.0f, kMaxGain), 1.0f, 32, &gainIndex[0]);
        } else {
            // Later gains are coded relative to the previous quantised gain, with 5, 4 and 3 bits
            // for the three stages.
            q = quantiseGain(bestGain, gains[stage - 1], stage == 1 ? 16 : 8, &gainIndex[stage]);
        }
        for (int j = 0; j < length; ++j) {
            total[j] += q * vectors[best][j];
            // Removing the quantised contribution lets the next stage also correct this stage's
            // gain error.
            target[j] -= q * vectors[best][j];
        }
        gains[stage] = q;
    }

    // Raise the first gain while the coded energy stays below the target's.
    float codedEnergy = 0.0f;
    for (int i = 0; i < length; ++i) {
        codedEnergy += total[i] * total[i];
    }
    int j = gainIndex[0];
    // The later gains scale with the first, so raising it scales the whole vector. With a coded
    // energy of 25 against a target of 100, entries below twice the chosen gain qualify; the
    // second test stops further raises once the accepted gain has doubled.
    for (int i = gainIndex[0]; i < 32; ++i) {
        if (codedEnergy * kGain5[i] * kGain5[i] < targetEnergy * gains[0] * gains[0]
            && kGain5[j] < 2.0f * kGain5[gainIndex[0]]) {
            j = i;
        }
    }
    gainIndex[0] = j;
}
}

IlbcEncoder::IlbcEncoder(int ms)
    : m_mode(Mode::forMs(ms))
{
    // The first frame has no predecessor to interpolate from, so both histories start at the mean
    // LSFs.
    std::memcpy(m_lsfOld, kLsfMean, sizeof(m_lsfOld));
    std::memcpy(m_lsfDeqOld, kLsfMean, sizeof(m_lsfDeqOld));
}

// Produces one synthesis and one weighting filter per sub-block, and the LSF indices to send. It
// also advances the analysis buffer and LSF histories, so it must run exactly once per frame.
void IlbcEncoder::analyse(float *syntDenum, float *weightDenum, int *lsfIndex, const float *data)
{
    const Windows &w = windows();
    const int block = m_mode.block;
    const int sets = m_mode.lpcSets;
    // The new frame goes at the end of the buffer: offset 60 for 240 samples, 140 for 160.
    int is = kLookBack + kMaxBlock - block;
    std::memcpy(m_lpcBuffer + is, data, block * sizeof(float));

    float lsf[2 * kOrder];
    for (int k = 0; k < sets; ++k) {
        float temp[kMaxBlock];
        // A 30 ms frame uses the older span with the symmetric window for its first set and the
        // newest span for its second. A 20 ms frame has one set, taken from the newest span.
        const float *src = k < sets - 1 ? m_lpcBuffer : m_lpcBuffer + kLookBack;
        const float *win = k < sets - 1 ? w.symmetric : w.asymmetric;
        for (int i = 0; i < kMaxBlock; ++i) {
            temp[i] = src[i] * win[i];
        }
        float r[kLpcLength];
        for (int lag = 0; lag <= kOrder; ++lag) {
            double acc = 0.0;
            for (int i = lag; i < kMaxBlock; ++i) {
                acc += double(temp[i]) * temp[i - lag];
            }
            r[lag] = float(acc) * w.lag[lag];
        }
        float a[kLpcLength];
        float a2[kLpcLength];
        levinson(a, r);
        bandwidthExpand(a2, a, kChirpSynth);
        if (!lpcToLsf(lsf + k * kOrder, a2)) {
            // When the root search fails, the nearest earlier set is reused: the previous frame's
            // for the first set, this frame's first for the second.
            std::memcpy(lsf + k * kOrder, k == 0 ? m_lsfOld : lsf, kOrder * sizeof(float));
        }
    }
    // Drops the oldest block samples and keeps the remaining ones as the past of the next frame.
    std::memmove(m_lpcBuffer, m_lpcBuffer + kLookBack + kMaxBlock - is, is * sizeof(float));

    float lsfq[2 * kOrder];
    lsfQuantise(lsfq, lsfIndex, lsf, sets);
    lsfCheck(lsfq, sets);

    float lp[kLpcLength];
    // Synthesis filters come from the quantised LSFs, which a decoder can rebuild. Weighting
    // filters only steer the encoder's choices, so they use the unquantised ones.
    auto put = [&](int sub, const float *q1, const float *q2, const float *u1, const float *u2, float coef) {
        lsfInterpolateToLpc(syntDenum + sub * kLpcLength, q1, q2, coef);
        lsfInterpolateToLpc(lp, u1, u2, coef);
        bandwidthExpand(weightDenum + sub * kLpcLength, lp, kChirpWeight);
    };
    if (m_mode.ms == 30) {
        // Only the first sub-block leans on the previous frame; the others lie between this
        // frame's two sets.
        put(0, m_lsfDeqOld, lsfq, m_lsfOld, lsf, kLsfWeight30[0]);
        for (int i = 1; i < m_mode.subs; ++i) {
            put(i, lsfq, lsfq + kOrder, lsf, lsf + kOrder, kLsfWeight30[i]);
        }
        std::memcpy(m_lsfOld, lsf + kOrder, sizeof(m_lsfOld));
        std::memcpy(m_lsfDeqOld, lsfq + kOrder, sizeof(m_lsfDeqOld));
    } else {
        for (int i = 0; i < m_mode.subs; ++i) {
            put(i, m_lsfDeqOld, lsfq, m_lsfOld, lsf, kLsfWeight20[i]);
        }
        std::memcpy(m_lsfOld, lsf, sizeof(m_lsfOld));
        std::memcpy(m_lsfDeqOld, lsfq, sizeof(m_lsfDeqOld));
    }
}

// Returns n from 1 to subs - 1, meaning the pair of sub-blocks n - 1 and n. Ties and silence keep
// the earliest pair.
int IlbcEncoder::classify(const float *residual) const
{
    // Energy of each pair of sub-blocks, ends tapered, middle of the frame favoured.
    static const float pairWin[kMaxSub - 1] = {0.8f, 0.9f, 1.0f, 0.9f, 0.8f};
    static const float edge[5] = {1.0f / 6.0f, 2.0f / 6.0f, 3.0f / 6.0f, 4.0f / 6.0f, 5.0f / 6.0f};
    const int subs = m_mode.subs;
    float front[kMaxSub] = {};
    float back[kMaxSub] = {};
    for (int n = 0; n < subs; ++n) {
        const float *p = residual + n * kSubLength;
        for (int l = 0; l < kSubLength; ++l) {
            const float e = p[l] * p[l];
            if (n < subs - 1) {
                front[n] += (l < 5 ? edge[l] : 1.0f) * e;
            }
            if (n > 0) {
                back[n] += (l >= kSubLength - 5 ? edge[kSubLength - l - 1] : 1.0f) * e;
            }
        }
    }
    // A 20 ms frame has three pairs and uses the weights 0.9, 1.0, 0.9; a 30 ms frame has five and
    // uses all of them.
    int l = m_mode.ms == 20 ? 1 : 0;
    float best = (front[0] + back[1]) * pairWin[l];
    int bestN = 1;
    for (int n = 2; n < subs; ++n) {
        ++l;
        const float e = (front[n - 1] + back[n]) * pairWin[l];
        if (e > best) {
            best = e;
            bestN = n;
        }
    }
    return bestN;
}

void IlbcEncoder::encodeState(IlbcFrame &f,
                              const float *residual,
                              const float *syntDenum,
                              const float *weightDenum) const
{
    const int len = m_mode.stateShort;
    // Zero history in front for the weighting filter below.
    float foutBuf[kOrder + kStateLength] = {};
    float *fout = foutBuf + kOrder;
    // Changes phase but not the magnitude spectrum, spreading out peaks so that a few scalar
    // levels cover the signal better.
    circularAllPass(residual, syntDenum, len, fout);
    float maxVal = 0.0f;
    for (int k = 0; k < len; ++k) {
        maxVal = std::max(maxVal, std::fabs(fout[k]));
    }
    maxVal = std::log10(std::max(maxVal, 10.0f));
    f.scaleIndex = nearestScalar(maxVal, kStateScale, 64);
    // Brings the peak to about 4.5, the span the level table is used over. If the chosen entry
    // were 3.0, a peak of 1000 would be multiplied by 0.0045.
    const float scale = 4.5f / std::pow(10.0f, kStateScale[f.scaleIndex]);
    for (int k = 0; k < len; ++k) {
        fout[k] *= scale;
    }

    // Noise-shaped scalar quantisation: the error is weighted like the codebook search's.
    const float *wd = weightDenum;
    float synthBuf[kOrder + kStateLength] = {};
    float *synth = synthBuf + kOrder;
    // Index at which the state crosses into its second sub-block and the weighting filter changes.
    // A 57-sample state crosses at 40 when it opens the pair and at 17 when it closes it.
    const int switchAt = f.stateFirst ? kSubLength : len - kSubLength;
    allPoleFilter(fout, wd, switchAt);
    for (int n = 0; n < len; ++n) {
        if (n == switchAt) {
            wd += kLpcLength;
            allPoleFilter(fout + n, wd, len - n);
        }
        // Filtering a zero gives what past quantised samples already contribute at n. Only the
        // rest of the weighted target is quantised, then the chosen level is filtered in its place
        // so the next sample sees the real error.
        synth[n] = 0.0f;
        allPoleFilter(synth + n, wd, 1);
        const float toQ = fout[n] - synth[n];
        f.state[n] = nearestScalar(toQ, kStateLevels, 8);
        synth[n] = kStateLevels[f.state[n]];
        allPoleFilter(synth + n, wd, 1);
    }
}

void IlbcEncoder::encode(const int16_t *pcm, uint8_t *payload)
{
    const int block = m_mode.block;
    const int subs = m_mode.subs;
    float in[kMaxBlock];
    for (int i = 0; i < block; ++i) {
        in[i] = pcm[i];
    }
    float data[kMaxBlock];
    biquad(in, block, data, m_hpMem, kHpInZero, kHpInPole);

    IlbcFrame f;
    float syntDenum[kMaxSub * kLpcLength];
    float weightDenum[kMaxSub * kLpcLength];
    analyse(syntDenum, weightDenum, f.lsf, data);

    float residual[kMaxBlock];
    for (int n = 0; n < subs; ++n) {
        float buf[kOrder + kSubLength];
        std::memcpy(buf, m_anaMem, sizeof(m_anaMem));
        std::memcpy(buf + kOrder, data + n * kSubLength, kSubLength * sizeof(float));
        // Uses the quantised filters, so synthesis with the same coefficients undoes this step.
        // The last kOrder inputs are kept to continue smoothly into the next sub-block and frame.
        allZeroFilter(buf + kOrder, syntDenum + n * kLpcLength, kSubLength, residual + n * kSubLength);
        std::memcpy(m_anaMem, buf + kSubLength, sizeof(m_anaMem));
    }

    const int start = classify(residual);
    f.start = start;
    const int shortLen = m_mode.stateShort;
    const int diff = kStateLength - shortLen;
    float firstEnergy = 0.0f;
    float lastEnergy = 0.0f;
    for (int i = 0; i < shortLen; ++i) {
        const float x = residual[(start - 1) * kSubLength + i];
        const float y = residual[(start - 1) * kSubLength + diff + i];
        firstEnergy += x * x;
        lastEnergy += y * y;
    }
    // The scalar-coded part covers whichever end of the pair holds more energy; a tie picks the
    // later position.
    f.stateFirst = firstEnergy > lastEnergy ? 1 : 0;
    const int startPos = (start - 1) * kSubLength + (f.stateFirst ? 0 : diff);

    encodeState(f, residual + startPos, syntDenum + (start - 1) * kLpcLength, weightDenum + (start - 1) * kLpcLength);
    float decoded[kMaxBlock] = {};
    // From here on prediction uses decoded samples, as a decoder would, so coding errors do not
    // make the two memories diverge.
    stateConstruct(f.scaleIndex, f.state, syntDenum + (start - 1) * kLpcLength, decoded + startPos, shortLen);

    float mem[kCbMemory];
    float reverseTarget[kMaxBlock];
    float reverseDecoded[kMaxBlock];
    std::fill(mem, mem + kCbMemory, 0.0f);
    if (f.stateFirst) {
        std::memcpy(mem + kCbMemory - shortLen, decoded + startPos, shortLen * sizeof(float));
        searchCodebook(f.extraCb,
                       f.extraGain,
                       residual + startPos + shortLen,
                       mem + kCbMemory - kExtraMemory,
                       kExtraMemory,
                       diff,
                       weightDenum + start * kLpcLength,
                       0);
        codebookConstruct(decoded + startPos + shortLen,
                          f.extraCb,
                          f.extraGain,
                          mem + kCbMemory - kExtraMemory,
                          kExtraMemory,
                          diff);
    } else {
        // The missing samples precede the state, so both are reversed and the search still
        // predicts onwards from the memory's end. With start = 1 and 57 coded samples, startPos is
        // 23 and the first target is sample 22.
        for (int k = 0; k < diff; ++k) {
            reverseTarget[k] = residual[(start + 1) * kSubLength - 1 - (k + shortLen)];
        }
        for (int k = 0; k < shortLen; ++k) {
            mem[kCbMemory - 1 - k] = decoded[startPos + k];
        }
        searchCodebook(f.extraCb,
                       f.extraGain,
                       reverseTarget,
                       mem + kCbMemory - kExtraMemory,
                       kExtraMemory,
                       diff,
                       weightDenum + (start - 1) * kLpcLength,
                       0);
        codebookConstruct(reverseDecoded, f.extraCb, f.extraGain, mem + kCbMemory - kExtraMemory, kExtraMemory, diff);
        for (int k = 0; k < diff; ++k) {
            decoded[startPos - 1 - k] = reverseDecoded[k];
        }
    }

    // Counts coded sub-blocks across both loops below, forward ones first. That order fixes their
    // place in the payload, and sub + 1 = 1 marks the one with the reduced codebook.
    int sub = 0;
    const int forward = subs - start - 1;
    if (forward > 0) {
        // The memory may still hold reversed samples from the step above, so it is rebuilt in
        // normal time order from the complete start state.
        std::fill(mem, mem + kCbMemory - kStateLength, 0.0f);
        std::memcpy(mem + kCbMemory - kStateLength, decoded + (start - 1) * kSubLength, kStateLength * sizeof(float));
        for (int i = 0; i < forward; ++i, ++sub) {
            const int pos = (start + 1 + i) * kSubLength;
            searchCodebook(f.cb + sub * kStages,
                           f.gain + sub * kStages,
                           residual + pos,
                           mem,
                           kCbMemory,
                           kSubLength,
                           weightDenum + (start + 1 + i) * kLpcLength,
                           sub + 1);
            codebookConstruct(decoded + pos, f.cb + sub * kStages, f.gain + sub * kStages, mem, kCbMemory, kSubLength);
            pushMemory(mem, decoded + pos);
        }
    }

    const int backward = start - 1;
    if (backward > 0) {
        for (int n = 0; n < backward; ++n) {
            for (int k = 0; k < kSubLength; ++k) {
                reverseTarget[n * kSubLength + k] = residual[(start - 1) * kSubLength - 1 - n * kSubLength - k];
            }
        }
        // The reversed memory takes in the forward sub-blocks too, so they must be decoded by now.
        // With start = 3 of 4 sub-blocks only 80 samples exist and the rest is zero.
        const int gotten = std::min(kSubLength * (subs + 1 - start), kCbMemory);
        std::fill(mem, mem + kCbMemory - gotten, 0.0f);
        for (int k = 0; k < gotten; ++k) {
            mem[kCbMemory - 1 - k] = decoded[(start - 1) * kSubLength + k];
        }
        for (int i = 0; i < backward; ++i, ++sub) {
            float *target = reverseDecoded + i * kSubLength;
            searchCodebook(f.cb + sub * kStages,
                           f.gain + sub * kStages,
                           reverseTarget + i * kSubLength,
                           mem,
                           kCbMemory,
                           kSubLength,
                           weightDenum + (start - 2 - i) * kLpcLength,
                           sub + 1);
            codebookConstruct(target, f.cb + sub * kStages, f.gain + sub * kStages, mem, kCbMemory, kSubLength);
            // The result stays in reversed time and goes only into the memory, because nothing
            // later reads decoded.
            pushMemory(mem, target);
        }
    }

    f.pack(m_mode, payload);
}

}
