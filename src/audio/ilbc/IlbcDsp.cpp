/*
 * The signal building blocks of the codec: short-term filters, LSF handling, codebook and
 * start-state reconstruction, and pitch search. The functions keep no state of their own; filter
 * histories and the codebook memory belong to the caller. A residual is rebuilt by
 * stateConstruct() first and codebookConstruct() after it, with pushMemory() adding each finished
 * subframe before the next is built.
 */
#include "IlbcDsp.h"

#include "IlbcTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ilbc
{

// Any value other than 20 selects the 30 ms mode. Both objects are static, so callers may keep the
// reference.
const Mode &Mode::forMs(int ms)
{
    static const Mode m20{20, 160, 4, 2, 1, 57, 38};
    static const Mode m30{30, 240, 6, 4, 2, 58, 50};
    return ms == 20 ? m20 : m30;
}

// Works in place. The kOrder samples before x must be the previous outputs, and a[0] is taken as
// 1.
void allPoleFilter(float *x, const float *a, int length)
{
    for (int n = 0; n < length; ++n) {
        float acc = x[n];
        for (int k = 1; k <= kOrder; ++k) {
            acc -= a[k] * x[n - k];
        }
        x[n] = acc;
    }
}

// Reads up to kOrder samples back, so out must not overlap in.
void allZeroFilter(const float *in, const float *b, int length, float *out)
{
    for (int n = 0; n < length; ++n) {
        float acc = 0.0f;
        for (int k = 0; k <= kOrder; ++k) {
            acc += b[k] * in[n - k];
        }
        out[n] = acc;
    }
}

void synthFilter(float *x, const float *a, int length, float *mem)
{
    float buf[kOrder + kMaxBlock];
    std::memcpy(buf, mem, kOrder * sizeof(float));
    std::memcpy(buf + kOrder, x, length * sizeof(float));
    allPoleFilter(buf + kOrder, a, length);
    std::memcpy(x, buf + kOrder, length * sizeof(float));
    // The last kOrder outputs become the history, which lets the next subframe carry on under a
    // different filter.
    std::memcpy(mem, buf + length, kOrder * sizeof(float));
}

void bandwidthExpand(float *out, const float *in, float chirp)
{
    float c = 1.0f;
    for (int i = 0; i <= kOrder; ++i) {
        out[i] = c * in[i];
        c *= chirp;
    }
}

void lsfToLpc(float *a, const float *lsfIn)
{
    // LSFs in radians; work in normalised frequency as the standard does for its guards.
    float f[kOrder];
    for (int i = 0; i < kOrder; ++i) {
        f[i] = lsfIn[i] * 0.159154943f;
    }
    // If either end is out of range, the LSFs between them are discarded too and spread evenly
    // from the first to the last.
    if (f[0] <= 0.0f || f[kOrder - 1] >= 0.5f) {
        if (f[0] <= 0.0f) {
            f[0] = 0.022f;
        }
        if (f[kOrder - 1] >= 0.5f) {
            f[kOrder - 1] = 0.499f;
        }
        const float step = (f[kOrder - 1] - f[0]) / float(kOrder - 1);
        for (int i = 1; i < kOrder; ++i) {
            f[i] = f[i - 1] + step;
        }
    }
    // P(z) = (1 + z^-1) prod(1 - 2cos(w_even) z^-1 + z^-2), Q(z) likewise with (1 - z^-1) and w_odd.
    double p[kOrder + 2] = {1.0};
    double q[kOrder + 2] = {1.0};
    int len = 1;
    for (int i = 0; i < kOrder / 2; ++i) {
        const double cp = -2.0 * std::cos(6.283185307 * f[2 * i]);
        const double cq = -2.0 * std::cos(6.283185307 * f[2 * i + 1]);
        // Multiplies by one quadratic in place. k has to run downwards, since p[k] is built from
        // p[k - 1] and p[k - 2] before this pass changes them.
        for (int k = len + 1; k >= 0; --k) {
            const double p1 = k >= 1 ? p[k - 1] : 0.0;
            const double p2 = k >= 2 ? p[k - 2] : 0.0;
            const double q1 = k >= 1 ? q[k - 1] : 0.0;
            const double q2 = k >= 2 ? q[k - 2] : 0.0;
            p[k] = (k <= len - 1 ? p[k] : 0.0) + cp * p1 + p2;
            q[k] = (k <= len - 1 ? q[k] : 0.0) + cq * q1 + q2;
        }
        len += 2;
    }
    a[0] = 1.0f;
    // Applies the factors (1 + z^-1) and (1 - z^-1) and averages. The terms of order kOrder + 1
    // cancel, so they are not computed.
    for (int k = 1; k <= kOrder; ++k) {
        const double pk = p[k] + p[k - 1];
        const double qk = q[k] - q[k - 1];
        a[k] = float(0.5 * (pk + qk));
    }
}

void lsfCheck(float *lsf, int sets)
{
    constexpr float eps = 0.039f;
    constexpr float eps2 = 0.0195f;
    constexpr float maxLsf = 3.14f;
    constexpr float minLsf = 0.01f;
    // Moving one pair can crowd its neighbours, hence a second pass.
    for (int pass = 0; pass < 2; ++pass) {
        for (int m = 0; m < sets; ++m) {
            for (int k = 0; k < kOrder - 1; ++k) {
                const int pos = m * kOrder + k;
                if (lsf[pos + 1] - lsf[pos] < eps) {
                    // A swapped pair is put in order and spread: 1.00 and 0.98 become 0.9605 and
                    // 1.0195. A pair merely too close, such as 1.00 and 1.01, is pushed apart to
                    // 0.9805 and 1.0295.
                    if (lsf[pos + 1] < lsf[pos]) {
                        const float tmp = lsf[pos + 1];
                        lsf[pos + 1] = lsf[pos] + eps2;
                        lsf[pos] = tmp - eps2;
                    } else {
                        lsf[pos] -= eps2;
                        lsf[pos + 1] += eps2;
                    }
                }
                lsf[pos] = std::clamp(lsf[pos], minLsf, maxLsf);
            }
        }
    }
}

void lsfDequantise(float *lsf, const int *index, int sets)
{
    for (int m = 0; m < sets; ++m) {
        int pos = 0;
        int cbPos = 0;
        for (int s = 0; s < kLsfSplits; ++s) {
            const int dim = kLsfSplitDim[s];
            for (int j = 0; j < dim; ++j) {
                // The split tables lie one after another in kLsfCodebook: cbPos finds the table,
                // the index times dim the row.
                lsf[m * kOrder + pos + j] = kLsfCodebook[cbPos + index[m * kLsfSplits + s] * dim + j];
            }
            pos += dim;
            cbPos += kLsfSplitSize[s] * dim;
        }
    }
}

// coef is the share of lsf1. Blending LSFs rather than filter coefficients keeps them in rising
// order, and with it a stable filter, as long as both sets are ordered.
void lsfInterpolateToLpc(float *a, const float *lsf1, const float *lsf2, float coef)
{
    float lsf[kOrder];
    for (int i = 0; i < kOrder; ++i) {
        lsf[i] = coef * lsf1[i] + (1.0f - coef) * lsf2[i];
    }
    lsfToLpc(a, lsf);
}

float gainDequantise(int index, float maxIn, int levels)
{
    // The floor keeps a stage usable after a gain near zero; the sign of the earlier gain is
    // dropped.
    const float scale = std::max(std::fabs(maxIn), 0.1f);
    switch (levels) {
    case 8:
        return scale * kGain3[index];
    case 16:
        return scale * kGain4[index];
    default:
        return scale * kGain5[index];
    }
}

namespace
{
// Filters the codebook memory with the expansion filter, zero outside [0, lMem).
void filterMemory(float *out, const float *mem, int lMem, int from, int count)
{
    // Zero-padded copy so the taps need no bounds checks.
    float padded[kCbMemory + 2 * kCbFilterLength] = {};
    std::memcpy(padded + kCbFilterLength, mem, lMem * sizeof(float));
    const float *src = padded + kCbFilterLength + from - (kCbHalfFilter - 1);
    for (int n = 0; n < count; ++n) {
        float acc = 0.0f;
        for (int j = 0; j < kCbFilterLength; ++j) {
            acc += src[n + j] * kCbFilter[kCbFilterLength - 1 - j];
        }
        out[n] = acc;
    }
}

// Lag-k/2 vector whose tail repeats the last k/2 samples, blended over 5 samples.
void augmentedVector(float *vec, const float *mem, int lMem, int k, int length)
{
    // With k 40, the first 15 samples are plain, 15 to 19 fade over with alfa 0 to 0.8, and from
    // 20 on the last 20 samples of memory start again.
    const int high = k / 2;
    const int low = high - 5;
    std::memcpy(vec, mem + lMem - k / 2, low * sizeof(float));
    float alfa = 0.0f;
    for (int j = low; j < high; ++j) {
        vec[j] = (1.0f - alfa) * mem[lMem - k / 2 + j] + alfa * mem[lMem - k + j];
        alfa += 0.2f;
    }
    std::memcpy(vec + high, mem + lMem - k + high, (length - high) * sizeof(float));
}
}

void codebookVector(float *vec, const float *mem, int index, int lMem, int length)
{
    // An index falls in one of four ranges: plain, augmented, filtered plain, filtered augmented.
    // The augmented ones exist only for full subframes. For lMem 147 and length 40, plain is 108
    // and baseSize 128; index 0 is the newest stretch.
    const int plain = lMem - length + 1;
    int baseSize = plain;
    if (length == kSubLength) {
        baseSize += length / 2;
    }
    if (index < plain) {
        std::memcpy(vec, mem + lMem - (index + length), length * sizeof(float));
    } else if (index < baseSize) {
        augmentedVector(vec, mem, lMem, 2 * (index - plain) + length, length);
    } else if (index - baseSize < plain) {
        const int k = index - baseSize + length;
        filterMemory(vec, mem, lMem, lMem - k, length);
    } else {
        const int k = 2 * (index - baseSize - plain) + length;
        // Only the last k samples are filled, at the same positions as in mem; augmentedVector()
        // reads no earlier ones.
        float filtered[kCbMemory];
        filterMemory(filtered + lMem - k, mem, lMem, lMem - k, k);
        augmentedVector(vec, filtered, lMem, k, length);
    }
}

void codebookConstruct(float *out, const int *index, const int *gainIndex, const float *mem, int lMem, int length)
{
    float gain[kStages];
    // Each gain is the scale for the next, so the three must be decoded in this order.
    gain[0] = gainDequantise(gainIndex[0], 1.0f, 32);
    gain[1] = gainDequantise(gainIndex[1], gain[0], 16);
    gain[2] = gainDequantise(gainIndex[2], gain[1], 8);
    float vec[kSubLength];
    std::fill(out, out + length, 0.0f);
    for (int s = 0; s < kStages; ++s) {
        codebookVector(vec, mem, index[s], lMem, length);
        for (int j = 0; j < length; ++j) {
            out[j] += gain[s] * vec[j];
        }
    }
}

// The reversed coefficients over a form an all-pass filter. It runs over the input followed by as
// many zeros, and adding the second half onto the first makes the filtering circular.
void circularAllPass(const float *in, const float *a, int length, float *out)
{
    float num[kOrder + 1];
    for (int k = 0; k < kOrder; ++k) {
        num[k] = a[kOrder - k];
    }
    num[kOrder] = a[0];
    float tmpBuf[kOrder + 2 * kStateLength] = {};
    float outBuf[kOrder + 2 * kStateLength] = {};
    float *tmp = tmpBuf + kOrder;
    float *fout = outBuf + kOrder;
    std::memcpy(tmp, in, length * sizeof(float));
    allZeroFilter(tmp, num, 2 * length, fout);
    allPoleFilter(fout, a, 2 * length);
    for (int k = 0; k < length; ++k) {
        out[k] = fout[k] + fout[k + length];
    }
}

void stateConstruct(int scaleIndex, const int *idx, const float *a, float *out, int length)
{
    const float maxVal = std::pow(10.0f, kStateScale[scaleIndex]) / 4.5f;
    float reversed[kStateLength] = {};
    for (int k = 0; k < length; ++k) {
        reversed[k] = maxVal * kStateLevels[idx[length - 1 - k]];
    }
    // The encoder filtered forwards; the same all-pass on the reversed signal undoes its phase.
    float folded[kStateLength];
    circularAllPass(reversed, a, length, folded);
    for (int k = 0; k < length; ++k) {
        out[k] = folded[length - 1 - k];
    }
}

void pushMemory(float *mem, const float *vec)
{
    // memmove because the ranges overlap. The newest subframe ends up last, the end from which
    // codebookVector() counts.
    std::memmove(mem, mem + kSubLength, (kCbMemory - kSubLength) * sizeof(float));
    std::memcpy(mem + kCbMemory - kSubLength, vec, kSubLength * sizeof(float));
}

// The lag to itself is not tried, and target needs to - 1 samples before it. Ties and silence give
// the shortest lag.
int bestLag(const float *target, int length, int from, int to)
{
    // The regressor's energy slides by one sample per lag.
    float energy = 0.0f;
    for (int i = 0; i < length; ++i) {
        energy += target[i - from] * target[i - from];
    }
    int lag = from;
    float best = 0.0f;
    bool have = false;
    for (int l = from; l < to; ++l) {
        const float *r = target - l;
        if (l > from) {
            energy += r[0] * r[0] - r[length] * r[length];
        }
        // Four partial sums let the compiler vectorise.
        float part[4] = {};
        int i = 0;
        for (; i + 4 <= length; i += 4) {
            for (int j = 0; j < 4; ++j) {
                part[j] += target[i + j] * r[i + j];
            }
        }
        float cross = (part[0] + part[1]) + (part[2] + part[3]);
        for (; i < length; ++i) {
            cross += target[i] * r[i];
        }
        // A negative correlation scores zero, so squaring cannot turn an inverted match into a
        // good one.
        const float cc = cross > 0.0f && energy > 0.0f ? cross * cross / energy : 0.0f;
        if (!have || cc > best) {
            best = cc;
            lag = l;
            have = true;
        }
    }
    return lag;
}

// mem holds the last two inputs, then the last two outputs, newest first in each pair. a[0] is not
// read and is taken as 1.
void biquad(const float *in, int length, float *out, float *mem, const float *b, const float *a)
{
    for (int i = 0; i < length; ++i) {
        const float x = in[i];
        float y = b[0] * x + b[1] * mem[0] + b[2] * mem[1];
        mem[1] = mem[0];
        mem[0] = x;
        y -= a[1] * mem[2] + a[2] * mem[3];
        mem[3] = mem[2];
        mem[2] = y;
        out[i] = y;
    }
}

float crossCorrelationCoef(const float *target, const float *regressor, int length)
{
    float cross = 0.0f;
    float energy = 0.0f;
    for (int i = 0; i < length; ++i) {
        cross += target[i] * regressor[i];
        energy += regressor[i] * regressor[i];
    }
    return cross > 0.0f ? cross * cross / energy : 0.0f;
}

}
